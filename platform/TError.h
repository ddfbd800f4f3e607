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
