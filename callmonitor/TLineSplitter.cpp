#include "TLineSplitter.h"

#include <algorithm>
#include <cstring>
#include <utility>

TLineSplitter::TLineSplitter(qsizetype aLineBound)
    : fLineBound(std::max<qsizetype>(aLineBound, 1))
{
}

QList<QByteArray> TLineSplitter::Split(const QByteArray &aRead)
{
    const char *const start = aRead.constData();
    const char *p = start;
    const char *const end = p + aRead.size();

    if (p < end) {
        // the LF of a CR LF whose CR ended the last read: that line was delivered already
        if (fAfterCR && *p == '\n')
            ++p;
        fAfterCR = false;
    }

    QList<QByteArray> lines;
    while (p < end) {
        const char *limit = p + std::min<qsizetype>(end - p, fLineBound - fRun);
        qsizetype next = 0;
        // the pair CR LF may straddle the bound, so the break is paired below against the read
        const char *lineEnd = start + platform::FindLineEnd(start, p - start, limit - start, next);
        if (!fSkipping) {
            // a zero byte ends the line's text; what follows it up to the line end is dropped
            const void *zero = memchr(p, '\0', size_t(lineEnd - p));
            const char *textEnd = zero ? static_cast<const char *>(zero) : lineEnd;
            fPending.append(p, textEnd - p);
            fSkipping = zero != nullptr;
        }
        fRun += lineEnd - p;
        p = lineEnd;
        if (lineEnd == limit) {
            if (fRun >= fLineBound)
                lines.append(TakeLine());
            continue;
        }
        lines.append(TakeLine());
        if (*p++ == '\r') {
            if (p == end)
                fAfterCR = true;
            else if (*p == '\n')
                ++p;
        }
    }
    return lines;
}

QByteArray TLineSplitter::Finish()
{
    fAfterCR = false;
    return TakeLine();
}

QByteArray TLineSplitter::TakeLine()
{
    fRun = 0;
    fSkipping = false;
    return std::exchange(fPending, QByteArray());
}
