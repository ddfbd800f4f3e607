/*
 * Keeps the call monitor's connection to the router alive and shows its state. Start takes over a
 * connection that was opened beforehand. MoveToSettings reopens the connection for a changed
 * address, ReconnectTick retries with a doubling delay, and WatchdogTick reopens the connection
 * periodically. Open does the connect as a job, and its result is taken over on the window's
 * thread only when fGeneration is unchanged. Outcomes are queued through fCalls.Enqueue, behind
 * the call events that came before them. fLinkShown says whether the labels show a link, so the
 * loss and the restore are each announced once. fLostSince marks when an outage began, for
 * OnRestored.
 */
#include "TMonitorLink.h"

#include <climits>
#include <utility>

#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>

#include "TCallPresenter.h"
#include "TCodePage.h"
#include "TJobs.h"
#include "TMainView.h"
#include "TShellLog.h"
#include "TWindowContext.h"
#include "TWindowLayout.h"

namespace {

const char *const kConnectionFailureText = QT_TRANSLATE_NOOP("TMonitorLink",
                                                             "Die Verbindung konnte nicht hergestellt werden.\r\n"
                                                             "Bitte prüfen Sie, ob die FRITZ!Box\r\n"
                                                             "richtig mit dem Computer verbunden ist\r\n"
                                                             "und ob der Port 1012 auf der FRITZ!Box\r\n"
                                                             "freigeschaltet ist.\r\n"
                                                             "\r\n"
                                                             "Der Port wird freigeschaltet, indem Sie\r\n"
                                                             "an einem Telefon, das an der FRITZ!Box\r\n"
                                                             "angeschlossen ist, #96*5* wählen.");

} // namespace

TMonitorLink::TMonitorLink(TWindowContext &aContext, TCallPresenter &aCalls, QObject *aParent)
    : QObject(aParent)
    , fContext(aContext)
    , fCalls(aCalls)
    , fReconnectDelayMs(aContext.Limits().FirstReconnectMs)
{
    // The watchdog is not started here; it ticks only after SetWatchdog gets a positive number of
    // seconds.
    fWatchdog.setInterval(0);
    connect(&fWatchdog, &QTimer::timeout, this, [this] { fContext.Guarded([this] { WatchdogTick(); }); });
    // Single shot: each ScheduleReconnect arms exactly one attempt, and the attempt's outcome
    // decides whether there is another.
    fReconnectTimer.setSingleShot(true);
    connect(&fReconnectTimer, &QTimer::timeout, this, [this] { fContext.Guarded([this] { ReconnectTick(); }); });
}

TMonitorLink::~TMonitorLink() = default;

QString TMonitorLink::Host() const
{
    return fCallMonitor ? platform::AnsiToString(fCallMonitor->Host()) : fContext.Settings().ip;
}

QString TMonitorLink::Address() const
{
    // For example, ip "box" and port 1012 give "box:1012".
    return fContext.Settings().ip + u':' + QString::number(fContext.Settings().port);
}

void TMonitorLink::SetWatchdog(int aSeconds)
{
    fWatchdog.stop();
    if (aSeconds > 0) {
        // Seconds become milliseconds in 64 bits and are capped at INT_MAX so they cannot wrap:
        // 3000000 s is 3e9 ms, which is capped to 2147483647. Zero or a negative value leaves the
        // watchdog stopped.
        fWatchdog.setInterval(int(qMin<qint64>(qint64(aSeconds) * 1000, INT_MAX)));
        fWatchdog.start();
    }
}

bool TMonitorLink::Start(const TCallMonitor::TOpened &aOpened, bool aTellFailure)
{
    // Each Start replaces any earlier monitor, together with its callbacks.
    fCallMonitor = std::make_unique<TCallMonitor>(nullptr, TNetLimits {fContext.Limits().ConnectMs});
    fCallMonitor->SetHost(platform::StringToAnsi(fContext.Settings().ip));
    fCallMonitor->SetPort(fContext.Settings().port);
    // Call events go straight to the presenter, while close and error are queued so they follow
    // the events already received.
    fCallMonitor->OnCallEvent = [this](TCallMonitor *, TCallEventData aCall, const QByteArray &aMsg) {
        fCalls.CallEvent(std::move(aCall), aMsg);
    };
    // what the connection reports waits behind the call events that came before it
    fCallMonitor->OnClosed = [this] { fCalls.Enqueue([this] { ConnectionLost(); }); };
    fCallMonitor->OnError = [this](const QString &aMessage) {
        fCalls.Enqueue([this, aMessage] { fContext.ShowError(aMessage); });
    };

    if (fCallMonitor->Adopt(aOpened)) {
        ShowConnection();
        return true;
    }
    ShowStatusTip();
    if (aTellFailure) {
        // The box is placed from the window frame: left 100, width 800 and top 50 give a top-left
        // corner of (345, 140).
        const QRect frame = fContext.View().WindowFrame();
        fContext.View().ShowBoxAt(TBoxKind::Warning, tr("Warnung"), tr(kConnectionFailureText),
                                  QPoint(frame.left() + frame.width() / 2 - 155, frame.top() + 90));
    } else {
        fContext.Log(
            QCoreApplication::translate("TMonitorLink", "Anrufmonitor: keine Verbindung zu %1").arg(Address()));
    }
    // Whether or not the failure was shown, a retry is armed with the current delay.
    ScheduleReconnect();
    return false;
}

void TMonitorLink::MoveToSettings()
{
    // Before Start there is no monitor whose address could change.
    if (!fCallMonitor)
        return;
    // a connect still under way was made for the old address: its result is dropped
    ++fGeneration;
    // Clearing fOpening lets the Open below start now; the old job's result is thrown away by the
    // generation check in Open.
    fOpening = false;
    fReconnectTimer.stop();
    fReconnectDelayMs = fContext.Limits().FirstReconnectMs;
    fCallMonitor->SetHost(platform::StringToAnsi(fContext.Settings().ip));
    fCallMonitor->SetPort(fContext.Settings().port);
    // The old address's labels are blanked without ClearConnection's "getrennt" log line.
    if (fLinkShown) {
        for (const QLatin1String name : {ctl::lblRemoteIPValue, ctl::lblRemotePortValue, ctl::lblRemoteHostValue})
            fContext.View().SetLabelText(name, QString());
        fLinkShown = false;
    }
    fContext.Log(tr("Anrufmonitor: neue Adresse %1").arg(Address()));
    ShowStatusTip();
    Open([this](bool aConnected) {
        if (aConnected) {
            ShowConnection();
            fContext.Log(tr("Anrufmonitor: verbunden mit %1").arg(Address()));
            return;
        }
        fContext.Log(tr("Anrufmonitor: keine Verbindung zu %1").arg(Address()));
        // After a failure, the reconnect timer takes over with the first delay set above.
        ScheduleReconnect();
    });
}

void TMonitorLink::ShowStatusTip()
{
    const QString title = QString::fromUtf8(shell::kApplicationTitle);
    const QString &ip = fContext.Settings().ip;
    fContext.View().SetStatusTip(fLinkShown ? tr("%1 – verbunden mit %2").arg(title, ip)
                                            : tr("%1 – keine Verbindung zu %2").arg(title, ip));
}

void TMonitorLink::ShowConnection()
{
    TConnection connection;
    fCallMonitor->Connection(connection);
    fContext.View().SetLabelText(ctl::lblRemoteIPValue, platform::AnsiToString(connection.RemoteIP));
    fContext.View().SetLabelText(ctl::lblRemotePortValue, platform::AnsiToString(connection.RemotePort));
    fContext.View().SetLabelText(ctl::lblRemoteHostValue, platform::AnsiToString(connection.RemoteHost));
    fLinkShown = true;
    ShowStatusTip();
}

void TMonitorLink::ClearConnection()
{
    fContext.Log(tr("Anrufmonitor: Verbindung getrennt"));
    for (const QLatin1String name : {ctl::lblRemoteIPValue, ctl::lblRemotePortValue, ctl::lblRemoteHostValue})
        fContext.View().SetLabelText(name, QString());
    fLinkShown = false;
    ShowStatusTip();
}

void TMonitorLink::ConnectionLost()
{
    // announced once, when the connection goes; the attempts to get it back are quiet
    if (fLinkShown) {
        ClearConnection();
        fContext.Balloon(tr("Anrufmonitor: Verbindung getrennt"),
                         tr("Keine Verbindung zu %1. Tonwacht verbindet sich wieder, sobald die FRITZ!Box antwortet.")
                             .arg(fContext.Settings().ip));
    }
    // Only the first loss of an outage sets the time, so repeated losses keep the earlier one and
    // OnRestored covers the whole gap.
    if (!fLostSince.isValid())
        fLostSince = fContext.Limits().Clock->Now();
    fReconnectDelayMs = fContext.Limits().FirstReconnectMs;
    qCDebug(LogShell) << "call monitor connection lost; next attempt in" << fReconnectDelayMs << "ms";
    ScheduleReconnect();
}

void TMonitorLink::ConnectionRestored()
{
    qCDebug(LogShell) << "call monitor connection restored";
    fContext.Log(tr("Anrufmonitor: Verbindung wiederhergestellt"));
    fContext.Balloon(tr("Anrufmonitor: Verbindung wiederhergestellt"),
                     tr("Verbunden mit %1.").arg(fContext.Settings().ip));
    // the calls missed while the connection was away; those before were shown as they came
    const QDateTime since = std::exchange(fLostSince, QDateTime());
    if (since.isValid() && OnRestored)
        OnRestored(since);
}

void TMonitorLink::ScheduleReconnect()
{
    // A timer that is already armed is left alone, so repeated calls do not postpone the attempt.
    if (!fReconnectTimer.isActive())
        fReconnectTimer.start(fReconnectDelayMs);
}

void TMonitorLink::Open(std::function<void(bool aConnected)> aThen)
{
    // the connect and the name lookups of its endpoints run off the window's thread; the
    // connection is taken over here when they are done
    fOpening = true;
    const QByteArray host = fCallMonitor->Host();
    const int port = fCallMonitor->Port();
    const int connectMs = fCallMonitor->ConnectTimeoutMs();
    const std::atomic<bool> *cancel = fContext.Jobs().CancelFlag();
    fContext.Jobs().Run([host, port, connectMs, cancel, generation = fGeneration, link = QPointer<TMonitorLink>(this),
                         then = std::move(aThen)]() -> TJobs::TApply {
        TCallMonitor::TOpened opened = TCallMonitor::Open(host, port, connectMs, cancel);
        return [link, opened, then, generation]() {
            // The result is discarded when the link or its monitor is gone, or when MoveToSettings
            // raised the generation; a socket opened for it is closed so it does not stay open
            // unused.
            if (!link || !link->fCallMonitor || generation != link->fGeneration) {
                if (opened.Result.Socket >= 0)
                    ::close(opened.Result.Socket);
                return;
            }
            link->fOpening = false;
            const bool connected = link->fCallMonitor->Adopt(opened);
            // The continuation is queued behind the call events, just like OnClosed.
            link->fCalls.Enqueue([then, connected] { then(connected); });
        };
    });
}

void TMonitorLink::ReconnectTick()
{
    // When a tick skips, the single-shot timer is not rearmed here; ConnectionLost or a failed
    // attempt arms it again.
    if (!fCallMonitor || fCallMonitor->IsConnected() || fOpening)
        return;
    Open([this](bool aConnected) {
        if (aConnected) {
            ShowConnection();
            ConnectionRestored();
            fReconnectDelayMs = fContext.Limits().FirstReconnectMs;
            return;
        }
        // The delay doubles up to MaxReconnectMs: starting from 2000 ms, it goes 4000, 8000 and so
        // on until the cap.
        fReconnectDelayMs = qMin(fReconnectDelayMs * 2, fContext.Limits().MaxReconnectMs);
        qCDebug(LogShell) << "call monitor still unreachable; next attempt in" << fReconnectDelayMs << "ms";
        ScheduleReconnect();
    });
}

void TMonitorLink::WatchdogTick()
{
    if (!fCallMonitor || fOpening)
        return;
    // wasUp is taken before the reopen, so the continuation knows whether the tick replaced a
    // working connection.
    const bool wasUp = fCallMonitor->IsConnected();
    Open([this, wasUp](bool aConnected) {
        if (aConnected) {
            fReconnectTimer.stop();
            // A watchdog that only replaced a link the labels already showed raises no
            // "wiederhergestellt" balloon.
            const bool restored = !fLinkShown;
            ShowConnection();
            if (restored)
                ConnectionRestored();
            fReconnectDelayMs = fContext.Limits().FirstReconnectMs;
            return;
        }
        // the tick dropped a working connection and could not make a new one
        if (wasUp || fLinkShown)
            ConnectionLost();
    });
}
