// The windows and dialogs of the Qt window as a person sees them: no control stands on another,
// every label's and button's text fits its control, every window fits its screen. The
// executable runs twice, at scale 1 and with QT_SCALE_FACTOR=2, on an offscreen screen of
// 1600 × 1000 pixels (tests/shell/CMakeLists.txt).

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "TConnect.h"
#include "TNamedRow.h"
#include "TQtWindow.h"
#include "TSettingsDialog.h"
#include "TWaitFor.h"
#include "TWindowLayout.h"

namespace {

// a text far longer than any label's room, with a long word in it as addresses have
const QString kLong = QStringLiteral("Die Verbindung zu http://sehr-lange-adresse.example.invalid/pfad/zur/seite "
                                     "konnte nicht hergestellt werden: Zeitüberschreitung nach 10 Sekunden, "
                                     "der Server antwortet nicht");

// The settings dialog asks the desktop's keyring on the session bus: the tests get an address
// on which nothing listens, never the user's own bus.
class TNoSessionBus : public testing::Environment
{
public:
    // Runs once before any test of the executable, because the environment is registered globally
    // below. The address names a file inside fDir, and nothing here creates a socket there.
    void SetUp() override
    {
        // QFile::encodeName converts the path to the local 8-bit encoding, as an environment
        // variable needs.
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + QFile::encodeName(fDir.filePath(QStringLiteral("kein-bus"))));
    }

private:
    // The temporary directory lives as long as the environment and is removed with it, so the
    // address never outlives the test run.
    QTemporaryDir fDir;
};

// AddGlobalTestEnvironment takes ownership of the new environment. The pointer is kept only so
// that the call runs during static initialisation, before the tests start.
[[maybe_unused]] const testing::Environment *const kNoSessionBus = testing::AddGlobalTestEnvironment(new TNoSessionBus);

// Labels each problem message: the object name when one is set, else the class name, so an unnamed
// label reads "QLabel".
QString Name(const QWidget *aWidget)
{
    return aWidget->objectName().isEmpty() ? QString::fromLatin1(aWidget->metaObject()->className())
                                           : aWidget->objectName();
}

// the controls whose children belong to them: their insides are Qt's, not the layout's
bool IsLeaf(const QWidget *aWidget)
{
    // CheckChildren checks these widgets against their siblings and checks their text, but never
    // descends into them. QScrollArea counts as a leaf here too, which is why CheckChildren tests
    // for it before calling this.
    return qobject_cast<const QAbstractScrollArea *>(aWidget) || qobject_cast<const QLineEdit *>(aWidget)
        || qobject_cast<const QAbstractButton *>(aWidget) || qobject_cast<const QLabel *>(aWidget)
        || qobject_cast<const QComboBox *>(aWidget) || qobject_cast<const QAbstractSpinBox *>(aWidget);
}

// Only labels, push buttons and check boxes are measured; any other widget passes without a check.
// A label with no text is skipped.
void CheckText(const QWidget *aWidget, QStringList &aProblems)
{
    if (const auto *label = qobject_cast<const QLabel *>(aWidget)) {
        if (label->text().isEmpty())
            return;
        if (label->wordWrap()) {
            // With word wrap the width always fits by breaking lines, so only the height is
            // compared. heightForWidth gives the height the wrapped text needs at the label's
            // current width.
            if (label->heightForWidth(label->width()) > label->height())
                aProblems << Name(label) + QStringLiteral(": wrapped text needs ")
                        + QString::number(label->heightForWidth(label->width())) + QStringLiteral(" pixels, has ")
                        + QString::number(label->height());
            return;
        }
        // contentsRect is the label's rectangle without frame and margins: the room the text is
        // drawn in.
        const QRect room = label->contentsRect();
        // With a buddy the label treats "&" as a shortcut marker and does not draw it, so it is
        // measured the same way. Without a buddy the ampersand is drawn and counted.
        const int flags = int(label->alignment()) | (label->buddy() ? int(Qt::TextShowMnemonic) : 0);
        // boundingRect within the room and with the label's alignment counts line breaks. A text
        // with "\r\n" therefore needs one line's height per line, not only the width of its
        // longest line.
        const QRect needed = label->fontMetrics().boundingRect(room, flags, label->text());
        if (needed.width() > room.width() || needed.height() > room.height())
            aProblems << Name(label) + QStringLiteral(": text needs ") + QString::number(needed.width()) + u'x'
                    + QString::number(needed.height()) + QStringLiteral(", has ") + QString::number(room.width()) + u'x'
                    + QString::number(room.height());
        return;
    }
    if (const auto *button = qobject_cast<const QPushButton *>(aWidget)) {
        // The option is filled as for painting the button. The style then yields the contents
        // rectangle, which is the room inside bevel and padding.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics metrics = button->fontMetrics();
        // Measured with TextShowMnemonic so that a shortcut "&" does not widen the text.
        int needed = metrics.size(Qt::TextShowMnemonic, button->text()).width();
        if (!button->icon().isNull())
            needed += button->iconSize().width() + 4;
        // Both the width of text plus icon and one line's height must fit. The message reports
        // only the width.
        if (needed > room.width() || metrics.height() > room.height())
            aProblems << Name(button) + QStringLiteral(": text needs ") + QString::number(needed)
                    + QStringLiteral(" pixels, has ") + QString::number(room.width());
        return;
    }
    if (const auto *check = qobject_cast<const QCheckBox *>(aWidget)) {
        // sizeHint covers the indicator, the spacing and the text. A check box smaller than its
        // hint in either direction counts as cut.
        if (check->sizeHint().width() > check->width() || check->sizeHint().height() > check->height())
            aProblems << Name(check) + QStringLiteral(": text is cut");
    }
}

// every shown child of aParent, and theirs, against its siblings and its text
void CheckChildren(const QWidget *aParent, bool aInside, QStringList &aProblems)
{
    // Only visible child widgets that are not windows of their own are collected. Dialogs parented
    // to the window are windows, so they are skipped here and checked when they are the case's own
    // window.
    QList<const QWidget *> shown;
    for (const QObject *child : aParent->children()) {
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (widget && !widget->isWindow() && widget->isVisible())
            shown.append(widget);
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QWidget *widget = shown.at(i);
        // Each pair is compared once, since j starts after i. Geometries are in the parent's
        // coordinates, so only siblings are compared. QRect::intersects needs a shared pixel: a
        // 10-pixel-wide widget at x 0 and another at x 10 pass, while one at x 9 overlaps.
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            if (widget->geometry().intersects(shown.at(j)->geometry()))
                aProblems << Name(widget) + QStringLiteral(" overlaps ") + Name(shown.at(j));
        }
        // The parent's rect() starts at 0,0 in its own coordinates, the same system as its
        // children's geometry. Every call in this file passes aInside as true.
        if (aInside && !aParent->rect().contains(widget->geometry()))
            aProblems << Name(widget) + QStringLiteral(" reaches out of ") + Name(aParent);
        CheckText(widget, aProblems);
        // This check must come before IsLeaf, which would stop at the scroll area. The viewport
        // and scroll bars are not descended into.
        if (const auto *scroller = qobject_cast<const QScrollArea *>(widget)) {
            // the scrolled widget may be larger than its view: that is what it scrolls for
            if (scroller->widget() && scroller->widget()->isVisible()) {
                // CheckText acts only if the scrolled widget is itself a label, button or check
                // box.
                CheckText(scroller->widget(), aProblems);
                CheckChildren(scroller->widget(), true, aProblems);
            }
        } else if (!IsLeaf(widget)) {
            // Container widgets are descended into, so nested layouts are checked level by level.
            CheckChildren(widget, true, aProblems);
        }
    }
}

// Returns an empty list when nothing is wrong. Box also uses it as a wait condition until a
// resized box settles.
QStringList LayoutProblems(const QWidget *aWindow)
{
    QStringList problems;
    CheckChildren(aWindow, true, problems);
    const QRect available = aWindow->screen()->availableGeometry();
    // frameGeometry includes the window decoration, and availableGeometry leaves out the screen's
    // panels, so the window must fit whole, frame included.
    if (!available.contains(aWindow->frameGeometry()))
        problems << Name(aWindow) + QStringLiteral(" does not fit the screen: ")
                + QString::number(aWindow->frameGeometry().x()) + u',' + QString::number(aWindow->frameGeometry().y())
                + u' ' + QString::number(aWindow->frameGeometry().width()) + u'x'
                + QString::number(aWindow->frameGeometry().height()) + QStringLiteral(" on ")
                + QString::number(available.width()) + u'x' + QString::number(available.height());
    return problems;
}

// Declared ahead because the function type in TWindowCase names Layout before the fixture is
// defined.
class Layout;

/// One window or dialog to check: fOpen opens it over the main window with long texts where
/// they matter and returns it.
struct TWindowCase : TNamedRow<TWindowCase>
{
    // Receives the fixture so it can reach its window and temporary directory. A null result fails
    // the test at the ASSERT_NE in the test body.
    std::function<QWidget *(Layout &aTest)> fOpen;
};

// Every test instance gets a new main window and a new temporary directory.
class Layout : public testing::TestWithParam<TWindowCase>
{
public:
    TQtWindow fWindow;
    QTemporaryDir fDir;

    // A path in this test's own directory; nothing here creates the file beforehand.
    QString SettingsFile() const { return fDir.filePath(QStringLiteral("fritz_config.cfg")); }
};

template<typename T>
T *Child(const QWidget *aParent, const char *aName)
{
    // findChild searches all descendants by object name. On a miss, EXPECT_NE records a failure
    // that names the child, and null is returned.
    T *child = aParent->findChild<T *>(QString::fromLatin1(aName));
    EXPECT_NE(child, nullptr) << aName;
    return child;
}

QWidget *MainWindow(Layout &aTest)
{
    aTest.fWindow.ShowFirstTime();
    return &aTest.fWindow;
}

// The long values are set before ShowFirstTime, so the window is first shown with them. The IPv6
// addresses and the host name are long words without a break point, and the "\r\n" values give
// labels of two and three lines.
QWidget *MainWindowWithLongTexts(Layout &aTest)
{
    TQtWindow &window = aTest.fWindow;
    window.SetLabelText(ctl::lblConnIpExternValue, QStringLiteral("Externe IP: ") + kLong);
    window.SetLabelText(ctl::lblRemoteHostValue, QStringLiteral("router-mit-sehr-langem-namen.heimnetz.example"));
    window.SetLabelText(ctl::lblRemoteIPValue, QStringLiteral("2001:db8:1234:5678:9abc:def0:1234:5678"));
    window.SetLabelText(ctl::lblSocketIPValue, QStringLiteral("2001:db8:ffff:ffff:ffff:ffff:ffff:fffe"));
    window.SetLabelText(ctl::lblLocalHostValue, QStringLiteral("123.456.789.012 Bytes\r\n987.654.321.098 Bytes"));
    window.SetLabelText(ctl::lblLocalIPValue, QStringLiteral("23.456.789.012 Bytes\r\n87.654.321.098 Bytes\r\n3"));
    window.SetLabelText(ctl::lbl1, QStringLiteral("WANAccessType: ") + kLong);
    window.SetLabelText(ctl::Laufzeit, QStringLiteral("Laufzeit: 1234 Tage, 23 Stunden, 59 Minuten und 59 Sekunden"));
    window.SetLabelText(ctl::friendlyName,
                        QStringLiteral("FRITZ!Box 7590 AX mit einem sehr langen Modellnamen ") + kLong);
    window.SetLabelText(ctl::modellnumber, QStringLiteral("Firmware 7.57-123456 (Labor) ") + kLong);
    window.SetLabelText(ctl::UDN, QStringLiteral("uuid:75802409-bccb-40e7-8e6c-") + kLong);
    window.SetLabelText(ctl::boxstarts, QStringLiteral("Neustarts: 12345 ") + kLong);
    // The caller memo gets three lines of kLong.
    window.AppendMemo(ctl::anruferInfo, kLong + QStringLiteral("\r\n") + kLong + QStringLiteral("\r\n") + kLong);
    window.ShowFirstTime();
    return &window;
}

QWidget *SettingsDialogWithCheckResultAndError(Layout &aTest)
{
    aTest.fWindow.ShowFirstTime();
    aTest.fWindow.ShowSettings(aTest.SettingsFile(), {});
    TSettingsDialog *dialog = aTest.fWindow.SettingsDialog();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // the longest answer of "Verbindung prüfen", then "Speichern" with a wrong value
    TConnectResult refused;
    refused.Error = TConnectError::Connect;
    refused.SystemError = ECONNREFUSED;
    Child<QLabel>(dialog, "lblCheck")
        ->setText(shell::ConnectionCheckText(QStringLiteral("fritz.box.example.invalid"), 1012, refused, 3000));
    // the keyring's answer, a sentence, is under the password field
    QLabel *password = Child<QLabel>(dialog, "lblPassword");
    // Waits until the interim keyring text has been replaced, so the final text is measured, not
    // the placeholder.
    EXPECT_TRUE(
        WaitFor([password] { return password->text() != QStringLiteral("Im Schlüsselbund wird nachgesehen …"); }));
    // A web port that is not a number makes Save fail and show lblError, so the error label is
    // part of the measured layout.
    Child<QLineEdit>(dialog, "edtWebPort")->setText(QStringLiteral("achtzig"));
    QTest::mouseClick(Child<QPushButton>(dialog, "btnSave"), Qt::LeftButton);
    EXPECT_TRUE(Child<QLabel>(dialog, "lblError")->isVisible());
    // Lets pending layout events run after the error label appears, before the geometry is
    // measured.
    QApplication::processEvents();
    return dialog;
}

QWidget *CallListWindowWithAProblem(Layout &aTest)
{
    aTest.fWindow.ShowFirstTime();
    // The call list window passes through three states: loading, one call with a name too long for
    // its column, then a problem text. The last state is measured, with whatever size the earlier
    // ones gave the window.
    TCallListView loading;
    loading.Loading = true;
    aTest.fWindow.ShowCallList(loading);
    TCall call;
    call.Kind = TCallKind::Incoming;
    call.Number = QStringLiteral("0301234567");
    call.Name = QStringLiteral("Anrufer mit einem sehr langen Namen, der nicht in die Spalte passt");
    call.Date = QDateTime(QDate(2026, 12, 14), QTime(5, 30));
    call.DurationSeconds = 120;
    TCallListView list;
    list.Calls = {call};
    aTest.fWindow.ShowCallList(list);
    TCallListView problem;
    problem.Problem = kLong;
    aTest.fWindow.ShowCallList(problem);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(aTest.fWindow.CallListDialog()));
    QApplication::processEvents();
    return aTest.fWindow.CallListDialog();
}

QWidget *PasswordQuestion(Layout &aTest)
{
    aTest.fWindow.ShowFirstTime();
    aTest.fWindow.AskPassword(QStringLiteral("Tonwacht – Router-Kennwort"),
                              QStringLiteral("Der Router fritz.box.example.invalid verlangt ein Kennwort für die "
                                             "Anrufliste und die Telefonbücher:"),
                              {});
    // Takes the first QInputDialog found among the window's descendants.
    auto *dialog = aTest.fWindow.findChild<QInputDialog *>();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    return dialog;
}

QWidget *Box(Layout &aTest, TBoxKind aKind, const QString &aText, int aMessages)
{
    aTest.fWindow.ShowFirstTime();
    // Shows the same kind of message aMessages times. OpenBox then returns the box of that kind
    // that is open.
    for (int i = 0; i < aMessages; ++i)
        aTest.fWindow.ShowBox(aKind, QString::fromUtf8(shell::kApplicationTitle), aText);
    QMessageBox *box = aTest.fWindow.OpenBox(aKind);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
    if (aMessages > 1) {
        // the box takes the messages that came while it was open, and then its new size
        EXPECT_TRUE(WaitFor([box] { return !box->informativeText().isEmpty(); }));
        // The result is ignored: the test measures the box itself and reports any problem that
        // remains after the wait.
        WaitFor([box] { return LayoutProblems(box).isEmpty(); });
    }
    QApplication::processEvents();
    return box;
}

QWidget *AboutBox(Layout &aTest)
{
    aTest.fWindow.ShowFirstTime();
    aTest.fWindow.ShowAbout(QString::fromUtf8(shell::kApplicationTitle),
                            QStringLiteral("Tonwacht 1.5 Kabel/DSL\r\n\r\nFreie Software unter der MIT-Lizenz."));
    QWidget *box = aTest.fWindow.AboutBox();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
    QApplication::processEvents();
    return box;
}

QWidget *TrustQuestion(Layout &aTest)
{
    aTest.fWindow.ShowFirstTime();
    TTrustQuestion question;
    question.Title = QStringLiteral("Neues Zertifikat des Routers");
    const QString fingerprint = QStringLiteral("AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:"
                                               "89:AB:CD:EF:01:23:45:67:89");
    question.Text = QStringLiteral("Der Router fritz.box:49443 zeigt ein anderes Zertifikat als das, dem Tonwacht "
                                   "bisher vertraut.\r\n\r\nBisheriger Fingerabdruck (SHA-256):\r\n")
        + fingerprint + QStringLiteral("\r\n\r\nNeuer Fingerabdruck (SHA-256):\r\n") + fingerprint
        + QStringLiteral("\r\n\r\nDem neuen Zertifikat vertrauen?");
    // The answer callback ignores the choice; only the box's layout matters. The two fingerprints
    // are long words without spaces.
    aTest.fWindow.AskTrust(question, [](bool) {});
    auto *box = aTest.fWindow.findChild<QMessageBox *>(QStringLiteral("trustQuestion"));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
    QApplication::processEvents();
    return box;
}

QWidget *BlockQuestion(Layout &aTest)
{
    aTest.fWindow.ShowFirstTime();
    aTest.fWindow.AskConfirmation(QStringLiteral("Nummer sperren"), kLong, QStringLiteral("Sperren"), [](bool) {});
    auto *box = aTest.fWindow.findChild<QMessageBox *>(QStringLiteral("confirmQuestion"));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
    QApplication::processEvents();
    return box;
}

QWidget *ErrorBox(Layout &aTest)
{
    // One message of two lines, each of them the whole of kLong.
    return Box(aTest, TBoxKind::Error, kLong + QStringLiteral("\r\n") + kLong, 1);
}

QWidget *WarningBoxWithMoreMessages(Layout &aTest)
{
    // Three messages of the same kind, so Box takes the branch that waits for the extra messages
    // in the informative text.
    return Box(aTest, TBoxKind::Warning, kLong, 3);
}

} // namespace

TEST_P(Layout, NothingOverlapsNothingIsCutAndTheWindowFitsTheScreen)
{
    // fOpen shows the window. The exposure wait then ensures geometry and frame are real before
    // measuring.
    QWidget *window = GetParam().fOpen(*this);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QStringList problems = LayoutProblems(window);
    // devicePixelRatio tells the two runs apart: 1, or 2 under QT_SCALE_FACTOR=2.
    EXPECT_TRUE(problems.isEmpty()) << "at scale " << window->devicePixelRatio() << ":\n"
                                    << problems.join(u'\n').toStdString();
}

// Each instance is named after fName, so a failure reads for instance
// Windows/Layout.NothingOverlaps…/AboutBox.
INSTANTIATE_TEST_SUITE_P(
    Windows, Layout,
    testing::Values(TWindowCase {"MainWindowAsDesigned", MainWindow},
                    TWindowCase {"MainWindowWithLongTexts", MainWindowWithLongTexts},
                    TWindowCase {"SettingsDialogWithCheckResultAndWrongValue", SettingsDialogWithCheckResultAndError},
                    TWindowCase {"CallListWindowWithAProblem", CallListWindowWithAProblem},
                    TWindowCase {"PasswordQuestion", PasswordQuestion}, TWindowCase {"AboutBox", AboutBox},
                    TWindowCase {"TrustQuestion", TrustQuestion}, TWindowCase {"BlockQuestion", BlockQuestion},
                    TWindowCase {"ErrorBox", ErrorBox},
                    TWindowCase {"WarningBoxWithMoreMessages", WarningBoxWithMoreMessages}),
    [](const testing::TestParamInfo<TWindowCase> &aInfo) { return std::string(aInfo.param.fName); });

// Under QT_SCALE_FACTOR=2 the 1600 × 1000 screen offers 800 × 500 logical pixels. So a design that
// fits at scale 1 can take the scrolling branch at scale 2.
TEST(MainWindowOnItsScreen, KeepsTheDesignSizeWhereItFitsElseScrollsToEveryControl)
{
    TQtWindow window;
    window.ShowFirstTime();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << "frame " << window.frameGeometry().width() << 'x' << window.frameGeometry().height() << " on "
        << available.width() << 'x' << available.height();
    // The frame margins are known once the window is exposed. Adding them to kClientSize gives the
    // outer size the design needs: for instance a client of 700 × 600 with margins 1, 30, 1, 1
    // needs 702 × 631.
    const QMargins frame = window.windowHandle()->frameMargins();
    const QSize designFrame = shell::kClientSize.grownBy(frame);
    QScrollArea *scroller = window.ClientScroller();
    if (designFrame.width() <= available.width() && designFrame.height() <= available.height()) {
        // the design: fixed size, nothing to scroll
        EXPECT_EQ(window.size(), shell::kClientSize);
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
        EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    } else {
        // Where the design does not fit, the window is shorter than designed and resizable, and
        // the scroller gives access to what is cut off.
        EXPECT_LT(window.height(), shell::kClientSize.height());
        EXPECT_NE(window.minimumSize(), window.maximumSize()) << "the window can be made larger again";
    }
    // every shown control can be brought into view, whole
    for (const TControlSpec &control : shell::WindowControls()) {
        QWidget *widget = window.findChild<QWidget *>(control.fName);
        ASSERT_NE(widget, nullptr) << control.fName.toStdString();
        if (widget->isHidden())
            continue;
        // Zero margins scroll just far enough. mapTo then gives the control's top-left in viewport
        // coordinates, and the whole rectangle must lie inside the viewport.
        scroller->ensureWidgetVisible(widget, 0, 0);
        const QRect seen(widget->mapTo(scroller->viewport(), QPoint()), widget->size());
        EXPECT_TRUE(scroller->viewport()->rect().contains(seen)) << control.fName.toStdString();
    }
}
