// tonwacht-box tam against the simulated router on loopback, over TLS on its security port:
// the messages listed, saved, marked and deleted, what the router's machines hold afterwards,
// the output and the exit status.

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TBoxCommand.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TTestFiles.h"
#include "TTlsRouterFixture.h"
#include "TTr64Sim.h"
#include "TWebUiSim.h"

namespace {

// the local phone book: names the caller the router's books do not know
const QByteArray kLocalBook = "[NUMMNERN]\r\n08912345678=Praxis Weber\r\n";

// machine 0 on, machine 2 on with one message from a caller only the local book knows,
// machine 1 off
void SetUpMachines(TTamSim &aTam)
{
    // Each entry gives a machine's index, name and on/off flag. Machine 1 is switched off, so its
    // messages are out of reach; the MarkOnAMachineSwitchedOff row depends on this.
    aTam.SetTams({{0, "Anrufbeantworter", true}, {1, "Büro", false}, {2, "Praxis", true}});
    // The router gives no name for this message, so the command must take "Praxis Weber" from
    // kLocalBook. Its date is the latest, so it comes first in the list, shown as "2:7" because it
    // is not on machine 0. "0:02" is read as hours and minutes: 2 minutes, printed "2:00" and
    // written to JSON as 120 seconds.
    aTam.SetMessages(2, {{7, "08912345678", "", "13.12.26 19:00", "0:02", true}});
}

// One row of the parameterised test. After is compared only with machine 0's messages, so a change
// on machine 2 never shows up in it.
struct TTamRow : TNamedRow<TTamRow>
{
    QStringList Arguments;
    TBoxExit Exit;
    QByteArray Output;   ///< the exact output
    QByteArray Errors;   ///< the exact standard error
    const char *After;   ///< machine 0's messages afterwards as "index(n|h)" joined by ","
    // Run is called with !Confirm as aAsk. So only a row answering no installs a question; every
    // other row runs as if there were no terminal.
    bool Confirm = true; ///< what the person answers to the question before deleting
};

// Writes each message as its index plus n (new) or h (heard), keeping the simulator's order. For
// example, new 2, heard 1 and heard 0 give "2n,1h,0h"; an empty list gives "".
QString MessagesText(const QList<TSimTamMessage> &aMessages)
{
    QStringList texts;
    for (const TSimTamMessage &message : aMessages)
        texts.append(QString::number(message.Index) + (message.New ? u'n' : u'h'));
    return texts.join(u',');
}

// The tam cases against the TLS router fixture. The recorded output, errors and question stay in
// fields so the tests can check them after Run returns.
class TamCommandTest : public TTlsRouterTest, public ::testing::WithParamInterface<TTamRow>
{
protected:
    // Each call writes the settings file again, pointing at the fixture's SOAP port with area code
    // 030, and writes the local phone book beside it. The environment starts empty and holds only
    // the password and user, so nothing from the test process's own environment reaches the
    // command.
    TBoxExit Run(const QStringList &aArguments, bool aConfirm = true, bool aAsk = false)
    {
        EXPECT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_config.cfg")),
                                   "[MAIN]\r\nIP=127.0.0.1\r\nsoapport=" + QByteArray::number(fSoap.Port())
                                       + "\r\nvorwahl=030\r\n"));
        EXPECT_TRUE(WriteFileBytes(fHome.filePath(QStringLiteral("fritz_telefon.cfg")), kLocalBook));
        QProcessEnvironment environment;
        environment.insert(TBoxCommand::kPasswordVariable, TWebUiSim::kDefaultPassword);
        environment.insert(TBoxCommand::kUserVariable, QString::fromUtf8(TWebUiSim::kDefaultUserName));
        TFritzBoxLimits limits;
        // Short connect and exchange timeouts (2 s and 5 s) make a router that never answers fail
        // the test quickly instead of hanging it.
        limits.Exchange.ConnectTimeoutMs = 2000;
        limits.Exchange.ExchangeTimeoutMs = 5000;
        TBoxCommand command(fHome.filePath(QStringLiteral("fritz_config.cfg")), environment, limits);
        // Without a confirm callback the command has no way to ask. In that case the
        // DeleteWithoutTerminal row shows it deletes without a question.
        if (aAsk)
            command.SetConfirm([this, aConfirm](const QString &aQuestion) {
                // Keeps the question so a test can check its exact wording, then gives the row's
                // answer.
                fQuestion = aQuestion;
                return aConfirm;
            });
        const TBoxExit status = command.Run(aArguments);
        // Output and errors are read only after Run has finished, because the command collects
        // them as it goes.
        fOutput = command.Output();
        fErrors = command.Errors();
        return status;
    }

    QByteArray fOutput;
    QByteArray fErrors;
    QString fQuestion;
};

TEST_P(TamCommandTest, ShowsAndChangesTheMessages)
{
    const TTamRow &row = GetParam();
    SetUpMachines(fSim.Tam());
    // Errors are printed when the exit status differs, so a failing row shows the command's own
    // reason.
    EXPECT_EQ(Run(row.Arguments, row.Confirm, !row.Confirm), row.Exit) << fErrors.toStdString();
    EXPECT_EQ(fOutput, row.Output);
    EXPECT_EQ(fErrors, row.Errors);
    // Only machine 0 is checked afterwards, for example "2n,0h" once message 1 has been deleted.
    EXPECT_EQ(MessagesText(fSim.Tam().Messages(0)), QString::fromUtf8(row.After));
}

// Each row becomes its own test, named after its fName by the generator at the end.
INSTANTIATE_TEST_SUITE_P(
    Tam, TamCommandTest,
    ::testing::Values(
        // names: the router's, else the local book's, else the router's books' (Anna's mobile)
        TTamRow {"ListsEveryMessageNewestFirst",
                 {QStringLiteral("tam")},
                 TBoxExit::Done,
                 "13.12.2026 19:00  2:7  neu     2:00  08912345678  Praxis Weber\n"
                 "13.12.2026 18:04  2    neu     1:00  0301234567   Anna Schmidt\n"
                 "12.12.2026 09:30  1    gehört  2:00  01701234567  Anna Schmidt\n"
                 "11.12.2026 20:15  0    gehört  1:00  unterdrückt  –\n",
                 "",
                 "2n,1h,0h"},
        TTamRow {"NewOnly",
                 {QStringLiteral("tam"), QStringLiteral("--new")},
                 TBoxExit::Done,
                 "13.12.2026 19:00  2:7  neu  2:00  08912345678  Praxis Weber\n"
                 "13.12.2026 18:04  2    neu  1:00  0301234567   Anna Schmidt\n",
                 "",
                 "2n,1h,0h"},
        TTamRow {"Json",
                 {QStringLiteral("tam"), QStringLiteral("--new"), QStringLiteral("--json")},
                 TBoxExit::Done,
                 "{\"Messages\":[{\"Tam\":2,\"Index\":7,\"Date\":\"2026-12-13T19:00:00\",\"Number\":\"08912345678\","
                 "\"Name\":\"Praxis Weber\",\"DurationSeconds\":120,\"New\":true},{\"Tam\":0,\"Index\":2,\"Date\":"
                 "\"2026-12-13T18:04:00\",\"Number\":\"0301234567\",\"Name\":\"Anna Schmidt\",\"DurationSeconds\":60,"
                 "\"New\":true}]}\n",
                 "",
                 "2n,1h,0h"},
        TTamRow {"MarkHeard",
                 {QStringLiteral("tam"), QStringLiteral("--mark"), QStringLiteral("2")},
                 TBoxExit::Done,
                 "Marked: 2\n",
                 "",
                 "2h,1h,0h"},
        TTamRow {"DeleteWithoutTerminal",
                 {QStringLiteral("tam"), QStringLiteral("--delete"), QStringLiteral("1")},
                 TBoxExit::Done,
                 "Deleted: 1\n",
                 "",
                 "2n,0h"},
        TTamRow {"DeleteRefusedAtTheTerminal",
                 {QStringLiteral("tam"), QStringLiteral("--delete"), QStringLiteral("1")},
                 TBoxExit::Failed,
                 "",
                 "tonwacht-box: nichts gelöscht\n",
                 "2n,1h,0h",
                 false},
        TTamRow {"DeleteOfAMessageNotThere",
                 {QStringLiteral("tam"), QStringLiteral("--delete"), QStringLiteral("5")},
                 TBoxExit::Failed,
                 "",
                 "tonwacht-box: keine Nachricht 5 auf einem eingeschalteten Anrufbeantworter\n",
                 "2n,1h,0h"},
        // machine 1 is off: its messages are not reached
        TTamRow {"MarkOnAMachineSwitchedOff",
                 {QStringLiteral("tam"), QStringLiteral("--mark"), QStringLiteral("1:0")},
                 TBoxExit::Failed,
                 "",
                 "tonwacht-box: keine Nachricht 1:0 auf einem eingeschalteten Anrufbeantworter\n",
                 "2n,1h,0h"},
        TTamRow {"BadIndex",
                 {QStringLiteral("tam"), QStringLiteral("--mark"), QStringLiteral("zwei")},
                 TBoxExit::Usage,
                 "",
                 "tonwacht-box: ungültiger Index einer Nachricht: „zwei“ (N oder T:N, wie tam sie zeigt)\n",
                 "2n,1h,0h"},
        TTamRow {"TwoActions",
                 {QStringLiteral("tam"), QStringLiteral("--mark"), QStringLiteral("2"), QStringLiteral("--delete"),
                  QStringLiteral("2")},
                 TBoxExit::Usage,
                 "",
                 "tonwacht-box: tam nimmt nur eine von --new, --save, --mark und --delete\n",
                 "2n,1h,0h"},
        TTamRow {"NewWithAnotherCommand",
                 {QStringLiteral("calls"), QStringLiteral("--new")},
                 TBoxExit::Usage,
                 "",
                 "tonwacht-box: unerwartete Argumente für calls\n",
                 "2n,1h,0h"}),
    [](const ::testing::TestParamInfo<TTamRow> &aInfo) { return std::string(aInfo.param.fName); });

// Runs with a question that answers yes. The question has to name the message "2:7", spell out its
// date with a four-digit year, and give the caller's number, ending with the default-no prompt.
TEST_F(TamCommandTest, TheQuestionBeforeDeletingNamesTheMessage)
{
    SetUpMachines(fSim.Tam());
    EXPECT_EQ(Run({QStringLiteral("tam"), QStringLiteral("--delete"), QStringLiteral("2:7")}, true, true),
              TBoxExit::Done);
    EXPECT_EQ(fQuestion, QStringLiteral("Nachricht 2:7 vom 13.12.2026 19:00 von 08912345678 löschen? [j/N] "));
    // The only message on machine 2 is gone, which shows the delete reached the router's second
    // machine and not machine 0.
    EXPECT_TRUE(fSim.Tam().Messages(2).isEmpty());
}

// The saved file has to match, byte for byte, the recording the simulator serves for message 2:7.
// The output lists the message, the path and the byte count.
TEST_F(TamCommandTest, SavesTheRecordingAsTheRouterSendsIt)
{
    SetUpMachines(fSim.Tam());
    const QString file = fHome.filePath(QStringLiteral("nachricht.wav"));
    EXPECT_EQ(Run({QStringLiteral("tam"), QStringLiteral("--save"), QStringLiteral("2:7"), file}), TBoxExit::Done)
        << fErrors.toStdString();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), TTamSim::Wav(400));
    EXPECT_EQ(fOutput, "Message: 2:7\nFile:    " + file.toUtf8() + "\nBytes:   6444\n");
}

// The machines are never set up here, because the refusal must come before any contact with the
// router. The SOAP and TLS request counts together must stay at zero, and the existing file keeps
// its content "alt".
TEST_F(TamCommandTest, SaveRefusesAFileThatIsThereBeforeAskingTheRouter)
{
    const QString file = fHome.filePath(QStringLiteral("da.wav"));
    ASSERT_TRUE(WriteFileBytes(file, "alt"));
    EXPECT_EQ(Run({QStringLiteral("tam"), QStringLiteral("--save"), QStringLiteral("2"), file}), TBoxExit::Usage);
    EXPECT_TRUE(fErrors.contains("gibt es schon")) << fErrors.toStdString();
    // The sum covers both the plain SOAP port and the TLS port, so a request on either would fail
    // the test.
    EXPECT_EQ(fSoap.RequestCount() + fTls.Inner().RequestCount(), 0);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "alt");
}

// The simulator serves HTML as the recording of machine 0's message 2. The command fails, and the
// target file must not exist afterwards.
TEST_F(TamCommandTest, SaveRefusesARecordingThatIsNoWav)
{
    fSim.Tam().SetRecording(0, 2, "<html>kein Ton</html>");
    const QString file = fHome.filePath(QStringLiteral("nachricht.wav"));
    EXPECT_EQ(Run({QStringLiteral("tam"), QStringLiteral("--save"), QStringLiteral("2"), file}), TBoxExit::Failed);
    EXPECT_TRUE(fErrors.contains("keine WAV-Datei")) << fErrors.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
