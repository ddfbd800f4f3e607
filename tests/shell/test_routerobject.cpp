// The router object as the last start-up step: made once the window shows, for the router
// the settings name.

#include <functional>

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include "TFormFixture.h"
#include "TFritzBox.h"
#include "TRouterPages.h"
#include "TTr64Sim.h"
#include "TWaitFor.h"

namespace {

class StartupRouterObject : public TFormFixture
{
protected:
    // The SOAP simulator takes a free port, and the config adds it to the base fixture's router
    // settings.
    void SetUp() override
    {
        TFormFixture::SetUp();
        ASSERT_TRUE(fSoap.Start(0));
        WriteConfig(RouterSettings() + "soapport=" + QByteArray::number(fSoap.Port()) + "\r\n");
    }

    TWebSim fSoap;
    // Serves the router's pages on the base fixture's web simulator and on the SOAP simulator.
    TRouterPages fPages {fWeb, fSoap};
};

TEST_F(StartupRouterObject, IsMadeAfterTheStartForTheConfiguredRouter)
{
    TForm1 &form = MakeForm();
    // the start-up is over, and the window shows, before the router object talks to the router
    bool madeAtShow = true;
    // The flags start at values the expectations reject (true and -1), so a callback that never
    // ran fails the test too.
    int soapRequestsAtShow = -1;
    form.FormCreate([&] {
        madeAtShow = form.Fritzbox() != nullptr;
        soapRequestsAtShow = int(fSoap.Requests().size());
    });
    ASSERT_TRUE(WaitFor([&form] { return form.StartupDone(); }));
    EXPECT_FALSE(madeAtShow);
    EXPECT_EQ(soapRequestsAtShow, 0);

    // The router object appears only after start-up is done. Its values below come from the
    // simulated pages.
    ASSERT_TRUE(WaitFor([&form] { return form.Fritzbox() != nullptr; }));
    EXPECT_EQ(form.Fritzbox()->BoxInfo().Version, QStringLiteral("154.07.57"));
    EXPECT_EQ(form.Fritzbox()->Device().friendlyName, QStringLiteral("FRITZ!Box 7590"));
    EXPECT_EQ(form.Fritzbox()->DSL().LinkType, QStringLiteral("PPPoE"));
    EXPECT_EQ(form.Fritzbox()->SessionState().SID, QStringLiteral("0000000000000000"));
    // No error box may have been shown.
    EXPECT_TRUE(fWindow.Lines().filter(QStringLiteral("\"op\":\"box\"")).isEmpty());
}

TEST_F(StartupRouterObject, ANewSoapPortInTheSettingsMakesANewRouterObject)
{
    TForm1 &form = MakeForm();
    StartUp(form);
    ASSERT_TRUE(WaitFor([&form] { return form.Fritzbox() != nullptr; }));
    TWebSim web;
    TWebSim soap;
    ASSERT_TRUE(web.Start(0));
    ASSERT_TRUE(soap.Start(0));
    TRouterPages pages {web, soap};

    // Rewriting the config with the second simulator's port must replace the router object. The
    // wait checks the object's SOAP port, not just that an object exists.
    WriteConfig(RouterSettings() + "soapport=" + QByteArray::number(soap.Port()) + "\r\n");
    ASSERT_TRUE(WaitFor(
        [&form, &soap] { return form.Fritzbox() && form.Fritzbox()->Address().SoapPort == soap.Port(); }, 10000));
    EXPECT_EQ(form.Fritzbox()->Device().friendlyName, QStringLiteral("FRITZ!Box 7590"));
    // The new object has talked to the new SOAP simulator.
    EXPECT_FALSE(soap.Requests().isEmpty());
}

TEST_F(StartupRouterObject, UpnpStatusSwitchedOffLeavesTheFieldsEmptyWithoutABox)
{
    // With UPnP status off, the version still comes from the box information. The description
    // fields stay empty and DescriptionNotFound is set, all without an error box.
    fPages.SetUpnpStatus(false);
    TForm1 &form = MakeForm();
    StartUp(form);
    ASSERT_TRUE(WaitFor([&form] { return form.Fritzbox() != nullptr; }));
    EXPECT_EQ(form.Fritzbox()->BoxInfo().Version, QStringLiteral("154.07.57"));
    EXPECT_TRUE(form.Fritzbox()->Device().friendlyName.isEmpty());
    EXPECT_TRUE(form.Fritzbox()->DSL().LinkType.isEmpty());
    EXPECT_TRUE(form.Fritzbox()->DescriptionNotFound());
    EXPECT_TRUE(fWindow.Lines().filter(QStringLiteral("\"op\":\"box\"")).isEmpty())
        << fWindow.Lines().join(u'\n').toStdString();
}

TEST_F(StartupRouterObject, UpnpStatusSwitchedOffGivesTheTrafficOverTr64)
{
    // the router speaks TR-064 on its SOAP port, and the password is in the keyring
    TTr64Sim tr64(fSoap, "admin", "geheim");
    // The user name goes in the config, and the password in the secrets store under the router's
    // address.
    WriteConfig(RouterSettings() + "soapport=" + QByteArray::number(fSoap.Port()) + "\r\nbenutzer=admin\r\n");
    fSecrets.fSecrets.insert(QStringLiteral("router:127.0.0.1"), QStringLiteral("geheim"));
    fPages.SetUpnpStatus(false);
    TForm1 &form = MakeForm();
    StartUp(form);
    ASSERT_TRUE(WaitFor([&form] { return form.Fritzbox() != nullptr; }));
    ASSERT_TRUE(form.Fritzbox()->DescriptionNotFound());
    // the access type comes from GetAddonInfos over TR-064
    ASSERT_TRUE(
        WaitFor([this] { return !fWindow.Lines().filter(QStringLiteral("WANAccessType: DSL")).isEmpty(); }, 10000))
        << fWindow.Lines().join(u'\n').toStdString();
    EXPECT_TRUE(fWindow.Lines().filter(QStringLiteral("\"op\":\"box\"")).isEmpty())
        << fWindow.Lines().join(u'\n').toStdString();
    // The traffic is also written to verbrauch.txt in the program folder.
    EXPECT_TRUE(QFile::exists(fHome.filePath(QStringLiteral("verbrauch.txt"))));
}

TEST_F(StartupRouterObject, WithoutAPasswordTheTrafficStaysEmptyAndNothingIsSaid)
{
    // The simulator expects credentials, but none are stored, so no traffic query is made.
    TTr64Sim tr64(fSoap, "admin", "geheim");
    fPages.SetUpnpStatus(false);
    TForm1 &form = MakeForm();
    StartUp(form);
    ASSERT_TRUE(WaitFor([&form] { return form.Fritzbox() != nullptr; }));
    // the keyring's answer was queued when the router object came; a step queued after it
    // runs once that answer is handled
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    ASSERT_TRUE(WaitFor([&handled] { return handled; }));
    for (const TWebRequest &request : fSoap.Requests())
        EXPECT_FALSE(request.Raw.contains("urn:dslforum-org:service:WANCommonInterfaceConfig"));
    // Neither an access type nor any TR-064 message may reach the window.
    EXPECT_TRUE(fWindow.Lines().filter(QStringLiteral("WANAccessType: ")).filter(QStringLiteral("DSL")).isEmpty());
    EXPECT_TRUE(fWindow.Lines().filter(QStringLiteral("TR-064")).isEmpty())
        << fWindow.Lines().join(u'\n').toStdString();
}

TEST_F(StartupRouterObject, ABadDescriptionShowsTheErrorBoxAndTheWindowGoesOn)
{
    // The description is cut off mid-document, so parsing it fails.
    fPages.SetDescriptionText(QByteArray("<?xml version=\"1.0\"?>\r\n<root><device>"));
    TForm1 &form = MakeForm();
    StartUp(form);
    ASSERT_TRUE(WaitFor([this] { return !fWindow.Lines().filter(QStringLiteral("\"kind\":\"error\"")).isEmpty(); }));
    // After the error, no router object exists.
    EXPECT_EQ(form.Fritzbox(), nullptr);

    // A call line afterwards still ends in a balloon, which shows the window keeps working.
    fRouter.Broadcast("d;DISCONNECT;0;5;");
    EXPECT_TRUE(WaitFor([this] { return fWindow.Lines().last().contains(QStringLiteral("\"balloon\"")); }));
}

// Router answers past the XML bounds (100,000 nested or 200,000 unclosed elements, which once
// held the program for 25 s and more than 150 s) are refused with the reader's usual error,
// by the window's own box information reader or by the router object, and the window goes on.
struct TDeepAnswerCase
{
    // fServe sets up the oversized answer on the pages before the form starts.
    const char *fName;
    std::function<void(TRouterPages &)> fServe;
    const char *fSource; ///< the start of the error text up to the line
};

class StartupRouterObjectDeepAnswer : public StartupRouterObject, public testing::WithParamInterface<TDeepAnswerCase>
{};

TEST_P(StartupRouterObjectDeepAnswer, IsRefusedWithTheUsualErrorBox)
{
    GetParam().fServe(fPages);
    TForm1 &form = MakeForm();
    StartUp(form);
    const QString bound = QStringLiteral("Das Dokument ist tiefer als 256 Ebenen verschachtelt.");
    const QString source = QString::fromUtf8(GetParam().fSource);
    const auto refusal = [this, &bound, &source] {
        for (const QJsonObject &box : JsonOperations("box")) {
            const QString text = box.value(QStringLiteral("text")).toString();
            const qsizetype line = text.indexOf(QStringLiteral(", Zeile 1, Spalte "));
            if (line > 0 && text.left(line).remove(QRegularExpression(QStringLiteral("\\d+"))) == source
                && text.endsWith(bound))
                return box;
        }
        return QJsonObject();
    };
    ASSERT_TRUE(WaitFor([&refusal] { return !refusal().isEmpty(); })) << fWindow.Lines().join(u'\n').toStdString();
    EXPECT_EQ(refusal().value(QStringLiteral("kind")).toString(), QStringLiteral("error"));
    // The router object may be created and then dropped, so the test waits for it to be absent
    // rather than checking once.
    ASSERT_TRUE(WaitFor([&form] { return form.Fritzbox() == nullptr; }));
    EXPECT_EQ(form.Fritzbox(), nullptr);

    // Clearing the window means the balloon check sees only what follows the call line.
    fWindow.Clear();
    fRouter.Broadcast("d;DISCONNECT;0;5;");
    EXPECT_TRUE(WaitFor([this] { return !JsonOperations("balloon").isEmpty(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, StartupRouterObjectDeepAnswer,
    testing::Values(TDeepAnswerCase {"NestedBoxInformation",
                                     [](TRouterPages &aPages) {
                                         // The element is opened 100,000 times and then closed
                                         // 100,000 times, which nests far past the 256-level
                                         // bound.
                                         aPages.SetBoxInfoText("<?xml version=\"1.0\"?>"
                                                               + QByteArray("<j:BoxInfo>").repeated(100000)
                                                               + QByteArray("</j:BoxInfo>").repeated(100000));
                                     },
                                     "XML-Fehler in jason_boxinfo.xml von ..."},
                    TDeepAnswerCase {"UnclosedDescription",
                                     [](TRouterPages &aPages) {
                                         // Opens 200,000 elements and closes none.
                                         aPages.SetDescriptionText("<root>"
                                                                   + QByteArray("<device a=\"1\">").repeated(200000));
                                     },
                                     "XML-Fehler in der Antwort von ...:/igddesc.xml"}),
    [](const testing::TestParamInfo<TDeepAnswerCase> &aInfo) { return std::string(aInfo.param.fName); });

} // namespace
