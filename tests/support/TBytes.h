#pragma once

#include <cstddef>

#include <QByteArray>

/// The bytes of a string literal, zero bytes inside included.
template<std::size_t N>
QByteArray Bytes(const char (&aLiteral)[N])
{
    return QByteArray(aLiteral, qsizetype(N - 1));
}
