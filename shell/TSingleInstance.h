#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include "TInstanceMessage.h"

class QLocalServer;
class QLocalSocket;

/// What a start of tonwacht finds for its program folder.
enum class TInstanceClaim
{
    First,      ///< no other copy runs for the folder: this one runs
    HandedOver, ///< another copy runs and has taken this start's arguments: end with status 0
    Running,    ///< another copy runs and took nothing (a headless start, or no answer in time)
    NoLock,     ///< no lock can be had for the folder: a second start would go unnoticed, so end
                ///< with status 1 (Warning() says why)
};

/// One copy of tonwacht per program folder, so that no two programs write one journal.
///
/// The copy that runs holds an exclusive flock() on "tonwacht.lock" in the program folder and a
/// second one on "folder-<device>-<inode>.lock", named after the program folder's identity, in a
/// folder of the user's own (mode 0700, under $XDG_RUNTIME_DIR or the temporary location). The
/// first finds copies of other users of a shared folder; the second still finds the copies of
/// this user when "tonwacht.lock" is a folder, a link, a FIFO or a file the user may not open.
/// Neither file is ever opened in a way that could wait (a FIFO in its place is refused). A start
/// that can take neither lock does not run. The kernel drops a lock with the last descriptor of
/// its file, so a copy that crashed or was killed leaves nothing behind that blocks the next
/// start; the descriptors are closed on exec, so a script or opener the program starts cannot
/// keep a lock alive after the program ended.
/// The same copy listens on a local socket named after the program folder's canonical path, in
/// the same private folder, and takes connections of the same user only. A second start that
/// finds a lock taken sends its arguments there (TInstanceMessage) and waits, for a bounded time,
/// for the answer.
class TSingleInstance : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSingleInstance)

public:
    /// How long a second start tries to hand its arguments over (connect, send, answer).
    static constexpr int kHandOverTimeoutMs = 1000;
    /// How long the running copy waits for a whole message on one connection.
    static constexpr int kReceiveTimeoutMs = 2000;
    /// How many connections the running copy reads from at once; more are closed at once.
    static constexpr int kMaxConnections = 4;

    /// For the program folder aProgramFolder; takes nothing yet.
    explicit TSingleInstance(const QString &aProgramFolder, QObject *aParent = nullptr);
    /// Stops listening, then gives the lock back.
    ~TSingleInstance() override;

    /// Takes the program folder's lock, or finds the copy that holds it. With aHandOver, hands
    /// aArguments to that copy, retrying within aTimeoutMs while it does not listen yet (it may
    /// still be starting, or just ending, which frees the lock). First when this process holds
    /// the lock now, or when the lock file cannot be used at all (Warning() says why; the
    /// program then runs as before, unguarded). Needs no application object.
    TInstanceClaim Claim(const QStringList &aArguments, bool aHandOver, int aTimeoutMs = kHandOverTimeoutMs);

    /// Starts taking hand-overs; needs an application object. A socket file left at the path by
    /// a copy that died is removed first: whoever holds the lock owns the path. Does nothing
    /// unless Claim took a lock.
    /// False, with the reason in aReason, when it cannot listen; the lock stays held either way.
    bool Listen(QString &aReason);

    /// How long the running copy waits for a whole message on one connection from now on
    /// (default kReceiveTimeoutMs).
    void SetReceiveTimeoutMs(int aMs) { fReceiveTimeoutMs = aMs; }

    /// Why the lock file could not be used and what was locked instead, or (after NoLock) why
    /// nothing could be locked; empty when the lock file could be used.
    QString Warning() const { return fWarning; }
    /// The line for a start that found another copy running (German, without "tonwacht: ").
    QString RunningText() const;
    /// The lock file's path.
    QString LockFile() const { return fLockFile; }
    /// The path of the lock named after the program folder's identity; empty when the folder
    /// cannot be looked at.
    QString FolderLockFile() const { return fFolderLockFile; }
    /// The hand-over socket's path.
    QString SocketPath() const { return fSocketPath; }

signals:
    /// A second start handed over aArguments (its argument list without "--headless").
    void ArgumentsReceived(const QStringList &aArguments);

private:
    enum class TLock
    {
        Taken,
        Busy,
        Unusable
    };

    TLock TryLock();
    void OnNewConnection();
    void OnReadable(QLocalSocket *aSocket);

    QString fProgramFolder;
    QString fLockFile;
    QString fSocketFolder;
    QString fSocketPath;
    QString fFolderLockFile;
    QString fWarning;
    bool fNoAnswer = false;
    int fLockFd = -1;
    int fFolderLockFd = -1;
    int fReceiveTimeoutMs = kReceiveTimeoutMs;
    QHash<QLocalSocket *, TInstanceMessage> fMessages; ///< the connections being read
    QLocalServer *fServer = nullptr;
};

namespace shell {

/// The folder for the hand-over sockets of this user under aBase: "tonwacht-<uid>-sockets".
QString InstanceSocketFolder(const QString &aBase);

/// The hand-over socket of aProgramFolder in aSocketFolder: a hash of the folder's canonical path
/// (its absolute path when it does not exist), so that every name of one folder gives one socket
/// and the path stays far below the length limit of a local socket's address.
QString InstanceSocketPath(const QString &aSocketFolder, const QString &aProgramFolder);

/// The lock of aProgramFolder in aSocketFolder, named after the folder's device and inode
/// ("folder-<device>-<inode>.lock", in hexadecimal), so that every name of one folder gives one
/// lock; empty when the folder cannot be looked at.
QString InstanceFolderLockPath(const QString &aSocketFolder, const QString &aProgramFolder);

} // namespace shell
