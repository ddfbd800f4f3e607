/*
 * Finds where one HTTP answer ends while its bytes are still arriving, so a caller can call Feed
 * again after each read with the whole buffer received so far. Feed first scans for the empty line
 * that ends the header and resumes that scan where the last call stopped. ChooseMode then reads
 * the status line and the header fields once and picks a mode: complete at once, a fixed body
 * length, chunked coding handed to a TChunkedDecoder, or until the peer closes. The scan positions
 * and the mode are members, so one object serves exactly one answer.
 */
#include "TAnswerFraming.h"

#include <QList>

#include "TTextLines.h"

namespace {

// Spaces and tabs are dropped at both ends, and also a CR at the end, so a value keeps nothing of
// its line ending.
QByteArray TrimOws(const QByteArray &aValue)
{
    qsizetype first = 0;
    qsizetype last = aValue.size();
    while (first < last && (aValue.at(first) == ' ' || aValue.at(first) == '\t'))
        ++first;
    while (last > first && (aValue.at(last - 1) == ' ' || aValue.at(last - 1) == '\t' || aValue.at(last - 1) == '\r'))
        --last;
    return aValue.mid(first, last - first);
}

// The name must be followed directly by the colon and is compared case-insensitively;
// "content-length: 5" matches, "Content-Length : 5" does not. The line must also be longer than
// the name, so a bare "Connection" line is no field.
bool FieldValue(const QByteArray &aLine, const char *aName, QByteArray &aValue)
{
    const qsizetype nameLength = qsizetype(qstrlen(aName));
    if (aLine.size() <= nameLength || aLine.at(nameLength) != ':'
        || qstrnicmp(aLine.constData(), aName, size_t(nameLength)) != 0)
        return false;
    aValue = TrimOws(aLine.mid(nameLength + 1));
    return true;
}

// 1*DIGIT; anything else, or a value beyond any answer, is no length
bool ParseLength(const QByteArray &aValue, qint64 &aLength)
{
    // Eighteen digits are at most 999999999999999999, below the qint64 maximum, so the loop below
    // cannot overflow; an empty value is no length.
    if (aValue.isEmpty() || aValue.size() > 18)
        return false;
    qint64 length = 0;
    for (const char c : aValue) {
        if (c < '0' || c > '9')
            return false;
        length = length * 10 + (c - '0');
    }
    aLength = length;
    return true;
}

} // namespace

bool TAnswerFraming::Feed(const QByteArray &aAnswer)
{
    // FindHeaderEnd picks the mode once it sees the empty line, so the switch below already sees
    // Length, Chunked, UntilClose or Complete on the call that finishes the header.
    if (fMode == TMode::Header && !FindHeaderEnd(aAnswer))
        return false;

    switch (fMode) {
    case TMode::Length:
        // The answer is complete only when every body byte is there: with the body starting at 100
        // and a length of 50, a buffer of 140 bytes waits and one of 150 or more ends the answer
        // at byte 150.
        if (aAnswer.size() - fBodyStart < fBodyLength)
            return false;
        fAnswerLength = fBodyStart + qsizetype(fBodyLength);
        fMode = TMode::Complete;
        return true;
    case TMode::Chunked: {
        // fFed marks how far the decoder has consumed, so each call hands it only the bytes that
        // came since the last one; it starts at the body's first byte.
        const qsizetype available = aAnswer.size() - fFed;
        const qsizetype used = fChunks.Feed(aAnswer.constData() + fFed, available);
        fFed += used;
        if (!fChunks.Done() && !fChunks.Failed())
            return false;
        // malformed coding cannot be followed further; the answer is what came so far
        fAnswerLength = fChunks.Done() ? fFed : aAnswer.size();
        fMode = TMode::Complete;
        return true;
    }
    case TMode::Complete:
        return true;
    case TMode::Header:
    // An answer framed by the close never completes here; Feed keeps returning false for it.
    case TMode::UntilClose:
        break;
    }
    return false;
}

// A 1xx, 204 or 304 answer also reaches Complete, but for a 1xx answer fKeepAlive is false because
// its status is below 200.
bool TAnswerFraming::KeepsConnection() const
{
    // a chunked coding that could not be followed leaves the connection's state unknown
    return fMode == TMode::Complete && fKeepAlive && !fChunks.Failed();
}

bool TAnswerFraming::FindHeaderEnd(const QByteArray &aAnswer)
{
    const char *data = aAnswer.constData();
    const qsizetype size = aAnswer.size();
    while (fScan < size) {
        const char c = data[fScan];
        if (c != '\r' && c != '\n') {
            ++fScan;
            continue;
        }
        // a CR at the end of what came may still be followed by its LF
        if (c == '\r' && fScan + 1 >= size)
            return false;
        // A line ending right where the line began is the empty line that ends the header.
        const bool emptyLine = fScan == fLineStart;
        // CRLF, a bare LF and a bare CR each end a line; only CRLF takes two bytes.
        fScan += (c == '\r' && data[fScan + 1] == '\n') ? 2 : 1;
        if (emptyLine) {
            fBodyStart = fScan;
            // The header handed on ends where the empty line began, so it holds the status line
            // and the fields but not the closing empty line.
            ChooseMode(aAnswer.left(fLineStart));
            fFed = fBodyStart;
            // For an answer without a body the answer ends right after the header; the modes with
            // a body move this further.
            fAnswerLength = fBodyStart;
            return true;
        }
        fLineStart = fScan;
    }
    return false;
}

void TAnswerFraming::ChooseMode(const QByteArray &aHeader)
{
    QList<QByteArray> lines;
    qsizetype pos = 0;
    while (pos < aHeader.size()) {
        qsizetype next = 0;
        const qsizetype end = platform::FindLineEnd(aHeader.constData(), pos, aHeader.size(), next);
        lines.append(aHeader.mid(pos, end - pos));
        pos = next;
    }

    int status = 0;
    QByteArray version;
    if (!lines.isEmpty()) {
        const QList<QByteArray> parts = lines.first().split(' ');
        // A status line such as "HTTP/1.1 200 OK" gives the version "HTTP/1.1" and the status 200;
        // a second part that is no number gives 0, which keeps no connection and does not count as
        // a status without a body.
        version = parts.first();
        if (parts.size() >= 2)
            status = parts.at(1).toInt();
    }
    bool close = false;
    bool keepAlive = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray value;
        if (!FieldValue(lines.at(i), "Connection", value))
            continue;
        // Each Connection field may list several options separated by commas; they are compared in
        // lower case, and a "close" anywhere wins over a "keep-alive".
        for (const QByteArray &option : value.split(',')) {
            const QByteArray name = TrimOws(option).toLower();
            close = close || name == "close";
            keepAlive = keepAlive || name == "keep-alive";
        }
    }
    // an interim answer is followed by the real one, which this framing does not wait for
    fKeepAlive = !close && status >= 200 && (version == "HTTP/1.1" || (version == "HTTP/1.0" && keepAlive));
    // these statuses never carry a body, whatever the header says
    if ((status >= 100 && status < 200) || status == 204 || status == 304) {
        fMode = TMode::Complete;
        return;
    }

    bool hasCoding = false;
    QByteArray lastCoding;
    bool hasLength = false;
    bool lengthValid = true;
    qint64 length = -1;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray value;
        if (FieldValue(lines.at(i), "Transfer-Encoding", value)) {
            hasCoding = true;
            const QList<QByteArray> codings = value.split(',');
            // Only the last coding of the field counts, and a later Transfer-Encoding field
            // replaces an earlier one: "gzip, chunked" gives chunked, "chunked, gzip" does not.
            lastCoding = TrimOws(codings.last()).toLower();
        } else if (FieldValue(lines.at(i), "Content-Length", value)) {
            qint64 thisLength = 0;
            // Several Content-Length fields are accepted only when every one parses and all agree;
            // "5" and "5" give 5, while "5" and "6", or one "abc", leave the length unusable.
            if (!ParseLength(value, thisLength) || (hasLength && thisLength != length))
                lengthValid = false;
            hasLength = true;
            length = thisLength;
        }
    }

    // A Transfer-Encoding field wins over any Content-Length; a coding whose last part is not
    // chunked leaves only the close to end the body.
    if (hasCoding)
        fMode = lastCoding == "chunked" ? TMode::Chunked : TMode::UntilClose;
    else if (hasLength && lengthValid) {
        fBodyLength = length;
        fMode = TMode::Length;
    } else
        fMode = TMode::UntilClose;
}
