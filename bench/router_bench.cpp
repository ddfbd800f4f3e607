// Speed of the router access library against the simulated router on loopback.
//
//   router_bench --benchmark_filter=.   (median figures come from the repetitions)

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "THTTPRequest.h"
#include "TWebSim.h"

namespace {

const QByteArray kWanIp = "urn:schemas-upnp-org:service:WANIPConnection:1";

// one SOAP action, request built, sent, answered, parsed and read
void BM_SoapExchange(benchmark::State &aState)
{
    TWebSim sim;
    sim.RouteSoap("/upnp/control/WANIPConn1", kWanIp, "GetStatusInfo", [](const TWebRequest &) {
        return TWebResponse::SoapAnswer(kWanIp, "GetStatusInfo",
                                        {{"NewConnectionStatus", "Connected"},
                                         {"NewLastConnectionError", "ERROR_NONE"},
                                         {"NewUptime", "123456"}});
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
        body += "<Entry><Id>" + QByteArray::number(i) + "</Id><Name>Name " + QByteArray::number(i)
            + "</Name></Entry>\r\n";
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
BENCHMARK(BM_ChunkedMegabyte)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
