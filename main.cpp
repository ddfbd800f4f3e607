// Tonwacht: watches the call monitor of a FRITZ!Box router.
//   tonwacht              the desktop program
//   tonwacht /tray        starts in the tray
//   tonwacht --headless   the console window (JSON lines on standard output), no display needed
//   tonwacht --help       the usage; --version the version; both without a display
//
// Exit status 0, 1 when the desktop program finds no display, 2 for an unknown option.
// One copy runs per program folder: a second start hands its arguments to it and ends with 0
// (the running copy brings its window to the front unless the first argument is /tray); a
// second --headless start, or one the running copy does not answer, ends with 1, and so does a
// start that can lock its program folder in no way.

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <QSocketNotifier>

#include "TCommandLine.h"
#include "TConsoleWindow.h"
#include "TForm1.h"
#include "TProgramFolder.h"
#include "TQtWindow.h"
#include "TSecretStore.h"
#include "TShellLog.h"
#include "TSingleInstance.h"
#include "TTranslations.h"
#include "TWindowLayout.h"

namespace {

int gSignalPipe[2] = {-1, -1};
bool gStopRequested = false;

void OnStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the program normally, through the event loop
void InstallStopSignals(QCoreApplication &aApp)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &aApp);
    QObject::connect(notifier, &QSocketNotifier::activated, &aApp, [] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(gSignalPipe[0], &byte, 1);
        gStopRequested = true;
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void Write(std::FILE *aStream, const QString &aText)
{
    const QByteArray bytes = aText.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), aStream);
    std::fflush(aStream);
}

} // namespace

int main(int argc, char *argv[])
{
    // a peer that goes away while we send must give an error, not end the process
    std::signal(SIGPIPE, SIG_IGN);

    // help, version, the hand-over and the display are settled before the window's application
    // object exists: a QApplication without a display would end the process from inside Qt.
    // Their texts speak the user's language through an application object of their own.
    auto textApp = std::make_unique<QCoreApplication>(argc, argv);
    platform::InstallUserLanguage();
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given.append(QString::fromLocal8Bit(argv[i]));
    const shell::TCommandLine line = shell::ReadCommandLine(given);
    switch (line.Action) {
    case shell::TCommandAction::Help:
        Write(stdout, shell::Usage());
        return int(shell::TCommandExit::Done);
    case shell::TCommandAction::Version:
        Write(stdout, shell::VersionLine());
        return int(shell::TCommandExit::Done);
    case shell::TCommandAction::UsageError:
        Write(stderr,
              QStringLiteral("tonwacht: ")
                  + QCoreApplication::translate("TonwachtMain", "unbekannte Option %1").arg(line.Unknown) + u'\n'
                  + shell::Usage());
        return int(shell::TCommandExit::Usage);
    case shell::TCommandAction::Run:
        break;
    }
    const bool headless = line.Headless;
    // the developer log: QT_LOGGING_RULES and QT_MESSAGE_PATTERN outrank what is set here
    qSetMessagePattern(QString::fromLatin1(platform::kLogPattern));
    if (line.Verbose)
        QLoggingCategory::setFilterRules(QString::fromLatin1(platform::kLogAllRule));
    platform::SetLogPersonalData(line.PersonalData);
    qCDebug(LogShell).noquote() << "Tonwacht" << shell::VersionNumber() << "starts in" << platform::ProgramFolder()
                                << (headless ? "without a window" : "with a window");
    // before the display and the window logic: a second copy must never start a second
    // journal writer, and hands over without a display of its own
    TSingleInstance instance(platform::ProgramFolder());
    // test runs on a loaded machine: a longer hand-over than the second of a desktop start
    const int handOverMs = qEnvironmentVariableIntValue("TONWACHT_HANDOVER_MS");
    const int handOverLimit = handOverMs > 0 ? handOverMs : TSingleInstance::kHandOverTimeoutMs;
    switch (instance.Claim(line.Arguments, !headless, handOverLimit)) {
    case TInstanceClaim::HandedOver:
        return int(shell::TCommandExit::Done);
    case TInstanceClaim::Running:
        Write(stderr, QStringLiteral("tonwacht: ") + instance.RunningText() + u'\n');
        return int(shell::TCommandExit::Running);
    case TInstanceClaim::NoLock:
        Write(stderr, QStringLiteral("tonwacht: ") + instance.Warning() + u'\n');
        return int(shell::TCommandExit::NoLock);
    case TInstanceClaim::First:
        if (!instance.Warning().isEmpty())
            Write(stderr, QStringLiteral("tonwacht: ") + instance.Warning() + u'\n');
        break;
    }
    if (!headless && !shell::DisplayAvailable(QProcessEnvironment::systemEnvironment(), given)) {
        Write(stderr, shell::NoDisplayMessage() + u'\n');
        return int(shell::TCommandExit::NoDisplay);
    }

    textApp.reset();
    std::unique_ptr<QCoreApplication> app;
    if (headless)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf8(shell::kApplicationTitle));
    platform::InstallUserLanguage();
    InstallStopSignals(*app);
    if (QString reason; !instance.Listen(reason))
        //: %1 says why later starts of the program cannot hand their arguments to this one.
        Write(stderr,
              QStringLiteral("tonwacht: ")
                  + QCoreApplication::translate("TonwachtMain", "keine Übergabe von weiteren Starts: %1").arg(reason)
                  + u'\n');

    // QApplication has taken out the options it handles (-style, -platform, ...) by now
    const QStringList arguments = shell::ReadCommandLine(QCoreApplication::arguments().mid(1)).Arguments;

    std::unique_ptr<TMainView> window;
    if (headless) {
        window = std::make_unique<TConsoleWindow>();
    } else {
        QApplication::setQuitOnLastWindowClosed(false);
        window = std::make_unique<TQtWindow>();
    }
    TFormLimits limits;
    // soak and test runs: one short, fixed reconnect pause instead of 5 s doubling to 60 s
    if (const int reconnectMs = qEnvironmentVariableIntValue("TONWACHT_RECONNECT_MS"); reconnectMs > 0) {
        limits.FirstReconnectMs = reconnectMs;
        limits.MaxReconnectMs = reconnectMs;
    }
    TForm1 form(*window, arguments, limits);

    // a later start asks for the window; before the window was first shown, it waits for that
    bool shown = false;
    bool raiseWhenShown = false;
    QObject::connect(&instance, &TSingleInstance::ArgumentsReceived, app.get(), [&](const QStringList &aArguments) {
        if (!aArguments.isEmpty() && aArguments.first() == QLatin1String("/tray"))
            return;
        if (shown)
            window->RestoreWindow();
        else
            raiseWhenShown = true;
    });

    // the start-up runs in the event loop; the window shows once it is over
    form.FormCreate([&window, &shown, &raiseWhenShown] {
        if (gStopRequested)
            return;
        window->ShowFirstTime();
        shown = true;
        if (raiseWhenShown)
            window->RestoreWindow();
    });
    const int status = app->exec();
    // what is pending is cancelled; every call received still gets its journal line
    form.Finish();
    // a keyring question still open is let end (its answer is no longer used), within a bound
    platform::TKeychainStore::WaitForPending(TForm1::kFinishWaitMs);
    return status;
}
