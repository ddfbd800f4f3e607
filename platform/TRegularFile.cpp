/*
 * Opens and reads files while refusing anything that is not a regular file, and bounds how much is
 * read. OpenRegularFile opens without blocking and checks with fstat on the descriptor that a
 * regular file was opened. It then clears O_NONBLOCK so that reads behave normally.
 * ReadRegularFile reads in chunks until end of file or one byte past the limit, and
 * ReadRegularFileOrRaise turns a failed read into TIOError carrying the full message.
 */
#include "TRegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include "TError.h"
#include "TTextFile.h"

namespace {

QString TooLargeReason(qint64 aMaxBytes)
{
    return QCoreApplication::translate("TRegularFile", "sie ist größer als %1 Bytes").arg(QString::number(aMaxBytes));
}

} // namespace

namespace platform {

QString NotRegularReason(unsigned aMode)
{
    // one whole clause for each kind of thing that stands in the file's place
    const auto mode = mode_t(aMode);
    // aMode may be a full st_mode from stat or only the S_IFDIR type bits given for EISDIR; both
    // are tested by type alone.
    if (S_ISDIR(mode))
        return QCoreApplication::translate("TRegularFile", "an ihrer Stelle steht ein Ordner, keine gewöhnliche Datei");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("TRegularFile",
                                           "an ihrer Stelle steht eine Pipe (FIFO), keine gewöhnliche Datei");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("TRegularFile", "an ihrer Stelle steht ein Socket, keine gewöhnliche Datei");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("TRegularFile", "an ihrer Stelle steht ein Gerät, keine gewöhnliche Datei");
    if (S_ISLNK(mode))
        return QCoreApplication::translate("TRegularFile",
                                           "an ihrer Stelle steht ein symbolischer Verweis, keine gewöhnliche Datei");
    return QCoreApplication::translate("TRegularFile", "an ihrer Stelle steht etwas anderes, keine gewöhnliche Datei");
}

QString NotReadText(const QString &aPath, const QString &aReason)
{
    return QCoreApplication::translate("TRegularFile", "Die Datei %1 kann nicht gelesen werden: %2")
        .arg(aPath, aReason);
}

int OpenRegularFile(const QString &aPath, int aFlags, unsigned aMode, QString &aReason, TFileProblem *aProblem)
{
    // Every failure path sets aReason and, when the caller passed aProblem, the problem kind, then
    // returns -1.
    const auto fail = [&aReason, aProblem](TFileProblem aKind, const QString &aWhy) {
        aReason = aWhy;
        if (aProblem)
            *aProblem = aKind;
        return -1;
    };
    const QByteArray native = QFile::encodeName(aPath);
    // without O_NONBLOCK, opening a FIFO waits for its other end, for ever if none comes
    int fd;
    do
        fd = ::open(native.constData(), aFlags | O_NONBLOCK | O_CLOEXEC, mode_t(aMode));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        // A missing file gets its own kind, so callers can tell it apart from an unreadable one.
        if (error == ENOENT)
            return fail(TFileProblem::Missing, SystemReason(error));
        // a folder opened for writing, a FIFO without a reader opened for writing
        if (error == EISDIR)
            return fail(TFileProblem::NotRegular, NotRegularReason(S_IFDIR));
        // ENXIO or ENODEV may come from a FIFO or a device node, so stat tells which kind stands
        // there and the reason names it; a regular file with these errors stays Unreadable.
        if (error == ENXIO || error == ENODEV) {
            struct stat info = {};
            if (::stat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode))
                return fail(TFileProblem::NotRegular, NotRegularReason(info.st_mode));
        }
        return fail(TFileProblem::Unreadable, SystemReason(error));
    }
    struct stat info = {};
    // The type is checked on the opened descriptor rather than on the path, so what is read is
    // what was checked.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(TFileProblem::Unreadable, SystemReason(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(TFileProblem::NotRegular, NotRegularReason(info.st_mode));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Clearing O_NONBLOCK makes the reads that follow block normally; if the flags cannot be read
    // or set, the descriptor is closed and the open fails.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(TFileProblem::Unreadable, SystemReason(error));
    }
    // On success aProblem is reset to None.
    if (aProblem)
        *aProblem = TFileProblem::None;
    return fd;
}

TFileRead ReadRegularFile(const QString &aPath, qint64 aMaxBytes)
{
    TFileRead read;
    const auto fail = [&read, &aPath](TFileProblem aKind, const QString &aReason) {
        read.Problem = aKind;
        read.Bytes.clear();
        read.Message = NotReadText(aPath, aReason);
        read.Reason = aReason;
        return read;
    };
    QString reason;
    TFileProblem problem = TFileProblem::None;
    const int fd = OpenRegularFile(aPath, O_RDONLY, 0, reason, &problem);
    if (fd < 0)
        return fail(problem, reason);
    struct stat info = {};
    // A file already known to be too large is refused before any read; if fstat fails, the size
    // stays 0 and the read loop's own bound still applies.
    if (::fstat(fd, &info) == 0 && info.st_size > aMaxBytes) {
        ::close(fd);
        return fail(TFileProblem::TooLarge, TooLargeReason(aMaxBytes));
    }
    // the size fstat saw is a hint only: the file may grow while it is read, so reading
    // stops one byte past the bound
    const qint64 want = qMin<qint64>(aMaxBytes + 1, qMax<qint64>(info.st_size, 0) + 1);
    // The reservation is at most aMaxBytes + 1; e.g. a 1,000-byte file under a 33,554,432-byte
    // bound reserves 1,001 bytes.
    read.Bytes.reserve(qsizetype(want));
    char buffer[65536];
    for (;;) {
        // Each read asks for no more than the room left up to aMaxBytes + 1, so the buffer never
        // holds more than one byte past the bound.
        const qint64 room = aMaxBytes + 1 - read.Bytes.size();
        const ssize_t n = ::read(fd, buffer, size_t(qMin<qint64>(room, qint64(sizeof buffer))));
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return fail(TFileProblem::Unreadable, SystemReason(error));
        }
        if (n == 0)
            break;
        read.Bytes.append(buffer, qsizetype(n));
        // Holding aMaxBytes + 1 bytes proves the file is too large, even when it grew after fstat.
        if (read.Bytes.size() > aMaxBytes) {
            ::close(fd);
            return fail(TFileProblem::TooLarge, TooLargeReason(aMaxBytes));
        }
    }
    ::close(fd);
    return read;
}

QByteArray ReadRegularFileOrRaise(const QString &aPath, qint64 aMaxBytes)
{
    TFileRead read = ReadRegularFile(aPath, aMaxBytes);
    if (!read.Ok())
        throw TIOError(read.Message);
    // The bytes are moved out of the result rather than copied.
    return std::move(read.Bytes);
}

} // namespace platform
