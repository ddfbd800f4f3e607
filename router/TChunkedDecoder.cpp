/*
 * Decodes chunked coding with a state machine that keeps its place between calls. Feed collects
 * size and trailer lines in fLine, copies chunk data while fRemaining counts down, and checks the
 * line end after each chunk. TakeSizeLine turns a finished size line into the next state. Done and
 * Failed stop Feed from taking more bytes, so its return value shows where the coding ended.
 * DecodeChunked decodes a whole body in one call.
 */
#include "TChunkedDecoder.h"

#include <cstring>

namespace {

// The value of a hexadecimal digit in either case, or -1 for any other character; 'B' gives 11.
int HexDigit(char aChar)
{
    if (aChar >= '0' && aChar <= '9')
        return aChar - '0';
    if (aChar >= 'a' && aChar <= 'f')
        return aChar - 'a' + 10;
    if (aChar >= 'A' && aChar <= 'F')
        return aChar - 'A' + 10;
    return -1;
}

bool IsBlank(char aChar)
{
    return aChar == ' ' || aChar == '\t';
}

} // namespace

TChunkedDecoder::TChunkedDecoder(bool aKeepData)
    : fKeepData(aKeepData)
{
}

void TChunkedDecoder::Reserve(qsizetype aSize)
{
    if (fKeepData)
        fData.reserve(aSize);
}

qsizetype TChunkedDecoder::Feed(const char *aData, qsizetype aSize)
{
    qsizetype pos = 0;
    while (pos < aSize && fState != TState::Done && fState != TState::Failed) {
        switch (fState) {
        case TState::SizeLine:
        case TState::Trailer: {
            // A line may arrive split over several Feed calls: the bytes before the LF go to
            // fLine, and without an LF the loop ends with the partial line kept for the next call.
            const char *lf = static_cast<const char *>(memchr(aData + pos, '\n', size_t(aSize - pos)));
            const qsizetype take = lf ? (lf - (aData + pos)) : (aSize - pos);
            // The bound is checked before appending, so fLine never grows past kMaxLineLength; the
            // returned pos excludes the piece that was too long.
            if (fLine.size() + take > kMaxLineLength) {
                fState = TState::Failed;
                fLineTooLong = true;
                return pos;
            }
            fLine.append(aData + pos, take);
            pos += take;
            if (!lf)
                break;
            ++pos;
            if (fLine.endsWith('\r'))
                fLine.chop(1);
            if (fState == TState::SizeLine) {
                if (!TakeSizeLine())
                    return pos;
            } else if (fLine.isEmpty()) {
                // An empty trailer line ends the coding; any other trailer line is dropped unread.
                fState = TState::Done;
            }
            fLine.clear();
            break;
        }
        case TState::Data: {
            // Takes the smaller of what is left of the chunk and what is left of the input; with
            // fRemaining 10 and 4 bytes fed, 4 are taken and 6 wait for the next call.
            const qsizetype take = qsizetype(qMin<qint64>(fRemaining, aSize - pos));
            if (fKeepData)
                fData.append(aData + pos, take);
            pos += take;
            fRemaining -= take;
            if (fRemaining == 0)
                fState = TState::DataCR;
            break;
        }
        case TState::DataCR:
            // a lone LF after the data is accepted as well as CR LF
            if (aData[pos] == '\r')
                fState = TState::DataLF;
            else if (aData[pos] == '\n')
                fState = TState::SizeLine;
            else {
                fState = TState::Failed;
                return pos;
            }
            ++pos;
            break;
        case TState::DataLF:
            if (aData[pos] != '\n') {
                fState = TState::Failed;
                return pos;
            }
            fState = TState::SizeLine;
            ++pos;
            break;
        case TState::Done:
        case TState::Failed:
            break;
        }
    }
    return pos;
}

bool TChunkedDecoder::TakeSizeLine()
{
    qint64 size = 0;
    qsizetype i = 0;
    for (; i < fLine.size(); ++i) {
        const int digit = HexDigit(fLine.at(i));
        if (digit < 0)
            break;
        // more than 15 hex digits can only be a size no answer reaches; it is capped, and the
        // answer then ends short of it
        if (size < (qint64(1) << 56))
            size = size * 16 + digit;
    }
    if (i == 0) {
        fState = TState::Failed;
        return false;
    }
    // After the digits only blanks may follow, then the line's end or a ';' that opens extensions,
    // which are not read; "1a ;x=y" gives 26, and "1a x" fails.
    while (i < fLine.size() && IsBlank(fLine.at(i)))
        ++i;
    if (i < fLine.size() && fLine.at(i) != ';') {
        fState = TState::Failed;
        return false;
    }
    // Size 0 is the last chunk, after which only trailer lines follow.
    if (size == 0) {
        fState = TState::Trailer;
    } else {
        fRemaining = size;
        fState = TState::Data;
    }
    return true;
}

namespace router {

QByteArray DecodeChunked(QByteArrayView aBody)
{
    TChunkedDecoder decoder;
    // The decoded data is never longer than the body, so one reservation is enough; Done and
    // Failed are not checked, and whatever was decoded is returned.
    decoder.Reserve(aBody.size());
    decoder.Feed(aBody.constData(), aBody.size());
    return decoder.Data();
}

} // namespace router
