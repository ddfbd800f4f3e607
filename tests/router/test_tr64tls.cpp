// TR-064 over TLS on the router's security port, against the simulated router on loopback:
// the certificate trusted on first use, a changed one refused before any login or action
// reaches the router, taking the new one on, the trust file's damage reported, and the
// older router without a security port still served over plain HTTP.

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
    QByteArray TrustLine(const TSimCertificate &aCertificate) const
    {
        return (Peer() + u' ' + aCertificate.Fingerprint() + u'\n').toUtf8();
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

// the key is pinned for the client's life: a certificate swapped after the check is
// refused by the handshake of the next request
TEST_F(Tr64TlsTest, AKeySwappedAfterTheCheckIsRefusedByThePin)
{
    const auto client = Client();
    client->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup"));
    QString reason;
    ASSERT_TRUE(fTls.SetCertificate(Second(), reason)) << reason.toStdString();
    fTls.Inner().ClearRequests();
    const TTr64Error error = RefusalOf([&client] { client->Call(kVoip, QStringLiteral("X_AVM-DE_DialHangup")); });
    EXPECT_EQ(error.Kind(), TTr64Error::TKind::CertificateChanged);
    EXPECT_TRUE(error.Message().contains(Second().Fingerprint())) << error.Message().toStdString();
    EXPECT_EQ(fTls.Inner().RequestCount(), 0);
    EXPECT_EQ(fSim.HangUps(), 1);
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
