/*
 * Holds one TCP connection to the router and exchanges raw HTTP requests over it. Exchange opens
 * or reuses the socket, sends the request and reads one answer until TAnswerFraming finds its end,
 * all under a deadline that is set afresh for each exchange. The answer stays in fBufferStr, where
 * Header, Content, Body and ResponseCode parse it only when asked, and SplitResponse splits the
 * header from the body once per answer. fConnected, fKeep and fBytesRcvd together decide whether
 * the next Exchange may reuse the connection, and changing the host or port drops it. A failure
 * leaves its text in fFailure and gives a result of -1.
 */
#include "TClient.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "TAnswerFraming.h"
#include "TCodePage.h"
#include "TConnect.h"
#include "THttpGet.h"
#include "TIntConvert.h"
#include "TPlainText.h"
#include "TRangeError.h"
#include "TTempFolder.h"
#include "TTextLines.h"

namespace {

using TClock = std::chrono::steady_clock;

// Sets an int option at the SOL_SOCKET level and returns true when setsockopt succeeds.
bool SetOption(int aSocket, int aOption, int aValue)
{
    return ::setsockopt(aSocket, SOL_SOCKET, aOption, &aValue, sizeof aValue) == 0;
}

} // namespace

TClient::TClient() = default;

TClient::~TClient()
{
    if (fConnected)
        DisConnected();
    // a connection whose shutdown failed is closed all the same
    CloseSocket();
}

void TClient::SetHost(const QString &aHost)
{
    // The same value keeps an open connection; a new host drops it, so the next exchange connects
    // to that host.
    if (aHost == fHost)
        return;
    if (fConnected)
        DisConnected();
    fHost = aHost;
}

void TClient::SetPort(int aPort)
{
    if (aPort == fPort)
        return;
    if (fConnected)
        DisConnected();
    fPort = aPort;
}

bool TClient::Connected()
{
    // Open limits the connect timeout to the time left until fDeadline, so the deadline must be
    // set before Open runs.
    fDeadline = TClock::now() + std::chrono::milliseconds(fLimits.ExchangeTimeoutMs);
    return Open();
}

bool TClient::Open()
{
    if (fConnected)
        DisConnected();
    CloseSocket();
    fConnected = false;
    fKeep = false;

    // An invalid port such as 70000 throws before any connect attempt.
    if (fPort < 0 || fPort > 65535)
        throw TRangeError(tr("Port %1 liegt nicht im Bereich 0..65535").arg(QString::number(fPort)));

    const TConnectResult connection = platform::ConnectTcp(
        fHost.toUtf8(), fPort, qMin(fLimits.ConnectTimeoutMs, RemainingMs()),
        [](int aSocket) {
            // Sizes both socket buffers to kSocketBufferSize, the size ReceiveBuffer reads with
            // one recv, and turns keep-alive on.
            return SetOption(aSocket, SO_SNDBUF, router::kSocketBufferSize)
                && SetOption(aSocket, SO_RCVBUF, router::kSocketBufferSize) && SetOption(aSocket, SO_KEEPALIVE, 1);
        },
        fLimits.Cancel);
    if (!connection)
        return false;
    fSocket = connection.Socket;
    fConnected = true;
    // fBytesRcvd of -1 marks a connection that has not received anything yet; Exchange reuses such
    // a connection, and ResponseCode and SplitResponse would read an answer first.
    fBytesRcvd = -1;
    fBytesSent = 0;
    return true;
}

int TClient::Exchange(const QByteArray &aRequest)
{
    fDeadline = TClock::now() + std::chrono::milliseconds(fLimits.ExchangeTimeoutMs);
    // an open connection serves when nothing came on it yet (Connected) or its last answer
    // kept it, and the router has not closed it since
    bool kept = fConnected && (fKeep || fBytesRcvd < 0) && StillOpen();
    if (!kept)
        CloseSocket();
    for (;;) {
        if (!fConnected && !Open()) {
            fBufferStr.clear();
            fBytesRcvd = -1;
            fFailure = tr("Keine Verbindung zum Router");
            return -1;
        }
        // a failed send shows in what comes back: the close or reset of the connection
        SendBuffer(aRequest.constData(), int(aRequest.size()), 0);
        const int received = ReceiveBuffer();
        // Only an answer that keeps the connection returns with the socket open; every other
        // outcome closes it, so the next Exchange opens a new connection.
        if (received > 0 && fKeep)
            return received;
        CloseSocket();
        // the router closed the kept connection before it answered: it never saw the
        // request, or dropped it unanswered; one new connection gets it again
        if (kept && fPeerClosed && !fAnswerStarted) {
            // Clearing kept limits the retry to one new connection.
            kept = false;
            continue;
        }
        return received;
    }
}

bool TClient::StillOpen() const
{
    // between two exchanges nothing is to come: a readable connection was closed or reset
    // by the router, or carries bytes no request asked for
    pollfd entry {fSocket, POLLIN, 0};
    // A poll timeout of 0 returns at once; a readable socket or a poll error both count as not
    // open.
    return ::poll(&entry, 1, 0) == 0;
}

bool TClient::DisConnected()
{
    fKeep = false;
    // A failed shutdown returns false and leaves fSocket and fConnected unchanged; only fKeep is
    // cleared.
    if (fSocket < 0 || ::shutdown(fSocket, SHUT_RDWR) != 0)
        return false;
    fConnected = false;
    const bool closed = ::close(fSocket) == 0;
    fSocket = -1;
    return closed;
}

int TClient::SendBuffer(const void *aBuf, int aBufSize, int aFlags)
{
    if (!fConnected)
        return -1;
    const char *data = static_cast<const char *>(aBuf);
    int sent = 0;
    // Partial sends go on from where they stopped, EINTR is retried, and EAGAIN waits for the
    // socket to become writable until the deadline; any other result ends the loop. The result is
    // -1 only when nothing was sent.
    while (sent < aBufSize) {
        const ssize_t result = ::send(fSocket, data + sent, size_t(aBufSize - sent), aFlags | MSG_NOSIGNAL);
        if (result > 0) {
            sent += int(result);
            continue;
        }
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)
            && platform::WaitForSocket(fSocket, POLLOUT, RemainingMs(), fLimits.Cancel))
            continue;
        break;
    }
    if (sent == 0 && aBufSize > 0)
        return -1;
    fBytesSent += quint32(sent);
    return sent;
}

int TClient::ReceiveBuffer()
{
    fFailure.clear();
    if (!fConnected) {
        fFailure = tr("Keine Verbindung zum Router");
        return -1;
    }
    // Every part of the previous answer is reset first, so the parsing getters never mix two
    // answers.
    fBytesRcvd = 0;
    fBufferStr.clear();
    fHeader.clear();
    fContent.clear();
    fContentPending = false;
    fBodyStart = -1;
    fTextEnd = 0;
    fKeep = false;
    fAnswerStarted = false;
    fPeerClosed = false;

    TAnswerFraming framing;
    QByteArray chunk(router::kSocketBufferSize, Qt::Uninitialized);
    for (;;) {
        if (!platform::WaitForSocket(fSocket, POLLIN, RemainingMs(), fLimits.Cancel)) {
            // The cancel flag tells an aborted request apart from a timeout, because WaitForSocket
            // returns false in both cases.
            fFailure = fLimits.Cancel && fLimits.Cancel->load()
                ? tr("Die Anfrage wurde abgebrochen")
                : tr("Zeitüberschreitung: der Router hat nicht rechtzeitig geantwortet");
            break;
        }
        const ssize_t count = ::recv(fSocket, chunk.data(), size_t(chunk.size()), 0);
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            // Only a reset or abort counts as closed by the router; Exchange resends only then, or
            // on an orderly close, and only if no byte had arrived.
            fPeerClosed = errno == ECONNRESET || errno == ECONNABORTED || errno == EPIPE;
            fFailure = tr("Übertragungsfehler: %1").arg(qt_error_string(errno));
            break;
        }
        if (count == 0) {
            fPeerClosed = true;
            break;
        }
        fAnswerStarted = true;
        // The bound is checked before appending, so fBufferStr never exceeds MaxAnswerBytes.
        if (fBufferStr.size() + count > fLimits.MaxAnswerBytes) {
            fFailure = platform::AnswerTooLargeText(true, qint64(fLimits.MaxAnswerBytes));
            break;
        }
        fBufferStr.append(chunk.constData(), count);
        fBytesRcvd += int(count);
        // The whole buffer so far is handed to the framing each time; once Feed returns true,
        // reading stops.
        if (framing.Feed(fBufferStr)) {
            // a chunk line past the decoder's bound is no malformed end but a stop
            if (framing.LineTooLong())
                fFailure = platform::AnswerTooLargeText(true, TChunkedDecoder::kMaxLineLength,
                                                        //: the part of an HTTP answer that grew too large: a
                                                        //: line of its chunked transfer coding
                                                        tr("Zeile der Stückelung"));
            else {
                // bytes after the answer belong to none that was asked for: the connection
                // is of no further use
                fKeep = framing.KeepsConnection() && fBufferStr.size() == framing.AnswerLength();
                fBufferStr.truncate(framing.AnswerLength());
            }
            break;
        }
    }
    // A failure discards the answer; fBytesRcvd is 0 rather than -1, so the getters do not try to
    // receive again.
    if (!fFailure.isEmpty()) {
        fBufferStr.clear();
        fBytesRcvd = 0;
        fKeep = false;
        return -1;
    }
    return fBytesRcvd;
}

bool TClient::SplitResponse()
{
    if (fBytesRcvd < 0)
        ReceiveBuffer();
    if (fBytesRcvd > 0) {
        const char *data = fBufferStr.constData();
        const qsizetype end = platform::TextLength(fBufferStr);
        // The answer is also written to temp.xml in the private temp folder before being split.
        platform::WriteFileAtomic(router::GetTempDirectory() + QStringLiteral("temp.xml"),
                                  platform::CrLfLines(fBufferStr));

        qsizetype pos = 0;
        QByteArray header;
        fBodyStart = -1;
        while (pos < end) {
            qsizetype next = 0;
            const qsizetype lineEnd = platform::FindLineEnd(data, pos, end, next);
            // The first empty line ends the header, and the body starts just after it; without
            // one, fBodyStart stays -1 and the whole text counts as header.
            if (lineEnd == pos) {
                fBodyStart = next;
                pos = next;
                break;
            }
            header.append(data + pos, lineEnd - pos);
            header.append("\r\n", 2);
            pos = next;
        }
        fHeader = platform::AnsiToString(header);
        fContent.clear();
        // A body is pending only if some text follows the header; Content converts it when it is
        // first asked for.
        fContentPending = pos < end;
        fTextEnd = end;
    }
    return !fHeader.isEmpty();
}

void TClient::EnsureSplit()
{
    // Splits only when nothing of the answer is parsed yet, as after ReceiveBuffer has cleared it.
    if (fHeader.isEmpty() && fContent.isEmpty() && !fContentPending)
        SplitResponse();
}

QString TClient::Header()
{
    EnsureSplit();
    return fHeader;
}

QString TClient::Content()
{
    EnsureSplit();
    if (fContentPending) {
        const qsizetype start = fBodyStart < 0 ? fTextEnd : fBodyStart;
        // a view into the answer, only read while this call runs
        fContent = platform::AnsiToString(
            platform::CrLfLines(QByteArray::fromRawData(fBufferStr.constData() + start, fTextEnd - start)));
        fContentPending = false;
    }
    return fContent;
}

QByteArrayView TClient::Body()
{
    EnsureSplit();
    // Unlike Content, Body holds the raw bytes to the end of the buffer and not only up to
    // TextLength; the view into fBufferStr lasts until the next answer replaces it.
    return fBodyStart < 0 ? QByteArrayView() : QByteArrayView(fBufferStr).sliced(fBodyStart);
}

int TClient::ResponseCode()
{
    if (fBytesRcvd < 0)
        ReceiveBuffer();
    const qsizetype lf = fBufferStr.indexOf('\n');
    if (lf < 0)
        return 0;
    // For "HTTP/1.1 200 OK", removing everything through the first space leaves "200 OK", and
    // cutting at the next space leaves "200". A missing line or text that is not a number gives 0.
    QString line = platform::TrimBlanks(platform::AnsiToString(fBufferStr.left(lf + 1)));
    line.remove(0, line.indexOf(u' ') + 1);
    const qsizetype space = line.indexOf(u' ');
    if (space >= 0)
        line.truncate(space);
    int code = 0;
    return platform::TryStrToInt(platform::StringToAnsi(line), code) ? code : 0;
}

bool TClient::IsIPAddress(const QString &aText)
{
    return platform::IsDigitsAndDots(aText);
}

void TClient::CloseSocket()
{
    if (fSocket >= 0) {
        ::close(fSocket);
        fSocket = -1;
    }
    fConnected = false;
    fKeep = false;
}

int TClient::RemainingMs() const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(fDeadline - TClock::now()).count();
    // The time left until the deadline, clamped to the range 0 to INT32_MAX; it is 0 once the
    // deadline has passed.
    return left <= 0 ? 0 : int(qMin<qint64>(left, INT32_MAX));
}

namespace router {

QString GetTempDirectory()
{
    return platform::PrivateTempFolder();
}

} // namespace router
