/*
 * Writes each JSON line as UTF-8 to standard output, flushed at once.
 */
#include "TConsoleWindow.h"

#include <cstdio>

void TConsoleWindow::WriteLine(const QString &aLine)
{
    const QByteArray bytes = aLine.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}
