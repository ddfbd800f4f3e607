/*
 * A small multithreaded HTTP server for tests. Start opens the listener and runs Accept on its own
 * thread; each accepted socket gets a TConnection whose Serve thread loops through ReadRequest,
 * Answer and Deliver until the connection ends. Answer picks a path guard, a SOAP route keyed by
 * the SoapAction header, or a plain method-and-path route. Deliver can reshape the bytes through
 * TWebDelivery: it can delay them, cut them short or send them in pieces. fMutex guards routes,
 * guards, the observer, the delivery override and the request log, while fConnectionMutex guards
 * the connection list and its socket numbers; every blocking poll also watches the listener's wake
 * socket, so that Stop can end all threads.
 */
#include "TWebSim.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QStringList>

namespace {

// requests are small; a longer one is not a request of the system's
constexpr qsizetype kMaxRequestBytes = qsizetype(1024) * 1024;

// This SOAP envelope start is shared by SoapAnswer and SoapFault, and each line ends in CRLF.
const QByteArray kEnvelopeStart = "<?xml version=\"1.0\"?>\r\n"
                                  "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                  "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">\r\n"
                                  "<s:Body>\r\n";
const QByteArray kEnvelopeEnd = "</s:Body>\r\n</s:Envelope>\r\n";

QByteArray Trimmed(const QByteArray &aValue)
{
    return aValue.trimmed();
}

// position after the request header's empty line, -1 while it has not come
qsizetype HeaderEnd(const QByteArray &aData)
{
    // The CRLF blank line wins if it starts no later than a bare LF pair, so "GET /
    // HTTP/1.1\r\n\r\n" gives 18, and a header ended by "\n\n" before any CRLF pair gives the LF
    // pair's index plus 2.
    const qsizetype crlf = aData.indexOf("\r\n\r\n");
    const qsizetype lf = aData.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf + 2 <= lf))
        return crlf + 4;
    if (lf >= 0)
        return lf + 2;
    return -1;
}

bool SetNonBlocking(int aSocket)
{
    // The flags already set are kept, and only O_NONBLOCK is added.
    const int flags = ::fcntl(aSocket, F_GETFL, 0);
    return flags >= 0 && ::fcntl(aSocket, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace

// The first field whose name matches ignoring case wins; an absent field and an empty one both
// give an empty array.
QByteArray TWebRequest::Header(const QByteArray &aName) const
{
    for (const auto &field : Headers) {
        if (field.first.compare(aName, Qt::CaseInsensitive) == 0)
            return field.second;
    }
    return QByteArray();
}

// Words are comma-separated "name=value" pairs, with the value taken as everything after the first
// '='. For example, "chunked=4,pause=10" gives chunked framing with four-byte chunks and a 10 ms
// pause. A later word overrides an earlier framing. An unknown name, or a non-numeric value where
// a number is needed, fails the whole text and leaves aDelivery untouched. A missing value counts
// as the number 0.
bool TWebDelivery::Parse(const QString &aText, TWebDelivery &aDelivery)
{
    TWebDelivery result;
    const QStringList words = aText.split(u',', Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const QString name = word.section(u'=', 0, 0).trimmed().toLower();
        const QString value = word.section(u'=', 1);
        bool numeric = true;
        const int number = value.isEmpty() ? 0 : value.toInt(&numeric);
        if (name == QLatin1String("chunked") && numeric) {
            result.Framing = TWebFraming::Chunked;
            result.ChunkSize = number;
        } else if (name == QLatin1String("close-delimited")) {
            result.Framing = TWebFraming::CloseDelimited;
        } else if (name == QLatin1String("length")) {
            result.Framing = TWebFraming::ContentLength;
        } else if (name == QLatin1String("extension")) {
            result.ChunkExtension = value.toLatin1();
        } else if (name == QLatin1String("pieces") && numeric) {
            result.PieceSize = number;
        } else if (name == QLatin1String("pause") && numeric) {
            result.PauseMs = number;
        } else if (name == QLatin1String("delay") && numeric) {
            result.DelayMs = number;
        } else if (name == QLatin1String("cut") && numeric) {
            result.CutAfter = number;
        } else if (name == QLatin1String("silent")) {
            result.Silent = true;
        } else if (name == QLatin1String("keep-open")) {
            result.KeepOpen = true;
        } else {
            return false;
        }
    }
    aDelivery = result;
    return true;
}

TWebResponse TWebResponse::Text(const QByteArray &aBody, const QByteArray &aContentType)
{
    // Status and Reason keep the defaults of TWebResponse.
    TWebResponse response;
    response.Headers.append(std::pair<QByteArray, QByteArray>("Content-Type", aContentType));
    response.Body = aBody;
    return response;
}

TWebResponse TWebResponse::WithStatus(int aStatus, const QByteArray &aReason, const QByteArray &aBody,
                                      const QByteArray &aContentType)
{
    TWebResponse response = Text(aBody, aContentType);
    response.Status = aStatus;
    response.Reason = aReason;
    return response;
}

TWebResponse TWebResponse::NotFound()
{
    return WithStatus(404, "Not Found", "<html><body>404 Not Found</body></html>\r\n");
}

TWebResponse TWebResponse::RawBytes(const QByteArray &aBytes)
{
    TWebResponse response;
    response.Raw = aBytes;
    return response;
}

TWebResponse TWebResponse::RawThenStall(const QByteArray &aBytes)
{
    // Serve keeps a KeepOpen connection after the raw bytes and waits for another request instead
    // of closing.
    TWebResponse response = RawBytes(aBytes);
    response.Delivery.KeepOpen = true;
    return response;
}

TWebResponse TWebResponse::CloseWithoutAnswer()
{
    // a raw answer always ends its connection, so nothing raw is an immediate close
    return RawBytes(QByteArray());
}

TWebResponse TWebResponse::SoapAnswer(const QByteArray &aServiceType, const QByteArray &aAction,
                                      const QList<std::pair<QByteArray, QByteArray>> &aArguments)
{
    // Element names and values are put in verbatim, so any XML text must come already escaped.
    QByteArray body = kEnvelopeStart;
    body += "<u:" + aAction + "Response xmlns:u=\"" + aServiceType + "\">\r\n";
    for (const auto &argument : aArguments)
        body += '<' + argument.first + '>' + argument.second + "</" + argument.first + ">\r\n";
    body += "</u:" + aAction + "Response>\r\n" + kEnvelopeEnd;

    TWebResponse response = Text(body, "text/xml; charset=\"utf-8\"");
    response.Headers.append(std::pair<QByteArray, QByteArray>("EXT", QByteArray()));
    response.Headers.append(std::pair<QByteArray, QByteArray>("SERVER", "FRITZ!Box UPnP/1.0 AVM FRITZ!Box"));
    return response;
}

TWebResponse TWebResponse::SoapFault(int aCode, const QByteArray &aDescription)
{
    QByteArray body = kEnvelopeStart;
    body += "<s:Fault>\r\n<faultcode>s:Client</faultcode>\r\n<faultstring>UPnPError</faultstring>\r\n"
            "<detail>\r\n<UPnPError xmlns=\"urn:schemas-upnp-org:control-1-0\">\r\n";
    body += "<errorCode>" + QByteArray::number(aCode) + "</errorCode>\r\n";
    body += "<errorDescription>" + aDescription + "</errorDescription>\r\n";
    body += "</UPnPError>\r\n</detail>\r\n</s:Fault>\r\n" + kEnvelopeEnd;

    // Every UPnP fault goes out as HTTP 500.
    return WithStatus(500, "Internal Server Error", body, "text/xml; charset=\"utf-8\"");
}

QByteArray TWebResponse::Serialize(bool aKeepAlive) const
{
    // Raw bytes skip the status line, the headers and all framing.
    if (Raw)
        return *Raw;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(Status) + ' ' + Reason + "\r\n";
    for (const auto &field : Headers)
        out += field.first + ": " + field.second + "\r\n";
    switch (Delivery.Framing) {
    case TWebFraming::ContentLength:
        out += "Content-Length: " + QByteArray::number(Body.size()) + "\r\n";
        break;
    case TWebFraming::Chunked:
        out += "Transfer-Encoding: chunked\r\n";
        break;
    case TWebFraming::CloseDelimited:
        break;
    }
    if (!aKeepAlive)
        out += "Connection: close\r\n";
    out += "\r\n";
    if (Delivery.Framing != TWebFraming::Chunked) {
        out += Body;
        return out;
    }
    // A ChunkSize of 0 sends the body as one chunk, and the minimum of 1 keeps the step non-zero
    // for an empty body, which yields only the terminator. A 10-byte body with ChunkSize 4 becomes
    // the chunks "4", "4" and "2" followed by "0\r\n\r\n".
    const qsizetype step = Delivery.ChunkSize > 0 ? Delivery.ChunkSize : qMax<qsizetype>(Body.size(), 1);
    // The reservation allows about 24 bytes per chunk for the hex size and the CRLFs, plus the
    // extension.
    out.reserve(out.size() + Body.size() + (Body.size() / step + 1) * (Delivery.ChunkExtension.size() + 24));
    for (qsizetype at = 0; at < Body.size(); at += step) {
        const qsizetype size = qMin(step, Body.size() - at);
        out += QByteArray::number(size, 16);
        out += Delivery.ChunkExtension;
        out += "\r\n";
        out.append(Body.constData() + at, size);
        out += "\r\n";
    }
    out += "0\r\n\r\n";
    return out;
}

TWebSim::TWebSim() = default;

TWebSim::~TWebSim()
{
    Stop();
}

void TWebSim::Route(const QByteArray &aMethod, const QByteArray &aPath, TWebHandler aHandler)
{
    std::lock_guard<std::mutex> lock(fMutex);
    // A second route for the same method and path replaces the first one.
    fRoutes[{aMethod, aPath}] = std::move(aHandler);
}

void TWebSim::RouteSoap(const QByteArray &aPath, const QByteArray &aServiceType, const QByteArray &aAction,
                        TWebHandler aHandler)
{
    std::lock_guard<std::mutex> lock(fMutex);
    // The key joins the service type and action with '#', which is the form Answer gets after
    // removing the quotes from the SoapAction header.
    fSoapRoutes[{aPath, aServiceType + '#' + aAction}] = std::move(aHandler);
}

void TWebSim::SetRequestObserver(TWebObserver aObserver)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fObserver = std::move(aObserver);
}

void TWebSim::GuardPath(const QByteArray &aPath, TWebGuard aGuard)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fGuards[aPath] = std::move(aGuard);
}

void TWebSim::ClearRoutes()
{
    std::lock_guard<std::mutex> lock(fMutex);
    fRoutes.clear();
    fSoapRoutes.clear();
    fGuards.clear();
}

void TWebSim::SetDelivery(const std::optional<TWebDelivery> &aDelivery)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fDelivery = aDelivery;
}

bool TWebSim::Start(int aPort)
{
    // Start fails if the server is already running or the listener cannot open the port; 64 is
    // passed to Open along with the port.
    if (fRunning)
        return false;
    if (!fListener.Open(aPort, 64))
        return false;
    fRunning = true;
    fThread = std::thread(&TWebSim::Accept, this);
    return true;
}

void TWebSim::Stop()
{
    if (!fRunning)
        return;
    // The order matters: the accept thread is joined first, so no connection is added while all of
    // them are reaped. The listener is closed only after every thread that polls its wake socket
    // has been joined.
    fRunning = false;
    // every wait of every thread sees it
    fListener.Wake();
    if (fThread.joinable())
        fThread.join();
    ReapConnections(true);
    fListener.Close();
}

QList<TWebRequest> TWebSim::Requests() const
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fRequests;
}

TWebRequest TWebSim::LastRequest() const
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fRequests.isEmpty() ? TWebRequest() : fRequests.last();
}

int TWebSim::RequestCount() const
{
    std::lock_guard<std::mutex> lock(fMutex);
    return fRequestCount;
}

void TWebSim::SetRequestLimit(int aCount)
{
    std::lock_guard<std::mutex> lock(fMutex);
    // A limit of 0 keeps no requests at all, although RequestCount still counts them. Lowering the
    // limit drops the oldest entries.
    fRequestLimit = qMax(aCount, 0);
    if (fRequests.size() > fRequestLimit)
        fRequests.remove(0, fRequests.size() - fRequestLimit);
}

void TWebSim::ClearRequests()
{
    std::lock_guard<std::mutex> lock(fMutex);
    fRequests.clear();
    fRequestCount = 0;
}

void TWebSim::DropConnections()
{
    std::lock_guard<std::mutex> lock(fConnectionMutex);
    // Only shutdown is used here, so the socket number stays owned by its Serve thread until Serve
    // closes it.
    for (const auto &connection : fConnections) {
        // the connection's thread sees the end on its next wait and closes the socket itself
        if (connection->Socket >= 0)
            ::shutdown(connection->Socket, SHUT_RDWR);
    }
}

void TWebSim::Accept()
{
    for (;;) {
        pollfd entries[2] = {{fListener.Socket(), POLLIN, 0}, {fListener.WakeSocket(), POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // A readable wake socket means Stop has begun.
        if (entries[1].revents != 0)
            return;
        const int client = ::accept4(fListener.Socket(), nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept is skipped, and the loop stays alive.
        if (client < 0)
            continue;
        ++fAccepted;
        // Finished connections are reaped on each accept, so that the list and the unjoined
        // threads do not pile up over a long run.
        ReapConnections(false);
        if (!SetNonBlocking(client)) {
            ::close(client);
            continue;
        }
        std::lock_guard<std::mutex> lock(fConnectionMutex);
        fConnections.push_back(std::make_unique<TConnection>());
        TConnection *connection = fConnections.back().get();
        connection->Socket = client;
        connection->Thread = std::thread(&TWebSim::Serve, this, connection);
    }
}

void TWebSim::ReapConnections(bool aAll)
{
    // Connections are moved out under the lock but joined after it is released, because a Serve
    // thread takes fConnectionMutex as it ends and would deadlock against a join made under that
    // lock.
    std::list<std::unique_ptr<TConnection>> finished;
    {
        std::lock_guard<std::mutex> lock(fConnectionMutex);
        for (auto it = fConnections.begin(); it != fConnections.end();) {
            if (aAll || (*it)->Done) {
                finished.push_back(std::move(*it));
                it = fConnections.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto &connection : finished) {
        if (connection->Thread.joinable())
            connection->Thread.join();
    }
}

void TWebSim::Serve(TConnection *aConnection)
{
    const int socket = aConnection->Socket;
    // pending keeps bytes past one request, so that pipelined requests on the same connection are
    // read in turn.
    QByteArray pending;
    for (;;) {
        TWebRequest request;
        if (!ReadRequest(socket, pending, request))
            break;
        {
            std::lock_guard<std::mutex> lock(fMutex);
            ++fRequestCount;
            if (fRequestLimit > 0) {
                if (fRequests.size() >= fRequestLimit)
                    fRequests.removeFirst();
                fRequests.append(request);
            }
        }
        TWebObserver observer;
        {
            std::lock_guard<std::mutex> lock(fMutex);
            observer = fObserver;
        }
        if (observer)
            observer(request);
        TWebResponse response = Answer(request);
        {
            // A server-wide delivery replaces the handler's whole Delivery, including KeepOpen and
            // Silent.
            std::lock_guard<std::mutex> lock(fMutex);
            if (fDelivery)
                response.Delivery = *fDelivery;
        }
        const bool clientCloses = request.Header("Connection").toLower() == "close";
        // For example, a raw answer without KeepOpen, or a close-delimited body, always ends the
        // connection, because only the close marks the end of such a body.
        const bool keepAlive = response.Delivery.KeepOpen
            || (!clientCloses && !response.Raw && response.Delivery.Framing != TWebFraming::CloseDelimited);
        // a silent server reads on and waits, as if it had not seen the request
        if (response.Delivery.Silent)
            continue;
        // A cut answer makes Deliver return false, so the connection closes after the partial
        // bytes.
        if (!Deliver(socket, response, keepAlive) || !keepAlive)
            break;
    }
    {
        // DropConnections must not reach a socket number that was closed and given out again
        std::lock_guard<std::mutex> lock(fConnectionMutex);
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        aConnection->Socket = -1;
    }
    // Done is set only after the socket is closed, so ReapConnections joins only threads that no
    // longer touch it.
    aConnection->Done = true;
}

bool TWebSim::ReadRequest(int aSocket, QByteArray &aPending, TWebRequest &aRequest)
{
    char buffer[16384];
    for (;;) {
        const qsizetype headerEnd = HeaderEnd(aPending);
        if (headerEnd >= 0) {
            // Lines are split on LF, and Trimmed removes the CR that precedes it.
            const QList<QByteArray> lines = aPending.left(headerEnd).trimmed().split('\n');
            const QList<QByteArray> requestLine = Trimmed(lines.first()).split(' ');
            aRequest.Method = requestLine.value(0);
            aRequest.Target = requestLine.value(1);
            // The path is the target up to any '?', so "/calllist.lua?sid=1" gives
            // "/calllist.lua".
            aRequest.Path = aRequest.Target.left(aRequest.Target.indexOf('?') < 0 ? aRequest.Target.size()
                                                                                  : aRequest.Target.indexOf('?'));
            aRequest.Headers.clear();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon > 0)
                    aRequest.Headers.append(
                        std::make_pair(Trimmed(lines.at(i).left(colon)), Trimmed(lines.at(i).mid(colon + 1))));
            }
            bool numeric = false;
            // A missing, non-numeric or negative Content-Length counts as an empty body.
            const qsizetype bodyLength = qMax<qsizetype>(0, aRequest.Header("Content-Length").toLongLong(&numeric));
            // Until the whole body has arrived, the header is parsed again on each pass.
            if (aPending.size() >= headerEnd + bodyLength) {
                aRequest.Raw = aPending.left(headerEnd + bodyLength);
                aRequest.Body = aPending.mid(headerEnd, bodyLength);
                aPending.remove(0, headerEnd + bodyLength);
                return true;
            }
        }
        // Only an incomplete request can reach this check, and one that is still incomplete past 1
        // MiB ends the connection.
        if (aPending.size() > kMaxRequestBytes)
            return false;
        pollfd entries[2] = {{aSocket, POLLIN, 0}, {fListener.WakeSocket(), POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (entries[1].revents != 0)
            return false;
        const ssize_t count = ::recv(aSocket, buffer, sizeof buffer, 0);
        // The socket is non-blocking, so EAGAIN after a wakeup just means waiting again.
        if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        // A count of 0 means the peer has closed the connection.
        if (count <= 0)
            return false;
        aPending.append(buffer, count);
    }
}

// A path guard applies before any handler, even on paths without a route. A POST that carries a
// SoapAction to a path with SOAP routes never falls back to the plain routes, and an unknown
// action on it gets the UPnP fault 401. GET requests and POSTs without a SoapAction use the plain
// routes.
TWebResponse TWebSim::Answer(const TWebRequest &aRequest)
{
    TWebHandler handler;
    TWebGuard guard;
    bool soapPath = false;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        const auto guarded = fGuards.find(aRequest.Path);
        if (guarded != fGuards.end())
            guard = guarded->second;
        QByteArray action = aRequest.Header("SoapAction");
        // A quoted value such as "\"urn:x#GetInfo\"" becomes urn:x#GetInfo.
        if (action.startsWith('"') && action.endsWith('"') && action.size() >= 2)
            action = action.mid(1, action.size() - 2);
        if (aRequest.Method == "POST" && !action.isEmpty()) {
            for (const auto &route : fSoapRoutes) {
                if (route.first.first == aRequest.Path) {
                    soapPath = true;
                    break;
                }
            }
            const auto found = fSoapRoutes.find({aRequest.Path, action});
            if (found != fSoapRoutes.end())
                handler = found->second;
        }
        if (!handler && !soapPath) {
            const auto found = fRoutes.find({aRequest.Method, aRequest.Path});
            if (found != fRoutes.end())
                handler = found->second;
        }
    }
    if (guard) {
        // The guard and the handler run outside fMutex, so they may call back into the server.
        std::optional<TWebResponse> refusal = guard(aRequest);
        if (refusal)
            return *refusal;
    }
    if (handler)
        return handler(aRequest);
    if (soapPath)
        return TWebResponse::SoapFault(401, "Invalid Action");
    return TWebResponse::NotFound();
}

bool TWebSim::Deliver(int aSocket, const TWebResponse &aResponse, bool aKeepAlive)
{
    const TWebDelivery &delivery = aResponse.Delivery;
    // The delay comes before any byte is sent, and a wakeup from Stop during the delay ends the
    // connection.
    if (delivery.DelayMs > 0 && !Pause(delivery.DelayMs))
        return false;
    QByteArray bytes = aResponse.Serialize(aKeepAlive);
    // A negative CutAfter, or one at or past the length, sends everything. For example, a CutAfter
    // of 10 on a 100-byte answer sends 10 bytes and returns false.
    const bool cut = delivery.CutAfter >= 0 && delivery.CutAfter < bytes.size();
    if (cut)
        bytes.truncate(delivery.CutAfter);
    const qsizetype piece = delivery.PieceSize > 0 ? delivery.PieceSize : qMax<qsizetype>(bytes.size(), 1);
    // With PieceSize 3, seven bytes go out as 3, 3 and 1, and PauseMs is waited between pieces but
    // not before the first.
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        if (at > 0 && delivery.PauseMs > 0 && !Pause(delivery.PauseMs))
            return false;
        if (!fListener.SendAll(aSocket, bytes.constData() + at, qMin(piece, bytes.size() - at)))
            return false;
    }
    return !cut;
}

bool TWebSim::Pause(int aMs) const
{
    pollfd entry {fListener.WakeSocket(), POLLIN, 0};
    const int ready = ::poll(&entry, 1, aMs);
    // A timeout means the full pause passed, and an interrupted poll also counts as done. A
    // readable wake socket returns false, so Deliver gives up once Stop has begun.
    return ready == 0 || (ready < 0 && errno == EINTR);
}
