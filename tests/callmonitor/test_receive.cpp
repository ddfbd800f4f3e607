#include <gtest/gtest.h>

#include <QStringList>

#include "TBytes.h"
#include "TCallMonitor.h"
#include "TLineSplitter.h"

namespace {

const QByteArray kRing = "12.12.26 20:34:10;RING;0;0301234567;987654;SIP0;\r\n";

// a monitor without a socket, fed read by read, and what it handed out
struct TReceiver
{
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

struct TReadsCase
{
    const char *fName;
    QList<QByteArray> fReads;
    QList<QByteArray> fLines;
    QByteArray fPending;
};

class ReceiveReads : public testing::TestWithParam<TReadsCase>
{
};

TEST_P(ReceiveReads, DeliversTheCompletedLinesAndCarriesTheRest)
{
    TReceiver receiver;
    for (const QByteArray &read : GetParam().fReads)
        receiver.fMonitor.ReceiveBlock(read);
    EXPECT_EQ(receiver.fMessages, GetParam().fLines);
    EXPECT_EQ(receiver.fMonitor.Pending(), GetParam().fPending);
    EXPECT_TRUE(receiver.fErrors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiveReads,
    testing::Values(
        TReadsCase{"LineInOneRead", {"d;RING;0;0301;0302;\r\n"}, {"d;RING;0;0301;0302;"}, ""},
        TReadsCase{"LineOverThreeReads", {"d;RI", "NG;0;03", "01;0302;\r\n"}, {"d;RING;0;0301;0302;"}, ""},
        TReadsCase{"UnfinishedEndWaits", {"a\r\nb\r\nc"}, {"a", "b"}, "c"},
        TReadsCase{"CarriedTextStartsTheNextLine", {"a\r\nb", "c\r\nd"}, {"a", "bc"}, "d"},
        TReadsCase{"CrLfCutBetweenReads", {"a\r", "\nb\r\n"}, {"a", "b"}, ""},
        TReadsCase{"LfCrCutBetweenReadsIsTwoLineEnds", {"a\n", "\rb\r\n"}, {"a", "", "b"}, ""},
        TReadsCase{"EmptyLineCutBetweenReads", {"a\r\n\r", "\n"}, {"a", ""}, ""},
        TReadsCase{"BoundInOneRead", {QByteArray(1024, 'x')}, {QByteArray(1024, 'x')}, ""},
        TReadsCase{"CarriedTextReachesTheBound", {QByteArray(1000, 'x'), QByteArray(100, 'x') + "\r\n"},
                   {QByteArray(1024, 'x'), QByteArray(76, 'x')}, ""},
        TReadsCase{"BelowTheBoundIsCarried", {QByteArray(1023, 'x')}, {}, QByteArray(1023, 'x')},
        TReadsCase{"ZeroByteEndsTheCarriedLine", {"d;RING;0;0301", Bytes("234;0302;\0d;RING;1;\r\n")},
                   {"d;RING;0;0301234;0302;"}, ""},
        TReadsCase{"ZeroByteRightAfterCarriedText", {"abc", Bytes("\0def\r\n")}, {"abc"}, ""},
        TReadsCase{"NothingCarriedPastAZeroByte", {"ab", Bytes("c\0de"), "f\r\n"}, {"abc", "f"}, ""}),
    [](const testing::TestParamInfo<TReadsCase> &aInfo) { return std::string(aInfo.param.fName); });

TEST(ReceiveBlock, ConversionErrorDropsTheRestOfItsReadWithTheUnfinishedEnd)
{
    TReceiver receiver;
    receiver.fMonitor.ReceiveBlock("d;RING;0;0301;0302;\r\nd;DISCONNECT;0;a");
    receiver.fMonitor.ReceiveBlock("bc;\r\nd;RING;1;0301;0302;\r\nd;RING;2;05");
    EXPECT_EQ(receiver.fErrors, QStringList{QStringLiteral("'abc' ist keine gültige ganze Zahl")});
    EXPECT_TRUE(receiver.fMonitor.Pending().isEmpty());
    receiver.fMonitor.ReceiveBlock("51;0302;\r\n");
    EXPECT_EQ(receiver.fMessages, (QList<QByteArray>{"d;RING;0;0301;0302;", "51;0302;"}));
}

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
              (QList<QByteArray>{"d;RING;0;0301;0302;", "d;RING;1;0301;0302;", "d;DISCONNECT;2;5;"}));
}

TEST(FlushPending, ConversionErrorGoesToOnError)
{
    TReceiver receiver;
    receiver.fMonitor.ReceiveBlock("d;DISCONNECT;0;abc;");
    receiver.fMonitor.FlushPending();
    EXPECT_TRUE(receiver.fCalls.isEmpty());
    EXPECT_EQ(receiver.fErrors, QStringList{QStringLiteral("'abc' ist keine gültige ganze Zahl")});
    EXPECT_TRUE(receiver.fMonitor.Pending().isEmpty());
}

// the same text cut into reads of several sizes always gives the same lines
struct TReadSize
{
    const char *fName;
    qsizetype fSize;
};

class LineSplitterReads : public testing::TestWithParam<TReadSize>
{
};

TEST_P(LineSplitterReads, GiveTheLinesOfTheWholeText)
{
    const QByteArray text = "05.03.21 14:07:09;RING;0;0987654321;0123456;SIP0;\r\n"
                            "a\rb\nc\n\rd\r\n\r\n"
                            "05.03.21 14:09:20;DISCONNECT;0;125;\r\n"
                            "tail";
    TLineSplitter splitter;
    QList<QByteArray> lines;
    for (qsizetype at = 0; at < text.size(); at += GetParam().fSize)
        lines += splitter.Split(text.mid(at, GetParam().fSize));
    EXPECT_EQ(splitter.Pending(), QByteArray("tail"));
    lines.append(splitter.Finish());
    EXPECT_EQ(lines, (QList<QByteArray>{"05.03.21 14:07:09;RING;0;0987654321;0123456;SIP0;", "a", "b", "c", "",
                                        "d", "", "05.03.21 14:09:20;DISCONNECT;0;125;", "tail"}));
    EXPECT_TRUE(splitter.Pending().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LineSplitterReads,
    testing::Values(TReadSize{"OneByte", 1}, TReadSize{"TwoBytes", 2}, TReadSize{"SevenBytes", 7},
                    TReadSize{"JustShortOfALine", 50}, TReadSize{"ALineAndABit", 53},
                    TReadSize{"WholeText", 1024}),
    [](const testing::TestParamInfo<TReadSize> &aInfo) { return std::string(aInfo.param.fName); });

TEST(LineSplitter, RunWithoutLineEndIsCutAtTheBound)
{
    TLineSplitter splitter(4);
    EXPECT_EQ(splitter.Split("ab"), QList<QByteArray>());
    EXPECT_EQ(splitter.Split("cdefghij"), (QList<QByteArray>{"abcd", "efgh"}));
    EXPECT_EQ(splitter.Pending(), QByteArray("ij"));
    EXPECT_EQ(splitter.Split("k\r\n"), QList<QByteArray>{"ijk"});
}
