#pragma once

#include <optional>
#include <utility>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace router {

/// Longest WWW-Authenticate or Authorization value read; a longer one is refused whole.
inline constexpr qsizetype kMaxAuthHeaderBytes = 8192;
/// Most challenges of one value, and most parameters of one challenge.
inline constexpr int kMaxAuthChallenges = 16;
inline constexpr int kMaxAuthParameters = 32;

/// One challenge of a WWW-Authenticate value (or the credentials of an Authorization value,
/// which have the same form): its scheme and its parameters, names in lower case, quoted
/// strings unescaped.
struct TAuthChallenge
{
    QByteArray Scheme;
    QList<std::pair<QByteArray, QByteArray>> Parameters;
    QByteArray Token68; ///< a scheme followed by a single token68 (such as Basic's)

    /// Value of the parameter aName (lower case); empty when absent.
    QByteArray Parameter(const QByteArray &aName) const;
    /// Whether the parameter aName is present.
    bool Has(const QByteArray &aName) const;
};

/// Reads every challenge of aValue (RFC 9110 section 11: schemes with comma-separated
/// parameters, tokens or quoted strings with backslash escapes, in any order). Returns
/// nothing when aValue is longer than kMaxAuthHeaderBytes, not well-formed, holds a control
/// character in a value, or passes one of the counts above.
std::optional<QList<TAuthChallenge>> ReadChallenges(QByteArrayView aValue);

/// Hash functions of the digest scheme this program speaks.
enum class TDigestAlgorithm
{
    MD5,
    MD5Sess,
    SHA256
};

/// A usable Digest challenge.
struct TDigestChallenge
{
    QByteArray Realm;
    QByteArray Nonce;
    QByteArray Opaque;
    bool HasOpaque = false;
    TDigestAlgorithm Algorithm = TDigestAlgorithm::MD5;
    bool QopAuth = false; ///< false: the RFC 2069 form without qop, nc and cnonce
    bool Stale = false;
};

/// The first Digest challenge among the values aValues (one per WWW-Authenticate line) that
/// has realm and nonce, an algorithm of TDigestAlgorithm (none means MD5) and either no qop
/// or one that offers "auth". Nothing when there is none.
std::optional<TDigestChallenge> FindDigestChallenge(const QList<QByteArray> &aValues);

/// What the response of the digest is made of, besides the challenge.
struct TDigestInput
{
    QByteArray User;     ///< UTF-8
    QByteArray Password; ///< UTF-8
    QByteArray Method;
    QByteArray Uri; ///< the request target as sent
    QByteArray NonceCount = "00000001";
    QByteArray ClientNonce;
};

/// The hexadecimal "response" for aChallenge and aInput (RFC 7616 section 3.4.1; without
/// qop the RFC 2069 form).
QByteArray DigestResponse(const TDigestChallenge &aChallenge, const TDigestInput &aInput);

/// The whole Authorization value ("Digest username=…, response=…, …") for aChallenge and
/// aInput. Raises nothing; quoted values are escaped.
QByteArray DigestAuthorization(const TDigestChallenge &aChallenge, const TDigestInput &aInput);

/// A fresh client nonce: 16 random bytes in hexadecimal.
QByteArray NewClientNonce();

/// The client side of one server's digest login: keeps the latest challenge and counts the
/// requests made with its nonce.
class TDigestAuth
{
public:
    TDigestAuth(const QString &aUser, const QString &aPassword);

    /// Takes the challenge of aValues (the WWW-Authenticate values of a 401 answer). Returns
    /// false, keeping the earlier challenge, when there is no usable one.
    bool TakeChallenge(const QList<QByteArray> &aValues);
    /// Whether a challenge was taken.
    bool HasChallenge() const { return fChallenge.has_value(); }
    /// Whether the latest challenge said the nonce of the earlier request had gone stale.
    bool Stale() const { return fChallenge && fChallenge->Stale; }
    /// The Authorization value for a request of aMethod to aUri with the next nonce count
    /// and a fresh client nonce; empty without a challenge.
    QByteArray Authorization(const QByteArray &aMethod, const QByteArray &aUri);

private:
    QByteArray fUser;
    QByteArray fPassword;
    std::optional<TDigestChallenge> fChallenge;
    quint32 fNonceCount = 0;
};

/// How the server side judged an Authorization value.
enum class TDigestVerdict
{
    Accepted,
    Missing, ///< no Digest credentials, or credentials that do not parse
    Refused, ///< wrong user, realm, password or response
    Stale,   ///< a correct response for a nonce no longer valid
};

/// The server side of the digest login, for the simulated router: hands out nonces, checks
/// credentials against one user. Thread-safe use is the caller's business.
class TDigestServer
{
public:
    TDigestServer(const QByteArray &aRealm, const QByteArray &aUser, const QByteArray &aPassword);

    /// A WWW-Authenticate value with a new nonce (qop "auth", MD5, an opaque); aStale adds
    /// stale=true.
    QByteArray Challenge(bool aStale = false);
    /// Judges the Authorization value aValue of a request with aMethod.
    TDigestVerdict Check(const QByteArray &aMethod, const QByteArray &aValue);
    /// Makes every nonce handed out so far stale.
    void ExpireNonces();
    /// Replaces user and password.
    void SetUser(const QByteArray &aUser, const QByteArray &aPassword);

private:
    QByteArray fRealm;
    QByteArray fUser;
    QByteArray fPassword;
    QByteArray fOpaque;
    QList<QByteArray> fNonces; ///< the valid ones, newest last, bounded
};

} // namespace router
