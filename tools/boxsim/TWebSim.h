#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>

#include "TLoopbackListener.h"

/// One request as the simulated web server received it.
struct TWebRequest
{
    QByteArray Raw; ///< every byte of the request, header and body
    QByteArray Method;
    QByteArray Target; ///< path and query as sent
    QByteArray Path;   ///< the target without its query
    QList<std::pair<QByteArray, QByteArray>> Headers;
    QByteArray Body;

    /// Value of the first header field named aName (any letter case), trimmed; empty when
    /// there is none.
    QByteArray Header(const QByteArray &aName) const;
};

/// How an answer's body is framed on the wire.
enum class TWebFraming
{
    ContentLength,  ///< a Content-Length field
    Chunked,        ///< chunked transfer coding
    CloseDelimited, ///< no length at all; the server closes after the body
};

/// How an answer is delivered, well or badly.
struct TWebDelivery
{
    TWebFraming Framing = TWebFraming::ContentLength;
    int ChunkSize = 0;         ///< chunked: data bytes per chunk (0: the body in one chunk)
    QByteArray ChunkExtension; ///< chunked: text after each size, such as ";name=value"
    int DelayMs = 0;           ///< wait before the answer's first byte
    int PieceSize = 0;         ///< write the answer in pieces of this many bytes (0: at once)
    int PauseMs = 0;           ///< pause between two pieces
    qsizetype CutAfter = -1;   ///< close the connection after this many answer bytes (-1: all)
    bool Silent = false;       ///< read the request, never answer, keep the connection open
    bool KeepOpen = false;     ///< keep the connection open after the answer, whatever was asked

    /// Reads a comma-separated description such as "chunked=512,pieces=7,pause=2,delay=50,
    /// cut=100,close-delimited,silent,keep-open,extension=;a=b". False on an unknown word.
    static bool Parse(const QString &aText, TWebDelivery &aDelivery);
};

/// An answer of the simulated web server.
struct TWebResponse
{
    int Status = 200;
    QByteArray Reason = "OK";
    QList<std::pair<QByteArray, QByteArray>> Headers; ///< sent as given, in this order
    QByteArray Body;
    std::optional<QByteArray> Raw; ///< when set, these bytes are the whole answer, sent as they are
    TWebDelivery Delivery;

    /// A 200 answer with aBody and the Content-Type aContentType.
    static TWebResponse Text(const QByteArray &aBody, const QByteArray &aContentType = "text/html");
    /// An answer with aStatus and aReason, aBody and the Content-Type aContentType.
    static TWebResponse WithStatus(int aStatus, const QByteArray &aReason, const QByteArray &aBody,
                                   const QByteArray &aContentType = "text/html");
    /// The simulator's answer for a path it does not serve: status 404 with a short page.
    static TWebResponse NotFound();
    /// An answer made of exactly aBytes; the connection closes after them.
    static TWebResponse RawBytes(const QByteArray &aBytes);
    /// Exactly aBytes, after which the connection stays open without a further byte until
    /// the client closes it or the server stops: an answer that stalls part way.
    static TWebResponse RawThenStall(const QByteArray &aBytes);
    /// No answer at all: the server closes the connection as soon as the request is read.
    static TWebResponse CloseWithoutAnswer();
    /// A router's SOAP answer to aAction of aServiceType: every argument element on a line of
    /// its own.
    static TWebResponse SoapAnswer(const QByteArray &aServiceType, const QByteArray &aAction,
                                   const QList<std::pair<QByteArray, QByteArray>> &aArguments);
    /// A router's SOAP fault (status 500) with the UPnP error aCode and aDescription.
    static TWebResponse SoapFault(int aCode, const QByteArray &aDescription);
    /// The bytes of the answer with its framing, as the server sends them without cuts.
    QByteArray Serialize(bool aKeepAlive) const;
};

using TWebHandler = std::function<TWebResponse(const TWebRequest &)>;
/// Runs before the routes of a path: an answer it gives is sent in place of theirs.
using TWebGuard = std::function<std::optional<TWebResponse>(const TWebRequest &)>;
/// Sees every complete request, on the connection's thread, before it is answered.
using TWebObserver = std::function<void(const TWebRequest &)>;

/// The router's web server or SOAP service on 127.0.0.1, HTTP/1.1 on raw sockets: a thread
/// accepts, and every connection is served on a thread of its own, so slow and silent
/// answers block nobody. Answers come from routes (method and path, or for SOAP path and
/// action); the latest requests are recorded byte for byte (the last
/// kDefaultRequestLimit unless SetRequestLimit says otherwise), so a long demo run keeps
/// its memory bounded.
class TWebSim
{
    Q_DISABLE_COPY_MOVE(TWebSim)

public:
    /// How many of the latest requests are kept by default.
    static constexpr int kDefaultRequestLimit = 10000;

    TWebSim();
    /// Stops the server when it runs.
    ~TWebSim();

    /// Answers requests with aMethod (exact) for aPath (the target without its query).
    void Route(const QByteArray &aMethod, const QByteArray &aPath, TWebHandler aHandler);
    /// Answers POST requests to aPath whose SoapAction names aServiceType and aAction. A SOAP
    /// request to a path with SOAP routes but none for its action gets the UPnP fault 401.
    void RouteSoap(const QByteArray &aPath, const QByteArray &aServiceType, const QByteArray &aAction,
                   TWebHandler aHandler);
    /// Lets aGuard see every request for aPath before its routes do (a login check); the
    /// unknown-action fault included.
    void GuardPath(const QByteArray &aPath, TWebGuard aGuard);
    /// Removes every route and guard.
    void ClearRoutes();
    /// Lets aObserver see every complete request before it is answered (an empty one ends
    /// that).
    void SetRequestObserver(TWebObserver aObserver);
    /// Delivers every answer in aDelivery's way instead of its own; nullopt ends that.
    void SetDelivery(const std::optional<TWebDelivery> &aDelivery);

    /// Listens on 127.0.0.1:aPort (0: a free port) and starts serving. False on failure.
    bool Start(int aPort = 0);
    /// Stops serving: closes the listener and every connection and joins every thread.
    void Stop();
    /// Closes every open connection without a word, as a router does with connections kept
    /// idle too long; the port goes on listening.
    void DropConnections();
    /// The port listened on (after Start).
    int Port() const { return fListener.Port(); }

    /// The recorded requests, oldest first: every complete request received so far, or its
    /// last ones when there were more than the request limit.
    QList<TWebRequest> Requests() const;
    /// The latest complete request; an empty request when none was recorded.
    TWebRequest LastRequest() const;
    /// Number of complete requests received since the start or ClearRequests, including
    /// those no longer recorded.
    int RequestCount() const;
    /// Keeps only the latest aCount requests from now on (0: records none); drops older
    /// recorded ones at once. The count of RequestCount goes on.
    void SetRequestLimit(int aCount);
    /// Forgets the recorded requests and sets RequestCount back to 0.
    void ClearRequests();
    /// Number of connections accepted so far.
    int AcceptCount() const { return fAccepted.load(); }

private:
    struct TConnection
    {
        int Socket = -1;
        std::thread Thread;
        std::atomic<bool> Done {false};
    };

    void Accept();
    void Serve(TConnection *aConnection);
    bool ReadRequest(int aSocket, QByteArray &aPending, TWebRequest &aRequest);
    TWebResponse Answer(const TWebRequest &aRequest);
    bool Deliver(int aSocket, const TWebResponse &aResponse, bool aKeepAlive);
    bool Pause(int aMs) const;
    void ReapConnections(bool aAll);

    TLoopbackListener fListener;
    std::atomic<bool> fRunning {false};
    std::atomic<int> fAccepted {0};
    std::thread fThread;

    mutable std::mutex fMutex;
    std::map<std::pair<QByteArray, QByteArray>, TWebHandler> fRoutes;
    std::map<std::pair<QByteArray, QByteArray>, TWebHandler> fSoapRoutes;
    std::map<QByteArray, TWebGuard> fGuards;
    TWebObserver fObserver;
    std::optional<TWebDelivery> fDelivery;
    QList<TWebRequest> fRequests;
    int fRequestLimit = kDefaultRequestLimit;
    int fRequestCount = 0;

    std::mutex fConnectionMutex;
    std::list<std::unique_ptr<TConnection>> fConnections;
};
