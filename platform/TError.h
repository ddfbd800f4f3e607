#pragma once

#include <stdexcept>

#include <QString>

// Unexpected failures (a conversion, XML that does not parse, a file that cannot be
// written) are raised as one of these; every handler boundary catches TError and shows
// its message in the error box.
class TError : public std::runtime_error
{
public:
    explicit TError(const QString &aMessage);

    /// The readable message, as shown in the error box.
    QString Message() const { return fMessage; }

private:
    QString fMessage;
};

namespace platform {

/// aText made fit to be quoted in an error message: control characters, line and paragraph
/// separators and invisible format marks (those that turn the writing direction among them)
/// written as "\xNN" or "\uNNNN", and the text cut to aMax characters with "…" behind.
QString ErrorExcerpt(const QString &aText, int aMax = 60);

/// The message for an XML document that does not parse: "XML-Fehler in <aSource>, Zeile
/// <aLine>, Spalte <aColumn>: <aMessage>", line and column at least 1, the parser's message
/// passed through ErrorExcerpt.
QString XmlErrorText(const QString &aSource, int aLine, int aColumn, const QString &aMessage);

/// The message for a file that cannot be written: "Die Datei <aPath> kann nicht geschrieben
/// werden: <aReason>".
QString NotWrittenText(const QString &aPath, const QString &aReason);

} // namespace platform

/// A text that is not an integer, or one that does not fit in 32 bits.
class TConvertError : public TError
{
public:
    using TError::TError;
};

/// A file or folder that cannot be created, opened, written or read.
class TIOError : public TError
{
public:
    using TError::TError;
};

/// XML that is not well-formed.
class TXmlError : public TError
{
public:
    using TError::TError;
};

/// A format template that does not fit its arguments.
class TFormatError : public TError
{
public:
    using TError::TError;
};

/// A picture that cannot be decoded.
class TDecodeError : public TError
{
public:
    using TError::TError;
};
