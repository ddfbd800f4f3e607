// Speed of the readers of the router's phone book and call list downloads and of naming a
// caller from the phone books, over documents this file writes in the router's structure.
//
//   routerlists_bench   (median figures come from the repetitions)

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "TCallList.h"
#include "TPhoneBookIndex.h"
#include "TRouterPhoneBook.h"
#include "TTlsFront.h"
#include "TTr64Client.h"
#include "TTr64Sim.h"
#include "TWebSim.h"
#include "TXmlReader.h"

namespace {

const QString kAreaCode = QStringLiteral("030");
constexpr int kContacts = 2000;
constexpr int kCalls = 400;

QByteArray Digits(int aValue, int aWidth)
{
    return QByteArray::number(aValue).rightJustified(aWidth, '0');
}

// A phone book download of kContacts contacts with three numbers each, written in three of
// the forms the router keeps: national with a blank, international, and with parentheses
// and dashes.
QByteArray PhoneBookDocument()
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<phonebooks>\n<phonebook owner=\"0\" name=\"Telefonbuch\">\n";
    for (int i = 0; i < kContacts; ++i) {
        const QByteArray n = Digits(i, 4);
        xml += "<contact><category>0</category><person><realName>Müller-Lüdenscheidt " + n
            + "</realName></person><telephony nid=\"3\">"
              "<number type=\"home\" prio=\"1\" id=\"0\">030 123"
            + n + "</number><number type=\"mobile\" prio=\"0\" id=\"1\">+49 171 55" + n
            + "</number><number type=\"work\" prio=\"0\" id=\"2\">(089) 98-" + n
            + "</number></telephony><services/><setup/><mod_time>1765619000</mod_time><uniqueid>"
            + QByteArray::number(i) + "</uniqueid></contact>\n";
    }
    return xml + "</phonebook>\n</phonebooks>\n";
}

// A call list download of kCalls calls of the router's kinds, newest first.
QByteArray CallListDocument()
{
    static const char *const kTypes[] = {"1", "2", "3", "9", "10", "11"};
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n<timestamp>1765650000</timestamp>\n";
    for (int i = 0; i < kCalls; ++i) {
        const QByteArray n = Digits(i, 4);
        const QByteArray day = Digits(28 - i / 16, 2);
        const QByteArray time = Digits(23 - i % 16, 2) + ":" + Digits(i % 60, 2);
        xml += "<Call><Id>" + QByteArray::number(1000 - i) + "</Id><Type>" + kTypes[i % 6] + "</Type><Caller>030123" + n
            + "</Caller><Called>0891234" + n + "</Called><CalledNumber>7654321</CalledNumber><Name>Jürgen " + n
            + "</Name><Numbertype>sip</Numbertype><Device>Küche</Device><Port>10</Port><Date>" + day + ".11.26 " + time
            + "</Date><Duration>0:0" + QByteArray::number(i % 10) + "</Duration><Count></Count><Path /></Call>\n";
    }
    return xml + "</root>\n";
}

// the 2,000-contact book read and indexed
void BM_PhoneBook2000ParseAndIndex(benchmark::State &aState)
{
    const QByteArray document = PhoneBookDocument();
    for (auto _ : aState) {
        const TPhoneBookIndex index(router::ReadRouterPhoneBooks(document, QStringLiteral("dem Testdokument")));
        if (index.KeyCount() != 3 * kContacts) {
            aState.SkipWithError("not every number indexed");
            break;
        }
    }
    aState.counters["bytes"] = double(document.size());
}
BENCHMARK(BM_PhoneBook2000ParseAndIndex)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// the book as the program gets it: GetPhonebook over TR-064 with its digest login, over TLS on
// the security port with the certificate checked against the trust file, the download from the
// URL it names, read and indexed; against the simulator on loopback
void BM_PhoneBook2000Download(benchmark::State &aState)
{
    TWebSim soap;
    TTr64Sim tr64(soap, "admin", "geheim");
    tr64.SetPhonebooks({{"Telefonbuch", PhoneBookDocument()}});
    TTlsFront tls;
    tr64.ServeAlsoOn(tls.Inner());
    QString reason;
    QTemporaryDir folder;
    if (!soap.Start(0) || !tls.Start(0, TSimCertificate::Generate(), reason) || !folder.isValid()) {
        aState.SkipWithError("simulator did not start");
        return;
    }
    tr64.SetSecurityPort(tls.Port());
    const QString trust = folder.filePath(QStringLiteral("tr64-trust.txt"));
    for (auto _ : aState) {
        TTr64Client client(QStringLiteral("127.0.0.1"), soap.Port(), QStringLiteral("admin"), QStringLiteral("geheim"),
                           trust);
        const QString url = client
                                .Call(QString::fromLatin1(TTr64Sim::kOnTel), QStringLiteral("GetPhonebook"),
                                      {{QStringLiteral("NewPhonebookID"), QStringLiteral("0")}})
                                .value(QStringLiteral("NewPhonebookURL"));
        const TPhoneBookIndex index(
            router::ReadRouterPhoneBooks(client.Download(url), QStringLiteral("dem Testdokument")));
        if (index.KeyCount() != 3 * kContacts) {
            aState.SkipWithError("not every number indexed");
            break;
        }
    }
}
BENCHMARK(BM_PhoneBook2000Download)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// the same book as a document object of platform::ReadXml, which the reader no longer builds:
// what streaming saves
void BM_PhoneBook2000XmlAlone(benchmark::State &aState)
{
    const QByteArray document = PhoneBookDocument();
    for (auto _ : aState) {
        const QDomDocument xml = platform::ReadXml(document, QStringLiteral("dem Testdokument"));
        benchmark::DoNotOptimize(xml);
    }
}
BENCHMARK(BM_PhoneBook2000XmlAlone)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// one caller named from the 2,000-contact book, in a form other than the book's; one in four
// callers is in no book
void BM_PhoneBook2000Lookup(benchmark::State &aState)
{
    const TPhoneBookIndex index(router::ReadRouterPhoneBooks(PhoneBookDocument(), QStringLiteral("dem Testdokument")));
    QStringList callers;
    for (int i = 0; i < 64; ++i) {
        const QString n = QString::number(i * 31 % kContacts).rightJustified(4, u'0');
        switch (i % 4) {
        case 0:
            callers.append(QStringLiteral("+4930123") + n);
            break;
        case 1:
            callers.append(QStringLiteral("017155") + n);
            break;
        case 2:
            callers.append(QStringLiteral("123") + n); // local: behind the area code
            break;
        default:
            callers.append(QStringLiteral("0401234") + n);
            break;
        }
    }
    qsizetype at = 0;
    int found = 0;
    for (auto _ : aState) {
        const TPhoneBookMatch match = index.Lookup(callers[at], kAreaCode);
        found += match.Found() ? 1 : 0;
        benchmark::DoNotOptimize(match);
        at = (at + 1) % callers.size();
    }
    if (found == 0)
        aState.SkipWithError("no caller named");
}
BENCHMARK(BM_PhoneBook2000Lookup)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// the 400-call list read
void BM_CallList400(benchmark::State &aState)
{
    const QByteArray document = CallListDocument();
    for (auto _ : aState) {
        const TCallList list = router::ReadCallList(document, QStringLiteral("dem Testdokument"));
        if (list.Calls.size() != kCalls || !list.Notes.isEmpty()) {
            aState.SkipWithError("calls lost");
            break;
        }
    }
    aState.counters["bytes"] = double(document.size());
}
BENCHMARK(BM_CallList400)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
