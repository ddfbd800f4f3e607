#include "TError.h"

#include <QCoreApplication>

#include "TPlainText.h"

namespace {

// the longest parser message shown; Qt's own are far shorter, but some quote the document
constexpr int kMaxXmlMessage = 200;

QString Escaped(char32_t aCode)
{
    if (aCode <= 0xFF)
        return QStringLiteral("\\x") + QString::number(uint(aCode), 16).toUpper().rightJustified(2, u'0');
    return QStringLiteral("\\u") + QString::number(uint(aCode), 16).toUpper().rightJustified(4, u'0');
}

} // namespace

TError::TError(const QString &aMessage)
    : std::runtime_error(aMessage.toStdString())
    , fMessage(aMessage)
{
}

namespace platform {

QString ErrorExcerpt(const QString &aText, int aMax)
{
    QString result;
    qsizetype taken = 0;
    for (; taken < aText.size() && taken < aMax; ++taken) {
        const QChar ch = aText[taken];
        // a pair is taken whole or not at all
        if (ch.isHighSurrogate() && taken + 1 < aText.size() && aText[taken + 1].isLowSurrogate()) {
            if (taken + 1 >= aMax)
                break;
            const QChar low = aText[++taken];
            const char32_t code = QChar::surrogateToUcs4(ch, low);
            if (platform::IsInvisibleCharacter(code)) {
                result += Escaped(code);
            } else {
                result += ch;
                result += low;
            }
            continue;
        }
        result += platform::IsInvisibleCharacter(ch.unicode()) ? Escaped(ch.unicode()) : QString(ch);
    }
    if (taken < aText.size())
        result += u'…';
    return result;
}

QString XmlErrorText(const QString &aSource, int aLine, int aColumn, const QString &aMessage)
{
    // the parser counts the characters it read on the line, which is none at the start of an
    // empty document; people count from 1
    return QCoreApplication::translate("TError", "XML-Fehler in %1, Zeile %2, Spalte %3: %4")
        .arg(aSource, QString::number(qMax(aLine, 1)), QString::number(qMax(aColumn, 1)),
             ErrorExcerpt(aMessage, kMaxXmlMessage));
}

QString NotWrittenText(const QString &aPath, const QString &aReason)
{
    return QCoreApplication::translate("TError", "Die Datei %1 kann nicht geschrieben werden: %2").arg(aPath, aReason);
}

} // namespace platform
