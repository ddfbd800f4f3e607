/*
 * Tests how the status panel turns the router's traffic file, box information, status page and
 * external-address lookup into labels, log files and error boxes, and how it runs helper programs
 * to refresh the traffic file. StatusFixture switches the current folder to its own temporary
 * folder, so the traffic file the form reads is the one WriteTraffic puts there. Each test builds
 * a form, drives a panel method, the start-up, a timer or a menu, then checks the window's
 * recorded operation lines and the files in the home folder. Parameterised suites run one failure
 * scenario per table row and check what was already drawn or written before the error.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "TError.h"
#include "TFormFixture.h"
#include "TPathGuard.h"
#include "TRouterPages.h"
#include "TTestFiles.h"
#include "TWaitFor.h"
#include "TWindowEvents.h"

namespace {

// A complete add-on info response. Through the checks below, 1536 bytes shows as 1.5 KB, 1048575
// bytes as 1024.0 KB (1048575 / 1024 rounds up), 5368709120 bytes as 5.0 GB, and 1023 stays in
// plain bytes.
const QByteArray kAddonInfos =
    "<?xml version=\"1.0\"?>\r\n"
    "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">\r\n<s:Body>\r\n"
    "<u:GetAddonInfosResponse xmlns:u=\"urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1\">\r\n"
    "<NewByteSendRate>0</NewByteSendRate>\r\n"
    "<NewTotalBytesSent>1536</NewTotalBytesSent>\r\n"
    "<NewTotalBytesReceived>1048575</NewTotalBytesReceived>\r\n"
    "<NewDNSServer1>192.0.2.53</NewDNSServer1>\r\n"
    "<NewDNSServer2>192.0.2.54</NewDNSServer2>\r\n"
    "<NewX_AVM_DE_TotalBytesSent64>5368709120</NewX_AVM_DE_TotalBytesSent64>\r\n"
    "<NewX_AVM_DE_TotalBytesReceived64>1023</NewX_AVM_DE_TotalBytesReceived64>\r\n"
    "<NewX_AVM_DE_WANAccessType>DSL</NewX_AVM_DE_WANAccessType>\r\n"
    "</u:GetAddonInfosResponse>\r\n</s:Body>\r\n</s:Envelope>\r\n";

// a working folder of its own for the traffic file
class StatusFixture : public TFormFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first and the folder switch comes after it; TearDown undoes the two
        // in reverse order, so the base fixture sees the same current folder on the way in and
        // out.
        TFormFixture::SetUp();
        fOldFolder = QDir::currentPath();
        // The panel reads fritz_test.txt relative to the current folder, so this keeps every
        // test's traffic file apart.
        QDir::setCurrent(fWork.path());
    }

    void TearDown() override
    {
        QDir::setCurrent(fOldFolder);
        TFormFixture::TearDown();
    }

    void WriteTraffic(const QByteArray &aContent)
    {
        // Aborts only this helper on a write failure; the calling test continues unless it checks
        // HasFatalFailure.
        ASSERT_TRUE(WriteFileBytes(fWork.filePath(QStringLiteral("fritz_test.txt")), aContent));
    }

    QStringList Ops(const char *aOp) const
    {
        // Window lines are JSON-like records; this keeps those that contain the opening of a
        // record with the given op name, for example {"op":"box".
        return fWindow.Lines().filter(QStringLiteral("{\"op\":\"%1\"").arg(QLatin1String(aOp)));
    }

    QTemporaryDir fWork;
    QString fOldFolder;
};

} // namespace

TEST_F(StatusFixture, TrafficFileFillsTheLabelsAndTheLog)
{
    WriteTraffic(kAddonInfos);
    TForm1 &form = MakeForm();
    // Read twice so the consumption log gets two lines.
    form.Panel().fritzxml1_auslesen();
    // Moves the clock 61 seconds, so the second log line carries 14:08:10 instead of the first
    // line's 14:07:09.
    fClock.Advance(61);
    form.Panel().fritzxml1_auslesen();
    // Received counters go to this label, the 32-bit value first and the 64-bit one after a CRLF.
    EXPECT_TRUE(fWindow.LabelText(QStringLiteral("lblLocalHostValue")).endsWith(QStringLiteral(" KB\r\n1023 bytes")));
    EXPECT_TRUE(fWindow.LabelText(QStringLiteral("lblLocalIPValue")).endsWith(QStringLiteral(" GB")));
    EXPECT_EQ(fWindow.LabelText(QStringLiteral("lblSocketIPValue")), QStringLiteral("192.0.2.53"));
    EXPECT_EQ(fWindow.LabelText(QStringLiteral("lblSocketPortValue")), QStringLiteral("192.0.2.54"));
    EXPECT_EQ(fWindow.LabelText(QStringLiteral("lbl1")), QStringLiteral("WANAccessType: DSL"));

    // Each log line ends in CRLF, so splitting on LF gives the two lines plus an empty tail.
    const QList<QByteArray> lines = ReadFileBytes(fHome.filePath(QStringLiteral("verbrauch.txt"))).split('\n');
    ASSERT_EQ(lines.size(), 3);
    // each line carries the clock's time; the number separators are the system locale's,
    // whichever it is
    EXPECT_TRUE(lines[0].startsWith("05.03.2021, 14:07:09 ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("05.03.2021, 14:08:10 ")) << lines[1].toStdString();
    const QRegularExpression line(
        QStringLiteral("^05\\.03\\.2021, 14:0\\d:\\d\\d NewTotalBytesSent: 1[.,]5 KB NewTotalBytesReceived: "
                       "1[.,]024[.,]0 KB TotalBytesReceived64: 1023 bytes TotalBytesSent64: 5[.,]0 GB\\r$"));
    EXPECT_TRUE(line.match(QString::fromLatin1(lines[0])).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(line.match(QString::fromLatin1(lines[1])).hasMatch()) << lines[1].toStdString();
}

TEST_F(StatusFixture, HugeTrafficFileIsRefused)
{
    // A traffic file of over 5 MiB is refused with an I/O error before any label is drawn.
    WriteTraffic("<r>" + QByteArray(5 * 1024 * 1024, ' ') + "</r>");
    EXPECT_THROW(MakeForm().Panel().fritzxml1_auslesen(), TIOError);
    EXPECT_TRUE(fWindow.Lines().isEmpty());
}

TEST_F(StatusFixture, MissingCountersReadAsZero)
{
    // The 64-bit sent counter is empty and the 64-bit received one is absent; both must read as
    // zero. The DNS element has a prefix and namespace of its own and yields no server address.
    WriteTraffic("<r><NewTotalBytesSent>5</NewTotalBytesSent><NewTotalBytesReceived>7</NewTotalBytesReceived>"
                 "<NewX_AVM_DE_TotalBytesSent64/><u:NewDNSServer1 xmlns:u=\"x\">1.1.1.1</u:NewDNSServer1></r>");
    MakeForm().Panel().fritzxml1_auslesen();
    EXPECT_EQ(fWindow.LabelText(QStringLiteral("lblLocalHostValue")), QStringLiteral("7 bytes\r\n0 bytes"));
    EXPECT_EQ(fWindow.LabelText(QStringLiteral("lblLocalIPValue")), QStringLiteral("5 bytes\r\n0 bytes"));
    EXPECT_EQ(fWindow.LabelText(QStringLiteral("lblSocketIPValue")), QString());
    EXPECT_EQ(fWindow.LabelText(QStringLiteral("lbl1")), QStringLiteral("WANAccessType: "));
}

struct TBadTraffic
{
    const char *fName;
    QByteArray fContent;
    // The expected counts record how far the panel got before it raised: a bad received count
    // stops before any label, a bad sent count after one label, and a bad 64-bit sent count after
    // two.
    int fLabelsBefore; // label operations done before the error
    const char *fMessage;
};

class TrafficFileFailure : public StatusFixture, public testing::WithParamInterface<TBadTraffic>
{};

TEST_P(TrafficFileFailure, RaisesAndKeepsTheLog)
{
    // A line already in the log must stay untouched, so a failing read appends nothing.
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("verbrauch.txt")), "earlier line\r\n"));
    WriteTraffic(GetParam().fContent);
    TForm1 &form = MakeForm();
    try {
        form.Panel().fritzxml1_auslesen();
        // Reached only when the read returns normally instead of raising.
        ADD_FAILURE() << "no error";
    } catch (const TError &error) {
        EXPECT_EQ(error.Message(), QString::fromUtf8(GetParam().fMessage)) << error.Message().toStdString();
    }
    // Counts the label operations drawn before the error, which shows the order in which counters
    // are parsed and shown.
    EXPECT_EQ(Ops("label").size(), GetParam().fLabelsBefore);
    EXPECT_EQ(ReadFileBytes(fHome.filePath(QStringLiteral("verbrauch.txt"))), QByteArray("earlier line\r\n"));
}

// Error texts give the line and column within the traffic file. The last rows check that range
// checks fit unsigned 64 bits (2^64 is one too many) and that percent signs in a bad value stay
// literal in the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrafficFileFailure,
    testing::Values(
        TBadTraffic {"Empty", "", 0, "XML-Fehler in fritz_test.txt, Zeile 1, Spalte 1: Premature end of document."},
        TBadTraffic {"HalfWritten", "<r><NewTotalBytesSent>12", 0,
                     "XML-Fehler in fritz_test.txt, Zeile 1, Spalte 24: Premature end of document."},
        TBadTraffic {"NotXml", "PowerShell is not installed", 0,
                     "XML-Fehler in fritz_test.txt, Zeile 1, Spalte 1: Start tag expected."},
        TBadTraffic {"WrongEndTagOnTheThirdLine", "<r>\r\n<a>1\r\n</b>\r\n</r>\r\n", 0,
                     "XML-Fehler in fritz_test.txt, Zeile 3, Spalte 4: Opening and ending tag mismatch."},
        TBadTraffic {"NegativeCounter", "<r><NewTotalBytesReceived>-1</NewTotalBytesReceived></r>", 0,
                     "Ungültiger Zählerstand in fritz_test.txt, NewTotalBytesReceived: '-1'"},
        TBadTraffic {"LettersInSent", "<r><NewTotalBytesSent>viel</NewTotalBytesSent></r>", 1,
                     "Ungültiger Zählerstand in fritz_test.txt, NewTotalBytesSent: 'viel'"},
        TBadTraffic {"Above64Bits",
                     "<r><NewX_AVM_DE_TotalBytesSent64>18446744073709551616</NewX_AVM_DE_TotalBytesSent64></r>", 2,
                     "Ungültiger Zählerstand in fritz_test.txt, NewX_AVM_DE_TotalBytesSent64: '18446744073709551616'"},
        TBadTraffic {"PlaceholdersInACounter", "<r><NewTotalBytesSent>%1 %0 %%</NewTotalBytesSent></r>", 1,
                     "Ungültiger Zählerstand in fritz_test.txt, NewTotalBytesSent: '%1 %0 %%'"}),
    [](const testing::TestParamInfo<TBadTraffic> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(StatusFixture, BoxInformationWithOtherPrefixShowsOnlyTheCaptions)
{
    // The document uses the prefix x: where the reader matches a different one, so every value
    // comes out empty while the captions still appear.
    fWeb.Route("GET", "/jason_boxinfo.xml", [](const TWebRequest &) {
        return TWebResponse::Text("<x:BoxInfo xmlns:x=\"urn:x\"><x:Name>7590</x:Name><x:Flag></x:Flag></x:BoxInfo>");
    });
    TForm1 &form = MakeForm();
    form.ReadSettings();
    form.fritzxml_auslesen();
    EXPECT_EQ(fWindow.LabelText(QStringLiteral("friendlyName")), QStringLiteral("Modell: "));
    EXPECT_EQ(fWindow.LabelText(QStringLiteral("modellnumber")),
              QStringLiteral("Firmware:  OEM:  LANG:  Annex:  Country:  Flag: "));
    // The single balloon shows that reading went on to the end despite the empty values.
    EXPECT_EQ(Ops("balloon").size(), 1);
}

TEST_F(StatusFixture, BoxInformationThatIsNoXmlRaisesBeforeAnyLabel)
{
    fWeb.Route("GET", "/jason_boxinfo.xml",
               [](const TWebRequest &) { return TWebResponse::Text("<j:BoxInfo>\n<j:Name>"); });
    TForm1 &form = MakeForm();
    form.ReadSettings();
    try {
        form.fritzxml_auslesen();
        ADD_FAILURE() << "no error";
    } catch (const TXmlError &error) {
        // the router's document and where in it, not the temporary file it passed through
        EXPECT_EQ(error.Message(),
                  QStringLiteral("XML-Fehler in jason_boxinfo.xml von 127.0.0.1, Zeile 2, Spalte 8: "
                                 "Premature end of document."))
            << error.Message().toStdString();
    }
    // The error is raised before anything is drawn.
    EXPECT_TRUE(fWindow.Lines().isEmpty());
}

TEST_F(StatusFixture, StatusPageRequestCarriesCharsetAndProgramName)
{
    // The same status page is fetched through a bare host and through an upper-case scheme; both
    // must reach the server.
    ServeRouterPages();
    TForm1 &form = MakeForm();
    form.ReadSettings();
    EXPECT_TRUE(form.Panel()
                    .seite_laden(QStringLiteral("127.0.0.1:%1/cgi-bin/system_status").arg(fWeb.Port()))
                    .startsWith(QStringLiteral("FRITZ!Box 7590-B")));
    EXPECT_TRUE(form.Panel()
                    .seite_laden(QStringLiteral("HTTP://127.0.0.1:%1/cgi-bin/system_status").arg(fWeb.Port()))
                    .startsWith(QStringLiteral("FRITZ!Box 7590-B")));
    // Only the first request's headers are checked, and both requests must have arrived.
    ASSERT_EQ(fWeb.Requests().size(), 2);
    EXPECT_EQ(fWeb.Requests().first().Header("Accept-Charset"), QByteArray("utf-8"));
    EXPECT_EQ(fWeb.Requests().first().Header("User-Agent"), QByteArray("shell_tests"));
    // Port 1 on the local host has nothing listening, and the fetch yields an empty string instead
    // of raising.
    EXPECT_EQ(form.Panel().seite_laden(QStringLiteral("http://127.0.0.1:1/")), QString());
}

TEST_F(StatusFixture, EmptyIpEchoSettingFallsBackAtTheStart)
{
    // Splitting the line leaves IP_EXTERN empty and moves its old value under a key x, so the
    // empty setting is what reaches the start.
    WriteConfig(RouterSettings().replace("IP_EXTERN=", "IP_EXTERN=\r\nx="));
    TForm1 &form = MakeForm();
    StartUp(form);
    EXPECT_EQ(form.Settings().ip_extern, QStringLiteral("http://checkip.dyndns.org/"));
}

TEST_F(StatusFixture, ExternalAddressFailureIsShownAndLogged)
{
    // no IP-echo page: the client's text takes the address's place
    TForm1 &form = MakeForm();
    // The server has no route for the address lookup and answers 404, which becomes the label
    // text.
    StartUp(form);
    EXPECT_EQ(fWindow.LabelText(QStringLiteral("lblConnIpExternValue")), QStringLiteral("Externe IP: HTTP 404"));
    // A second start adds a second line to ips.txt; the clock has not moved, so both lines carry
    // the same time.
    StartUp(form);
    const QList<QByteArray> lines = ReadFileBytes(fHome.filePath(QStringLiteral("ips.txt"))).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QByteArray("05.03.2021, 14:07:09 IP: HTTP 404\r"));
}

// Declared ahead of TStartFailure because its set-up function takes this fixture by reference.
class StartDisplayFailure;

struct TStartFailure
{
    const char *fName;
    std::function<void(StartDisplayFailure &)> fSetUp; // what goes wrong, on top of the router pages
    const char *fMessagePart;                          // part of the one error box's text
};

// The using declarations make the protected members public, so the set-up lambdas in the table
// outside the class can reach them.
class StartDisplayFailure : public StatusFixture, public testing::WithParamInterface<TStartFailure>
{
public:
    using StatusFixture::fHome;
    using StatusFixture::fWeb;
    using StatusFixture::WriteTraffic;
};

TEST_P(StartDisplayFailure, ShowsTheErrorAndStillConnects)
{
    ServeRouterPages();
    // Adds this row's fault on top of the full set of router pages.
    GetParam().fSetUp(*this);
    StartUp(MakeForm());
    const QStringList boxes = Ops("box");
    // Exactly one error box per row: the fault is reported once and the start carries on.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QString::fromUtf8(GetParam().fMessagePart))) << boxes.first().toStdString();
    // The remote address label proves the connection step still ran after the fault.
    EXPECT_TRUE(fWindow.Lines().contains(Label("lblRemoteIPValue", QStringLiteral("127.0.0.1"))));
    EXPECT_EQ(Ops("balloon").size(), 1); // the router identity after the connection still came
}

// Rows break the status page's number parsing, cut the traffic file short, and place a folder
// where the address log file should be written.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartDisplayFailure,
    testing::Values(TStartFailure {"StatusPageWithLetters",
                                   [](StartDisplayFailure &aTest) {
                                       aTest.fWeb.Route("GET", "/cgi-bin/system_status", [](const TWebRequest &) {
                                           return TWebResponse::Text("a-b-04xx02-010012");
                                       });
                                   },
                                   "Ungültige Zahl in der Statusseite der FRITZ!Box: 'xx'"},
                    TStartFailure {"HalfWrittenTrafficFile",
                                   [](StartDisplayFailure &aTest) { aTest.WriteTraffic("<r><NewTotalBytesSent>"); },
                                   "XML-Fehler in fritz_test.txt, Zeile 1, Spalte "},
                    TStartFailure {
                        "AddressLogIsAFolder",
                        [](StartDisplayFailure &aTest) { QDir(aTest.fHome.path()).mkdir(QStringLiteral("ips.txt")); },
                        "ein Ordner"}),
    [](const testing::TestParamInfo<TStartFailure> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(StatusFixture, SilentRouterDelaysButNeverStopsTheStart)
{
    // With a silent delivery the server never answers, so each request waits until the client
    // gives up.
    TWebDelivery silent;
    silent.Silent = true;
    fWeb.SetDelivery(silent);
    StartUp(MakeForm());
    EXPECT_TRUE(fWindow.Lines().contains(Label("lblRemoteIPValue", QStringLiteral("127.0.0.1"))));
    // Only the failed box information read is reported.
    EXPECT_EQ(Ops("box").size(), 1); // the box information could not be read
}

using HelperFixture = StatusFixture;

TEST_F(HelperFixture, SiblingProgramRunsWhenPresentPowerShellOtherwise)
{
    QTemporaryDir tools;
    // Puts two executables named as the sibling program and PowerShell into the tools folder; each
    // leaves a .out file that the ran helper compares with expected.
    MakeStandIn(tools.path(), QStringLiteral("Pegelwerk"));
    MakeStandIn(tools.path(), QStringLiteral("pwsh"));
    // Puts the tools folder first on the PATH for the rest of the test, so those executables are
    // found before any installed ones.
    const TPathGuard path(TPathGuard::WithFolderFirst(tools.path()));
    const QString script = fHome.filePath(QStringLiteral("Fritzbox.ps1"));
    // The expected record is the working folder followed by each argument on a line of its own:
    // PowerShell gets one command that relaxes the execution policy for the process only, then
    // runs the script and redirects its output into fritz_test.txt.
    const QString expected = fWork.path()
        + QStringLiteral("\n-Command\nif((Get-ExecutionPolicy ) -ne 'AllSigned'){ "
                         "Set-ExecutionPolicy -Scope Process Bypass }; & '")
        + script + QStringLiteral("' >fritz_test.txt\n");
    const auto ran = [&tools](const char *aName) {
        const QString out = tools.filePath(QString::fromLatin1(aName) + QStringLiteral(".out"));
        // Missing output means that helper was never started.
        if (!WaitForFile(out))
            return QStringLiteral("<not started>");
        const QString text = QString::fromUtf8(ReadFileBytes(out));
        // Removed after reading, so a later check cannot see an older run's file.
        QFile::remove(out);
        return text;
    };

    StartUp(MakeForm()); // no Pegelwerk in the program folder
    EXPECT_EQ(ran("pwsh"), expected);

    // An empty file named like the sibling program in the home folder is enough to make the start
    // run the sibling program.
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("Pegelwerk")), QByteArray()));
    TForm1 &form = MakeForm();
    StartUp(form);
    EXPECT_EQ(ran("Pegelwerk"), expected);
    // the refresh asks PowerShell when its script is there, the sibling program otherwise
    ASSERT_TRUE(WaitFor([&form] { return !form.Panel().HelperRunning(); }));
    Expire(form.Tmr2());
    EXPECT_EQ(ran("Pegelwerk"), expected);
    // Once the script file exists, the refresh switches to PowerShell even though the sibling
    // program is present.
    ASSERT_TRUE(WriteFileBytes(script, "# the user's own script\n"));
    ASSERT_TRUE(WaitFor([&form] { return !form.Panel().HelperRunning(); }));
    Expire(form.Tmr2());
    EXPECT_EQ(ran("pwsh"), expected);
}

TEST_F(HelperFixture, RefreshTickRunsPowerShellThenReadsTheFile)
{
    QTemporaryDir tools;
    MakeStandIn(tools.path(), QStringLiteral("pwsh"));
    ASSERT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("Fritzbox.ps1")), "# the user's own script\n"));
    WriteTraffic(kAddonInfos);
    {
        const TPathGuard path(TPathGuard::WithFolderFirst(tools.path()));
        // The guard only covers the tick; the helper is started inside the block.
        Expire(MakeForm().Tmr2());
    }
    EXPECT_TRUE(WaitForFile(tools.filePath(QStringLiteral("pwsh.out"))));
    // the file is read once the helper has ended, off the window's thread
    EXPECT_TRUE(
        WaitFor([this] { return fWindow.LabelText(QStringLiteral("lbl1")) == QStringLiteral("WANAccessType: DSL"); }));
}

TEST_F(HelperFixture, RefreshRunsTheSiblingProgramAndReadsEachTime)
{
    // the real sibling program on the PATH, asking a simulated router; no PowerShell script
    TWebSim soap;
    // Port 0 lets the simulated router pick a free port, which is then written into the settings.
    ASSERT_TRUE(soap.Start(0));
    TRouterPages pages {fWeb, soap};
    // A one-minute traffic interval combined with a 50 ms minute makes the refresh repeat quickly.
    WriteConfig(RouterSettings() + "soapport=" + QByteArray::number(soap.Port()) + "\r\ntraffic_minuten=1\r\n");
    // Puts the folder of the built sibling program first on the PATH.
    const TPathGuard path(TPathGuard::WithFolderFirst(QFileInfo(QStringLiteral(PEGELWERK_EXE)).absolutePath()));
    TFormLimits limits = ShortLimits();
    limits.MinuteMs = 50;
    TForm1 &form = MakeForm(limits);
    StartUp(form);
    const QString consumption = fHome.filePath(QStringLiteral("verbrauch.txt"));
    // Two CRLF-ended log lines show that at least two refreshes ran the program and read its file;
    // up to 20 seconds are allowed.
    ASSERT_TRUE(WaitFor([&consumption] { return ReadFileBytes(consumption).count("\r\n") >= 2; }, 20000))
        << ReadFileBytes(consumption).toStdString();
    EXPECT_TRUE(QFile::exists(fWork.filePath(QStringLiteral("fritz_test.txt"))));
    EXPECT_EQ(fWindow.LabelText(QStringLiteral("lbl1")), QStringLiteral("WANAccessType: DSL"));
    // No refresh may have reported a failed read.
    EXPECT_TRUE(fWindow.Lines().filter(QStringLiteral("Datenverbrauch nicht gelesen")).isEmpty());
}

TEST_F(HelperFixture, AFailingHelperIsNamedOnceAndItsOldFileIsNotShown)
{
    QTemporaryDir tools;
    // This helper writes a message to standard error and exits with status 1.
    ASSERT_TRUE(WriteScript(tools.filePath(QStringLiteral("Pegelwerk")),
                            "echo 'Pegelwerk: der Router antwortet nicht' >&2\nexit 1\n"));
    // An older traffic file is left in place and must not be shown after the helper fails.
    WriteTraffic(kAddonInfos); // from an earlier run
    const TPathGuard path(TPathGuard::WithFolderFirst(tools.path()));
    TForm1 &form = MakeForm();
    // Two ticks run the failing helper twice, each waited for until it has ended.
    Expire(form.Tmr2());
    ASSERT_TRUE(WaitFor([&form] { return !form.Panel().HelperRunning(); }));
    Expire(form.Tmr2());
    ASSERT_TRUE(WaitFor([&form] { return !form.Panel().HelperRunning(); }));
    // a helper's end is told as it is handled, before HelperRunning turns false
    EXPECT_EQ(fWindow.Lines()
                  .filter(QStringLiteral("Datenverbrauch nicht gelesen: Pegelwerk: der Router antwortet nicht"))
                  .size(),
              1);
    // The label stays empty, so the old file was not read after the failure.
    EXPECT_TRUE(fWindow.LabelText(QStringLiteral("lbl1")).isEmpty());
}

TEST_F(HelperFixture, ScriptsMenu)
{
    MakeForm();
    QDir(fHome.path()).mkdir(QStringLiteral("scripte"));
    QDir(fHome.path()).mkdir(QStringLiteral("logs"));
    MakeStandIn(fHome.filePath(QStringLiteral("scripte")), QStringLiteral("fb_get_log.vbs"));
    // Drops the lines written while the form was built, so only the menu's box is checked.
    fWindow.Clear();
    fWindow.Events()->MenuChosen(TScriptsMenuItem::Logdatei1);
    EXPECT_EQ(Ops("box"),
              QStringList {QStringLiteral("{\"op\":\"box\",\"kind\":\"information\",\"caption\":\"Tonwacht\",\"text\":"
                                          "\"Logdatei ist im Verzeichnis logs zu finden\"}")});
    // The script's .out file must hold the logs folder path, which shows it was started with that
    // folder as its argument.
    const QString out = fHome.filePath(QStringLiteral("scripte/fb_get_log.vbs.out"));
    ASSERT_TRUE(WaitForFile(out));
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(out)), fHome.filePath(QStringLiteral("logs")) + u'\n');
}
