// The digest login: reading challenges, the response of RFC 7616/2617/2069 against their
// worked examples, and the server side's verdicts.

#include <optional>

#include <gtest/gtest.h>

#include "TDigestAuth.h"
#include "TNamedRow.h"
#include "TPrintTo.h"

namespace {

using router::FindDigestChallenge;
using router::ReadChallenges;
using router::TDigestAlgorithm;
using router::TDigestChallenge;
using router::TDigestInput;
using router::TDigestVerdict;

// ---- reading challenges ------------------------------------------------------------------

struct TChallengeCase : TNamedRow<TChallengeCase>
{
    QList<QByteArray> Values;
    bool Found;
    QByteArray Realm;
    QByteArray Nonce;
    QByteArray Opaque;
    TDigestAlgorithm Algorithm;
    bool QopAuth;
    bool Stale;
};

class DigestChallengeTest : public ::testing::TestWithParam<TChallengeCase>
{};

TEST_P(DigestChallengeTest, FindsTheUsableDigestChallenge)
{
    const TChallengeCase &row = GetParam();
    const std::optional<TDigestChallenge> challenge = FindDigestChallenge(row.Values);
    ASSERT_EQ(challenge.has_value(), row.Found);
    if (!row.Found)
        return;
    EXPECT_EQ(challenge->Realm, row.Realm);
    EXPECT_EQ(challenge->Nonce, row.Nonce);
    EXPECT_EQ(challenge->Opaque, row.Opaque);
    EXPECT_EQ(challenge->Algorithm, row.Algorithm);
    EXPECT_EQ(challenge->QopAuth, row.QopAuth);
    EXPECT_EQ(challenge->Stale, row.Stale);
}

const TChallengeCase kChallengeCases[] = {
    {"RouterForm",
     {R"(Digest realm="F!Box SOAP-Auth", nonce="9A1B2C3D4E5F6071", algorithm=MD5, qop="auth")"},
     true,
     "F!Box SOAP-Auth",
     "9A1B2C3D4E5F6071",
     "",
     TDigestAlgorithm::MD5,
     true,
     false},
    {"AnyOrderWithOpaqueAndStale",
     {R"(Digest stale=TRUE, opaque="5ccc069c", qop="auth,auth-int", nonce="abc", realm="r")"},
     true,
     "r",
     "abc",
     "5ccc069c",
     TDigestAlgorithm::MD5,
     true,
     true},
    {"EscapesInQuotedStrings",
     {R"(Digest realm="a \"quoted\" \\ realm", nonce="n\,1")"},
     true,
     "a \"quoted\" \\ realm",
     "n,1",
     "",
     TDigestAlgorithm::MD5,
     false,
     false},
    {"NoQopIsTheOlderForm",
     {R"(Digest realm="r", nonce="n")"},
     true,
     "r",
     "n",
     "",
     TDigestAlgorithm::MD5,
     false,
     false},
    {"TokensWithBlanksAroundEquals",
     {"Digest realm = r , nonce = n, algorithm = md5-sess"},
     true,
     "r",
     "n",
     "",
     TDigestAlgorithm::MD5Sess,
     false,
     false},
    {"BasicBeforeDigestInOneValue",
     {R"(Basic realm="x", Digest realm="r", nonce="n", qop="auth")"},
     true,
     "r",
     "n",
     "",
     TDigestAlgorithm::MD5,
     true,
     false},
    {"Token68SchemeBeforeDigest",
     {R"(Negotiate abc+/de==, Digest realm="r", nonce="n")"},
     true,
     "r",
     "n",
     "",
     TDigestAlgorithm::MD5,
     false,
     false},
    {"SecondHeaderLine",
     {R"(Basic realm="x")", R"(Digest realm="r", nonce="n", algorithm=SHA-256, qop="auth")"},
     true,
     "r",
     "n",
     "",
     TDigestAlgorithm::SHA256,
     true,
     false},
    {"UnknownAlgorithmSkipped",
     {R"(Digest realm="r", nonce="1", algorithm=SHA-512-256, Digest realm="r", nonce="2", algorithm=MD5)"},
     true,
     "r",
     "2",
     "",
     TDigestAlgorithm::MD5,
     false,
     false},
    {"OnlyAuthIntIsUnusable",
     {R"(Digest realm="r", nonce="n", qop="auth-int")"},
     false,
     "",
     "",
     "",
     TDigestAlgorithm::MD5,
     false,
     false},
    {"NonceMissing", {R"(Digest realm="r")"}, false, "", "", "", TDigestAlgorithm::MD5, false, false},
    {"OnlyBasic", {R"(Basic realm="r")"}, false, "", "", "", TDigestAlgorithm::MD5, false, false},
    {"UnterminatedQuote", {R"(Digest realm="r, nonce="n)"}, false, "", "", "", TDigestAlgorithm::MD5, false, false},
    {"LineBreakInValue",
     {"Digest realm=\"r\r\nX: y\", nonce=\"n\""},
     false,
     "",
     "",
     "",
     TDigestAlgorithm::MD5,
     false,
     false},
    {"GarbageAfterValue", {R"(Digest realm="r"x, nonce="n")"}, false, "", "", "", TDigestAlgorithm::MD5, false, false},
    {"Empty", {""}, false, "", "", "", TDigestAlgorithm::MD5, false, false},
};

INSTANTIATE_TEST_SUITE_P(Digest, DigestChallengeTest, ::testing::ValuesIn(kChallengeCases),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// Each of the three values breaks exactly one bound, and ReadChallenges must then return nullopt
// rather than a partial list.
TEST(DigestChallengeBounds, RefusesOversizedAndOvercrowdedValues)
{
    // The realm alone is kMaxAuthHeaderBytes long, so the quotes and the rest of the parameters
    // push the whole value past the byte bound.
    QByteArray longValue = "Digest realm=\"" + QByteArray(router::kMaxAuthHeaderBytes, 'a') + "\", nonce=\"n\"";
    EXPECT_FALSE(ReadChallenges(longValue).has_value());

    // Two real parameters plus kMaxAuthParameters generated ones give kMaxAuthParameters + 2
    // parameters in a single challenge, which is over the parameter bound.
    QByteArray manyParameters = "Digest realm=\"r\", nonce=\"n\"";
    for (int i = 0; i < router::kMaxAuthParameters; ++i)
        manyParameters += ", p" + QByteArray::number(i) + "=1";
    EXPECT_FALSE(ReadChallenges(manyParameters).has_value());

    QByteArray manySchemes;
    // The loop uses <=, so it appends kMaxAuthChallenges + 1 Basic challenges, one more than the
    // bound allows.
    for (int i = 0; i <= router::kMaxAuthChallenges; ++i)
        manySchemes += "Basic realm=\"r\", ";
    EXPECT_FALSE(ReadChallenges(manySchemes).has_value());
}

// ---- the response ----------------------------------------------------------------------

struct TResponseCase : TNamedRow<TResponseCase>
{
    // The challenge as FindDigestChallenge would have produced it, built here directly through the
    // Challenge helper.
    TDigestChallenge Challenge;
    TDigestInput Input;
    // The expected response as lowercase hex, 32 characters for the MD5 rows and 64 for the
    // SHA-256 row.
    QByteArray Response;
};

class DigestResponseTest : public ::testing::TestWithParam<TResponseCase>
{};

// Only the response digest is checked here; how it is placed into the header value is covered by
// the DigestAuthorization tests below.
TEST_P(DigestResponseTest, MatchesTheWorkedExample)
{
    const TResponseCase &row = GetParam();
    EXPECT_EQ(router::DigestResponse(row.Challenge, row.Input), row.Response);
}

// This sets only realm, nonce, algorithm and qop; opaque, its flag and stale keep the defaults of
// a default-constructed TDigestChallenge.
TDigestChallenge Challenge(const QByteArray &aRealm, const QByteArray &aNonce, TDigestAlgorithm aAlgorithm, bool aQop)
{
    TDigestChallenge challenge;
    challenge.Realm = aRealm;
    challenge.Nonce = aNonce;
    challenge.Algorithm = aAlgorithm;
    challenge.QopAuth = aQop;
    return challenge;
}

// User, method, URI and count are the same in every worked example, so only the password and the
// client nonce vary; the password rows differ in capitalisation ("Circle of Life" versus "Circle
// Of Life"), which changes the digest.
TDigestInput Input(const QByteArray &aPassword, const QByteArray &aClientNonce)
{
    TDigestInput input;
    input.User = "Mufasa";
    input.Password = aPassword;
    input.Method = "GET";
    input.Uri = "/dir/index.html";
    input.NonceCount = "00000001";
    input.ClientNonce = aClientNonce;
    return input;
}

// The first two rows share this nonce and client nonce, so the only difference between them is the
// hash algorithm.
const QByteArray kRfc7616Nonce = "7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v";
const QByteArray kRfc7616ClientNonce = "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ";

// The last row uses the same challenge as the row before it but with qop off, and passes "ignored"
// as the client nonce; its different digest shows that the count and the client nonce drop out of
// the hash when qop is absent.
const TResponseCase kResponseCases[] = {
    {"Rfc7616Md5", Challenge("http-auth@example.org", kRfc7616Nonce, TDigestAlgorithm::MD5, true),
     Input("Circle of Life", kRfc7616ClientNonce), "8ca523f5e9506fed4657c9700eebdbec"},
    {"Rfc7616Sha256", Challenge("http-auth@example.org", kRfc7616Nonce, TDigestAlgorithm::SHA256, true),
     Input("Circle of Life", kRfc7616ClientNonce), "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"},
    {"Rfc2617", Challenge("testrealm@host.com", "dcd98b7102dd2f0e8b11d0f600bfb0c093", TDigestAlgorithm::MD5, true),
     Input("Circle Of Life", "0a4f113b"), "6629fae49393a05397450978507c4ef1"},
    // the older form: MD5(HA1:nonce:HA2), no count and no client nonce in it
    {"Rfc2069WithoutQop",
     Challenge("testrealm@host.com", "dcd98b7102dd2f0e8b11d0f600bfb0c093", TDigestAlgorithm::MD5, false),
     Input("Circle Of Life", "ignored"), "670fd8c2df070c60b045671b8b24ff02"},
};

INSTANTIATE_TEST_SUITE_P(Digest, DigestResponseTest, ::testing::ValuesIn(kResponseCases),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// DigestAuthorization builds the full header value, and the test checks its escaping and then
// reads it back through the challenge parser.
TEST(DigestAuthorization, CarriesEveryFieldAndEscapesQuotedValues)
{
    TDigestChallenge challenge = Challenge("F!Box SOAP-Auth", "N1", TDigestAlgorithm::MD5, true);
    // Both the flag and the value are set, so the opaque field is expected in the output.
    challenge.HasOpaque = true;
    challenge.Opaque = "op";
    TDigestInput input = Input("pw", "c1");
    // The quote and the backslash must come back escaped, and the CR LF must be removed from the
    // output, so a user name cannot split the header into extra lines.
    input.User = "a\"b\\c\r\n";
    const QByteArray value = router::DigestAuthorization(challenge, input);
    // The expected text shows username first and realm second, with the quote sent as \" and the
    // backslash as \\.
    EXPECT_TRUE(value.startsWith("Digest username=\"a\\\"b\\\\c\", realm=\"F!Box SOAP-Auth\""));
    EXPECT_FALSE(value.contains('\r') || value.contains('\n'));
    // the value reads back as one challenge-shaped set of parameters with the same fields
    const auto read = ReadChallenges(value);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 1);
    const router::TAuthChallenge &fields = read->first();
    EXPECT_EQ(fields.Parameter("username"), "a\"b\\c");
    EXPECT_EQ(fields.Parameter("nc"), "00000001");
    EXPECT_EQ(fields.Parameter("cnonce"), "c1");
    EXPECT_EQ(fields.Parameter("qop"), "auth");
    EXPECT_EQ(fields.Parameter("opaque"), "op");
    // The response field must equal DigestResponse computed from the same challenge and input.
    EXPECT_EQ(fields.Parameter("response"), router::DigestResponse(challenge, input));
}

// TDigestAuth keeps the challenge it was given and signs each request against it.
TEST(DigestAuthorization, CountsRequestsAndDrawsFreshClientNonces)
{
    router::TDigestAuth auth(QStringLiteral("admin"), QStringLiteral("geheim"));
    // Before any challenge is taken, Authorization returns an empty value.
    EXPECT_TRUE(auth.Authorization("POST", "/x").isEmpty());
    // TakeChallenge takes the list of header values and returns true only when a usable Digest
    // challenge was found among them.
    ASSERT_TRUE(auth.TakeChallenge({R"(Digest realm="r", nonce="n", qop="auth")"}));
    const auto first = ReadChallenges(auth.Authorization("POST", "/x"));
    const auto second = ReadChallenges(auth.Authorization("POST", "/x"));
    ASSERT_TRUE(first && second);
    // Each Authorization call under the same nonce raises nc by one, written as eight hex digits.
    EXPECT_EQ(first->first().Parameter("nc"), "00000001");
    EXPECT_EQ(second->first().Parameter("nc"), "00000002");
    // Each call draws a new client nonce, so two signatures of the same request still differ.
    EXPECT_NE(first->first().Parameter("cnonce"), second->first().Parameter("cnonce"));
    // a value without a usable challenge keeps the one there is
    EXPECT_FALSE(auth.TakeChallenge({R"(Basic realm="r")"}));
    EXPECT_TRUE(auth.HasChallenge());
}

// ---- the server side -------------------------------------------------------------------

struct TVerdictCase : TNamedRow<TVerdictCase>
{
    QByteArray User;
    QByteArray Password;
    // When true, the server invalidates its nonces after handing out the challenge but before it
    // checks the answer.
    bool ExpireFirst;
    // The client always signs POST, so any other method here means the signed method does not
    // match what the server sees.
    QByteArray Method; ///< the method the server sees
    TDigestVerdict Verdict;
};

class DigestServerTest : public ::testing::TestWithParam<TVerdictCase>
{};

// Each row runs a full round trip: the server issues a challenge, the client signs one fixed
// request with the row's credentials, and the server gives its verdict.
TEST_P(DigestServerTest, JudgesTheClientsAnswer)
{
    const TVerdictCase &row = GetParam();
    // The server's realm, user and password are fixed here; the rows vary only what the client
    // sends.
    router::TDigestServer server("F!Box SOAP-Auth", "admin", "geheim");
    router::TDigestAuth client(QString::fromUtf8(row.User), QString::fromUtf8(row.Password));
    ASSERT_TRUE(client.TakeChallenge({server.Challenge()}));
    if (row.ExpireFirst)
        server.ExpireNonces();
    EXPECT_EQ(server.Check(row.Method, client.Authorization("POST", "/upnp/control/x_voip")), row.Verdict);
}

// Stale is given only when the nonce expired and the password is right; with an expired nonce and
// a wrong password the verdict is Refused, so a wrong password is never answered with Stale.
const TVerdictCase kVerdictCases[] = {
    {"RightPassword", "admin", "geheim", false, "POST", TDigestVerdict::Accepted},
    {"WrongPassword", "admin", "falsch", false, "POST", TDigestVerdict::Refused},
    {"WrongUser", "gast", "geheim", false, "POST", TDigestVerdict::Refused},
    {"OtherMethodThanSigned", "admin", "geheim", false, "GET", TDigestVerdict::Refused},
    {"ExpiredNonceRightPassword", "admin", "geheim", true, "POST", TDigestVerdict::Stale},
    {"ExpiredNonceWrongPassword", "admin", "falsch", true, "POST", TDigestVerdict::Refused},
};

INSTANTIATE_TEST_SUITE_P(Digest, DigestServerTest, ::testing::ValuesIn(kVerdictCases),
                         [](const auto &aInfo) { return std::string(aInfo.param.fName); });

// Values that are not a complete Digest answer give Missing, not Refused: an empty value, a Basic
// credential, a Digest value with only a realm, and one that lacks nonce, nc and cnonce.
TEST(DigestServer, MissingOrForeignCredentials)
{
    router::TDigestServer server("r", "admin", "geheim");
    // The << part prints the failing value, because the four cases share one EXPECT.
    for (const QByteArray &value :
         {QByteArray(), QByteArray("Basic YWRtaW46Z2VoZWlt"), QByteArray("Digest realm=\"r\""),
          QByteArray("Digest username=\"admin\", realm=\"r\", uri=\"/\", response=\"x\", qop=auth")})
        EXPECT_EQ(server.Check("POST", value), TDigestVerdict::Missing) << value.constData();
}

} // namespace
