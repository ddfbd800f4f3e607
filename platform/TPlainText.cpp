#include "TPlainText.h"

#include <algorithm>

namespace {

bool IsDigit(QChar aChar)
{
    return aChar >= u'0' && aChar <= u'9';
}

template<typename TChar>
bool DigitOrDot(TChar aChar)
{
    return aChar == '.' || (aChar >= '0' && aChar <= '9');
}

} // namespace

namespace platform {

bool IsAllDigits(QStringView aText)
{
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
        if (ch < u' ')
            ch = u' ';
    }
    return aText;
}

QString TrimBlanks(const QString &aText)
{
    qsizetype first = 0;
    qsizetype last = aText.size();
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
