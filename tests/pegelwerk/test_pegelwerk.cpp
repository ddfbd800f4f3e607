/*
 * Runs TPegelwerk against two loopback TWebSim servers, one for the web pages and one for the SOAP
 * service, both filled by TRouterPages. Each fixture starts the servers on free ports, points the
 * TPegelwerk at the SOAP one and at an output file in a temporary folder, runs it, and then checks
 * four things: the requests the servers saw, the bytes of the output file, the files left in the
 * folder and the text of Reason(). Parameter rows cover the choice of control path and its
 * fallback, bad answers and settings files. The last group starts the built program as a child
 * process, with its home folder set through the environment.
 */
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TNamedRow.h"
#include "TPegelwerk.h"
#include "TPrintTo.h"
#include "TRouterPages.h"
#include "TTestFiles.h"
#include "TWebSim.h"

namespace {

/// Generous on loopback; only the tests of silent routers shorten them.
TClientLimits LoopbackLimits()
{
    // Loopback answers come at once, so these limits only matter when something hangs, and then
    // they end the run after a few seconds.
    TClientLimits limits;
    limits.ConnectTimeoutMs = 2000;
    limits.ExchangeTimeoutMs = 5000;
    return limits;
}

// Used only by the silent-router test, so that Run() gives up after about 300 ms per phase instead
// of the loopback limits' five seconds.
TClientLimits ShortLimits()
{
    TClientLimits limits;
    limits.ConnectTimeoutMs = 300;
    limits.ExchangeTimeoutMs = 300;
    return limits;
}

// Written into the output file before a run, so a failed run can be checked to leave it byte for
// byte and a good run to replace it.
const QByteArray kOlderFile = "<older>run</older>\r\n";

class PegelwerkTest : public ::testing::Test
{
protected:
    // Port 0 lets each server take a free port, and the SOAP port is read back and handed to
    // TPegelwerk, so no test depends on a fixed port. An ASSERT failure here skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(fWorkFolder.isValid());
        ASSERT_TRUE(fWeb.Start(0));
        ASSERT_TRUE(fSoap.Start(0));
        // totals unlike the demo's, so the file shows they came from this router
        fPages.SetTrafficTotals(7 * 4294967296ULL + 1234, 23 * 4294967296ULL + 98765);
        fPegelwerk.SetHost(QStringLiteral("127.0.0.1"));
        fPegelwerk.SetSoapPort(fSoap.Port());
        fPegelwerk.SetLimits(LoopbackLimits());
        fPegelwerk.SetOutputFile(OutputPath());
    }
    // Stops the servers before the members go away, so no server thread still works on a request
    // while the fixture is destroyed.
    void TearDown() override
    {
        fSoap.Stop();
        fWeb.Stop();
    }

    QString OutputPath() const { return fWorkFolder.filePath(QStringLiteral("fritz_test.txt")); }
    /// The body the router gives for GetAddonInfos now.
    QByteArray ExpectedAnswer() const { return TRouterPages::AddonInfosAnswer(fPages.AddonInfos()).Body; }
    /// Every file in the working folder, hidden ones included.
    QStringList WorkFiles() const
    {
        // Hidden files count too, so any extra file that Run() leaves beside the output, under any
        // name, makes the list differ from the expected one.
        return QDir(fWorkFolder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    /// The path of the last request the SOAP service received.
    QByteArray LastSoapPath() const { return fSoap.LastRequest().Path; }

    // Removed together with its contents when the fixture ends, so every test starts with an empty
    // folder.
    QTemporaryDir fWorkFolder;
    TWebSim fWeb;
    TWebSim fSoap;
    // Declared after fWeb and fSoap, so both servers already exist when it is built with
    // references to them.
    TRouterPages fPages {fWeb, fSoap};
    TPegelwerk fPegelwerk;
};

// ---- the control path of both router generations ------------------------------------------

struct TGenerationCase : TNamedRow<TGenerationCase>
{
    // False makes the SOAP server refuse the description, which forces the fallback.
    bool DescriptionServed;
    // False leaves the traffic service out of the description, so it names no control path.
    bool DescriptionListsTraffic;
    // Chooses which of the two control paths the simulated router answers on and describes.
    bool NewerControlPath;
    std::optional<QByteArray> RawDescription; ///< served instead of the generated description
    // The path that ControlPath() must report and that the GetAddonInfos POST must reach.
    QByteArray ExpectedPath;
};

class GenerationTest : public PegelwerkTest, public ::testing::WithParamInterface<TGenerationCase>
{
protected:
    // The base SetUp runs first, so the servers are up and fPegelwerk is configured before the row
    // changes the router pages.
    void SetUp() override
    {
        PegelwerkTest::SetUp();
        const TGenerationCase &row = GetParam();
        fPages.SetDescriptionServed(row.DescriptionServed);
        fPages.SetDescriptionListsTraffic(row.DescriptionListsTraffic);
        fPages.SetNewerControlPath(row.NewerControlPath);
        fPages.SetDescriptionText(row.RawDescription);
        // a router of the years when both paths answered: the fallback has something to find
        fPages.SetOlderPaths(TSimOlderPaths::Served);
    }
};

TEST_P(GenerationTest, AsksThePathTheRouterServesAndWritesTheWholeAnswer)
{
    EXPECT_EQ(fPegelwerk.ControlPath(), QString::fromLatin1(GetParam().ExpectedPath));
    // Forgets every earlier request, so the last SOAP request seen after Run() is one that Run()
    // made.
    fSoap.ClearRequests();

    ASSERT_TRUE(fPegelwerk.Run()) << fPegelwerk.Reason().toStdString();
    EXPECT_EQ(LastSoapPath(), GetParam().ExpectedPath);
    EXPECT_EQ(ReadFileBytes(OutputPath()), ExpectedAnswer());
    // The output must be the only file left, with no other file beside it.
    EXPECT_EQ(WorkFiles(), QStringList {QStringLiteral("fritz_test.txt")});
    // A good run leaves Reason() empty.
    EXPECT_TRUE(fPegelwerk.Reason().isEmpty());
}

// Fields in order: name, description served, traffic service listed, newer path, raw description,
// expected path. The cut-off description row stops inside serviceList. The relative-URL row gives
// the newer path without its leading slash and still expects kNewerControlPath.
const TGenerationCase kGenerationCases[] = {
    {"CurrentRouterDescribesNewerPath", true, true, true, {}, TRouterPages::kNewerControlPath},
    {"OlderRouterDescribesOlderPath", true, true, false, {}, TRouterPages::kOlderControlPath},
    {"DescriptionMissingFallsBackToOlderPath", false, true, true, {}, TRouterPages::kOlderControlPath},
    {"DescriptionWithoutServiceFallsBackToOlderPath", true, false, true, {}, TRouterPages::kOlderControlPath},
    {"DescriptionNotWellFormedFallsBackToOlderPath", true, true, true,
     "<?xml version=\"1.0\"?>\r\n<root><device><serviceList>", TRouterPages::kOlderControlPath},
    {"RelativeControlUrlGetsLeadingSlash", true, true, true,
     "<?xml version=\"1.0\"?>\r\n<root><device><serviceList><service>"
     "<serviceType>urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1</serviceType>"
     "<controlURL>igdupnp/control/WANCommonIFC1</controlURL></service></serviceList></device></root>",
     TRouterPages::kNewerControlPath},
};

// Each row's fName becomes the test name, so a failure names its case.
INSTANTIATE_TEST_SUITE_P(Routers, GenerationTest, ::testing::ValuesIn(kGenerationCases),
                         [](const ::testing::TestParamInfo<TGenerationCase> &aInfo) { return aInfo.param.fName; });

// ---- what goes over the wire ---------------------------------------------------------------

TEST_F(PegelwerkTest, ReadsTheDescriptionThenPostsTheActionWithoutArguments)
{
    // Run() must talk only to the SOAP server: one GET of the description, then one POST of the
    // action.
    ASSERT_TRUE(fPegelwerk.Run()) << fPegelwerk.Reason().toStdString();

    const QList<TWebRequest> requests = fSoap.Requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).Method, QByteArray("GET"));
    EXPECT_EQ(requests.at(0).Target, TRouterPages::kDescriptionPath);

    const TWebRequest &action = requests.at(1);
    EXPECT_EQ(action.Method, QByteArray("POST"));
    EXPECT_EQ(action.Target, TRouterPages::kNewerControlPath);
    // The SoapAction header is the service type joined to the action name with "#".
    EXPECT_EQ(action.Header("SoapAction"), TRouterPages::kWANCommonInterfaceConfig + "#GetAddonInfos");
    EXPECT_EQ(action.Header("Content-Type"), QByteArray("text/xml"));
    // The announced length must match the body that was actually sent.
    EXPECT_EQ(action.Header("Content-Length").toInt(), action.Body.size());

    QDomDocument envelope;
    // Namespace processing is off, so tagName() keeps the "s:" and "u:" prefixes that the checks
    // below compare against.
    ASSERT_TRUE(envelope.setContent(action.Body, false));
    EXPECT_EQ(envelope.documentElement().tagName(), QStringLiteral("s:Envelope"));
    const QDomElement call = envelope.documentElement().firstChildElement(QStringLiteral("s:Body")).firstChildElement();
    EXPECT_EQ(call.tagName(), QStringLiteral("u:GetAddonInfos"));
    EXPECT_EQ(call.attribute(QStringLiteral("xmlns:u")), QString::fromLatin1(TRouterPages::kWANCommonInterfaceConfig));
    // GetAddonInfos takes no arguments, so the call element must be empty.
    EXPECT_FALSE(call.hasChildNodes());

    // The web server must not see any request during the run.
    EXPECT_TRUE(fWeb.Requests().isEmpty());
}

TEST_F(PegelwerkTest, ChunkedAnswerIsWrittenDecoded)
{
    // 37-byte chunks split the answer into many pieces, so the file only equals the plain body if
    // every chunk boundary is decoded correctly.
    TWebDelivery chunked;
    chunked.Framing = TWebFraming::Chunked;
    chunked.ChunkSize = 37;
    fSoap.SetDelivery(chunked);
    ASSERT_TRUE(fPegelwerk.Run()) << fPegelwerk.Reason().toStdString();
    EXPECT_EQ(ReadFileBytes(OutputPath()), ExpectedAnswer());
}

TEST_F(PegelwerkTest, ReplacesAnOlderFileWhole)
{
    // 8000 extra bytes make the older file far longer than the answer, so a write that did not
    // truncate would leave a tail behind.
    ASSERT_TRUE(WriteFileBytes(OutputPath(), kOlderFile + QByteArray(8000, 'x')));
    ASSERT_TRUE(fPegelwerk.Run()) << fPegelwerk.Reason().toStdString();
    EXPECT_EQ(ReadFileBytes(OutputPath()), ExpectedAnswer());
}

// ---- failures leave the older file as it was -------------------------------------------------

TEST_F(PegelwerkTest, RouterDownFailsAndLeavesTheOlderFile)
{
    ASSERT_TRUE(WriteFileBytes(OutputPath(), kOlderFile));
    // With the SOAP server stopped, nothing listens on its port, so the connection is refused.
    fSoap.Stop();
    EXPECT_FALSE(fPegelwerk.Run());
    // The reason starts with the base URL, here followed by the port.
    EXPECT_TRUE(fPegelwerk.Reason().startsWith(QStringLiteral("Keine Antwort von http://127.0.0.1:")))
        << fPegelwerk.Reason().toStdString();
    EXPECT_EQ(ReadFileBytes(OutputPath()), kOlderFile);
    // The failed run leaves no extra file and keeps the older file as it was.
    EXPECT_EQ(WorkFiles(), QStringList {QStringLiteral("fritz_test.txt")});
}

TEST_F(PegelwerkTest, SilentRouterEndsWithinTheLimits)
{
    ASSERT_TRUE(WriteFileBytes(OutputPath(), kOlderFile));
    TWebDelivery silent;
    // The server is told to stay silent, and with the short limits Run() must end with the same
    // no-answer reason instead of hanging.
    silent.Silent = true;
    fSoap.SetDelivery(silent);
    fPegelwerk.SetLimits(ShortLimits());
    EXPECT_FALSE(fPegelwerk.Run());
    EXPECT_TRUE(fPegelwerk.Reason().startsWith(QStringLiteral("Keine Antwort von")))
        << fPegelwerk.Reason().toStdString();
    EXPECT_EQ(ReadFileBytes(OutputPath()), kOlderFile);
}

TEST_F(PegelwerkTest, PortOutOfRangeFailsWithAReason)
{
    // 70000 is above 65535, the highest TCP port.
    fPegelwerk.SetSoapPort(70000);
    EXPECT_FALSE(fPegelwerk.Run());
    EXPECT_FALSE(fPegelwerk.Reason().isEmpty());
    // No output file existed before, and none may be created.
    EXPECT_EQ(WorkFiles(), QStringList());
}

struct TBadAnswerCase : TNamedRow<TBadAnswerCase>
{
    // Builds a fresh answer for each run.
    std::function<TWebResponse()> Answer;
    // Text that Reason() must contain.
    const char *ReasonPart;
};

class BadAnswerTest : public PegelwerkTest, public ::testing::WithParamInterface<TBadAnswerCase>
{};

TEST_P(BadAnswerTest, WritesNothingAndSaysWhy)
{
    ASSERT_TRUE(WriteFileBytes(OutputPath(), kOlderFile));
    // Replaces only the GetAddonInfos answer, so the description is still read as usual.
    fPages.SetAddonInfosResponse(GetParam().Answer());
    EXPECT_FALSE(fPegelwerk.Run());
    EXPECT_TRUE(fPegelwerk.Reason().contains(QString::fromLatin1(GetParam().ReasonPart)))
        << fPegelwerk.Reason().toStdString();
    // Reason() stays on one line even when the router's text holds line breaks.
    EXPECT_FALSE(fPegelwerk.Reason().contains(u'\n'));
    EXPECT_EQ(ReadFileBytes(OutputPath()), kOlderFile);
    EXPECT_EQ(WorkFiles(), QStringList {QStringLiteral("fritz_test.txt")});
}

// The SOAP fault row expects HTTP status 500 alongside UPnP error 401, so a fault arrives as a 500
// answer that carries its code and text. The empty and the plain-text rows check separate reasons
// for a missing body and for a body that is not XML.
const TBadAnswerCase kBadAnswerCases[] = {
    {"SoapFaultNamesStatusAndUpnpError", [] { return TWebResponse::SoapFault(401, "Invalid Action"); },
     "mit Status 500, UPnP-Fehler 401 (Invalid Action)"},
    {"ServerErrorWithoutBody", [] { return TWebResponse::WithStatus(500, "Internal Server Error", QByteArray()); },
     "mit Status 500"},
    {"NotFound", [] { return TWebResponse::WithStatus(404, "Not Found", "<html><body>404</body></html>"); },
     "mit Status 404"},
    {"AnswerCutInItsBody",
     [] {
         TWebResponse answer = TRouterPages::AddonInfosAnswer(TSimAddonInfos());
         // Serialize(false) gives the answer's full bytes, and ending 60 bytes short of them cuts
         // into the body, so the XML never closes.
         answer.Delivery.CutAfter = answer.Serialize(false).size() - 60;
         return answer;
     },
     "XML-Fehler in der Antwort von"},
    {"PlainTextAnswer", [] { return TWebResponse::Text("busy, try again later", "text/plain"); },
     "XML-Fehler in der Antwort von"},
    {"EmptyAnswer", [] { return TWebResponse::Text(QByteArray(), "text/xml"); }, "ohne Inhalt"},
};

INSTANTIATE_TEST_SUITE_P(Answers, BadAnswerTest, ::testing::ValuesIn(kBadAnswerCases),
                         [](const ::testing::TestParamInfo<TBadAnswerCase> &aInfo) { return aInfo.param.fName; });

TEST_F(PegelwerkTest, ReasonShowsTheRoutersTextsAsTheyAre)
{
    // the control path comes from the router; a "%0" in it is no place for the status
    const QByteArray path = "/upnp/control/%1%0%L1x";
    // A control URL holding %-sequences, as QString::arg would read them; the expected Reason
    // shows them unchanged.
    fPages.SetDescriptionText("<?xml version=\"1.0\"?>\r\n<root><device><serviceList><service>"
                              "<serviceType>urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1</serviceType>"
                              "<controlURL>"
                              + path + "</controlURL></service></serviceList></device></root>");
    // Only this path answers the POST, with fault 714 whose text also holds %-sequences and an
    // escape byte (0x1B).
    fSoap.RouteSoap(path, TRouterPages::kWANCommonInterfaceConfig, "GetAddonInfos",
                    [](const TWebRequest &) { return TWebResponse::SoapFault(714, "No such entry %1 %0 \x1b[2J"); });
    ASSERT_TRUE(WriteFileBytes(OutputPath(), kOlderFile));
    EXPECT_FALSE(fPegelwerk.Run());
    // The expected text keeps every %-sequence as sent and shows the 0x1B byte as the four
    // characters \x1B.
    EXPECT_EQ(fPegelwerk.Reason(),
              QStringLiteral("http://127.0.0.1:") + QString::number(fSoap.Port())
                  + QStringLiteral("/upnp/control/%1%0%L1x beantwortete GetAddonInfos mit Status 500, "
                                   "UPnP-Fehler 714 (No such entry %1 %0 \\x1B[2J)"));
    EXPECT_EQ(ReadFileBytes(OutputPath()), kOlderFile);
}

TEST_F(PegelwerkTest, ReasonForAnAnswerThatIsNoXmlNamesLineAndColumn)
{
    fPages.SetAddonInfosResponse(TWebResponse::Text("<a>\r\n%1 %0</b>", "text/xml"));
    EXPECT_FALSE(fPegelwerk.Run());
    EXPECT_EQ(fPegelwerk.Reason(),
              QStringLiteral("XML-Fehler in der Antwort von http://127.0.0.1:") + QString::number(fSoap.Port())
                  + QStringLiteral("/igdupnp/control/WANCommonIFC1, Zeile 2, Spalte 9: "
                                   "Opening and ending tag mismatch."));
}

// ---- settings --------------------------------------------------------------------------------

struct TSettingsCase : TNamedRow<TSettingsCase>
{
    QByteArray File; ///< no file at all when null
    // The host that Host() must report after ReadSettings().
    QString Host;
    // The port that SoapPort() must report after ReadSettings().
    int SoapPort;
};

// Needs no servers: only ReadSettings() and the two getters are exercised.
class SettingsTest : public ::testing::TestWithParam<TSettingsCase>
{};

TEST_P(SettingsTest, TakesHostAndSoapPortFromSectionMain)
{
    const TSettingsCase &row = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The file sits in a fresh folder, so it does not exist unless the row writes it.
    const QString path = home.filePath(QStringLiteral("fritz_config.cfg"));
    // A null QByteArray, not an empty one, stands for "no file".
    if (!row.File.isNull()) {
        ASSERT_TRUE(WriteFileBytes(path, row.File));
    }
    TPegelwerk pegelwerk;
    pegelwerk.ReadSettings(path);
    EXPECT_EQ(pegelwerk.Host(), row.Host);
    EXPECT_EQ(pegelwerk.SoapPort(), row.SoapPort);
}

// The "port=1012" in the HostAndPort row is a different key, and the expected port comes from
// soapport. Key and section names are matched regardless of case. A soapport that is not a number,
// or keys outside [MAIN], leave the defaults fritz.box and 49000.
const TSettingsCase kSettingsCases[] = {
    {"NoFileGivesFritzBoxAnd49000", QByteArray(), QStringLiteral("fritz.box"), 49000},
    {"HostAndPort", "[MAIN]\r\nport=1012\r\nIP=192.168.178.1\r\nsoapport=49443\r\n", QStringLiteral("192.168.178.1"),
     49443},
    {"KeysInOtherCase", "[main]\r\nip=10.0.0.1\r\nSOAPPORT=5000\r\n", QStringLiteral("10.0.0.1"), 5000},
    {"PortNotANumberKeepsDefault", "[MAIN]\r\nsoapport=tr064\r\n", QStringLiteral("fritz.box"), 49000},
    {"OtherSectionIsNotRead", "[OTHER]\r\nIP=10.9.9.9\r\nsoapport=1\r\n", QStringLiteral("fritz.box"), 49000},
};

INSTANTIATE_TEST_SUITE_P(Settings, SettingsTest, ::testing::ValuesIn(kSettingsCases),
                         [](const ::testing::TestParamInfo<TSettingsCase> &aInfo) { return aInfo.param.fName; });

// a settings file that is there but is no file would send the request to the default router
TEST(PegelwerkSettings, AFifoInPlaceOfTheSettingsIsNamedAndNothingIsAsked)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString path = home.filePath(QStringLiteral("fritz_config.cfg"));
    // Opening a FIFO for reading blocks until a writer opens it, and this test has none, so the
    // test only finishes if reading the settings does not wait on the pipe.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    TPegelwerk pegelwerk;
    pegelwerk.ReadSettings(path);
    // Run() must fail, and its reason must name the path and say that it is a pipe.
    EXPECT_FALSE(pegelwerk.Run());
    EXPECT_TRUE(pegelwerk.Reason().contains(path)) << pegelwerk.Reason().toStdString();
    EXPECT_TRUE(pegelwerk.Reason().contains(QStringLiteral("eine Pipe (FIFO)"))) << pegelwerk.Reason().toStdString();
}

// ---- the program itself ----------------------------------------------------------------------

class PegelwerkProgramTest : public PegelwerkTest
{
protected:
    // Writes a settings file whose IP and soapport lead the program to this fixture's SOAP server.
    void SetUp() override
    {
        PegelwerkTest::SetUp();
        ASSERT_TRUE(fHome.isValid());
        ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                                   "[MAIN]\r\nIP=127.0.0.1\r\nsoapport=" + QByteArray::number(fSoap.Port()) + "\r\n"));
    }

    /// Runs Pegelwerk with the traffic script's parameters in the working folder; returns
    /// its exit code, or -1 when it did not end.
    int RunProgram()
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // TONWACHT_HOME points the program at fHome, where its settings file lies.
        environment.insert(QStringLiteral("TONWACHT_HOME"), fHome.path());
        process.setProcessEnvironment(environment);
        // The output must land in the working folder, which is the folder OutputPath() points
        // into.
        process.setWorkingDirectory(fWorkFolder.path());
        process.start(QStringLiteral(PEGELWERK_EXE),
                      {QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"), QStringLiteral("-File"),
                       QStringLiteral("Fritzbox.ps1")});
        // A run longer than 60 seconds is killed and waited for again, so no child process
        // outlives the test, and the run counts as -1.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        fErrors = process.readAllStandardError();
        // A crash counts as -1, so only a normal exit reports its own code.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir fHome;
    QByteArray fErrors;
};

TEST_F(PegelwerkProgramTest, WritesTheAnswerIntoItsWorkingFolder)
{
    // The program's standard error is shown when the exit code is not 0.
    ASSERT_EQ(RunProgram(), 0) << fErrors.constData();
    EXPECT_EQ(ReadFileBytes(OutputPath()), ExpectedAnswer());
    EXPECT_TRUE(fErrors.isEmpty()) << fErrors.constData();
    // The output goes to the working folder, not to the folder that holds the settings.
    EXPECT_FALSE(QFile::exists(fHome.filePath(QStringLiteral("fritz_test.txt"))));
}

TEST_F(PegelwerkProgramTest, RouterDownExitsOneWithOneLineOnStandardError)
{
    fSoap.Stop();
    EXPECT_EQ(RunProgram(), 1);
    EXPECT_TRUE(fErrors.startsWith("Pegelwerk: ")) << fErrors.constData();
    // Exactly one line break, which is the last byte, means exactly one line of text.
    EXPECT_EQ(fErrors.count('\n'), 1);
    EXPECT_TRUE(fErrors.endsWith('\n'));
    // A failed run creates no output file when none existed before.
    EXPECT_EQ(WorkFiles(), QStringList());
}

} // namespace
