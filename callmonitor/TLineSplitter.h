#pragma once

#include <limits>

#include <QByteArray>
#include <QList>

#include "TTextLines.h"

/// Cuts a stream that arrives in reads of any size into lines by the rules of SplitLines
/// (TTextLines.h).
/// The text after the last line end of a read is carried over and put before the next
/// read's text; a CR LF cut between two reads is still one line end. A run of aLineBound
/// bytes without a line end is a line of its own, so the carried text always stays shorter.
/// A zero byte ends the text of its own line: the bytes after it up to that line's end are
/// dropped (they still count towards the bound), and the lines after it are split as usual.
/// So the lines do not depend on how the stream is cut into reads.
class TLineSplitter
{
public:
    /// No bound on the length of a line.
    static constexpr qsizetype kUnbounded = std::numeric_limits<qsizetype>::max();

    explicit TLineSplitter(qsizetype aLineBound = kUnbounded);

    /// Returns the lines that aRead completes, in order, and carries its unfinished end.
    /// A line whose text a zero byte ended is one line all the same (empty when the zero byte
    /// starts it).
    QList<QByteArray> Split(const QByteArray &aRead);

    /// The text of the unfinished line carried so far (up to its zero byte, if it has one);
    /// empty when none.
    QByteArray Pending() const { return fPending; }

    /// Whether a line is begun and waits for its end: carried text, or a zero byte and what
    /// follows it.
    bool Unfinished() const { return fRun > 0; }

    /// Returns the carried text and starts afresh: nothing carried, no CR waiting for its LF.
    QByteArray Finish();

private:
    QByteArray TakeLine();

    qsizetype fLineBound;
    QByteArray fPending;
    // bytes of the unfinished line so far, those after its zero byte included
    qsizetype fRun = 0;
    // the unfinished line met a zero byte: the rest up to its line end is dropped
    bool fSkipping = false;
    bool fAfterCR = false;
};
