#include "TLineSplitter.h"

#include <cstring>

QList<QByteArray> SplitLines(const QByteArray &aBlock)
{
    const char *p = aBlock.constData();
    const void *zero = memchr(p, '\0', size_t(aBlock.size()));
    const char *end = zero ? static_cast<const char *>(zero) : p + aBlock.size();

    QList<QByteArray> lines;
    while (p < end) {
        const char *lineEnd = p;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n')
            ++lineEnd;
        lines.append(QByteArray(p, lineEnd - p));
        if (lineEnd == end)
            break;
        p = (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n') ? lineEnd + 2 : lineEnd + 1;
    }
    return lines;
}
