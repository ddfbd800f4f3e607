/*
 * Checks TCallMonitor::ReceiveBlock and TLineSplitter, which carry text between reads so that a
 * line cut across reads comes out whole. ReceiveBlock splits each read, delivers only completed
 * lines, and keeps the rest in Pending() until more bytes arrive or FlushPending() ends it. A run
 * without a line end is cut at a bound. A zero byte drops the rest of its own line only. A
 * conversion error, or an error thrown by the handler, goes to OnError and costs only its own
 * line. TReceiver records what the monitor hands out.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "TBytes.h"
#include "TCallMonitor.h"
#include "TError.h"
#include "TLineSplitter.h"

namespace {

const QByteArray kRing = "12.12.26 20:34:10;RING;0;0301234567;987654;SIP0;\r\n";

// a monitor without a socket, fed read by read, and what it handed out
struct TReceiver
{
    // A monitor built without a socket, so the tests drive it only through ReceiveBlock and
    // FlushPending.
    TReceiver()
    {
        fMonitor.OnCallEvent = [this](TCallMonitor *, TCallEventData aCall, const QByteArray &aMsg) {
            fCalls.append(aCall);
            fMessages.append(aMsg);
        };
        fMonitor.OnError = [this](const QString &aMessage) { fErrors.append(aMessage); };
    }

    TCallMonitor fMonitor;
    QList<TCallEventData> fCalls;
    QList<QByteArray> fMessages;
    QStringList fErrors;
};

} // namespace

// Tries every cut from 0 to the full length, so empty first and second reads are covered too. The
// line must come out once, Pending() must be empty, and a FlushPending() after it must add
// nothing.
TEST(ReceiveBlock, RingCutAnywhereGivesOneEventWithTheWholeNumber)
{
    for (qsizetype cut = 0; cut <= kRing.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "first read: " << kRing.left(cut).toStdString());
        TReceiver receiver;
        receiver.fMonitor.ReceiveBlock(kRing.left(cut));
        receiver.fMonitor.ReceiveBlock(kRing.mid(cut));
        ASSERT_EQ(receiver.fCalls.size(), 1);
        EXPECT_TRUE(receiver.fMonitor.Pending().isEmpty());
        receiver.fMonitor.FlushPending();
        ASSERT_EQ(receiver.fCalls.size(), 1);
        EXPECT_EQ(receiver.fCalls[0].EventType, kEventRing);
        EXPECT_EQ(receiver.fCalls[0].RemoteNumber, QByteArray("0301234567"));
        EXPECT_EQ(receiver.fCalls[0].LocalNumber, QByteArray("987654"));
        EXPECT_EQ(receiver.fMessages[0], kRing.chopped(2));
        EXPECT_TRUE(receiver.fErrors.isEmpty());
    }
}

// A sequence of reads, the messages they must deliver, and what must be left in Pending(); fName
// names the instantiated test.
struct TReadsCase
{
    const char *fName;
    QList<QByteArray> fReads;
    QList<QByteArray> fLines;
    QByteArray fPending;
};

class ReceiveReads : public testing::TestWithParam<TReadsCase>
{};

TEST_P(ReceiveReads, DeliversTheCompletedLinesAndCarriesTheRest)
{
    TReceiver receiver;
    for (const QByteArray &read : GetParam().fReads)
        receiver.fMonitor.ReceiveBlock(read);
    EXPECT_EQ(receiver.fMessages, GetParam().fLines);
    EXPECT_EQ(receiver.fMonitor.Pending(), GetParam().fPending);
    EXPECT_TRUE(receiver.fErrors.isEmpty());
}

// Unlike SplitLines on one block, a CRLF split across reads still counts as one line end, while LF
// then CR across reads counts as two. Exactly 1024 bytes are handed out at once, and 1023 wait.
// Carried text counts toward the bound: 1000 + 100 bytes give 1024, then 76.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiveReads,
    testing::Values(
        TReadsCase {"LineInOneRead", {"d;RING;0;0301;0302;\r\n"}, {"d;RING;0;0301;0302;"}, ""},
        TReadsCase {"LineOverThreeReads", {"d;RI", "NG;0;03", "01;0302;\r\n"}, {"d;RING;0;0301;0302;"}, ""},
        TReadsCase {"UnfinishedEndWaits", {"a\r\nb\r\nc"}, {"a", "b"}, "c"},
        TReadsCase {"CarriedTextStartsTheNextLine", {"a\r\nb", "c\r\nd"}, {"a", "bc"}, "d"},
        TReadsCase {"CrLfCutBetweenReads", {"a\r", "\nb\r\n"}, {"a", "b"}, ""},
        TReadsCase {"LfCrCutBetweenReadsIsTwoLineEnds", {"a\n", "\rb\r\n"}, {"a", "", "b"}, ""},
        TReadsCase {"EmptyLineCutBetweenReads", {"a\r\n\r", "\n"}, {"a", ""}, ""},
        TReadsCase {"BoundInOneRead", {QByteArray(1024, 'x')}, {QByteArray(1024, 'x')}, ""},
        TReadsCase {"CarriedTextReachesTheBound",
                    {QByteArray(1000, 'x'), QByteArray(100, 'x') + "\r\n"},
                    {QByteArray(1024, 'x'), QByteArray(76, 'x')},
                    ""},
        TReadsCase {"BelowTheBoundIsCarried", {QByteArray(1023, 'x')}, {}, QByteArray(1023, 'x')},
        TReadsCase {"ZeroByteEndsTheCarriedLine",
                    {"d;RING;0;0301", Bytes("234;0302;\0d;RING;1;\r\n")},
                    {"d;RING;0;0301234;0302;"},
                    ""},
        TReadsCase {"ZeroByteRightAfterCarriedText", {"abc", Bytes("\0def\r\n")}, {"abc"}, ""},
        // a zero byte costs the rest of its own line only, however the stream is cut
        TReadsCase {"ZeroByteDropsTheRestOfItsLineOverReads", {"ab", Bytes("c\0de"), "f\r\ng\r\n"}, {"abc", "g"}, ""},
        TReadsCase {"LinesAfterAZeroByteAreHandled",
                    {Bytes("a\0b\r\nd;RING;0;0301;0302;\r\n")},
                    {"a", "d;RING;0;0301;0302;"},
                    ""},
        TReadsCase {"ZeroByteStartingALineLeavesItEmpty", {Bytes("\0x\r\nd\r\n")}, {"", "d"}, ""},
        TReadsCase {"ZeroByteEndingARead", {Bytes("abc\0"), "\r\nd\r\n"}, {"abc", "d"}, ""},
        TReadsCase {"TwoZeroBytesInALine", {Bytes("a\0b\0c\nd\n")}, {"a", "d"}, ""},
        TReadsCase {"ZeroByteLineWaitsForItsEnd", {Bytes("ab\0cd")}, {}, "ab"},
        TReadsCase {"DroppedBytesCountTowardsTheBound",
                    {Bytes("a\0") + QByteArray(1030, 'x') + "\r\n"},
                    {"a", QByteArray(8, 'x')},
                    ""}),
    [](const testing::TestParamInfo<TReadsCase> &aInfo) { return std::string(aInfo.param.fName); });

// (This test pinned the old rule, under which an error dropped the rest of its read.)
TEST(ReceiveBlock, ConversionErrorCostsOnlyItsOwnLine)
{
    // The bad DISCONNECT is cut across two reads; its error is reported once the line completes.
    // The RING after it in the same read is still delivered, and "d;RING;2;05" is carried into the
    // third read.
    TReceiver receiver;
    receiver.fMonitor.ReceiveBlock("d;RING;0;0301;0302;\r\nd;DISCONNECT;0;a");
    receiver.fMonitor.ReceiveBlock("bc;\r\nd;RING;1;0301;0302;\r\nd;RING;2;05");
    EXPECT_EQ(receiver.fErrors, QStringList {QStringLiteral("'abc' ist keine gültige ganze Zahl")});
    EXPECT_EQ(receiver.fMonitor.Pending(), QByteArray("d;RING;2;05"));
    receiver.fMonitor.ReceiveBlock("51;0302;\r\n");
    EXPECT_EQ(receiver.fMessages,
              (QList<QByteArray> {"d;RING;0;0301;0302;", "d;RING;1;0301;0302;", "d;RING;2;0551;0302;"}));
}

// One stream with bad lines among good ones, cut into reads of several sizes: every read
// size gives the same events and the same errors, in order. The whole-stream read holds a bad
// line with a valid RING right after it.
const QByteArray kMixedStream = "d;RING;0;0301;0302;SIP0;\r\n"
                                "d;DISCONNECT;0;abc;\r\n"
                                "d;RING;1;0303;0302;SIP0;\r\n"
                                "d;RING;x1;0304;0302;SIP0;\r\n"
                                "d;CONNECT;1;4;0303;\r\n"
    + Bytes("d;CALL;2;4;0302;\0junk;\r\n")
    + "d;DISCONNECT;1;12;\r\n"
      "d;RING;99999999999;0305;0302;\r\n"
      "d;RING;3;0306;0302;SIP0;\r\n"
      "d;DISCONNECT;3;1";

// The lines that must survive: the three with bad numbers are gone, and the CALL line is cut at
// its zero byte. The last DISCONNECT has no line end, so only FlushPending() delivers it.
const QList<QByteArray> kMixedLines = {
    "d;RING;0;0301;0302;SIP0;", "d;RING;1;0303;0302;SIP0;", "d;CONNECT;1;4;0303;", "d;CALL;2;4;0302;",
    "d;DISCONNECT;1;12;",       "d;RING;3;0306;0302;SIP0;", "d;DISCONNECT;3;1"};

class ReceiveMixedStream : public testing::TestWithParam<qsizetype>
{};

// The first line is 26 bytes with its CRLF, so reads of 25 cut between CR and LF and reads of 26
// end exactly at it. Every size must give the same messages and the same three errors in order.
TEST_P(ReceiveMixedStream, EachBadLineCostsOnlyItself)
{
    TReceiver receiver;
    for (qsizetype at = 0; at < kMixedStream.size(); at += GetParam())
        receiver.fMonitor.ReceiveBlock(kMixedStream.mid(at, GetParam()));
    receiver.fMonitor.FlushPending();
    EXPECT_EQ(receiver.fMessages, kMixedLines);
    ASSERT_EQ(receiver.fErrors.size(), 3);
    EXPECT_EQ(receiver.fErrors[0], QStringLiteral("'abc' ist keine gültige ganze Zahl"));
    EXPECT_EQ(receiver.fErrors[1], QStringLiteral("'x1' ist keine gültige ganze Zahl"));
    EXPECT_EQ(receiver.fErrors[2], QStringLiteral("'99999999999' ist keine gültige ganze Zahl"));
    ASSERT_EQ(receiver.fCalls.size(), kMixedLines.size());
    EXPECT_EQ(receiver.fCalls[1].EventType, kEventRing);
    EXPECT_EQ(receiver.fCalls[1].ConnectionID, 1);
    EXPECT_EQ(receiver.fCalls[1].RemoteNumber, QByteArray("0303"));
    // The CALL line cut at its zero byte keeps five fields, too few for a caller number, so
    // RemoteNumber stays empty.
    EXPECT_EQ(receiver.fCalls[3].EventType, kEventCall);
    EXPECT_TRUE(receiver.fCalls[3].RemoteNumber.isEmpty());
    EXPECT_EQ(receiver.fCalls[6].Duration, 1);
}

INSTANTIATE_TEST_SUITE_P(ReadSizes, ReceiveMixedStream, testing::Values(1, 2, 7, 25, 26, 50, 1024),
                         [](const testing::TestParamInfo<qsizetype> &aInfo) {
                             return "Reads" + std::to_string(aInfo.param);
                         });

// The bad line comes first in the read, and the RING after it must still be delivered.
TEST(ReceiveBlock, BadLineFollowedByARingInTheSameRead)
{
    TReceiver receiver;
    receiver.fMonitor.ReceiveBlock("d;DISCONNECT;0;abc;\r\nd;RING;1;0301;0302;SIP0;\r\n");
    EXPECT_EQ(receiver.fErrors, QStringList {QStringLiteral("'abc' ist keine gültige ganze Zahl")});
    ASSERT_EQ(receiver.fCalls.size(), 1);
    EXPECT_EQ(receiver.fCalls[0].EventType, kEventRing);
    EXPECT_EQ(receiver.fCalls[0].RemoteNumber, QByteArray("0301"));
}

TEST(ReceiveBlock, ErrorOfTheHandlerCostsOnlyItsOwnLine)
{
    TReceiver receiver;
    const auto record = receiver.fMonitor.OnCallEvent;
    receiver.fMonitor.OnCallEvent = [&record](TCallMonitor *aSender, TCallEventData aCall, const QByteArray &aMsg) {
        if (aCall.ConnectionID == 1)
            throw TError(QStringLiteral("Fehler im Handler"));
        record(aSender, aCall, aMsg);
    };
    receiver.fMonitor.ReceiveBlock("d;RING;0;0301;0302;\r\nd;RING;1;0301;0302;\r\nd;RING;2;0301;0302;\r\n");
    EXPECT_EQ(receiver.fErrors, QStringList {QStringLiteral("Fehler im Handler")});
    EXPECT_EQ(receiver.fMessages, (QList<QByteArray> {"d;RING;0;0301;0302;", "d;RING;2;0301;0302;"}));
}

// The first FlushPending() delivers the carried RING and clears Pending(). The second finds
// nothing and delivers nothing. Later reads start a fresh line.
TEST(FlushPending, DeliversTheUnfinishedTextOnceAndStartsAfresh)
{
    TReceiver receiver;
    receiver.fMonitor.ReceiveBlock("d;RING;0;0301;0302;\r\nd;RING;1;0301;0302;");
    ASSERT_EQ(receiver.fCalls.size(), 1);
    receiver.fMonitor.FlushPending();
    receiver.fMonitor.FlushPending();
    ASSERT_EQ(receiver.fCalls.size(), 2);
    EXPECT_EQ(receiver.fCalls[1].EventType, kEventRing);
    EXPECT_EQ(receiver.fCalls[1].ConnectionID, 1);
    receiver.fMonitor.ReceiveBlock("d;DISCONNECT;2;5;\r\n");
    EXPECT_EQ(receiver.fMessages,
              (QList<QByteArray> {"d;RING;0;0301;0302;", "d;RING;1;0301;0302;", "d;DISCONNECT;2;5;"}));
}

// Flushing text with a bad number reports the error through OnError instead of throwing. Pending()
// is emptied anyway.
TEST(FlushPending, ConversionErrorGoesToOnError)
{
    TReceiver receiver;
    receiver.fMonitor.ReceiveBlock("d;DISCONNECT;0;abc;");
    receiver.fMonitor.FlushPending();
    EXPECT_TRUE(receiver.fCalls.isEmpty());
    EXPECT_EQ(receiver.fErrors, QStringList {QStringLiteral("'abc' ist keine gültige ganze Zahl")});
    EXPECT_TRUE(receiver.fMonitor.Pending().isEmpty());
}

// the same text cut into reads of several sizes always gives the same lines
struct TReadSize
{
    const char *fName;
    qsizetype fSize;
};

class LineSplitterReads : public testing::TestWithParam<TReadSize>
{};

// Lines come out of Split as their ends arrive. The final "tail" stays in Pending() until Finish()
// returns it and clears it. In "e\0x\0\rf" both zero bytes fall in one line, so only "e" is kept
// and the CR ends that line.
TEST_P(LineSplitterReads, GiveTheLinesOfTheWholeText)
{
    const QByteArray text = "05.03.21 14:07:09;RING;0;0987654321;0123456;SIP0;\r\n"
                            "a\rb\nc\n\rd\r\n\r\n"
        + Bytes("e\0x\0\rf\r\n")
        + "05.03.21 14:09:20;DISCONNECT;0;125;\r\n"
          "tail";
    TLineSplitter splitter;
    QList<QByteArray> lines;
    for (qsizetype at = 0; at < text.size(); at += GetParam().fSize)
        lines += splitter.Split(text.mid(at, GetParam().fSize));
    EXPECT_EQ(splitter.Pending(), QByteArray("tail"));
    lines.append(splitter.Finish());
    EXPECT_EQ(lines,
              (QList<QByteArray> {"05.03.21 14:07:09;RING;0;0987654321;0123456;SIP0;", "a", "b", "c", "", "d", "", "e",
                                  "f", "05.03.21 14:09:20;DISCONNECT;0;125;", "tail"}));
    EXPECT_TRUE(splitter.Pending().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, LineSplitterReads,
                         testing::Values(TReadSize {"OneByte", 1}, TReadSize {"TwoBytes", 2},
                                         TReadSize {"SevenBytes", 7}, TReadSize {"JustShortOfALine", 50},
                                         TReadSize {"ALineAndABit", 53}, TReadSize {"WholeText", 1024}),
                         [](const testing::TestParamInfo<TReadSize> &aInfo) { return std::string(aInfo.param.fName); });

// A bound of 4 makes the cut easy to follow: "ab" waits, "ab" plus "cdefghij" gives "abcd" and
// "efgh" and leaves "ij". The next CRLF ends "ijk".
TEST(LineSplitter, RunWithoutLineEndIsCutAtTheBound)
{
    TLineSplitter splitter(4);
    EXPECT_EQ(splitter.Split("ab"), QList<QByteArray>());
    EXPECT_EQ(splitter.Split("cdefghij"), (QList<QByteArray> {"abcd", "efgh"}));
    EXPECT_EQ(splitter.Pending(), QByteArray("ij"));
    EXPECT_EQ(splitter.Split("k\r\n"), QList<QByteArray> {"ijk"});
}
