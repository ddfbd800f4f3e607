// Takes the pictures of the README: the real window after a call, its settings dialog and its
// call list, in German or English. The window logic runs against the router simulator on
// loopback (call monitor, pages, TR-064, rating service) with a phone book that knows the
// caller; the pictures are grabbed from the widgets, so any Qt platform does (scripts/screenshots
// uses the offscreen one).
//
//   window_pictures FOLDER [de|en]
//
// Writes FOLDER/window.png, settings.png and calllist.png (window-en.png … for English).

#include <cstdio>
#include <functional>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "TCallListDialog.h"
#include "TCallMonitorSim.h"
#include "TForm1.h"
#include "TFormLimits.h"
#include "TMemorySecrets.h"
#include "TQtWindow.h"
#include "TRatingSim.h"
#include "TRouterPages.h"
#include "TSettingsDialog.h"
#include "TTestFiles.h"
#include "TTr64Sim.h"
#include "TTranslations.h"
#include "TWebSim.h"
#include "TWindowLayout.h"

namespace {

// Polls aDone and runs the event loop for up to 20 ms between checks, so sockets, timers and the
// window keep working while the caller waits; returns false once aMs (20 s by default) passes
// without aDone turning true.
bool WaitUntil(const std::function<bool()> &aDone, int aMs = 20000)
{
    const QDeadlineTimer deadline(aMs);
    while (!aDone()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Every failed step in main returns this exit code 1 after printing its reason; a wrong command
// line returns 2 instead.
int Fail(const char *aWhat)
{
    std::fprintf(stderr, "window_pictures: %s\n", aWhat);
    return 1;
}

// The image format follows the file's suffix, here always .png; on success the path goes to
// standard output, so a calling script sees each picture written.
bool Save(QWidget &aWidget, const QString &aFile)
{
    // what was laid out or repainted last is in the picture
    QCoreApplication::processEvents();
    if (!aWidget.grab().save(aFile))
        return false;
    std::printf("%s\n", QFile::encodeName(aFile).constData());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fputs("usage: window_pictures FOLDER [de|en]\n", stderr);
        return 2;
    }
    // Any third word other than "en", "fr" for example, gives the German pictures.
    const bool english = arguments.size() == 3 && arguments.at(2) == QStringLiteral("en");
    platform::InstallTranslations(english ? platform::TLanguage::English : platform::TLanguage::German);
    const QDir folder(arguments.at(1));
    const QString suffix = english ? QStringLiteral("-en.png") : QStringLiteral(".png");

    // A throwaway home, exported as TONWACHT_HOME, holds the settings files written below and is
    // deleted when main returns.
    QTemporaryDir home;
    if (!home.isValid())
        return Fail("no temporary folder");
    qputenv("TONWACHT_HOME", QFile::encodeName(home.path()));
    TCallMonitorSim router;
    TWebSim web;
    // Port 0 lets each simulator take a free port; both ports are read back into the settings file
    // below.
    if (!router.Start(0) || !web.Start(0))
        return Fail("the simulator did not start");
    // Pages, rating service and TR-064 all answer on the one web simulator, which is why webport,
    // soapport, the checkip address and tellows_host all get the same port.
    const TRouterPages pages(web, web);
    TRatingSim rating(web);
    rating.AddDemoAnswers();
    // The user and password match benutzer in the settings and the secret stored under the
    // router's address below.
    TTr64Sim tr64(web, "tonwacht", "Geheim-2026");
    // the rejected caller of the router's call list is on its barring list
    tr64.SetBarredEntries({{"", QStringLiteral("Werbung"), {QStringLiteral("0800 123456")}}});
    const QByteArray webPort = QByteArray::number(web.Port());
    // Settings lines end in CR LF; IP and port point the call monitor at the router simulator.
    if (!WriteFileBytes(home.filePath(QStringLiteral("fritz_config.cfg")),
                        "[MAIN]\r\nIP=127.0.0.1\r\nport=" + QByteArray::number(router.Port()) + "\r\nwebport=" + webPort
                            + "\r\nsoapport=" + webPort + "\r\nIP_EXTERN=http://127.0.0.1:" + webPort
                            + "/checkip\r\ntellows_host=127.0.0.1:" + webPort
                            + "\r\nbenutzer=tonwacht\r\nvorwahl=030\r\nbenachrichtigung=0\r\nsperren_ab=8\r\n")
        || !WriteFileBytes(home.filePath(QStringLiteral("fritz_telefon.cfg")),
                           "[NUMMNERN]\r\n0301234567=Anna Schmidt\r\n"))
        return Fail("the settings were not written");

    TMemorySecrets secrets;
    // The router password is found here under the address from the settings, with no desktop
    // keyring; its answer still arrives through the event loop.
    secrets.fSecrets.insert(QStringLiteral("router:127.0.0.1"), QStringLiteral("Geheim-2026"));
    TFormLimits limits;
    limits.Secrets = &secrets;
    TQtWindow window;
    TForm1 form(window, {}, limits);
    form.ReadSettings();
    // The ring is only sent once startup is done and the router simulator has accepted a
    // connection, so the window is listening for it.
    form.FormCreate([&window] { window.ShowFirstTime(); });
    if (!WaitUntil([&form] { return form.StartupDone(); })
        || !WaitUntil([&router] { return router.AcceptCount() > 0; }))
        return Fail("the window did not start");

    // A call-monitor line: the current time (so the picture shows today), RING, connection 0, the
    // caller from the phone book, the number called and the line.
    router.Broadcast(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy hh:mm:ss")).toStdString()
                     + ";RING;0;0301234567;987654;SIP0;\r\n");
    const auto *caller = window.findChild<QPlainTextEdit *>(ctl::anruferInfo);
    // The picture waits until the caller box has a second line and no call is still pending, so it
    // shows the finished result, not a half-filled one.
    if (caller == nullptr || !WaitUntil([caller] { return caller->toPlainText().contains(u'\n'); })
        || !WaitUntil([&form] { return form.CallsPending() == 0; }))
        return Fail("the call was not shown");
    if (!Save(window, folder.filePath(QStringLiteral("window") + suffix)))
        return Fail("the window's picture was not written");

    // The callback ignores the outcome; the dialog is grabbed once visible and then closed with
    // reject, so the settings file is left as written.
    window.ShowSettings(home.filePath(QStringLiteral("fritz_config.cfg")), [](bool) {});
    TSettingsDialog *settings = window.SettingsDialog();
    if (settings == nullptr || !WaitUntil([settings] { return settings->isVisible(); })
        || !Save(*settings, folder.filePath(QStringLiteral("settings") + suffix)))
        return Fail("the settings dialog's picture was not written");
    settings->reject();

    // The wait ends only when the table has at least three rows and the third row's third column
    // contains a parenthesis, which this program takes as the list being filled in.
    window.findChild<QPushButton *>(ctl::btnAnrufliste)->click();
    if (!WaitUntil([&window] {
            const TCallListDialog *list = window.CallListDialog();
            const auto *table = list != nullptr ? list->findChild<QTableWidget *>(ctl::tblAnrufe) : nullptr;
            return table != nullptr && table->rowCount() > 2 && table->item(2, 2)->text().contains(u'(');
        })
        || !Save(*window.CallListDialog(), folder.filePath(QStringLiteral("calllist") + suffix)))
        return Fail("the call list's picture was not written");

    // Finish runs before the simulators, secrets and window are destroyed in reverse order at the
    // end of main.
    form.Finish();
    return 0;
}
