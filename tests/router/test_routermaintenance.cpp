// What the router keeps, saved through the router library against the simulated router on
// loopback: the call list file as it came and as CSV, the configuration export behind the
// digest login (a URL on another host refused before anything goes there, a file past the
// bound refused with a German message) and the event log.

#include <gtest/gtest.h>

#include "TRouterTestSupport.h"

#include <memory>

#include <QTemporaryDir>

#include "TError.h"
#include "TNamedRow.h"
#include "TRouterMaintenance.h"
#include "TRouterTelephony.h"
#include "TTr64Client.h"
#include "TTr64Sim.h"
#include "TWebSim.h"

namespace {

// Fixture on top of TTr64SimTest, which supplies the client fClient, the simulated router fSim and
// its server fSoap used here.
class RouterMaintenanceTest : public TTr64SimTest
{
protected:
    // the requests of the router for its configuration file
    QList<TWebRequest> ConfigRequests() const
    {
        // Keeps only the requests for the configuration file path, in order, so a test can count
        // the tries and inspect each one's headers.
        QList<TWebRequest> found;
        for (const TWebRequest &request : fSoap.Requests())
            if (request.Path == TTr64Sim::kConfigFilePath)
                found.append(request);
        return found;
    }
};

// the message of the TTr64Error aAction raises, with its kind in aKind
template<typename TAction>
QString Tr64Failure(TAction aAction, TTr64Error::TKind &aKind)
{
    // Returns the message and sets aKind only when aAction throws a TTr64Error. If nothing is
    // thrown, it returns an empty string and leaves aKind as it was. Callers therefore seed aKind
    // with a kind other than the expected one, so a missing throw fails the kind check. Any other
    // exception type passes through to the test.
    try {
        aAction();
    } catch (const TTr64Error &error) {
        aKind = error.Kind();
        return error.Message();
    }
    return QString();
}

} // namespace

// The call list file must come back twice: as the router's exact XML and as the list parsed from
// it. The parsed list must hold as many calls as reading the same XML directly gives.
TEST_F(RouterMaintenanceTest, TheCallListFileComesAsTheRouterSentItAndAsRead)
{
    const router::TCallListFile file = router::FetchCallListFile(*fClient);
    EXPECT_EQ(file.Xml, TTr64Sim::DefaultCallList());
    const TCallList read = router::ReadCallList(TTr64Sim::DefaultCallList(), QStringLiteral("der Liste"));
    ASSERT_EQ(file.List.Calls.size(), read.Calls.size());
    // A non-empty list keeps the size comparison above from passing on two empty lists.
    ASSERT_FALSE(read.Calls.isEmpty());
    // the CSV has the header and one line per call
    const QString csv = router::CallListCsv(file.List.Calls);
    EXPECT_TRUE(csv.startsWith(QStringLiteral("Datum;Art;Name;Nummer;Eigene Nummer;Dauer\r\n")));
    // One CR LF ends the header and one ends each call, so n calls give n + 1. For example, three
    // calls give four.
    EXPECT_EQ(csv.count(QStringLiteral("\r\n")), read.Calls.size() + 1);
}

// The export password with ; < & > must reach the router unchanged, and exactly one download must
// happen. The file is asked for twice: first without credentials, then with a digest Authorization
// once the router demanded it.
TEST_F(RouterMaintenanceTest, TheConfigurationComesBehindTheLoginWithTheExportPassword)
{
    EXPECT_EQ(router::ExportConfigFile(*fClient, QStringLiteral("Export-Wort;<&>")), TTr64Sim::DefaultConfigFile());
    EXPECT_EQ(fSim.ExportPassword(), "Export-Wort;<&>");
    EXPECT_EQ(fSim.ConfigDownloads(), 1);
    // asked without the login, then with it once the router wanted it
    const QList<TWebRequest> asked = ConfigRequests();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked.at(0).Header("Authorization").isEmpty());
    EXPECT_TRUE(asked.at(1).Header("Authorization").startsWith("Digest "));
}

// An empty export password is refused by the router with a SOAP fault, and no download happens.
// kind is seeded with NotTr64 so the check fails if nothing is thrown.
TEST_F(RouterMaintenanceTest, AnEmptyExportPasswordIsTheRoutersFault)
{
    TTr64Error::TKind kind = TTr64Error::TKind::NotTr64;
    Tr64Failure([this] { router::ExportConfigFile(*fClient, QString()); }, kind);
    EXPECT_EQ(kind, TTr64Error::TKind::SoapFault);
    EXPECT_EQ(fSim.ConfigDownloads(), 0);
}

// The router names a configuration URL on another server. The export must stop with a NotTr64
// error before any request, with or without the session. The message must not carry the session
// id.
TEST_F(RouterMaintenanceTest, AConfigurationUrlOnAnotherHostIsNotFollowed)
{
    // somebody else on loopback, whom the login must never reach
    TWebSim elsewhere;
    ASSERT_TRUE(elsewhere.Start(0));
    fSim.SetConfigFileHost("localhost:" + QByteArray::number(elsewhere.Port()));
    TTr64Error::TKind kind = TTr64Error::TKind::Unreachable;
    const QString message = Tr64Failure([this] { router::ExportConfigFile(*fClient, QStringLiteral("x")); }, kind);
    EXPECT_EQ(kind, TTr64Error::TKind::NotTr64);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Der Router nennt für die Konfigurationsdatei eine Adresse auf "
                                                  "einem anderen Rechner")))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QString::fromUtf8(fSim.SessionId())));
    EXPECT_EQ(elsewhere.RequestCount(), 0);
    // Not even the router's own configuration path is asked, since the URL was refused before any
    // download.
    EXPECT_TRUE(ConfigRequests().isEmpty());
}

// One size case: the bytes the router serves, the bound passed to the export, whether the file is
// taken, and the expected German message.
struct TBoundRow : TNamedRow<TBoundRow>
{
    qint64 FileBytes;
    qint64 Bound;
    bool Taken;
    const char16_t *Message; ///< the failure's message when not taken
};

// A file of exactly the bound is taken; one byte more is refused. The message gives the bound in
// whole units: 1024 bytes is shown as 1 KB, and 1024 × 1024 as 1 MB.
const TBoundRow kBoundRows[] = {
    {"BelowTheBound", 1000, 1024, true, u""},
    {"AtTheBound", 1024, 1024, true, u""},
    {"PastTheBound", 1025, 1024, false,
     u"Die Konfigurationsdatei des Routers ist größer als 1 KB und wird nicht gespeichert"},
    {"FarPastTheBound", 3 * 1024 * 1024, 1024 * 1024, false,
     u"Die Konfigurationsdatei des Routers ist größer als 1 MB und wird nicht gespeichert"},
};

class ConfigBoundTest : public RouterMaintenanceTest, public ::testing::WithParamInterface<TBoundRow>
{};

TEST_P(ConfigBoundTest, ALargerFileIsRefused)
{
    const TBoundRow &row = GetParam();
    // A file of FileBytes copies of 'k'. A taken file must come back byte for byte.
    const QByteArray file(row.FileBytes, 'k');
    fSim.SetConfigFile(file);
    if (row.Taken) {
        EXPECT_EQ(router::ExportConfigFile(*fClient, QStringLiteral("x"), row.Bound), file);
        return;
    }
    TTr64Error::TKind kind = TTr64Error::TKind::NotTr64;
    const QString message =
        Tr64Failure([this, &row] { router::ExportConfigFile(*fClient, QStringLiteral("x"), row.Bound); }, kind);
    // A refused file is reported as Unreachable, not as NotTr64 or SoapFault, and its message must
    // match the row exactly.
    EXPECT_EQ(kind, TTr64Error::TKind::Unreachable);
    EXPECT_EQ(message, QString::fromUtf16(row.Message));
}

// Names come from fName, which TNamedRow fills from the string that opens each row.
INSTANTIATE_TEST_SUITE_P(Maintenance, ConfigBoundTest, ::testing::ValuesIn(kBoundRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// The event log must come back exactly as the router served it and split into its five lines.
// Router text containing markup must then stay literal in the lines.
TEST_F(RouterMaintenanceTest, TheEventLogComesAsTheRouterWroteIt)
{
    const QString log = router::ReadDeviceLog(*fClient);
    EXPECT_EQ(log, QString::fromUtf8(TTr64Sim::DefaultDeviceLog()));
    const QStringList lines = router::DeviceLogLines(log);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("14.12.26 03:12:40 Internetverbindung")));
    // markup in the router's text stays text
    fSim.SetDeviceLog("<b>fett</b> & \"mehr\"\r\nzweite Zeile\r\n\r\n");
    // The text ends with two CR LF pairs. The empty line between them is not returned, so only two
    // lines remain.
    EXPECT_EQ(router::DeviceLogLines(router::ReadDeviceLog(*fClient)),
              (QStringList {QStringLiteral("<b>fett</b> & \"mehr\""), QStringLiteral("zweite Zeile")}));
}

// ---- which URLs may be followed ---------------------------------------------------------

struct THostRow : TNamedRow<THostRow>
{
    // A URL the router names, the router's own host, and whether the URL may be followed.
    const char *Url;
    const char *Host;
    bool Followed;
};

// A bare path and the router's own address on another port or scheme are followed, as is a host in
// other letter case or a bracketed IPv6 address. A different address or name is refused, and so is
// a name for the router's address, since names are not resolved. A host after // or behind user
// info is refused. So are a non-HTTP scheme, an empty host and a word without a slash.
const THostRow kHostRows[] = {
    {"APath", "/cgi-bin/firmwarecfg?sid=1", "192.168.178.1", true},
    {"TheRoutersAddress", "https://192.168.178.1:49443/cgi-bin/firmwarecfg?sid=1", "192.168.178.1", true},
    {"TheRoutersNameInOtherLetters", "http://FRITZ.box:49000/x", "fritz.box", true},
    {"AnIpv6Router", "https://[fd00::1]:49443/x", "[fd00::1]", true},
    {"AnotherAddress", "https://192.168.178.2:49443/x", "192.168.178.1", false},
    {"AnotherName", "https://fritz.box.example.org/x", "fritz.box", false},
    {"TheRoutersNameForItsAddress", "https://fritz.box/x", "192.168.178.1", false},
    {"AHostAfterTwoSlashes", "//example.org/x", "192.168.178.1", false},
    {"UserInfoNamingTheRouter", "https://192.168.178.1@example.org/x", "192.168.178.1", false},
    {"AnotherScheme", "ftp://192.168.178.1/x", "192.168.178.1", false},
    {"NoHost", "https:///x", "192.168.178.1", false},
    {"NoUrl", "firmwarecfg", "192.168.178.1", false},
};

// No simulated router is needed: IsOnRouterHost works on the two strings only.
class RouterHostTest : public ::testing::TestWithParam<THostRow>
{};

TEST_P(RouterHostTest, OnlyTheRoutersOwnHostIsFollowed)
{
    const THostRow &row = GetParam();
    EXPECT_EQ(router::IsOnRouterHost(QString::fromUtf8(row.Url), QString::fromUtf8(row.Host)), row.Followed);
}

INSTANTIATE_TEST_SUITE_P(Maintenance, RouterHostTest, ::testing::ValuesIn(kHostRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// ---- the call list as CSV ---------------------------------------------------------------

struct TCsvRow : TNamedRow<TCsvRow>
{
    // The caller's name and number as the router gave them, and the CSV line expected for that
    // call.
    const char *Name;
    const char *Number;
    const char *Line; ///< the call's line without its CR LF
};

// every call of the table: incoming on 13.12.2026 09:05, own number 030 111, 1:05 long
const TCsvRow kCsvRows[] = {
    {"PlainFields", "Anna Schmidt", "0171 2345678",
     "13.12.2026 09:05;eingehend;Anna Schmidt;0171 2345678;030 111;1:05"},
    {"WithheldNumber", "", "", "13.12.2026 09:05;eingehend;;;030 111;1:05"},
    {"Separator", "Schmidt; Anna", "0171", "13.12.2026 09:05;eingehend;\"Schmidt; Anna\";0171;030 111;1:05"},
    {"Quotes", "Anna \"Nanni\" S.", "0171", "13.12.2026 09:05;eingehend;\"Anna \"\"Nanni\"\" S.\";0171;030 111;1:05"},
    {"LineBreak", "Anna\nSchmidt", "0171", "13.12.2026 09:05;eingehend;\"Anna\nSchmidt\";0171;030 111;1:05"},
    {"CarriageReturn", "Anna\rSchmidt", "0171", "13.12.2026 09:05;eingehend;\"Anna\rSchmidt\";0171;030 111;1:05"},
    {"Formula", "=HYPERLINK(\"x\")", "0171", "13.12.2026 09:05;eingehend;\"'=HYPERLINK(\"\"x\"\")\";0171;030 111;1:05"},
    {"AtSign", "@SUMME(A1)", "0171", "13.12.2026 09:05;eingehend;'@SUMME(A1);0171;030 111;1:05"},
    {"InternationalNumber", "", "+49 171 2345678", "13.12.2026 09:05;eingehend;;+49 171 2345678;030 111;1:05"},
    {"ShortCode", "", "-*21#", "13.12.2026 09:05;eingehend;;-*21#;030 111;1:05"},
    {"NumberThatIsAFormula", "", "+1+cmd", "13.12.2026 09:05;eingehend;;'+1+cmd;030 111;1:05"},
};

class CallListCsvTest : public ::testing::TestWithParam<TCsvRow>
{};

TEST_P(CallListCsvTest, OneLinePerCallTheRoutersTextsAsData)
{
    const TCsvRow &row = GetParam();
    TCall call;
    call.Kind = TCallKind::Incoming;
    call.Name = QString::fromUtf8(row.Name);
    call.Number = QString::fromUtf8(row.Number);
    call.OwnNumber = QStringLiteral("030 111");
    call.Date = QDateTime(QDate(2026, 12, 13), QTime(9, 5));
    // 65 × 60 = 3900 s, which is 1 h 5 min, written as 1:05 in hours and minutes.
    call.DurationSeconds = 65 * 60;
    // The whole output is compared, header included, so any extra or missing field or line ending
    // fails.
    EXPECT_EQ(router::CallListCsv({call}),
              QStringLiteral("Datum;Art;Name;Nummer;Eigene Nummer;Dauer\r\n") + QString::fromUtf8(row.Line)
                  + QStringLiteral("\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Maintenance, CallListCsvTest, ::testing::ValuesIn(kCsvRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// A missed call with no date and a duration of -1 leaves the date and duration fields empty. An
// outgoing call with no duration set writes 0:00. The kinds appear as verpasst and ausgehend.
TEST(CallListCsv, UnreadFieldsStayEmptyAndKindsAreTheGermanWords)
{
    TCall missed;
    missed.Kind = TCallKind::Missed;
    missed.DurationSeconds = -1;
    TCall outgoing;
    outgoing.Kind = TCallKind::Outgoing;
    outgoing.Date = QDateTime(QDate(2026, 1, 2), QTime(23, 59));
    EXPECT_EQ(router::CallListCsv({missed, outgoing}),
              QStringLiteral("Datum;Art;Name;Nummer;Eigene Nummer;Dauer\r\n;verpasst;;;;\r\n"
                             "02.01.2026 23:59;ausgehend;;;;0:00\r\n"));
}
