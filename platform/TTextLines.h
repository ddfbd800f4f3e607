#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Text is split into lines one way throughout: a line ends at CR LF, at a lone CR or at a
// lone LF, a break at the very end adds no empty line, and a zero character ends the text.

/// Number of bytes before the first zero byte of aBytes (its whole size when there is none).
qsizetype TextLength(const QByteArray &aBytes);

/// Finds the end of the line that starts at aFrom in aData[0, aEnd): returns the position of
/// its line end (aEnd when it has none) and sets aNext to the start of the following line.
qsizetype FindLineEnd(const char *aData, qsizetype aFrom, qsizetype aEnd, qsizetype &aNext);

/// The lines of aBytes, each followed by CR LF; stops at a zero byte. Gives aBytes itself
/// (shared, not copied) when it is already in that form.
QByteArray CrLfLines(const QByteArray &aBytes);

/// The lines of aBlock; none for an empty block.
QList<QByteArray> SplitLines(const QByteArray &aBlock);

/// The lines of aText; none for an empty text.
QStringList SplitLines(const QString &aText);

} // namespace platform
