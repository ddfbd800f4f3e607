/*
 * Terminates TLS in front of a plain HTTP server. Start loads a certificate into an SSL_CTX,
 * starts the inner server on loopback and opens the public listener. An accept thread then spawns
 * one relay thread per client. Each relay decrypts what the client sends into a loopback
 * connection to the inner server and encrypts the replies back, and ends on error, on close or
 * when the listener's wake socket becomes readable. fMutex guards the shared context and the
 * connection list; Stop wakes the threads, joins them and only then closes the sockets.
 * TSimCertificate makes a self-signed P-256 certificate for this and reports its SHA-256
 * fingerprint.
 */
#include "TTlsFront.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QRandomGenerator>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace {

// Adapts an OpenSSL free function into a unique_ptr deleter, so every early return below releases
// what was made.
template<typename T, void (*Free)(T *)>
struct TFree
{
    void operator()(T *aObject) const { Free(aObject); }
};
using TBio = std::unique_ptr<BIO, TFree<BIO, BIO_free_all>>;
using TKey = std::unique_ptr<EVP_PKEY, TFree<EVP_PKEY, EVP_PKEY_free>>;
using TX509 = std::unique_ptr<X509, TFree<X509, X509_free>>;

QByteArray BioBytes(BIO *aBio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(aBio, &data);
    // Copies the memory BIO's contents, so the result outlives the BIO.
    return QByteArray(data, qsizetype(size));
}

BIO *ReadBio(const QByteArray &aBytes)
{
    // A read-only memory BIO over aBytes' buffer; aBytes must stay alive while the BIO is read.
    return BIO_new_mem_buf(aBytes.constData(), int(aBytes.size()));
}

QString OpenSslReason()
{
    char text[256] = {};
    // Reports the oldest queued OpenSSL error and clears the rest, so a later failure does not
    // show a stale reason.
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    ERR_clear_error();
    return QString::fromLatin1(text);
}

// non-blocking, and every piece relayed goes out at once: a request that comes in two TLS
// records would otherwise wait for the delayed acknowledgement of the first
bool SetNonBlocking(int aSocket)
{
    const int yes = 1;
    const int flags = ::fcntl(aSocket, F_GETFL, 0);
    return flags >= 0 && ::fcntl(aSocket, F_SETFL, flags | O_NONBLOCK) == 0
        && ::setsockopt(aSocket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes) == 0;
}

int ConnectLoopback(int aPort)
{
    // The connect blocks, and only the connected socket is made non-blocking; any failure closes
    // it and returns -1.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(aPort));
    if (::connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || !SetNonBlocking(socket)) {
        ::close(socket);
        return -1;
    }
    return socket;
}

} // namespace

TSimCertificate TSimCertificate::Generate()
{
    // Any failure returns a result with empty PEM fields.
    TSimCertificate result;
    TKey key(EVP_EC_gen("P-256"));
    TX509 certificate(X509_new());
    if (!key || !certificate)
        return result;
    // Version value 2 selects an X.509 v3 certificate, because the field counts from zero.
    X509_set_version(certificate.get(), 2);
    // 64 random bits shifted right by two leave a 62-bit value, which stays a positive int64.
    ASN1_INTEGER_set_int64(X509_get_serialNumber(certificate.get()),
                           std::int64_t(QRandomGenerator::global()->generate64() >> 2));
    // Valid from one hour before now until ten years after.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 10L * 365 * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME *name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("fritz.box"), -1, -1,
                               0);
    // Issuer equals subject and the certificate is signed with its own key, which makes it
    // self-signed.
    X509_set_issuer_name(certificate.get(), name);
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) <= 0)
        return result;
    TBio certificateOut(BIO_new(BIO_s_mem()));
    TBio keyOut(BIO_new(BIO_s_mem()));
    if (!PEM_write_bio_X509(certificateOut.get(), certificate.get())
        || !PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr))
        return result;
    result.CertificatePem = BioBytes(certificateOut.get());
    result.KeyPem = BioBytes(keyOut.get());
    return result;
}

QString TSimCertificate::Fingerprint() const
{
    TBio in(ReadBio(CertificatePem));
    TX509 certificate(PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!certificate || !X509_digest(certificate.get(), EVP_sha256(), digest, &length))
        return QString();
    // The SHA-256 digest as upper-case hex pairs joined by colons, 32 bytes in 95 characters; an
    // unreadable PEM gives an empty string.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex(':').toUpper());
}

TTlsFront::~TTlsFront()
{
    Stop();
}

bool TTlsFront::SetCertificate(const TSimCertificate &aCertificate, QString &aReason)
{
    SSL_CTX *context = SSL_CTX_new(TLS_server_method());
    if (!context) {
        aReason = OpenSslReason();
        return false;
    }
    // Held as shared_ptr with SSL_CTX_free as deleter, so every relay started with this context
    // keeps it alive after a later SetCertificate replaces fContext.
    std::shared_ptr<void> owned(context, [](void *aContext) { SSL_CTX_free(static_cast<SSL_CTX *>(aContext)); });
    TBio certificateIn(ReadBio(aCertificate.CertificatePem));
    TBio keyIn(ReadBio(aCertificate.KeyPem));
    TX509 certificate(PEM_read_bio_X509(certificateIn.get(), nullptr, nullptr, nullptr));
    TKey key(PEM_read_bio_PrivateKey(keyIn.get(), nullptr, nullptr, nullptr));
    if (!certificate || !key || SSL_CTX_use_certificate(context, certificate.get()) != 1
        || SSL_CTX_use_PrivateKey(context, key.get()) != 1 || SSL_CTX_check_private_key(context) != 1) {
        aReason = QStringLiteral("certificate or key refused: ") + OpenSslReason();
        return false;
    }
    // Partial writes let SSL_write report part of toClient sent. The moving buffer lets a retry
    // after WANT_WRITE pass data from another address, because toClient is trimmed and may be
    // reallocated between attempts.
    SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    std::lock_guard<std::mutex> lock(fMutex);
    // Swapped under fMutex because Accept copies fContext under the same lock; connections already
    // open keep the old context.
    fContext = owned;
    return true;
}

bool TTlsFront::Start(int aPort, const TSimCertificate &aCertificate, QString &aReason)
{
    if (fRunning) {
        aReason = QStringLiteral("already running");
        return false;
    }
    if (!SetCertificate(aCertificate, aReason))
        return false;
    // The inner server must be listening before the public port opens, because a relay connects to
    // fInner.Port() as soon as a handshake completes.
    if (!fInner.Start(0)) {
        aReason = QStringLiteral("cannot listen behind the TLS port");
        return false;
    }
    if (!fListener.Open(aPort, 64)) {
        // errno here is read from the failed Open; the inner server is stopped again so a failed
        // Start leaves nothing running.
        aReason = QString::fromLocal8Bit(std::strerror(errno));
        fInner.Stop();
        return false;
    }
    fRunning = true;
    fThread = std::thread(&TTlsFront::Accept, this);
    return true;
}

void TTlsFront::Stop()
{
    if (!fRunning)
        return;
    // Order matters. The accept thread is joined first so no connection is added while the rest
    // are reaped. The relays, which also poll the wake socket, are joined before the listener and
    // inner server close.
    fRunning = false;
    fListener.Wake();
    if (fThread.joinable())
        fThread.join();
    ReapConnections(true);
    fListener.Close();
    fInner.Stop();
}

void TTlsFront::DropConnections()
{
    std::lock_guard<std::mutex> lock(fMutex);
    // shutdown, not close, so each relay still owns its socket number and closes it itself.
    for (const auto &connection : fConnections) {
        // the relay sees the end on its next wait and closes the socket itself
        if (connection->Socket >= 0)
            ::shutdown(connection->Socket, SHUT_RDWR);
    }
}

void TTlsFront::Accept()
{
    for (;;) {
        pollfd entries[2] = {{fListener.Socket(), POLLIN, 0}, {fListener.WakeSocket(), POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The wake socket is never read here, so it stays readable and also ends every relay that
        // polls it.
        if (entries[1].revents != 0)
            return;
        const int client = ::accept4(fListener.Socket(), nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Counts every accepted TCP connection, including ones that later fail setup or the
        // handshake.
        ++fAccepted;
        // Finished relays are reaped at each accept so the connection list does not grow with
        // closed clients.
        ReapConnections(false);
        if (!SetNonBlocking(client)) {
            ::close(client);
            continue;
        }
        std::lock_guard<std::mutex> lock(fMutex);
        fConnections.push_back(std::make_unique<TConnection>());
        TConnection *connection = fConnections.back().get();
        connection->Socket = client;
        // The relay gets its own reference to the current context, taken under fMutex.
        connection->Thread = std::thread(&TTlsFront::Relay, this, connection, fContext);
    }
}

void TTlsFront::ReapConnections(bool aAll)
{
    // Threads are joined outside the lock because a relay takes fMutex as its last step, and
    // joining under the lock would wait forever.
    std::list<std::unique_ptr<TConnection>> finished;
    {
        std::lock_guard<std::mutex> lock(fMutex);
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

void TTlsFront::Relay(TConnection *aConnection, const std::shared_ptr<void> &aContext)
{
    // OpenSSL writes to the socket with write(2): a client gone must give EPIPE here, not
    // end the process (the signal stays with this thread, which ends soon)
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // Applies to this thread only, so other threads' handling of SIGPIPE is unchanged.
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    const int client = aConnection->Socket;
    SSL *ssl = SSL_new(static_cast<SSL_CTX *>(aContext.get()));
    int inner = -1;
    if (ssl && SSL_set_fd(ssl, client) == 1) {
        SSL_set_accept_state(ssl);
        QByteArray toClient;
        bool innerOpen = true;
        bool counted = false;
        char buffer[16384];
        // Each round drains readable TLS data, flushes pending replies and then polls for the
        // client, the inner server and the wake socket.
        for (;;) {
            bool wantWrite = false;
            bool failed = false;
            // client to server; SSL_read also drives the handshake
            for (;;) {
                const int count = SSL_read(ssl, buffer, sizeof buffer);
                // The handshake is counted and the inner connection opened once, on the first read
                // after the handshake completes, so clients that fail the handshake never reach
                // the inner server.
                if (!counted && SSL_is_init_finished(ssl)) {
                    counted = true;
                    ++fHandshakes;
                    // the plain server hears of a connection only once the handshake stands
                    inner = ConnectLoopback(fInner.Port());
                    if (inner < 0) {
                        failed = true;
                        break;
                    }
                }
                if (count > 0) {
                    if (!fListener.SendAll(inner, buffer, count)) {
                        failed = true;
                        break;
                    }
                    continue;
                }
                // WANT_READ simply waits for more input. Any other error, including the client's
                // close_notify, ends the relay.
                const int error = SSL_get_error(ssl, count);
                if (error == SSL_ERROR_WANT_WRITE)
                    wantWrite = true;
                else if (error != SSL_ERROR_WANT_READ)
                    failed = true;
                break;
            }
            if (failed)
                break;
            // server to client
            while (!toClient.isEmpty()) {
                // A partial write removes only the bytes sent; the rest is retried on the next
                // round.
                const int count = SSL_write(ssl, toClient.constData(), int(toClient.size()));
                if (count > 0) {
                    toClient.remove(0, count);
                    continue;
                }
                const int error = SSL_get_error(ssl, count);
                if (error == SSL_ERROR_WANT_WRITE)
                    wantWrite = true;
                else if (error != SSL_ERROR_WANT_READ)
                    failed = true;
                break;
            }
            if (failed)
                break;
            // The inner server has closed and everything it sent has been delivered, so the client
            // gets close_notify and the relay ends.
            if (!innerOpen && toClient.isEmpty()) {
                SSL_shutdown(ssl);
                break;
            }
            // The inner socket is read only while toClient is empty, so at most one 16384-byte
            // buffer waits for the client. A negative fd makes poll skip that entry.
            const bool readInner = inner >= 0 && innerOpen && toClient.isEmpty();
            pollfd entries[3] = {{client, short(POLLIN | (wantWrite ? POLLOUT : 0)), 0},
                                 {readInner ? inner : -1, POLLIN, 0},
                                 {fListener.WakeSocket(), POLLIN, 0}};
            if (::poll(entries, 3, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (entries[2].revents != 0)
                break;
            if (readInner && entries[1].revents != 0) {
                // EAGAIN and EINTR leave the connection open. End of stream or any other error
                // marks the inner side closed, which ends the relay once replies are flushed.
                const ssize_t count = ::recv(inner, buffer, sizeof buffer, 0);
                if (count > 0)
                    toClient.append(buffer, count);
                else if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
                    innerOpen = false;
            }
        }
    }
    if (ssl)
        SSL_free(ssl);
    if (inner >= 0)
        ::close(inner);
    {
        // DropConnections must not reach a socket number that was closed and given out again
        std::lock_guard<std::mutex> lock(fMutex);
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
        // Cleared under fMutex, together with the close, so DropConnections sees either the live
        // socket or -1.
        aConnection->Socket = -1;
    }
    // Set last, so ReapConnections joins only threads that have finished all their work on the
    // connection.
    aConnection->Done = true;
}
