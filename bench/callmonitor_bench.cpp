// Speed of the call monitor path: parsing lines, and a line on the socket until the window
// has shown its last operation for it.
//   build/bench/callmonitor_bench

#include <benchmark/benchmark.h>

#include <chrono>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "TCallMonitor.h"
#include "TCallMonitorSim.h"
#include "TForm1.h"
#include "TJpeg.h"
#include "TRatingSim.h"
#include "TRecordingWindow.h"
#include "TWebSim.h"

namespace {

// Four call monitor lines, each a full line ending in CR LF, so any concatenation of them stays a
// run of whole lines.
const QByteArray kLines[] = {
    "12.12.26 20:34:10;RING;0;0301234567;987654;SIP0;\r\n",
    "12.12.26 20:34:15;CONNECT;0;1;0301234567;\r\n",
    "12.12.26 20:36:20;DISCONNECT;0;125;\r\n",
    "12.12.26 20:37:01;CALL;1;4;987654;0891234567;SIP0;\r\n",
};

void BM_ParseData(benchmark::State &aState)
{
    QByteArray block;
    // Adds the four lines per round while one more round, estimated as four times the first line's
    // 50 bytes, still fits in 1024 bytes. A round really adds 182 bytes, so the block grows 182,
    // 364, 546, 728, 910 and stops: 20 lines, 910 bytes.
    while (block.size() + kLines[0].size() * 4 <= 1024) {
        for (const QByteArray &line : kLines)
            block += line;
    }
    TCallMonitor monitor;
    qint64 lines = 0;
    // Counts every OnCallEvent call over all iterations, so the items rate is events handled per
    // second of measured time.
    monitor.OnCallEvent = [&lines](TCallMonitor *, TCallEventData aCall, const QByteArray &) {
        lines += 1;
        benchmark::DoNotOptimize(aCall);
    };
    for (auto _ : aState)
        monitor.ParseData(block);
    aState.SetItemsProcessed(lines);
}
BENCHMARK(BM_ParseData);

// the start-up pause of one millisecond a second
TFormLimits ShortSeconds()
{
    TFormLimits limits;
    // The other limits keep their TFormLimits defaults.
    limits.SecondMs = 1;
    return limits;
}

// a program folder, a router on loopback and the window logic behind a recording window
struct TLiveSetup
{
    // The order matters. The environment and settings file are written before FormCreate reads
    // them. The simulators start first because their ports are only known after Start(0) picks a
    // free one. The rounds start only after start-up is done and the router simulator has accepted
    // a connection.
    TLiveSetup()
    {
        // no_proxy keeps the loopback requests direct instead of through any proxy named in the
        // environment.
        qputenv("TONWACHT_HOME", fHome.path().toUtf8());
        qputenv("no_proxy", "127.0.0.1");
        fRouter.Start(0);
        fService.Start(0);
        // The answer for the number in the RING line that BM_RingToBalloon sends.
        fRating.SetAnswer("0301234567", {"+49 30 1234567", "2", "Berlin", "Deutschland", {{"Privat", "0"}}});
        QDir(fHome.path()).mkdir(QStringLiteral("pic"));
        QImage picture(137, 129, QImage::Format_RGB888);
        picture.fill(Qt::darkGreen);
        QFile file(fHome.filePath(QStringLiteral("pic/app_2.jpg")));
        file.open(QIODevice::WriteOnly);
        file.write(platform::EncodeJpeg(picture, 85));
        file.close();
        QFile config(fHome.filePath(QStringLiteral("fritz_config.cfg")));
        config.open(QIODevice::WriteOnly);
        // IP and port point at the router simulator, and tellows_host at the web simulator, by the
        // ports chosen above.
        config.write("[MAIN]\r\nIP=127.0.0.1\r\nport=" + QByteArray::number(fRouter.Port())
                     + "\r\ntellows_host=127.0.0.1:" + QByteArray::number(fService.Port()) + "\r\n");
        config.close();
        fForm.FormCreate();
        while (!fForm.StartupDone())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Waits, for at most 2000, for one accepted connection, so the first Broadcast has a
        // receiver.
        fRouter.WaitForAccepts(1, 2000);
    }

    // sends aLine and handles events until the balloon for it was shown; returns seconds
    double RoundTrip(const std::string &aLine)
    {
        // Clearing first means the loop below only sees operations recorded for this line.
        fWindow.Clear();
        const auto start = std::chrono::steady_clock::now();
        fRouter.Broadcast(aLine);
        // Has no time bound: it returns only once the window's last recorded operation is a
        // balloon.
        while (fWindow.Lines().isEmpty() || !fWindow.Lines().last().startsWith(QStringLiteral("{\"op\":\"balloon\"")))
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Gives seconds as a double, the unit SetIterationTime expects.
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Members are built in this order and destroyed in reverse. fRating is therefore built after
    // fService, and fForm after fWindow. fHome goes away last.
    QTemporaryDir fHome;
    TCallMonitorSim fRouter;
    TWebSim fService;
    TRatingSim fRating {fService};
    TRecordingWindow fWindow;
    TForm1 fForm {fWindow, {}, ShortSeconds()};
};

void BM_LineToWindow(benchmark::State &aState)
{
    // One setup serves every iteration, and each iteration reports the time of a single round
    // trip.
    TLiveSetup setup;
    for (auto _ : aState)
        aState.SetIterationTime(setup.RoundTrip("12.12.26 20:36:20;DISCONNECT;0;125;"));
}
// UseManualTime makes the figures the times that RoundTrip returns, not the wall time of the loop.
BENCHMARK(BM_LineToWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RingToBalloon(benchmark::State &aState)
{
    TLiveSetup setup;
    for (auto _ : aState)
        aState.SetIterationTime(setup.RoundTrip("12.12.26 20:34:10;RING;0;0301234567;987654;SIP0;"));
}
BENCHMARK(BM_RingToBalloon)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before any benchmark runs, because TLiveSetup builds Qt
    // objects and calls processEvents.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
