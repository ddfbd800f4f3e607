#include "TSingleInstance.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "TError.h"
#include "TRegularFile.h"
#include "TShellLog.h"
#include "TTempFolder.h"

namespace {

const char kLockFileName[] = "tonwacht.lock";

// the pause between two tries while the running copy does not listen yet
constexpr int kRetryPauseMs = 20;

QString SystemReason(int aErrno)
{
    return QString::fromLocal8Bit(std::strerror(aErrno));
}

/// Closes a descriptor when it goes out of scope.
class TDescriptor
{
public:
    explicit TDescriptor(int aFd)
        : fFd(aFd)
    {
    }
    ~TDescriptor()
    {
        if (fFd >= 0)
            ::close(fFd);
    }
    TDescriptor(const TDescriptor &) = delete;
    TDescriptor &operator=(const TDescriptor &) = delete;
    int Get() const { return fFd; }

private:
    int fFd;
};

// the other end of a local socket runs as this process's user
bool PeerIsSameUser(int aFd)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    return ::getsockopt(aFd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && size == sizeof credentials
        && credentials.uid == ::geteuid();
}

// waits until aFd is ready for aEvents or aDeadline passed
bool WaitReady(int aFd, short aEvents, const QDeadlineTimer &aDeadline)
{
    for (;;) {
        pollfd entry {aFd, aEvents, 0};
        const int ready = ::poll(&entry, 1, int(qMax<qint64>(0, aDeadline.remainingTime())));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

enum class TSendResult
{
    NotReached,  ///< nobody listens (yet): the caller may try again
    Answered,    ///< the running copy took the message
    NotAnswered, ///< connected, but no answer came in time
};

// one blocking exchange with plain system calls, so that it needs no event loop and no
// application object: a second start ends before it has made either
TSendResult SendToRunning(const QString &aPath, const QByteArray &aMessage, const QDeadlineTimer &aDeadline)
{
    const QByteArray path = QFile::encodeName(aPath);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return TSendResult::NotReached;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const TDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.Get() < 0)
        return TSendResult::NotReached;
    // a local connect does not wait: it is queued at once, or refused (no socket, nobody
    // listening, or the queue full)
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || !PeerIsSameUser(socket.Get()))
        return TSendResult::NotReached;
    qsizetype sent = 0;
    while (sent < aMessage.size()) {
        if (!WaitReady(socket.Get(), POLLOUT, aDeadline))
            return TSendResult::NotAnswered;
        const ssize_t written =
            ::send(socket.Get(), aMessage.constData() + sent, size_t(aMessage.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return TSendResult::NotAnswered;
        if (written > 0)
            sent += written;
    }
    QByteArray answer;
    while (answer.size() < kInstanceAnswerSize) {
        if (!WaitReady(socket.Get(), POLLIN, aDeadline))
            return TSendResult::NotAnswered;
        char buffer[kInstanceAnswerSize];
        const ssize_t got = ::recv(socket.Get(), buffer, size_t(kInstanceAnswerSize - answer.size()), 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return TSendResult::NotAnswered;
        if (got > 0)
            answer.append(buffer, got);
    }
    return answer == QByteArray(kInstanceAnswer, kInstanceAnswerSize) ? TSendResult::Answered
                                                                      : TSendResult::NotAnswered;
}

// aFolder is a real folder of this user that nobody else may enter; made when missing
bool MakeSocketFolder(const QString &aFolder, QString &aReason)
{
    const QByteArray path = QFile::encodeName(aFolder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        aReason = QCoreApplication::translate("TSingleInstance", "Der Ordner %1 kann nicht angelegt werden: %2")
                      .arg(aFolder, SystemReason(errno));
        return false;
    }
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & 077) != 0) {
        aReason = QCoreApplication::translate("TSingleInstance", "Der Ordner %1 gehört nicht allein diesem Benutzer")
                      .arg(aFolder);
        return false;
    }
    return true;
}

enum class TLockResult
{
    Taken,
    Busy,
    Unusable
};

// a lock file: an exclusive flock() on the regular file aPath, made with aMode when missing; a
// file the user may only read is locked through a descriptor for reading (flock() needs no
// more). A folder, a link, a FIFO, a device or a socket in its place is never opened for the
// lock, and the open never waits (O_NONBLOCK). On Taken, aFd holds the lock.
TLockResult TakeLock(const QString &aPath, mode_t aMode, int &aFd, QString &aReason)
{
    aFd = -1;
    const QByteArray path = QFile::encodeName(aPath);
    struct stat info = {};
    if (::lstat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        aReason = platform::NotRegularReason(info.st_mode);
        return TLockResult::Unusable;
    }
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, aMode);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        aReason = SystemReason(errno);
        return TLockResult::Unusable;
    }
    // what was opened may have been put there after the look above
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        aReason = platform::NotRegularReason(info.st_mode);
        return TLockResult::Unusable;
    }
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return TLockResult::Busy;
        aReason = SystemReason(error);
        return TLockResult::Unusable;
    }
    aFd = fd;
    return TLockResult::Taken;
}

} // namespace

namespace shell {

QString InstanceSocketFolder(const QString &aBase)
{
    return QDir(aBase).filePath(QStringLiteral("tonwacht-") + QString::number(::geteuid())
                                + QStringLiteral("-sockets"));
}

QString InstanceSocketPath(const QString &aSocketFolder, const QString &aProgramFolder)
{
    const QFileInfo folder(aProgramFolder);
    QString canonical = folder.canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(folder.absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256);
    return QDir(aSocketFolder).filePath(QString::fromLatin1(hash.toHex().left(32)) + QStringLiteral(".sock"));
}

QString InstanceFolderLockPath(const QString &aSocketFolder, const QString &aProgramFolder)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(aProgramFolder).constData(), &info) != 0)
        return QString();
    return QDir(aSocketFolder)
        .filePath(QStringLiteral("folder-") + QString::number(quint64(info.st_dev), 16) + u'-'
                  + QString::number(quint64(info.st_ino), 16) + QStringLiteral(".lock"));
}

} // namespace shell

TSingleInstance::TSingleInstance(const QString &aProgramFolder, QObject *aParent)
    : QObject(aParent)
    , fProgramFolder(aProgramFolder)
    , fLockFile(QDir(aProgramFolder).filePath(QString::fromLatin1(kLockFileName)))
    , fSocketFolder(shell::InstanceSocketFolder(platform::TempBase()))
    , fSocketPath(shell::InstanceSocketPath(fSocketFolder, aProgramFolder))
    , fFolderLockFile(shell::InstanceFolderLockPath(fSocketFolder, aProgramFolder))
{
}

TSingleInstance::~TSingleInstance()
{
    // the socket file goes while the lock is still held: once the lock is free, the path may
    // already belong to the next copy
    delete fServer;
    fServer = nullptr;
    if (fLockFd >= 0)
        ::close(fLockFd);
    if (fFolderLockFd >= 0)
        ::close(fFolderLockFd);
}

TInstanceClaim TSingleInstance::Claim(const QStringList &aArguments, bool aHandOver, int aTimeoutMs)
{
    const QDeadlineTimer deadline(aTimeoutMs);
    const QByteArray message = TInstanceMessage::Encode(aArguments);
    fNoAnswer = false;
    for (;;) {
        const TLock lock = TryLock();
        if (lock == TLock::Taken)
            return TInstanceClaim::First;
        if (lock == TLock::Unusable)
            return TInstanceClaim::NoLock;
        if (!aHandOver)
            return TInstanceClaim::Running;
        const TSendResult sent = SendToRunning(fSocketPath, message, deadline);
        if (sent == TSendResult::Answered)
            return TInstanceClaim::HandedOver;
        // what was sent is not sent again: the running copy may have acted on it all the same
        if (sent == TSendResult::NotAnswered || deadline.hasExpired()) {
            fNoAnswer = true;
            return TInstanceClaim::Running;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(qMin<qint64>(kRetryPauseMs, deadline.remainingTime())));
    }
}

TSingleInstance::TLock TSingleInstance::TryLock()
{
    if (fLockFd >= 0 || fFolderLockFd >= 0)
        return TLock::Taken;
    fWarning.clear();
    // flock() rather than fcntl() locks: those are dropped when the process closes any
    // descriptor of the file, and they need a descriptor open for writing.
    // Both locks are taken whenever they can be had, so that two copies find each other
    // even when the lock file became unusable between their starts.
    int fileFd = -1;
    QString fileReason;
    const TLockResult file = TakeLock(fLockFile, 0644, fileFd, fileReason);
    if (file == TLockResult::Busy)
        return TLock::Busy;
    int folderFd = -1;
    QString folderReason;
    TLockResult folder = TLockResult::Unusable;
    if (fFolderLockFile.isEmpty())
        folderReason = tr("Der Programmordner kann nicht untersucht werden");
    else if (MakeSocketFolder(fSocketFolder, folderReason))
        folder = TakeLock(fFolderLockFile, 0600, folderFd, folderReason);
    if (folder == TLockResult::Busy) {
        if (fileFd >= 0)
            ::close(fileFd);
        return TLock::Busy;
    }
    if (folder != TLockResult::Taken)
        qCDebug(LogShell).noquote() << "no lock in the runtime folder:" << folderReason;
    const QString fileProblem = tr("Die Sperrdatei %1 kann nicht benutzt werden: %2").arg(fLockFile, fileReason);
    if (file != TLockResult::Taken && folder != TLockResult::Taken) {
        //: the program folder, why the lock file cannot be used, the second lock and why it cannot be used
        fWarning = tr("Tonwacht startet nicht, denn ein zweiter Start für den Programmordner %1 wäre nicht zu "
                      "erkennen. %2; die Sperre %3 kann nicht benutzt werden: %4")
                       .arg(fProgramFolder, fileProblem, fFolderLockFile.isEmpty() ? fSocketFolder : fFolderLockFile,
                            folderReason);
        return TLock::Unusable;
    }
    if (file != TLockResult::Taken)
        fWarning = tr("%1; gesperrt wird stattdessen über %2").arg(fileProblem, fFolderLockFile);
    fLockFd = fileFd;
    fFolderLockFd = folderFd;
    return TLock::Taken;
}

QString TSingleInstance::RunningText() const
{
    return fNoAnswer ? tr("Tonwacht läuft bereits für den Programmordner %1, antwortet aber nicht").arg(fProgramFolder)
                     : tr("Tonwacht läuft bereits für den Programmordner %1").arg(fProgramFolder);
}

bool TSingleInstance::Listen(QString &aReason)
{
    if (fServer)
        return true;
    // without a lock no start finds this one, so none hands anything over
    if (fLockFd < 0 && fFolderLockFd < 0)
        return true;
    if (!MakeSocketFolder(fSocketFolder, aReason))
        return false;
    QLocalServer::removeServer(fSocketPath);
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &TSingleInstance::OnNewConnection);
    if (!server->listen(fSocketPath)) {
        aReason =
            tr("Die Übergabestelle %1 kann nicht eingerichtet werden: %2").arg(fSocketPath, server->errorString());
        delete server;
        return false;
    }
    fServer = server;
    return true;
}

void TSingleInstance::OnNewConnection()
{
    while (QLocalSocket *socket = fServer->nextPendingConnection()) {
        if (fMessages.size() >= kMaxConnections || !PeerIsSameUser(int(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        fMessages.insert(socket, TInstanceMessage());
        // Qt reads no more than this from the system before we take it
        socket->setReadBufferSize(TInstanceMessage::kMaxPayload);
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, &QLocalSocket::abort);
        timer->start(fReceiveTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadable(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { fMessages.remove(socket); });
        // bytes that came with the connection
        if (socket->bytesAvailable() > 0)
            OnReadable(socket);
    }
}

void TSingleInstance::OnReadable(QLocalSocket *aSocket)
{
    const auto message = fMessages.find(aSocket);
    if (message == fMessages.end())
        return;
    const TInstanceMessage::TState state = message->Add(aSocket->readAll());
    if (state == TInstanceMessage::TState::Incomplete)
        return;
    const QStringList arguments = message->Arguments();
    fMessages.erase(message);
    // disconnected, and with it deleteLater, follows the abort
    if (state == TInstanceMessage::TState::Bad) {
        aSocket->abort();
        return;
    }
    try {
        emit ArgumentsReceived(arguments);
    } catch (const std::exception &) {
        // no answer: the second start reports that this copy did not take its arguments
        aSocket->abort();
        return;
    }
    aSocket->write(kInstanceAnswer, kInstanceAnswerSize);
    aSocket->disconnectFromServer();
}
