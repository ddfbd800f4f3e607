/*
 * Provides plain-text predicates and clean-ups that work on QString one UTF-16 unit at a time:
 * digit checks, white-space folding and trimming, and replacing invisible characters with a
 * visible mark. VisibleText is the one place where surrogate pairs are combined, so characters
 * above U+FFFF are judged by their full code point. A lone surrogate is always marked there.
 */
#include "TPlainText.h"

#include <algorithm>

namespace {

bool IsDigit(QChar aChar)
{
    return aChar >= u'0' && aChar <= u'9';
}

// the characters the panes and labels lay their lines out with
bool IsLineOrTab(QChar aChar)
{
    return aChar == u'\t' || aChar == u'\n' || aChar == u'\r';
}

template<typename TChar>
bool DigitOrDot(TChar aChar)
{
    // Templated so that the same test serves QChar's 16-bit code and plain char.
    return aChar == '.' || (aChar >= '0' && aChar <= '9');
}

} // namespace

namespace platform {

bool IsAllDigits(QStringView aText)
{
    // An empty text is not all digits, unlike IsDigitsAndDots, which accepts the empty text.
    return !aText.isEmpty() && std::all_of(aText.begin(), aText.end(), IsDigit);
}

bool IsDigitsAndDots(QStringView aText)
{
    return std::all_of(aText.begin(), aText.end(), [](QChar aChar) { return DigitOrDot(aChar.unicode()); });
}

bool IsDigitsAndDots(const QByteArray &aText)
{
    return std::all_of(aText.begin(), aText.end(), DigitOrDot<char>);
}

QString OneLine(const QString &aText)
{
    return aText.simplified();
}

QString ControlsAsSpaces(QString aText)
{
    for (QChar &ch : aText) {
        // Only C0 controls are replaced; DEL (U+007F) and C1 controls are kept.
        if (ch < u' ')
            ch = u' ';
    }
    return aText;
}

bool IsInvisibleCharacter(char32_t aCode)
{
    // A single surrogate code unit has the category Other_Surrogate, so a lone one counts as
    // invisible.
    switch (QChar::category(aCode)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString VisibleText(const QString &aText)
{
    // most texts hold none: they come back as they are, without a copy
    const auto hidden = [](QChar aChar) {
        // Every surrogate unit sends the text down the slow path, because a pair's character is
        // only known once both units are combined below.
        return aChar.isSurrogate() || (IsInvisibleCharacter(aChar.unicode()) && !IsLineOrTab(aChar));
    };
    if (std::none_of(aText.begin(), aText.end(), hidden))
        return aText;
    QString shown;
    shown.reserve(aText.size());
    for (qsizetype i = 0; i < aText.size(); ++i) {
        const QChar ch = aText.at(i);
        // A valid pair is judged as one code point and replaced by one mark, so a tag character
        // above U+FFFF becomes a single U+FFFD rather than two.
        if (ch.isHighSurrogate() && i + 1 < aText.size() && aText.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(ch, aText.at(i + 1));
            if (IsInvisibleCharacter(code)) {
                shown += kHiddenMark;
            } else {
                shown += ch;
                shown += aText.at(i + 1);
            }
            ++i;
            continue;
        }
        // A high surrogate without its low partner, or a lone low one, reaches this line and is
        // marked as Other_Surrogate.
        shown += IsInvisibleCharacter(ch.unicode()) && !IsLineOrTab(ch) ? QChar(kHiddenMark) : ch;
    }
    return shown;
}

QString TrimBlanks(const QString &aText)
{
    qsizetype first = 0;
    qsizetype last = aText.size();
    // Every unit up to U+0020 counts as blank, so NUL and other controls are trimmed too; an
    // all-blank text gives an empty string.
    while (first < last && aText.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && aText.at(last - 1).unicode() <= 0x20)
        --last;
    return aText.mid(first, last - first);
}

QString TrimSpacesAndTabs(const QString &aText)
{
    qsizetype first = 0;
    qsizetype last = aText.size();
    while (first < last && (aText[first] == u' ' || aText[first] == u'\t'))
        ++first;
    while (last > first && (aText[last - 1] == u' ' || aText[last - 1] == u'\t'))
        --last;
    return aText.mid(first, last - first);
}

} // namespace platform
