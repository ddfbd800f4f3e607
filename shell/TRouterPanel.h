#pragma once

#include <exception>
#include <memory>
#include <optional>

#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include "THttpGet.h"
#include "TStatusTexts.h"

class QProcess;
class TFritzBox;
class TTelephony;
class TWindowContext;

/// The router's side of the window: its status page (running time and restarts), the
/// external address, the box information, the traffic counters with the traffic helper that
/// fetches them, and the router object. A router whose UPnP status information is switched off
/// gives its traffic over TR-064 instead, read with the router password. Each fetch has a blocking half that touches no control
/// and runs as a job, and a half that shows what it brought.
class TRouterPanel : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRouterPanel)

public:
    /// Longest wait for the traffic helper; after it the helper is ended and nothing is read.
    static constexpr int kHelperWaitMs = 15000;

    /// Which traffic helper a reading starts.
    enum class THelperChoice
    {
        /// At the start: the sibling program Pegelwerk when it lies in the program folder or
        /// next to this program, else PowerShell.
        AtStart,
        /// For the refresh: PowerShell when it and the script Fritzbox.ps1 exist, else Pegelwerk.
        Refresh,
    };

    /// aTelephony reads the traffic over TR-064 when the router's UPnP status is off.
    TRouterPanel(TWindowContext &aContext, TTelephony &aTelephony, QObject *aParent = nullptr);
    ~TRouterPanel() override;

    /// What the traffic file held, read and checked as XML, before it is shown.
    struct TTrafficRead
    {
        bool Present = false; ///< the file was there when it was read
        QString Xml;
        std::exception_ptr Error; ///< why it could not be read
    };

    /// The body of aUrl as Windows-1252 text ("http://" is put in front when missing);
    /// empty when nothing could be read. Touches no control.
    QString seite_laden(const QString &aUrl) const;
    /// The router's status page of aHost, as seite_laden reads it. Touches no control.
    QString StatusPage(const QString &aHost) const;
    /// Shows the running time and restart count of the router's status page aWas. A page
    /// too short to hold them changes nothing; raises TConvertError when their places hold
    /// no number.
    void auswerten(const QString &aWas);
    /// The external IPv4 address from the IP-echo page aUrl, or the text of what went wrong.
    /// Touches no control.
    QString externe_ip_lesen(const QString &aUrl) const;
    /// Shows aAddress as the external address and appends it to ips.txt.
    void ShowExternalAddress(const QString &aAddress);

    /// Shows the router's model, firmware and serial number and announces them in a
    /// balloon. Raises TError when the file cannot be fetched or is no XML.
    void fritzxml_auslesen(const QString &aHost);
    /// The blocking half of fritzxml_auslesen. Touches no control.
    shell::TBoxInfoTexts ReadBoxInfo(const QString &aHost) const;
    /// The other half: shows aTexts and announces them in a balloon.
    void ShowBoxInfo(const shell::TBoxInfoTexts &aTexts);

    /// The folder that holds fritz_test.txt, with a trailing "/": the program folder of an
    /// installed copy (the per-user configuration folder), the current folder otherwise.
    static QString TrafficFolder();
    /// Shows the traffic counters, DNS servers and access type of fritz_test.txt in the
    /// traffic folder and appends them to verbrauch.txt. Raises TError for a file that is
    /// missing, not XML or holds a counter that is no non-negative number.
    void fritzxml1_auslesen();
    /// The blocking half of fritzxml1_auslesen; touches no control.
    static TTrafficRead ReadTrafficFile();
    /// The other half: shows and logs what aRead holds; raises what fritzxml1_auslesen raises.
    void ShowTraffic(const TTrafficRead &aRead);
    /// The traffic values read over TR-064 (GetAddonInfos' arguments by name) as the traffic
    /// file would hold them, for ShowTraffic.
    static TTrafficRead TrafficOf(const QMap<QString, QString> &aValues);
    /// Starts the traffic helper of aChoice in the traffic folder, without waiting for it; once
    /// it has ended well, the traffic file is read off the window's thread and shown. A helper
    /// that fails is named in the log pane (once per reason); one that runs longer than
    /// kHelperWaitMs is ended. False when no helper could be started (none is installed).
    bool StartTrafficHelper(THelperChoice aChoice);
    /// Whether a traffic helper runs.
    bool HelperRunning() const { return fHelper != nullptr; }
    /// While held (the start-up runs and will clear the labels), traffic that came waits and
    /// is shown when the hold ends.
    void HoldTraffic(bool aHold);
    /// Runs the traffic refresh every aMinutes minutes; 0 switches it off.
    void SetUpRefresh(int aMinutes);
    const QTimer &RefreshTimer() const { return fRefresh; }

    /// Makes the router object for the router of the settings (IP, webport, soapport) off the
    /// window's thread: it probes the router and reads its identity when it answers, and is
    /// kept when made; what it raises is shown in the error box. One asked for earlier is
    /// dropped when it comes. When the router answers without its UPnP description (its
    /// status information is switched off), the traffic is read over TR-064.
    void CreateFritzbox();
    /// Makes the router object anew when the settings' address or ports left the one made,
    /// or when none could be made for another address.
    void FollowSettings(const QString &aIpBefore);
    /// The router object; null until one was made.
    TFritzBox *Fritzbox() const { return fFritzbox.get(); }

private:
    void RefreshTick();
    void ReadTrafficOverTr64();
    void HelperEnded(bool aWell, const QString &aProblem);
    void ReadAndShowTraffic();
    void ShowWhenFree(const TTrafficRead &aRead);
    void DownloadFile(const QString &aHost) const;
    QString RouterUrl(const QString &aHost, const QString &aPath) const;
    THttpOptions PageOptions() const;

    TWindowContext &fContext;
    TTelephony &fTelephony;
    QTimer fRefresh;
    std::unique_ptr<QProcess> fHelper;
    QTimer fHelperWait;
    bool fHold = false;
    std::optional<TTrafficRead> fHeld; ///< traffic that came while held
    QString fHelperProblem;            ///< the helper's failure told last
    std::shared_ptr<TFritzBox> fFritzbox;
    int fRouterGeneration = 0; ///< counts router objects asked for; only the newest is kept
};
