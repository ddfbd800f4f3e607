/*
 * Checks TChunkedDecoder, which reads the HTTP chunked transfer coding from bytes handed to Feed
 * in any split, gathers the decoded bytes in Data and ends in Done or Failed. Feed returns how
 * many bytes it used. Each case is fed in several block sizes, so the state the decoder keeps
 * between Feed calls is exercised at every split point. router::DecodeChunked decodes a whole
 * buffer in one call.
 */
#include <QByteArray>

#include <gtest/gtest.h>

#include "TChunkedDecoder.h"
#include "TNamedRow.h"

namespace {

struct TChunkCase : TNamedRow<TChunkCase>
{
    QByteArray Coded;
    QByteArray Decoded;
    // True when the terminating zero chunk and the end of its trailer were read; Decoded is what
    // Data holds at the end, even when decoding stopped early.
    bool Done;
};

class ChunkedDecoderTest : public ::testing::TestWithParam<TChunkCase>
{};

// the same bytes fed in blocks of several sizes must decode alike
TEST_P(ChunkedDecoderTest, DecodesInBlocksOfAnySize)
{
    const TChunkCase &row = GetParam();
    // Sizes 1, 2, 3 and 7 cut size lines and CRLFs at every place, and size + 1 hands over the
    // whole input in one Feed.
    for (const qsizetype block : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), row.Coded.size() + 1}) {
        TChunkedDecoder decoder;
        qsizetype used = 0;
        // Feeding stops at Done or Failed, so bytes past that point are never offered.
        for (qsizetype at = 0; at < row.Coded.size() && !decoder.Done() && !decoder.Failed(); at += block)
            used += decoder.Feed(row.Coded.constData() + at, qMin(block, row.Coded.size() - at));
        EXPECT_EQ(decoder.Data(), row.Decoded) << "block size " << block;
        EXPECT_EQ(decoder.Done(), row.Done) << "block size " << block;
        if (row.Done) {
            // Every successful case ends exactly where its coding ends, so all bytes must have
            // been used.
            EXPECT_EQ(used, row.Coded.size()) << "block size " << block;
        }
    }
}

// On failure Data keeps what was decoded before the fault, such as abc. A size that the input
// never fills, even one too long to represent, leaves the bytes that did arrive in Data and the
// decoder not done.
const TChunkCase kChunkCases[] = {
    {"OneChunk", "5\r\nhello\r\n0\r\n\r\n", "hello", true},
    {"CrLfInsideChunkData", "c\r\nhello\r\nworld\r\n0\r\n\r\n", "hello\r\nworld", true},
    {"CrLfSplitAcrossChunks", "6\r\nhello\r\r\n6\r\n\nworld\r\n0\r\n\r\n", "hello\r\nworld", true},
    {"ExtensionsIgnored", "5;name=value\r\nhello\r\n5 ; x=\"a;b\"\r\nworld\r\n0;last\r\n\r\n", "helloworld", true},
    {"HexDigitsInBothCases", "A\r\n0123456789\r\na\r\nabcdefghij\r\n0\r\n\r\n", "0123456789abcdefghij", true},
    {"TrailerFieldsSkipped", "3\r\nabc\r\n0\r\nX-Check: 1\r\nX-More: 2\r\n\r\n", "abc", true},
    {"EmptyLinesInDataKept", "a\r\n1\r\n\r\n\r\n2\r\n\r\n0\r\n\r\n", "1\r\n\r\n\r\n2\r\n", true},
    {"LoneLfLineEnds", "5\nhello\n0\n\n", "hello", true},
    {"SizeLineNotHex", "zz\r\nhello\r\n0\r\n\r\n", "", false},
    {"SecondSizeLineNotHex", "3\r\nabc\r\nxyz\r\ndef\r\n0\r\n\r\n", "abc", false},
    {"DataLongerThanSize", "3\r\nabcd\r\n0\r\n\r\n", "abc", false},
    {"SizeLargerThanWhatComes", "ff\r\nshort", "short", false},
    {"HugeSizeLargerThanWhatComes", "ffffffffffffffffffffff\r\nshort", "short", false},
    {"CutInsideSizeLine", "5\r\nhello\r\n1", "hello", false},
    {"NothingAtAll", "", "", false},
};

INSTANTIATE_TEST_SUITE_P(Bodies, ChunkedDecoderTest, ::testing::ValuesIn(kChunkCases),
                         [](const ::testing::TestParamInfo<TChunkCase> &aInfo) { return aInfo.param.fName; });

TEST(ChunkedDecoder, KeepsEveryByteValueOfTheData)
{
    QByteArray data;
    for (int value = 0; value < 256; ++value)
        data.append(char(value));
    // The size line is the hex of 256, and the data holds every byte value, zero, CR and LF
    // included.
    const QByteArray coded = QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n0\r\n\r\n";
    EXPECT_EQ(router::DecodeChunked(coded), data);
}

TEST(ChunkedDecoder, StopsAtTheEndOfTheCodingAndLeavesWhatFollows)
{
    const QByteArray coded = "3\r\nabc\r\n0\r\n\r\nHTTP/1.1 200 OK\r\n";
    TChunkedDecoder decoder;
    // Feed stops after the final empty line, so its count equals the offset of the next response.
    EXPECT_EQ(decoder.Feed(coded.constData(), coded.size()), coded.indexOf("HTTP"));
    EXPECT_TRUE(decoder.Done());
}

TEST(ChunkedDecoder, AnEndlessSizeLineFails)
{
    const QByteArray coded(TChunkedDecoder::kMaxLineLength + 10, '1');
    TChunkedDecoder decoder;
    decoder.Feed(coded.constData(), coded.size());
    EXPECT_TRUE(decoder.Failed());
}

} // namespace
