#pragma once

#include <initializer_list>

#include <QString>
#include <QStringList>

/// A program's argument list from UTF-8 words, for tables of command lines.
inline QStringList Args(std::initializer_list<const char *> aArguments)
{
    QStringList list;
    for (const char *argument : aArguments)
        list.append(QString::fromUtf8(argument));
    return list;
}
