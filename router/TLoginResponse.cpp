/*
 * Computes the answer to the router's login challenge. LoginResponse picks the scheme from a "2$"
 * prefix. PBKDF2 challenges go to a parser that checks all four fields before any hashing, and
 * every other challenge goes to the MD5 scheme. UsesLuaLogin decides from the firmware version
 * which login page is used, and it shares no state with the response functions.
 */
#include "TLoginResponse.h"

#include <openssl/evp.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QStringList>

#include "TCodePage.h"
#include "TPlainText.h"

namespace {

constexpr int kKeyBytes = 32;

// a salt is an even count of hex digits; anything else is no salt
bool ReadHex(const QString &aText, QByteArray &aBytes)
{
    if (aText.isEmpty() || aText.size() % 2 != 0)
        return false;
    for (const QChar ch : aText) {
        if (!ch.isDigit() && !((ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F')))
            return false;
    }
    aBytes = QByteArray::fromHex(aText.toLatin1());
    return true;
}

bool ReadIterations(const QString &aText, int &aIterations)
{
    // At most nine digits, so toInt cannot overflow before the range check; "0" and counts above
    // kMaxPbkdf2Iterations are refused.
    if (!platform::IsAllDigits(aText) || aText.size() > 9)
        return false;
    aIterations = aText.toInt();
    return aIterations > 0 && aIterations <= router::kMaxPbkdf2Iterations;
}

QByteArray Pbkdf2Sha256(const QByteArray &aPassword, const QByteArray &aSalt, int aIterations)
{
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    const int done = PKCS5_PBKDF2_HMAC(
        aPassword.constData(), int(aPassword.size()), reinterpret_cast<const unsigned char *>(aSalt.constData()),
        int(aSalt.size()), aIterations, EVP_sha256(), kKeyBytes, reinterpret_cast<unsigned char *>(key.data()));
    // PKCS5_PBKDF2_HMAC returns 1 on success; any failure becomes an empty key, which the caller
    // turns into an empty response.
    return done == 1 ? key : QByteArray();
}

QString Pbkdf2Response(const QString &aChallenge, const QString &aPassword)
{
    const QStringList parts = aChallenge.split(u'$');
    int iterations1 = 0;
    int iterations2 = 0;
    QByteArray salt1;
    QByteArray salt2;
    // Exactly five fields ("2", iter1, salt1, iter2, salt2): an extra "$" or a missing field
    // rejects the whole challenge.
    if (parts.size() != 5 || !ReadIterations(parts.at(1), iterations1) || !ReadHex(parts.at(2), salt1)
        || !ReadIterations(parts.at(3), iterations2) || !ReadHex(parts.at(4), salt2))
        return QString();
    const QByteArray first = Pbkdf2Sha256(aPassword.toUtf8(), salt1, iterations1);
    // The second round takes the first round's 32 raw bytes as its password, not their hex text.
    const QByteArray second = first.isEmpty() ? QByteArray() : Pbkdf2Sha256(first, salt2, iterations2);
    if (second.isEmpty())
        return QString();
    // salt2 is echoed in the challenge's own spelling rather than re-encoded from bytes, so
    // upper-case hex digits stay upper-case.
    return parts.at(4) + u'$' + QString::fromLatin1(second.toHex());
}

} // namespace

namespace router {

bool UsesLuaLogin(const QString &aVersion)
{
    // "113.07.57-108512": the revision after "-" is no part of the version number
    const QStringList fields = aVersion.section(u'-', 0, 0).split(u'.');
    if (fields.size() < 2)
        return false;
    // Only the last two fields count, so a leading field is ignored: "113.07.57-108512" gives
    // "113.07.57", major "07", minor "57", and 7 * 100 + 57 = 757 passes.
    const QString &major = fields.at(fields.size() - 2);
    const QString &minor = fields.last();
    // A three-digit minor is refused so that it cannot spill into the major's hundreds.
    if (!platform::IsAllDigits(major) || !platform::IsAllDigits(minor) || minor.size() > 2)
        return false;
    return major.toInt() * 100 + minor.toInt() >= 550;
}

QString MD5Hex(const QString &aText)
{
    QByteArray bytes;
    bytes.reserve(aText.size() * 2);
    for (const QChar ch : aText) {
        // Low byte first, then high byte: "a" becomes 0x61 0x00.
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString Md5Response(const QString &aChallenge, const QString &aPassword)
{
    const QString text = platform::AnsiToString(platform::StringToAnsi(aChallenge + u'-' + aPassword));
    return aChallenge + u'-' + MD5Hex(text);
}

QString LoginResponse(const QString &aChallenge, const QString &aPassword)
{
    if (aChallenge.startsWith(QLatin1String("2$")))
        return Pbkdf2Response(aChallenge, aPassword);
    return Md5Response(aChallenge, aPassword);
}

} // namespace router
