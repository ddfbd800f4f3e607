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
    const void *zero = memchr(p, '\0', size_t(aRead.size()));
    const char *end = zero ? static_cast<const char *>(zero) : p + aRead.size();

    if (p < end) {
        // the LF of a CR LF whose CR ended the last read: that line was delivered already
        if (fAfterCR && *p == '\n')
            ++p;
        fAfterCR = false;
    }

    QList<QByteArray> lines;
    while (p < end) {
        const char *limit = p + std::min<qsizetype>(end - p, fLineBound - fPending.size());
        qsizetype next = 0;
        // the pair CR LF may straddle the bound, so the break is paired below against the read
        const char *lineEnd = start + platform::FindLineEnd(start, p - start, limit - start, next);
        if (lineEnd == limit) {
            fPending.append(p, lineEnd - p);
            p = lineEnd;
            if (fPending.size() >= fLineBound)
                lines.append(std::exchange(fPending, QByteArray()));
            continue;
        }
        if (fPending.isEmpty()) {
            lines.append(QByteArray(p, lineEnd - p));
        } else {
            fPending.append(p, lineEnd - p);
            lines.append(std::exchange(fPending, QByteArray()));
        }
        p = lineEnd;
        if (*p++ == '\r') {
            if (p == end)
                fAfterCR = true;
            else if (*p == '\n')
                ++p;
        }
    }

    if (zero) {
        if (!fPending.isEmpty())
            lines.append(std::exchange(fPending, QByteArray()));
        fAfterCR = false;
    }
    return lines;
}

QByteArray TLineSplitter::Finish()
{
    fAfterCR = false;
    return std::exchange(fPending, QByteArray());
}

void TLineSplitter::DropPending()
{
    fPending.clear();
}
