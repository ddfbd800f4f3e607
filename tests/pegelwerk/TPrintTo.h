/*
 * Lets gtest print QString and QByteArray values as quoted text in failure messages, rather than
 * as raw bytes.
 */
#pragma once

#include <ostream>

#include <QByteArray>
#include <QString>

// gtest prints QString and QByteArray readably
inline void PrintTo(const QString &aText, std::ostream *aStream)
{
    *aStream << '"' << aText.toStdString() << '"';
}

inline void PrintTo(const QByteArray &aBytes, std::ostream *aStream)
{
    *aStream << '"' << aBytes.toStdString() << '"';
}
