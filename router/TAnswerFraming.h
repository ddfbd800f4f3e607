#pragma once

#include <QByteArray>

#include "TChunkedDecoder.h"

/// Tells where an HTTP/1.1 answer ends while it arrives: the header up to its first empty
/// line, then a body of Content-Length bytes, or a chunked body up to its last chunk and
/// trailers, or, when the header gives neither, everything up to the peer closing.
class TAnswerFraming
{
public:
    /// Looks at the answer received so far; aAnswer holds every byte received, it only grows
    /// between calls. Returns true once the answer is complete.
    bool Feed(const QByteArray &aAnswer);

    /// Bytes that make up the complete answer (anything after them belongs to no answer);
    /// meaningful once Feed returned true.
    qsizetype AnswerLength() const { return fAnswerLength; }
    /// The answer ended because a line of its chunked coding grew past
    /// TChunkedDecoder::kMaxLineLength: a bound stopped it, it is not complete.
    bool LineTooLong() const { return fChunks.LineTooLong(); }
    /// Whether the connection may carry a further exchange after this answer: the answer is
    /// complete by its own framing (a length, or chunked coding to its last chunk; not a
    /// close, not an interim 1xx answer), and its header keeps the connection (HTTP/1.1
    /// without "Connection: close", HTTP/1.0 only with "Connection: keep-alive"). Meaningful
    /// once Feed returned true.
    bool KeepsConnection() const;

private:
    enum class TMode
    {
        Header,
        Length,
        Chunked,
        UntilClose,
        Complete
    };

    bool FindHeaderEnd(const QByteArray &aAnswer);
    void ChooseMode(const QByteArray &aHeader);

    TMode fMode = TMode::Header;
    qsizetype fScan = 0;
    qsizetype fLineStart = 0;
    qsizetype fBodyStart = 0;
    qint64 fBodyLength = 0;
    qsizetype fFed = 0;
    qsizetype fAnswerLength = 0;
    bool fKeepAlive = false;
    TChunkedDecoder fChunks {false};
};
