#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDomDocument>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include "TLimits.h"

namespace platform {

/// Reads aBytes as an XML document, in the encoding its declaration names (UTF-8 without
/// one). Raises TXmlError when it is not well-formed, with the message of XmlErrorText
/// (TError.h) for aSource, the parser's line, column and message. A document past one of the
/// bounds of TLimits.h (nesting depth, elements and attributes, attributes of one element,
/// entries of the document type declaration) is refused before it is built, with a TXmlError
/// of the same form that names the bound, at the place where it was passed.
QDomDocument ReadXml(const QByteArray &aBytes, const QString &aSource);

/// ReadXml for a text that is already decoded; its declaration's encoding is not applied.
QDomDocument ReadXml(const QString &aText, const QString &aSource);

} // namespace platform

/// A document read element by element, for readers of long documents that keep only part of
/// them: no document object is built. The same bounds as ReadXml hold (checked in the same
/// first pass over the raw text, then while reading), except that the reader names its own
/// bound of elements and attributes; errors of form and bounds are raised as TXmlError with
/// ReadXml's texts and places. The texts of ReadText are those QDomElement::text() gives for a
/// document of ReadXml, so a reader moved from ReadXml to TXmlReader reads the same.
///
/// The methods move through the document: ReadRoot to the document element, ReadChild from
/// child element to child element of the element the reader stands in, ReadText or Skip over
/// the element just entered, ReadToEnd over the rest of the document, which must be read
/// whole before a result counts.
class TXmlReader
{
    Q_DECLARE_TR_FUNCTIONS(TXmlReader)

public:
    /// Starts reading aBytes, in the encoding its declaration names (UTF-8 without one), at
    /// most aMaxItems elements and attributes; aSource names it in error messages. Raises
    /// TXmlError when the first pass finds a bound passed.
    TXmlReader(const QByteArray &aBytes, const QString &aSource, int aMaxItems = platform::kMaxXmlItems);
    Q_DISABLE_COPY_MOVE(TXmlReader)

    /// Reads on to the start of the document element. Raises TXmlError when there is none.
    void ReadRoot();
    /// Reads on to the start of the next child element of the element the reader stands in:
    /// true there; false at the end of that element, which the reader then has left.
    bool ReadChild();
    /// Every text and CDATA section inside the element just entered, in order, leaving out
    /// the texts of blanks alone; the reader ends after the element's end.
    QString ReadText();
    /// Passes over the element just entered; the reader ends after its end.
    void Skip();
    /// Reads the rest of the document, so that an error of form or bound behind the part read
    /// is raised as well.
    void ReadToEnd();

    /// The name of the element just entered, as written (with its prefix, if any).
    QStringView Name() const { return fReader.qualifiedName(); }
    /// The value of the element's attribute aName; empty when it has none.
    QString Attribute(QLatin1StringView aName) const;
    /// Line and column where the element just entered ends, as the parser counts them.
    int Line() const { return int(fReader.lineNumber()); }
    int Column() const { return int(fReader.columnNumber()); }

    /// Raises TXmlError with ReadXml's text for this document: aMessage at aLine, aColumn.
    [[noreturn]] void Fail(int aLine, int aColumn, const QString &aMessage) const;

private:
    // the next token, with the bounds checked and errors raised
    QXmlStreamReader::TokenType Next();
    /// Reads to the end of the element just entered, adding its texts to aText when given.
    void PassElement(QString *aText);

    QXmlStreamReader fReader;
    QString fSource;
    int fMaxItems;
    bool fCount = false; ///< whether the document has a declaration whose additions are counted
    bool fHadDtd = false;
    bool fInBody = false; ///< past the prolog, where the document object takes no declaration
    int fDepth = 0;
    qint64 fItems = 0;
};
