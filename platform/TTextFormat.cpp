#include "TTextFormat.h"

#include "TError.h"

namespace {

bool IsDigit(QChar aChar)
{
    return aChar >= u'0' && aChar <= u'9';
}

// The length of the conversion starting with the "%" at aStart, in the usual
// "%[index:][-][width][.precision]type" shape, so that the error names all of it.
qsizetype ConversionLength(const QString &aTemplate, qsizetype aStart)
{
    qsizetype pos = aStart + 1;
    const qsizetype size = aTemplate.size();
    auto skipNumber = [&] {
        if (pos < size && aTemplate[pos] == u'*') {
            ++pos;
            return;
        }
        while (pos < size && IsDigit(aTemplate[pos]))
            ++pos;
    };
    skipNumber();
    if (pos < size && aTemplate[pos] == u':')
        ++pos;
    else
        pos = aStart + 1;
    if (pos < size && aTemplate[pos] == u'-')
        ++pos;
    skipNumber();
    if (pos < size && aTemplate[pos] == u'.') {
        ++pos;
        skipNumber();
    }
    if (pos < size)
        ++pos; // the type letter, whatever it is
    return pos - aStart;
}

} // namespace

QString FormatOneText(const QString &aTemplate, const QString &aArgument)
{
    QString result;
    result.reserve(aTemplate.size() + aArgument.size());
    bool argumentUsed = false;
    qsizetype pos = 0;
    while (pos < aTemplate.size()) {
        const qsizetype percent = aTemplate.indexOf(u'%', pos);
        if (percent < 0) {
            result += QStringView(aTemplate).mid(pos);
            break;
        }
        result += QStringView(aTemplate).mid(pos, percent - pos);
        const QChar next = percent + 1 < aTemplate.size() ? aTemplate[percent + 1] : QChar();
        if (next == u'%') {
            result += u'%';
            pos = percent + 2;
        } else if (next == u's') {
            if (argumentUsed)
                throw TFormatError(QStringLiteral("No argument for format '%s': the template may hold only one"));
            result += aArgument;
            argumentUsed = true;
            pos = percent + 2;
        } else {
            const QString conversion = aTemplate.mid(percent, ConversionLength(aTemplate, percent));
            throw TFormatError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(conversion));
        }
    }
    return result;
}
