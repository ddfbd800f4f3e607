// The router object as the last start-up step: made once the window shows, for the router
// the settings name.

#include <gtest/gtest.h>

#include "TFormFixture.h"
#include "TFritzBox.h"
#include "TRouterPages.h"
#include "TWaitFor.h"

namespace {

class StartupRouterObject : public TFormFixture
{
protected:
    void SetUp() override
    {
        TFormFixture::SetUp();
        ASSERT_TRUE(fSoap.Start(0));
        WriteConfig(RouterSettings() + "soapport=" + QByteArray::number(fSoap.Port()) + "\r\n");
    }

    TWebSim fSoap;
    TRouterPages fPages{fWeb, fSoap};
};

TEST_F(StartupRouterObject, IsMadeAfterTheStartForTheConfiguredRouter)
{
    TForm1 &form = MakeForm();
    form.FormCreate();
    // the creation handler returns before the router object talks to the router
    EXPECT_EQ(form.Fritzbox(), nullptr);
    EXPECT_TRUE(fSoap.Requests().isEmpty());

    ASSERT_TRUE(WaitFor([&form] { return form.Fritzbox() != nullptr; }));
    EXPECT_EQ(form.Fritzbox()->BoxInfo().Version, QStringLiteral("154.07.57"));
    EXPECT_EQ(form.Fritzbox()->Device().friendlyName, QStringLiteral("FRITZ!Box 7590"));
    EXPECT_EQ(form.Fritzbox()->DSL().LinkType, QStringLiteral("PPPoE"));
    EXPECT_EQ(form.Fritzbox()->SessionState().SID, QStringLiteral("0000000000000000"));
    EXPECT_TRUE(fWindow.Lines().filter(QStringLiteral("\"op\":\"box\"")).isEmpty());
}

TEST_F(StartupRouterObject, UpnpStatusSwitchedOffLeavesTheFieldsEmptyWithoutABox)
{
    fPages.SetUpnpStatus(false);
    TForm1 &form = MakeForm();
    form.FormCreate();
    ASSERT_TRUE(WaitFor([&form] { return form.Fritzbox() != nullptr; }));
    EXPECT_EQ(form.Fritzbox()->BoxInfo().Version, QStringLiteral("154.07.57"));
    EXPECT_TRUE(form.Fritzbox()->Device().friendlyName.isEmpty());
    EXPECT_TRUE(form.Fritzbox()->DSL().LinkType.isEmpty());
    EXPECT_TRUE(form.Fritzbox()->DescriptionNotFound());
    EXPECT_TRUE(fWindow.Lines().filter(QStringLiteral("\"op\":\"box\"")).isEmpty()) << fWindow.Lines().join(u'\n').toStdString();
}

TEST_F(StartupRouterObject, ABadDescriptionShowsTheErrorBoxAndTheWindowGoesOn)
{
    fPages.SetDescriptionText(QByteArray("<?xml version=\"1.0\"?>\r\n<root><device>"));
    TForm1 &form = MakeForm();
    form.FormCreate();
    ASSERT_TRUE(WaitFor([this] { return !fWindow.Lines().filter(QStringLiteral("\"kind\":\"error\"")).isEmpty(); }));
    EXPECT_EQ(form.Fritzbox(), nullptr);

    fRouter.Broadcast("d;DISCONNECT;0;5;");
    EXPECT_TRUE(WaitFor([this] { return fWindow.Lines().last().contains(QStringLiteral("\"balloon\"")); }));
}

} // namespace
