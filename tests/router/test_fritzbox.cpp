// The router object against the simulated router on loopback: identity, both login
// schemes, phone book, ring block and status queries.

#include <functional>
#include <limits>
#include <memory>

#include <QLocale>

#include <gtest/gtest.h>

#include "TClock.h"
#include "TError.h"
#include "TFritzBox.h"
#include "TPrintTo.h"
#include "TRangeError.h"
#include "TRouterPages.h"
#include "TWebSim.h"
#include "TWebUiSim.h"

namespace {

// The session id the router reports when no session is open; it has the same 16 characters as a
// real session id, as LoginTest checks.
const QString kNoSession = QStringLiteral("0000000000000000");

// The fixture runs two simulated servers, one for the web interface and one for SOAP; TRouterPages
// serves the router's pages on both, and TWebUiSim adds the login and the web interface on the web
// server.
class FritzBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Start(0) lets the system choose a free port, and Address reads the chosen ports back, so
        // both servers must start before any box is made.
        ASSERT_TRUE(fWeb.Start(0));
        ASSERT_TRUE(fSoap.Start(0));
    }

    TFritzBoxAddress Address() const
    {
        // The fields are, in order, the host, the web port and the SOAP port.
        const TFritzBoxAddress address {QStringLiteral("127.0.0.1"), fWeb.Port(), fSoap.Port()};
        return address;
    }

    static TFritzBoxLimits Limits()
    {
        // Short timeouts make a failing test end quickly, and the reconnect limits keep
        // Reconnect's wait for a new address to a fraction of a second.
        TFritzBoxLimits limits;
        limits.Exchange.ConnectTimeoutMs = 2000;
        limits.Exchange.ExchangeTimeoutMs = 5000;
        limits.PingTimeoutMs = 2000;
        limits.ReconnectPollMs = 5;
        limits.ReconnectTimeoutMs = 400;
        return limits;
    }

    /// A router object made as the program makes it: probed and read.
    std::unique_ptr<TFritzBox> MakeBox(const TFritzBoxLimits &aLimits = Limits())
    {
        return std::make_unique<TFritzBox>(Address(), aLimits);
    }

    /// A probed router object with the simulated router's user and password set.
    std::unique_ptr<TFritzBox> MakeLoggingBox(const QString &aPassword = TWebUiSim::kDefaultPassword)
    {
        auto box = MakeBox();
        box->SetUsername(QString::fromUtf8(TWebUiSim::kDefaultUserName));
        box->SetPassword(aPassword);
        return box;
    }

    // Only the version is set and the other box information fields keep their defaults; the login
    // tests use the version to choose the scheme the simulated router offers.
    void SetFirmware(const QByteArray &aVersion)
    {
        TSimBoxInfo info;
        info.Version = aVersion;
        fPages.SetBoxInfo(info);
    }

    /// The requests the web server received for aPath.
    QList<TWebRequest> WebRequests(const QByteArray &aPath) const
    {
        // This compares Path, the request path without its query; Target keeps the query, which
        // the phone book test inspects.
        QList<TWebRequest> found;
        for (const TWebRequest &request : fWeb.Requests()) {
            if (request.Path == aPath)
                found.append(request);
        }
        return found;
    }

    // Members are built in declaration order, and fPages and fUi hold references to the two
    // servers declared before them.
    TWebSim fWeb;
    TWebSim fSoap;
    // The pages are registered on both servers.
    TRouterPages fPages {fWeb, fSoap};
    TWebUiSim fUi {fWeb, fPages};
};

// ---- identity ---------------------------------------------------------------------------

TEST_F(FritzBoxTest, CreateReadsIdentityDescriptionAndLinkDataOnTheDescribedPaths)
{
    const auto box = MakeBox();
    // The constructor has already probed and read the router, so each field below is read without
    // any further request.
    EXPECT_TRUE(box->Ping());
    EXPECT_EQ(box->BoxInfo().Name, QStringLiteral("FRITZ!Box 7590"));
    EXPECT_EQ(box->BoxInfo().Version, QStringLiteral("154.07.57"));
    EXPECT_EQ(box->BoxInfo().Serial, QStringLiteral("C80E77A1B2C3"));
    EXPECT_EQ(box->BoxInfo().Lab, QString());
    EXPECT_EQ(box->Device().friendlyName, QStringLiteral("FRITZ!Box 7590"));
    EXPECT_EQ(box->Device().presentationURL, QStringLiteral("http://fritz.box"));
    EXPECT_EQ(box->UPnP().major, QStringLiteral("1"));
    EXPECT_EQ(box->UPnP().minor, QStringLiteral("0"));
    const TDSL dsl = box->DSL();
    for (const QString &field : {dsl.LinkType, dsl.LinkStatus, dsl.ModulationType, dsl.ATMEncapsulation,
                                 dsl.WANAccessType, dsl.UpstreamMaxBR, dsl.DownstreamMaxBR, dsl.PhysLinkStatus,
                                 dsl.DNSServer1, dsl.DNSServer2, dsl.VoipDNSServer1, dsl.VoipDNSServer2})
        EXPECT_FALSE(field.isEmpty());
    EXPECT_EQ(dsl.LinkType, QStringLiteral("PPPoE"));
    EXPECT_EQ(dsl.DownstreamMaxBR, QStringLiteral("116732000"));
    EXPECT_EQ(dsl.DNSServer1, QStringLiteral("198.51.100.53"));
    // the session is reset, the five actions went to the current routers' paths
    EXPECT_EQ(box->SessionState().SID, kNoSession);
    int actions = 0;
    // Only POSTs are counted; the GET for the description is not, so the five counted requests are
    // the SOAP actions made while the object was built.
    for (const TWebRequest &request : fSoap.Requests()) {
        if (request.Method == "POST") {
            ++actions;
            EXPECT_TRUE(request.Path.startsWith("/igdupnp/control/")) << request.Path.toStdString();
        }
    }
    EXPECT_EQ(actions, 5);
}

// Each row sets up the simulated router, states which description fields should be read, and gives
// the path prefix every action must use.
struct TDescriptionRow
{
    const char *Name;
    std::function<void(TRouterPages &)> Setup;
    bool DeviceRead;
    bool VersionRead;
    const char *ActionPrefix;
};

class DescriptionTest : public FritzBoxTest, public ::testing::WithParamInterface<TDescriptionRow>
{};

TEST_P(DescriptionTest, ControlPathsComeFromTheDescriptionOrFallBack)
{
    const TDescriptionRow &row = GetParam();
    row.Setup(fPages);
    const auto box = MakeBox();
    // Each flag states whether that part of the description was read, seen through whether its
    // field is empty.
    EXPECT_EQ(box->Device().friendlyName.isEmpty(), !row.DeviceRead);
    EXPECT_EQ(box->UPnP().major.isEmpty(), !row.VersionRead);
    // The line type comes back in every row, so the actions reach the router on whichever path was
    // chosen.
    EXPECT_EQ(box->DSL().LinkType, QStringLiteral("PPPoE"));
    for (const TWebRequest &request : fSoap.Requests()) {
        if (request.Method == "POST") {
            EXPECT_TRUE(request.Path.startsWith(row.ActionPrefix)) << request.Path.toStdString();
        }
    }
}

// Each row changes which paths the simulated router accepts and what its description holds.
const TDescriptionRow kDescriptionRows[] = {
    {"OlderRouter", [](TRouterPages &aPages) { aPages.SetNewerControlPath(false); }, true, true, "/upnp/control/"},
    {"OlderRouterWithoutDescription",
     [](TRouterPages &aPages) {
         aPages.SetNewerControlPath(false);
         aPages.SetDescriptionServed(false);
     },
     false, false, "/upnp/control/"},
    // current routers refuse the older paths in one of two ways; the description names the newer
    {"CurrentRouterOlderPathsInvalidAction",
     [](TRouterPages &aPages) { aPages.SetOlderPaths(TSimOlderPaths::InvalidAction); }, true, true,
     "/igdupnp/control/"},
    {"WithoutSpecVersion",
     [](TRouterPages &aPages) {
         QByteArray text = aPages.DescriptionText();
         // The search text must match the served description byte for byte, CR LF included;
         // otherwise the text stays unchanged and the row fails on VersionRead.
         text.replace("<specVersion>\r\n<major>1</major>\r\n<minor>0</minor>\r\n</specVersion>\r\n", "");
         aPages.SetDescriptionText(text);
     },
     true, false, "/igdupnp/control/"},
};

INSTANTIATE_TEST_SUITE_P(FritzBox, DescriptionTest, ::testing::ValuesIn(kDescriptionRows),
                         [](const ::testing::TestParamInfo<TDescriptionRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// The host name contains a space and a '!', so it cannot resolve.
TEST_F(FritzBoxTest, ARouterThatDoesNotResolveIsNeverContacted)
{
    TFritzBoxAddress address = Address();
    address.Host = QStringLiteral("kein router!");
    const TFritzBox box(address, Limits());
    EXPECT_FALSE(box.Ping());
    EXPECT_TRUE(box.Device().friendlyName.isEmpty());
    // The session id is an empty string, not the all-zero id, because no session page was ever
    // read.
    EXPECT_TRUE(box.SessionState().SID.isEmpty());
    EXPECT_EQ(box.IPIntern(), QString());
    // Neither server accepted a connection.
    EXPECT_EQ(fWeb.AcceptCount() + fSoap.AcceptCount(), 0);
}

// Calling Init on an object that is already built sends seven requests over the two servers and
// clears the password set before.
TEST_F(FritzBoxTest, InitAgainSendsSevenRequestsAndEmptiesThePassword)
{
    const auto box = MakeLoggingBox();
    // The logs are cleared so that only Init's requests are counted.
    fWeb.ClearRequests();
    fSoap.ClearRequests();
    box->Init();
    EXPECT_EQ(fWeb.Requests().size() + fSoap.Requests().size(), 7);
    // the password is gone: the login is refused
    EXPECT_FALSE(box->LogIn());
}

// Malformed XML in either the description or the box information makes the constructor throw
// TXmlError to the caller.
TEST_F(FritzBoxTest, BadXmlRaisesToTheCaller)
{
    fPages.SetDescriptionText(QByteArray("<?xml version=\"1.0\"?>\r\n<root><device>"));
    EXPECT_THROW(MakeBox(), TXmlError);
    // nullopt restores the default description, so the second case tests the box information
    // alone.
    fPages.SetDescriptionText(std::nullopt);
    // The closing tag does not match its opening tag.
    fPages.SetBoxInfoText("<?xml version=\"1.0\"?><j:BoxInfo><j:Name>x</j:Nam></j:BoxInfo>");
    EXPECT_THROW(MakeBox(), TXmlError);
}

// ---- login --------------------------------------------------------------------------------

struct TLoginRow
{
    const char *Name;
    // The version the simulated router reports; the login scheme is chosen from it.
    QByteArray Firmware;
    // The web path the login must have requested.
    QByteArray LoginPath;
    // True when the session challenge is expected to start with "2$".
    bool Pbkdf2;
    // The number of rights UserCount is expected to report.
    int Rights;
};

class LoginTest : public FritzBoxTest, public ::testing::WithParamInterface<TLoginRow>
{};

TEST_P(LoginTest, LogsInReadsTheSessionAndLogsOut)
{
    const TLoginRow &row = GetParam();
    SetFirmware(row.Firmware);
    const auto box = MakeLoggingBox();
    EXPECT_FALSE(box->IsLoggedIn());
    ASSERT_TRUE(box->LogIn());
    const TSession session = box->Session();
    // A real session id has 16 characters and differs from the all-zero id.
    EXPECT_EQ(session.SID.size(), 16);
    EXPECT_NE(session.SID, kNoSession);
    EXPECT_EQ(session.Challenge.startsWith(QLatin1String("2$")), row.Pbkdf2);
    EXPECT_EQ(box->UserCount(), row.Rights);
    EXPECT_EQ(fUi.ActiveSessions(), 1);
    // The logout ends the session on the router: its active session count goes from one to zero.
    EXPECT_FALSE(box->LogOut());
    EXPECT_EQ(fUi.ActiveSessions(), 0);
    // the password never travels, in no request
    for (const TWebRequest &request : fWeb.Requests())
        EXPECT_FALSE(request.Raw.contains("geheim")) << request.Raw.toStdString();
    EXPECT_FALSE(WebRequests(row.LoginPath).isEmpty());
}

// The middle part of the version picks the scheme: 04 and 05 use the older webcm login with no
// rights, 06 uses the newer login with MD5, and 07 uses the newer login with PBKDF2; a revision
// after '-' must not disturb the reading.
const TLoginRow kLoginRows[] = {
    // 04.xx routers serve the session page as text/html without a declaration
    {"OlderSchemeThroughWebcm", "29.04.87", TWebUiSim::kWebcmPath, false, 0},
    {"NewerSchemeWithMd5", "84.06.50", TWebUiSim::kLoginPath, false, 2},
    {"NewerSchemeWithPbkdf2", "154.07.57", TWebUiSim::kLoginPath, true, 2},
    // real box information carries a revision after the version
    {"OlderSchemeWithRevision", "54.05.29-24296", TWebUiSim::kWebcmPath, false, 0},
    {"NewerSchemeWithRevision", "113.07.57-108512", TWebUiSim::kLoginPath, true, 2},
};

INSTANTIATE_TEST_SUITE_P(FritzBox, LoginTest, ::testing::ValuesIn(kLoginRows),
                         [](const ::testing::TestParamInfo<TLoginRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// The rights names come back in the order the session page lists them, and Access keeps the
// router's text.
TEST_F(FritzBoxTest, RightsNameTheSessionsRightsInOrder)
{
    const auto box = MakeLoggingBox();
    ASSERT_TRUE(box->LogIn());
    EXPECT_EQ(box->UserNameList(), QStringList({QStringLiteral("Dial"), QStringLiteral("BoxAdmin")}));
    EXPECT_EQ(box->SessionState().Rights.at(0).Access, QStringLiteral("2"));
}

// A wrong password makes a single attempt; the block time the router announces is stored, and no
// session is open.
TEST_F(FritzBoxTest, AWrongPasswordReturnsAtOnceWithTheBlockTime)
{
    const auto box = MakeLoggingBox(QStringLiteral("falsch"));
    EXPECT_FALSE(box->LogIn());
    EXPECT_TRUE(box->SessionPageRead());
    EXPECT_EQ(box->SessionState().SID, kNoSession);
    EXPECT_EQ(box->SessionState().BlockTime, QStringLiteral("1"));
    EXPECT_EQ(fUi.LoginAttempts(), 1);
}

// The name holds non-ASCII letters, '&', '=', '#' and spaces; if they were not encoded it would
// split into several form fields and the login would fail.
TEST_F(FritzBoxTest, AUserNameWithSpecialCharactersIsSentAsOneValue)
{
    const QString name = QStringLiteral("Jörg & Co=#1 ü");
    // The special user has only the Dial right, so the rights list below proves the login was made
    // as that user.
    fUi.SetUsers({TSimUser {name.toUtf8(), QStringLiteral("pw"), {{"Dial", "1"}}}, TWebUiSim::DefaultUser()});
    auto box = MakeBox();
    box->SetUsername(name);
    box->SetPassword(QStringLiteral("pw"));
    EXPECT_TRUE(box->LogIn());
    EXPECT_EQ(box->UserNameList(), QStringList({QStringLiteral("Dial")}));
}

// With the web server stopped, nothing is read: the session id stays an empty string, not the
// all-zero id.
TEST_F(FritzBoxTest, LoginOfAnUnreachableRouterSendsNothingAndFails)
{
    auto box = MakeLoggingBox();
    fWeb.Stop();
    EXPECT_FALSE(box->LogIn());
    EXPECT_FALSE(box->SessionPageRead());
    EXPECT_EQ(box->Session().SID, QString());
}

struct TSessionPageRow
{
    const char *Name;
    QByteArray Page;
    QString Outcome; ///< "raises TXmlError" or "logged in: yes|no, rights: <count>"
};

class SessionPageTest : public FritzBoxTest, public ::testing::WithParamInterface<TSessionPageRow>
{};

// Each row's result is folded into one string, so a row states either the exception or both values
// in a single comparison.
TEST_P(SessionPageTest, ReadsOrRaises)
{
    auto box = MakeLoggingBox();
    fUi.SetSessionPageText(GetParam().Page);
    QString outcome;
    try {
        const bool loggedIn = box->IsLoggedIn();
        outcome = QStringLiteral("logged in: ") + (loggedIn ? QStringLiteral("yes") : QStringLiteral("no"))
            + QStringLiteral(", rights: ") + QString::number(box->UserCount());
    } catch (const TXmlError &) {
        outcome = QStringLiteral("raises TXmlError");
    }
    EXPECT_EQ(outcome, GetParam().Outcome);
}

// Rights are read as Name and Access pairs; a trailing Name without its Access is dropped, which
// leaves one right in the last row.
const TSessionPageRow kSessionPageRows[] = {
    {"NotWellFormed", "<?xml version=\"1.0\"?><SessionInfo><SID>1</SessionInfo>", QStringLiteral("raises TXmlError")},
    {"WithoutSessionInfo", "<?xml version=\"1.0\"?><Other/>", QStringLiteral("logged in: no, rights: 0")},
    {"ZeroSessionIdIsNoSession", "<?xml version=\"1.0\"?><SessionInfo><SID>0000000000000000</SID></SessionInfo>",
     QStringLiteral("logged in: no, rights: 0")},
    {"WithoutSessionIdIsNoSession", "<?xml version=\"1.0\"?><SessionInfo><Challenge>1</Challenge></SessionInfo>",
     QStringLiteral("logged in: no, rights: 0")},
    {"OddRightsListDropsTheLastName",
     "<?xml version=\"1.0\"?><SessionInfo><SID>0123456789abcdef</SID><Rights><Name>Dial</Name><Access>2</Access>"
     "<Name>App</Name></Rights></SessionInfo>",
     QStringLiteral("logged in: yes, rights: 1")},
};

INSTANTIATE_TEST_SUITE_P(FritzBox, SessionPageTest, ::testing::ValuesIn(kSessionPageRows),
                         [](const ::testing::TestParamInfo<TSessionPageRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// Destroying the object ends its session on the router.
TEST_F(FritzBoxTest, TheObjectEndsItsSessionWhenItGoes)
{
    auto box = MakeLoggingBox();
    ASSERT_TRUE(box->LogIn());
    EXPECT_EQ(fUi.ActiveSessions(), 1);
    box.reset();
    EXPECT_EQ(fUi.ActiveSessions(), 0);
}

TEST_F(FritzBoxTest, LogOutWithoutSessionOnlyReadsTheSessionPage)
{
    const auto box = MakeLoggingBox();
    fWeb.ClearRequests();
    EXPECT_FALSE(box->LogOut());
    // Both counted requests went to the web server; the SOAP server's log is not checked here.
    EXPECT_EQ(fWeb.Requests().size(), 2);
}

// ---- phone book -----------------------------------------------------------------------------

TEST_F(FritzBoxTest, PhoneBookSortsEntriesAndKeepsNamesAndNumbers)
{
    for (const bool escaped : {false, true}) {
        fUi.SetJsonEscapeNonAscii(escaped);
        const auto box = MakeLoggingBox();
        ASSERT_TRUE(box->OPB());
        // The simulated book has two internal and five external entries.
        EXPECT_EQ(box->OPBInternCount(), 2);
        EXPECT_EQ(box->OPBExternCount(), 5);
        QStringList names;
        for (const TPhones &phone : box->Extern())
            names.append(phone.Name);
        // The expected order is the one OPB's sort produces, and it is not alphabetical.
        EXPECT_EQ(names,
                  QStringList({QStringLiteral("Müller, Jürgen"), QStringLiteral("Count Basie"),
                               QStringLiteral("Bäckerei \"Zum Korn\""), QStringLiteral("Typenschild GmbH"),
                               QStringLiteral("Ohne Nummer")}));
        const TPhones &mueller = box->Extern().first();
        ASSERT_EQ(mueller.Number.size(), 2);
        EXPECT_EQ(mueller.Number.at(1).Number, QStringLiteral("+49 170 1234567"));
        EXPECT_EQ(mueller.Number.at(1)._Type, QStringLiteral("mobile"));
        EXPECT_EQ(mueller.Number.at(1).Prio, QStringLiteral("0"));
        // The last external entry has no numbers.
        EXPECT_TRUE(box->Extern().last().Number.isEmpty());
        EXPECT_EQ(box->Intern().last().Number.first()._Type, QStringLiteral("INTERN"));
    }
}

struct TBookRow
{
    const char *Name;
    int Entries;
    // A value given here is sent as raw JSON, so "\"3\"" is a string and 3 is a number.
    std::optional<QByteArray> Count; ///< the count the router announces; nullopt: the true one
    bool Result;
    // The number of entries expected to be stored after reading.
    int Read;
    // Entry queries sent after the one count query.
    int EntryQueries;
};

class PhoneBookSizeTest : public FritzBoxTest, public ::testing::WithParamInterface<TBookRow>
{};

TEST_P(PhoneBookSizeTest, ReadsWithinTheAnnouncedCount)
{
    const TBookRow &row = GetParam();
    fUi.SetPhoneBook(TWebUiSim::GeneratedPhoneBook(row.Entries));
    fUi.SetCountText(row.Count);
    const auto box = MakeLoggingBox();
    fWeb.ClearRequests();
    EXPECT_EQ(box->OPB(), row.Result);
    EXPECT_EQ(box->OPBInternCount() + box->OPBExternCount(), row.Read);
    // One query for the count plus one for each entry query.
    EXPECT_EQ(WebRequests(TWebUiSim::kQueryPath).size(), 1 + row.EntryQueries);
}

// A count of 0, -1 or a non-number makes OPB fail with no entry queries; otherwise one query per
// entry plus one that finds the end, so 1 entry takes 2 queries and 1000 take 1001. With a huge
// count the reading stops at the first missing entry (3 entries, 4 queries). With a count of 2 and
// 5 entries, three entries are read in three queries and the end is never probed.
const TBookRow kBookRows[] = {
    {"Empty", 0, std::nullopt, false, 0, 0},
    {"OneEntry", 1, std::nullopt, true, 1, 2},
    {"ThousandEntries", 1000, std::nullopt, true, 1000, 1001},
    {"CountMinusOne", 3, QByteArray("\"-1\""), false, 0, 0},
    {"CountNotANumber", 3, QByteArray("\"abc\""), false, 0, 0},
    {"CountAsJsonNumber", 3, QByteArray("3"), true, 3, 4},
    {"HugeCountEndsAtTheLastEntry", 3, QByteArray("\"1000000000\""), true, 3, 4},
    {"CountTooSmallBoundsTheLoop", 5, QByteArray("\"2\""), true, 3, 3},
};

INSTANTIATE_TEST_SUITE_P(FritzBox, PhoneBookSizeTest, ::testing::ValuesIn(kBookRows),
                         [](const ::testing::TestParamInfo<TBookRow> &aInfo) { return std::string(aInfo.param.Name); });

TEST_F(FritzBoxTest, PhoneBookIsReadInOneSession)
{
    fUi.SetPhoneBook(TWebUiSim::GeneratedPhoneBook(100));
    const auto box = MakeLoggingBox();
    fWeb.ClearRequests();
    ASSERT_TRUE(box->OPB());
    EXPECT_EQ(box->OPBInternCount() + box->OPBExternCount(), 100);
    // one session check, one login; the count, the entries and the query that ends the loop
    EXPECT_EQ(WebRequests(TWebUiSim::kLoginPath).size(), 2);
    // One count query, 100 entry queries and one query that finds the end.
    EXPECT_EQ(WebRequests(TWebUiSim::kQueryPath).size(), 100 + 2);
    // every pair of a query is a parameter of its own, its value encoded
    const QByteArray target = WebRequests(TWebUiSim::kQueryPath).at(1).Target;
    EXPECT_TRUE(target.contains("&Name=telcfg%3Asettings%2FPhonebook0%2FEntry0%2FName&Category="))
        << target.toStdString();
    EXPECT_FALSE(target.contains(';')) << target.toStdString();
}

// what `tonwacht-box phonebook` does with one object: the probe, Init, the login, the book
// and the logout as the object goes, each port over one connection
TEST_F(FritzBoxTest, APhoneBookCommandKeepsOneConnectionPerPort)
{
    fUi.SetPhoneBook(TWebUiSim::GeneratedPhoneBook(100));
    {
        TFritzBox box(Address(), Limits(), false);
        ASSERT_TRUE(box.Ping());
        ASSERT_TRUE(box.Init());
        box.SetUsername(QString::fromUtf8(TWebUiSim::kDefaultUserName));
        box.SetPassword(TWebUiSim::kDefaultPassword);
        ASSERT_TRUE(box.LogIn());
        ASSERT_TRUE(box.OPB());
        EXPECT_EQ(box.OPBInternCount() + box.OPBExternCount(), 100);
    }
    // The object's scope closes before the counts, so the logout made on destruction is counted as
    // well.
    EXPECT_GT(WebRequests(TWebUiSim::kQueryPath).size(), 100);
    // A single accepted connection per server means every request, including the logout, reused
    // the same connection.
    EXPECT_EQ(fWeb.AcceptCount(), 1);
    EXPECT_EQ(fSoap.AcceptCount(), 1);
}

// an object kept for long (the window's) goes on when the router closed its idle connections
TEST_F(FritzBoxTest, ConnectionsTheRouterClosedAreOpenedAgain)
{
    // DropConnections closes the idle connections from the server side, so the next status query
    // and the phone book read must connect again.
    fUi.SetPhoneBook(TWebUiSim::GeneratedPhoneBook(3));
    const auto box = MakeLoggingBox();
    fWeb.DropConnections();
    fSoap.DropConnections();
    bool answered = false;
    EXPECT_EQ(box->ConnectionStatus(&answered).ConnectionStatus, QStringLiteral("Connected"));
    EXPECT_TRUE(answered);
    ASSERT_TRUE(box->OPB());
    EXPECT_EQ(box->OPBInternCount() + box->OPBExternCount(), 3);
    // Two accepts per server: the connection opened while the box was built, and the one opened
    // after the drop.
    EXPECT_EQ(fWeb.AcceptCount(), 2);
    EXPECT_EQ(fSoap.AcceptCount(), 2);
}

TEST_F(FritzBoxTest, PhoneBookLogsInAgainWhenTheSessionEndsOnTheWay)
{
    fUi.SetPhoneBook(TWebUiSim::GeneratedPhoneBook(10));
    const auto box = MakeLoggingBox();
    ASSERT_TRUE(box->LogIn());
    // The simulated router ends the session after five queries.
    fUi.EndSessionsAfterQueries(5);
    fWeb.ClearRequests();
    ASSERT_TRUE(box->OPB());
    EXPECT_EQ(box->OPBInternCount() + box->OPBExternCount(), 10);
    // the query after the end is refused (403) and sent again after one new login
    EXPECT_EQ(WebRequests(TWebUiSim::kQueryPath).size(), 12 + 1);
    // The explicit login plus the single new login made during the read.
    EXPECT_EQ(fUi.LoginAttempts(), 2);
}

// MaxPhoneBookEntries caps the reading even though the router announces a million entries.
TEST_F(FritzBoxTest, PhoneBookStopsAtItsBound)
{
    fUi.SetPhoneBook(TWebUiSim::GeneratedPhoneBook(10));
    fUi.SetCountText(QByteArray("\"1000000\""));
    TFritzBoxLimits limits = Limits();
    limits.MaxPhoneBookEntries = 4;
    auto box = MakeBox(limits);
    box->SetUsername(QString::fromUtf8(TWebUiSim::kDefaultUserName));
    box->SetPassword(TWebUiSim::kDefaultPassword);
    fWeb.ClearRequests();
    ASSERT_TRUE(box->OPB());
    EXPECT_EQ(box->OPBInternCount() + box->OPBExternCount(), 4);
    // OPBCut reports that reading stopped at the cap, and OPBAnnounced keeps the count the router
    // announced.
    EXPECT_TRUE(box->OPBCut());
    EXPECT_EQ(box->OPBAnnounced(), 1000000);
    // The count query plus four entry queries; no end query is sent once the cap is reached.
    EXPECT_EQ(WebRequests(TWebUiSim::kQueryPath).size(), 1 + 4);
}

TEST_F(FritzBoxTest, PhoneBookFailsWithoutLoginOrJson)
{
    fUi.SetFirstBlockSeconds(0);
    const auto refused = MakeLoggingBox(QStringLiteral("falsch"));
    // With a refused login, OPB fails before sending any query.
    EXPECT_FALSE(refused->OPB());
    EXPECT_TRUE(WebRequests(TWebUiSim::kQueryPath).isEmpty());

    // An HTML page where JSON is expected makes OPB fail and stores no entries.
    fUi.SetQueryResponse(TWebResponse::Text("<html>Fehler</html>"));
    const auto box = MakeLoggingBox();
    EXPECT_FALSE(box->OPB());
    EXPECT_EQ(box->OPBInternCount() + box->OPBExternCount(), 0);
}

// ---- ring block -----------------------------------------------------------------------------

TEST_F(FritzBoxTest, RingBlockIsReadWrittenAndSwitchedOff)
{
    const auto box = MakeLoggingBox();
    TNightServiceExtension value = box->NightServiceExtension();
    EXPECT_TRUE(value.Active);
    // The simulated default is active from 22:00 to 06:30, checked by joining the four fields.
    EXPECT_EQ(value.StartHour + value.StartMinute + value.EndHour + value.EndMinute, QStringLiteral("22000630"));

    // An end hour of "7" without a leading zero comes back exactly as given.
    box->SetNightServiceExtension(TNightServiceExtension {true, QStringLiteral("21"), QStringLiteral("30"),
                                                          QStringLiteral("7"), QStringLiteral("05")});
    value = box->NightServiceExtension();
    EXPECT_TRUE(value.Active);
    EXPECT_EQ(value.StartHour + u'|' + value.StartMinute + u'|' + value.EndHour + u'|' + value.EndMinute,
              QStringLiteral("21|30|7|05"));

    fWeb.ClearRequests();
    // A default TNightServiceExtension is inactive, and writing it sends one POST whose body is
    // only "apply=", which switches the block off on the router.
    box->SetNightServiceExtension(TNightServiceExtension());
    const QList<TWebRequest> posts = WebRequests(TWebUiSim::kRingBlockPath);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().Body, "apply=");
    EXPECT_FALSE(fUi.RingBlock().Active);
}

TEST_F(FritzBoxTest, ABadRingBlockTimeSendsNothing)
{
    const auto box = MakeLoggingBox();
    fWeb.ClearRequests();
    // "06&apply=" in the end hour would add a form field of its own, so the call throws
    // TRangeError before any request is sent.
    EXPECT_THROW(
        box->SetNightServiceExtension(TNightServiceExtension {true, QStringLiteral("22"), QStringLiteral("00"),
                                                              QStringLiteral("06&apply="), QStringLiteral("30")}),
        TRangeError);
    EXPECT_TRUE(fWeb.Requests().isEmpty());
    // The router's ring block stays as it was.
    EXPECT_TRUE(fUi.RingBlock().Active);
}

// When the login is refused, the value returned is the default one, and the ring block page is
// never requested.
TEST_F(FritzBoxTest, RingBlockOfARefusedLoginIsOffAndEmpty)
{
    const auto box = MakeLoggingBox(QStringLiteral("falsch"));
    const TNightServiceExtension value = box->NightServiceExtension();
    EXPECT_FALSE(value.Active);
    EXPECT_TRUE(value.StartHour.isEmpty());
    EXPECT_TRUE(WebRequests(TWebUiSim::kRingBlockPath).isEmpty());
}

// ---- status queries -------------------------------------------------------------------------

TEST_F(FritzBoxTest, ConnectionStatusGivesTheMomentTheConnectionCameUp)
{
    // A test clock fixed at noon makes the time the connection came up predictable: now minus the
    // uptime.
    TFritzBoxLimits limits = Limits();
    const QDate today(2026, 12, 12);
    const TTestClock clock(QDateTime(today, QTime(12, 0)));
    limits.Clock = &clock;
    const auto box = MakeBox(limits);
    // The date part follows the system locale's short format, so the expected text is built the
    // same way.
    const QString date = QLocale::system().toString(today, QLocale::ShortFormat);

    // 3600 s before noon gives 11:00:00 on the same day.
    fPages.SetConnectionUptime(3600);
    TStatus status = box->ConnectionStatus();
    EXPECT_EQ(status.ConnectionStatus, QStringLiteral("Connected"));
    EXPECT_EQ(status.LastConnectionError, QStringLiteral("ERROR_NONE"));
    EXPECT_EQ(status.Uptime, date + QStringLiteral(" 11:00:00"));
    // exactly midnight shows the date alone
    fPages.SetConnectionUptime(12 * 3600);
    EXPECT_EQ(box->ConnectionStatus().Uptime, date);
}

TEST_F(FritzBoxTest, ConnectionStatusWithoutUptimeRaisesAndWithoutAnswerStaysEmpty)
{
    const auto box = MakeBox();
    // The answer carries the status but no uptime field, and converting the missing uptime throws
    // TConvertError.
    fPages.SetSoapActionResponse("GetStatusInfo",
                                 TWebResponse::SoapAnswer("urn:schemas-upnp-org:service:WANIPConnection:1",
                                                          "GetStatusInfo", {{"NewConnectionStatus", "Connected"}}));
    EXPECT_THROW(box->ConnectionStatus(), TConvertError);
    // With the SOAP server stopped there is no answer at all, which gives empty fields instead of
    // an exception.
    fSoap.Stop();
    const TStatus status = box->ConnectionStatus();
    EXPECT_TRUE(status.ConnectionStatus.isEmpty() && status.LastConnectionError.isEmpty() && status.Uptime.isEmpty());
    EXPECT_EQ(box->IPExtern(), QString());
}

TEST_F(FritzBoxTest, AddressesAndCounters)
{
    const auto box = MakeBox();
    EXPECT_EQ(box->IPExtern(), QStringLiteral("203.0.113.7"));
    EXPECT_EQ(box->IPIntern(), QStringLiteral("127.0.0.1"));
    TUpDown counters = box->UpDown();
    // The bytes-sent counter must match the simulated router's own value.
    EXPECT_EQ(counters.TotalBytesSent, QString::number(fPages.AddonInfos().TotalBytesSent));
    EXPECT_FALSE(counters.TotalBytesReceived.isEmpty());
    EXPECT_FALSE(counters.TotalPacketsSent.isEmpty());
    EXPECT_FALSE(counters.TotalPacketsReceived.isEmpty());

    // A fault on a single action empties only that counter; the other three are still read.
    fPages.SetSoapActionResponse("GetTotalPacketsSent", TWebResponse::SoapFault(401, "Invalid Action"));
    counters = box->UpDown();
    EXPECT_TRUE(counters.TotalPacketsSent.isEmpty());
    EXPECT_FALSE(counters.TotalBytesSent.isEmpty() || counters.TotalBytesReceived.isEmpty()
                 || counters.TotalPacketsReceived.isEmpty());
}

struct TReconnectRow
{
    const char *Name;
    std::function<void(TRouterPages &)> Setup;
    QString Result;
    int MinAddressQueries; ///< GetExternalIPAddress requests at least
    int MaxAddressQueries; ///< and at most (kUnbounded: as many as fit the time bound)
};

constexpr int kUnbounded = std::numeric_limits<int>::max();

class ReconnectTest : public FritzBoxTest, public ::testing::WithParamInterface<TReconnectRow>
{};

// GetExternalIPAddress requests are counted by the suffix of their SoapAction header.
TEST_P(ReconnectTest, WaitsForANewAddressWithinTheBound)
{
    GetParam().Setup(fPages);
    const auto box = MakeBox();
    fSoap.ClearRequests();
    EXPECT_EQ(box->Reconnect(), GetParam().Result);
    int queries = 0;
    for (const TWebRequest &request : fSoap.Requests())
        queries += request.Header("SoapAction").endsWith("#GetExternalIPAddress") ? 1 : 0;
    EXPECT_GE(queries, GetParam().MinAddressQueries);
    EXPECT_LE(queries, GetParam().MaxAddressQueries);
}

const TReconnectRow kReconnectRows[] = {
    {"TwoZeroAnswersThenANewAddress", [](TRouterPages &aPages) { aPages.SetReconnectBehaviour(2, true); },
     QStringLiteral("203.0.113.8"), 1 + 3, 1 + 3},
    {"TerminationRefused",
     [](TRouterPages &aPages) {
         aPages.SetSoapActionResponse("ForceTermination", TWebResponse::SoapFault(501, "Action Failed"));
     },
     QStringLiteral("0.0.0.0"), 1, 1},
    {"SameAddressGivesUpEmpty", [](TRouterPages &aPages) { aPages.SetReconnectBehaviour(1, false); }, QString(), 4,
     kUnbounded},
};

INSTANTIATE_TEST_SUITE_P(FritzBox, ReconnectTest, ::testing::ValuesIn(kReconnectRows),
                         [](const ::testing::TestParamInfo<TReconnectRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

} // namespace

namespace {

// ---- every SOAP action on the path the description names ----------------------------------

struct TSoapPathRow
{
    const char *Name;
    std::function<void(TRouterPages &)> Setup;
    bool Answered;
    const char *ActionPrefix; ///< where every action went
};

class SoapPathTest : public FritzBoxTest, public ::testing::WithParamInterface<TSoapPathRow>
{};

// The object is made without its initial reading; the first status query reads the description,
// and every later action, Reconnect included, uses the paths it names, so the description is
// fetched exactly once.
TEST_P(SoapPathTest, StatusQueriesOfAnUnreadObjectReadTheDescriptionOnce)
{
    const TSoapPathRow &row = GetParam();
    row.Setup(fPages);
    // as tonwacht-box makes it: no Init before the queries
    const TFritzBox box(Address(), Limits(), false);
    bool statusAnswered = false;
    bool externAnswered = false;
    QStringList missing;
    const TStatus status = box.ConnectionStatus(&statusAnswered);
    const QString external = box.IPExtern(&externAnswered);
    const TUpDown counters = box.UpDown(&missing);
    EXPECT_EQ(statusAnswered, row.Answered);
    EXPECT_EQ(externAnswered, row.Answered);
    // When nothing answers, UpDown reports all four counters as missing.
    EXPECT_EQ(missing.size(), row.Answered ? 0 : 4);
    EXPECT_EQ(status.ConnectionStatus, row.Answered ? QStringLiteral("Connected") : QString());
    EXPECT_EQ(external, row.Answered ? QStringLiteral("203.0.113.7") : QString());
    EXPECT_EQ(counters.TotalBytesSent.isEmpty(), !row.Answered);
    // An unanswered Reconnect gives 0.0.0.0.
    EXPECT_EQ(box.Reconnect(), row.Answered ? QStringLiteral("203.0.113.8") : QStringLiteral("0.0.0.0"));
    EXPECT_EQ(box.DescriptionNotFound(), !row.Answered);

    int descriptions = 0;
    for (const TWebRequest &request : fSoap.Requests()) {
        // Every request other than the description must have gone to the row's action prefix.
        if (request.Path == TRouterPages::kDescriptionPath)
            ++descriptions;
        else
            EXPECT_TRUE(request.Path.startsWith(row.ActionPrefix)) << request.Path.toStdString();
    }
    EXPECT_EQ(descriptions, 1);
}

// The simulated router's defaults give not-found on the older paths; with UPnP switched off there
// is no description, so the older paths are tried and nothing answers.
const TSoapPathRow kSoapPathRows[] = {
    {"CurrentRouterOlderPathsNotFound", [](TRouterPages &) {}, true, "/igdupnp/control/"},
    {"CurrentRouterOlderPathsInvalidAction",
     [](TRouterPages &aPages) { aPages.SetOlderPaths(TSimOlderPaths::InvalidAction); }, true, "/igdupnp/control/"},
    {"OlderRouter", [](TRouterPages &aPages) { aPages.SetNewerControlPath(false); }, true, "/upnp/control/"},
    // without a description the older paths are all there is to try
    {"UpnpStatusSwitchedOff", [](TRouterPages &aPages) { aPages.SetUpnpStatus(false); }, false, "/upnp/control/"},
};

INSTANTIATE_TEST_SUITE_P(FritzBox, SoapPathTest, ::testing::ValuesIn(kSoapPathRows),
                         [](const ::testing::TestParamInfo<TSoapPathRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

TEST_F(FritzBoxTest, InitTellsWhatDidNotCome)
{
    // A fault on one action puts only that field into InitMissing.
    fPages.SetSoapActionResponse("GetModulationType", TWebResponse::SoapFault(401, "Invalid Action"));
    const auto box = MakeBox();
    EXPECT_EQ(box->InitMissing(), QStringList({QStringLiteral("ModulationType")}));
    fPages.SetUpnpStatus(false);
    // Init runs again after UPnP is switched off; the box information comes from the web server
    // and is still read, while the device and the SOAP fields are missing.
    box->Init();
    // the box information comes from the web server, everything else from the switched-off UPnP
    EXPECT_FALSE(box->InitMissing().contains(QStringLiteral("BoxInfo")));
    EXPECT_TRUE(box->InitMissing().contains(QStringLiteral("Device")));
    // Thirteen fields are missing in all after the second Init.
    EXPECT_EQ(box->InitMissing().size(), 1 + 12);
    EXPECT_TRUE(box->DescriptionNotFound());
}

} // namespace
