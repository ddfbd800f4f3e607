// The router object's readers: session pages and login answers of both schemes, query
// answers and ring block pages.

#include "TCodePage.h"
#include "TError.h"
#include "TFritzBox.h"
#include "TFuzzWorld.h"
#include "TQueryAnswer.h"
#include "TRingBlockPage.h"

namespace {

// a router object of the older or the newer login scheme, made once and kept for the life
// of the process: destroyed at exit, it would log out of a session an input left open after
// the code page's tables, which it needs for that, are gone
TFritzBox &Box(bool aNewer)
{
    static TFritzBox *boxes[2] = {nullptr, nullptr};
    TFritzBox *&box = boxes[aNewer ? 1 : 0];
    if (!box) {
        TFuzzWorld &world = TFuzzWorld::Instance();
        world.ServeBody("/jason_boxinfo.xml",
                        "<?xml version=\"1.0\"?><j:BoxInfo xmlns:j=\"http://jason.avm.de/updatecheck/\"><j:Version>"
                            + QByteArray(aNewer ? "154.07.57" : "29.04.87") + "</j:Version></j:BoxInfo>",
                        "text/xml");
        const TFritzBoxAddress address {QStringLiteral("127.0.0.1"), world.WebPort(), world.WebPort()};
        TFritzBoxLimits limits;
        limits.Exchange.ConnectTimeoutMs = 1000;
        limits.Exchange.ExchangeTimeoutMs = 2000;
        box = new TFritzBox(address, limits, false);
        box->Init();
    }
    box->SetUsername(QStringLiteral("admin"));
    box->SetPassword(QStringLiteral("geheim"));
    return *box;
}

} // namespace

int FuzzSessionPage(const uint8_t *aData, size_t aSize)
{
    if (aSize < 1)
        return 0;
    // the first byte chooses the scheme; the rest is every answer of its login pages
    const bool newer = aData[0] & 1;
    const QByteArray page = FuzzBytes(aData + 1, aSize - 1);
    TFuzzWorld &world = TFuzzWorld::Instance();
    TFritzBox &box = Box(newer);
    world.ServeBody(newer ? "/login_sid.lua" : "/cgi-bin/webcm", page, "text/xml");
    try {
        box.Session();
        box.LogIn();
        box.UserNameList();
    } catch (const TError &) {
        // not well-formed: raised on purpose
    }
    return 0;
}

int FuzzQueryAnswer(const uint8_t *aData, size_t aSize)
{
    const TQueryAnswer answer(FuzzBytes(aData, aSize));
    qint64 count = 0;
    router::ReadPositiveCount(answer.Value(QStringLiteral("Count")), count);
    answer.Value(QStringLiteral("Name"));
    for (const TNumber &number : answer.Numbers(QStringLiteral("Number")))
        static_cast<void>(number._Type.toLower());
    return 0;
}

int FuzzRingBlockPage(const uint8_t *aData, size_t aSize)
{
    const TNightServiceExtension value = router::ReadRingBlockPage(platform::AnsiToString(FuzzBytes(aData, aSize)));
    try {
        router::RingBlockForm(value);
    } catch (const TError &) {
        // times outside the clock: raised on purpose
    }
    return 0;
}
