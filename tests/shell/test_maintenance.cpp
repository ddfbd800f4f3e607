// The maintenance menu without the user's scripts: the call list, the configuration export
// and the event log saved from the simulated router over TR-064 into logs/.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonObject>

#include "TFormFixture.h"
#include "TMaintenance.h"
#include "TNamedRow.h"
#include "TPrintTo.h"
#include "TTelephony.h"
#include "TTr64Sim.h"
#include "TWindowEvents.h"

namespace {

// Builds on TTr64FormFixture, which provides fWindow, fHome, fTr64, MakeForm, StartUp,
// StorePassword and JsonOperations used below.
class Maintenance : public TTr64FormFixture
{
protected:
    /// The logic started, its first reading of the router's books over.
    TForm1 &Started()
    {
        TForm1 &form = MakeForm();
        StartUp(form);
        // Waits up to 10 s for the first refresh to end. Clear then drops what start-up recorded,
        // so later checks see only what a menu choice caused.
        EXPECT_TRUE(WaitFor([&form] { return !form.Telephony().Refreshing(); }, 10000));
        fWindow.Clear();
        return form;
    }

    /// Chooses aItem and waits for the box that tells how it went.
    QJsonObject Choose(TScriptsMenuItem aItem)
    {
        // Clearing first makes the first "box" operation found below belong to this choice.
        fWindow.Clear();
        fWindow.Events()->MenuChosen(aItem);
        // On a timeout, the window's recorded lines are printed to show what happened instead.
        EXPECT_TRUE(WaitFor([this] { return !JsonOperations("box").isEmpty(); }, 10000))
            << fWindow.Lines().join(u'\n').toStdString();
        const QList<QJsonObject> boxes = JsonOperations("box");
        // Returns an empty object when no box came, so the caller's EXPECTs fail rather than
        // reading a missing element.
        return boxes.isEmpty() ? QJsonObject() : boxes.first();
    }

    QStringList Saved() const
    {
        // Files only, sorted by name. That is why the CSV file comes before the XML file in the
        // CallList case.
        return QDir(fHome.filePath(QStringLiteral("logs"))).entryList(QDir::Files, QDir::Name);
    }

    QByteArray SavedBytes(const QString &aName) const
    {
        return ReadFileBytes(fHome.filePath(QStringLiteral("logs/") + aName));
    }
};

struct TEntryCase : TNamedRow<TEntryCase>
{
    TScriptsMenuItem Item;
    QStringList Files; ///< the names written, at the fixture clock's time
    const char *Told;  ///< the information box's text
};

class MaintenanceEntry : public Maintenance, public testing::WithParamInterface<TEntryCase>
{};

TEST_P(MaintenanceEntry, WithoutItsScriptSavesFromTheRouter)
{
    StorePassword();
    Started();
    fWindow.SetPasswordAnswer(QStringLiteral("Sicherung-1"));
    const QJsonObject box = Choose(GetParam().Item);
    EXPECT_EQ(box.value(QStringLiteral("kind")).toString(), QStringLiteral("information"));
    EXPECT_EQ(box.value(QStringLiteral("text")).toString(), QString::fromUtf8(GetParam().Told));
    // ASSERT stops the test unless exactly the expected names exist, before each file's content is
    // read.
    ASSERT_EQ(Saved(), GetParam().Files);
    for (const QString &name : GetParam().Files)
        EXPECT_FALSE(SavedBytes(name).isEmpty()) << name.toStdString();
}

// Each entry's file names carry the fixture clock's fixed time, so they are exact strings, not
// patterns.
INSTANTIATE_TEST_SUITE_P(Entries, MaintenanceEntry,
                         testing::Values(TEntryCase {"CallList",
                                                     TScriptsMenuItem::Anruflistenabrufen1,
                                                     {QStringLiteral("anrufliste_2021-03-05_14-07-09.csv"),
                                                      QStringLiteral("anrufliste_2021-03-05_14-07-09.xml")},
                                                     "Anrufliste ist im Verzeichnis logs zu finden"},
                                         TEntryCase {"Configuration",
                                                     TScriptsMenuItem::Konfigurationspeichern1,
                                                     {QStringLiteral("konfiguration_2021-03-05_14-07-09.export")},
                                                     "Konfiguration ist im Verzeichnis logs zu finden"},
                                         TEntryCase {"EventLog",
                                                     TScriptsMenuItem::Logdatei1,
                                                     {QStringLiteral("ereignisse_2021-03-05_14-07-09.txt")},
                                                     "Logdatei ist im Verzeichnis logs zu finden"}),
                         [](const testing::TestParamInfo<TEntryCase> &aInfo) {
                             return std::string(aInfo.param.fName);
                         });

TEST_F(Maintenance, TheFilesHoldWhatTheRouterGaveAndNeverReplaceOneAnother)
{
    StorePassword();
    Started();
    fWindow.SetPasswordAnswer(QStringLiteral("Sicherung-1"));
    Choose(TScriptsMenuItem::Konfigurationspeichern1);
    // The answer given to the password question is what the simulator received as export password.
    // The saved file is byte for byte its default configuration.
    EXPECT_EQ(fTr64->ExportPassword(), QByteArray("Sicherung-1"));
    EXPECT_EQ(SavedBytes(QStringLiteral("konfiguration_2021-03-05_14-07-09.export")), TTr64Sim::DefaultConfigFile());

    Choose(TScriptsMenuItem::Anruflistenabrufen1);
    // The CSV starts with its header line, ending in CRLF.
    EXPECT_TRUE(SavedBytes(QStringLiteral("anrufliste_2021-03-05_14-07-09.csv"))
                    .startsWith("Datum;Art;Name;Nummer;Eigene Nummer;Dauer\r\n"));

    // the same second twice: the second file goes beside the first
    Choose(TScriptsMenuItem::Logdatei1);
    Choose(TScriptsMenuItem::Logdatei1);
    EXPECT_TRUE(Saved().contains(QStringLiteral("ereignisse_2021-03-05_14-07-09.txt")));
    // The second save in the same second gets "_2" before the extension instead of overwriting the
    // first file.
    EXPECT_TRUE(Saved().contains(QStringLiteral("ereignisse_2021-03-05_14-07-09_2.txt")));
    // The first line of the simulator's log, without surrounding whitespace or "\r", must appear
    // in the first saved log.
    const QByteArray firstLine = TTr64Sim::DefaultDeviceLog().split('\n').first().trimmed();
    EXPECT_TRUE(SavedBytes(QStringLiteral("ereignisse_2021-03-05_14-07-09.txt")).contains(firstLine));
}

TEST_F(Maintenance, WithoutARouterPasswordEachEntrySaysSoAndAsksNothing)
{
    // No StorePassword call here, so no router password is stored.
    Started();
    for (const TScriptsMenuItem item : {TScriptsMenuItem::Anruflistenabrufen1,
                                        TScriptsMenuItem::Konfigurationspeichern1, TScriptsMenuItem::Logdatei1}) {
        const QJsonObject box = Choose(item);
        EXPECT_EQ(box.value(QStringLiteral("kind")).toString(), QStringLiteral("error"));
        EXPECT_TRUE(box.value(QStringLiteral("text")).toString().contains(QStringLiteral("kein Passwort gespeichert")))
            << box.value(QStringLiteral("text")).toString().toStdString();
        // Checked after each entry: none of them may ask for a password.
        EXPECT_TRUE(JsonOperations("password").isEmpty());
    }
    EXPECT_TRUE(Saved().isEmpty());
}

TEST_F(Maintenance, ACancelledExportPasswordSavesNothing)
{
    StorePassword();
    Started();
    // std::nullopt answers the password question as if cancelled.
    fWindow.SetPasswordAnswer(std::nullopt);
    fWindow.Events()->MenuChosen(TScriptsMenuItem::Konfigurationspeichern1);
    ASSERT_TRUE(WaitFor(
        [this] { return !fWindow.Lines().filter(QStringLiteral("Konfiguration nicht gespeichert")).isEmpty(); }));
    // Exactly one password question was asked, and no configuration download reached the
    // simulator.
    EXPECT_EQ(JsonOperations("password").size(), 1);
    EXPECT_EQ(fTr64->ConfigDownloads(), 0);
    EXPECT_TRUE(Saved().isEmpty());
}

} // namespace
