#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include <QByteArray>
#include <QString>

#include "TLoopbackListener.h"
#include "TWebSim.h"

/// A router's self-signed TLS certificate with its key, both PEM.
struct TSimCertificate
{
    QByteArray CertificatePem;
    QByteArray KeyPem;

    /// A fresh one: a new P-256 key, a random serial number, the subject "fritz.box",
    /// valid from an hour ago for ten years. Empty fields when OpenSSL fails.
    static TSimCertificate Generate();
    /// The certificate's SHA-256 fingerprint, upper-case hex pairs joined by ":"; empty when
    /// CertificatePem is no certificate.
    QString Fingerprint() const;
};

/// The router's TLS port: TLS on 127.0.0.1 in front of a plain TWebSim of its own (Inner()),
/// to which every connection's bytes are relayed once its handshake is done. Routes go on
/// Inner(), which also records what came over TLS; a client that breaks off during the
/// handshake leaves nothing there. Every connection is served on a thread of its own.
class TTlsFront
{
    Q_DISABLE_COPY_MOVE(TTlsFront)

public:
    TTlsFront() = default;
    /// Stops the server when it runs.
    ~TTlsFront();

    /// The plain server behind the TLS port: its routes answer, its requests are those that
    /// came over TLS.
    TWebSim &Inner() { return fInner; }

    /// Serves TLS with aCertificate on 127.0.0.1:aPort (0: a free port), Inner() on a free
    /// port behind it. False, with the reason in aReason and nothing running, when the
    /// certificate or key is refused or a port cannot be listened on.
    bool Start(int aPort, const TSimCertificate &aCertificate, QString &aReason);
    /// Shows aCertificate to the connections that come from now on. False, with the reason
    /// in aReason and the old certificate kept, when it is refused.
    bool SetCertificate(const TSimCertificate &aCertificate, QString &aReason);
    /// Stops serving: closes the listener and every connection and joins every thread.
    void Stop();
    /// Closes every open connection without a word, as a router does when it restarts its
    /// TLS service or drops idle connections; the port goes on listening.
    void DropConnections();
    /// The TLS port (after Start).
    int Port() const { return fListener.Port(); }
    /// Number of TLS handshakes completed so far.
    int Handshakes() const { return fHandshakes.load(); }
    /// Number of connections accepted so far, their handshakes completed or not.
    int AcceptCount() const { return fAccepted.load(); }

private:
    struct TConnection
    {
        int Socket = -1;
        std::thread Thread;
        std::atomic<bool> Done {false};
    };

    void Accept();
    void Relay(TConnection *aConnection, const std::shared_ptr<void> &aContext);
    void ReapConnections(bool aAll);

    TWebSim fInner;
    TLoopbackListener fListener;
    std::atomic<bool> fRunning {false};
    std::atomic<int> fHandshakes {0};
    std::atomic<int> fAccepted {0};
    std::thread fThread;
    std::mutex fMutex;
    std::shared_ptr<void> fContext; ///< the SSL_CTX of new connections
    std::list<std::unique_ptr<TConnection>> fConnections;
};
