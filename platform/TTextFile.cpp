#include "TTextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include "TCodePage.h"
#include "TError.h"

namespace platform {

void AppendLine(const QString &aPath, const QString &aLine)
{
    const QByteArray bytes = StringToAnsi(aLine) + "\r\n";
    const QByteArray native = QFile::encodeName(aPath);
    const auto fail = [&aPath](int aErrno) { return TIOError(NotWrittenText(aPath, SystemReason(aErrno))); };

    // O_APPEND: every write lands after what is there, so earlier lines can never be overwritten
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw fail(errno);
    if (const int error = WriteAll(fd, bytes); error != 0) {
        ::close(fd);
        throw fail(error);
    }
    if (::close(fd) != 0)
        throw fail(errno);
}

int WriteAll(int aFd, const QByteArray &aData)
{
    qsizetype written = 0;
    while (written < aData.size()) {
        const ssize_t n = ::write(aFd, aData.constData() + written, size_t(aData.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        written += n;
    }
    return 0;
}

QString SystemReason(int aErrno)
{
    return QString::fromLocal8Bit(std::strerror(aErrno));
}

} // namespace platform
