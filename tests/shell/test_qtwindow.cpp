/*
 * Exercises the Qt main window of the call monitor under GoogleTest with a real QApplication: its
 * layout and focus order against the shell's control tables, labels and memo panes, message boxes,
 * the tray icon and its balloons, questions answered through callbacks, and the call list,
 * settings and about dialogs. Some tests drive TQtWindow alone, sometimes with TEventRecord
 * catching the events it reports. Others put a TForm1 behind it, so buttons and menus reach the
 * program logic, with simulated routers, web and rating services on loopback ports. Tests that
 * need the logic point TONWACHT_HOME at a temporary folder before the window and form are made,
 * and clear it at the end. Asynchronous results are awaited with WaitFor and WaitForPosted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "TCallEventData.h"
#include "TCallListTexts.h"
#include "TCallMonitorSim.h"
#include "TCallPresenter.h"
#include "TCommandLine.h"
#include "TError.h"
#include "TForm1.h"
#include "TMemorySecrets.h"
#include "TNamedRow.h"
#include "TQtWindow.h"
#include "TRatingSim.h"
#include "TReservedPort.h"
#include "TRouterPanel.h"
#include "TSettingsDialog.h"
#include "TTestFiles.h"
#include "TWaitFor.h"
#include "TWebSim.h"
#include "TWindowContext.h"
#include "TWindowEvents.h"
#include "TWindowLayout.h"

// Checks every entry of shell::WindowControls against the built window. Each named widget must
// exist and sit at the entry's left and top. Labels are compared through LabelText, so the full
// text counts even where the label shows it shortened.
TEST(QtWindow, ControlsStandAtTheirDesignPlaces)
{
    TQtWindow window;
    EXPECT_EQ(window.size(), QSize(541, 581));
    // Equal minimum and maximum sizes fix the window's size. Together with the missing maximize
    // hint, the user has no way to enlarge it.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tonwacht 1.5 für Kabel und DSL"));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);

    for (const TControlSpec &control : shell::WindowControls()) {
        const QWidget *widget = window.findChild<QWidget *>(control.fName);
        ASSERT_NE(widget, nullptr) << control.fName.toStdString();
        EXPECT_EQ(widget->pos(), QPoint(control.fLeft, control.fTop)) << control.fName.toStdString();
        // An entry with a width of zero or less leaves the size unchecked, so an entry can pin
        // only the position.
        if (control.fWidth > 0) {
            EXPECT_EQ(widget->size(), QSize(control.fWidth, control.fHeight)) << control.fName.toStdString();
        }
        if (control.fKind == TControlKind::Label) {
            // the whole text, also where the label shows it cut short
            EXPECT_EQ(window.LabelText(control.fName), control.fText);
        }
        // Only push buttons carry a caption to compare here; the memo panes are checked by name
        // after the loop.
        if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
            EXPECT_EQ(button->text(), control.fText);
        }
    }
    // The log pane starts with its design-time text rather than empty.
    EXPECT_EQ(window.findChild<QPlainTextEdit *>(QStringLiteral("mmoLog"))->toPlainText(), QStringLiteral("MMOMSG"));
    EXPECT_TRUE(window.findChild<QPlainTextEdit *>(QStringLiteral("mmoCalls"))->isReadOnly());
    EXPECT_TRUE(window.findChild<QPlainTextEdit *>(QStringLiteral("mmoLog"))->isReadOnly());
    EXPECT_TRUE(window.findChild<QPlainTextEdit *>(QStringLiteral("anruferInfo"))->isReadOnly());
    EXPECT_EQ(window.findChild<QPlainTextEdit *>(QStringLiteral("mmoCalls"))->font().family(),
              QStringLiteral("Courier New"));
    EXPECT_EQ(window.findChild<QPlainTextEdit *>(QStringLiteral("anruferInfo"))->verticalScrollBarPolicy(),
              Qt::ScrollBarAlwaysOff);

    // the scripts button exists but nothing shows it
    window.show();
    // isVisible stays false after window.show() because the button itself was never shown. Showing
    // the window makes only the children that were not hidden visible.
    EXPECT_FALSE(window.findChild<QPushButton *>(QStringLiteral("btn2"))->isVisible());
    // The first popup menu's entries are compared in order as objectName=text pairs. The ampersand
    // in each text marks the entry's keyboard accelerator.
    QStringList items;
    for (const QAction *action : window.PopupMenu1()->actions())
        items << action->objectName() + u'=' + action->text();
    EXPECT_EQ(items,
              (QStringList {QStringLiteral("Anruflistenabrufen1=&Anruflisten abrufen"),
                            QStringLiteral("Konfigurationspeichern1=&Konfiguration speichern"),
                            QStringLiteral("Logdatei1=&Logdatei")}));
}

// Walks the focus chain from mmoCalls, skipping every widget whose name is not in FocusOrder, and
// records one name per listed control. The result must equal FocusOrder, so the list is also
// expected to start with mmoCalls. The chain is read directly, without showing the window or
// pressing any key.
TEST(QtWindow, FocusOrder)
{
    TQtWindow window;
    QStringList chain;
    QWidget *widget = window.findChild<QWidget *>(QStringLiteral("mmoCalls"));
    for (int i = 0; i < shell::FocusOrder().size(); ++i) {
        chain << widget->objectName();
        // The do/while always takes at least one step, so the widget just recorded is never
        // recorded a second time.
        do
            widget = widget->nextInFocusChain();
        while (!shell::FocusOrder().contains(widget->objectName()));
    }
    EXPECT_EQ(chain, shell::FocusOrder());
}

// The size stays fixed after show as well: resize(800, 700) is held at kClientSize by the equal
// minimum and maximum.
TEST(QtWindow, SizeIsFixedToTheClientArea)
{
    TQtWindow window;
    window.show();
    EXPECT_EQ(window.minimumSize(), shell::kClientSize);
    EXPECT_EQ(window.maximumSize(), shell::kClientSize);
    EXPECT_EQ(window.size(), shell::kClientSize);
    window.resize(800, 700);
    EXPECT_EQ(window.size(), shell::kClientSize);
}

// Unlike FocusOrder, this test presses real Tab and Shift+Tab keys in an active window. That also
// covers how the platform skips hidden widgets.
TEST(QtWindow, TabAndShiftTabFollowTheFocusOrder)
{
    TQtWindow window;
    window.show();
    // Key events go to the active window, so the test waits until the platform reports it active
    // before typing.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // the scripts button is hidden, so the keyboard never reaches it
    QStringList reachable = shell::FocusOrder();
    reachable.removeAll(ctl::btn2);

    QWidget *first = window.findChild<QWidget *>(reachable.first());
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([first] { return first->hasFocus(); }));
    QStringList forward {QApplication::focusWidget()->objectName()};
    // With n reachable controls, n Tab presses from the first visit each of them and wrap back to
    // the first. For n = 5 the recorded list holds 6 names, and the last equals the first.
    for (int i = 1; i <= reachable.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(forward, reachable + QStringList {reachable.first()});

    // The backward walk starts where the forward walk ended, which is the first control again. So
    // n Shift+Tab presses give the first control, then the list in reverse order.
    QStringList backward {QApplication::focusWidget()->objectName()};
    for (int i = 1; i <= reachable.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << QApplication::focusWidget()->objectName();
    }
    QStringList expectedBackward {reachable.first()};
    for (auto it = reachable.crbegin(); it != reachable.crend(); ++it)
        expectedBackward << *it;
    EXPECT_EQ(backward, expectedBackward);

    // no memo took a tab character on the way
    for (const QString &name : {QString(ctl::mmoCalls), QString(ctl::mmoLog), QString(ctl::anruferInfo)}) {
        const auto *memo = window.findChild<QPlainTextEdit *>(name);
        // tabChangesFocus must be set on each memo; without it, the Tab presses above would have
        // typed tab characters into the memo instead of moving on.
        EXPECT_TRUE(memo->tabChangesFocus()) << name.toStdString();
        EXPECT_FALSE(memo->toPlainText().contains(u'\t')) << name.toStdString();
    }
}

// tray balloons only, with a tray icon that is shown but has no place yet
class TrayBalloonTest : public ::testing::Test
{
protected:
    // Turns notifications off and shows the tray icon. These tests only mean something while the
    // icon has no geometry yet, so they are skipped where the tray places the icon at once.
    void SetUp() override
    {
        fWindow.SetNotificationsEnabled(false);
        fWindow.SetTrayVisible(true);
        if (!fWindow.CoolTrayIcon1()->geometry().isEmpty())
            GTEST_SKIP() << "the tray of this platform places the icon at once";
    }

    // Declared before the spy, so it is built first and destroyed last. The spy connects to it in
    // its own initializer and must not outlive it.
    TQtWindow fWindow;
    // Records each TrayBalloonShown emission. Argument 0 holds the balloon's title and argument 1
    // its message.
    QSignalSpy fShown {&fWindow, &TQtWindow::TrayBalloonShown};
};

TEST_F(TrayBalloonTest, WaitsUntilTheIconHasItsPlace)
{
    // each look for the place is recorded after the window made it
    const QSignalSpy looks(&fWindow.BalloonPlaceTimer(), &QTimer::timeout);
    // While the icon has no place, the balloon is held back instead of shown. A second call during
    // the wait replaces the held one, as the later check for "zweiter" shows.
    fWindow.ShowBalloon(QStringLiteral("Telefon Info"), QStringLiteral("erster"), 10, {});
    EXPECT_TRUE(fWindow.BalloonWaiting());
    fWindow.ShowBalloon(QStringLiteral("Telefon Info"), QStringLiteral("zweiter"), 10, {});
    EXPECT_TRUE(fWindow.BalloonWaiting());
    // looking again while the icon has no place shows nothing
    ASSERT_TRUE(WaitFor([&looks] { return looks.count() >= 2; }));
    EXPECT_EQ(fShown.count(), 0);
    EXPECT_TRUE(fWindow.BalloonWaiting());

    // this tray never reports a place: after the bounded wait the newest balloon is shown
    ASSERT_TRUE(WaitFor([this] { return fShown.count() > 0; }, TQtWindow::kTrayPlaceWaitMs + 3000));
    EXPECT_FALSE(fWindow.BalloonWaiting());
    // Only one balloon came out of the two calls, so the first held balloon was dropped, not
    // queued behind the second.
    ASSERT_EQ(fShown.count(), 1);
    EXPECT_EQ(fShown.at(0).at(1).toString(), QStringLiteral("zweiter"));
    // and later balloons do not wait
    fWindow.ShowBalloon(QStringLiteral("Telefon Info"), QStringLiteral("dritter"), 10, {});
    // Once the bounded wait has ended, ShowBalloon emits at once. The count is already 2 when the
    // call returns, with no wait needed.
    EXPECT_FALSE(fWindow.BalloonWaiting());
    EXPECT_EQ(fShown.count(), 2);
}

// Hiding the tray icon while a balloon waits drops that balloon without ever showing it.
TEST_F(TrayBalloonTest, WaitingBalloonGoesWithItsIcon)
{
    fWindow.ShowBalloon(QStringLiteral("Fritzbox Infos"), QStringLiteral("Modell"), 10, {});
    EXPECT_TRUE(fWindow.BalloonWaiting());
    fWindow.SetTrayVisible(false);
    // The waiting state ends asynchronously, hence WaitFor instead of a direct check.
    ASSERT_TRUE(WaitFor([this] { return !fWindow.BalloonWaiting(); }));
    EXPECT_EQ(fShown.count(), 0);

    // without a tray icon on the screen the balloon is handed over as before
    fWindow.ShowBalloon(QStringLiteral("Telefon Info"), QStringLiteral("Anruf"), 10, {});
    EXPECT_FALSE(fWindow.BalloonWaiting());
    // With the icon hidden, the balloon is emitted synchronously, so the count is 1 right after
    // the call.
    EXPECT_EQ(fShown.count(), 1);
}

// SetLabelText turns CR/LF into LF for display and sets plain-text format. LabelText returns the
// text exactly as given, CR/LF and markup included. A two-line text must make the label taller
// than one font line.
TEST(QtWindow, LabelsShowTextNotMarkupAndGrow)
{
    TQtWindow window;
    window.SetLabelText(QStringLiteral("Laufzeit"), QStringLiteral("<b>router</b>\r\nsecond line"));
    const QLabel *label = window.findChild<QLabel *>(QStringLiteral("Laufzeit"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>router</b>\nsecond line"));
    EXPECT_EQ(window.LabelText(QStringLiteral("Laufzeit")), QStringLiteral("<b>router</b>\r\nsecond line"));
    EXPECT_GT(label->height(), label->fontMetrics().height());
}

// The external-IP label has room only up to the settings button. A long error is elided with an
// ellipsis so it stays left of that button. LabelText still returns the whole text, and the
// tooltip carries it with the markup characters escaped to entities.
TEST(QtWindow, LabelTooLongForItsRoomIsCutShortWithTheWholeTextAsTooltip)
{
    TQtWindow window;
    const QString error = QStringLiteral("<b>Zeitüberschreitung</b> beim Abruf von http://127.0.0.1:9/ip, der Dienst "
                                         "antwortet nicht; beim nächsten Versuch wird es erneut probiert");
    window.SetLabelText(ctl::lblConnIpExternValue, QStringLiteral("Externe IP: ") + error);
    const QLabel *label = window.findChild<QLabel *>(ctl::lblConnIpExternValue);
    const QWidget *settings = window.findChild<QWidget *>(ctl::btnEinstellungen);
    // The label keeps its design position whatever the text's length; only what it shows changes.
    EXPECT_EQ(label->pos(), QPoint(104, 555));
    EXPECT_LT(label->geometry().right(), settings->geometry().left());
    EXPECT_TRUE(label->text().endsWith(u'…')) << label->text().toStdString();
    EXPECT_EQ(window.LabelText(ctl::lblConnIpExternValue), QStringLiteral("Externe IP: ") + error);
    // the tooltip shows the text as it is, never as markup
    EXPECT_TRUE(label->toolTip().contains(QStringLiteral("&lt;b&gt;Zeitüberschreitung&lt;/b&gt;")))
        << label->toolTip().toStdString();

    // a short one shows whole, without a tooltip
    window.SetLabelText(ctl::lblConnIpExternValue, QStringLiteral("Externe IP: 203.0.113.7"));
    EXPECT_EQ(label->text(), QStringLiteral("Externe IP: 203.0.113.7"));
    // Setting a text that fits clears the tooltip left over from the long one.
    EXPECT_EQ(label->toolTip(), QString());
}

// ClearMemo runs first so the design-time text does not count. CR/LF inside one appended text
// splits it into lines, and each AppendMemo starts a new line. So "a\r\nb" followed by "c" gives
// the three blocks a, b and c.
TEST(QtWindow, MemoAppendsLines)
{
    TQtWindow window;
    window.ClearMemo(QStringLiteral("anruferInfo"));
    window.AppendMemo(QStringLiteral("anruferInfo"), QStringLiteral("a\r\nb"));
    window.AppendMemo(QStringLiteral("anruferInfo"), QStringLiteral("c"));
    EXPECT_EQ(window.findChild<QPlainTextEdit *>(QStringLiteral("anruferInfo"))->toPlainText(),
              QStringLiteral("a\nb\nc"));
}

// ShowBoxAt returns while the box is still open and puts its top-left at the given point. OpenBox
// finds the box by kind while it is open and returns null once it has gone.
TEST(QtWindow, PositionedBoxOpensWhereAsked)
{
    TQtWindow window;
    window.ShowBoxAt(TBoxKind::Warning, QStringLiteral("Warnung"), QStringLiteral("Text"), QPoint(115, 90));
    // the call returned with the box still open: no event loop of its own holds the program
    QMessageBox *box = window.OpenBox(TBoxKind::Warning);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Warnung"));
    EXPECT_EQ(box->pos(), QPoint(115, 90));
    // A non-modal box leaves the main window usable while the box is open.
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    box->accept();
    // Accepting closes the box asynchronously; only after that does OpenBox stop finding it.
    EXPECT_TRUE(WaitFor([&window] { return window.OpenBox(TBoxKind::Warning) == nullptr; }));
}

// Text with markup and %1/%0 placeholders must arrive unchanged: the box does no rich-text
// rendering and no argument substitution.
TEST(QtWindow, BoxShowsTextNotMarkup)
{
    TQtWindow window;
    const QString text = QStringLiteral("Ungültiger Score in der Antwort von host: '<b>5</b> %1 %0'");
    window.ShowBox(TBoxKind::Error, QStringLiteral("Tonwacht"), text);
    QMessageBox *box = window.OpenBox(TBoxKind::Error);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), text);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

// Sends 100 errors in a row. Only the first opens a box; the other 99 are gathered into that box
// and written to the log pane, so a burst shows a single box.
TEST(QtWindow, ErrorsWhileTheBoxIsOpenJoinItAndTheLog)
{
    TQtWindow window;
    for (int i = 1; i <= 100; ++i)
        window.ShowBox(TBoxKind::Error, QStringLiteral("Tonwacht"),
                       QStringLiteral("Fehler Nummer ") + QString::number(i));
    int open = 0;
    // Counts visible message boxes among all of the application's top-level widgets, not only the
    // window's children, so a stray box would also be caught.
    for (QWidget *widget : QApplication::topLevelWidgets())
        open += qobject_cast<QMessageBox *>(widget) && widget->isVisible() ? 1 : 0;
    EXPECT_EQ(open, 1);
    QMessageBox *box = window.OpenBox(TBoxKind::Error);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Fehler Nummer 1"));
    // the box catches up once the burst is over; it lists the first 50 and counts them all
    ASSERT_TRUE(WaitFor([box] { return box->informativeText() == QStringLiteral("… und 99 weitere Fehler"); }));
    // The detailed text lists the joined errors separated by blank lines. With 99 extra errors,
    // numbers 2 to 51 (the first 50) are listed, and an ellipsis stands for the remaining 49.
    EXPECT_TRUE(box->detailedText().startsWith(QStringLiteral("Fehler Nummer 2\n\nFehler Nummer 3\n\n")));
    EXPECT_TRUE(box->detailedText().endsWith(QStringLiteral("Fehler Nummer 51\n\n…")));
    const QString log = window.findChild<QPlainTextEdit *>(ctl::mmoLog)->toPlainText();
    // Each of the 99 joined errors is logged with the "Fehler: " prefix. The count of exactly 99
    // shows the first error, shown as the box text, is not logged that way.
    EXPECT_EQ(log.count(QStringLiteral("Fehler: Fehler Nummer ")), 99);

    // once closed, the next error opens a box of its own; a note is no error and has its own
    box->accept();
    ASSERT_TRUE(WaitFor([&window] { return window.OpenBox(TBoxKind::Error) == nullptr; }));
    // A fresh error box starts with no informative text, because nothing has joined it yet.
    window.ShowBox(TBoxKind::Error, QStringLiteral("Tonwacht"), QStringLiteral("neu"));
    // An information box is a kind of its own, so it opens beside the error box instead of joining
    // it.
    window.ShowBox(TBoxKind::Information, QStringLiteral("Tonwacht"), QStringLiteral("Hinweis"));
    ASSERT_NE(window.OpenBox(TBoxKind::Error), nullptr);
    EXPECT_EQ(window.OpenBox(TBoxKind::Error)->informativeText(), QString());
    ASSERT_NE(window.OpenBox(TBoxKind::Information), nullptr);
    EXPECT_EQ(window.OpenBox(TBoxKind::Information)->text(), QStringLiteral("Hinweis"));
}

TEST(QtWindow, PanesKeepTheirLatestLines)
{
    TQtWindow window;
    for (int i = 1; i <= TQtWindow::kMaxMemoLines + 100; ++i)
        window.AppendMemo(ctl::mmoCalls, QStringLiteral("Zeile ") + QString::number(i));
    const auto *calls = window.findChild<QPlainTextEdit *>(ctl::mmoCalls);
    EXPECT_EQ(calls->blockCount(), TQtWindow::kMaxMemoLines);
    EXPECT_TRUE(calls->toPlainText().startsWith(QStringLiteral("Zeile 101\n")));
    EXPECT_TRUE(
        calls->toPlainText().endsWith(QStringLiteral("\nZeile ") + QString::number(TQtWindow::kMaxMemoLines + 100)));
}

// Tray clicks go through TForm1. A single click only starts SingleClickTimer, so a double click
// arriving within the double-click interval can still cancel it.
TEST(QtWindow, TraySingleClickWaitsForTheDoubleClickTime)
{
    TQtWindow window;
    TForm1 form(window, {});
    window.SetTrayVisible(true);

    // a double click restores and leaves the icon: the first click's wait is called off, so
    // nothing is left that could hide the icon later
    emit window.CoolTrayIcon1()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.SingleClickTimer().isActive());
    emit window.CoolTrayIcon1()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(window.SingleClickTimer().isActive());
    // Lets the restore posted by the double click run before its effect is checked.
    ASSERT_TRUE(WaitForPosted());
    EXPECT_TRUE(window.TrayVisible());
    EXPECT_TRUE(window.isVisible());

    // a single click restores and hides the icon, once the double-click time passed
    window.hide();
    emit window.CoolTrayIcon1()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.TrayVisible());
    // The icon disappears only when the timer fires, one double-click interval after the click, so
    // the wait allows that interval plus a margin.
    ASSERT_TRUE(WaitFor([&window] { return !window.TrayVisible(); }, QApplication::doubleClickInterval() + 2000));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

namespace {

// the text of the open box of aKind, which it then closes; empty when none is open
QString TakeBox(const TQtWindow &aWindow, TBoxKind aKind)
{
    QMessageBox *box = aWindow.OpenBox(aKind);
    if (!box)
        return QString();
    const QString text = box->text();
    box->accept();
    return text;
}

} // namespace

// Sets up a temporary program folder before the window and form exist, then drives the about
// button and the log-file menu entry through TForm1. The log-file entry needs a router address,
// which an empty folder does not hold, so it ends in an error box.
TEST(QtWindow, ButtonAndMenuReachTheLogic)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Must be set before TForm1 is built, because the logic reads the program folder when it is
    // constructed.
    qputenv("TONWACHT_HOME", home.path().toUtf8());
    TQtWindow window;
    TForm1 form(window, {});

    window.findChild<QPushButton *>(ctl::btn1)->click();
    ASSERT_NE(window.AboutBox(), nullptr);
    const QString about = window.AboutBox()->text();
    EXPECT_TRUE(about.startsWith(QStringLiteral("Tonwacht 1.5 Kabel/DSL"))) << about.toStdString();
    window.AboutBox()->accept();
    // The about box closes asynchronously; waiting keeps it from still counting as open in the
    // next step.
    ASSERT_TRUE(WaitFor([&window] { return window.AboutBox() == nullptr; }));
    // no scripts folder in the program folder: the entry would ask the router, not named before the start
    window.PopupMenu1()->findChild<QAction *>(ctl::Logdatei1)->trigger();
    EXPECT_EQ(TakeBox(window, TBoxKind::Error),
              QStringLiteral("Logdatei nicht gespeichert: Keine Routeradresse eingestellt."));
    qunsetenv("TONWACHT_HOME");
}

// Each AskPassword call returns at once and reports through its callback exactly once. The
// callback gets the typed text on accept, and std::nullopt on reject even when text had been
// typed.
TEST(QtWindow, PasswordQuestionHidesWhatIsTypedAndAnswersOnce)
{
    TQtWindow window;
    QList<std::optional<QString>> answers;
    const auto ask = [&window, &answers] {
        window.AskPassword(QStringLiteral("Konfiguration speichern"), QStringLiteral("Kennwort:"),
                           [&answers](const std::optional<QString> &aPassword) { answers.append(aPassword); });
        const QList<QInputDialog *> dialogs = window.findChildren<QInputDialog *>();
        // Takes the last QInputDialog child, which is the one this call just made when an earlier
        // one is still around.
        return dialogs.isEmpty() ? nullptr : dialogs.last();
    };
    QInputDialog *dialog = ask();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Kennwort:"));
    EXPECT_EQ(dialog->cancelButtonText(), QStringLiteral("Abbrechen"));
    dialog->setTextValue(QStringLiteral("Sicherung-1"));
    dialog->accept();
    // The answer arrives synchronously on accept, so it is checked without waiting.
    ASSERT_EQ(answers, (QList<std::optional<QString>> {QStringLiteral("Sicherung-1")}));

    dialog = ask();
    ASSERT_NE(dialog, nullptr);
    dialog->setTextValue(QStringLiteral("verworfen"));
    dialog->reject();
    EXPECT_EQ(answers, (QList<std::optional<QString>> {QStringLiteral("Sicherung-1"), std::nullopt}));
}

// AskTrust shows a box with its own trust and refuse buttons and returns without blocking. The
// callback gets true for trust and false for Escape, once per question. The box is destroyed after
// it closes, which the QPointer detects by turning null.
TEST(QtWindow, TrustQuestionNamesBothFingerprintsAndAnswersOnce)
{
    TQtWindow window;
    TTrustQuestion question;
    question.Title = QStringLiteral("Neues Zertifikat des Routers");
    // The CR/LF in the text become LF and the markup stays literal, as the plain-text checks below
    // show.
    question.Text = QStringLiteral("Bisher:\r\n<b>AA:01</b>\r\nJetzt:\r\nBB:02");
    question.Router = QStringLiteral("127.0.0.1:49443");
    question.Trusted = {QStringLiteral("AA:01")};
    question.Shown = QStringLiteral("BB:02");
    QList<bool> answers;
    const auto ask = [&window, &question, &answers] {
        window.AskTrust(question, [&answers](bool aTrust) { answers.append(aTrust); });
        return window.findChild<QMessageBox *>(QStringLiteral("trustQuestion"));
    };
    QPointer<QMessageBox> box = ask();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), question.Title);
    EXPECT_EQ(box->text(), QStringLiteral("Bisher:\n<b>AA:01</b>\nJetzt:\nBB:02"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    auto *trust = box->findChild<QPushButton *>(QStringLiteral("btnTrust"));
    auto *refuse = box->findChild<QPushButton *>(QStringLiteral("btnRefuse"));
    ASSERT_NE(trust, nullptr);
    ASSERT_NE(refuse, nullptr);
    EXPECT_EQ(trust->text(), QStringLiteral("Neuem Zertifikat vertrauen"));
    EXPECT_EQ(refuse->text(), QStringLiteral("Nicht vertrauen"));
    // Enter by chance trusts nothing
    EXPECT_EQ(box->defaultButton(), refuse);
    EXPECT_TRUE(answers.isEmpty());
    trust->click();
    ASSERT_TRUE(WaitFor([&box] { return box.isNull(); }));
    EXPECT_EQ(answers, QList<bool> {true});

    box = ask();
    ASSERT_NE(box, nullptr);
    // Escape answers like the refuse button, so the second recorded answer is false.
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&box] { return box.isNull(); }));
    EXPECT_EQ(answers, (QList<bool> {true, false}));
}

/// The real window with the logic behind it, in a program folder of its own, with a keyring
/// in memory.
class WindowWithForm : public testing::Test
{
protected:
    // Stops each test before it relies on the folder if the temporary folder could not be made.
    void SetUp() override { ASSERT_TRUE(home.isValid()); }
    void TearDown() override { qunsetenv("TONWACHT_HOME"); }

    // Builds limits that point the form at aSecrets. Only the address is stored, so secrets must
    // outlive the form.
    static TFormLimits Limits(TMemorySecrets &aSecrets)
    {
        TFormLimits limits;
        limits.Secrets = &aSecrets;
        return limits;
    }

    QTemporaryDir home;
    // before the form: the logic reads the program folder when it is made
    bool fHomeSet = qputenv("TONWACHT_HOME", home.path().toUtf8());
    // Members are built in declaration order: folder, environment variable, window, secrets, then
    // the form that uses all of them. Destruction runs the other way, so the form goes first.
    TQtWindow window;
    TMemorySecrets secrets;
    TForm1 form {window, {}, Limits(secrets)};
};

// Checks the whole about text: the program name, the version from shell::VersionNumber exactly
// once, and the licence line.
TEST_F(WindowWithForm, AboutBoxShowsTheIconTheVersionOnceAndTheLicence)
{
    window.findChild<QPushButton *>(ctl::btn1)->click();
    QPointer<QMessageBox> about = window.AboutBox();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(),
              QStringLiteral("Tonwacht ") + shell::VersionNumber()
                  + QStringLiteral(" Kabel/DSL\n\nFreie Software unter der MIT-Lizenz."));
    EXPECT_EQ(about->text().count(shell::VersionNumber()), 1);
    EXPECT_FALSE(about->text().contains(QStringLiteral("Rechte")));
    // the program's icon, not one of the box kinds'
    EXPECT_FALSE(about->iconPixmap().isNull());
    // Comparing images at the box pixmap's own size shows the picture is the window icon, not a
    // standard box icon.
    EXPECT_EQ(about->iconPixmap().toImage(), window.windowIcon().pixmap(about->iconPixmap().size()).toImage());
    // OpenBox does not count the about box as an information box.
    EXPECT_EQ(window.OpenBox(TBoxKind::Information), nullptr);
    // asked again, the open box comes to the front
    window.TrayMenu()->findChild<QAction *>(ctl::mnuInfo)->trigger();
    // Triggering the tray's info entry while the box is open raises that same box instead of
    // making a second one.
    EXPECT_EQ(window.AboutBox(), about.data());
    EXPECT_EQ(window.findChildren<QMessageBox *>().size(), 1);
    about->accept();
    ASSERT_TRUE(WaitFor([&about] { return about.isNull(); }));
    qunsetenv("TONWACHT_HOME");
}

// The three panes are read-only but still take focus. Typed letters and Backspace leave the text
// unchanged, while Ctrl+A and Ctrl+C still select and copy it.
TEST(QtWindow, PanesTakeNoTypedTextButCopy)
{
    TQtWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const QLatin1String name : {ctl::mmoCalls, ctl::mmoLog, ctl::anruferInfo}) {
        window.ClearMemo(name);
        window.AppendMemo(name, QStringLiteral("0301234567"));
        auto *memo = window.findChild<QPlainTextEdit *>(name);
        memo->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitFor([memo] { return memo->hasFocus(); }));
        QTest::keyClicks(memo, QStringLiteral("abc"));
        QTest::keyClick(memo, Qt::Key_Backspace);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("0301234567")) << name.data();
        // selectable and copyable with the keyboard
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0301234567")) << name.data();
        // Clearing the clipboard keeps one pane's copy from passing for the next pane's.
        QApplication::clipboard()->clear();
    }
}

TEST_F(WindowWithForm, TrayMenuReachesTheLogic)
{
    // The tray icon's context menu is the window's TrayMenu. Its entries, with separators left
    // out, are compared in order, then entries are triggered to check that TForm1 acts on them.
    ASSERT_EQ(window.CoolTrayIcon1()->contextMenu(), window.TrayMenu());
    QStringList items;
    for (const QAction *action : window.TrayMenu()->actions()) {
        if (!action->isSeparator())
            items << action->objectName() + u'=' + action->text();
    }
    EXPECT_EQ(items,
              (QStringList {QStringLiteral("mnuAnzeigen=Anzeigen"), QStringLiteral("mnuAnrufliste=Anrufliste"),
                            QStringLiteral("mnuTelefonbuecher=Telefonbücher aktualisieren"),
                            QStringLiteral("mnuEinstellungen=Einstellungen…"), QStringLiteral("mnuInfo=Info"),
                            QStringLiteral("mnuBeenden=Beenden")}));
    // Finds an entry by object name among the menu's children and triggers it as if the user had
    // chosen it.
    const auto choose = [this](QLatin1String aName) { window.TrayMenu()->findChild<QAction *>(aName)->trigger(); };

    choose(ctl::mnuAnzeigen);
    EXPECT_TRUE(window.isVisible());

    choose(ctl::mnuInfo);
    ASSERT_NE(window.AboutBox(), nullptr);
    const QString about = window.AboutBox()->text();
    EXPECT_TRUE(about.startsWith(QStringLiteral("Tonwacht 1.5 "))) << about.toStdString();
    EXPECT_TRUE(about.contains(QStringLiteral("MIT-Lizenz"))) << about.toStdString();
    window.AboutBox()->accept();

    // not started, so no router yet: the call list window opens and says so
    choose(ctl::mnuAnrufliste);
    ASSERT_NE(window.CallListDialog(), nullptr);
    EXPECT_TRUE(window.CallListDialog()->isVisible());
    const auto *state = window.CallListDialog()->findChild<QLabel *>(ctl::lblAnrufliste);
    // The state text comes from the logic and may be set after the dialog opens, so the test waits
    // for it to end with the missing-address reason.
    EXPECT_TRUE(WaitFor([state] {
        return state->text().endsWith(QStringLiteral(": Keine Routeradresse eingestellt."));
    })) << state->text().toStdString();

    choose(ctl::mnuBeenden);
    // The quit entry hides the window; whether the application then ends is not checked here.
    EXPECT_FALSE(window.isVisible());
    qunsetenv("TONWACHT_HOME");
}

namespace {

/// Records what the window reports.
class TEventRecord : public TWindowEvents
{
public:
    // Events this file never checks are accepted and ignored.
    void AboutClicked() override {}
    void ScriptsClicked(QPoint) override {}
    void TrayClicked() override {}
    void TrayDoubleClicked() override {}
    void MinimizedToTray() override {}
    void MenuChosen(TScriptsMenuItem) override {}
    void SettingsClicked() override {}
    void CallListClicked() override { fEvents << QStringLiteral("list"); }
    // Each recorded event is a short word followed by its arguments, so one list comparison shows
    // both the order and the content of the events.
    void CallBackClicked(const QString &aNumber) override { fEvents << QStringLiteral("call ") + aNumber; }
    void PhoneBooksClicked() override { fEvents << QStringLiteral("books"); }
    void BlockClicked(const QString &aNumber, const QString &aName) override
    {
        fEvents << QStringLiteral("block ") + aNumber + u' ' + aName;
    }
    void UnblockClicked(const QString &aNumber) override { fEvents << QStringLiteral("unblock ") + aNumber; }
    void BalloonActionChosen(const QString &aKey) override { fEvents << QStringLiteral("action ") + aKey; }

    QStringList fEvents;
};

// Builds one list entry whose minute equals aId, so ids 1 to 3 give 10:01 to 10:03. Every call
// lasts 3900 s, which the list shows as 1 h 5 min (65 minutes).
TCall ListedCall(qint64 aId, TCallKind aKind, const QString &aNumber, const QString &aName)
{
    TCall call;
    call.Id = aId;
    call.Kind = aKind;
    // Type mirrors Kind's numeric value.
    call.Type = int(aKind);
    call.Number = aNumber;
    call.Name = aName;
    call.Date = QDateTime(QDate(2026, 12, 13), QTime(10, int(aId)));
    call.DurationSeconds = 3900;
    return call;
}

// Flattens the table into one string per row, with cells joined by '|', so a whole table compares
// in one expectation. Every cell must hold an item.
QStringList Rows(const QTableWidget &aTable)
{
    QStringList rows;
    for (int row = 0; row < aTable.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < aTable.columnCount(); ++column)
            cells << aTable.item(row, column)->text();
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

// the call list's words: a duration in hours and minutes that cannot be taken for minutes and
// seconds, a call still going on said in words, and the count while a filter hides calls
TEST(CallListTexts, SayWhatTheRouterListed)
{
    TCall call = ListedCall(1, TCallKind::ActiveIncoming, QStringLiteral("0301234567"), QString());
    // Durations are cut to whole minutes, not rounded. 59 s gives 0 min; 4320 s is 72 minutes,
    // shown as 1 h 12 min; 90000 s stays 25 h rather than rolling into days. A negative duration
    // shows nothing.
    const QList<std::pair<int, QString>> durations {{-1, QString()},
                                                    {0, QStringLiteral("0 min")},
                                                    {59, QStringLiteral("0 min")},
                                                    {720, QStringLiteral("12 min")},
                                                    {3600, QStringLiteral("1 h 0 min")},
                                                    {4320, QStringLiteral("1 h 12 min")},
                                                    {90000, QStringLiteral("25 h 0 min")}};
    for (const auto &[seconds, text] : durations) {
        call.DurationSeconds = seconds;
        EXPECT_EQ(shell::CallListDuration(call), text) << seconds;
    }
    EXPECT_EQ(shell::CallListKind(call), QStringLiteral("eingehend, Gespräch läuft noch"));
    call.Kind = TCallKind::ActiveOutgoing;
    EXPECT_EQ(shell::CallListKind(call), QStringLiteral("ausgehend, Gespräch läuft noch"));
    call.Kind = TCallKind::Rejected;
    EXPECT_EQ(shell::CallListKind(call), QStringLiteral("abgewiesen"));

    // The total decides between singular and plural and whether the newest-first note is added. A
    // total of 1 gives "Anruf" without the note; totals of 0 or 6 give "Anrufe" with it. With a
    // filter, the shown count comes first, as in "1 von 6".
    EXPECT_EQ(shell::CallListHeader(6, 6, false), QStringLiteral("6 Anrufe, die neuesten zuerst"));
    EXPECT_EQ(shell::CallListHeader(1, 1, false), QStringLiteral("1 Anruf"));
    EXPECT_EQ(shell::CallListHeader(0, 0, false), QStringLiteral("0 Anrufe, die neuesten zuerst"));
    EXPECT_EQ(shell::CallListHeader(1, 6, true), QStringLiteral("1 von 6 Anrufen, die neuesten zuerst"));
    EXPECT_EQ(shell::CallListHeader(0, 1, true), QStringLiteral("0 von 1 Anruf"));
}

// Uses TEventRecord instead of TForm1, so only the window's own behaviour is seen. The button
// merely reports "list", and the dialog opens only when a loading view arrives; later views then
// fill it.
TEST(QtWindow, CallListWindowFiltersAndCallsBack)
{
    TQtWindow window;
    TEventRecord events;
    window.SetEvents(&events);
    window.findChild<QPushButton *>(ctl::btnAnrufliste)->click();
    EXPECT_EQ(events.fEvents, QStringList {QStringLiteral("list")});

    // a list that comes while no window is open is not shown
    TCallListView list;
    list.Calls = {ListedCall(3, TCallKind::Missed, QStringLiteral("0301234567"), QStringLiteral("<b>Anna</b>")),
                  ListedCall(2, TCallKind::Outgoing, QStringLiteral("089123"), QString()),
                  ListedCall(1, TCallKind::Missed, QString(), QString())};
    // No dialog is open and the view is not a loading one, so the view is dropped.
    window.ShowCallList(list);
    EXPECT_EQ(window.CallListDialog(), nullptr);

    TCallListView loading;
    loading.Loading = true;
    // A loading view opens the dialog even though it carries no calls.
    window.ShowCallList(loading);
    TCallListDialog *dialog = window.CallListDialog();
    ASSERT_NE(dialog, nullptr);
    window.ShowCallList(list);
    auto *table = dialog->findChild<QTableWidget *>(ctl::tblAnrufe);
    // Rows keep the list's order, newest first. Markup in a name is shown as text, and a call
    // without a number reads "unterdrückt".
    EXPECT_EQ(Rows(*table),
              (QStringList {QStringLiteral("13.12.2026 10:03|verpasst|<b>Anna</b>|0301234567|1 h 5 min"),
                            QStringLiteral("13.12.2026 10:02|ausgehend||089123|1 h 5 min"),
                            QStringLiteral("13.12.2026 10:01|verpasst||unterdrückt|1 h 5 min")}));
    auto *state = dialog->findChild<QLabel *>(ctl::lblAnrufliste);
    EXPECT_EQ(state->text(), QStringLiteral("3 Anrufe, die neuesten zuerst"));
    // the columns share the whole width of the table
    QCoreApplication::processEvents();
    const QHeaderView *header = table->horizontalHeader();
    EXPECT_EQ(header->length(), header->viewport()->width());

    // The missed-calls filter hides the outgoing call. Two of three rows remain, and the header
    // switches to the shown-of-total form.
    dialog->findChild<QCheckBox *>(ctl::chkVerpasst)->setChecked(true);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(state->text(), QStringLiteral("2 von 3 Anrufen, die neuesten zuerst"));
    auto *callBack = dialog->findChild<QPushButton *>(ctl::btnZurueckrufen);
    // a withheld number cannot be called back
    table->selectRow(1);
    EXPECT_FALSE(callBack->isEnabled());
    table->selectRow(0);
    ASSERT_TRUE(callBack->isEnabled());
    callBack->click();
    // Refresh reports "list" again, which gives the third recorded event.
    dialog->findChild<QPushButton *>(ctl::btnAktualisieren)->click();
    EXPECT_EQ(events.fEvents,
              (QStringList {QStringLiteral("list"), QStringLiteral("call 0301234567"), QStringLiteral("list")}));

    // a failed reading keeps the rows shown and says why
    TCallListView failed;
    failed.Problem = QStringLiteral("Der Router antwortet nicht");
    // A view with a problem keeps the two filtered rows and only replaces the state text.
    window.ShowCallList(failed);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(dialog->findChild<QLabel *>(ctl::lblAnrufliste)->text(),
              QStringLiteral("Die Anrufliste kann nicht gelesen werden: Der Router antwortet nicht"));
    // Unhooks the recorder while it still exists: it was declared after the window, so it is
    // destroyed before the window.
    window.SetEvents(nullptr);
}

// a barred number is marked and can be released; any other number can be blocked; a
// withheld one neither
TEST(QtWindow, CallListWindowBlocksAndReleases)
{
    TQtWindow window;
    TEventRecord events;
    window.SetEvents(&events);
    TCallListView loading;
    loading.Loading = true;
    window.ShowCallList(loading);
    TCallListDialog *dialog = window.CallListDialog();
    ASSERT_NE(dialog, nullptr);
    TCallListView list;
    list.Calls = {ListedCall(3, TCallKind::Missed, QStringLiteral("09001234567"), QStringLiteral("Gewinn")),
                  ListedCall(2, TCallKind::Incoming, QStringLiteral("0301234567"), QStringLiteral("Anna")),
                  ListedCall(1, TCallKind::Missed, QString(), QString())};
    // Barred lists the blocked numbers. The name cell of a barred call gets "(gesperrt)" appended,
    // while other names stay as they are.
    list.Barred = {QStringLiteral("09001234567")};
    window.ShowCallList(list);
    auto *table = dialog->findChild<QTableWidget *>(ctl::tblAnrufe);
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("Gewinn (gesperrt)"));
    EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("Anna"));
    auto *block = dialog->findChild<QPushButton *>(ctl::btnSperren);
    auto *release = dialog->findChild<QPushButton *>(ctl::btnFreigeben);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(release, nullptr);
    const struct
    {
        int Row;
        bool Block;
        bool Release;
    } rows[] = {{0, false, true}, {1, true, false}, {2, false, false}};
    // Selecting a row updates the enabled state of both buttons together.
    for (const auto &row : rows) {
        table->selectRow(row.Row);
        EXPECT_EQ(block->isEnabled(), row.Block) << row.Row;
        EXPECT_EQ(release->isEnabled(), row.Release) << row.Row;
    }
    table->selectRow(1);
    block->click();
    table->selectRow(0);
    release->click();
    // Block reports both number and name; release reports only the number.
    EXPECT_EQ(events.fEvents,
              (QStringList {QStringLiteral("block 0301234567 Anna"), QStringLiteral("unblock 09001234567")}));
    window.SetEvents(nullptr);
}

// the question before a number is blocked: its own words on the yes button, no as the default
TEST(QtWindow, ConfirmationAnswersYesOnlyForItsButton)
{
    // AskConfirmation puts the given label on the yes button and makes no the default, so Enter or
    // Escape refuse. Only clicking yes answers true.
    TQtWindow window;
    QList<bool> answers;
    const auto ask = [&window, &answers] {
        window.AskConfirmation(QStringLiteral("Nummer sperren"), QStringLiteral("0900 <b>Gewinn</b>\r\nsperren?"),
                               QStringLiteral("Sperren"), [&answers](bool aYes) { answers.append(aYes); });
        return QPointer<QMessageBox>(window.findChild<QMessageBox *>(QStringLiteral("confirmQuestion")));
    };
    QPointer<QMessageBox> box = ask();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("0900 <b>Gewinn</b>\nsperren?"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    auto *yes = box->findChild<QPushButton *>(QStringLiteral("btnYes"));
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->text(), QStringLiteral("Sperren"));
    EXPECT_EQ(box->defaultButton(), box->findChild<QPushButton *>(QStringLiteral("btnNo")));
    // Escape closes the first box with false; the second box is answered with yes, giving false
    // then true.
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&box] { return box.isNull(); }));
    box = ask();
    ASSERT_NE(box, nullptr);
    box->findChild<QPushButton *>(QStringLiteral("btnYes"))->click();
    ASSERT_TRUE(WaitFor([&box] { return box.isNull(); }));
    EXPECT_EQ(answers, (QList<bool> {false, true}));
}

// outside text that would turn the writing direction or hide characters reaches every place
// of the window with a mark in their place ("Rechnung<U+202E>gnp.exe" would read
// "Rechnungexe.png"); line ends stay line ends
TEST(QtWindow, HiddenCharactersOfOutsideTextAreMarkedEverywhere)
{
    // Each place replaces U+202E and U+200B with U+FFFD, and in the call list U+00AD as well,
    // while CR/LF still become line breaks. The places are labels, memos, tooltips, box title and
    // text, the log line of a joined error, balloons, call-list cells and the call list's problem
    // text.
    const QString name = QStringLiteral("Rechnung\u202Egnp.exe\u200B");
    const QString shown = QStringLiteral("Rechnung\uFFFDgnp.exe\uFFFD");
    TQtWindow window;
    window.SetNotificationsEnabled(false);
    // With notifications off, TrayBalloonShown is still emitted, which the spy below relies on.
    QSignalSpy balloons(&window, &TQtWindow::TrayBalloonShown);

    window.SetLabelText(ctl::Laufzeit, name + QStringLiteral("\r\nzweite"));
    EXPECT_EQ(window.findChild<QLabel *>(ctl::Laufzeit)->text(), shown + QStringLiteral("\nzweite"));
    window.ClearMemo(ctl::anruferInfo);
    window.AppendMemo(ctl::anruferInfo, QStringLiteral("Telefonbuch: ") + name);
    EXPECT_EQ(window.findChild<QPlainTextEdit *>(ctl::anruferInfo)->toPlainText(),
              QStringLiteral("Telefonbuch: ") + shown);
    window.SetStatusTip(name);
    EXPECT_EQ(window.toolTip(), shown);
    EXPECT_EQ(window.CoolTrayIcon1()->toolTip(), shown);
    window.ShowBox(TBoxKind::Error, name, name);
    QMessageBox *box = window.OpenBox(TBoxKind::Error);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), shown);
    EXPECT_EQ(box->windowTitle(), shown);
    // a second message joins the open box and the log
    window.ShowBox(TBoxKind::Error, QStringLiteral("Tonwacht"), QStringLiteral("zweite ") + name);
    // The log line of the joined error must hold the mark, not the direction override itself.
    EXPECT_FALSE(window.findChild<QPlainTextEdit *>(ctl::mmoLog)->toPlainText().contains(u'\u202E'));
    box->accept();
    window.ShowBalloon(name, QStringLiteral("Telefonbuch: ") + name, 10, {});
    // The balloon is emitted at once, with both its title and message marked.
    ASSERT_EQ(balloons.count(), 1);
    EXPECT_EQ(balloons.at(0).at(0).toString(), shown);
    EXPECT_EQ(balloons.at(0).at(1).toString(), QStringLiteral("Telefonbuch: ") + shown);

    TCallListView loading;
    loading.Loading = true;
    window.ShowCallList(loading);
    TCallListView list;
    // The soft hyphen inside the number becomes U+FFFD as well, as the expected cell shows.
    list.Calls = {ListedCall(1, TCallKind::Missed, QStringLiteral("030\u00AD1234"), name)};
    window.ShowCallList(list);
    auto *table = window.CallListDialog()->findChild<QTableWidget *>(ctl::tblAnrufe);
    EXPECT_EQ(Rows(*table),
              QStringList {QStringLiteral("13.12.2026 10:01|verpasst|") + shown
                           + QStringLiteral("|030\uFFFD1234|1 h 5 min")});
    TCallListView failed;
    failed.Problem = name;
    window.ShowCallList(failed);
    EXPECT_EQ(window.CallListDialog()->findChild<QLabel *>(ctl::lblAnrufliste)->text(),
              QStringLiteral("Die Anrufliste kann nicht gelesen werden: ") + shown);
}

// SetStatusTip sets the window's and the tray icon's tooltips to the same text, with markup
// characters left as written.
TEST(QtWindow, StatusTipIsTheWindowsAndTheTrayIconsTooltip)
{
    TQtWindow window;
    window.SetStatusTip(QStringLiteral("Tonwacht – verbunden mit <b>fritz.box</b>"));
    EXPECT_EQ(window.toolTip(), QStringLiteral("Tonwacht – verbunden mit <b>fritz.box</b>"));
    EXPECT_EQ(window.CoolTrayIcon1()->toolTip(), window.toolTip());
}

// the package installs the icon as PNG pictures in hicolor's sizes
TEST(QtWindow, IconComesFromTheThemeWhenItHasOne)
{
    // Theme search paths and theme name are global to the application, so they are saved here and
    // restored at the end for the tests that follow.
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QTemporaryDir icons;
    ASSERT_TRUE(icons.isValid());
    // Builds a minimal icon theme: an index.theme declaring one fixed-size 48 px apps folder, and
    // a single 48x48 picture named tonwacht.png inside it.
    ASSERT_TRUE(QDir(icons.path()).mkpath(QStringLiteral("probe/48x48/apps")));
    ASSERT_TRUE(WriteFileBytes(icons.filePath(QStringLiteral("probe/index.theme")),
                               "[Icon Theme]\nName=probe\nDirectories=48x48/apps\n\n"
                               "[48x48/apps]\nSize=48\nType=Fixed\n"));
    QImage picture(48, 48, QImage::Format_ARGB32);
    picture.fill(QColor(0x1f, 0x5f, 0xa8));
    ASSERT_TRUE(picture.save(icons.filePath(QStringLiteral("probe/48x48/apps/tonwacht.png"))));
    QIcon::setThemeSearchPaths({icons.path()});
    QIcon::setThemeName(QStringLiteral("probe"));
    {
        TQtWindow window;
        // An icon found through the theme carries the name it was looked up under; the built-in
        // picture has an empty name.
        EXPECT_EQ(window.windowIcon().name(), QStringLiteral("tonwacht"));
        EXPECT_EQ(window.CoolTrayIcon1()->icon().name(), QStringLiteral("tonwacht"));
    }
    // a theme without it: the built-in picture
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QString());
    {
        TQtWindow window;
        EXPECT_FALSE(window.windowIcon().isNull());
        EXPECT_TRUE(window.windowIcon().name().isEmpty());
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(theme);
}

namespace {

// a program folder whose settings point at a call monitor on aPort and at a closed web port
QTemporaryDir *SettingsHome(int aPort)
{
    // Allocated on the heap and owned by the caller, who keeps it in a unique_ptr for as long as
    // the test needs the folder.
    auto *home = new QTemporaryDir;
    // A port of 0 writes no settings file, which makes the folder look like a first start to the
    // form. A written file uses CR/LF, a leading comment and an extra key, so a save can be
    // checked for keeping them.
    if (aPort > 0)
        WriteFileBytes(home->filePath(QStringLiteral("fritz_config.cfg")),
                       "; von Hand\r\n[MAIN]\r\nIP=127.0.0.1\r\nport=" + QByteArray::number(aPort)
                           + "\r\nwebport=9\r\nIP_EXTERN=http://127.0.0.1:9/\r\nfarbe=blau\r\n");
    // Sets the program folder as a side effect, so this must run before the window and form are
    // made.
    qputenv("TONWACHT_HOME", home->path().toUtf8());
    return home;
}

// Small timing limits, so the form's waits and reconnects finish well inside the tests' timeouts.
TFormLimits QuickLimits()
{
    TFormLimits limits;
    limits.SecondMs = 1;
    limits.FirstReconnectMs = 50;
    limits.MaxReconnectMs = 200;
    return limits;
}

} // namespace

// Two simulated call monitors run on free ports. The form starts against the first; then the
// settings dialog saves the second's port, and the call monitor must reconnect to it without a
// restart.
TEST(QtWindow, SettingsDialogSavesAndTheCallMonitorMovesToTheNewPort)
{
    TCallMonitorSim first;
    TCallMonitorSim second;
    // Start(0) lets the system choose a free port, which Port() reads back.
    ASSERT_TRUE(first.Start(0));
    ASSERT_TRUE(second.Start(0));
    const std::unique_ptr<QTemporaryDir> home(SettingsHome(first.Port()));
    TQtWindow window;
    TForm1 form(window, {}, QuickLimits());
    // The callback runs at the end of start-up and shows the window.
    form.FormCreate([&window] { window.ShowFirstTime(); });
    ASSERT_TRUE(WaitFor([&form] { return form.StartupDone(); }, 30000));
    ASSERT_TRUE(form.CallMonitor()->IsConnected());

    // the button and the tray menu open the same dialog
    window.findChild<QPushButton *>(ctl::btnEinstellungen)->click();
    TSettingsDialog *dialog = window.SettingsDialog();
    ASSERT_NE(dialog, nullptr);
    // Opening the settings from the tray while the dialog is open reuses the same dialog.
    window.TrayMenu()->findChild<QAction *>(ctl::mnuEinstellungen)->trigger();
    EXPECT_EQ(window.SettingsDialog(), dialog);
    EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("edtIP"))->text(), QStringLiteral("127.0.0.1"));
    auto *port = dialog->findChild<QLineEdit *>(QStringLiteral("edtPort"));
    EXPECT_EQ(port->text(), QString::number(first.Port()));

    port->setText(QString::number(second.Port()));
    dialog->findChild<QPushButton *>(QStringLiteral("btnSave"))->click();
    ASSERT_TRUE(WaitFor([&window] { return window.SettingsDialog() == nullptr; }));
    ASSERT_TRUE(WaitFor(
        [&form, &second] { return form.CallMonitor()->IsConnected() && form.CallMonitor()->Port() == second.Port(); },
        10000));
    EXPECT_GE(second.AcceptCount(), 1);
    // the hand-written lines stay; the port is the new one
    const QByteArray file = ReadFileBytes(home->filePath(QStringLiteral("fritz_config.cfg")));
    EXPECT_TRUE(
        file.startsWith("; von Hand\r\n[MAIN]\r\nIP=127.0.0.1\r\nport=" + QByteArray::number(second.Port()) + "\r\n"));
    EXPECT_TRUE(file.contains("farbe=blau\r\n"));
    form.Finish();
    qunsetenv("TONWACHT_HOME");
}

// With no settings file, FormCreate opens the settings dialog at once and start-up waits for it.
// The window stays hidden and the router is not contacted until Save.
TEST(QtWindow, FirstStartShowsTheSettingsBeforeTheWindow)
{
    TCallMonitorSim router;
    ASSERT_TRUE(router.Start(0));
    const std::unique_ptr<QTemporaryDir> home(SettingsHome(0));
    TQtWindow window;
    TForm1 form(window, {}, QuickLimits());
    // the start-up's end records whether the dialog was still open then
    QPointer<TSettingsDialog> asking;
    bool endedWhileAsking = false;
    form.FormCreate([&window, &asking, &endedWhileAsking] {
        // Runs at the end of start-up. If that happened before FormCreate returned, asking would
        // still be null, so only a dialog that is visible at that moment counts.
        endedWhileAsking = asking && asking->isVisible();
        window.ShowFirstTime();
    });
    TSettingsDialog *dialog = window.SettingsDialog();
    ASSERT_NE(dialog, nullptr);
    // Assigned only after FormCreate has returned; the check in the callback relies on the end of
    // start-up coming later.
    asking = dialog;
    EXPECT_TRUE(dialog->isVisible());
    // what the dialog's opening brought is handled, and the start-up still waits
    ASSERT_TRUE(WaitForPosted());
    EXPECT_FALSE(form.StartupDone());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(router.AcceptCount(), 0);

    dialog->findChild<QLineEdit *>(QStringLiteral("edtIP"))->setText(QStringLiteral("127.0.0.1"));
    dialog->findChild<QLineEdit *>(QStringLiteral("edtPort"))->setText(QString::number(router.Port()));
    dialog->findChild<QLineEdit *>(QStringLiteral("edtWebPort"))->setText(QStringLiteral("9"));
    dialog->findChild<QPushButton *>(QStringLiteral("btnSave"))->click();
    ASSERT_TRUE(WaitFor([&form] { return form.StartupDone(); }, 30000));
    EXPECT_FALSE(endedWhileAsking);
    EXPECT_TRUE(window.isVisible());
    // The form now uses the port that was saved.
    EXPECT_EQ(form.Settings().port, router.Port());
    EXPECT_TRUE(WaitFor([&router] { return router.AcceptCount() >= 1; }, 5000));
    form.Finish();
    qunsetenv("TONWACHT_HOME");
}

// a window whose restore cannot be done
class TFailingRestoreQtWindow : public TQtWindow
{
public:
    // Throws from inside the restore that a tray double click leads to.
    void RestoreWindow() override { throw TError(QStringLiteral("Das Fenster kann nicht wiederhergestellt werden")); }
};

// The exception thrown while the tray signal is handled must not leave the signal emission.
// Instead, its message appears in an error box.
TEST(QtWindow, ErrorInAHandlerShowsTheErrorBoxAndDoesNotEscape)
{
    TFailingRestoreQtWindow window;
    TForm1 form(window, {});
    emit window.CoolTrayIcon1()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(TakeBox(window, TBoxKind::Error), QStringLiteral("Das Fenster kann nicht wiederhergestellt werden"));
}

// Each call checks both the name and the control's kind. A memo name given to a label call, a
// label name given to a memo call, a name in different letter case, and ShowPicture on ctl::UDN
// all throw TUnknownControlError.
TEST(QtWindow, NameThatIsNoSuchControlIsRefused)
{
    TQtWindow window;
    EXPECT_THROW(window.SetLabelText(QStringLiteral("lblNone"), QString()), TUnknownControlError);
    EXPECT_THROW(window.LabelText(ctl::mmoLog), TUnknownControlError);
    EXPECT_THROW(window.AppendMemo(ctl::lbl1, QString()), TUnknownControlError);
    EXPECT_THROW(window.ClearMemo(QStringLiteral("MMOLOG")), TUnknownControlError);
    EXPECT_THROW(window.ShowPicture(ctl::UDN, QString(), QImage(1, 1, QImage::Format_RGB888)), TUnknownControlError);
    // A real label with no text returns an empty string instead of throwing.
    EXPECT_EQ(window.LabelText(ctl::lbl1), QString());
}

// A hundred RING lines for one number each ask the rating service, which answers XML whose score
// element is not closed. The failures end in a single error box with the rest counted, and each
// call is still written to the journal file, 100 times in all.
TEST(QtWindow, AHundredBrokenRatingsLeaveOneBoxAndAHundredJournalLines)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("TONWACHT_HOME", home.path().toUtf8());
    // Keeps requests to the loopback service away from any configured proxy.
    qputenv("no_proxy", "127.0.0.1");
    TWebSim service;
    ASSERT_TRUE(service.Start(0));
    TRatingSim rating(service);
    rating.SetResponse("0301234567", TWebResponse::Text("<tellows><score>2</tellows>", "text/xml"));
    ASSERT_TRUE(WriteFileBytes(home.filePath(QStringLiteral("fritz_config.cfg")),
                               "[MAIN]\r\ntellows_host=127.0.0.1:" + QByteArray::number(service.Port()) + "\r\n"));
    TQtWindow window;
    TForm1 form(window, {});
    // the settings the start-up would read: the rating service above
    form.ReadSettings();
    const QByteArray line = "d;RING;0;0301234567;0302;";
    for (int i = 0; i < 100; ++i)
        form.Calls().CallEvent(callmonitor::ParseCallLine(line), line);
    // Waits until all hundred calls have finished their lookups.
    ASSERT_TRUE(WaitFor([&form] { return form.CallsPending() == 0; }, 30000));

    int open = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        open += qobject_cast<QMessageBox *>(widget) && widget->isVisible() ? 1 : 0;
    EXPECT_EQ(open, 1);
    ASSERT_NE(window.OpenBox(TBoxKind::Error), nullptr);
    EXPECT_TRUE(WaitFor([&window] {
        return window.OpenBox(TBoxKind::Error)->informativeText() == QStringLiteral("… und 99 weitere Fehler");
    }));
    EXPECT_EQ(ReadFileBytes(home.filePath(QStringLiteral("fritzcalls.txt"))).count("Anruf von: 0301234567"), 100);
    // and the program goes on: the next call is shown
    const QByteArray end = "d;DISCONNECT;0;5;";
    // A later DISCONNECT line still reaches the log pane unchanged, after all the errors.
    form.Calls().CallEvent(callmonitor::ParseCallLine(end), end);
    EXPECT_TRUE(window.findChild<QPlainTextEdit *>(ctl::mmoLog)->toPlainText().endsWith(QString::fromLatin1(end)));
    qunsetenv("TONWACHT_HOME");
}

namespace {

// One row per dialog kind. TNamedRow supplies fName, which names each instantiated test.
struct TDialogRow : TNamedRow<TDialogRow>
{
    /// Opens the dialog on aWindow, with aHome as the program folder, and returns it.
    std::function<QWidget *(TQtWindow &aWindow, const QString &aHome)> fOpen;
};

class DialogPlacement : public testing::TestWithParam<TDialogRow>
{};

// the width of a window frame's edge on the offscreen platform, at most
constexpr int kFrameEdge = 3;

// how far the centres of aDialog and aAround are apart, in pixels along the longer way
int CentreDistance(const QWidget &aDialog, const QRect &aAround)
{
    // Takes the larger of the horizontal and vertical offsets between the dialog's frame centre
    // and aAround's centre. For example, centres at (300, 200) and (303, 198) are 3 apart.
    const QPoint apart = aDialog.frameGeometry().center() - aAround.center();
    return qMax(qAbs(apart.x()), qAbs(apart.y()));
}

} // namespace

// every dialog and box is the window's child, so that it stays in front of the window, and
// stands centred on the window, or on the screen while the window is not shown
TEST_P(DialogPlacement, CentredOnTheWindowOrTheScreenAndInFront)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("TONWACHT_HOME", home.path().toUtf8());
    TQtWindow window;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    // First case: with the window hidden, the dialog must be centred on the screen's available
    // area, within one pixel, and still have the window as parent and transient parent.
    QPointer<QWidget> dialog = GetParam().fOpen(window, home.path());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), &window);
    ASSERT_NE(dialog->windowHandle(), nullptr);
    // The transient parent is what keeps the dialog above the window in the window system's
    // stacking order.
    EXPECT_EQ(dialog->windowHandle()->transientParent(), window.windowHandle());
    EXPECT_LE(CentreDistance(*dialog, screen), 1) << dialog->frameGeometry().x() << ',' << dialog->frameGeometry().y();
    dialog->close();
    ASSERT_TRUE(WaitFor([&dialog] { return dialog.isNull() || !dialog->isVisible(); }));
    // The delete does nothing if the dialog has already been destroyed, because the QPointer then
    // yields null.
    delete dialog.data();

    // shown, and moved off the screen's centre
    window.ShowFirstTime();
    ASSERT_TRUE(window.isVisible());
    // Moving by (40, 30) takes the window's centre more than 20 pixels from the screen's, so
    // centring on the window can be told apart from centring on the screen.
    window.move(window.pos() + QPoint(40, 30));
    ASSERT_GT(CentreDistance(window, screen), 20);
    dialog = GetParam().fOpen(window, home.path());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(screen.contains(dialog->frameGeometry())) << "the test's window keeps the dialog off the edges";
    EXPECT_LE(CentreDistance(*dialog, window.frameGeometry()), 1)
        << dialog->frameGeometry().x() << ',' << dialog->frameGeometry().y();
    EXPECT_EQ(dialog->windowHandle()->transientParent(), window.windowHandle());
    dialog->close();
    delete dialog.data();
    qunsetenv("TONWACHT_HOME");
}

// Each row opens one kind of dialog through the window's own call and returns the widget to check.
// The last argument names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogPlacement,
    testing::Values(TDialogRow {"ErrorBox",
                                [](TQtWindow &aWindow, const QString &) -> QWidget * {
                                    aWindow.ShowBox(TBoxKind::Error, QStringLiteral("Tonwacht"),
                                                    QStringLiteral("Fehler"));
                                    return aWindow.OpenBox(TBoxKind::Error);
                                }},
                    TDialogRow {"AboutBox",
                                [](TQtWindow &aWindow, const QString &) -> QWidget * {
                                    aWindow.ShowAbout(QStringLiteral("Tonwacht"),
                                                      QStringLiteral("Tonwacht 1.5 Kabel/DSL"));
                                    return aWindow.AboutBox();
                                }},
                    TDialogRow {"SettingsDialog",
                                [](TQtWindow &aWindow, const QString &aHome) -> QWidget * {
                                    aWindow.ShowSettings(aHome + QStringLiteral("/fritz_config.cfg"), {});
                                    return aWindow.SettingsDialog();
                                }},
                    TDialogRow {"PasswordQuestion",
                                [](TQtWindow &aWindow, const QString &) -> QWidget * {
                                    aWindow.AskPassword(QStringLiteral("Konfiguration speichern"),
                                                        QStringLiteral("Kennwort:"), {});
                                    return aWindow.findChild<QInputDialog *>();
                                }},
                    TDialogRow {"TrustQuestion",
                                [](TQtWindow &aWindow, const QString &) -> QWidget * {
                                    TTrustQuestion question;
                                    question.Title = QStringLiteral("Neues Zertifikat des Routers");
                                    question.Text = QStringLiteral("Dem neuen Zertifikat vertrauen?");
                                    aWindow.AskTrust(question, {});
                                    return aWindow.findChild<QMessageBox *>(QStringLiteral("trustQuestion"));
                                }},
                    TDialogRow {"CallList",
                                [](TQtWindow &aWindow, const QString &) -> QWidget * {
                                    TCallListView loading;
                                    loading.Loading = true;
                                    aWindow.ShowCallList(loading);
                                    return aWindow.CallListDialog();
                                }}),
    [](const testing::TestParamInfo<TDialogRow> &aInfo) { return std::string(aInfo.param.fName); });

// a box placed by the window's frame before the window shows stands over where it shows
TEST(QtWindow, FrameBeforeTheFirstShowIsWhereTheWindowShows)
{
    TQtWindow window;
    // WindowFrame gives the frame the window will have before it is first shown. ShowFirstTime
    // must keep its top-left, and the centre may shift by at most kFrameEdge once the real frame
    // edges are added.
    const QRect before = window.WindowFrame();
    window.ShowFirstTime();
    EXPECT_EQ(window.WindowFrame().topLeft(), before.topLeft());
    // the frame's edges come with the first show
    EXPECT_LE(CentreDistance(window, before), kFrameEdge);
}

// the first start's dialog cancelled and no router there: the dialog stood in the screen's
// middle, and one box in plain words stands in front of the window; the addresses are in the
// log pane
TEST(QtWindow, CancelledFirstStartWithoutRouterLeavesOneBoxInFront)
{
    // Ports that are reserved but never answered stand in for a router that does not reply, on
    // both the web and the call-monitor side.
    const TReservedPort web;
    const TReservedPort monitor;
    const std::unique_ptr<QTemporaryDir> home(SettingsHome(0));
    TQtWindow window;
    TMemorySecrets secrets;
    TFormLimits limits = QuickLimits();
    limits.Secrets = &secrets;
    TForm1 form(window, {}, limits);
    form.FormCreate([&window] { window.ShowFirstTime(); });
    TSettingsDialog *dialog = window.SettingsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_LE(CentreDistance(*dialog, QGuiApplication::primaryScreen()->availableGeometry()), 1);
    // a router that does not answer, on loopback in place of fritz.box, which no test looks up:
    // the settings are there once the dialog closes, and it closes without saving
    const QByteArray webPort = QByteArray::number(web.Port());
    // The settings are written while the dialog is still open. After the cancel, start-up reads
    // them anyway and tries the silent ports, which leads to the single warning box checked below.
    ASSERT_TRUE(WriteFileBytes(home->filePath(QStringLiteral("fritz_config.cfg")),
                               "[MAIN]\r\nIP=127.0.0.1\r\nport=" + QByteArray::number(monitor.Port())
                                   + "\r\nwebport=" + webPort + "\r\nIP_EXTERN=http://127.0.0.1:" + webPort + "/\r\n"));
    dialog->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
    ASSERT_TRUE(WaitFor([&form] { return form.StartupDone(); }, 30000));
    // the router object is made once the window shows; nothing comes after it
    ASSERT_TRUE(WaitFor([&form] { return form.Fritzbox() != nullptr; }, 10000));
    ASSERT_TRUE(WaitForPosted());
    EXPECT_TRUE(window.isVisible());

    // Counts visible boxes across all top-level widgets, so a box not parented to the window would
    // be counted too.
    QList<QMessageBox *> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            open.append(box);
    }
    ASSERT_EQ(open.size(), 1);
    QMessageBox *box = open.first();
    EXPECT_EQ(box, window.OpenBox(TBoxKind::Warning));
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_EQ(box->windowHandle()->transientParent(), window.windowHandle());
    // placed while the window was not shown yet, before its frame had its edges
    EXPECT_LE(CentreDistance(*box, window.frameGeometry()), kFrameEdge);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Tonwacht hat die FRITZ!Box nicht erreicht.")))
        << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QStringLiteral("„Einstellungen…“")));
    // The box text is in plain words, without addresses; the URL of the failed download appears in
    // the log pane instead.
    EXPECT_FALSE(box->text().contains(QStringLiteral("http"))) << box->text().toStdString();
    const QString log = window.findChild<QPlainTextEdit *>(ctl::mmoLog)->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("Die Datei http://127.0.0.1:") + QString::fromLatin1(webPort)
                             + QStringLiteral("/jason_boxinfo.xml kann nicht geladen werden")))
        << log.toStdString();
    box->accept();
    form.Finish();
    qunsetenv("TONWACHT_HOME");
}
