#pragma once

#include <QString>

namespace router {

// Telephone numbers as people, phone books and the router write them, brought to one key so
// that "+49 30 1234567", "0049301234567", "030/123 45 67", "(030) 123-45-67" and, with the
// area code 030, "1234567" are found as one number.
//
// The rules of a key:
//  - Blanks (every kind of white space) and the separators / - . ( ) are ignored; "(0)" right
//    after an international prefix, as in "+49 (0)30 1234567", is the dropped trunk zero and
//    is ignored as well.
//  - "+" (only as the first character) or "00" begins the international form: the key is "+"
//    and the digits behind it, e.g. "+441234567".
//  - One "0" begins the national form: the key is "+", the own country code and the digits
//    behind the zero.
//  - Any other digit begins a local number: with an area code, the key is the area code's key
//    followed by the digits; without one, the digits alone, which match only other local
//    numbers.
//  - "*" or "#" as the first character makes an internal number (such as "**610"): the key
//    is the text without blanks, and it matches only the same text. Only digits, "*" and "#"
//    may follow.
//  - Everything else gives no key and never matches: an empty (withheld) number, a text with
//    letters or other characters, a "+" or "00" without digits, a lone "0", and more than
//    kMaxNumberDigits digits.
// Keys of the three kinds cannot meet: international keys begin with "+", internal ones with
// "*" or "#", local ones with a digit.

/// The own country code when none is configured.
inline const QString kOwnCountryCode = QStringLiteral("49");
/// Most digits a number may have to be given a key: E.164 allows 15, call-by-call and
/// service prefixes add a few more.
inline constexpr int kMaxNumberDigits = 32;

/// The key of aNumber under the rules above, with the area code aAreaCode (written as a
/// number of any form: "030", "30", "+49 30"; a text that gives no key, or an internal number,
/// means no area code) and the own country code aCountryCode ("49", "+49" or "0049"; a text
/// that is not one to three digits after such a prefix means kOwnCountryCode). Empty when
/// aNumber gives no key.
QString NumberKey(const QString &aNumber, const QString &aAreaCode, const QString &aCountryCode = kOwnCountryCode);

/// Whether aFirst and aSecond have the same key under NumberKey with aAreaCode and
/// aCountryCode; false when either gives none.
bool SameNumber(const QString &aFirst, const QString &aSecond, const QString &aAreaCode,
                const QString &aCountryCode = kOwnCountryCode);

/// The key of aNumber as NumberKey gives it without an area code: a local number keeps its
/// bare digits. For indexes that add the area code only when they are asked.
QString NumberKeyWithoutArea(const QString &aNumber, const QString &aCountryCode = kOwnCountryCode);

/// What NumberKey puts before the digits of a local number for aAreaCode and aCountryCode:
/// e.g. "+4930" for "030"; empty when aAreaCode gives no area code.
QString AreaKey(const QString &aAreaCode, const QString &aCountryCode = kOwnCountryCode);

/// Whether aKey (a key of the functions above) is a local key: one without an area code.
bool IsLocalKey(const QString &aKey);

} // namespace router
