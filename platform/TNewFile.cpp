#include "TNewFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "TError.h"
#include "TTextFile.h"

namespace platform {

namespace {

// Creates aPath exclusively and writes aData; on a clash returns false with nothing
// touched when aClashOk, else raises. A failed write removes the file it created.
bool WriteExclusive(const QString &aPath, const QByteArray &aData, bool aClashOk)
{
    const QByteArray name = QFile::encodeName(aPath);
    // O_EXCL with O_CREAT also refuses a symbolic link in the file's place
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST && aClashOk)
            return false;
        throw TIOError(NotWrittenText(
            aPath,
            error == EEXIST ? QCoreApplication::translate("TNewFile", "es gibt sie schon, sie wird nicht überschrieben")
                            : SystemReason(error)));
    }
    int error = WriteAll(fd, aData);
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0) {
        // the half-written file goes again: there is the whole file or none
        ::unlink(name.constData());
        throw TIOError(NotWrittenText(aPath, SystemReason(error)));
    }
    return true;
}

} // namespace

void WriteNewFile(const QString &aPath, const QByteArray &aData)
{
    WriteExclusive(aPath, aData, false);
}

QString DatedFileName(const QString &aStem, const QString &aSuffix, const QDateTime &aNow)
{
    return aStem + u'_' + aNow.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + aSuffix;
}

QString WriteNewDatedFile(const QString &aFolder, const QString &aStem, const QString &aSuffix, const QDateTime &aNow,
                          const QByteArray &aData)
{
    if (!QDir().mkpath(aFolder))
        throw TIOError(
            QCoreApplication::translate("TNewFile", "Der Ordner %1 kann nicht angelegt werden.").arg(aFolder));
    const QString base = QDir(aFolder).filePath(DatedFileName(aStem, QString(), aNow));
    for (int n = 1; n <= kMaxDatedFileTries; ++n) {
        QString path = base + (n == 1 ? QString() : u'_' + QString::number(n)) + aSuffix;
        if (WriteExclusive(path, aData, true))
            return path;
    }
    throw TIOError(NotWrittenText(base + aSuffix,
                                  QCoreApplication::translate("TNewFile", "es gibt schon %1 Dateien dieses Namens")
                                      .arg(QString::number(kMaxDatedFileTries))));
}

} // namespace platform
