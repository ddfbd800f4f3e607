#include "TTempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "TError.h"

namespace {

QString SystemReason(int aErrno)
{
    return QString::fromLocal8Bit(std::strerror(aErrno));
}

} // namespace

QString PrivateTempFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = QDir(base).filePath(QStringLiteral("tonwacht-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(folder);

    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        throw TIOError(QStringLiteral("Cannot create folder %1: %2").arg(folder, SystemReason(errno)));
    // someone else may have made the name first: accept only our own real folder, closed to others
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        throw TIOError(QStringLiteral("Cannot open folder %1: %2").arg(folder, SystemReason(errno)));
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        throw TIOError(QStringLiteral("Temporary folder %1 is not a private folder of this user").arg(folder));
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        throw TIOError(QStringLiteral("Cannot protect folder %1: %2").arg(folder, SystemReason(errno)));
    return folder + u'/';
}

void WriteFileAtomic(const QString &aPath, const QByteArray &aData)
{
    // QSaveFile would write through a link at aPath; rename(2) replaces the link itself
    const QByteArray target = QFile::encodeName(aPath);
    QByteArray scratch = target + ".XXXXXX";
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0)
        throw TIOError(QStringLiteral("Cannot write %1: %2").arg(aPath, SystemReason(errno)));
    qsizetype written = 0;
    int error = 0;
    while (written < aData.size() && error == 0) {
        const ssize_t n = ::write(fd, aData.constData() + written, size_t(aData.size() - written));
        if (n > 0)
            written += n;
        else if (!(n < 0 && errno == EINTR))
            error = n < 0 ? errno : EIO;
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(scratch.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(scratch.constData());
        throw TIOError(QStringLiteral("Cannot write %1: %2").arg(aPath, SystemReason(error)));
    }
}
