#pragma once

#include <QPoint>
#include <QString>

/// The entries of the scripts menu.
enum class TScriptsMenuItem
{
    Anruflistenabrufen1,
    Konfigurationspeichern1,
    Logdatei1
};

/// What the user does in the main window, as the window reports it to the logic. The logic
/// implements it; every operation returns normally, whatever went wrong inside is shown
/// in the error box.
class TWindowEvents
{
public:
    virtual ~TWindowEvents() = default;

    /// The about button was clicked.
    virtual void AboutClicked() = 0;
    /// The scripts button was clicked with the mouse cursor at aCursor (screen coordinates).
    virtual void ScriptsClicked(QPoint aCursor) = 0;
    /// The tray icon was clicked once (no second click followed within the double-click time).
    virtual void TrayClicked() = 0;
    /// The tray icon was double-clicked.
    virtual void TrayDoubleClicked() = 0;
    /// The window is going to the tray.
    virtual void MinimizedToTray() = 0;
    /// An entry of the scripts menu was chosen.
    virtual void MenuChosen(TScriptsMenuItem aItem) = 0;
    /// The settings were asked for (the settings button or the tray menu).
    virtual void SettingsClicked() = 0;
    /// The router's call list was asked for (the call list button or the tray menu), or asked
    /// for again in its window.
    virtual void CallListClicked() = 0;
    /// "Zurückrufen" was chosen in the call list window for aNumber.
    virtual void CallBackClicked(const QString &aNumber) = 0;
    /// The router's phone books are to be read again now (tray menu).
    virtual void PhoneBooksClicked() = 0;
    /// "Sperren…" was chosen in the call list window for aNumber, whose caller the list names
    /// aName (may be empty).
    virtual void BlockClicked(const QString &aNumber, const QString &aName) = 0;
    /// "Freigeben" was chosen in the call list window for aNumber.
    virtual void UnblockClicked(const QString &aNumber) = 0;
    /// A button of a balloon was chosen: aKey as TBalloonAction::Key gave it.
    virtual void BalloonActionChosen(const QString &aKey) = 0;
};
