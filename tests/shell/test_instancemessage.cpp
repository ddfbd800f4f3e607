// The hand-over message between two starts of tonwacht: every message read back the same
// whether its bytes come at once or in small blocks, and what is not one small whole message
// refused as early as its bytes show it.

#include <gtest/gtest.h>

#include "TInstanceMessage.h"
#include "TNamedRow.h"
#include "TPrintTo.h"

namespace {

using TState = TInstanceMessage::TState;

QByteArray Header(quint32 aLength)
{
    QByteArray header("TWA1");
    for (int shift = 24; shift >= 0; shift -= 8)
        header += char((aLength >> shift) & 0xFF);
    return header;
}

struct TMessageRow : TNamedRow<TMessageRow>
{
    QByteArray Bytes;
    TState AfterBytes; ///< the state once every byte was added
    TState AtEnd;      ///< the state once the stream ended
    QStringList Arguments;
};

class InstanceMessage : public testing::TestWithParam<TMessageRow>
{};

TEST_P(InstanceMessage, ReadsTheSameInBlocksOfEverySize)
{
    const TMessageRow &row = GetParam();
    for (const int block : {1, 2, 3, 7, 4096}) {
        TInstanceMessage message;
        for (qsizetype at = 0; at < row.Bytes.size(); at += block)
            message.Add(row.Bytes.mid(at, block));
        EXPECT_EQ(message.State(), row.AfterBytes) << "blocks of " << block;
        EXPECT_EQ(message.End(), row.AtEnd) << "blocks of " << block;
        EXPECT_EQ(message.Arguments(), row.Arguments) << "blocks of " << block;
        EXPECT_EQ(message.Error().isEmpty(), row.AtEnd != TState::Bad) << "blocks of " << block;
    }
}

const QString kLongest(TInstanceMessage::kMaxPayload - 1, u'a');

const TMessageRow kMessageRows[] = {
    {"NoArguments", TInstanceMessage::Encode({}), TState::Complete, TState::Complete, {}},
    {"OneEmptyArgument", TInstanceMessage::Encode({QString()}), TState::Complete, TState::Complete, {QString()}},
    {"TrayAndUmlauts",
     TInstanceMessage::Encode({QStringLiteral("/tray"), QStringLiteral("Grüße")}),
     TState::Complete,
     TState::Complete,
     {QStringLiteral("/tray"), QStringLiteral("Grüße")}},
    {"LongestPayload", TInstanceMessage::Encode({kLongest}), TState::Complete, TState::Complete, {kLongest}},
    {"CutInTheHeader", Header(6).left(5), TState::Incomplete, TState::Bad, {}},
    {"CutInThePayload",
     TInstanceMessage::Encode({QStringLiteral("/tray")}).chopped(2),
     TState::Incomplete,
     TState::Bad,
     {}},
    // refused from the header alone, without waiting for the bytes it announces
    {"LengthAboveTheBound", Header(TInstanceMessage::kMaxPayload + 1), TState::Bad, TState::Bad, {}},
    {"LengthOfFourGigabytes", Header(0xFFFFFFFF) + "x", TState::Bad, TState::Bad, {}},
    {"OtherMagic", QByteArray("GET / HTTP/1.0\r\n\r\n"), TState::Bad, TState::Bad, {}},
    {"BytesAfterTheMessage", TInstanceMessage::Encode({QStringLiteral("/tray")}) + "x", TState::Bad, TState::Bad, {}},
    {"ArgumentWithoutItsZero", Header(3) + "abc", TState::Bad, TState::Bad, {}},
    {"NotUtf8", Header(3) + "\xFF" + QByteArray(1, '\0') + QByteArray(1, '\0'), TState::Bad, TState::Bad, {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, InstanceMessage, testing::ValuesIn(kMessageRows),
                         [](const testing::TestParamInfo<TMessageRow> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

TEST(InstanceMessageEncode, LeavesOutWhatTheReaderWouldRefuse)
{
    // a command line longer than a message may be still hands over its leading arguments
    const QString huge(TInstanceMessage::kMaxPayload, u'x');
    TInstanceMessage message;
    EXPECT_EQ(message.Add(TInstanceMessage::Encode({QStringLiteral("/tray"), huge, QStringLiteral("z")})),
              TState::Complete);
    EXPECT_EQ(message.Arguments(), QStringList {QStringLiteral("/tray")});
}

} // namespace
