#pragma once

#include <QByteArray>
#include <QByteArrayView>

/// Undoes HTTP/1.1 chunked transfer coding, fed with the received bytes in pieces of any size:
/// chunk size lines in hexadecimal with optional extensions, chunk data of exactly that size
/// followed by CR LF, the last chunk, trailer fields and the final empty line. Line ends may be
/// CR LF or a lone LF. Malformed coding stops decoding; what was decoded before stays.
class TChunkedDecoder
{
public:
    /// Longest chunk size line or trailer line accepted.
    static constexpr qsizetype kMaxLineLength = 8192;

    /// aKeepData false decodes without keeping the data (to find where the coding ends).
    explicit TChunkedDecoder(bool aKeepData = true);

    /// Consumes bytes from aData[0, aSize) and returns how many it used: all of them unless
    /// the coding ended (Done) or turned out malformed (Failed) within them.
    qsizetype Feed(const char *aData, qsizetype aSize);

    /// Makes room for aSize bytes of data (the decoded data is never longer than its coding).
    void Reserve(qsizetype aSize);

    /// The coding ended with the last chunk and its trailer section.
    bool Done() const { return fState == TState::Done; }
    /// The coding is malformed; nothing after the fault is decoded.
    bool Failed() const { return fState == TState::Failed; }
    /// Failed because a chunk size line or trailer line grew past kMaxLineLength.
    bool LineTooLong() const { return fLineTooLong; }
    /// The data decoded so far.
    const QByteArray &Data() const { return fData; }

private:
    enum class TState
    {
        SizeLine,
        Data,
        DataCR,
        DataLF,
        Trailer,
        Done,
        Failed
    };

    bool TakeSizeLine();

    bool fKeepData;
    TState fState = TState::SizeLine;
    QByteArray fLine;
    qint64 fRemaining = 0;
    QByteArray fData;
    bool fLineTooLong = false;
};

namespace router {

/// The chunked body aBody decoded; a body cut short or malformed yields what was decoded
/// before the fault.
QByteArray DecodeChunked(QByteArrayView aBody);

} // namespace router
