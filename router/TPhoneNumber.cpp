/*
 * Turns a written phone number into a comparison key. Parse sorts the text into a TForm and
 * collects its digits, and NumberKeyWithoutArea turns form and digits into a key. NumberKey and
 * SameNumber put the area key before local results. CountryDigits normalises the configured
 * country code and falls back to kOwnCountryCode.
 */
#include "TPhoneNumber.h"

namespace {

enum class TForm
{
    None,
    Internal,
    International,
    National,
    Local
};

// Only ASCII digits count; QChar::isDigit would also accept digits of other scripts.
bool IsAsciiDigit(QChar aChar)
{
    return aChar >= u'0' && aChar <= u'9';
}

bool IsSeparator(QChar aChar)
{
    return aChar.isSpace() || aChar == u'/' || aChar == u'-' || aChar == u'.' || aChar == u'(' || aChar == u')';
}

// The own country code as bare digits.
QString CountryDigits(const QString &aCountryCode)
{
    QString code;
    for (const QChar ch : aCountryCode) {
        if (!ch.isSpace())
            code += ch;
    }
    if (code.startsWith(u'+'))
        code.remove(0, 1);
    else if (code.startsWith(QLatin1String("00")))
        code.remove(0, 2);
    // "+49" and "0049" give "49"; "0", "1234" or "4x" fall back to the default.
    if (code.isEmpty() || code.size() > 3 || code.startsWith(u'0'))
        return router::kOwnCountryCode;
    for (const QChar ch : code) {
        if (!IsAsciiDigit(ch))
            return router::kOwnCountryCode;
    }
    return code;
}

// An internal number from its first character at aAt: the text without blanks; None when
// anything but digits, "*" and "#" follows.
TForm ParseInternal(const QString &aNumber, qsizetype aAt, QString &aText)
{
    for (; aAt < aNumber.size(); ++aAt) {
        const QChar ch = aNumber[aAt];
        if (ch.isSpace())
            continue;
        if (!IsAsciiDigit(ch) && ch != u'*' && ch != u'#')
            return TForm::None;
        // The limit counts "*" and "#" as well as digits.
        if (aText.size() >= router::kMaxNumberDigits)
            return TForm::None;
        aText += ch;
    }
    return TForm::Internal;
}

// Takes aNumber apart: its form and, in aDigits, the digits that follow the form's prefix
// (for an internal number its text without blanks).
TForm Parse(const QString &aNumber, QString &aDigits)
{
    aDigits.clear();
    qsizetype at = 0;
    while (at < aNumber.size() && aNumber[at].isSpace())
        ++at;
    if (at == aNumber.size())
        return TForm::None;
    if (aNumber[at] == u'*' || aNumber[at] == u'#')
        return ParseInternal(aNumber, at, aDigits);

    // Only a "+" at the first non-blank character is a prefix; a later one is no separator and
    // leaves the text without a key.
    const bool plus = aNumber[at] == u'+';
    if (plus)
        ++at;
    // where a "(0)" put its zero among the digits: dropped again in the international form
    qsizetype trunkZero = -1;
    for (; at < aNumber.size(); ++at) {
        const QChar ch = aNumber[at];
        if (IsAsciiDigit(ch)) {
            // The count includes prefix digits such as "00" and a "(0)" zero, since they are still
            // in aDigits here.
            if (aDigits.size() >= router::kMaxNumberDigits)
                return TForm::None;
            aDigits += ch;
        } else if (ch == u'(' && trunkZero < 0 && aNumber.mid(at, 3) == QLatin1String("(0)")) {
            trunkZero = aDigits.size();
            aDigits += u'0';
            at += 2;
        } else if (!IsSeparator(ch)) {
            return TForm::None;
        }
    }

    TForm form = TForm::Local;
    qsizetype prefix = 0;
    if (plus) {
        form = TForm::International;
    } else if (aDigits.startsWith(QLatin1String("00"))) {
        form = TForm::International;
        prefix = 2;
    } else if (aDigits.startsWith(u'0')) {
        form = TForm::National;
        prefix = 1;
    }
    // "+49 (0)30 1234567" collects "490301234567" with trunkZero 2, and removing that zero gives
    // "49301234567". In "(0)30 1234567" the zero stays and serves as the national prefix, which
    // leaves "301234567".
    if (form == TForm::International && trunkZero >= prefix)
        aDigits.remove(trunkZero, 1);
    aDigits.remove(0, prefix);
    // Nothing left after the prefix, as for "+", "00" or "0", gives no key.
    return aDigits.isEmpty() ? TForm::None : form;
}

} // namespace

namespace router {

QString NumberKeyWithoutArea(const QString &aNumber, const QString &aCountryCode)
{
    QString digits;
    switch (Parse(aNumber, digits)) {
    case TForm::None:
        return QString();
    case TForm::Internal:
    case TForm::Local:
        return digits;
    case TForm::International:
        return u'+' + digits;
    case TForm::National:
        return u'+' + CountryDigits(aCountryCode) + digits;
    }
    // Reached only for a TForm value outside the cases above.
    return QString();
}

QString AreaKey(const QString &aAreaCode, const QString &aCountryCode)
{
    QString key = NumberKeyWithoutArea(aAreaCode, aCountryCode);
    if (key.isEmpty() || key.startsWith(u'*') || key.startsWith(u'#'))
        return QString();
    // With country code 49, both "30" and "030" give "+4930".
    if (IsLocalKey(key))
        return u'+' + CountryDigits(aCountryCode) + key;
    return key;
}

bool IsLocalKey(const QString &aKey)
{
    return !aKey.isEmpty() && IsAsciiDigit(aKey[0]);
}

QString NumberKey(const QString &aNumber, const QString &aAreaCode, const QString &aCountryCode)
{
    QString key = NumberKeyWithoutArea(aNumber, aCountryCode);
    // International, internal and empty keys need no area. A local key with no usable area code
    // stays bare digits, since AreaKey is then empty.
    if (!IsLocalKey(key))
        return key;
    return AreaKey(aAreaCode, aCountryCode) + key;
}

bool SameNumber(const QString &aFirst, const QString &aSecond, const QString &aAreaCode, const QString &aCountryCode)
{
    const QString first = NumberKey(aFirst, aAreaCode, aCountryCode);
    // Two keyless numbers are never the same, even though both keys are empty.
    return !first.isEmpty() && first == NumberKey(aSecond, aAreaCode, aCountryCode);
}

} // namespace router
