#pragma once

#include <functional>

#include <QString>

class QObject;

namespace platform {

/// How one keyring operation ended.
enum class TSecretError
{
    None,         ///< done; a read brought the secret
    NotFound,     ///< a read found no entry under the key
    NoKeyring,    ///< no Secret Service (or no D-Bus session) answered
    AccessDenied, ///< the keyring is locked or refused access
    Failed,       ///< anything else the keyring reported
};

/// The outcome of one keyring operation.
struct TSecretResult
{
    TSecretError Error = TSecretError::None;
    /// A read's secret; empty for everything else.
    QString Secret;
    /// Why it failed, translated, for a person; empty when Error is None. Never holds a secret.
    QString Message;

    bool Ok() const { return Error == TSecretError::None; }
};

/// The service name under which every Tonwacht secret lives in the keyring.
inline const QString kSecretService = QStringLiteral("Tonwacht");
/// How long the console tool waits for the keyring by default.
inline constexpr int kSecretWaitMs = 3000;

/// The key of the password of the router at aHost: "router:" and the host name as the
/// settings name it, blanks trimmed and in lower case (host names ignore case). The port is
/// not part of it: the same router behind another port keeps its password.
QString RouterSecretKey(const QString &aHost);

/// The keyring seen by the program: read, write and delete one secret under a key, each
/// asynchronous. A result is handed to aDone on the thread of aContext, through its event
/// loop and never before the call returned; when aContext is destroyed first, it is dropped.
class TSecretStore
{
public:
    using TDone = std::function<void(const TSecretResult &)>;

    virtual ~TSecretStore() = default;

    /// Reads the secret under aKey.
    virtual void Read(const QString &aKey, QObject *aContext, TDone aDone) = 0;
    /// Stores aSecret under aKey, replacing what was there.
    virtual void Write(const QString &aKey, const QString &aSecret, QObject *aContext, TDone aDone) = 0;
    /// Deletes the entry under aKey; a key without an entry counts as deleted.
    virtual void Remove(const QString &aKey, QObject *aContext, TDone aDone) = 0;
};

/// The desktop's keyring through QtKeychain: the freedesktop Secret Service on the session
/// bus (gnome-keyring, KeePassXC, KWallet), every entry under kSecretService. Never falls back
/// to a file: without a keyring every operation fails with NoKeyring.
class TKeychainStore : public TSecretStore
{
public:
    void Read(const QString &aKey, QObject *aContext, TDone aDone) override;
    void Write(const QString &aKey, const QString &aSecret, QObject *aContext, TDone aDone) override;
    void Remove(const QString &aKey, QObject *aContext, TDone aDone) override;

    /// Reads the secret under aKey and waits for it, at most aTimeoutMs, handling the
    /// thread's events meanwhile; for console programs only, which have nothing else to do.
    /// Needs an application object. When the keyring does not answer in time, the result
    /// is NoKeyring.
    static TSecretResult ReadAndWait(const QString &aKey, int aTimeoutMs = kSecretWaitMs);
    /// For the end of a program: handles the thread's events until every operation started
    /// has been answered by the keyring, at most aTimeoutMs. Answers to contexts that are gone
    /// are dropped. True when none is left waiting.
    static bool WaitForPending(int aTimeoutMs);
};

} // namespace platform
