// The router status readers of the window: status page, IP-echo page, box information,
// rating answer and traffic file.

#include <QDir>
#include <QFile>

#include "TCallPresenter.h"
#include "TCodePage.h"
#include "TError.h"
#include "TForm1.h"
#include "TFuzzWorld.h"
#include "TRouterPanel.h"
#include "TStatusTexts.h"
#include "TWindowContext.h"

int FuzzStatusPage(const uint8_t *aData, size_t aSize)
{
    const QString page = platform::AnsiToString(FuzzBytes(aData, aSize));
    QString laufzeit;
    QString boxstarts;
    try {
        shell::StatusPageTexts(page, laufzeit, boxstarts);
    } catch (const TError &) {
        // no number where the page should hold one: raised on purpose
    }
    shell::feld_lesen(page, QStringLiteral("-"), 2);
    shell::tag_auslesen(page, QStringLiteral("<NewUptime>"));
    return 0;
}

int FuzzIpEcho(const uint8_t *aData, size_t aSize)
{
    shell::ExternalAddressIn(platform::AnsiToString(FuzzBytes(aData, aSize)));
    return 0;
}

int FuzzBoxInfo(const uint8_t *aData, size_t aSize)
{
    TFuzzWorld &world = TFuzzWorld::Instance();
    world.ServeBody("/jason_boxinfo.xml", FuzzBytes(aData, aSize), "text/xml");
    try {
        world.Form().fritzxml_auslesen();
    } catch (const TError &) {
        // not XML, or not the router's: raised on purpose
    }
    world.ForgetOperations();
    return 0;
}

int FuzzRating(const uint8_t *aData, size_t aSize)
{
    TFuzzWorld &world = TFuzzWorld::Instance();
    world.ServeBody("/basic/num/0301234567", FuzzBytes(aData, aSize), "text/xml");
    try {
        world.Form().Calls().xml_auslesen(QStringLiteral("0301234567"));
    } catch (const TError &) {
        // not XML, a score that is no number, a picture that does not decode
    }
    world.ForgetOperations();
    return 0;
}

int FuzzTrafficFile(const uint8_t *aData, size_t aSize)
{
    TFuzzWorld &world = TFuzzWorld::Instance();
    const QString before = QDir::currentPath();
    // the traffic file is read from the current folder
    QDir::setCurrent(world.Folder());
    QFile file(QStringLiteral("fritz_test.txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(FuzzBytes(aData, aSize));
        file.close();
        try {
            world.Form().Panel().fritzxml1_auslesen();
        } catch (const TError &) {
            // not XML, or a counter that is no number: raised on purpose
        }
    }
    QDir::setCurrent(before);
    world.TrimLog(QStringLiteral("verbrauch.txt"));
    world.ForgetOperations();
    return 0;
}
