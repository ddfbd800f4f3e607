// How long the window's event loop can be held: a 10 ms timer runs beside the window logic
// and its worst lateness is taken while the network misbehaves. The window is a recording
// window; everything else is the real program on loopback with its real bounds.
//   build/bench/responsiveness_bench            (about 40 s)

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "TCallMonitorSim.h"
#include "TForm1.h"
#include "TRatingSim.h"
#include "TRecordingWindow.h"
#include "TRouterPages.h"
#include "TWebSim.h"

namespace {

constexpr int kTickMs = 10;

// a router with its pages, SOAP service, call monitor and a rating service on loopback, and
// a program folder whose settings point at them
struct TWorld
{
    TWorld()
    {
        qputenv("TONWACHT_HOME", Home.path().toUtf8());
        qputenv("no_proxy", "127.0.0.1");
        CallMonitor.Start(0);
        Web.Start(0);
        Soap.Start(0);
        RatingServer.Start(0);
        Rating.AddDemoAnswers();
    }

    void WriteSettings(int aCallMonitorPort) const
    {
        QFile file(Home.filePath(QStringLiteral("fritz_config.cfg")));
        file.open(QIODevice::WriteOnly);
        const QByteArray web = QByteArray::number(Web.Port());
        file.write("[MAIN]\r\nIP=127.0.0.1\r\nport=" + QByteArray::number(aCallMonitorPort) + "\r\nwebport=" + web
                   + "\r\nsoapport=" + QByteArray::number(Soap.Port()) + "\r\nIP_EXTERN=http://127.0.0.1:" + web
                   + "/checkip\r\ntellows_host=127.0.0.1:" + QByteArray::number(RatingServer.Port()) + "\r\n");
    }

    QTemporaryDir Home;
    TCallMonitorSim CallMonitor;
    TWebSim Web;
    TWebSim Soap;
    TRouterPages Pages {Web, Soap};
    TWebSim RatingServer;
    TRatingSim Rating {RatingServer};
};

// handles events for aMs and returns the worst lateness of a 10 ms timer meanwhile
qint64 WorstLateness(int aMs, const std::function<void()> &aDuring = {})
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 worst = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = std::max(worst, now - last - kTickMs);
        last = now;
    });
    tick.start(kTickMs);
    if (aDuring)
        aDuring();
    while (clock.elapsed() < aMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return worst;
}

void Report(const char *aCase, qint64 aWorstMs)
{
    std::printf("%-60s worst event-loop stall %5lld ms\n", aCase, static_cast<long long>(aWorstMs));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    {
        TWorld world;
        world.WriteSettings(world.CallMonitor.Port());
        TWebResponse slow =
            TWebResponse::Text(TRatingSim::Xml({"0301234567", "2", "Berlin", "Deutschland", {}}), "text/xml");
        slow.Delivery.DelayMs = 4000;
        world.Rating.SetResponse("0301234567", slow);
        TRecordingWindow window;
        TForm1 form(window, {});
        form.FormCreate();
        while (!form.StartupDone())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        world.CallMonitor.WaitForAccepts(1, 5000);
        Report("rating service answers each call after 4 s (3 calls)", WorstLateness(13000, [&world] {
                   for (int i = 0; i < 3; ++i)
                       world.CallMonitor.Broadcast("d;RING;" + std::to_string(i) + ";0301234567;0302;SIP0;");
               }));
        form.Finish();
    }
    {
        TWorld world;
        world.WriteSettings(world.CallMonitor.Port());
        TWebDelivery silent;
        silent.Silent = true;
        world.Soap.SetDelivery(silent);
        TRecordingWindow window;
        TForm1 form(window, {});
        Report("SOAP port accepts and never answers (start-up, router object)",
               WorstLateness(13000, [&form] { form.FormCreate(); }));
        form.Finish();
    }
    {
        TWorld world;
        world.WriteSettings(world.CallMonitor.Port());
        TWebDelivery silent;
        silent.Silent = true;
        world.Web.SetDelivery(silent);
        world.Soap.SetDelivery(silent);
        TRecordingWindow window;
        TForm1 form(window, {});
        QElapsedTimer startup;
        startup.start();
        qint64 shownAfter = -1;
        Report("web and SOAP ports never answer (start-up)",
               WorstLateness(13000, [&] { form.FormCreate([&] { shownAfter = startup.elapsed(); }); }));
        std::printf("%-60s window shown after %lld ms\n", "", static_cast<long long>(shownAfter));
        form.Finish();
    }
    {
        TWorld world;
        // a listener whose queue is full drops every further SYN: a connect to it waits out its
        // bound, as one to a router that is switched off does
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(listener, 0);
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
        const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        world.WriteSettings(ntohs(address.sin_port));
        TFormLimits limits;
        limits.FirstReconnectMs = 20;
        limits.MaxReconnectMs = 20;
        TRecordingWindow window;
        TForm1 form(window, {}, limits);
        Report("router unreachable (connects wait out 5 s), reconnects",
               WorstLateness(13000, [&form] { form.FormCreate(); }));
        form.Finish();
        ::close(filler);
        ::close(listener);
    }
    return 0;
}
