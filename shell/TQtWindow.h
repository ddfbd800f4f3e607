#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "TCallListDialog.h"
#include "TMainView.h"
#include "TSettingsDialog.h"

class QLabel;
class QMenu;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QDBusConnection;
class QSystemTrayIcon;
class TNotifier;
class TWindowEvents;

/// The main window on screen: fixed 541 × 581 client area, the controls at their design
/// places (where the screen is too small for it, a smaller resizable window that scrolls
/// over the client area), labels that show their text within their room (wrapped or cut
/// short with the whole text as tooltip), the tray icon with minimise-to-tray and the hidden scripts menu. Clicks, tray
/// activations and menu choices go to the TWindowEvents set with SetEvents. Balloons go to
/// the desktop's notification service when it is enabled and the session has one, else to
/// the tray icon once the icon has its place on the screen.
class TQtWindow : public QWidget, public TMainView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQtWindow)

public:
    /// Longest time after the tray icon was shown that a tray balloon waits for the icon's
    /// place on the screen.
    static constexpr int kTrayPlaceWaitMs = 2000;
    /// Most lines the call list, the log and the caller information keep; older ones go.
    static constexpr int kMaxMemoLines = 5000;
    /// Most messages an open box lists in its details; it counts all of them.
    static constexpr int kMaxListedMessages = 50;
    /// Longest delay before an open box shows the messages added to it.
    static constexpr int kBoxUpdateMs = 100;

    TQtWindow();
    ~TQtWindow() override;

    void SetLabelText(const QString &aName, const QString &aText) override;
    QString LabelText(const QString &aName) const override;
    void AppendMemo(const QString &aName, const QString &aText) override;
    void ClearMemo(const QString &aName) override;
    void ShowPicture(const QString &aName, const QString &aFile, const QImage &aImage) override;
    /// The desktop's notification when it takes one (with aActions as its buttons where it
    /// shows them), else a tray balloon without them.
    void ShowBalloon(const QString &aTitle, const QString &aText, int aSeconds,
                     const QList<TBalloonAction> &aActions) override;
    /// The same without buttons.
    void ShowBalloon(const QString &aTitle, const QString &aText, int aSeconds)
    {
        ShowBalloon(aTitle, aText, aSeconds, {});
    }
    void SetNotificationsEnabled(bool aEnabled) override { fNotificationsEnabled = aEnabled; }
    void ShowBox(TBoxKind aKind, const QString &aCaption, const QString &aText) override;
    void ShowBoxAt(TBoxKind aKind, const QString &aCaption, const QString &aText, QPoint aTopLeft) override;
    void ShowAbout(const QString &aCaption, const QString &aText) override;
    void SetTrayVisible(bool aVisible) override;
    bool TrayVisible() const override;
    void SetTaskbarVisible(bool aVisible) override;
    void SetWindowState(TWindowState aState) override;
    void RestoreWindow() override;
    QRect WindowFrame() const override;
    void PopupMenuAt(QPoint aScreenPosition) override;
    void SetStatusTip(const QString &aText) override;
    void ShowSettings(const QString &aFile, std::function<void(bool aSaved)> aClosed) override;
    void AskPassword(const QString &aTitle, const QString &aPrompt,
                     std::function<void(const std::optional<QString> &aPassword)> aAnswered) override;
    void AskTrust(const TTrustQuestion &aQuestion, std::function<void(bool aTrust)> aAnswered) override;
    void AskConfirmation(const QString &aTitle, const QString &aText, const QString &aYes,
                         std::function<void(bool aYes)> aAnswered) override;
    void ShowCallList(const TCallListView &aList) override;
    void ShowFirstTime() override;
    void SetEvents(TWindowEvents *aEvents) override { fEvents = aEvents; }

    /// The scripts menu, the tray icon's menu and the tray icon (tests).
    QMenu *PopupMenu1() const { return fPopupMenu1; }
    QMenu *TrayMenu() const { return fTrayMenu; }
    QSystemTrayIcon *CoolTrayIcon1() const { return fTrayIcon; }

    /// Sends notifications over aBus instead of the session bus, which is otherwise
    /// connected at the first balloon.
    void UseNotificationBus(const QDBusConnection &aBus);
    /// The notifier in use; null before the first balloon or UseNotificationBus.
    TNotifier *Notifier() const { return fNotifier; }
    /// True while a tray balloon waits for the tray icon to get its place.
    bool BalloonWaiting() const { return fWaitingBalloon.has_value(); }
    /// The timer that looks again for the tray icon's place while a balloon waits (tests).
    const QTimer &BalloonPlaceTimer() const { return fBalloonPlace; }
    /// The timer that holds a single click on the tray icon for the double-click time;
    /// a double click stops it (tests).
    const QTimer &SingleClickTimer() const { return fSingleClick; }
    /// The box of aKind on the screen now; null when none is open.
    QMessageBox *OpenBox(TBoxKind aKind) const;
    /// The About box on the screen now; null when none is open.
    QMessageBox *AboutBox() const;
    /// The settings dialog on the screen now; null when none is open.
    TSettingsDialog *SettingsDialog() const { return fSettingsDialog.data(); }
    /// The open call list window; null when none is open.
    TCallListDialog *CallListDialog() const { return fCallListDialog.data(); }
    /// The scroll area around the client area; it scrolls only when the screen is too small.
    QScrollArea *ClientScroller() const { return fScroll; }

    /// Sizes the window to its screen's available area: the design size, fixed, where it fits
    /// with the window frame; else as much of it as fits, resizable up to the design size,
    /// the client area scrolling. Runs when the window is shown and when its screen changes.
    void FitToScreen();

signals:
    /// A balloon was handed to the tray icon (not to the notification service).
    void TrayBalloonShown(const QString &aTitle, const QString &aText);

protected:
    void changeEvent(QEvent *aEvent) override;
    void closeEvent(QCloseEvent *aEvent) override;
    void showEvent(QShowEvent *aEvent) override;

private:
    /// The object names and labels of a yes-or-no question's box.
    struct TQuestionButtons
    {
        QString Box;
        QString Yes;
        QString YesName;
        QString No;
        QString NoName;
    };

    void BuildControls();
    /// Asks aText under aTitle with the icon aIcon (a QMessageBox::Icon) and aButtons, without
    /// waiting; no is the default. aAnswered hears once whether yes was chosen.
    void AskYesOrNo(int aIcon, const QString &aTitle, const QString &aText, const TQuestionButtons &aButtons,
                    std::function<void(bool aYes)> aAnswered);
    void FitLabel(QLabel *aLabel, const QString &aText);
    void WatchScreen();
    QMargins FrameMargins() const;
    void BuildTrayMenu();
    void MinimizeToTray();
    void TrayActivated(int aReason);
    void ShowTrayBalloon(const QString &aTitle, const QString &aText, int aMilliseconds);
    void ShowWaitingBalloon();
    bool TrayPlaceWaitOver() const;
    void ShowTrayIcon();
    void UpdateBoxes();
    /// Shows aDialog centred on the window, or on the screen while the window is not shown,
    /// in front of the window.
    void ShowCentred(QWidget *aDialog) const;
    /// Moves aDialog so that its centre is that of the window, or of the screen while the
    /// window is not shown, inside the screen.
    void Centre(QWidget *aDialog) const;
    /// Where ShowFirstTime puts the window: its centre on the screen's.
    QPoint FirstPosition() const;
    void OpenOrAddToBox(TBoxKind aKind, const QString &aCaption, const QString &aText,
                        const std::optional<QPoint> &aTopLeft);

    struct TWaitingBalloon
    {
        QString fTitle;
        QString fText;
        QDeadlineTimer fUntil;
    };

    TWindowEvents *fEvents = nullptr;
    QScrollArea *fScroll = nullptr;
    QWidget *fClient = nullptr;
    QHash<QString, QLabel *> fLabels;
    // each label's whole text, as it was set, and the room it may fill
    QHash<QString, QString> fLabelTexts;
    QHash<QString, QRect> fLabelRooms;
    QMetaObject::Connection fScreenGeometry;
    bool fScreenWatched = false;
    QHash<QString, QPlainTextEdit *> fMemos;
    QLabel *fPicture = nullptr;
    QMenu *fPopupMenu1 = nullptr;
    QMenu *fTrayMenu = nullptr;
    QSystemTrayIcon *fTrayIcon = nullptr;
    QTimer fSingleClick;
    bool fStartInTray = false;
    bool fNotificationsEnabled = true;
    TNotifier *fNotifier = nullptr;
    std::optional<TWaitingBalloon> fWaitingBalloon;
    QTimer fBalloonPlace;
    QElapsedTimer fTrayShown;
    // one box of each kind at most; what comes while it is open is added to it
    std::array<QPointer<QMessageBox>, 3> fBoxes;
    std::array<QStringList, 3> fBoxAdded;
    std::array<int, 3> fBoxAddedCount {};
    QTimer fBoxUpdate;
    QPointer<QMessageBox> fAboutBox;
    QPointer<TSettingsDialog> fSettingsDialog;
    QPointer<TCallListDialog> fCallListDialog;
    bool fSettingsSaved = false;
    std::vector<std::function<void(bool aSaved)>> fSettingsClosed;
};
