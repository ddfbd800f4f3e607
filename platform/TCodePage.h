#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// The router's streams, the request texts and every text file the program writes are
// 8-bit Windows-1252. Bytes that the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the control characters of the same value, so every byte survives a round
// trip and one byte stays one character.

/// Converts 8-bit Windows-1252 bytes to text. Never fails.
QString AnsiToString(const QByteArray &aBytes);

/// Converts text to 8-bit Windows-1252. Characters the code page cannot hold become "?".
QByteArray StringToAnsi(const QString &aText);

/// True when every character of aText has a Windows-1252 form, so StringToAnsi loses nothing.
bool IsAnsiText(const QString &aText);

/// How a text file the user keeps (settings, phone book) is written.
enum class TTextEncoding
{
    Ansi,    ///< Windows-1252: the bytes are not valid UTF-8
    Utf8,    ///< valid UTF-8 without a byte order mark (pure ASCII included)
    Utf8Bom, ///< valid UTF-8 after a UTF-8 byte order mark
};

/// The UTF-8 byte order mark.
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

/// UTF-8 (with or without byte order mark) when aBytes are valid UTF-8 (no overlong forms,
/// no surrogates, nothing above U+10FFFF), otherwise Windows-1252.
TTextEncoding DetectTextEncoding(const QByteArray &aBytes);

/// aBytes as text in the encoding DetectTextEncoding finds, without the byte order mark.
/// Never fails.
QString DecodeUserText(const QByteArray &aBytes);

/// aBytes as text read line by line: a file that is valid UTF-8 as a whole is read as
/// DecodeUserText reads it; otherwise each line (up to and with its LF) that is valid UTF-8
/// is UTF-8 and each other line Windows-1252, so a line appended from a UTF-8 terminal to a
/// Windows-1252 file reads right. A byte order mark at the start is dropped. Never fails.
QString DecodeUserTextByLine(const QByteArray &aBytes);

/// aText in aEncoding (UTF-8 without the byte order mark for both UTF-8 kinds). Windows-1252
/// turns characters it cannot hold into "?": check IsAnsiText first.
QByteArray EncodeUserText(const QString &aText, TTextEncoding aEncoding);

/// The encoding a user's text file (settings, phone book) is written in when aNewTexts go
/// into it: the encoding of its bytes aExisting (UTF-8 without byte order mark for an empty
/// or new file), except that a Windows-1252 file becomes UTF-8 when one of aNewTexts has no
/// Windows-1252 form, so that nothing is lost to "?". Either way the reader reads it back.
TTextEncoding EncodingForWriting(const QByteArray &aExisting, const QStringList &aNewTexts);

} // namespace platform
