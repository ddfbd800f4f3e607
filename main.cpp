// Tonwacht: watches the call monitor of a FRITZ!Box router.
//   tonwacht              the desktop program
//   tonwacht /tray        starts in the tray
//   tonwacht --headless   the console window (JSON lines on standard output), no display needed

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QSocketNotifier>

#include "TConsoleWindow.h"
#include "TForm1.h"
#include "TQtWindow.h"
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
    QObject::connect(notifier, &QSocketNotifier::activated, &aApp, [&aApp] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(gSignalPipe[0], &byte, 1);
        gStopRequested = true;
        aApp.quit();
    });
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    // a peer that goes away while we send must give an error, not end the process
    std::signal(SIGPIPE, SIG_IGN);

    bool headless = false;
    for (int i = 1; i < argc; ++i)
        headless = headless || QByteArray(argv[i]) == "--headless";

    std::unique_ptr<QCoreApplication> app;
    if (headless)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf8(shell::kApplicationTitle));
    InstallStopSignals(*app);

    QStringList arguments = QCoreApplication::arguments().mid(1);
    arguments.removeAll(QStringLiteral("--headless"));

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

    form.FormCreate();
    if (gStopRequested)
        return 0;
    window->ShowFirstTime();
    return app->exec();
}
