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
    const auto fail = [&aPath](int aErrno) {
        return TIOError(NotWrittenText(aPath, QString::fromLocal8Bit(std::strerror(aErrno))));
    };

    // O_APPEND: every write lands after what is there, so earlier lines can never be overwritten
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw fail(errno);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            throw fail(error);
        }
        written += n;
    }
    if (::close(fd) != 0)
        throw fail(errno);
}

} // namespace platform
