/*
 * Turns keyring requests into QtKeychain jobs and their outcomes into TSecretResult values. Read,
 * Write and Remove each build a job and pass it to Start, which sets it up, counts it in gPending
 * and connects two handlers to its finished signal: one lowers the count and logs, the other maps
 * the job through ResultOf and passes the result to the caller's callback. ResultOf classifies
 * failures by error code and, where the code is too vague, by the library's error text.
 * WaitForPending and ReadAndWait run a local event loop until the count reaches zero or the answer
 * arrives, each within a time bound.
 */
#include "TSecretStore.h"

#include <atomic>
#include <memory>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include "TError.h"
#include "TLog.h"

namespace platform {

namespace {

// Decides how ResultOf words a failure, whether a missing entry counts as an error, and whether a
// secret is taken from the job.
enum class TOperation
{
    Read,
    Write,
    Remove
};

// What the Secret Service library passes on from D-Bus when there is no session bus or no
// keyring on it. QtKeychain reports these as "other error" with the library's text, so the
// text is all there is to tell them from a keyring that failed.
bool NoSessionBus(const QString &aText)
{
    // Any one marker found anywhere in the text, ignoring case, is enough.
    for (const char *marker : {"Cannot autolaunch D-Bus", "Could not connect", "Cannot spawn a message bus",
                               "DBUS_SESSION_BUS_ADDRESS", "Not connected to D-Bus"})
        if (aText.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    return false;
}

// Only consulted after NoSessionBus, so a text matching both lists is reported as a missing
// session bus.
bool NoServiceOnTheBus(const QString &aText)
{
    for (const char *marker :
         {"org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
          "org.freedesktop.DBus.Error.Spawn", "not provided by any .service files", "No keychain service available"})
        if (aText.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    return false;
}

TSecretResult Failure(TSecretError aError, const QString &aMessage)
{
    TSecretResult result;
    result.Error = aError;
    result.Message = aMessage;
    return result;
}

TSecretResult NoKeyringResult(const QString &aReason)
{
    return Failure(TSecretError::NoKeyring,
                   QCoreApplication::translate("TSecretStore", "Kein Schlüsselbund erreichbar: %1").arg(aReason));
}

// Turns a finished job into a result: a specific error for each known code, and success otherwise,
// with the secret only for a read.
TSecretResult ResultOf(QKeychain::Job &aJob, TOperation aOperation)
{
    const QString text = aJob.errorString();
    switch (aJob.error()) {
    case QKeychain::NoError:
        break;
    case QKeychain::EntryNotFound:
        // A Remove of a key without an entry falls through to success, as TSecretStore::Remove
        // promises.
        if (aOperation == TOperation::Remove)
            break;
        return Failure(
            TSecretError::NotFound,
            QCoreApplication::translate("TSecretStore", "Im Schlüsselbund ist unter „%1“ nichts gespeichert.")
                .arg(aJob.key()));
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return Failure(
            TSecretError::AccessDenied,
            QCoreApplication::translate(
                "TSecretStore", "Zugriff verweigert: Der Schlüsselbund ist gesperrt oder hat den Zugriff abgelehnt."));
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return NoKeyringResult(
            QCoreApplication::translate("TSecretStore",
                                        "Auf diesem Desktop läuft kein Passwortdienst (Secret Service, etwa "
                                        "gnome-keyring, KeePassXC oder KWallet)."));
    // These codes carry only the library's text, so the text is tested in order: no session bus,
    // no service, the words "locked" or "dismissed", and anything left becomes Failed.
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        if (NoSessionBus(text))
            return NoKeyringResult(QCoreApplication::translate(
                "TSecretStore", "Es läuft keine D-Bus-Sitzung, über die er zu finden wäre."));
        if (NoServiceOnTheBus(text))
            return NoKeyringResult(
                QCoreApplication::translate("TSecretStore",
                                            "Auf diesem Desktop läuft kein Passwortdienst (Secret Service, etwa "
                                            "gnome-keyring, KeePassXC oder KWallet)."));
        if (text.contains(QLatin1String("locked"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("dismissed"), Qt::CaseInsensitive))
            return Failure(TSecretError::AccessDenied,
                           QCoreApplication::translate(
                               "TSecretStore",
                               "Zugriff verweigert: Der Schlüsselbund ist gesperrt oder hat den Zugriff abgelehnt."));
        {
            // An empty text is replaced by a generic phrase so the message never ends in a bare
            // colon; a long one is shortened by ErrorExcerpt with a bound of 200.
            const QString problem = ErrorExcerpt(
                text.isEmpty() ? QCoreApplication::translate("TSecretStore", "unbekannter Fehler des Schlüsselbunds")
                               : text,
                200);
            if (aOperation == TOperation::Read)
                return Failure(
                    TSecretError::Failed,
                    QCoreApplication::translate("TSecretStore", "Das Passwort wurde nicht gelesen: %1").arg(problem));
            if (aOperation == TOperation::Write)
                return Failure(TSecretError::Failed,
                               QCoreApplication::translate("TSecretStore", "Das Passwort wurde nicht gespeichert: %1")
                                   .arg(problem));
            return Failure(
                TSecretError::Failed,
                QCoreApplication::translate("TSecretStore", "Das Passwort wurde nicht entfernt: %1").arg(problem));
        }
    }
    TSecretResult result;
    // The cast holds because TKeychainStore::Read is the only caller passing TOperation::Read, and
    // it always creates a ReadPasswordJob.
    if (aOperation == TOperation::Read && aJob.error() == QKeychain::NoError)
        result.Secret = static_cast<QKeychain::ReadPasswordJob &>(aJob).textData();
    return result;
}

// jobs started and not yet finished, on any thread
std::atomic<int> gPending {0};

void Start(QKeychain::Job *aJob, TOperation aOperation, const QString &aKey, QObject *aContext,
           TSecretStore::TDone aDone)
{
    // a plain-text file is no place for a router password
    aJob->setInsecureFallback(false);
    aJob->setAutoDelete(true);
    aJob->setKey(aKey);
    // counted apart from the caller's answer, which is dropped when its context is gone
    ++gPending;
    // This handler has the job as its context, so it runs even when the caller's context is gone,
    // which keeps gPending in step with the jobs still running.
    QObject::connect(aJob, &QKeychain::Job::finished, aJob, [aOperation](QKeychain::Job *aFinished) {
        --gPending;
        // the key names the router; the secret itself is never logged
        qCDebug(LogPlatform).noquote() << "keyring"
                                       << (aOperation == TOperation::Read        ? "read"
                                               : aOperation == TOperation::Write ? "write"
                                                                                 : "remove")
                                       << aFinished->key() << "-> error code" << int(aFinished->error());
    });
    // The caller's handler is tied to aContext, so Qt drops it when that object is destroyed
    // first; without a context the job itself stands in.
    QObject::connect(
        aJob, &QKeychain::Job::finished, aContext ? aContext : aJob,
        [aOperation, aDone = std::move(aDone)](QKeychain::Job *aFinished) { aDone(ResultOf(*aFinished, aOperation)); });
    // Both connections exist before the start, so an early finished signal cannot be missed.
    aJob->start();
}

} // namespace

QString RouterSecretKey(const QString &aHost)
{
    // For example " Fritz.Box " and "fritz.box" both give "router:fritz.box".
    return QStringLiteral("router:") + aHost.trimmed().toLower();
}

void TKeychainStore::Read(const QString &aKey, QObject *aContext, TDone aDone)
{
    Start(new QKeychain::ReadPasswordJob(kSecretService), TOperation::Read, aKey, aContext, std::move(aDone));
}

void TKeychainStore::Write(const QString &aKey, const QString &aSecret, QObject *aContext, TDone aDone)
{
    auto *job = new QKeychain::WritePasswordJob(kSecretService);
    job->setTextData(aSecret);
    Start(job, TOperation::Write, aKey, aContext, std::move(aDone));
}

void TKeychainStore::Remove(const QString &aKey, QObject *aContext, TDone aDone)
{
    Start(new QKeychain::DeletePasswordJob(kSecretService), TOperation::Remove, aKey, aContext, std::move(aDone));
}

bool TKeychainStore::WaitForPending(int aTimeoutMs)
{
    // a job deleted while it waits on the keyring's answer is not safe in QtKeychain, so the
    // end of the program lets the keyring answer instead, within a bound
    if (gPending.load() == 0)
        return true;
    // The loop is polled every 5 ms rather than woken by the jobs, and it stops at zero pending
    // jobs or at the deadline; the return value tells which.
    const QDeadlineTimer deadline(aTimeoutMs);
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&loop, &deadline] {
        if (gPending.load() == 0 || deadline.hasExpired())
            loop.quit();
    });
    look.start(5);
    loop.exec();
    return gPending.load() == 0;
}

TSecretResult TKeychainStore::ReadAndWait(const QString &aKey, int aTimeoutMs)
{
    QEventLoop loop;
    // Starts as the timeout result and is overwritten only if the answer comes in time. For
    // example 3000 ms gives the text with "3 Sekunden", 1000 the singular form, and 1500 the text
    // in milliseconds.
    TSecretResult result = NoKeyringResult(
        aTimeoutMs == 1000
            ? QCoreApplication::translate("TSecretStore", "Er hat nicht innerhalb von einer Sekunde geantwortet.")
            : aTimeoutMs % 1000 == 0
            ? QCoreApplication::translate("TSecretStore", "Er hat nicht innerhalb von %1 Sekunden geantwortet.")
                  .arg(QString::number(aTimeoutMs / 1000))
            : QCoreApplication::translate("TSecretStore", "Er hat nicht innerhalb von %1 Millisekunden geantwortet.")
                  .arg(QString::number(aTimeoutMs)));
    // the loop is the context: a read that answers after the time ran out finds it gone
    TKeychainStore().Read(aKey, &loop, [&loop, &result](const TSecretResult &aResult) {
        result = aResult;
        loop.quit();
    });
    // Whichever comes first, the answer or this timer, quits the loop; once the function returns,
    // the loop is destroyed and a late answer is dropped.
    QTimer::singleShot(aTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

} // namespace platform
