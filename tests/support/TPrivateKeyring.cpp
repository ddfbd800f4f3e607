/*
 * Runs a private D-Bus session bus and, if asked, a GNOME keyring daemon on it, all inside a
 * temporary folder, so tests reach a Secret Service without touching the user's own session. Start
 * finds both programs, writes the bus configuration, starts dbus-daemon and reads its address,
 * then starts the keyring with its own home and XDG folders and waits until it owns
 * org.freedesktop.secrets. Environment gives child processes the private bus address with the
 * desktop variables removed; UseInThisProcess does the same to this process, saving the old values
 * once so Stop can restore them after ending both processes. TKeyringEnvironment starts one
 * keyring for the whole test run and keeps it, the reason for a failure and whether a program was
 * missing in file-level globals.
 */
#include "TPrivateKeyring.h"

#include <memory>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "TPrivateBus.h"
#include "TWaitFor.h"

namespace {

// generous, so that a slow machine does not fail; nothing waits this long when all is well
constexpr int kStartMs = 20000;

const QString kSecretServiceName = QStringLiteral("org.freedesktop.secrets");
// A named connection can be dropped by name after the probe, leaving the process's default session
// bus connection alone.
const QString kProbeConnection = QStringLiteral("tonwacht-test-keyring-probe");

// what makes the keyring library choose its backend or find another keyring
const char *const kDesktopVariables[] = {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                         "KDE_SESSION_VERSION", "GNOME_KEYRING_CONTROL"};

// Asks the process to end, waits up to 5 s, then kills it and waits another 5 s; a process that
// never started or has ended is left as it is, so Stop may run more than once.
void StopProcess(QProcess &aProcess)
{
    if (aProcess.state() == QProcess::NotRunning)
        return;
    aProcess.terminate();
    if (!aProcess.waitForFinished(5000)) {
        aProcess.kill();
        aProcess.waitForFinished(5000);
    }
}

std::unique_ptr<TPrivateKeyring> gKeyring;
QString gProblem;
bool gMissing = false;

} // namespace

TPrivateKeyring::~TPrivateKeyring()
{
    Stop();
}

bool TPrivateKeyring::Start(TKind aKind, QString &aWhyNot, bool &aMissing)
{
    // Only a missing program sets aMissing; every other failure leaves it false and just fills
    // aWhyNot.
    aMissing = false;
    const QString busProgram = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    const QString keyringProgram = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    // A bus-only run needs dbus-daemon alone; the keyring program is only required for
    // WithKeyring.
    if (busProgram.isEmpty() || (aKind == TKind::WithKeyring && keyringProgram.isEmpty())) {
        aMissing = true;
        aWhyNot = busProgram.isEmpty()
            ? QStringLiteral("dbus-daemon is not installed (Debian package dbus-daemon)")
            : QStringLiteral("gnome-keyring-daemon is not installed (Debian package gnome-keyring)");
        return false;
    }
    if (!fDir.isValid()) {
        aWhyNot = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir dir(fDir.path());
    for (const char *folder : {"services", "home", "data", "config", "cache", "runtime"})
        dir.mkdir(QString::fromLatin1(folder));
    // The runtime folder is made owner-only, as the XDG runtime directory must be.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString config = dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(PrivateSessionBusConfig(fDir.path())) < 0) {
        aWhyNot = QStringLiteral("cannot write ") + config;
        return false;
    }
    file.close();

    // --print-address writes the bus address as one line on standard output, and --nofork keeps
    // the daemon a child this QProcess can stop.
    fBus.start(
        busProgram,
        {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    if (!fBus.waitForStarted(kStartMs) || !WaitFor([this] { return fBus.canReadLine(); }, kStartMs)) {
        aWhyNot =
            QStringLiteral("dbus-daemon printed no address: ") + QString::fromLocal8Bit(fBus.readAllStandardError());
        return false;
    }
    // trimmed drops the line end, so the address can be passed on as it is.
    fAddress = QString::fromUtf8(fBus.readLine().trimmed());
    if (aKind == TKind::BusOnly)
        return true;

    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    fKeyring.setProcessEnvironment(environment);
    // --unlock reads the login keyring's password from standard input and creates the
    // keyring with it: unlocked, and the default collection
    fKeyring.start(
        keyringProgram,
        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!fKeyring.waitForStarted(kStartMs)) {
        aWhyNot = QStringLiteral("gnome-keyring-daemon did not start: ") + fKeyring.errorString();
        return false;
    }
    // The password is sent without a newline, and closing the channel ends the daemon's input.
    fKeyring.write("tonwacht-test");
    fKeyring.closeWriteChannel();

    // The probe lives in its own scope so the connection object is gone before it is disconnected
    // by name.
    bool owned = false;
    {
        QDBusConnection probe = QDBusConnection::connectToBus(fAddress, kProbeConnection);
        owned = probe.isConnected()
            && WaitFor([&probe] { return probe.interface()->isServiceRegistered(kSecretServiceName).value(); },
                       kStartMs);
    }
    QDBusConnection::disconnectFromBus(kProbeConnection);
    if (!owned) {
        aWhyNot = QStringLiteral("gnome-keyring-daemon did not take the name org.freedesktop.secrets: ")
            + QString::fromLocal8Bit(fKeyring.readAllStandardError());
        return false;
    }
    return true;
}

void TPrivateKeyring::Stop()
{
    // The keyring stops before the bus it is registered on.
    StopProcess(fKeyring);
    StopProcess(fBus);
    // A null saved value means the variable was unset before, so it is removed rather than set to
    // an empty string.
    if (fSavedAny) {
        for (const auto &[name, value] : fSaved) {
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
        fSaved.clear();
        fSavedAny = false;
    }
}

QProcessEnvironment TPrivateKeyring::Environment() const
{
    // Starts from this process's environment, so anything set by UseInThisProcess is passed on as
    // well.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : kDesktopVariables)
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), fAddress);
    return environment;
}

void TPrivateKeyring::UseInThisProcess()
{
    // Saving only on the first call keeps a second call from recording the private bus's values as
    // the originals.
    if (!fSavedAny) {
        fSaved.append({"DBUS_SESSION_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS")});
        for (const char *name : kDesktopVariables)
            fSaved.append({name, qgetenv(name)});
        fSavedAny = true;
    }
    for (const char *name : kDesktopVariables)
        qunsetenv(name);
    qputenv("DBUS_SESSION_BUS_ADDRESS", fAddress.toUtf8());
}

void TKeyringEnvironment::SetUp()
{
    auto keyring = std::make_unique<TPrivateKeyring>();
    // On failure the keyring object is destroyed at the end of this scope, which stops anything it
    // had started; gKeyring stays null while Problem and Missing report why.
    if (keyring->Start(TPrivateKeyring::TKind::WithKeyring, gProblem, gMissing)) {
        keyring->UseInThisProcess();
        gKeyring = std::move(keyring);
    }
}

void TKeyringEnvironment::TearDown()
{
    // Destroying the keyring runs Stop, which ends both daemons and restores this process's
    // environment.
    gKeyring.reset();
}

TPrivateKeyring *TKeyringEnvironment::Keyring()
{
    return gKeyring.get();
}

QString TKeyringEnvironment::Problem()
{
    return gProblem;
}

bool TKeyringEnvironment::Missing()
{
    return gMissing;
}
