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

namespace platform {

QString PrivateTempFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = QDir(base).filePath(QStringLiteral("tonwacht-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(folder);

    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        throw TIOError(QStringLiteral("Der Ordner ") + folder + QStringLiteral(" kann nicht angelegt werden: ") + SystemReason(errno));
    // someone else may have made the name first: accept only our own real folder, closed to others
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        throw TIOError(QStringLiteral("Der Ordner ") + folder + QStringLiteral(" kann nicht geöffnet werden: ") + SystemReason(errno));
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        throw TIOError(QStringLiteral("Der temporäre Ordner ") + folder + QStringLiteral(" gehört nicht allein diesem Benutzer"));
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        throw TIOError(QStringLiteral("Der Ordner ") + folder + QStringLiteral(" kann nicht geschützt werden: ") + SystemReason(errno));
    return folder + u'/';
}

void WriteFileAtomic(const QString &aPath, const QByteArray &aData)
{
    // QSaveFile would write through a link at aPath; rename(2) replaces the link itself
    const QByteArray target = QFile::encodeName(aPath);
    QByteArray scratch = target + ".XXXXXX";
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0)
        throw TIOError(NotWrittenText(aPath, SystemReason(errno)));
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
        throw TIOError(NotWrittenText(aPath, SystemReason(error)));
    }
}

} // namespace platform
