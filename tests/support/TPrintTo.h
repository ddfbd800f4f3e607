#pragma once

#include <ostream>

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

// gtest prints QString and QByteArray readably, with escapes for control bytes
inline void PrintTo(const QString &aText, std::ostream *aStream)
{
    *aStream << ::testing::PrintToString(aText.toStdString());
}

inline void PrintTo(const QByteArray &aBytes, std::ostream *aStream)
{
    *aStream << ::testing::PrintToString(aBytes.toStdString());
}
