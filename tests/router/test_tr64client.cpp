// The TR-064 client against the simulated router on loopback: the digest login with its
// stale-nonce retry, out arguments, the kinds of failure kept apart, and file downloads
// whose session id stays out of every message. These run against a router without TLS;
// test_tr64tls.cpp covers the security port and the trusted certificates.

#include <functional>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TReservedPort.h"
#include "TTr64Client.h"
#include "TTr64Sim.h"
#include "TWebSim.h"

namespace {

// The service types are converted once from the simulator's byte constants, so Call names each
// service exactly as the simulator routes it.
const QString kDeviceInfo = QString::fromUtf8(TTr64Sim::kDeviceInfo);
const QString kOnTel = QString::fromUtf8(TTr64Sim::kOnTel);
const QString kVoip = QString::fromUtf8(TTr64Sim::kVoip);

// Each test gets its own simulated router. fSoap is started on port 0 and its real port is read
// back through Port(), and fSim answers on it for the login admin with password geheim.
class Tr64ClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // TrustFile points into this folder, so the check that no trust file is written only means
        // something if the folder exists.
        ASSERT_TRUE(fTrustFolder.isValid());
        ASSERT_TRUE(fSoap.Start(0));
    }

    // the Authorization values of the actions sent to aPath, in order (empty: none sent);
    // the client's question for the security port is left out
    QList<QByteArray> AuthorizationsTo(const QByteArray &aPath) const
    {
        QList<QByteArray> values;
        for (const TWebRequest &request : fSoap.Requests()) {
            if (request.Path == aPath && !request.Header("SoapAction").endsWith("#GetSecurityPort"))
                values.append(request.Header("Authorization"));
        }
        return values;
    }

    QString TrustFile() const { return fTrustFolder.filePath(QStringLiteral("tr64-trust.txt")); }

    QTemporaryDir fTrustFolder;
    TWebSim fSoap;
    // Members are built in declaration order, so fSoap must stay above fSim, which keeps a
    // reference to it.
    TTr64Sim fSim {fSoap, "admin", "geheim"};
};

// TTr64Client is neither copyable nor movable: tests build it in place
#define TR64_CLIENT(aName, ...)                                                                                        \
    TClientLimits aName##Limits;                                                                                       \
    aName##Limits.ConnectTimeoutMs = 2000;                                                                             \
    aName##Limits.ExchangeTimeoutMs = 5000;                                                                            \
    aName##Limits.MaxAnswerBytes = 1 << 20;                                                                            \
    TTr64Client aName(QStringLiteral("127.0.0.1"), fSoap.Port(), QStringLiteral("admin"), __VA_ARGS__, TrustFile(),    \
                      aName##Limits)

TEST_F(Tr64ClientTest, LogsInWithTheDigestAndReadsOutArguments)
{
    TR64_CLIENT(client, QStringLiteral("geheim"));
    // Call hands back the out arguments of the answer, keyed by their names as the router sends
    // them.
    const QMap<QString, QString> values = client.Call(kDeviceInfo, QStringLiteral("GetInfo"));
    EXPECT_EQ(values.value(QStringLiteral("NewModelName")), QStringLiteral("FRITZ!Box 7590"));
    // a router that names no security port is served over plain HTTP, as before
    EXPECT_FALSE(client.UsesTls());
    EXPECT_TRUE(client.BaseUrl().startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_FALSE(QFile::exists(TrustFile()));
    // the first request goes without a login, the router's challenge brings the second
    const QList<QByteArray> sent = AuthorizationsTo("/upnp/control/deviceinfo");
    // Exactly two requests are expected: the first without Authorization, which the router refuses
    // with its challenge, and the retry with the digest.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent.at(0).isEmpty());
    EXPECT_TRUE(sent.at(1).startsWith("Digest username=\"admin\", realm=\"F!Box SOAP-Auth\""));

    // later actions send the login at once, counting on with the same nonce
    const QMap<QString, QString> books = client.Call(kOnTel, QStringLiteral("GetPhonebookList"));
    EXPECT_EQ(books.value(QStringLiteral("NewPhonebookList")), QStringLiteral("0,1"));
    const QList<QByteArray> later = AuthorizationsTo("/upnp/control/x_contact");
    ASSERT_EQ(later.size(), 1);
    // The retry of GetInfo used nonce count 1, so 2 here shows that this action reused the nonce
    // without a new challenge round.
    EXPECT_TRUE(later.first().contains("nc=00000002"));
    // the description was read once
    int descriptions = 0;
    // Both actions share one parsed description, so the description path is fetched only once over
    // the whole client.
    for (const TWebRequest &request : fSoap.Requests())
        descriptions += request.Path == TTr64Sim::kDescriptionPath ? 1 : 0;
    EXPECT_EQ(descriptions, 1);
}

TEST_F(Tr64ClientTest, RetriesOnceWithTheFreshNonceOfAStaleAnswer)
{
    TR64_CLIENT(client, QStringLiteral("geheim"));
    client.Call(kDeviceInfo, QStringLiteral("GetInfo"));
    // After the nonces expire, the next digest is answered as stale. Clearing the requests makes
    // the count below start at this call.
    fSim.ExpireNonces();
    fSoap.ClearRequests();
    const QMap<QString, QString> values =
        client.Call(kOnTel, QStringLiteral("GetPhonebook"), {{QStringLiteral("NewPhonebookID"), QStringLiteral("1")}});
    EXPECT_EQ(values.value(QStringLiteral("NewPhonebookName")), QStringLiteral("Firma"));
    // Two requests: the one refused with the stale nonce and a single retry with the fresh one. A
    // higher count would mean the client kept retrying.
    EXPECT_EQ(AuthorizationsTo("/upnp/control/x_contact").size(), 2);
}

TEST_F(Tr64ClientTest, SendsArgumentsEscapedAndTheRouterDialsThem)
{
    TR64_CLIENT(client, QStringLiteral("geheim"));
    // The number holds <, & and >, which must reach the SOAP body as XML entities. DialledNumbers
    // shows what the simulator read back after unescaping.
    client.Call(kVoip, QStringLiteral("X_AVM-DE_DialNumber"),
                {{QStringLiteral("NewX_AVM-DE_PhoneNumber"), QStringLiteral("**610<&>")}});
    client.Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    EXPECT_EQ(fSim.DialledNumbers(), QList<QByteArray> {"**610<&>"});
    EXPECT_EQ(fSim.HangUps(), 1);
    bool sentEscaped = false;
    // At least one body must carry the escaped form. Together with DialledNumbers this proves the
    // escaping in both directions.
    for (const TWebRequest &request : fSoap.Requests())
        sentEscaped = sentEscaped || request.Body.contains("**610&lt;&amp;&gt;");
    EXPECT_TRUE(sentEscaped);
}

// ---- the kinds of failure --------------------------------------------------------------

struct TFailureCase : TNamedRow<TFailureCase>
{
    // Setup runs before the client is built and reshapes the servers. It is null where the plain
    // simulator serves the row.
    std::function<void(TWebSim &, TTr64Sim &)> Setup;
    QString Password;
    QString Service;
    QString Action;
    TTr64Error::TKind Kind;
    // FaultCode and FaultDescription hold the UPnP fault only for SoapFault rows; every other row
    // expects 0 and an empty text.
    int FaultCode;
    QString FaultDescription;
};

class Tr64FailureTest : public Tr64ClientTest, public ::testing::WithParamInterface<TFailureCase>
{};

TEST_P(Tr64FailureTest, RaisesTheKindOfFailure)
{
    const TFailureCase &row = GetParam();
    // Setup has to change the routes before the client exists, because the client reads the
    // description on its first call.
    if (row.Setup)
        row.Setup(fSoap, fSim);
    TR64_CLIENT(client, row.Password);
    try {
        client.Call(row.Service, row.Action);
        FAIL() << "no error raised";
    } catch (const TTr64Error &error) {
        EXPECT_EQ(error.Kind(), row.Kind) << error.Message().toStdString();
        EXPECT_EQ(error.FaultCode(), row.FaultCode);
        EXPECT_EQ(error.FaultDescription(), row.FaultDescription);
        // The wrong-password row uses a password unlike the router's, so a message that echoes it
        // is caught here.
        EXPECT_FALSE(error.Message().contains(row.Password)) << "the password appears in the message";
        EXPECT_FALSE(error.Message().isEmpty());
    }
}

// Rows keep the kinds apart. A 401 or 820 fault is SoapFault. A service absent from the
// description is MissingService. No description, broken XML, a wrong response element, or an error
// status without a fault body is NotTr64. An answer cut off mid-transfer is Unreachable.
const TFailureCase kFailureCases[] = {
    {"WrongPassword", nullptr, QStringLiteral("Xq7-nicht-richtig"), kDeviceInfo, QStringLiteral("GetInfo"),
     TTr64Error::TKind::LoginRefused, 0, QString()},
    {"DiallingHelpOff", [](TWebSim &, TTr64Sim &aSim) { aSim.SetDiallingHelp(false); }, QStringLiteral("geheim"), kVoip,
     QStringLiteral("X_AVM-DE_DialHangup"), TTr64Error::TKind::SoapFault, 820, QStringLiteral("Internal Error")},
    {"UnknownAction", nullptr, QStringLiteral("geheim"), kVoip, QStringLiteral("X_AVM-DE_Nothing"),
     TTr64Error::TKind::SoapFault, 401, QStringLiteral("Invalid Action")},
    {"ServiceNotListed", nullptr, QStringLiteral("geheim"), QStringLiteral("urn:dslforum-org:service:Hosts:1"),
     QStringLiteral("GetHostNumberOfEntries"), TTr64Error::TKind::MissingService, 0, QString()},
    {"NoDescription", [](TWebSim &aSoap, TTr64Sim &) { aSoap.ClearRoutes(); }, QStringLiteral("geheim"), kDeviceInfo,
     QStringLiteral("GetInfo"), TTr64Error::TKind::NotTr64, 0, QString()},
    {"DescriptionNotXml",
     [](TWebSim &aSoap, TTr64Sim &) {
         // The description route now returns XML that never closes, replacing the simulator's.
         aSoap.Route("GET", TTr64Sim::kDescriptionPath,
                     [](const TWebRequest &) { return TWebResponse::Text("<root><x>"); });
     },
     QStringLiteral("geheim"), kDeviceInfo, QStringLiteral("GetInfo"), TTr64Error::TKind::NotTr64, 0, QString()},
    {"AnswerWithoutResponseElement",
     [](TWebSim &aSoap, TTr64Sim &) {
         aSoap.RouteSoap("/upnp/control/deviceinfo", TTr64Sim::kDeviceInfo, "GetInfo", [](const TWebRequest &) {
             // The answer is well-formed SOAP but names another action, so the expected
             // GetInfoResponse element is absent.
             return TWebResponse::SoapAnswer(TTr64Sim::kDeviceInfo, "SomethingElse", {});
         });
     },
     QStringLiteral("geheim"), kDeviceInfo, QStringLiteral("GetInfo"), TTr64Error::TKind::NotTr64, 0, QString()},
    {"ErrorStatusWithoutFault",
     [](TWebSim &aSoap, TTr64Sim &) {
         aSoap.RouteSoap("/upnp/control/deviceinfo", TTr64Sim::kDeviceInfo, "GetInfo", [](const TWebRequest &) {
             // A 503 status with a plain body and no SOAP fault must not be read as a fault.
             return TWebResponse::WithStatus(503, "Service Unavailable", "busy");
         });
     },
     QStringLiteral("geheim"), kDeviceInfo, QStringLiteral("GetInfo"), TTr64Error::TKind::NotTr64, 0, QString()},
    {"AnswerCutShort",
     [](TWebSim &aSoap, TTr64Sim &) {
         TWebDelivery cut;
         // The connection is cut after 40 bytes of the answer, which counts as a transport failure
         // and not as a malformed answer.
         cut.CutAfter = 40;
         aSoap.SetDelivery(cut);
     },
     QStringLiteral("geheim"), kDeviceInfo, QStringLiteral("GetInfo"), TTr64Error::TKind::Unreachable, 0, QString()},
};

// Each instance is named after its row's fName, so a failing case shows up as, for example,
// Tr64/Tr64FailureTest.RaisesTheKindOfFailure/WrongPassword.
INSTANTIATE_TEST_SUITE_P(Tr64, Tr64FailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

TEST(Tr64Unreachable, NobodyListening)
{
    // TReservedPort holds a port with no server behind it; 0 would mean no port could be reserved.
    // The client here is built without limits, so it uses its defaults.
    TReservedPort port;
    ASSERT_NE(port.Port(), 0);
    QTemporaryDir folder;
    TTr64Client client(QStringLiteral("127.0.0.1"), port.Port(), QStringLiteral("admin"), QStringLiteral("geheim"),
                       folder.filePath(QStringLiteral("tr64-trust.txt")));
    try {
        client.Call(kDeviceInfo, QStringLiteral("GetInfo"));
        FAIL() << "no error raised";
    } catch (const TTr64Error &error) {
        EXPECT_EQ(error.Kind(), TTr64Error::TKind::Unreachable);
    }
}

// ---- downloads ---------------------------------------------------------------------------

TEST_F(Tr64ClientTest, DownloadsTheBooksAndTheCallListTheRouterNames)
{
    TR64_CLIENT(client, QStringLiteral("geheim"));
    const QList<TSimPhonebook> books = TTr64Sim::DefaultPhonebooks();
    for (int id = 0; id < books.size(); ++id) {
        // Each book's URL comes from GetPhonebook with that book's id and carries the simulator's
        // session id. Download must return that book's XML byte for byte.
        const QString url =
            client
                .Call(kOnTel, QStringLiteral("GetPhonebook"), {{QStringLiteral("NewPhonebookID"), QString::number(id)}})
                .value(QStringLiteral("NewPhonebookURL"));
        EXPECT_TRUE(url.contains(QStringLiteral("sid=") + QString::fromUtf8(fSim.SessionId())));
        EXPECT_EQ(client.Download(url), books.at(id).Xml);
    }
    const QString callList = client.Call(kOnTel, QStringLiteral("GetCallList")).value(QStringLiteral("NewCallListURL"));
    EXPECT_EQ(client.Download(callList), TTr64Sim::DefaultCallList());
}

TEST_F(Tr64ClientTest, DownloadFailuresNeverShowTheSessionId)
{
    // a book larger than the answer limit, which the device description stays below
    TClientLimits limits;
    // The book is 200000 bytes, twice the 100000-byte limit, while the device description is
    // smaller, so only the first download below goes over the limit.
    limits.MaxAnswerBytes = 100000;
    fSim.SetPhonebooks({{"Groß", QByteArray(2 * limits.MaxAnswerBytes, 'x')}});
    TTr64Client client(QStringLiteral("127.0.0.1"), fSoap.Port(), QStringLiteral("admin"), QStringLiteral("geheim"),
                       TrustFile(), limits);
    const QString sid = QString::fromUtf8(fSim.SessionId());
    const QString base = client.BaseUrl();
    // Three failures are checked: the oversized book (Unreachable), the call list asked for with a
    // session id that is not the simulator's (NotTr64), and a URL with an ftp scheme (NotTr64).
    const std::pair<QString, TTr64Error::TKind> rows[] = {
        {base + QStringLiteral("/phonebook.lua?sid=") + sid + QStringLiteral("&pbid=0"),
         TTr64Error::TKind::Unreachable},
        {base + QStringLiteral("/calllist.lua?sid=0000000000000000"), TTr64Error::TKind::NotTr64},
        {QStringLiteral("ftp://127.0.0.1/phonebook.lua?sid=") + sid, TTr64Error::TKind::NotTr64},
    };
    for (const auto &[url, kind] : rows) {
        try {
            client.Download(url);
            ADD_FAILURE() << "no error for " << url.toStdString();
        } catch (const TTr64Error &error) {
            EXPECT_EQ(error.Kind(), kind) << error.Message().toStdString();
            // Even when the URL itself carries the real session id, no message may contain it.
            EXPECT_FALSE(error.Message().contains(sid)) << error.Message().toStdString();
        }
    }
}

TEST(Tr64Texts, SessionIdsAreCutFromMessages)
{
    // The value after sid= or SID= is replaced by an ellipsis up to the next & or space. Other
    // parameters and the text around them stay as they are.
    EXPECT_EQ(router::WithoutSessionId(QStringLiteral("http://h/a.lua?sid=12ab&pbid=0 and /b?x=1&SID=9")),
              QStringLiteral("http://h/a.lua?sid=…&pbid=0 and /b?x=1&SID=…"));
}

} // namespace
