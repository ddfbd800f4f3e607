#include "TTextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "TCodePage.h"
#include "TError.h"
#include "TRegularFile.h"

namespace platform {

void AppendLine(const QString &aPath, const QString &aLine)
{
    const QByteArray bytes = StringToAnsi(aLine) + "\r\n";
    const auto fail = [&aPath](int aErrno) { return TIOError(NotWrittenText(aPath, SystemReason(aErrno))); };

    // O_APPEND: every write lands after what is there, so earlier lines can never be
    // overwritten; a FIFO or device in the file's place is refused, not waited on
    QString reason;
    const int fd = OpenRegularFile(aPath, O_WRONLY | O_APPEND | O_CREAT, 0644, reason);
    if (fd < 0)
        throw TIOError(NotWrittenText(aPath, reason));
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
