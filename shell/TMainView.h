#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include "TCallList.h"

class QImage;
class TWindowEvents;

/// Kinds of message box.
enum class TBoxKind
{
    Information,
    Warning,
    Error
};

/// States of the main window.
enum class TWindowState
{
    Normal,
    Minimized,
    Hidden
};

/// What the call list window shows: the router's calls newest first, or why there are none.
struct TCallListView
{
    bool Loading = false; ///< the list is being read; opens the window
    QList<TCall> Calls;
    QString Problem;    ///< why the list could not be read (German); empty when it was
    QStringList Barred; ///< the numbers of Calls (as they stand there) that are on the router's barring list
};

/// A button a balloon may offer where the desktop shows them: the key the logic hears back
/// (TWindowEvents::BalloonActionChosen) and the label the user reads.
struct TBalloonAction
{
    QString Key;
    QString Label;
};

/// The question whether to trust a router's new TLS certificate: the texts a person reads
/// (German) and what they name, as data for the console.
struct TTrustQuestion
{
    QString Title;
    QString Text;        ///< says which router, the old and the new fingerprint, and what a yes does
    QString Router;      ///< where the certificate was seen ("host:port")
    QStringList Trusted; ///< the fingerprints trusted for the router so far
    QString Shown;       ///< the fingerprint of the certificate the router shows now
};

/// Everything the main window's logic does to its controls. Implemented by the Qt window,
/// the console window of --headless and a recording window in tests. Controls are named
/// as in the window (the names of namespace ctl); a name the window does not have for that
/// kind of control raises TUnknownControlError and changes nothing.
class TMainView
{
public:
    virtual ~TMainView() = default;

    /// Sets a label's text (it may hold CR LF line breaks).
    virtual void SetLabelText(const QString &aName, const QString &aText) = 0;
    /// A label's current text.
    virtual QString LabelText(const QString &aName) const = 0;
    /// Appends a line (or a text of several CR LF separated lines) at the end of a memo.
    virtual void AppendMemo(const QString &aName, const QString &aText) = 0;
    /// Empties a memo.
    virtual void ClearMemo(const QString &aName) = 0;
    /// Shows a decoded picture, read from aFile, in a picture control.
    virtual void ShowPicture(const QString &aName, const QString &aFile, const QImage &aImage) = 0;
    /// Shows a tray balloon with the information icon; title and text are already cut.
    /// aActions are offered as its buttons where the desktop's notifications have them, and
    /// left out elsewhere.
    virtual void ShowBalloon(const QString &aTitle, const QString &aText, int aSeconds,
                             const QList<TBalloonAction> &aActions) = 0;
    /// Whether balloons also go to the desktop's notification service where the window has
    /// one (default: yes). Changes nothing else the window shows.
    virtual void SetNotificationsEnabled(bool aEnabled) = 0;
    /// Shows a modal box with an OK button and returns when it is closed.
    virtual void ShowBox(TBoxKind aKind, const QString &aCaption, const QString &aText) = 0;
    /// The same with the box's top-left corner at a screen position.
    virtual void ShowBoxAt(TBoxKind aKind, const QString &aCaption, const QString &aText, QPoint aTopLeft) = 0;
    /// Shows the About box: the program's icon and aText with an OK button, without waiting.
    /// An open one is brought to the front instead.
    virtual void ShowAbout(const QString &aCaption, const QString &aText) = 0;
    /// Shows or hides the tray icon.
    virtual void SetTrayVisible(bool aVisible) = 0;
    virtual bool TrayVisible() const = 0;
    /// Shows or hides the window's taskbar button.
    virtual void SetTaskbarVisible(bool aVisible) = 0;
    /// Sets the window state.
    virtual void SetWindowState(TWindowState aState) = 0;
    /// Brings the window back from the tray or the taskbar: normal, visible, in front.
    virtual void RestoreWindow() = 0;
    /// The window's outer position and size on the screen.
    virtual QRect WindowFrame() const = 0;
    /// Opens the scripts menu at a screen position.
    virtual void PopupMenuAt(QPoint aScreenPosition) = 0;
    /// Sets the one line that says how the program stands (the call monitor connected or
    /// not), shown as the window's and the tray icon's tooltip.
    virtual void SetStatusTip(const QString &aText) = 0;
    /// Opens the settings dialog for the settings file aFile without waiting for it; an open
    /// one is brought to the front instead. aClosed, when given, is called once when the
    /// dialog closes, with whether it saved. A window without dialogs reports the request
    /// and calls aClosed(false) at once.
    virtual void ShowSettings(const QString &aFile, std::function<void(bool aSaved)> aClosed) = 0;
    /// The call list window: aList.Loading opens it (or brings it to the front) and says that
    /// the list is being read; a list without Loading fills the window when it is open and
    /// is dropped when the user closed it meanwhile. A window without one reports it.
    virtual void ShowCallList(const TCallListView &aList) = 0;
    /// Asks for a password that is used once and never kept (the export password of the
    /// router's configuration), without waiting: aAnswered gets it, or nothing when the user
    /// cancelled. A window without dialogs reports the question and answers nothing at once.
    virtual void AskPassword(const QString &aTitle, const QString &aPrompt,
                             std::function<void(const std::optional<QString> &aPassword)> aAnswered) = 0;
    /// Asks whether to trust the certificate aQuestion.Shown of the router aQuestion.Router in
    /// place of those trusted so far, without waiting: aAnswered gets true for yes, false for
    /// no. A window without dialogs reports the question and answers no at once.
    virtual void AskTrust(const TTrustQuestion &aQuestion, std::function<void(bool aTrust)> aAnswered) = 0;
    /// Asks the yes-or-no question aText under aTitle, without waiting: aAnswered gets true
    /// when the user chose aYes, false otherwise (no is the default). A window without dialogs
    /// reports the question and answers no at once.
    virtual void AskConfirmation(const QString &aTitle, const QString &aText, const QString &aYes,
                                 std::function<void(bool aYes)> aAnswered) = 0;
    /// Shows the window for the first time; called once the creation handler returned.
    virtual void ShowFirstTime() = 0;
    /// Where the window reports what the user does; null: nowhere. The window does not own it.
    virtual void SetEvents(TWindowEvents *aEvents) = 0;
};
