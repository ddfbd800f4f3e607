#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A tiny HTTP/1.1 server for tests: listens on 127.0.0.1 at a port the system picks, serves
// one connection at a time on its own thread and closes each connection after one answer.
// The handler decides what is sent back for a request path, including misbehaviour.
class TTinyHttpServer
{
public:
    /// What the server does with one request.
    struct TAnswer
    {
        enum class TKind {
            Respond,            // send fRaw as it is, then close
            CloseWithoutAnswer, // close without sending a byte
            StallAfterRaw,      // send fRaw, then wait until the client gives up or the server stops
        };
        TKind fKind = TKind::Respond;
        std::string fRaw;
    };
    using THandler = std::function<TAnswer(const std::string &aPath)>;

    explicit TTinyHttpServer(THandler aHandler);
    ~TTinyHttpServer();
    TTinyHttpServer(const TTinyHttpServer &) = delete;
    TTinyHttpServer &operator=(const TTinyHttpServer &) = delete;

    /// Binds, listens and starts the serving thread. Returns false when that fails.
    bool Start();
    /// Stops the thread and closes every socket. Safe to call twice.
    void Stop();

    /// The port the server listens on, valid after Start().
    int Port() const { return fPort; }
    /// "http://127.0.0.1:<port>" followed by aPath.
    std::string Url(const std::string &aPath) const;
    /// The head (request line and header lines) of the last request served.
    std::string LastRequestHead() const;
    /// How many requests were read so far.
    int RequestCount() const { return fRequestCount.load(); }

    /// A complete answer with status line, Content-Length and aBody.
    static std::string Response(int aStatus, const std::string &aReason, const std::string &aBody,
                                const std::string &aExtraHeaders = {});

private:
    void Serve();
    void HandleConnection(int aClient);
    bool WaitReadable(int aSocket) const;

    THandler fHandler;
    int fListener = -1;
    int fWakeRead = -1;
    int fWakeWrite = -1;
    int fPort = 0;
    std::thread fThread;
    mutable std::mutex fMutex;
    std::string fLastRequestHead;
    std::atomic<int> fRequestCount{0};
};
