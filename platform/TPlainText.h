#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform {

// Small checks and clean-ups of plain text shared by the libraries and tools.

/// True when aText is not empty and every character is an ASCII digit 0..9.
bool IsAllDigits(QStringView aText);

/// True when every character of aText is an ASCII digit or a dot (also for an empty text):
/// the form taken as a dotted IPv4 address rather than a host name.
bool IsDigitsAndDots(QStringView aText);
/// IsDigitsAndDots for 8-bit text.
bool IsDigitsAndDots(const QByteArray &aText);

/// aText as one line: line ends and other white space runs become one space, and white space
/// at both ends is dropped.
QString OneLine(const QString &aText);

/// aText with every control character below U+0020 replaced by a space; nothing else changes.
QString ControlsAsSpaces(QString aText);

/// What the screen shows in place of a character that would not be seen as what it is:
/// U+FFFD, the replacement character "�".
inline constexpr char16_t kHiddenMark = u'\uFFFD';

/// True for a character that is not seen as itself or that changes how the text around it is
/// shown: control characters (C0, DEL, C1), format characters (the writing direction's marks,
/// embeddings, overrides and isolates, the zero-width characters, the word joiner and the
/// invisible operators, the soft hyphen, the byte order mark, the tag characters), the line
/// and paragraph separators, and a surrogate without its pair.
bool IsInvisibleCharacter(char32_t aCode);

/// Outside text as the screen shows it: every character IsInvisibleCharacter names becomes
/// one kHiddenMark, except tab, line feed and carriage return, which the panes use; all else
/// stays as it is. Applying it twice changes nothing more.
QString VisibleText(const QString &aText);

/// aText without leading and trailing blanks and control characters (every character up to
/// U+0020).
QString TrimBlanks(const QString &aText);

/// aText without leading and trailing spaces and tabs, the blanks a settings file trims.
QString TrimSpacesAndTabs(const QString &aText);

} // namespace platform
