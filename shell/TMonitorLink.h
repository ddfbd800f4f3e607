#pragma once

#include <functional>
#include <memory>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include "TCallMonitor.h"

class TCallPresenter;
class TWindowContext;

/// The connection to the router's call monitor: opened at the start with what the start-up's
/// connect brought, taken back with a growing wait when it is lost, made anew by the watchdog
/// and moved when the settings name another address; the labels of the connection, the
/// tooltip, the log pane's lines and the balloons that tell of it. Call events go straight to
/// the call presentation; what the connection reports waits behind the events before it.
/// Every connect runs off the window's thread.
class TMonitorLink : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMonitorLink)

public:
    TMonitorLink(TWindowContext &aContext, TCallPresenter &aCalls, QObject *aParent = nullptr);
    ~TMonitorLink() override;

    /// Makes the connection for the settings' address and takes aOpened over; without a
    /// connection, a warning box tells how to switch the call monitor on (with aTellFailure
    /// false, a line in the log pane names the address instead) and a reconnect is scheduled,
    /// so that a computer that starts before its router ends up connected. Returns whether it
    /// is connected.
    bool Start(const TCallMonitor::TOpened &aOpened, bool aTellFailure = true);
    /// Moves the connection to the settings' address and port at once.
    void MoveToSettings();
    /// Arms the watchdog for aSeconds (0 or less: off).
    void SetWatchdog(int aSeconds);

    /// Told when a lost connection is back, with the time it was lost since.
    std::function<void(const QDateTime &aLostSince)> OnRestored;

    /// The connection; null until Start.
    TCallMonitor *CallMonitor() const { return fCallMonitor.get(); }
    /// The router's host the connection is made to, or the settings' before Start.
    QString Host() const;
    const QTimer &Watchdog() const { return fWatchdog; }
    const QTimer &ReconnectTimer() const { return fReconnectTimer; }
    /// The wait before the next reconnect attempt.
    int ReconnectDelay() const { return fReconnectDelayMs; }

private:
    void WatchdogTick();
    void ReconnectTick();
    void Open(std::function<void(bool aConnected)> aThen);
    void ScheduleReconnect();
    void ShowConnection();
    void ClearConnection();
    void ConnectionLost();
    void ConnectionRestored();
    void ShowStatusTip();
    QString Address() const;

    TWindowContext &fContext;
    TCallPresenter &fCalls;
    std::unique_ptr<TCallMonitor> fCallMonitor;
    QTimer fWatchdog;
    QTimer fReconnectTimer;
    int fReconnectDelayMs;
    bool fLinkShown = false;
    bool fOpening = false; ///< a new connection is being made
    int fGeneration = 0;   ///< counts moves to a new address; a connect made for an older one is dropped
    QDateTime fLostSince;  ///< when the connection was lost; null while it stands
};
