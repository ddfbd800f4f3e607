#pragma once

#include <exception>
#include <memory>

#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include "THttpGet.h"
#include "TStatusTexts.h"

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
    Q_DISABLE_COPY_MOVE(TRouterPanel)

public:
    /// Period of the traffic refresh timer.
    static constexpr int kTrafficPeriodMs = 300000;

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

    /// Shows the traffic counters, DNS servers and access type of fritz_test.txt in the
    /// current folder and appends them to verbrauch.txt. Raises TError for a file that is
    /// missing, not XML or holds a counter that is no non-negative number.
    void fritzxml1_auslesen();
    /// The blocking half of fritzxml1_auslesen; touches no control.
    static TTrafficRead ReadTrafficFile();
    /// The other half: shows and logs what aRead holds; raises what fritzxml1_auslesen raises.
    void ShowTraffic(const TTrafficRead &aRead);
    /// The traffic values read over TR-064 (GetAddonInfos' arguments by name) as the traffic
    /// file would hold them, for ShowTraffic.
    static TTrafficRead TrafficOf(const QMap<QString, QString> &aValues);
    /// Starts the traffic helper without waiting for it: the sibling program Pegelwerk when
    /// aAllowSibling and it is present in the program folder, else PowerShell.
    void StartTrafficHelper(bool aAllowSibling);
    /// Gives the traffic refresh timer its period; it stays off.
    void SetUpRefresh();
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
    void DownloadFile(const QString &aHost) const;
    QString RouterUrl(const QString &aHost, const QString &aPath) const;
    THttpOptions PageOptions() const;

    TWindowContext &fContext;
    TTelephony &fTelephony;
    QTimer fRefresh;
    std::shared_ptr<TFritzBox> fFritzbox;
    int fRouterGeneration = 0; ///< counts router objects asked for; only the newest is kept
};
