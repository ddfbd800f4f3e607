#pragma once

#include <QString>

namespace router {

// The router's challenge-response login. The password never travels: the router sends a
// challenge, the client answers with a response computed from challenge and password.

/// Whether the firmware version aVersion selects the newer login scheme ("login_sid.lua"):
/// the part before a "-" (a revision such as "-24296" follows it on real routers), of which
/// the last two dot-separated fields are major and minor, major * 100 + minor being 550 or
/// more ("113.06.50" gives 650, "54.05.29-24296" 529). An empty or non-numeric version, or
/// one without two fields, selects the older scheme.
bool UsesLuaLogin(const QString &aVersion);

/// 32 lower-case hex digits of the MD5 digest over the UTF-16LE bytes of aText.
QString MD5Hex(const QString &aText);

/// The MD5 response: aChallenge, "-" and MD5Hex of aChallenge "-" aPassword after a round
/// trip through Windows-1252 (characters the code page lacks count as "?").
QString Md5Response(const QString &aChallenge, const QString &aPassword);

/// The response to aChallenge: for a PBKDF2 challenge "2$<iter1>$<salt1>$<iter2>$<salt2>"
/// (salts as hex text) "<salt2>$" and the lower-case hex of
/// PBKDF2-HMAC-SHA256(PBKDF2-HMAC-SHA256(aPassword as UTF-8, salt1, iter1), salt2, iter2);
/// for any other challenge the MD5 response. Empty for a PBKDF2 challenge that is malformed
/// or asks for more than kMaxPbkdf2Iterations in a round.
QString LoginResponse(const QString &aChallenge, const QString &aPassword);

/// Most iterations accepted per PBKDF2 round: a router asks for some ten thousand, and a
/// hostile answer must not hold the caller for minutes.
inline constexpr int kMaxPbkdf2Iterations = 10000000;

} // namespace router
