#pragma once

#include <memory>

#include <QByteArray>
#include <QList>

class TWebSim;

/// One answering machine of the simulated router.
struct TSimTam
{
    int Index = 0;
    QByteArray Name;
    bool Enabled = false;
};

/// One message on a simulated answering machine.
struct TSimTamMessage
{
    int Index = 0;
    QByteArray Number;            ///< empty: withheld
    QByteArray Name;              ///< the name the router's phone book gives; written escaped
    QByteArray Date;              ///< "dd.MM.yy hh:mm" as the router writes it
    QByteArray Duration = "0:01"; ///< "h:mm", whole minutes rounded up, as the router writes it
    bool New = true;
    QByteArray Called = "987654";
};

/// The router's answering machines (X_AVM-DE_TAM), served by TTr64Sim on its SOAP service:
///
///   POST /upnp/control/x_tam          GetInfo, GetList, GetMessageList, MarkMessage,
///                                     DeleteMessage (fault 713 for a machine or message that
///                                     is not there)
///   GET  /tamcalllist.lua?sid=…&tamindex=N   the message list of machine N
///   GET  /download.lua?path=/data/tam/rec/rec.N.III&sid=…   the recording of message III of
///                                     machine N: a WAV file the simulator makes itself
///
/// Both file paths want the session id of TTr64Sim (403 otherwise). By default machine 0
/// "Anrufbeantworter" is switched on with a new and two heard messages, and machine 1 "Büro"
/// is switched off with one message. Values can be changed while the server runs.
class TTamSim
{
public:
    static inline const QByteArray kService = "urn:dslforum-org:service:X_AVM-DE_TAM:1";
    static inline const QByteArray kControlPath = "/upnp/control/x_tam";
    static inline const QByteArray kMessageListPath = "/tamcalllist.lua";
    static inline const QByteArray kDownloadPath = "/download.lua";
    /// The UPnP error code for a machine or message that is not there.
    static constexpr int kNoSuchIndexCode = 713;
    /// Most messages LeaveMessage keeps on one machine: the newest.
    static constexpr qsizetype kMaxLeftMessages = 200;

    /// The built-in machines and messages; aSessionId is what the file URLs carry.
    explicit TTamSim(const QByteArray &aSessionId);

    /// Adds the routes to aServer, naming aScheme ("http://", "https://") in the URLs; the
    /// login is the caller's guard. aServer must outlive their use.
    void AddRoutes(TWebSim &aServer, const QByteArray &aScheme);

    /// Replaces the machines; messages of machines no longer there are dropped.
    void SetTams(const QList<TSimTam> &aTams);
    /// Switches machine aTam on or off.
    void SetEnabled(int aTam, bool aOn);
    /// Replaces the messages of machine aTam (their recordings made anew).
    void SetMessages(int aTam, const QList<TSimTamMessage> &aMessages);
    /// The messages of machine aTam as they stand, in the router's order.
    QList<TSimTamMessage> Messages(int aTam) const;
    /// Serves aXml as machine aTam's message list instead of the one made of its messages;
    /// an empty aXml ends that.
    void SetMessageListXml(int aTam, const QByteArray &aXml);
    /// Serves aBytes as the recording of message aIndex of machine aTam.
    void SetRecording(int aTam, int aIndex, const QByteArray &aBytes);
    /// Leaves a new message from aNumber (withheld when empty) with aName on machine aTam,
    /// dated now, as a caller who was not answered does; returns its index. The oldest
    /// messages past kMaxLeftMessages go.
    int LeaveMessage(int aTam, const QByteArray &aNumber, const QByteArray &aName);
    /// How many recordings were served.
    int Downloads() const;

    /// A WAV file of aMs milliseconds: PCM, 8 kHz, mono, 16 bits, a 440 Hz tone.
    static QByteArray Wav(int aMs);

private:
    struct TState;

    std::shared_ptr<TState> fState;
};
