// TR-064 over TLS on the router's security port, against the simulated router on loopback:
// the certificate trusted on first use for the router's host, a changed one refused on any
// port before any login or action reaches the router, taking the new one on, older per-port
// lines of the trust file, the trust file's damage reported, the question for the port
// with the login when the router wants it and its failures never taken as "no TLS", and
// the older router without a security port still served over plain HTTP, said once.

#include <functional>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TReservedPort.h"
#include "TTestFiles.h"
#include "TTlsFront.h"
#include "TTr64Client.h"
#include "TTr64Sim.h"
#include "TTr64Trust.h"
#include "TWebSim.h"

namespace {

const QString kOnTel = QString::fromUtf8(TTr64Sim::kOnTel);
const QString kVoip = QString::fromUtf8(TTr64Sim::kVoip);

// made once: a key per certificate takes a moment, and two are all the tests need
const TSimCertificate &First()
{
    static const TSimCertificate certificate = TSimCertificate::Generate();
    return certificate;
}

const TSimCertificate &Second()
{
    static const TSimCertificate certificate = TSimCertificate::Generate();
    return certificate;
}

class Tr64TlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fFolder.isValid());
        ASSERT_FALSE(First().Fingerprint().isEmpty());
        ASSERT_NE(First().Fingerprint(), Second().Fingerprint());
        ASSERT_TRUE(fSoap.Start(0));
        fSim.ServeAlsoOn(fTls.Inner());
        QString reason;
        ASSERT_TRUE(fTls.Start(0, First(), reason)) << reason.toStdString();
        fSim.SetSecurityPort(fTls.Port());
    }

    std::unique_ptr<TTr64Client> Client(const QString &aPassword = QStringLiteral("geheim")) const
    {
        TClientLimits limits;
        limits.ConnectTimeoutMs = 2000;
        limits.ExchangeTimeoutMs = 5000;
        limits.MaxAnswerBytes = 1 << 20;
        return std::make_unique<TTr64Client>(QStringLiteral("127.0.0.1"), fSoap.Port(), QStringLiteral("admin"),
                                             aPassword, TrustFile(), limits);
    }

    QString TrustFile() const { return fFolder.filePath(QStringLiteral("tr64-trust.txt")); }
    QString Peer() const { return QStringLiteral("127.0.0.1:") + QString::number(fTls.Port()); }
    /// The line the trust file holds for the router: its host and the port the certificate
    /// was seen on (the TLS front's unless aPort names another), in the form every version
    /// reads.
    QByteArray TrustLine(const TSimCertificate &aCertificate, int aPort = 0) const
    {
        return "127.0.0.1:" + QByteArray::number(aPort > 0 ? aPort : fTls.Port()) + ' '
            + aCertificate.Fingerprint().toUtf8() + '\n';
    }

    // whether any request on the plain SOAP port carried a digest login
    bool PlainPortSawALogin() const
    {
        for (const TWebRequest &request : fSoap.Requests()) {
            if (!request.Header("Authorization").isEmpty())
                return true;
        }
        return false;
    }

    TTr64Error RefusalOf(const std::function<void()> &aAction) const
    {
        try {
            aAction();
        } catch (const TTr64Error &error) {
            return error;
        }
        ADD_FAILURE() << "no error raised";
        return TTr64Error(TTr64Error::TKind::NotTr64, QString());
    }

    QTemporaryDir fFolder;
    TWebSim fSoap;
    TTlsFront fTls;
    TTr64Sim fSim {fSoap, "admin", "geheim"};
};

TEST_F(Tr64TlsTest, FirstUseStoresTheFingerprintAndRunsActionsAndDownloadsOverTls)
{
    const auto client = Client();
    const QString url =
        client->Call(kOnTel, QStringLiteral("GetPhonebook"), {{QStringLiteral("NewPhonebookID"), QStringLiteral("1")}})
            .value(QStringLiteral("NewPhonebookURL"));
    EXPECT_TRUE(client->UsesTls());
    EXPECT_EQ(client->BaseUrl(), QStringLiteral("https://") + Peer());
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://") + Peer())) << url.toStdString();
    EXPECT_EQ(client->Download(url), TTr64Sim::DefaultPhonebooks().at(1).Xml);

    EXPECT_TRUE(ReadFileBytes(TrustFile()).endsWith(TrustLine(First()))) << ReadFileBytes(TrustFile()).toStdString();
    // the action, its login and the download came over TLS; the plain port saw the
    // description and the question for the security port, and no login
    QList<QByteArray> secure;
    for (const TWebRequest &request : fTls.Inner().Requests())
        secure.append(request.Path);
    ASSERT_EQ(secure, (QList<QByteArray> {"/upnp/control/x_contact", "/upnp/control/x_contact", "/phonebook.lua"}));
    EXPECT_FALSE(fTls.Inner().Requests().at(1).Header("Authorization").isEmpty());
    EXPECT_FALSE(PlainPortSawALogin());
    EXPECT_EQ(fSoap.RequestCount(), 2);
}

TEST_F(Tr64TlsTest, TheSameCertificateAgainIsAccepted)
{
    Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialNumber"),
                   {{QStringLiteral("NewX_AVM-DE_PhoneNumber"), QStringLiteral("1")}});
    const QByteArray trusted = ReadFileBytes(TrustFile());
    Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialNumber"),
                   {{QStringLiteral("NewX_AVM-DE_PhoneNumber"), QStringLiteral("2")}});
    EXPECT_EQ(fSim.DialledNumbers(), (QList<QByteArray> {"1", "2"}));
    EXPECT_EQ(ReadFileBytes(TrustFile()), trusted);
}

TEST_F(Tr64TlsTest, AChangedCertificateIsRefusedUntilItIsTrusted)
{
    Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    QString reason;
    ASSERT_TRUE(fTls.SetCertificate(Second(), reason)) << reason.toStdString();
    fTls.Inner().ClearRequests();
    const int accepted = fTls.AcceptCount();
    const int handshakes = fTls.Handshakes();
    const int relayed = fTls.Inner().AcceptCount();

    const auto refused = Client();
    const TTr64Error error = RefusalOf([&refused] {
        refused->Call(kVoip, QStringLiteral("X_AVM-DE_DialNumber"),
                      {{QStringLiteral("NewX_AVM-DE_PhoneNumber"), QStringLiteral("110")}});
    });
    EXPECT_EQ(error.Kind(), TTr64Error::TKind::CertificateChanged);
    EXPECT_EQ(error.Message(),
              QStringLiteral("Das Zertifikat des Routers ") + Peer() + QStringLiteral(" hat sich geändert (SHA-256 ")
                  + Second().Fingerprint()
                  + QStringLiteral("). Wenn der Router neu eingerichtet wurde, mit „tonwacht-box trust“ "
                                   "das neue Zertifikat annehmen."));
    // what it showed goes along as data, for a window that offers to trust it
    EXPECT_EQ(error.ShownFingerprint(), Second().Fingerprint());
    EXPECT_EQ(error.ShownPort(), fTls.Port());
    // one connection, refused inside its handshake: no fetch of its own before, none for the
    // message after, and nothing reached the server behind the TLS port
    EXPECT_EQ(fTls.AcceptCount(), accepted + 1);
    EXPECT_EQ(fTls.Handshakes(), handshakes);
    EXPECT_EQ(fTls.Inner().AcceptCount(), relayed);
    // the router showed its certificate and heard nothing more: no login, no action
    EXPECT_EQ(fTls.Inner().RequestCount(), 0);
    EXPECT_TRUE(fSim.DialledNumbers().isEmpty());
    EXPECT_FALSE(PlainPortSawALogin());
    EXPECT_TRUE(ReadFileBytes(TrustFile()).endsWith(TrustLine(First())));

    EXPECT_EQ(Client()->TrustCurrentCertificate(), Second().Fingerprint());
    EXPECT_EQ(fTls.Inner().RequestCount(), 0) << "trusting sends nothing over TLS";
    const QByteArray trusted = ReadFileBytes(TrustFile());
    EXPECT_TRUE(trusted.endsWith(TrustLine(Second())));
    EXPECT_FALSE(trusted.contains(First().Fingerprint().toUtf8())) << "the old certificate is replaced";
    Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialNumber"),
                   {{QStringLiteral("NewX_AVM-DE_PhoneNumber"), QStringLiteral("112")}});
    EXPECT_EQ(fSim.DialledNumbers(), QList<QByteArray> {"112"});
}

// the certificate is checked in every handshake of the client's life: one swapped after the
// first check is refused by the handshake of the next connection (the router restarting its
// TLS service closes the kept one)
TEST_F(Tr64TlsTest, AKeySwappedAfterTheCheckIsRefusedByThePin)
{
    const auto client = Client();
    client->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    QString reason;
    ASSERT_TRUE(fTls.SetCertificate(Second(), reason)) << reason.toStdString();
    fTls.DropConnections();
    fTls.Inner().ClearRequests();
    const TTr64Error error = RefusalOf([&client] { client->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup")); });
    EXPECT_EQ(error.Kind(), TTr64Error::TKind::CertificateChanged);
    EXPECT_TRUE(error.Message().contains(Second().Fingerprint())) << error.Message().toStdString();
    EXPECT_EQ(error.ShownFingerprint(), Second().Fingerprint());
    EXPECT_EQ(error.ShownPort(), fTls.Port());
    EXPECT_EQ(fTls.Inner().RequestCount(), 0);
    EXPECT_EQ(fSim.HangUps(), 1);
}

// ---- one connection per command -----------------------------------------------------------

struct TConnectionRow : TNamedRow<TConnectionRow>
{
    bool Trusted;   ///< the trust file holds the router's certificate before the command
    int Handshakes; ///< TLS handshakes of the whole command
};

class Tr64ConnectionTest : public Tr64TlsTest, public ::testing::WithParamInterface<TConnectionRow>
{};

// what `tonwacht-box phonebooks` and `calls` ask of one client: the list of books, each
// book's address and file, the call list's address and file, the first action's login
// round (401, then the request again) included
TEST_P(Tr64ConnectionTest, ACommandKeepsOneConnectionPerPort)
{
    const TConnectionRow &row = GetParam();
    if (row.Trusted) {
        ASSERT_TRUE(WriteFileBytes(TrustFile(), TrustLine(First())));
    }
    const auto client = Client();
    const QStringList ids =
        client->Call(kOnTel, QStringLiteral("GetPhonebookList")).value(QStringLiteral("NewPhonebookList")).split(u',');
    ASSERT_EQ(ids.size(), 2);
    for (const QString &id : ids) {
        const QString url =
            client->Call(kOnTel, QStringLiteral("GetPhonebook"), {{QStringLiteral("NewPhonebookID"), id}})
                .value(QStringLiteral("NewPhonebookURL"));
        EXPECT_FALSE(client->Download(url).isEmpty()) << id.toStdString();
    }
    const QString calls = client->Call(kOnTel, QStringLiteral("GetCallList")).value(QStringLiteral("NewCallListURL"));
    EXPECT_FALSE(client->Download(calls).isEmpty());

    // the first use fetches the certificate by a handshake of its own before the requests
    EXPECT_EQ(fTls.Handshakes(), row.Handshakes);
    EXPECT_EQ(fTls.AcceptCount(), row.Handshakes);
    EXPECT_EQ(fTls.Inner().AcceptCount(), row.Handshakes);
    EXPECT_EQ(fTls.Inner().RequestCount(), 1 + 1 + 2 * 2 + 2);
    // the description and the question for the security port
    EXPECT_EQ(fSoap.AcceptCount(), 1);
    EXPECT_EQ(fSoap.RequestCount(), 2);
}

const TConnectionRow kConnectionRows[] = {
    {"Trusted", true, 1},
    {"FirstUse", false, 2},
};

INSTANTIATE_TEST_SUITE_P(Tr64, Tr64ConnectionTest, ::testing::ValuesIn(kConnectionRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// a kept connection the router closed while idle is opened again, checked again
TEST_F(Tr64TlsTest, AConnectionTheRouterClosedIsOpenedAgain)
{
    const auto client = Client();
    client->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    fTls.DropConnections();
    client->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    EXPECT_EQ(fSim.HangUps(), 2);
    // the first use's fetch, then one for each connection
    EXPECT_EQ(fTls.Handshakes(), 3);
}

TEST_F(Tr64TlsTest, ARouterWithoutSecurityPortStaysOnPlainHttp)
{
    fSim.SetSecurityPort(0);
    const auto client = Client();
    client->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    EXPECT_FALSE(client->UsesTls());
    EXPECT_EQ(fSim.HangUps(), 1);
    EXPECT_EQ(fTls.Handshakes(), 0);
    EXPECT_FALSE(QFile::exists(TrustFile()));
    EXPECT_EQ(RefusalOf([this] { Client()->TrustCurrentCertificate(); }).Kind(), TTr64Error::TKind::MissingService);
}

// once trusted over TLS, a router that names no security port any more gets no login over
// plain HTTP: that answer may come from somebody else on the way
TEST_F(Tr64TlsTest, ATrustedRouterThatDropsTlsGetsNoPlainLogin)
{
    Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    fSim.SetSecurityPort(0);
    const TTr64Error error = RefusalOf([this] { Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup")); });
    EXPECT_EQ(error.Kind(), TTr64Error::TKind::CertificateChanged);
    EXPECT_TRUE(error.Message().contains(Peer() + QStringLiteral(" aus ") + TrustFile()))
        << error.Message().toStdString();
    // no certificate was shown: nothing to offer for trust
    EXPECT_EQ(error.ShownFingerprint(), QString());
    EXPECT_FALSE(PlainPortSawALogin());
    EXPECT_EQ(fSim.HangUps(), 1);
}

// a security port that cannot be reached, or is no port, is a failure, never a reason to
// fall back to plain HTTP with the login
TEST_F(Tr64TlsTest, ASecurityPortThatDoesNotWorkIsNoReasonForPlainHttp)
{
    TReservedPort nobody;
    const std::pair<int, TTr64Error::TKind> rows[] = {{nobody.Port(), TTr64Error::TKind::Unreachable},
                                                      {70000, TTr64Error::TKind::NotTr64}};
    for (const auto &[port, kind] : rows) {
        fSim.SetSecurityPort(port);
        const TTr64Error error = RefusalOf([this] { Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup")); });
        EXPECT_EQ(error.Kind(), kind) << error.Message().toStdString();
        EXPECT_TRUE(error.Message().contains(QString::number(port))) << error.Message().toStdString();
    }
    EXPECT_FALSE(PlainPortSawALogin());
    EXPECT_EQ(fSim.HangUps(), 0);
}

TEST_F(Tr64TlsTest, TrustingKeepsTheOtherLinesOfTheFile)
{
    const QByteArray other =
        "# eigene Notiz\n192.0.2.1:49443 "
        "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF\n";
    ASSERT_TRUE(WriteFileBytes(TrustFile(), other + TrustLine(Second())));
    EXPECT_EQ(Client()->TrustCurrentCertificate(), First().Fingerprint());
    EXPECT_EQ(ReadFileBytes(TrustFile()), other + TrustLine(First()));
}

// ---- the pin belongs to the router -----------------------------------------------------

// a second TLS port of the same simulated router, with a certificate of its own: what a
// router (or somebody answering on its SOAP port) names when it names another port
class Tr64OtherPortTest : public Tr64TlsTest
{
protected:
    void StartOther(const TSimCertificate &aCertificate)
    {
        fSim.ServeAlsoOn(fOther.Inner());
        QString reason;
        ASSERT_TRUE(fOther.Start(0, aCertificate, reason)) << reason.toStdString();
    }

    bool OtherPortSawALogin()
    {
        for (const TWebRequest &request : fOther.Inner().Requests()) {
            if (!request.Header("Authorization").isEmpty())
                return true;
        }
        return false;
    }

    TTlsFront fOther;
};

TEST_F(Tr64OtherPortTest, AnotherPortWithAnotherCertificateIsRefusedBeforeAnyLogin)
{
    StartOther(Second());
    Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    ASSERT_TRUE(ReadFileBytes(TrustFile()).endsWith(TrustLine(First())));

    fSim.SetSecurityPort(fOther.Port());
    const TTr64Error error = RefusalOf([this] {
        Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialNumber"),
                       {{QStringLiteral("NewX_AVM-DE_PhoneNumber"), QStringLiteral("110")}});
    });
    const QString other = QStringLiteral("127.0.0.1:") + QString::number(fOther.Port());
    EXPECT_EQ(error.Kind(), TTr64Error::TKind::CertificateChanged);
    EXPECT_EQ(error.Message(),
              QStringLiteral("Das Zertifikat des Routers ") + other + QStringLiteral(" hat sich geändert (SHA-256 ")
                  + Second().Fingerprint()
                  + QStringLiteral("). Wenn der Router neu eingerichtet wurde, mit „tonwacht-box trust“ "
                                   "das neue Zertifikat annehmen."));
    EXPECT_EQ(error.ShownFingerprint(), Second().Fingerprint());
    EXPECT_EQ(error.ShownPort(), fOther.Port());
    // the other port showed its certificate (the message names it) and heard nothing: no
    // login, no action
    EXPECT_EQ(fOther.Inner().RequestCount(), 0);
    EXPECT_TRUE(fSim.DialledNumbers().isEmpty());
    EXPECT_FALSE(PlainPortSawALogin());
    EXPECT_TRUE(ReadFileBytes(TrustFile()).endsWith(TrustLine(First())));

    // trust takes the other port's certificate for the router: one line, the host's
    EXPECT_EQ(Client()->TrustCurrentCertificate(), Second().Fingerprint());
    const QByteArray trusted = ReadFileBytes(TrustFile());
    EXPECT_TRUE(trusted.endsWith(TrustLine(Second(), fOther.Port()))) << trusted.toStdString();
    EXPECT_EQ(trusted.count("127.0.0.1"), 1) << trusted.toStdString();
    Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialNumber"),
                   {{QStringLiteral("NewX_AVM-DE_PhoneNumber"), QStringLiteral("112")}});
    EXPECT_EQ(fSim.DialledNumbers(), QList<QByteArray> {"112"});
    EXPECT_TRUE(OtherPortSawALogin());
}

TEST_F(Tr64OtherPortTest, TheRoutersCertificateOnAnotherPortIsTheSameTrust)
{
    StartOther(First());
    Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    const QByteArray trusted = ReadFileBytes(TrustFile());
    fSim.SetSecurityPort(fOther.Port());
    Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    EXPECT_EQ(fSim.HangUps(), 2);
    EXPECT_EQ(fOther.Inner().RequestCount(), 2);
    EXPECT_EQ(ReadFileBytes(TrustFile()), trusted) << "nothing new to trust";
}

// a trust file with lines of other ports, several lines of a host or a line without a port:
// the lines count for their host whatever the port; trusting anew leaves one line for the host
struct TOlderFileRow : TNamedRow<TOlderFileRow>
{
    QByteArray Content; ///< "{1}" and "{2}" stand for the first and second fingerprint, "{P}" for the TLS port
    bool Accepted;      ///< the router showing the first certificate is served
    QByteArray After;   ///< the file after trusting the first certificate anew
};

class Tr64OlderTrustFileTest : public Tr64TlsTest, public ::testing::WithParamInterface<TOlderFileRow>
{
protected:
    QByteArray Filled(QByteArray aText) const
    {
        return aText.replace("{1}", First().Fingerprint().toUtf8())
            .replace("{2}", Second().Fingerprint().toUtf8())
            .replace("{P}", QByteArray::number(fTls.Port()));
    }
};

TEST_P(Tr64OlderTrustFileTest, CountsForTheHost)
{
    const TOlderFileRow &row = GetParam();
    ASSERT_TRUE(WriteFileBytes(TrustFile(), Filled(row.Content)));
    if (row.Accepted) {
        Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
        EXPECT_EQ(fSim.HangUps(), 1);
    } else {
        EXPECT_EQ(RefusalOf([this] { Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup")); }).Kind(),
                  TTr64Error::TKind::CertificateChanged);
        EXPECT_EQ(fTls.Inner().RequestCount(), 0);
        EXPECT_EQ(ReadFileBytes(TrustFile()), Filled(row.Content));
    }
    EXPECT_EQ(Client()->TrustCurrentCertificate(), First().Fingerprint());
    EXPECT_EQ(ReadFileBytes(TrustFile()), Filled(row.After));
}

const TOlderFileRow kOlderFileRows[] = {
    {"PortLineOfAnotherPort", "127.0.0.1:1 {1}\n", true, "127.0.0.1:{P} {1}\n"},
    {"PortLineWithAnotherCertificate", "127.0.0.1:1 {2}\n", false, "127.0.0.1:{P} {1}\n"},
    {"HostLineWithAnotherCertificate", "127.0.0.1 {2}\n", false, "127.0.0.1:{P} {1}\n"},
    // every line of the host goes but the first, whose place the new one takes
    {"SeveralLinesOfTheHost", "# Notiz\n127.0.0.1:1 {2}\n127.0.0.2 {2}\n127.0.0.1:2 {1}\n127.0.0.1 {2}\n", true,
     "# Notiz\n127.0.0.1:{P} {1}\n127.0.0.2 {2}\n"},
    // other hosts, even with a host name that begins the same, do not count
    {"OtherHostsOnly", "127.0.0.10 {2}\n127.0.0.2:1 {2}\n[::1]:1 {2}\n", true,
     "127.0.0.10 {2}\n127.0.0.2:1 {2}\n[::1]:1 {2}\n127.0.0.1:{P} {1}\n"},
};

INSTANTIATE_TEST_SUITE_P(Tr64, Tr64OlderTrustFileTest, ::testing::ValuesIn(kOlderFileRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// ---- the question for the security port ---------------------------------------------------

TEST_F(Tr64TlsTest, ASecurityPortQuestionThatWantsTheLoginGetsIt)
{
    fSim.SetSecurityPortLogin(true);
    const auto client = Client();
    int notices = 0;
    client->SetPlainNotice([&notices] { ++notices; });
    client->Call(kVoip, QStringLiteral("X_AVM-DE_DialNumber"),
                 {{QStringLiteral("NewX_AVM-DE_PhoneNumber"), QStringLiteral("**610")}});
    EXPECT_TRUE(client->UsesTls());
    EXPECT_FALSE(client->OffersNoTls());
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(fSim.DialledNumbers(), QList<QByteArray> {"**610"});
    // on the plain port only the question for the port carried the login; the action went
    // over TLS
    for (const TWebRequest &request : fSoap.Requests()) {
        if (!request.Header("Authorization").isEmpty()) {
            EXPECT_TRUE(request.Header("SoapAction").endsWith("#GetSecurityPort")) << request.Raw.toStdString();
        }
    }
    EXPECT_TRUE(PlainPortSawALogin());
    ASSERT_FALSE(fTls.Inner().Requests().isEmpty());
    EXPECT_EQ(fTls.Inner().Requests().last().Path, "/upnp/control/x_voip");
    EXPECT_TRUE(ReadFileBytes(TrustFile()).endsWith(TrustLine(First())));
}

TEST_F(Tr64TlsTest, ASecurityPortQuestionRefusingThePasswordIsARefusedLogin)
{
    fSim.SetSecurityPortLogin(true);
    EXPECT_EQ(RefusalOf([this] {
                  Client(QStringLiteral("falsch"))->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
              }).Kind(),
              TTr64Error::TKind::LoginRefused);
    EXPECT_EQ(fSim.HangUps(), 0);
    EXPECT_EQ(fTls.Handshakes(), 0);
}

struct TPortQuestionRow : TNamedRow<TPortQuestionRow>
{
    std::function<TWebResponse()> Answer;
    TTr64Error::TKind Kind;
    QString Detail; ///< a piece of the message
};

class Tr64PortQuestionTest : public Tr64TlsTest, public ::testing::WithParamInterface<TPortQuestionRow>
{};

// any answer but the router's word that it knows no such action is a failure, never a
// reason to go on over plain HTTP
TEST_P(Tr64PortQuestionTest, FailsAndSendsNothingFurther)
{
    const TPortQuestionRow &row = GetParam();
    fSoap.RouteSoap("/upnp/control/deviceinfo", TTr64Sim::kDeviceInfo, "GetSecurityPort",
                    [answer = row.Answer](const TWebRequest &) { return answer(); });
    const auto client = Client();
    int notices = 0;
    client->SetPlainNotice([&notices] { ++notices; });
    const TTr64Error error = RefusalOf([&client] { client->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup")); });
    EXPECT_EQ(error.Kind(), row.Kind) << error.Message().toStdString();
    EXPECT_TRUE(error.Message().contains(row.Detail)) << error.Message().toStdString();
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(client->OffersNoTls());
    EXPECT_EQ(fSim.HangUps(), 0);
    EXPECT_EQ(fTls.Handshakes(), 0);
    EXPECT_FALSE(PlainPortSawALogin());
}

const TPortQuestionRow kPortQuestionRows[] = {
    {"Forbidden", [] { return TWebResponse::WithStatus(403, "Forbidden", "nein"); }, TTr64Error::TKind::NotTr64,
     QStringLiteral("GetSecurityPort: HTTP 403")},
    {"ServerError", [] { return TWebResponse::WithStatus(503, "Service Unavailable", ""); }, TTr64Error::TKind::NotTr64,
     QStringLiteral("HTTP 503")},
    {"FaultWithoutUpnpError",
     [] { return TWebResponse::WithStatus(500, "Internal Server Error", "<html>kaputt</html>"); },
     TTr64Error::TKind::NotTr64, QStringLiteral("ohne UPnP-Fehlercode")},
    {"NotXml", [] { return TWebResponse::Text("<s:Envelope><NewSecurityPort>49443", "text/xml"); },
     TTr64Error::TKind::NotTr64, QStringLiteral("Keine TR-064-Antwort")},
    {"NoPortInTheAnswer",
     [] {
         return TWebResponse::SoapAnswer(TTr64Sim::kDeviceInfo, "GetSecurityPort", {{"NewOther", "1"}});
     },
     TTr64Error::TKind::NotTr64, QStringLiteral("keinen gültigen Port")},
    {"ConnectionClosed", [] { return TWebResponse::CloseWithoutAnswer(); }, TTr64Error::TKind::Unreachable,
     QStringLiteral("Router nicht erreichbar")},
    {"BasicLoginOnly",
     [] {
         TWebResponse response = TWebResponse::WithStatus(401, "Unauthorized", "");
         response.Headers.append(std::make_pair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"x\"")));
         return response;
     },
     TTr64Error::TKind::LoginRefused, QStringLiteral("keine Digest-Anmeldung")},
};

INSTANTIATE_TEST_SUITE_P(Tr64, Tr64PortQuestionTest, ::testing::ValuesIn(kPortQuestionRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// a router that says it knows no GetSecurityPort is served over plain HTTP, and the client
// says so once, before anything goes there
TEST_F(Tr64TlsTest, PlainHttpIsSaidOnceBeforeTheFirstAction)
{
    fSim.SetSecurityPort(0);
    const auto client = Client();
    QList<int> requestsAtNotice;
    client->SetPlainNotice([this, &requestsAtNotice] { requestsAtNotice.append(fSoap.RequestCount()); });
    client->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    client->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    EXPECT_TRUE(client->OffersNoTls());
    // the description and the question for the port came before it; the action after
    EXPECT_EQ(requestsAtNotice, QList<int> {2});
    EXPECT_EQ(fSim.HangUps(), 2);
}

// ---- answers past a bound -----------------------------------------------------------------

enum class TOversized
{
    Challenge, ///< a digest challenge of a megabyte
    Action,    ///< an action's answer past the answer limit
    File,      ///< a phone book past the answer limit
};

struct TOversizedRow : TNamedRow<TOversizedRow>
{
    TOversized What;
    QString Message; ///< the exact message
};

class Tr64OversizedTest : public Tr64TlsTest, public ::testing::WithParamInterface<TOversizedRow>
{};

// the message names the bound, not a failure of memory or of the connection
TEST_P(Tr64OversizedTest, SaysTheRoutersAnswerIsTooLarge)
{
    const TOversizedRow &row = GetParam();
    const QByteArray big(2 * 1024 * 1024, 'x');
    switch (row.What) {
    case TOversized::Challenge:
        fTls.Inner().GuardPath("/upnp/control/x_voip", [](const TWebRequest &) -> std::optional<TWebResponse> {
            TWebResponse response = TWebResponse::WithStatus(401, "Unauthorized", "");
            response.Headers.append(
                {"WWW-Authenticate",
                 "Digest realm=\"F!Box SOAP-Auth\", nonce=\"" + QByteArray(1024 * 1024, 'n') + '"'});
            return response;
        });
        break;
    case TOversized::Action:
        fTls.Inner().RouteSoap("/upnp/control/x_voip", TTr64Sim::kVoip, "X_AVM-DE_DialHangup",
                               [big](const TWebRequest &) { return TWebResponse::Text(big, "text/xml"); });
        break;
    case TOversized::File:
        fSim.SetPhonebooks({{"Groß", big}});
        break;
    }
    const auto client = Client();
    const TTr64Error error = RefusalOf([&client, &row] {
        if (row.What == TOversized::File)
            client->Download(client
                                 ->Call(kOnTel, QStringLiteral("GetPhonebook"),
                                        {{QStringLiteral("NewPhonebookID"), QStringLiteral("0")}})
                                 .value(QStringLiteral("NewPhonebookURL")));
        else
            client->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    });
    EXPECT_EQ(error.Kind(), TTr64Error::TKind::Unreachable);
    EXPECT_EQ(error.Message(), row.Message);
}

const TOversizedRow kOversizedRows[] = {
    {"DigestChallengeOfAMegabyte", TOversized::Challenge,
     QStringLiteral("Antwort des Routers zu groß (Kopfzeile mehr als 100 KB)")},
    {"ActionAnswerPastTheLimit", TOversized::Action, QStringLiteral("Antwort des Routers zu groß (mehr als 1 MB)")},
    {"FilePastTheLimit", TOversized::File,
     QStringLiteral("Die Datei des Routers kann nicht geladen werden: Antwort des Routers zu groß (mehr als 1 MB)")},
};

INSTANTIATE_TEST_SUITE_P(Tr64, Tr64OversizedTest, ::testing::ValuesIn(kOversizedRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// ---- a damaged trust file ----------------------------------------------------------------

struct TDamagedRow : TNamedRow<TDamagedRow>
{
    QByteArray Content;
    QString Detail;
};

class Tr64DamagedTrustTest : public Tr64TlsTest, public ::testing::WithParamInterface<TDamagedRow>
{};

// reported with the file's name, left as it is, and nothing reaches the router over TLS
TEST_P(Tr64DamagedTrustTest, IsReportedAndLeftAlone)
{
    const TDamagedRow &row = GetParam();
    ASSERT_TRUE(WriteFileBytes(TrustFile(), row.Content));
    for (const bool trusting : {false, true}) {
        const TTr64Error error = RefusalOf([this, trusting] {
            if (trusting)
                Client()->TrustCurrentCertificate();
            else
                Client()->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
        });
        EXPECT_EQ(error.Kind(), TTr64Error::TKind::TrustFileBroken);
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Die Datei ") + TrustFile()))
            << error.Message().toStdString();
        EXPECT_TRUE(error.Message().contains(row.Detail)) << error.Message().toStdString();
    }
    EXPECT_EQ(ReadFileBytes(TrustFile()), row.Content);
    EXPECT_EQ(fTls.Inner().RequestCount(), 0);
}

const TDamagedRow kDamagedRows[] = {
    {"StrayLine", "127.0.0.1:49443\n", QStringLiteral("beschädigt (Zeile 1)")},
    {"ShortFingerprint", "# Kopf\n127.0.0.1:49443 AB:CD\n", QStringLiteral("beschädigt (Zeile 2)")},
    {"ThreeFields", "127.0.0.1:1 00:11 und mehr\n", QStringLiteral("beschädigt (Zeile 1)")},
    {"NotText", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11), QStringLiteral("beschädigt (kein Text)")},
    {"NotUtf8", "127.0.0.1:1 \xff\xfe\n", QStringLiteral("beschädigt (kein Text)")},
    {"TooLarge", QByteArray(router::kMaxTrustFileBytes + 1, '#'), QStringLiteral("ist zu groß")},
};

INSTANTIATE_TEST_SUITE_P(Tr64, Tr64DamagedTrustTest, ::testing::ValuesIn(kDamagedRows),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// lookups of the trust file without a router: hosts in every form the settings name them
TEST(Tr64Trust, NamesARouterByItsHostInAnyForm)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("tr64-trust.txt"));
    const QString one = First().Fingerprint();
    const QString two = Second().Fingerprint();
    const QByteArray oneBytes = one.toUtf8();
    const QByteArray twoBytes = two.toUtf8();
    ASSERT_TRUE(WriteFileBytes(path,
                               "[FD00::1]:49443 " + oneBytes + "\nfritz.box:49443 " + twoBytes.toLower() + "\nfd00::2 "
                                   + twoBytes + "\n[fd00::1]:50000 " + oneBytes + "\n"));
    const TTr64Trust trust(path);
    for (const QString &host : {QStringLiteral("fd00::1"), QStringLiteral("[fd00::1]"), QStringLiteral("FD00::1")})
        EXPECT_EQ(trust.Fingerprints(host), QStringList {one}) << host.toStdString();
    EXPECT_EQ(trust.EntriesOfHost(QStringLiteral("fd00::1")),
              (QStringList {QStringLiteral("[FD00::1]:49443"), QStringLiteral("[fd00::1]:50000")}));
    EXPECT_EQ(trust.Fingerprints(QStringLiteral("FRITZ.box")), QStringList {two});
    EXPECT_EQ(trust.Fingerprints(QStringLiteral("fd00::2")), QStringList {two}) << "an address without brackets";
    EXPECT_TRUE(trust.Fingerprints(QStringLiteral("fd00::")).isEmpty());
    EXPECT_TRUE(trust.Fingerprints(QStringLiteral("fritz")).isEmpty());

    // the router's line from now on: its host, an IPv6 address in brackets
    TTr64Trust(path).Store(QStringLiteral("FD00::1"), two);
    EXPECT_EQ(ReadFileBytes(path),
              "[fd00::1] " + twoBytes + "\nfritz.box:49443 " + twoBytes.toLower() + "\nfd00::2 " + twoBytes + "\n");
    EXPECT_EQ(trust.Fingerprints(QStringLiteral("fd00::1")), QStringList {two});
}

TEST(Tr64Trust, FingerprintAndPinOfACertificate)
{
    const QByteArray pem = First().CertificatePem;
    const qsizetype begin = pem.indexOf('\n') + 1;
    const QByteArray der = QByteArray::fromBase64(pem.mid(begin, pem.indexOf("-----END") - begin));
    EXPECT_EQ(router::CertificateFingerprint(der), First().Fingerprint());
    EXPECT_TRUE(router::PublicKeyPin(der).startsWith("sha256//"));
    EXPECT_EQ(router::PublicKeyPin(der).size(), 8 + 44);
    EXPECT_TRUE(router::PublicKeyPin("no certificate").isEmpty());
}

} // namespace
