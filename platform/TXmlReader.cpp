#include "TXmlReader.h"

#include <algorithm>
#include <optional>

#include <QCoreApplication>
#include <QLocale>
#include <QStringConverter>
#include <QXmlStreamReader>

#include "TError.h"
#include "TLimits.h"

namespace {

// A bound the document passed: where, and what.
struct TBreach
{
    int Line = 0;
    int Column = 0;
    QString Message;
};

QString Number(int aValue)
{
    return QLocale(QLocale::German).toString(aValue);
}

QString DepthMessage()
{
    return QCoreApplication::translate("TXmlReader", "Das Dokument ist tiefer als %1 Ebenen verschachtelt.")
        .arg(Number(platform::kMaxXmlDepth));
}

QString ItemsMessage(int aMaxItems)
{
    return QCoreApplication::translate("TXmlReader", "Das Dokument hält mehr als %1 Elemente und Attribute.")
        .arg(Number(aMaxItems));
}

QString AttributesMessage()
{
    return QCoreApplication::translate("TXmlReader", "Ein Element trägt mehr als %1 Attribute.")
        .arg(Number(platform::kMaxXmlAttributes));
}

QString DtdMessage()
{
    return QCoreApplication::translate("TXmlReader", "Die Dokumenttypdeklaration hält mehr als %1 Einträge.")
        .arg(Number(platform::kMaxXmlDtdEntries));
}

// The first pass, over the raw text in one linear sweep, stopping at the first breach: the
// nesting depth, the elements and attributes (every "=" in a start tag is taken for an
// attribute), the attributes of one start tag and the entries of the document type
// declaration. The XML parser reads a start tag and the declared attribute defaults whole
// before it hands out anything, and its work on them grows with the square of their number,
// so these bounds must hold before it starts. Without a document type declaration nothing
// but what this pass sees becomes a node, so its counts bound the document.
template<typename TChar>
class TRawScan
{
public:
    TRawScan(const TChar *aData, qsizetype aSize, int aMaxItems)
        : fData(aData)
        , fSize(aSize)
        , fMaxItems(aMaxItems)
    {
    }

    std::optional<TBreach> Run()
    {
        qsizetype at = 0;
        while (at < fSize) {
            at = std::find(fData + at, fData + fSize, TChar('<')) - fData;
            if (at >= fSize)
                break;
            if (Starts(at, "<!--")) {
                at = Item(at, After(at + 4, "-->"));
            } else if (Starts(at, "<![CDATA[")) {
                at = Item(at, After(at + 9, "]]>"));
            } else if (Starts(at, "<?")) {
                // the XML declaration is no node
                const bool declaration =
                    Starts(at, "<?xml") && at + 5 < fSize && (IsSpace(fData[at + 5]) || fData[at + 5] == TChar('?'));
                const qsizetype end = After(at + 2, "?>");
                at = declaration ? end : Item(at, end);
            } else if (Starts(at, "</")) {
                fDepth = std::max(fDepth - 1, 0);
                at = After(at + 2, ">");
            } else if (Starts(at, "<!")) {
                fHasDeclaration = true;
                at = Declaration(at + 2);
            } else {
                at = StartTag(at + 1);
            }
            if (at < 0)
                return fBreach;
        }
        return std::nullopt;
    }

    /// Whether the document has a declaration such as a document type declaration, whose
    /// entities and attribute defaults may add nodes this pass does not see.
    bool HasDeclaration() const { return fHasDeclaration; }

private:
    bool Starts(qsizetype aAt, const char *aText) const
    {
        for (qsizetype i = 0; aText[i] != '\0'; ++i) {
            if (aAt + i >= fSize || fData[aAt + i] != TChar(static_cast<unsigned char>(aText[i])))
                return false;
        }
        return true;
    }

    // the position after the next aText from aFrom; the end when there is none
    qsizetype After(qsizetype aFrom, const char *aText) const
    {
        const TChar first = TChar(static_cast<unsigned char>(aText[0]));
        for (qsizetype at = aFrom; at < fSize; ++at) {
            at = std::find(fData + at, fData + fSize, first) - fData;
            if (at < fSize && Starts(at, aText))
                return at + qsizetype(qstrlen(aText));
        }
        return fSize;
    }

    qsizetype AfterQuote(qsizetype aAt) const
    {
        const qsizetype close = std::find(fData + aAt + 1, fData + fSize, fData[aAt]) - fData;
        return close < fSize ? close + 1 : fSize;
    }

    static bool IsSpace(TChar aChar)
    {
        return aChar == TChar(' ') || aChar == TChar('\t') || aChar == TChar('\r') || aChar == TChar('\n');
    }

    // one more node from aAt, ending before aEnd; -1 on a breach
    qsizetype Item(qsizetype aAt, qsizetype aEnd)
    {
        if (++fItems > fMaxItems)
            return Breach(aAt + 1, ItemsMessage(fMaxItems));
        return aEnd;
    }

    // a start tag from just after its "<"; -1 on a breach
    qsizetype StartTag(qsizetype aAt)
    {
        if (Item(aAt, aAt) < 0)
            return -1;
        int attributes = 0;
        bool afterEquals = false;
        while (aAt < fSize) {
            const TChar c = fData[aAt];
            if (c == TChar('>')) {
                // places as the parser gives them: just after the tag
                if (fData[aAt - 1] != TChar('/') && ++fDepth > platform::kMaxXmlDepth)
                    return Breach(aAt + 1, DepthMessage());
                return aAt + 1;
            }
            if (c == TChar('=')) {
                if (++attributes > platform::kMaxXmlAttributes)
                    return Breach(aAt + 1, AttributesMessage());
                if (Item(aAt, aAt) < 0)
                    return -1;
                afterEquals = true;
            } else if (afterEquals && (c == TChar('"') || c == TChar('\''))) {
                aAt = AfterQuote(aAt);
                afterEquals = false;
                continue;
            } else if (!IsSpace(c)) {
                afterEquals = false;
            }
            ++aAt;
        }
        return fSize;
    }

    // a declaration such as the document type from just after its "<!"; -1 on a breach
    qsizetype Declaration(qsizetype aAt)
    {
        int brackets = 0;
        while (aAt < fSize) {
            const TChar c = fData[aAt];
            if (c == TChar('"') || c == TChar('\'') || c == TChar('#')) {
                if (++fDtdEntries > platform::kMaxXmlDtdEntries)
                    return Breach(aAt + 1, DtdMessage());
                if (c != TChar('#')) {
                    aAt = AfterQuote(aAt);
                    continue;
                }
            } else if (c == TChar('[')) {
                ++brackets;
            } else if (c == TChar(']')) {
                brackets = std::max(brackets - 1, 0);
            } else if (Starts(aAt, "<!--")) {
                aAt = After(aAt + 4, "-->");
                continue;
            } else if (Starts(aAt, "<?")) {
                aAt = After(aAt + 2, "?>");
                continue;
            } else if (c == TChar('>') && brackets == 0) {
                return aAt + 1;
            }
            ++aAt;
        }
        return fSize;
    }

    qsizetype Breach(qsizetype aAt, const QString &aMessage)
    {
        // lines and columns as the parser counts them, from 1, in code units of the text
        TBreach breach;
        breach.Line = 1;
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < aAt; ++i) {
            if (fData[i] == TChar('\n')) {
                ++breach.Line;
                lineStart = i + 1;
            }
        }
        breach.Column = int(std::max<qsizetype>(aAt - lineStart, 1));
        breach.Message = aMessage;
        fBreach = breach;
        return -1;
    }

    const TChar *fData;
    qsizetype fSize;
    int fMaxItems;
    int fDepth = 0;
    int fItems = 0;
    int fDtdEntries = 0;
    bool fHasDeclaration = false;
    std::optional<TBreach> fBreach;
};

// the breach of the first pass, if any, and whether the second one is needed
struct TRawResult
{
    std::optional<TBreach> Breach;
    bool HasDeclaration = false;
};

template<typename TChar>
TRawResult RawScan(const TChar *aData, qsizetype aSize, int aMaxItems)
{
    TRawScan<TChar> scan(aData, aSize, aMaxItems);
    TRawResult result;
    result.Breach = scan.Run();
    result.HasDeclaration = scan.HasDeclaration();
    return result;
}

TRawResult RawScan(const QString &aText, int aMaxItems)
{
    return RawScan(reinterpret_cast<const char16_t *>(aText.utf16()), aText.size(), aMaxItems);
}

TRawResult RawScan(const QByteArray &aBytes, int aMaxItems)
{
    // markup is ASCII in every encoding the parser reads, so bytes do, except in UTF-16 and
    // UTF-32, which are read as characters
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(aBytes, u'<');
    if (encoding && *encoding != QStringConverter::Utf8 && *encoding != QStringConverter::Latin1
        && *encoding != QStringConverter::System) {
        QStringDecoder decoder(*encoding);
        return RawScan(QString(decoder(aBytes)), aMaxItems);
    }
    return RawScan(aBytes.constData(), aBytes.size(), aMaxItems);
}

// The second pass, for a document with a declaration only, with the parser that the document
// object uses, stopping at the first breach: the nesting depth and the count of elements and
// attributes, as they are after the entities and the declared attribute defaults have been
// put in. Errors of form are left to the document object, which reports them as it always has.
template<typename TInput>
std::optional<TBreach> StreamScan(const TInput &aInput)
{
    QXmlStreamReader reader(aInput);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    qint64 items = 0;
    const auto breach = [&reader](const QString &aMessage) {
        return TBreach {int(reader.lineNumber()), int(reader.columnNumber()), aMessage};
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (++depth > platform::kMaxXmlDepth)
                return breach(DepthMessage());
            const qsizetype attributes = reader.attributes().size();
            if (attributes > platform::kMaxXmlAttributes)
                return breach(AttributesMessage());
            items += 1 + attributes;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            continue;
        case QXmlStreamReader::Characters:
            if (!reader.isCDATA())
                continue;
            ++items;
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
            ++items;
            break;
        default:
            continue;
        }
        if (items > platform::kMaxXmlItems)
            return breach(ItemsMessage(platform::kMaxXmlItems));
    }
    return std::nullopt;
}

template<typename TInput>
QDomDocument Read(const TInput &aInput, const QString &aSource)
{
    const TRawResult raw = RawScan(aInput, platform::kMaxXmlItems);
    std::optional<TBreach> breach = raw.Breach;
    if (!breach && raw.HasDeclaration)
        breach = StreamScan(aInput);
    if (breach)
        throw TXmlError(platform::XmlErrorText(aSource, breach->Line, breach->Column, breach->Message));

    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(aInput, false, &message, &line, &column))
        throw TXmlError(platform::XmlErrorText(aSource, line, column, message));
    return document;
}

} // namespace

namespace platform {

QDomDocument ReadXml(const QByteArray &aBytes, const QString &aSource)
{
    return Read(aBytes, aSource);
}

QDomDocument ReadXml(const QString &aText, const QString &aSource)
{
    return Read(aText, aSource);
}

} // namespace platform

TXmlReader::TXmlReader(const QByteArray &aBytes, const QString &aSource, int aMaxItems)
    : fReader(aBytes)
    , fSource(aSource)
    , fMaxItems(aMaxItems)
{
    // the first pass of ReadXml; what a declaration adds is counted while reading, as the
    // second pass of ReadXml counts it
    const TRawResult raw = RawScan(aBytes, aMaxItems);
    if (raw.Breach)
        Fail(raw.Breach->Line, raw.Breach->Column, raw.Breach->Message);
    fCount = raw.HasDeclaration;
    fReader.setNamespaceProcessing(false);
}

void TXmlReader::ReadRoot()
{
    while (Next() != QXmlStreamReader::StartElement) {
        // the parser raises an error before the end of a document without element
        if (fReader.atEnd())
            Fail(Line(), Column(), tr("Das Dokument hat kein Element."));
    }
}

bool TXmlReader::ReadChild()
{
    for (;;) {
        switch (Next()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::EndDocument:
            return false;
        default:
            break;
        }
    }
}

QString TXmlReader::ReadText()
{
    QString text;
    PassElement(&text);
    return text;
}

void TXmlReader::Skip()
{
    PassElement(nullptr);
}

void TXmlReader::PassElement(QString *aText)
{
    int depth = 0;
    for (;;) {
        switch (Next()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth-- == 0)
                return;
            break;
        case QXmlStreamReader::EndDocument:
            return;
        case QXmlStreamReader::Characters:
            // as the document object: blanks alone make no text node
            if (aText && !fReader.isWhitespace() && (fReader.isCDATA() || !fReader.text().trimmed().isEmpty()))
                *aText += fReader.text();
            break;
        default:
            break;
        }
    }
}

void TXmlReader::ReadToEnd()
{
    while (!fReader.atEnd())
        Next();
}

QString TXmlReader::Attribute(QLatin1StringView aName) const
{
    return fReader.attributes().value(aName).toString();
}

void TXmlReader::Fail(int aLine, int aColumn, const QString &aMessage) const
{
    throw TXmlError(platform::XmlErrorText(fSource, aLine, aColumn, aMessage));
}

QXmlStreamReader::TokenType TXmlReader::Next()
{
    const QXmlStreamReader::TokenType token = fReader.readNext();
    if (fReader.hasError())
        Fail(Line(), Column(), fReader.errorString());
    // what the parser lets pass and the document object refuses, refused with its texts
    switch (token) {
    case QXmlStreamReader::DTD:
        if (fInBody)
            Fail(Line(), Column(), QStringLiteral("Unexpected token"));
        if (fHadDtd)
            Fail(Line(), Column(), QStringLiteral("Multiple DTD sections are not allowed"));
        fHadDtd = true;
        break;
    case QXmlStreamReader::StartElement:
        fInBody = true;
        ++fDepth;
        break;
    case QXmlStreamReader::EndElement:
        --fDepth;
        break;
    case QXmlStreamReader::Characters:
        fInBody = true;
        if (fDepth == 0 && !fReader.isWhitespace() && (fReader.isCDATA() || !fReader.text().trimmed().isEmpty()))
            Fail(Line(), Column(), QStringLiteral("Error occurred while processing the element content"));
        break;
    default:
        break;
    }
    // the counts of the second pass of ReadXml; without a declaration the first pass has
    // bounded everything there is
    if (!fCount)
        return token;
    switch (token) {
    case QXmlStreamReader::StartElement: {
        if (fDepth > platform::kMaxXmlDepth)
            Fail(Line(), Column(), DepthMessage());
        const qsizetype attributes = fReader.attributes().size();
        if (attributes > platform::kMaxXmlAttributes)
            Fail(Line(), Column(), AttributesMessage());
        fItems += 1 + attributes;
        break;
    }
    case QXmlStreamReader::Characters:
        if (!fReader.isCDATA())
            return token;
        ++fItems;
        break;
    case QXmlStreamReader::Comment:
    case QXmlStreamReader::ProcessingInstruction:
    case QXmlStreamReader::EntityReference:
        ++fItems;
        break;
    default:
        return token;
    }
    if (fItems > fMaxItems)
        Fail(Line(), Column(), ItemsMessage(fMaxItems));
    return token;
}
