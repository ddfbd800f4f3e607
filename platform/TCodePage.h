#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The router's streams, the request texts and every text file the program writes are
// 8-bit Windows-1252. Bytes that the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the control characters of the same value, so every byte survives a round
// trip and one byte stays one character.

/// Converts 8-bit Windows-1252 bytes to text. Never fails.
QString AnsiToString(const QByteArray &aBytes);

/// Converts text to 8-bit Windows-1252. Characters the code page cannot hold become "?".
QByteArray StringToAnsi(const QString &aText);

} // namespace platform
