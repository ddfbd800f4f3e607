#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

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
