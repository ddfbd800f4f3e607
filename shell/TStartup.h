#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "TCallMonitor.h"
#include "TRouterPanel.h"
#include "TStatusTexts.h"

class TCallPresenter;
class TMonitorLink;
class TSettingsWatcher;
class TWindowContext;

/// The window's start-up. It waits on nothing: the status page, the external address, the box
/// information and the call monitor's connection are asked for at the same time off the
/// window's thread while the start-up pause runs as a timer, and what they brought is applied in
/// the start-up's order once all have come. The traffic helper started with them brings its
/// traffic when it ends; shown before the start-up is over, it would be cleared again, so it
/// waits for the end.
class TStartup : public QObject
{
    Q_DISABLE_COPY_MOVE(TStartup)

public:
    /// What the start-up needs beyond the rooms: the timers set up from the settings, the
    /// window minimized to the tray (program argument /tray), and the steps run once the
    /// window shows (the router object, the telephony).
    struct THooks
    {
        std::function<void()> SetUpTimers;
        std::function<void()> AfterShown;
        bool ToTray = false;
    };

    TStartup(TWindowContext &aContext, TSettingsWatcher &aSettings, TRouterPanel &aPanel, TMonitorLink &aLink,
             TCallPresenter &aCalls, THooks aHooks, QObject *aParent = nullptr);
    ~TStartup() override;

    /// The start-up is to run; aDone, when given, is called once it is over (the window may
    /// then be shown). Begin follows, at once or after the first start's settings dialog.
    void Prepare(std::function<void()> aDone);
    /// Reads the settings, watches them, starts the traffic helper and asks for the start-up's
    /// requests; an error that escapes a step skips the remaining ones and ends the start-up.
    /// aNotSetUp: the first start's settings dialog closed without saving, so the router is
    /// most likely not set up. Then what the start-up cannot reach of it goes to the log pane
    /// instead of the warning and error boxes, and one box says how to set it up when the
    /// call monitor did not connect.
    void Begin(bool aNotSetUp = false);
    /// Between Prepare and the end.
    bool Running() const { return fState == TState::Prepared || fState == TState::Begun; }
    /// Begin has run.
    bool Begun() const { return fState == TState::Begun || fState == TState::Over; }

private:
    enum class TState
    {
        Idle,
        Prepared,
        Begun,
        Over
    };
    /// What the requests brought, gathered until the pause is over and every request answered.
    struct TGathered
    {
        int Waiting = 0;
        bool PauseOver = false;
        QString StatusPage;
        QString ExternalAddress;
        TCallMonitor::TOpened Monitor;
        shell::TBoxInfoTexts BoxInfo;
        std::exception_ptr BoxInfoError;
        TRouterPanel::TTrafficRead Traffic;
    };

    void Ask();
    void Arrived();
    void Apply();
    void End();

    TWindowContext &fContext;
    TSettingsWatcher &fSettings;
    TRouterPanel &fPanel;
    TMonitorLink &fLink;
    TCallPresenter &fCalls;
    THooks fHooks;
    TState fState = TState::Idle;
    bool fNotSetUp = false;
    std::function<void()> fDone;
    TGathered fGathered;
};
