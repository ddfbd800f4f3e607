// The router's answering machines over TR-064 against the simulated router: the messages of
// the machines switched on, newest first and bounded, lists that are no message list refused,
// recordings that must be WAV files within their bound, and marking and deleting.

#include <gtest/gtest.h>

#include "TRouterTestSupport.h"

#include <QTemporaryDir>

#include "TAnsweringMachine.h"
#include "TError.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TTr64Client.h"
#include "TTr64Sim.h"
#include "TWebSim.h"

namespace {

// MessageOf reads the whole list again on every call, so it reflects the simulator's state at that
// moment.
class AnsweringMachineTest : public TTr64SimTest
{
protected:
    // the one message of machine aTam with aIndex as read
    router::TTamMessage MessageOf(int aTam, int aIndex)
    {
        // The search matches machine and index together, because the same index appears on
        // different machines.
        for (const router::TTamMessage &message : router::ReadTamMessages(*fClient).Messages)
            if (message.Tam == aTam && message.Index == aIndex)
                return message;
        // ADD_FAILURE is used here because FAIL works only in void functions. The empty message it
        // returns lets the caller go on and fail on its own checks.
        ADD_FAILURE() << "no message " << aTam << ":" << aIndex;
        return {};
    }
};

} // namespace

TEST_F(AnsweringMachineTest, ReadsTheMessagesOfTheMachinesSwitchedOnNewestFirst)
{
    // Machines 0 and 2 are switched on and machine 1 is off. Machine 0 keeps the messages the
    // simulator starts with.
    fSim.Tam().SetTams({{0, "Anrufbeantworter", true}, {1, "Büro", false}, {2, "Zweitnummer", true}});
    // a name with markup stays text
    fSim.Tam().SetMessages(2, {{5, "0891111", "Müller <b>&</b>", "14.12.26 07:30", "0:03", true}});
    const router::TTamMessages read = router::ReadTamMessages(*fClient);

    ASSERT_EQ(read.Tams.size(), 3);
    EXPECT_EQ(read.Tams.at(1).Name, QStringLiteral("Büro"));
    EXPECT_FALSE(read.Tams.at(1).Enabled);
    EXPECT_TRUE(read.Notes.isEmpty()) << read.Notes.join(u'\n').toStdString();
    EXPECT_EQ(read.LeftOut, 0);
    // machine 1 is off: its message is not asked for
    ASSERT_EQ(read.Messages.size(), 4);
    QStringList order;
    for (const router::TTamMessage &message : read.Messages)
        order.append(QString::number(message.Tam) + u':' + QString::number(message.Index));
    // Machine 2's message, dated 14.12.26, leads, followed by machine 0's messages in the order 2,
    // 1, 0.
    EXPECT_EQ(
        order,
        QStringList({QStringLiteral("2:5"), QStringLiteral("0:2"), QStringLiteral("0:1"), QStringLiteral("0:0")}));

    const router::TTamMessage &first = read.Messages.at(0);
    EXPECT_EQ(first.Name, QStringLiteral("Müller <b>&</b>"));
    EXPECT_EQ(first.Number, QStringLiteral("0891111"));
    // The text 0:03 is read as hours and minutes, so 3 × 60 gives 180 seconds.
    EXPECT_EQ(first.DurationSeconds, 180);
    // The two-digit year 26 in 14.12.26 is read as 2026.
    EXPECT_EQ(first.Date, QDateTime(QDate(2026, 12, 14), QTime(7, 30)));
    EXPECT_TRUE(first.New);
    // Called is not part of the row given to SetMessages, so 987654 comes from the simulator.
    EXPECT_EQ(first.Called, QStringLiteral("987654"));
    EXPECT_EQ(first.Path, QStringLiteral("/download.lua?path=/data/tam/rec/rec.2.005"));
    // The recording URL carries the session id the simulator issued, which a later download uses.
    EXPECT_TRUE(first.RecordingUrl.contains(QStringLiteral("sid=") + QString::fromUtf8(fSim.SessionId())));

    const router::TTamMessage &heard = read.Messages.at(2);
    EXPECT_FALSE(heard.New);
    EXPECT_EQ(heard.Number, QStringLiteral("01701234567"));
    EXPECT_TRUE(heard.Name.isEmpty());
    // withheld
    EXPECT_TRUE(read.Messages.at(3).Number.isEmpty());
}

TEST_F(AnsweringMachineTest, NoMachineSwitchedOnGivesNoMessages)
{
    // With machine 0 off, no machine is on, so no message is read. The list of machines still
    // comes back with both.
    fSim.Tam().SetEnabled(0, false);
    const router::TTamMessages read = router::ReadTamMessages(*fClient);
    EXPECT_TRUE(read.Messages.isEmpty());
    EXPECT_EQ(read.Tams.size(), 2);
}

TEST_F(AnsweringMachineTest, KeepsTheNewestMessagesUpToTheBoundAndSaysHowManyWereLeftOut)
{
    fSim.Tam().SetEnabled(1, true);
    QList<TSimTamMessage> first;
    QList<TSimTamMessage> second;
    // 300 on each machine, one a minute, machine 1's the later ones
    const QDateTime start(QDate(2026, 12, 1), QTime(8, 0));
    // Every other message of machine 0 is new. Machine 1's messages start 300 minutes later, so
    // each of them is newer than every message of machine 0.
    for (int i = 0; i < 300; ++i) {
        first.append({i, "030" + QByteArray::number(i), "",
                      start.addSecs(60 * i).toString(QStringLiteral("dd.MM.yy hh:mm")).toUtf8(), "0:01", i % 2 == 0});
        second.append({i, "040" + QByteArray::number(i), "",
                       start.addSecs(60 * (300 + i)).toString(QStringLiteral("dd.MM.yy hh:mm")).toUtf8(), "0:01",
                       false});
    }
    fSim.Tam().SetMessages(0, first);
    fSim.Tam().SetMessages(1, second);
    const router::TTamMessages read = router::ReadTamMessages(*fClient);
    // There are 600 messages in all, and 100 are left out. Those kept are machine 1's 300 and
    // machine 0's newest 200, indices 299 down to 100.
    ASSERT_EQ(read.Messages.size(), router::kMaxTamMessages);
    EXPECT_EQ(read.LeftOut, 100);
    EXPECT_EQ(read.Messages.first().Tam, 1);
    EXPECT_EQ(read.Messages.first().Index, 299);
    // the oldest kept: machine 0's message 100
    EXPECT_EQ(read.Messages.last().Tam, 0);
    EXPECT_EQ(read.Messages.last().Index, 100);
    ASSERT_EQ(read.Notes.size(), 1);
    // The single note names both the total read and the number left out.
    EXPECT_TRUE(read.Notes.first().contains(QStringLiteral("600"))) << read.Notes.first().toStdString();
    EXPECT_TRUE(read.Notes.first().contains(QStringLiteral("100"))) << read.Notes.first().toStdString();
}

TEST_F(AnsweringMachineTest, FieldsNotUnderstoodAreNotedAndLeftEmpty)
{
    // The first message's index x is no number, so that message is dropped. Its index, the date
    // gestern and the duration lang give three notes. The kept message gets an invalid date and a
    // duration of -1.
    fSim.Tam().SetMessageListXml(0,
                                 "<Root><Message><Index>x</Index></Message>"
                                 "<Message><Index>4</Index><Date>gestern</Date><Duration>lang</Duration>"
                                 "<New>1</New><Number>030</Number></Message></Root>");
    const router::TTamMessages read = router::ReadTamMessages(*fClient);
    ASSERT_EQ(read.Messages.size(), 1);
    EXPECT_FALSE(read.Messages.first().Date.isValid());
    EXPECT_EQ(read.Messages.first().DurationSeconds, -1);
    EXPECT_EQ(read.Notes.size(), 3) << read.Notes.join(u'\n').toStdString();
}

struct TBadListRow : TNamedRow<TBadListRow>
{
    QByteArray Xml;
    const char *Excerpt; ///< words the error's message holds
};

class BadMessageList : public AnsweringMachineTest, public ::testing::WithParamInterface<TBadListRow>
{};

TEST_P(BadMessageList, IsRefusedWithAClearXmlError)
{
    // Only machine 0's list is replaced, and the error must name that list by its machine.
    fSim.Tam().SetMessageListXml(0, GetParam().Xml);
    try {
        router::ReadTamMessages(*fClient);
        FAIL() << "no error";
    } catch (const TXmlError &error) {
        EXPECT_TRUE(error.Message().contains(QString::fromUtf8(GetParam().Excerpt))) << error.Message().toStdString();
        EXPECT_TRUE(error.Message().contains(QStringLiteral("Nachrichtenliste von Anrufbeantworter 0")))
            << error.Message().toStdString();
    }
}

// Text that is no XML, and XML cut short, fail in the parser. Well-formed XML with the wrong root
// name fails afterwards, with both names quoted.
INSTANTIATE_TEST_SUITE_P(
    AnsweringMachine, BadMessageList,
    ::testing::Values(TBadListRow {"NoXml", "Keine Nachrichten hier", "XML-Fehler"},
                      TBadListRow {"CutXml", "<Root><Message><Index>1</Index>", "XML-Fehler"},
                      TBadListRow {"WrongRoot", "<root><Call><Id>1</Id></Call></root>", "„root“ statt „Root“"}),
    [](const ::testing::TestParamInfo<TBadListRow> &aInfo) { return std::string(aInfo.param.fName); });

TEST_F(AnsweringMachineTest, DownloadsTheRecordingAsAWavFile)
{
    const router::TTamMessage message = MessageOf(0, 2);
    // No bound is passed here. The simulator's recording must arrive unchanged, equal to
    // TTamSim::Wav(400), after exactly one download.
    const QByteArray wav = router::DownloadTamMessage(*fClient, message);
    EXPECT_EQ(wav, TTamSim::Wav(400));
    EXPECT_TRUE(router::IsWav(wav));
    EXPECT_EQ(fSim.Tam().Downloads(), 1);
}

TEST_F(AnsweringMachineTest, ARecordingThatIsNoWavIsRefused)
{
    // An HTML page in place of the recording arrives but fails the WAV check, and the error kind
    // is NotTr64.
    fSim.Tam().SetRecording(0, 2, "<html><body>Fehler</body></html>");
    const router::TTamMessage message = MessageOf(0, 2);
    try {
        router::DownloadTamMessage(*fClient, message);
        FAIL() << "no error";
    } catch (const TTr64Error &error) {
        EXPECT_EQ(error.Kind(), TTr64Error::TKind::NotTr64);
        EXPECT_TRUE(error.Message().contains(QStringLiteral("keine WAV-Datei"))) << error.Message().toStdString();
    }
}

TEST_F(AnsweringMachineTest, ARecordingOverTheBoundIsRefused)
{
    fSim.Tam().SetRecording(0, 2, TTamSim::Wav(2000));
    const router::TTamMessage message = MessageOf(0, 2);
    try {
        // The bound of 10000 is below the size of TTamSim::Wav(2000). The refusal is reported as
        // Unreachable, not as NotTr64.
        router::DownloadTamMessage(*fClient, message, 10000);
        FAIL() << "no error";
    } catch (const TTr64Error &error) {
        EXPECT_EQ(error.Kind(), TTr64Error::TKind::Unreachable) << error.Message().toStdString();
    }
}

TEST_F(AnsweringMachineTest, MarkAndDeleteReachTheRouter)
{
    // true marks the message as heard, so New turns false, and false makes it new again. Machine
    // 0's list holds indices 2, 1, 0 in that order, so at(0) is index 2 and at(1) is index 1.
    router::MarkTamMessage(*fClient, 0, 2, true);
    EXPECT_FALSE(fSim.Tam().Messages(0).at(0).New);
    router::MarkTamMessage(*fClient, 0, 1, false);
    EXPECT_TRUE(fSim.Tam().Messages(0).at(1).New);

    // Deleting index 1 leaves 2 and 0, and the remaining indices keep their numbers.
    router::DeleteTamMessage(*fClient, 0, 1);
    const QList<TSimTamMessage> left = fSim.Tam().Messages(0);
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left.at(0).Index, 2);
    EXPECT_EQ(left.at(1).Index, 0);

    // A second delete of the same index is a SOAP fault carrying the simulator's no-such-index
    // code.
    try {
        router::DeleteTamMessage(*fClient, 0, 1);
        FAIL() << "no error";
    } catch (const TTr64Error &error) {
        EXPECT_EQ(error.Kind(), TTr64Error::TKind::SoapFault);
        EXPECT_EQ(error.FaultCode(), TTamSim::kNoSuchIndexCode);
    }
}

TEST(TamList, ReadsTheMachinesAndNotesAnItemWithoutIndex)
{
    // The item with index -1 is left out and gives the single note. Item 3 is kept although its
    // Display is 0.
    const router::TTamList list = router::ReadTamList(
        "<List><TAMRunning>1</TAMRunning><Stick>0</Stick><Status>0</Status><Capacity>115</Capacity>"
        "<Item><Index>0</Index><Display>1</Display><Enable>1</Enable><Name>Anrufbeantworter</Name></Item>"
        "<Item><Index>-1</Index><Enable>1</Enable></Item>"
        "<Item><Index>3</Index><Display>0</Display><Enable>0</Enable><Name>Büro</Name></Item></List>",
        QStringLiteral("der Eingabe"));
    EXPECT_EQ(list.Running, QStringLiteral("1"));
    EXPECT_EQ(list.Capacity, QStringLiteral("115"));
    ASSERT_EQ(list.Tams.size(), 2);
    EXPECT_TRUE(list.Tams.at(0).Enabled);
    EXPECT_EQ(list.Tams.at(1).Index, 3);
    EXPECT_FALSE(list.Tams.at(1).Enabled);
    EXPECT_EQ(list.Tams.at(1).Name, QStringLiteral("Büro"));
    EXPECT_EQ(list.Notes.size(), 1);
    // A root other than List throws.
    EXPECT_THROW(router::ReadTamList("<Root/>", QStringLiteral("der Eingabe")), TXmlError);
}

TEST(TamDuration, IsShownAsMinutesAndSeconds)
{
    // Minutes are not capped at 60, so 3725 seconds are 62 minutes and 5 seconds. -1, the duration
    // not understood, shows as a dash.
    EXPECT_EQ(router::TamDurationText(60), QStringLiteral("1:00"));
    EXPECT_EQ(router::TamDurationText(3725), QStringLiteral("62:05"));
    EXPECT_EQ(router::TamDurationText(-1), QStringLiteral("–"));
}
