/*
 * Checks the parsing that runs without a socket: callmonitor::ParseCallLine on single lines,
 * platform::SplitLines on whole blocks, and TCallMonitor::ParseData, which splits a block and
 * hands every line to OnCallEvent. ParseData keeps nothing between calls, so a line cut across two
 * blocks arrives as two pieces. A conversion error thrown by the parser ends the block at that
 * line. The Deliver helper and the local lambdas record every call together with its raw text.
 */
#include <gtest/gtest.h>

#include "TCallMonitor.h"
#include "TError.h"
#include "TLineSplitter.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TTestData.h"

namespace {

struct TDelivered
{
    TCallEventData fCall;
    QByteArray fMsg;
};

// Sets a recording OnCallEvent on the monitor, then feeds each block to ParseData in order. The
// returned list is valid only until the monitor fires again, since the handler captures it by
// reference.
QList<TDelivered> Deliver(TCallMonitor &aMonitor, const QList<QByteArray> &aBlocks)
{
    QList<TDelivered> delivered;
    aMonitor.OnCallEvent = [&delivered](TCallMonitor *, TCallEventData aCall, const QByteArray &aMsg) {
        delivered.append({aCall, aMsg});
    };
    for (const QByteArray &block : aBlocks)
        aMonitor.ParseData(block);
    return delivered;
}

} // namespace

// One line and the fields it must produce; fName names the instantiated test.
struct TLineCase
{
    const char *fName;
    QByteArray fLine;
    TCallEventData fExpected;
};

class ParseLine : public testing::TestWithParam<TLineCase>
{};

// Compares every field, so a field the line does not supply must stay at its empty or zero
// default.
TEST_P(ParseLine, FillsExactlyTheFieldsTheLineSupplies)
{
    const TCallEventData got = callmonitor::ParseCallLine(GetParam().fLine);
    const TCallEventData &want = GetParam().fExpected;
    EXPECT_EQ(got.DateTime, want.DateTime);
    EXPECT_EQ(got.EventType, want.EventType);
    EXPECT_EQ(got.ConnectionID, want.ConnectionID);
    EXPECT_EQ(got.RemoteNumber, want.RemoteNumber);
    EXPECT_EQ(got.LocalNumber, want.LocalNumber);
    EXPECT_EQ(got.Extension, want.Extension);
    EXPECT_EQ(got.Duration, want.Duration);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseLine,
    testing::Values(
        TLineCase {"Call",
                   "05.03.21 14:07:09;CALL;0;4;0123456;0987654321;",
                   {"05.03.21 14:07:09", kEventCall, 0, "0987654321", "0123456", "4", 0}},
        TLineCase {"Ring",
                   "05.03.21 14:07:09;RING;0;0987654321;0123456;",
                   {"05.03.21 14:07:09", kEventRing, 0, "0987654321", "0123456", "", 0}},
        TLineCase {"RingWithLineType",
                   "12.12.26 20:34:10;RING;1;0301234567;987654;SIP0;",
                   {"12.12.26 20:34:10", kEventRing, 1, "0301234567", "987654", "", 0}},
        TLineCase {"Connect",
                   "05.03.21 14:07:15;CONNECT;0;4;0987654321;",
                   {"05.03.21 14:07:15", kEventConnect, 0, "0987654321", "", "4", 0}},
        TLineCase {"Disconnect",
                   "05.03.21 14:09:20;DISCONNECT;0;125;",
                   {"05.03.21 14:09:20", kEventDisconnect, 0, "", "", "", 125}},
        TLineCase {"WithheldNumber", "d;RING;2;;987654;SIP1;", {"d", kEventRing, 2, "", "987654", "", 0}},
        TLineCase {"LowerCaseKeyword", "d;ring;7;0301;0302;", {"d", kEventUnknown, 7, "", "", "", 0}},
        TLineCase {"BlankBeforeKeyword", "d; RING;7;0301;0302;", {"d", kEventUnknown, 7, "", "", "", 0}},
        TLineCase {"RingWithFourFields", "d;RING;3;0301;", {"d", kEventRing, 3, "", "", "", 0}},
        TLineCase {"CallWithFiveFields", "d;CALL;3;4;0123;", {"d", kEventCall, 3, "", "", "", 0}},
        TLineCase {"TwoFields", "x;y;", {"", kEventUnknown, 0, "", "", "", 0}},
        TLineCase {"EmptyLine", "", {"", kEventUnknown, 0, "", "", "", 0}},
        TLineCase {"BlanksAroundTheLine", " \t d;RING;0;0301;0302; \x01", {"d", kEventRing, 0, "0301", "0302", "", 0}},
        TLineCase {"FieldsAreNotTrimmed", "d;RING;0; 0301 ;0302;", {"d", kEventRing, 0, " 0301 ", "0302", "", 0}},
        TLineCase {"LastFieldWithoutSemicolon", "d;RING;0;0301;0302", {"d", kEventRing, 0, "0301", "0302", "", 0}},
        TLineCase {"HexadecimalIds", "d;DISCONNECT;$A;0x10;", {"d", kEventDisconnect, 10, "", "", "", 16}},
        TLineCase {"LeadingBlankInNumberField", "d;DISCONNECT;  5;  7;", {"d", kEventDisconnect, 5, "", "", "", 7}},
        TLineCase {
            "WindowsBytesKept", "d\xe4;RING;0;\x80\xff;0302;", {"d\xe4", kEventRing, 0, "\x80\xff", "0302", "", 0}}),
    [](const testing::TestParamInfo<TLineCase> &aInfo) { return std::string(aInfo.param.fName); });

// A line whose number field must fail to convert; fName names the instantiated test.
struct TBadNumberCase
{
    const char *fName;
    QByteArray fLine;
};

class ParseLineFailure : public testing::TestWithParam<TBadNumberCase>
{};

TEST_P(ParseLineFailure, RaisesTheConversionError)
{
    try {
        callmonitor::ParseCallLine(GetParam().fLine);
        FAIL() << "no conversion error";
    } catch (const TConvertError &error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("ist keine gültige ganze Zahl")));
    }
}

// A trailing blank or an empty id fails, while a leading blank is accepted. 4294967296 is 2^32 and
// does not fit. An unknown keyword still has its id field converted, so "x" fails there too.
INSTANTIATE_TEST_SUITE_P(Cases, ParseLineFailure,
                         testing::Values(TBadNumberCase {"LettersInDuration", "d;DISCONNECT;0;abc;"},
                                         TBadNumberCase {"TrailingBlankInId", "d;RING;0 ;0301;0302;"},
                                         TBadNumberCase {"EmptyId", "d;RING;;0301;0302;"},
                                         TBadNumberCase {"IdBeyond32Bits", "d;CONNECT;4294967296;4;0301;"},
                                         TBadNumberCase {"IdOfUnknownKeyword", "d;HELLO;x;"}),
                         [](const testing::TestParamInfo<TBadNumberCase> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

// CR, LF and CRLF each end a line, while LF followed by CR is two line ends. Final text without a
// line end is still a line, but empty input gives no lines. A zero byte ends the whole block: "b"
// before it is kept and all that follows is dropped. With nothing before the zero byte, no line
// comes out.
TEST(SplitLines, BreaksAndTheZeroByte)
{
    EXPECT_EQ(platform::SplitLines(QByteArray("")), QList<QByteArray>());
    EXPECT_EQ(platform::SplitLines(QByteArray("a\r\n")), QList<QByteArray> {"a"});
    EXPECT_EQ(platform::SplitLines(QByteArray("\r\n")), QList<QByteArray> {""});
    EXPECT_EQ(platform::SplitLines(QByteArray("a\r\n\r\nb")), (QList<QByteArray> {"a", "", "b"}));
    EXPECT_EQ(platform::SplitLines(QByteArray("a\rb\nc\n\rd")), (QList<QByteArray> {"a", "b", "c", "", "d"}));
    EXPECT_EQ(platform::SplitLines(QByteArray("a\r\nb\0c\r\nd", 9)), (QList<QByteArray> {"a", "b"}));
    EXPECT_EQ(platform::SplitLines(QByteArray("\0a\r\n", 4)), QList<QByteArray>());
}

// The empty line between CRLFs is still delivered, as kEventUnknown with an empty message. The
// message keeps the blanks around the CONNECT line, while the parser trims them.
TEST(ParseData, DeliversEveryLineInOrderWithItsRawText)
{
    TCallMonitor monitor;
    const QByteArray block = "05.03.21 14:07:09;CALL;0;4;0123456;0987654321;\r\n"
                             "05.03.21 14:07:09;RING;0;0987654321;0123456;\r\n"
                             "\r\n"
                             "  05.03.21 14:07:15;CONNECT;0;4;0987654321;  \r\n"
                             "05.03.21 14:09:20;DISCONNECT;0;125;\r\n";
    const QList<TDelivered> delivered = Deliver(monitor, {block});
    ASSERT_EQ(delivered.size(), 5);
    EXPECT_EQ(delivered[0].fCall.EventType, kEventCall);
    EXPECT_EQ(delivered[1].fCall.EventType, kEventRing);
    EXPECT_EQ(delivered[2].fCall.EventType, kEventUnknown);
    EXPECT_EQ(delivered[2].fMsg, QByteArray());
    EXPECT_EQ(delivered[3].fCall.EventType, kEventConnect);
    EXPECT_EQ(delivered[3].fMsg, QByteArray("  05.03.21 14:07:15;CONNECT;0;4;0987654321;  "));
    EXPECT_EQ(delivered[4].fCall.Duration, 125);
}

// Called directly, ParseData lets the TConvertError escape. Lines before the bad one have already
// been delivered; the line after it in the same block never is.
TEST(ParseData, ConversionFailureStopsTheBlockAtThatLine)
{
    TCallMonitor monitor;
    QList<TDelivered> delivered;
    monitor.OnCallEvent = [&delivered](TCallMonitor *, TCallEventData aCall, const QByteArray &aMsg) {
        delivered.append({aCall, aMsg});
    };
    EXPECT_THROW(monitor.ParseData("d;RING;0;0301;0302;\r\nd;DISCONNECT;0;abc;\r\nd;DISCONNECT;1;5;\r\n"),
                 TConvertError);
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered[0].fCall.EventType, kEventRing);
}

// the same stream cut into blocks of several sizes: every block is parsed on its own, so a
// cut line comes as two pieces, and a piece that starts inside a field may put text where a
// number belongs, which stops its block
struct TBlockCase : TNamedRow<TBlockCase>
{
    // Bytes per block handed to ParseData.
    int fSize;
    QByteArray fMessages; ///< the delivered texts, each followed by "|"
    QByteArray fTypes;    ///< the delivered event types: C, R, N, D, or "-" for not recognised
    int fFailures;        ///< blocks that stopped at a conversion error
};

class BlockCuts : public testing::TestWithParam<TBlockCase>
{};

// Each block is parsed on its own. A failing block is counted and the loop goes on with the next
// block, so later blocks still deliver.
TEST_P(BlockCuts, DeliverThePiecesOfEachBlock)
{
    const QByteArray stream = TestData(QStringLiteral("callmonitor_ring_connect_disconnect.txt"));
    TCallMonitor monitor;
    QList<TDelivered> delivered;
    monitor.OnCallEvent = [&delivered](TCallMonitor *, TCallEventData aCall, const QByteArray &aMsg) {
        delivered.append({aCall, aMsg});
    };
    int failures = 0;
    for (qsizetype at = 0; at < stream.size(); at += GetParam().fSize) {
        try {
            monitor.ParseData(stream.mid(at, GetParam().fSize));
        } catch (const TConvertError &) {
            ++failures;
        }
    }
    QByteArray messages;
    QByteArray types;
    for (const TDelivered &item : delivered) {
        messages += item.fMsg + '|';
        // Indexes the string by event type, so kEventUnknown is 0 and kEventDisconnect is 4 for
        // the letters to line up.
        types += "-CRND"[item.fCall.EventType];
    }
    EXPECT_EQ(messages, GetParam().fMessages);
    EXPECT_EQ(types, GetParam().fTypes);
    EXPECT_EQ(failures, GetParam().fFailures);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BlockCuts,
    testing::Values(
        // every byte a line of its own, CR and LF each an empty one
        TBlockCase {"OneByte", 1,
                    "0|5|.|0|3|.|2|1| "
                    "|1|4|:|0|7|:|0|9|;|R|I|N|G|;|0|;|0|9|8|7|6|5|4|3|2|1|;|0|1|2|3|4|5|6|;|S|I|P|0|;|||0|5|.|0|3|.|2|"
                    "1| |1|4|:|0|7|:|1|5|;|C|O|N|N|E|C|T|;|0|;|4|;|0|9|8|7|6|5|4|3|2|1|;|||0|5|.|0|3|.|2|1| "
                    "|1|4|:|0|9|:|2|0|;|D|I|S|C|O|N|N|E|C|T|;|0|;|1|2|5|;|||",
                    QByteArray(131, '-'), 0},
        TBlockCase {"SevenBytes", 7,
                    "05.03.2|1 14:07|:09;RIN|G;0;098|7654321|;012345|6;SIP0;||05.03|.21 14:|07:15;C|ONNECT;|0;4;098|"
                    "7654321|;|05.0|3.21 14|:09:20;|DISCONN|ECT;0;1|25;|",
                    "---------------------", 0},
        // the first block ends between CR and LF, so the LF starts the next one with an empty line
        TBlockCase {"FiftyBytes", 50,
                    "05.03.21 14:07:09;RING;0;0987654321;0123456;SIP0;||05.03.21 14:07:15;CONNECT;0;4;0987654321;|"
                    "05.03.|21 14:09:20;DISCONNECT;0;125;|",
                    "R-N-D", 0},
        TBlockCase {"FiftyOneBytes", 51,
                    "05.03.21 14:07:09;RING;0;0987654321;0123456;SIP0;|05.03.21 14:07:15;CONNECT;0;4;0987654321;|"
                    "05.03.21| 14:09:20;DISCONNECT;0;125;|",
                    "RN-D", 0},
        TBlockCase {"WholeStream", 1024,
                    "05.03.21 14:07:09;RING;0;0987654321;0123456;SIP0;|05.03.21 14:07:15;CONNECT;0;4;0987654321;|"
                    "05.03.21 14:09:20;DISCONNECT;0;125;|",
                    "RND", 0}),
    [](const testing::TestParamInfo<TBlockCase> &aInfo) { return std::string(aInfo.param.fName); });
