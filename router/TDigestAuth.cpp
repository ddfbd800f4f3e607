/*
 * Parses and answers HTTP Digest logins for both sides of the router link. TChallengeReader turns
 * one WWW-Authenticate or Authorization value into scheme and parameter lists, and
 * FindDigestChallenge picks the first usable Digest challenge from them. The hash helpers then
 * build the response and the Authorization value. TDigestAuth keeps the client's latest challenge
 * and its nonce count, so TakeChallenge must come before Authorization gives anything.
 * TDigestServer hands out nonces in Challenge, keeping at most 64, and Check judges credentials
 * against them, reporting a correct response for a dropped nonce as Stale.
 */
#include "TDigestAuth.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

using router::TAuthChallenge;

// nonces the simulated router keeps valid; older ones count as stale
constexpr qsizetype kMaxServerNonces = 64;

// The tchar set of RFC 9110: letters, digits and the fifteen listed marks; any other byte ends a
// token.
bool IsTokenChar(char aChar)
{
    const auto c = static_cast<unsigned char>(aChar);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (aChar) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
        return true;
    default:
        return false;
    }
}

// The token68 alphabet: base64 and base64url letters without the "=" padding, which TryToken68
// reads separately.
bool IsToken68Char(char aChar)
{
    const auto c = static_cast<unsigned char>(aChar);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || aChar == '-' || aChar == '.'
        || aChar == '_' || aChar == '~' || aChar == '+' || aChar == '/';
}

// a character a quoted string may hold: no control character but the tab
bool IsTextChar(char aChar)
{
    // Cast to unsigned so UTF-8 bytes of 0x80 and above count as text; as a signed char they would
    // be negative and fail the 0x20 test.
    const auto c = static_cast<unsigned char>(aChar);
    return c == '\t' || (c >= 0x20 && c != 0x7f);
}

/// Reads the grammar of RFC 9110 section 11 over one value.
class TChallengeReader
{
public:
    explicit TChallengeReader(QByteArrayView aText)
        : fText(aText)
    {
    }

    // Each round reads a scheme, then its parameters or token68, until only separators remain. Any
    // malformed part rejects the whole value rather than keeping the challenges read so far.
    std::optional<QList<TAuthChallenge>> Read()
    {
        QList<TAuthChallenge> challenges;
        for (;;) {
            SkipSeparators();
            if (AtEnd())
                break;
            TAuthChallenge challenge;
            challenge.Scheme = Token();
            // A separator-free position that is not a tchar, such as a quote, cannot start a
            // scheme.
            if (challenge.Scheme.isEmpty())
                return std::nullopt;
            // The scheme must be followed by the end, a blank or a comma; "Digest=x" fails here.
            if (!AtEnd() && fText[fAt] != ' ' && fText[fAt] != '\t' && fText[fAt] != ',')
                return std::nullopt;
            if (!ReadParameters(challenge))
                return std::nullopt;
            // The count is checked before appending, so a value holding a seventeenth challenge is
            // refused.
            if (challenges.size() == router::kMaxAuthChallenges)
                return std::nullopt;
            challenges.append(challenge);
        }
        // A value of only blanks and commas holds no challenge and counts as malformed.
        if (challenges.isEmpty())
            return std::nullopt;
        return challenges;
    }

private:
    bool AtEnd() const { return fAt >= fText.size(); }

    void SkipSpace()
    {
        while (!AtEnd() && (fText[fAt] == ' ' || fText[fAt] == '\t'))
            ++fAt;
    }

    void SkipSeparators()
    {
        while (!AtEnd() && (fText[fAt] == ' ' || fText[fAt] == '\t' || fText[fAt] == ','))
            ++fAt;
    }

    QByteArray Token()
    {
        const qsizetype start = fAt;
        while (!AtEnd() && IsTokenChar(fText[fAt]))
            ++fAt;
        // Returns an empty array when no tchar is at fAt; callers treat that as a failure or as
        // the end.
        return fText.sliced(start, fAt - start).toByteArray();
    }

    // a token68 standing alone after the scheme: its characters, "=" padding, then the end
    // of the value or a comma
    bool TryToken68(TAuthChallenge &aChallenge)
    {
        // Scans ahead with a local index so that fAt stays put when this turns out not to be a
        // token68. For example, "realm=x" reads "realm" and "=", then meets "x" instead of a
        // comma, and falls back to parameter parsing.
        qsizetype at = fAt;
        while (at < fText.size() && IsToken68Char(fText[at]))
            ++at;
        if (at == fAt)
            return false;
        const qsizetype end68 = at;
        while (at < fText.size() && fText[at] == '=')
            ++at;
        qsizetype after = at;
        while (after < fText.size() && (fText[after] == ' ' || fText[after] == '\t'))
            ++after;
        if (after < fText.size() && fText[after] != ',')
            return false;
        // "name=" alone is a token68 with padding, "name" alone a further scheme
        if (end68 == at)
            return false;
        // Keeps the padding: "Basic YWJj==" stores "YWJj==" and moves past any blanks after it.
        aChallenge.Token68 = fText.sliced(fAt, at - fAt).toByteArray();
        fAt = after;
        return true;
    }

    bool QuotedString(QByteArray &aValue)
    {
        // The caller has checked that fAt is on the quote. A backslash takes the next byte
        // literally, but that byte must still be text. Running out of input before the closing
        // quote fails.
        ++fAt; // the opening quote
        while (!AtEnd()) {
            char c = fText[fAt++];
            if (c == '"')
                return true;
            if (c == '\\') {
                if (AtEnd())
                    return false;
                c = fText[fAt++];
            }
            if (!IsTextChar(c))
                return false;
            aValue.append(c);
        }
        return false;
    }

    bool ReadParameters(TAuthChallenge &aChallenge)
    {
        // A scheme with nothing after it, such as "Negotiate", is a complete challenge without
        // parameters.
        SkipSpace();
        if (AtEnd())
            return true;
        if (TryToken68(aChallenge))
            return true;
        for (;;) {
            SkipSeparators();
            if (AtEnd())
                return true;
            const qsizetype nameStart = fAt;
            const QByteArray name = Token();
            if (name.isEmpty())
                return false;
            SkipSpace();
            if (AtEnd() || fText[fAt] != '=') {
                // a token without "=" begins the next challenge
                fAt = nameStart;
                return true;
            }
            ++fAt;
            SkipSpace();
            QByteArray value;
            if (!AtEnd() && fText[fAt] == '"') {
                if (!QuotedString(value))
                    return false;
            } else {
                // An unquoted value must be a token; "nonce=," fails because Token returns empty.
                value = Token();
                if (value.isEmpty())
                    return false;
            }
            SkipSpace();
            if (!AtEnd() && fText[fAt] != ',')
                return false;
            if (aChallenge.Parameters.size() == router::kMaxAuthParameters)
                return false;
            // Names are stored in lower case, so Parameter and Has must be asked with lower-case
            // names. Values keep their case.
            aChallenge.Parameters.append({name.toLower(), value});
        }
    }

    QByteArrayView fText;
    qsizetype fAt = 0;
};

QCryptographicHash::Algorithm HashOf(router::TDigestAlgorithm aAlgorithm)
{
    // MD5Sess shares the MD5 function; only SHA256 selects a different hash.
    return aAlgorithm == router::TDigestAlgorithm::SHA256 ? QCryptographicHash::Sha256 : QCryptographicHash::Md5;
}

QByteArray Hash(router::TDigestAlgorithm aAlgorithm, const QByteArray &aData)
{
    // Lower-case hex, 32 characters for MD5 and 64 for SHA-256; Check lower-cases the received
    // response to compare with it.
    return QCryptographicHash::hash(aData, HashOf(aAlgorithm)).toHex();
}

std::optional<router::TDigestAlgorithm> ReadAlgorithm(const QByteArray &aName)
{
    // Compares case-insensitively. An absent parameter gives an empty name, which means MD5.
    // Unknown names such as "SHA-512-256" give nothing, so the challenge is skipped.
    const QByteArray name = aName.toUpper();
    if (name.isEmpty() || name == "MD5")
        return router::TDigestAlgorithm::MD5;
    if (name == "MD5-SESS")
        return router::TDigestAlgorithm::MD5Sess;
    if (name == "SHA-256")
        return router::TDigestAlgorithm::SHA256;
    return std::nullopt;
}

QByteArray AlgorithmName(router::TDigestAlgorithm aAlgorithm)
{
    switch (aAlgorithm) {
    case router::TDigestAlgorithm::MD5Sess:
        return "MD5-sess";
    case router::TDigestAlgorithm::SHA256:
        return "SHA-256";
    case router::TDigestAlgorithm::MD5:
        break;
    }
    // MD5 and any other value fall through to the plain name.
    return "MD5";
}

QByteArray Quoted(const QByteArray &aValue)
{
    QByteArray out = "\"";
    for (const char c : aValue) {
        // a line break would end the header line: it never reaches the wire
        if (c == '\r' || c == '\n')
            continue;
        // Escapes so the reader's backslash rule restores the value: a"b becomes "a\"b".
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

QByteArray RandomHex(int aBytes)
{
    QByteArray bytes(aBytes, '\0');
    // Fills the buffer one 32-bit word at a time from the system generator; 16 bytes give four
    // words and 32 hex characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), aBytes / 4);
    return bytes.toHex();
}

// compares without stopping at the first difference
bool SameBytes(const QByteArray &aLeft, const QByteArray &aRight)
{
    if (aLeft.size() != aRight.size())
        return false;
    // ORs every byte difference together so the time taken does not depend on where the first
    // mismatch lies.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < aLeft.size(); ++i)
        difference |= static_cast<unsigned char>(aLeft[i] ^ aRight[i]);
    return difference == 0;
}

} // namespace

namespace router {

QByteArray TAuthChallenge::Parameter(const QByteArray &aName) const
{
    // Returns the first match, so a repeated parameter name yields its first value.
    for (const auto &parameter : Parameters) {
        if (parameter.first == aName)
            return parameter.second;
    }
    return QByteArray();
}

bool TAuthChallenge::Has(const QByteArray &aName) const
{
    for (const auto &parameter : Parameters) {
        if (parameter.first == aName)
            return true;
    }
    return false;
}

std::optional<QList<TAuthChallenge>> ReadChallenges(QByteArrayView aValue)
{
    // Refuses an overlong value before reading any of it.
    if (aValue.size() > kMaxAuthHeaderBytes)
        return std::nullopt;
    return TChallengeReader(aValue).Read();
}

std::optional<TDigestChallenge> FindDigestChallenge(const QList<QByteArray> &aValues)
{
    for (const QByteArray &value : aValues) {
        const std::optional<QList<TAuthChallenge>> challenges = ReadChallenges(value);
        // A value that does not parse is skipped whole, and the next WWW-Authenticate line is
        // tried.
        if (!challenges)
            continue;
        for (const TAuthChallenge &challenge : *challenges) {
            if (challenge.Scheme.compare("Digest", Qt::CaseInsensitive) != 0)
                continue;
            const std::optional<TDigestAlgorithm> algorithm = ReadAlgorithm(challenge.Parameter("algorithm"));
            // A realm may be present but empty; an empty nonce disqualifies the challenge.
            if (!algorithm || !challenge.Has("realm") || challenge.Parameter("nonce").isEmpty())
                continue;
            TDigestChallenge digest;
            digest.Realm = challenge.Parameter("realm");
            digest.Nonce = challenge.Parameter("nonce");
            digest.HasOpaque = challenge.Has("opaque");
            digest.Opaque = challenge.Parameter("opaque");
            digest.Algorithm = *algorithm;
            digest.Stale = challenge.Parameter("stale").compare("true", Qt::CaseInsensitive) == 0;
            if (challenge.Has("qop")) {
                // The qop value is a comma list such as "auth,auth-int"; any entry equal to
                // "auth", ignoring case and blanks, enables qop.
                for (const QByteArray &option : challenge.Parameter("qop").split(',')) {
                    if (option.trimmed().compare("auth", Qt::CaseInsensitive) == 0)
                        digest.QopAuth = true;
                }
                // only integrity protection offered: this program does not speak it
                if (!digest.QopAuth)
                    continue;
            }
            return digest;
        }
    }
    return std::nullopt;
}

QByteArray DigestResponse(const TDigestChallenge &aChallenge, const TDigestInput &aInput)
{
    const TDigestAlgorithm algorithm = aChallenge.Algorithm;
    // HA1 = H(user:realm:password). For MD5-sess it is hashed again with the nonce and client
    // nonce, so each client nonce gives a different session key.
    QByteArray ha1 = Hash(algorithm, aInput.User + ':' + aChallenge.Realm + ':' + aInput.Password);
    if (algorithm == TDigestAlgorithm::MD5Sess)
        ha1 = Hash(algorithm, ha1 + ':' + aChallenge.Nonce + ':' + aInput.ClientNonce);
    const QByteArray ha2 = Hash(algorithm, aInput.Method + ':' + aInput.Uri);
    // Without qop, the RFC 2069 form uses neither nonce count nor client nonce.
    if (!aChallenge.QopAuth)
        return Hash(algorithm, ha1 + ':' + aChallenge.Nonce + ':' + ha2);
    return Hash(algorithm,
                ha1 + ':' + aChallenge.Nonce + ':' + aInput.NonceCount + ':' + aInput.ClientNonce + ":auth:" + ha2);
}

QByteArray DigestAuthorization(const TDigestChallenge &aChallenge, const TDigestInput &aInput)
{
    // algorithm, qop and nc go out unquoted as tokens; the response is hex and needs no escaping.
    QByteArray value = "Digest username=" + Quoted(aInput.User) + ", realm=" + Quoted(aChallenge.Realm)
        + ", nonce=" + Quoted(aChallenge.Nonce) + ", uri=" + Quoted(aInput.Uri) + ", algorithm="
        + AlgorithmName(aChallenge.Algorithm) + ", response=\"" + DigestResponse(aChallenge, aInput) + '"';
    if (aChallenge.QopAuth)
        value += ", qop=auth, nc=" + aInput.NonceCount + ", cnonce=" + Quoted(aInput.ClientNonce);
    if (aChallenge.HasOpaque)
        value += ", opaque=" + Quoted(aChallenge.Opaque);
    return value;
}

QByteArray NewClientNonce()
{
    return RandomHex(16);
}

TDigestAuth::TDigestAuth(const QString &aUser, const QString &aPassword)
    : fUser(aUser.toUtf8())
    , fPassword(aPassword.toUtf8())
{
}

// A usable new challenge replaces the old one and restarts the nonce count, so the next request
// sends nc=00000001 with the new nonce.
bool TDigestAuth::TakeChallenge(const QList<QByteArray> &aValues)
{
    std::optional<TDigestChallenge> challenge = FindDigestChallenge(aValues);
    if (!challenge)
        return false;
    fChallenge = std::move(challenge);
    fNonceCount = 0;
    return true;
}

QByteArray TDigestAuth::Authorization(const QByteArray &aMethod, const QByteArray &aUri)
{
    if (!fChallenge)
        return QByteArray();
    TDigestInput input;
    input.User = fUser;
    input.Password = fPassword;
    input.Method = aMethod;
    input.Uri = aUri;
    // Pre-increment makes the first count 1. The count is eight hex digits, so the 26th request
    // sends "0000001a".
    input.NonceCount = QByteArray::number(++fNonceCount, 16).rightJustified(8, '0');
    input.ClientNonce = NewClientNonce();
    return DigestAuthorization(*fChallenge, input);
}

TDigestServer::TDigestServer(const QByteArray &aRealm, const QByteArray &aUser, const QByteArray &aPassword)
    : fRealm(aRealm)
    , fUser(aUser)
    , fPassword(aPassword)
    , fOpaque(RandomHex(16))
{
}

QByteArray TDigestServer::Challenge(bool aStale)
{
    // 32 upper-case hex characters. Check compares nonces exactly, so a client must echo the nonce
    // unchanged.
    const QByteArray nonce = RandomHex(16).toUpper();
    fNonces.append(nonce);
    // Keeps only the 64 newest nonces; the 65th challenge drops the first one, which then counts
    // as stale.
    if (fNonces.size() > kMaxServerNonces)
        fNonces.removeFirst();
    QByteArray value = "Digest realm=" + Quoted(fRealm) + ", nonce=" + Quoted(nonce)
        + ", algorithm=MD5, qop=\"auth\", opaque=" + Quoted(fOpaque);
    if (aStale)
        value += ", stale=true";
    return value;
}

TDigestVerdict TDigestServer::Check(const QByteArray &aMethod, const QByteArray &aValue)
{
    const std::optional<QList<TAuthChallenge>> read = ReadChallenges(aValue);
    // Exactly one Digest credential set is accepted; extra challenges or another scheme count as
    // Missing.
    if (!read || read->size() != 1 || read->first().Scheme.compare("Digest", Qt::CaseInsensitive) != 0)
        return TDigestVerdict::Missing;
    const TAuthChallenge &credentials = read->first();
    const std::optional<TDigestAlgorithm> algorithm = ReadAlgorithm(credentials.Parameter("algorithm"));
    if (!algorithm || !credentials.Has("uri") || !credentials.Has("response"))
        return TDigestVerdict::Missing;
    // The user and realm are compared before any hashing, so a wrong user is Refused without
    // computing a digest.
    if (credentials.Parameter("username") != fUser || credentials.Parameter("realm") != fRealm)
        return TDigestVerdict::Refused;

    TDigestChallenge challenge;
    challenge.Realm = fRealm;
    challenge.Nonce = credentials.Parameter("nonce");
    challenge.Algorithm = *algorithm;
    // The presence of qop decides the form, as on the client. With qop present, it must be exactly
    // "auth" with an eight-character nc and a client nonce.
    challenge.QopAuth = credentials.Has("qop");
    if (challenge.QopAuth
        && (credentials.Parameter("qop") != "auth" || credentials.Parameter("nc").size() != 8
            || credentials.Parameter("cnonce").isEmpty()))
        return TDigestVerdict::Missing;
    TDigestInput input;
    input.User = fUser;
    input.Password = fPassword;
    input.Method = aMethod;
    input.Uri = credentials.Parameter("uri");
    input.NonceCount = credentials.Parameter("nc");
    input.ClientNonce = credentials.Parameter("cnonce");
    // The response is checked before the nonce, so Stale is reported only to a caller who knows
    // the password.
    if (!SameBytes(DigestResponse(challenge, input), credentials.Parameter("response").toLower()))
        return TDigestVerdict::Refused;
    // the right password for a nonce that is no longer valid: the client may simply retry
    if (!fNonces.contains(challenge.Nonce))
        return TDigestVerdict::Stale;
    return TDigestVerdict::Accepted;
}

void TDigestServer::ExpireNonces()
{
    // Later correct responses give Stale until a new Challenge adds a valid nonce.
    fNonces.clear();
}

void TDigestServer::SetUser(const QByteArray &aUser, const QByteArray &aPassword)
{
    fUser = aUser;
    fPassword = aPassword;
}

} // namespace router
