#include "TQtWindow.h"

#include <utility>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDBusConnection>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWindow>

#include "TBoxTexts.h"
#include "TNotifier.h"
#include "TPlainText.h"
#include "TQtWindowSupport.h"
#include "TSettingsDialog.h"
#include "TWindowEvents.h"
#include "TWindowLayout.h"

namespace {

// the built-in picture: a small receiver on a blue badge
QIcon BuiltInIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x5f, 0xa8));
    painter.drawRoundedRect(QRectF(1, 0, 14, 16), 3, 3);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(3.5, 4, 9, 3), 1.5, 1.5);
    painter.drawRect(QRectF(5, 6, 6, 6));
    painter.setBrush(QColor(0x1f, 0x5f, 0xa8));
    painter.drawEllipse(QPointF(8, 9), 1.5, 1.5);
    painter.end();
    return QIcon(pixmap);
}

// the installed theme icon, as the menu entry and the notifications show it; the built-in
// picture where the theme has none (a copy run from the build folder)
QIcon ProgramIcon()
{
    return QIcon::fromTheme(TNotifier::kIconName, BuiltInIcon());
}

// the smallest the window may be made where the screen has no room for the design size
constexpr QSize kMinimumFittedSize(240, 160);

// a tooltip shows outside text as it is, never as markup
QString PlainToolTip(const QString &aText)
{
    return Qt::convertFromPlainText(aText, Qt::WhiteSpaceNormal);
}

// how often a waiting tray balloon asks whether the icon has its place yet
constexpr int kBalloonPlacePollMs = 100;

} // namespace

namespace qtwindow {

// where aFrame's top left goes so that it stands whole inside aArea, as far as it fits
QPoint KeptInside(const QRect &aFrame, const QRect &aArea)
{
    return {qMax(aArea.left(), qMin(aFrame.left(), aArea.right() + 1 - aFrame.width())),
            qMax(aArea.top(), qMin(aFrame.top(), aArea.bottom() + 1 - aFrame.height()))};
}

// outside text as it is shown: characters that would not be seen are marked
// (platform::VisibleText), CR LF line ends become the widgets' LF
QString ScreenText(const QString &aText)
{
    QString text = platform::VisibleText(aText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace qtwindow

using qtwindow::KeptInside;
using qtwindow::ScreenText;

TQtWindow::TQtWindow()
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(ctl::Form1);
    setWindowTitle(shell::WindowCaption());
    setWindowIcon(ProgramIcon());
    QFont tahoma(QStringLiteral("Tahoma"), 8);
    tahoma.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    // the layout's places fit Tahoma's narrow letters; a wider stand-in is narrowed to fit
    if (QFontInfo(tahoma).family() != QStringLiteral("Tahoma"))
        tahoma.setStretch(88);
    setFont(tahoma);
    setFixedSize(shell::kClientSize);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // the controls stand on a client area of the design size; the area around it scrolls
    // only where the screen has no room for the whole window
    fClient = new QWidget;
    fClient->setObjectName(QStringLiteral("ClientArea"));
    fClient->setFixedSize(shell::kClientSize);
    fScroll = new QScrollArea(this);
    fScroll->setObjectName(QStringLiteral("ClientScroller"));
    fScroll->setFrameShape(QFrame::NoFrame);
    fScroll->setFocusPolicy(Qt::NoFocus);
    fScroll->setBackgroundRole(QPalette::Button);
    fScroll->setWidget(fClient);
    fClient->setAutoFillBackground(true);
    fClient->setBackgroundRole(QPalette::Button);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(fScroll);
    BuildControls();

    fTrayIcon = new QSystemTrayIcon(ProgramIcon(), this);
    fTrayIcon->setObjectName(ctl::CoolTrayIcon1);
    fTrayIcon->setToolTip(QString::fromUtf8(shell::kApplicationTitle));
    BuildTrayMenu();
    connect(fTrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason aReason) { TrayActivated(int(aReason)); });
    fBoxUpdate.setSingleShot(true);
    fBoxUpdate.setInterval(kBoxUpdateMs);
    connect(&fBoxUpdate, &QTimer::timeout, this, &TQtWindow::UpdateBoxes);
    // a single click counts only when no second click follows within the double-click time
    fSingleClick.setSingleShot(true);
    connect(&fSingleClick, &QTimer::timeout, this, [this] {
        if (fEvents)
            fEvents->TrayClicked();
    });
    fBalloonPlace.setInterval(kBalloonPlacePollMs);
    connect(&fBalloonPlace, &QTimer::timeout, this, &TQtWindow::ShowWaitingBalloon);
}

TQtWindow::~TQtWindow() = default;

void TQtWindow::BuildControls()
{
    for (const TControlSpec &control : shell::WindowControls()) {
        QWidget *widget = nullptr;
        switch (control.fKind) {
        case TControlKind::Bevel: {
            auto *bevel = new QFrame(fClient);
            bevel->setFrameShape(QFrame::HLine);
            bevel->setFrameShadow(QFrame::Sunken);
            widget = bevel;
            break;
        }
        case TControlKind::Label: {
            auto *label = new QLabel(shell::DesignText(control), fClient);
            // router and caller texts are shown as they are, never as markup
            label->setTextFormat(Qt::PlainText);
            fLabels.insert(control.fName, label);
            fLabelTexts.insert(control.fName, label->text());
            widget = label;
            break;
        }
        case TControlKind::Memo: {
            auto *memo = new QPlainTextEdit(fClient);
            // Tab moves on to the next control; the memos are displays, not places to type,
            // but their text can be selected and copied with the mouse and the keyboard
            memo->setTabChangesFocus(true);
            memo->setReadOnly(true);
            memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            // a program that runs all day keeps the latest lines, not every line since its start
            memo->setMaximumBlockCount(kMaxMemoLines);
            if (!control.fText.isEmpty())
                memo->setPlainText(control.fText);
            fMemos.insert(control.fName, memo);
            widget = memo;
            break;
        }
        case TControlKind::Picture:
            fPicture = new QLabel(fClient);
            fPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = fPicture;
            break;
        case TControlKind::Button:
        case TControlKind::CloseButton:
            widget = new QPushButton(shell::DesignText(control), fClient);
            break;
        }
        widget->setObjectName(control.fName);
        widget->move(control.fLeft, control.fTop);
        if (control.fWidth > 0)
            widget->resize(control.fWidth, control.fHeight);
        else
            widget->adjustSize();
    }
    // a label's text grows right and down only as far as the next control
    const int lineHeight = QFontMetrics(font()).height();
    for (auto label = fLabels.cbegin(); label != fLabels.cend(); ++label) {
        fLabelRooms.insert(label.key(), shell::LabelRoom(label.key(), lineHeight));
        FitLabel(label.value(), fLabelTexts.value(label.key()));
    }

    QPlainTextEdit *calls = fMemos.value(ctl::mmoCalls);
    QFont courier(QStringLiteral("Courier New"), 8);
    courier.setStyleHint(QFont::Monospace);
    calls->setFont(courier);
    calls->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPlainTextEdit *log = fMemos.value(ctl::mmoLog);
    log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPlainTextEdit *info = fMemos.value(ctl::anruferInfo);
    info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    info->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *close = findChild<QPushButton *>(ctl::beenden);
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *about = findChild<QPushButton *>(ctl::btn1);
    connect(about, &QPushButton::clicked, this, [this] {
        if (fEvents)
            fEvents->AboutClicked();
    });

    auto *settings = findChild<QPushButton *>(ctl::btnEinstellungen);
    connect(settings, &QPushButton::clicked, this, [this] {
        if (fEvents)
            fEvents->SettingsClicked();
    });

    auto *callList = findChild<QPushButton *>(ctl::btnAnrufliste);
    connect(callList, &QPushButton::clicked, this, [this] {
        if (fEvents)
            fEvents->CallListClicked();
    });

    fPopupMenu1 = new QMenu(this);
    fPopupMenu1->setObjectName(ctl::PopupMenu1);
    const std::tuple<QLatin1String, const char *, TScriptsMenuItem> items[] = {
        {ctl::Anruflistenabrufen1, QT_TRANSLATE_NOOP("TQtWindow", "&Anruflisten abrufen"),
         TScriptsMenuItem::Anruflistenabrufen1},
        {ctl::Konfigurationspeichern1, QT_TRANSLATE_NOOP("TQtWindow", "&Konfiguration speichern"),
         TScriptsMenuItem::Konfigurationspeichern1},
        {ctl::Logdatei1, QT_TRANSLATE_NOOP("TQtWindow", "&Logdatei"), TScriptsMenuItem::Logdatei1},
    };
    for (const auto &[name, caption, item] : items) {
        QAction *action = fPopupMenu1->addAction(tr(caption));
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, chosen = item] {
            if (fEvents)
                fEvents->MenuChosen(chosen);
        });
    }
    auto *scripts = findChild<QPushButton *>(ctl::btn2);
    scripts->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(scripts, &QPushButton::customContextMenuRequested, this,
            [this, scripts](const QPoint &aAt) { fPopupMenu1->popup(scripts->mapToGlobal(aAt)); });
    connect(scripts, &QPushButton::clicked, this, [this] {
        if (fEvents)
            fEvents->ScriptsClicked(QCursor::pos());
    });
    scripts->hide();

    QWidget *previous = nullptr;
    for (const QString &name : shell::FocusOrder()) {
        QWidget *next = findChild<QWidget *>(name);
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
}

void TQtWindow::BuildTrayMenu()
{
    fTrayMenu = new QMenu(this);
    fTrayMenu->setObjectName(ctl::TrayMenu);
    const auto add = [this](QLatin1String aName, const QString &aCaption, auto aChosen) {
        QAction *action = fTrayMenu->addAction(aCaption);
        action->setObjectName(aName);
        connect(action, &QAction::triggered, this, aChosen);
        return action;
    };
    // "Anzeigen" brings the window back as a double click on the icon does
    QAction *show = add(ctl::mnuAnzeigen, tr("Anzeigen"), [this] {
        if (fEvents)
            fEvents->TrayDoubleClicked();
    });
    fTrayMenu->setDefaultAction(show);
    add(ctl::mnuAnrufliste, tr("Anrufliste"), [this] {
        if (fEvents)
            fEvents->CallListClicked();
    });
    add(ctl::mnuTelefonbuecher, tr("Telefonbücher aktualisieren"), [this] {
        if (fEvents)
            fEvents->PhoneBooksClicked();
    });
    add(ctl::mnuEinstellungen, tr("Einstellungen…"), [this] {
        if (fEvents)
            fEvents->SettingsClicked();
    });
    add(ctl::mnuInfo, tr("Info"), [this] {
        if (fEvents)
            fEvents->AboutClicked();
    });
    fTrayMenu->addSeparator();
    // the same end as the close button: the program quits through its event loop
    add(ctl::mnuBeenden, tr("Beenden"), [this] { close(); });
    fTrayIcon->setContextMenu(fTrayMenu);
}

void TQtWindow::SetStatusTip(const QString &aText)
{
    const QString shown = ScreenText(aText);
    setToolTip(shown);
    fTrayIcon->setToolTip(shown);
}

void TQtWindow::SetLabelText(const QString &aName, const QString &aText)
{
    QLabel *label = fLabels.value(aName);
    if (!label)
        throw TUnknownControlError(aName, TControlKind::Label);
    const QString shown = ScreenText(aText);
    fLabelTexts.insert(aName, shown);
    FitLabel(label, shown);
}

void TQtWindow::FitLabel(QLabel *aLabel, const QString &aText)
{
    aLabel->setWordWrap(false);
    aLabel->setText(aText);
    aLabel->setToolTip(QString());
    aLabel->adjustSize();
    const QRect room = fLabelRooms.value(aLabel->objectName());
    if (room.isEmpty() || (aLabel->width() <= room.width() && aLabel->height() <= room.height()))
        return;
    // too long for its line: wrapped at the room's width, when the room is high enough and
    // no word is wider than the room
    const QFontMetrics metrics = aLabel->fontMetrics();
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, room.width(), shell::kClientSize.height()),
                                               Qt::TextWordWrap | Qt::TextExpandTabs, aText);
    aLabel->setWordWrap(true);
    if (wrapped.width() <= room.width() && aLabel->heightForWidth(room.width()) <= room.height()) {
        aLabel->resize(room.width(), aLabel->heightForWidth(room.width()));
        return;
    }
    // else cut short, each line and then the lines that do not fit, with "…" where text is
    // missing; the tooltip has the whole text
    aLabel->setWordWrap(false);
    const QStringList lines = aText.split(u'\n');
    for (qsizetype keep = lines.size(); keep >= 1; --keep) {
        QStringList shown;
        for (qsizetype i = 0; i < keep; ++i) {
            const QString line = i == keep - 1 && keep < lines.size() ? lines.at(i) + u'…' : lines.at(i);
            shown.append(metrics.elidedText(line, Qt::ElideRight, room.width()));
        }
        aLabel->setText(shown.join(u'\n'));
        aLabel->adjustSize();
        if (aLabel->height() <= room.height())
            break;
    }
    aLabel->resize(aLabel->size().boundedTo(room.size()));
    aLabel->setToolTip(PlainToolTip(aText));
}

QString TQtWindow::LabelText(const QString &aName) const
{
    if (!fLabels.contains(aName))
        throw TUnknownControlError(aName, TControlKind::Label);
    // the whole text, also where the label shows it cut short
    return QString(fLabelTexts.value(aName)).replace(u'\n', QStringLiteral("\r\n"));
}

void TQtWindow::AppendMemo(const QString &aName, const QString &aText)
{
    QPlainTextEdit *memo = fMemos.value(aName);
    if (!memo)
        throw TUnknownControlError(aName, TControlKind::Memo);
    memo->appendPlainText(ScreenText(aText));
}

void TQtWindow::ClearMemo(const QString &aName)
{
    QPlainTextEdit *memo = fMemos.value(aName);
    if (!memo)
        throw TUnknownControlError(aName, TControlKind::Memo);
    memo->clear();
}

void TQtWindow::ShowPicture(const QString &aName, const QString &, const QImage &aImage)
{
    if (aName != fPicture->objectName())
        throw TUnknownControlError(aName, TControlKind::Picture);
    fPicture->setPixmap(QPixmap::fromImage(aImage));
}

void TQtWindow::ShowBalloon(const QString &aTitle, const QString &aText, int aSeconds,
                            const QList<TBalloonAction> &aActions)
{
    // the notification service and the tray get the text as the window shows it
    const QString title = platform::VisibleText(aTitle);
    const QString text = platform::VisibleText(aText);
    if (fNotificationsEnabled) {
        if (!fNotifier)
            UseNotificationBus(QDBusConnection::sessionBus());
        if (fNotifier->Available()) {
            QList<TNotifyAction> actions;
            for (const TBalloonAction &action : aActions)
                actions.append({action.Key, action.Label});
            fNotifier->Notify(title, text, aSeconds * 1000, actions);
            return;
        }
    }
    ShowTrayBalloon(title, text, aSeconds * 1000);
}

void TQtWindow::UseNotificationBus(const QDBusConnection &aBus)
{
    delete fNotifier;
    fNotifier = new TNotifier(aBus, this);
    connect(fNotifier, &TNotifier::Refused, this, &TQtWindow::ShowTrayBalloon);
    connect(fNotifier, &TNotifier::ActionChosen, this, [this](const QString &, const QString &aKey) {
        if (fEvents)
            fEvents->BalloonActionChosen(aKey);
    });
}

void TQtWindow::ShowTrayBalloon(const QString &aTitle, const QString &aText, int aMilliseconds)
{
    fWaitingBalloon.reset();
    fBalloonPlace.stop();
    // right after the icon is shown the tray has not placed it yet, and a balloon shown then
    // points at the screen's top-left corner: it waits for the place. Trays that never report
    // a place (status notifier hosts show balloons their own way) hold it only briefly.
    if (fTrayIcon->isVisible() && fTrayIcon->geometry().isEmpty() && !TrayPlaceWaitOver()) {
        fWaitingBalloon = TWaitingBalloon {aTitle, aText, QDeadlineTimer(aMilliseconds)};
        fBalloonPlace.start();
        return;
    }
    fTrayIcon->showMessage(ScreenText(aTitle), ScreenText(aText), QSystemTrayIcon::Information, aMilliseconds);
    emit TrayBalloonShown(aTitle, aText);
}

void TQtWindow::ShowWaitingBalloon()
{
    if (!fWaitingBalloon || !fTrayIcon->isVisible() || fWaitingBalloon->fUntil.hasExpired()) {
        fWaitingBalloon.reset();
        fBalloonPlace.stop();
        return;
    }
    if (fTrayIcon->geometry().isEmpty() && !TrayPlaceWaitOver())
        return;
    const TWaitingBalloon balloon = *std::exchange(fWaitingBalloon, std::nullopt);
    fBalloonPlace.stop();
    fTrayIcon->showMessage(ScreenText(balloon.fTitle), ScreenText(balloon.fText), QSystemTrayIcon::Information,
                           int(balloon.fUntil.remainingTime()));
    emit TrayBalloonShown(balloon.fTitle, balloon.fText);
}

bool TQtWindow::TrayPlaceWaitOver() const
{
    return !fTrayShown.isValid() || fTrayShown.hasExpired(kTrayPlaceWaitMs);
}

void TQtWindow::ShowTrayIcon()
{
    if (!fTrayIcon->isVisible())
        fTrayShown.start();
    fTrayIcon->show();
}

void TQtWindow::SetTrayVisible(bool aVisible)
{
    if (aVisible)
        ShowTrayIcon();
    else
        fTrayIcon->hide();
}

bool TQtWindow::TrayVisible() const
{
    return fTrayIcon->isVisible();
}

void TQtWindow::SetTaskbarVisible(bool)
{
    // a visible top-level window always has its taskbar entry; hiding the window removes it
}

void TQtWindow::SetWindowState(TWindowState aState)
{
    switch (aState) {
    case TWindowState::Normal:
        setWindowState(windowState() & ~Qt::WindowMinimized);
        break;
    case TWindowState::Minimized:
        if (!isVisible()) {
            // before the first show: start in the tray, or minimised where there is no tray
            fStartInTray = true;
            return;
        }
        setWindowState(windowState() | Qt::WindowMinimized);
        break;
    case TWindowState::Hidden:
        hide();
        break;
    }
}

void TQtWindow::RestoreWindow()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QRect TQtWindow::WindowFrame() const
{
    // while it is not shown, where it shows: a box placed by the frame stands over the window
    if (!isVisible())
        return QRect(FirstPosition(), frameGeometry().size());
    return frameGeometry();
}

QPoint TQtWindow::FirstPosition() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return pos();
    // centred with its frame, which the window manager adds around the window
    const QRect frame(QPoint(), size().grownBy(FrameMargins()));
    return screen->availableGeometry().center() - frame.center();
}

void TQtWindow::PopupMenuAt(QPoint aScreenPosition)
{
    fPopupMenu1->popup(aScreenPosition);
}

void TQtWindow::ShowFirstTime()
{
    // the notification service is asked what it shows before the first call comes, so that
    // its balloon can carry buttons
    if (fNotificationsEnabled && !fNotifier)
        UseNotificationBus(QDBusConnection::sessionBus());
    FitToScreen();
    move(FirstPosition());
    if (fStartInTray && QSystemTrayIcon::isSystemTrayAvailable()) {
        ShowTrayIcon();
        return;
    }
    if (fStartInTray)
        showMinimized();
    else
        show();
}

QMargins TQtWindow::FrameMargins() const
{
    // known once the window is on the screen; before, a title bar is reckoned with
    const QMargins known = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (!known.isNull())
        return known;
    return QMargins(0, style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

void TQtWindow::FitToScreen()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins known = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (shell::kClientSize.grownBy(known).width() <= available.width()
        && shell::kClientSize.grownBy(known).height() <= available.height()) {
        setFixedSize(shell::kClientSize);
    } else {
        // as much as the screen has, up to the design size and the scroll bars it then needs
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fScroll);
        const QSize largest = shell::kClientSize + QSize(bar, bar);
        const QSize room = available.size().shrunkBy(FrameMargins()).boundedTo(largest);
        setMinimumSize(kMinimumFittedSize.boundedTo(room));
        setMaximumSize(largest);
        resize(room);
    }
    if (!isVisible())
        return;
    // a window that reaches past the available area is moved back into it
    const QRect frame = frameGeometry();
    const QPoint topLeft = KeptInside(frame, available);
    if (topLeft != frame.topLeft())
        move(topLeft);
}

void TQtWindow::WatchScreen()
{
    QWindow *window = windowHandle();
    if (!window || fScreenWatched)
        return;
    fScreenWatched = true;
    const auto follow = [this](QScreen *aScreen) {
        disconnect(fScreenGeometry);
        if (aScreen)
            fScreenGeometry = connect(aScreen, &QScreen::availableGeometryChanged, this, &TQtWindow::FitToScreen);
        FitToScreen();
    };
    connect(window, &QWindow::screenChanged, this, follow);
    follow(window->screen());
}

void TQtWindow::showEvent(QShowEvent *aEvent)
{
    QWidget::showEvent(aEvent);
    WatchScreen();
    FitToScreen();
}

void TQtWindow::changeEvent(QEvent *aEvent)
{
    QWidget::changeEvent(aEvent);
    if (aEvent->type() == QEvent::WindowStateChange && isMinimized() && QSystemTrayIcon::isSystemTrayAvailable())
        MinimizeToTray();
}

void TQtWindow::MinimizeToTray()
{
    if (fEvents)
        fEvents->MinimizedToTray();
    // hiding inside the state change confuses some window managers; do it right after
    QTimer::singleShot(0, this, [this] {
        hide();
        ShowTrayIcon();
    });
}

void TQtWindow::TrayActivated(int aReason)
{
    if (aReason == QSystemTrayIcon::Trigger) {
        fSingleClick.start(QApplication::doubleClickInterval());
    } else if (aReason == QSystemTrayIcon::DoubleClick) {
        fSingleClick.stop();
        if (fEvents)
            fEvents->TrayDoubleClicked();
    }
}

void TQtWindow::closeEvent(QCloseEvent *aEvent)
{
    aEvent->accept();
    QCoreApplication::quit();
}
