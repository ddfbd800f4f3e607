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
class TLineSplitter
{
public:
    /// No bound on the length of a line.
    static constexpr qsizetype kUnbounded = std::numeric_limits<qsizetype>::max();

    explicit TLineSplitter(qsizetype aLineBound = kUnbounded);

    /// Returns the lines that aRead completes, in order, and carries its unfinished end.
    /// A zero byte ends the read's text: the piece before it, carried text included, is a
    /// line of its own (unless it is empty), nothing is carried and the bytes after it are
    /// ignored.
    QList<QByteArray> Split(const QByteArray &aRead);

    /// The unfinished text carried so far; empty when none.
    QByteArray Pending() const { return fPending; }

    /// Returns the carried text and starts afresh: nothing carried, no CR waiting for its LF.
    QByteArray Finish();

    /// Forgets the carried text; a CR that ended the last read still pairs with an LF that
    /// starts the next one.
    void DropPending();

private:
    qsizetype fLineBound;
    QByteArray fPending;
    bool fAfterCR = false;
};
