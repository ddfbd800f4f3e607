#include "TTextFormat.h"

#include <QCoreApplication>

#include "TError.h"

namespace {

bool IsDigit(QChar aChar)
{
    return aChar >= u'0' && aChar <= u'9';
}

// One conversion as read from the template. Numbers are -1 when absent; a "*" is read as
// kStar, since it would take an integer argument that a single text argument never is.
struct TConversion
{
    static constexpr int kStar = -2;
    static constexpr int kTooLarge = -3;

    qsizetype fLength = 0;
    int fIndex = -1;
    bool fLeft = false;
    int fWidth = -1;
    int fPrecision = -1;
    QChar fType;
};

// reads "*" or a run of digits at aPos; -1 when there is neither
int ReadNumber(const QString &aTemplate, qsizetype &aPos)
{
    const qsizetype size = aTemplate.size();
    if (aPos < size && aTemplate[aPos] == u'*') {
        ++aPos;
        return TConversion::kStar;
    }
    if (aPos >= size || !IsDigit(aTemplate[aPos]))
        return -1;
    qint64 value = 0;
    for (; aPos < size && IsDigit(aTemplate[aPos]); ++aPos) {
        if (value <= platform::kMaxFieldWidth)
            value = value * 10 + (aTemplate[aPos].unicode() - u'0');
    }
    return value > platform::kMaxFieldWidth ? TConversion::kTooLarge : int(value);
}

// The conversion starting with the "%" at aStart, in the shape
// "%[index:][-][width][.precision]type"; fType is null when the template ends first.
TConversion ReadConversion(const QString &aTemplate, qsizetype aStart)
{
    TConversion conversion;
    const qsizetype size = aTemplate.size();
    qsizetype pos = aStart + 1;
    const int first = ReadNumber(aTemplate, pos);
    if (pos < size && aTemplate[pos] == u':') {
        // an index with no digits before the ":" counts as 0, as the format of Delphi reads it
        conversion.fIndex = first == -1 ? 0 : first;
        ++pos;
    } else {
        pos = aStart + 1;
    }
    if (pos < size && aTemplate[pos] == u'-') {
        conversion.fLeft = true;
        ++pos;
    }
    conversion.fWidth = ReadNumber(aTemplate, pos);
    if (pos < size && aTemplate[pos] == u'.') {
        ++pos;
        const int precision = ReadNumber(aTemplate, pos);
        conversion.fPrecision = precision == -1 ? 0 : precision;
    }
    if (pos < size)
        conversion.fType = aTemplate[pos++];
    conversion.fLength = pos - aStart;
    return conversion;
}

// at most aMax characters of aText, without leaving half of a surrogate pair
QString Cut(const QString &aText, int aMax)
{
    if (aText.size() <= aMax)
        return aText;
    QString cut = aText.left(aMax);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

} // namespace

namespace platform {

QString FormatOneText(const QString &aTemplate, const QString &aArgument)
{
    QString result;
    result.reserve(aTemplate.size() + aArgument.size());
    // the argument the next conversion without an index takes; there is only argument 0
    int nextArgument = 0;
    qsizetype pos = 0;
    while (pos < aTemplate.size()) {
        const qsizetype percent = aTemplate.indexOf(u'%', pos);
        if (percent < 0) {
            result += QStringView(aTemplate).mid(pos);
            break;
        }
        result += QStringView(aTemplate).mid(pos, percent - pos);
        if (percent + 1 < aTemplate.size() && aTemplate[percent + 1] == u'%') {
            result += u'%';
            pos = percent + 2;
            continue;
        }
        const TConversion conversion = ReadConversion(aTemplate, percent);
        const QString text = aTemplate.mid(percent, conversion.fLength);
        const bool numbersValid = conversion.fIndex >= -1 && conversion.fWidth >= -1 && conversion.fPrecision >= -1;
        if (conversion.fType != u's' || !numbersValid)
            throw TFormatError(
                QCoreApplication::translate("TTextFormat", "Das Format '%1' ist ungültig oder passt nicht zum Argument")
                    .arg(text));
        const int argument = conversion.fIndex >= 0 ? conversion.fIndex : nextArgument;
        if (argument != 0)
            throw TFormatError(QCoreApplication::translate(
                                   "TTextFormat", "Kein Argument für das Format '%1': die Vorlage hat nur ein Argument")
                                   .arg(text));
        nextArgument = argument + 1;

        const QString value = conversion.fPrecision >= 0 ? Cut(aArgument, conversion.fPrecision) : aArgument;
        const QString padding(qMax<qsizetype>(0, conversion.fWidth - value.size()), u' ');
        result += conversion.fLeft ? value + padding : padding + value;
        pos = percent + conversion.fLength;
    }
    return result;
}

} // namespace platform
