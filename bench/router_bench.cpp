// Speed of the router access library against the simulated router on loopback.
//
//   router_bench --benchmark_filter=.   (median figures come from the repetitions)

#include <memory>

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include "TBoxCommand.h"
#include "TFritzBox.h"
#include "THTTPRequest.h"
#include "TRouterPages.h"
#include "TWebSim.h"
#include "TWebUiSim.h"

namespace {

const QByteArray kWanIp = "urn:schemas-upnp-org:service:WANIPConnection:1";

// one SOAP action, request built, sent, answered, parsed and read
void BM_SoapExchange(benchmark::State &aState)
{
    TWebSim sim;
    sim.RouteSoap("/upnp/control/WANIPConn1", kWanIp, "GetStatusInfo", [](const TWebRequest &) {
        return TWebResponse::SoapAnswer(
            kWanIp, "GetStatusInfo",
            {{"NewConnectionStatus", "Connected"}, {"NewLastConnectionError", "ERROR_NONE"}, {"NewUptime", "123456"}});
    });
    if (!sim.Start(0)) {
        aState.SkipWithError("simulator did not start");
        return;
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1/upnp/control/WANIPConn1").arg(sim.Port());
    for (auto _ : aState) {
        THTTPRequest request;
        request.SetMethod(QStringLiteral("POST"));
        request.SetContentType(QStringLiteral("text/xml"));
        request.SetSOAPName(QString::fromLatin1(kWanIp));
        request.SetSOAPRequest(QStringLiteral("GetStatusInfo"));
        request.SetURL(url);
        if (!request.Execute() || request.ReadString(QStringLiteral("NewUptime")) != QStringLiteral("123456")) {
            aState.SkipWithError("exchange failed");
            break;
        }
    }
}
BENCHMARK(BM_SoapExchange)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(20)->ReportAggregatesOnly(true);

// a 1 MiB body in chunked coding, received and decoded
void BM_ChunkedMegabyte(benchmark::State &aState)
{
    QByteArray body;
    for (int i = 0; body.size() < 1024 * 1024; ++i)
        body +=
            "<Entry><Id>" + QByteArray::number(i) + "</Id><Name>Name " + QByteArray::number(i) + "</Name></Entry>\r\n";
    body.truncate(1024 * 1024 - 2);
    body += "\r\n";
    TWebSim sim;
    sim.Route("GET", "/big", [body](const TWebRequest &) {
        TWebResponse response = TWebResponse::Text(body, "text/xml");
        response.Delivery.Framing = TWebFraming::Chunked;
        response.Delivery.ChunkSize = 4096;
        return response;
    });
    if (!sim.Start(0)) {
        aState.SkipWithError("simulator did not start");
        return;
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1/big").arg(sim.Port());
    for (auto _ : aState) {
        THTTPRequest request;
        request.SetURL(url);
        if (!request.Execute() || request.Content().size() != body.size()) {
            aState.SkipWithError("exchange failed");
            break;
        }
    }
    aState.SetBytesProcessed(aState.iterations() * body.size());
}
BENCHMARK(BM_ChunkedMegabyte)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The simulated router with its pages, SOAP actions and logged-in web interface.
struct TSimulatedRouter
{
    TWebSim Web;
    TWebSim Soap;
    TRouterPages Pages {Web, Soap};
    TWebUiSim Ui {Web, Pages};

    bool Start() { return Web.Start(0) && Soap.Start(0); }

    TFritzBoxAddress Address() const
    {
        const TFritzBoxAddress address {QStringLiteral("127.0.0.1"), Web.Port(), Soap.Port()};
        return address;
    }

    /// A probed router object with the simulated user's credentials.
    std::unique_ptr<TFritzBox> Box() const
    {
        auto box = std::make_unique<TFritzBox>(Address());
        box->SetUsername(QString::fromLatin1(TWebUiSim::kDefaultUserName));
        box->SetPassword(TWebUiSim::kDefaultPassword);
        return box;
    }
};

// Init: box information, device description and five SOAP actions
void BM_FritzBoxInit(benchmark::State &aState)
{
    TSimulatedRouter router;
    if (!router.Start()) {
        aState.SkipWithError("simulator did not start");
        return;
    }
    TFritzBox box(router.Address(), TFritzBoxLimits(), false);
    for (auto _ : aState) {
        if (!box.Init()) {
            aState.SkipWithError("Init failed");
            break;
        }
    }
}
BENCHMARK(BM_FritzBoxInit)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(10)->ReportAggregatesOnly(true);

// LogIn with the PBKDF2 challenge (10,000 and 2,000 iterations): session page, login,
// session page; the router's own computation included
void BM_LogInPbkdf2(benchmark::State &aState)
{
    TSimulatedRouter router;
    if (!router.Start()) {
        aState.SkipWithError("simulator did not start");
        return;
    }
    router.Ui.SetPbkdf2Iterations(10000, 2000);
    const auto box = router.Box();
    for (auto _ : aState) {
        if (!box->LogIn()) {
            aState.SkipWithError("LogIn failed");
            break;
        }
        aState.PauseTiming();
        box->LogOut();
        aState.ResumeTiming();
    }
}
BENCHMARK(BM_LogInPbkdf2)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(10)->ReportAggregatesOnly(true);

// OPB of a phone book of 100 entries by a fresh router object: one session check, one
// login, then the count, the entries and the query that ends the loop; the connections to
// the web port counted over the object's making (probe and Init) and OPB
void BM_PhoneBook100(benchmark::State &aState)
{
    TSimulatedRouter router;
    if (!router.Start()) {
        aState.SkipWithError("simulator did not start");
        return;
    }
    router.Ui.SetPhoneBook(TWebUiSim::GeneratedPhoneBook(100));
    int sessionRequests = 0;
    int queries = 0;
    int connections = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        const int accepted = router.Web.AcceptCount();
        const auto box = router.Box();
        router.Web.ClearRequests();
        aState.ResumeTiming();
        if (!box->OPB() || box->OPBInternCount() + box->OPBExternCount() != 100) {
            aState.SkipWithError("OPB failed");
            break;
        }
        aState.PauseTiming();
        connections += router.Web.AcceptCount() - accepted;
        for (const TWebRequest &request : router.Web.Requests()) {
            sessionRequests += request.Path == TWebUiSim::kLoginPath ? 1 : 0;
            queries += request.Path == TWebUiSim::kQueryPath ? 1 : 0;
        }
        box->LogOut();
        aState.ResumeTiming();
    }
    aState.counters["session_requests"] = benchmark::Counter(sessionRequests, benchmark::Counter::kAvgIterations);
    aState.counters["queries"] = benchmark::Counter(queries, benchmark::Counter::kAvgIterations);
    aState.counters["web_connections"] = benchmark::Counter(connections, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhoneBook100)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

// tonwacht-box status against a current router (older paths refused): the whole command,
// description, status, counters and addresses, with the requests it sends
void BM_BoxStatus(benchmark::State &aState)
{
    TSimulatedRouter router;
    if (!router.Start()) {
        aState.SkipWithError("simulator did not start");
        return;
    }
    QTemporaryDir home;
    QFile settings(home.filePath(QStringLiteral("fritz_config.cfg")));
    if (!home.isValid() || !settings.open(QIODevice::WriteOnly)
        || settings.write("[MAIN]\r\nIP=127.0.0.1\r\nwebport=" + QByteArray::number(router.Web.Port())
                          + "\r\nsoapport=" + QByteArray::number(router.Soap.Port()) + "\r\n")
            <= 0) {
        aState.SkipWithError("settings not written");
        return;
    }
    settings.close();
    int requests = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        router.Web.ClearRequests();
        router.Soap.ClearRequests();
        aState.ResumeTiming();
        TBoxCommand command(settings.fileName(), QProcessEnvironment());
        if (command.Run({QStringLiteral("--json"), QStringLiteral("status")}) != TBoxExit::Done
            || !command.Errors().isEmpty()) {
            aState.SkipWithError("status failed");
            break;
        }
        requests += router.Web.RequestCount() + router.Soap.RequestCount();
    }
    aState.counters["requests"] = benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoxStatus)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
