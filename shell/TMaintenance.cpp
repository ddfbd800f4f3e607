/*
 * Carries out the three maintenance entries. Each entry first tries its script from scripte/ and,
 * when there is none, runs a save job through TTelephony::Exchange that writes dated files into
 * logs/ and reports through Tell. The configuration entry takes a longer path: it checks the
 * router password, then asks for the export password, then saves. Every callback holds a QPointer,
 * so an outcome that arrives after this object is gone is dropped. The TTexts tables hold
 * untranslated keys that tr() turns into text only where they are shown.
 */
#include "TMaintenance.h"

#include <QFileInfo>
#include <QPointer>

#include "TMainView.h"
#include "TNewFile.h"
#include "TProgramFolder.h"
#include "TRouterMaintenance.h"
#include "TRouterTelephony.h"
#include "TShellLog.h"
#include "TShellOpen.h"
#include "TTelephony.h"
#include "TTr64Client.h"
#include "TWindowContext.h"
#include "TWindowLayout.h"

// The tables are only marked with QT_TRANSLATE_NOOP in the context "TMaintenance", which is the
// context the class's tr() uses, so each tr(aTexts.…) below finds its translation.
const TMaintenance::TTexts TMaintenance::kCallListTexts = {
    QT_TRANSLATE_NOOP("TMaintenance", "Anrufliste ist im Verzeichnis logs zu finden"),
    QT_TRANSLATE_NOOP("TMaintenance", "Anrufliste gespeichert: %1"),
    QT_TRANSLATE_NOOP("TMaintenance", "Anrufliste nicht gespeichert: %1"),
};
const TMaintenance::TTexts TMaintenance::kConfigTexts = {
    QT_TRANSLATE_NOOP("TMaintenance", "Konfiguration ist im Verzeichnis logs zu finden"),
    QT_TRANSLATE_NOOP("TMaintenance", "Konfiguration gespeichert: %1"),
    QT_TRANSLATE_NOOP("TMaintenance", "Konfiguration nicht gespeichert: %1"),
};
const TMaintenance::TTexts TMaintenance::kLogTexts = {
    QT_TRANSLATE_NOOP("TMaintenance", "Logdatei ist im Verzeichnis logs zu finden"),
    QT_TRANSLATE_NOOP("TMaintenance", "Logdatei gespeichert: %1"),
    QT_TRANSLATE_NOOP("TMaintenance", "Logdatei nicht gespeichert: %1"),
};

TMaintenance::TMaintenance(TWindowContext &aContext, TTelephony &aTelephony, QObject *aParent)
    : QObject(aParent)
    , fContext(aContext)
    , fTelephony(aTelephony)
{
}

QString TMaintenance::LogsFolder()
{
    return platform::ProgramFile(QStringLiteral("logs/"));
}

bool TMaintenance::RunScript(const QString &aScript, const QString &aSuccess)
{
    const QString script = platform::ProgramFile(QStringLiteral("scripte/") + aScript);
    // Returning false makes the caller do the job itself. A script that is there but fails to
    // start still returns true, so there is no fallback then, only the error text in the box.
    if (!QFileInfo::exists(script))
        return false;
    const bool started = platform::ShellOpen(script, LogsFolder());
    fContext.View().ShowBox(TBoxKind::Information, QString::fromUtf8(shell::kApplicationTitle),
                            started ? aSuccess : tr("Es ist ein Fehler aufgetreten"));
    return true;
}

void TMaintenance::Tell(const TTexts &aTexts, const QString &aWritten, const QString &aProblem)
{
    // A problem wins over anything written: the error box is shown and nothing goes to the log
    // pane.
    if (!aProblem.isEmpty()) {
        fContext.ShowError(tr(aTexts.Failed).arg(aProblem));
        return;
    }
    // On success the log pane names the files, while the box only says which folder to look in.
    fContext.Log(tr(aTexts.Saved).arg(aWritten));
    fContext.View().ShowBox(TBoxKind::Information, QString::fromUtf8(shell::kApplicationTitle), tr(aTexts.Done));
}

void TMaintenance::Save(const TTexts &aTexts, TSave aSave)
{
    // The folder and the time are taken here and captured by value, so the job needs nothing from
    // this object and every file of one save carries the same time.
    const QString folder = LogsFolder();
    const QDateTime now = fContext.Limits().Clock->Now();
    fTelephony.Exchange(
        [folder, now, save = std::move(aSave)](TTr64Client &aClient) { return save(aClient, folder, now); },
        [maintenance = QPointer<TMaintenance>(this), aTexts](const QString &aWritten, const QString &aProblem) {
            // The outcome comes back later; if this object was destroyed meanwhile, the QPointer
            // is null and the outcome is dropped.
            if (maintenance)
                maintenance->Tell(aTexts, aWritten, aProblem);
        });
}

void TMaintenance::Anruflistenabrufen1Click()
{
    if (RunScript(QStringLiteral("fb_get_call.vbs"), tr(kCallListTexts.Done)))
        return;
    // The limits are copied into the job so it does not read the context while it runs.
    const router::TListLimits lists = fContext.Limits().Lists;
    Save(kCallListTexts, [lists](TTr64Client &aClient, const QString &aFolder, const QDateTime &aNow) {
        const router::TCallListFile file = router::FetchCallListFile(aClient, 0, lists);
        // Both files get the same base name and time and differ only in their extension, so the
        // XML and the CSV of one fetch belong together.
        const QString xml =
            platform::WriteNewDatedFile(aFolder, QStringLiteral("anrufliste"), QStringLiteral(".xml"), aNow, file.Xml);
        const QString csv = platform::WriteNewDatedFile(aFolder, QStringLiteral("anrufliste"), QStringLiteral(".csv"),
                                                        aNow, router::CallListCsv(file.List.Calls).toUtf8());
        // The log pane gets both names joined, for example "x.xml, x.csv".
        return xml + QStringLiteral(", ") + csv;
    });
}

void TMaintenance::Konfigurationspeichern1Click()
{
    if (RunScript(QStringLiteral("fb_get_config.vbs"), tr(kConfigTexts.Done)))
        return;
    // the router's password first: a user without one is not asked for the export's in vain
    fTelephony.CheckPassword([maintenance = QPointer<TMaintenance>(this)](const QString &aProblem) {
        // The object may be gone by the time the password check answers.
        if (!maintenance)
            return;
        if (!aProblem.isEmpty()) {
            // A failed check ends the entry with the configuration's error box, and no export
            // password is asked for.
            maintenance->Tell(kConfigTexts, QString(), aProblem);
            return;
        }
        maintenance->AskExportPassword();
    });
}

void TMaintenance::AskExportPassword()
{
    // the export is encrypted with a password of the user's choice; it is used once and kept nowhere
    fContext.View().AskPassword(
        tr("Konfiguration speichern"),
        tr("Kennwort für die Sicherung der Konfiguration (ohne dieses Kennwort lässt sie sich nicht "
           "wiederherstellen):"),
        [maintenance = QPointer<TMaintenance>(this)](const std::optional<QString> &aPassword) {
            if (!maintenance)
                return;
            // the dialog calls back from its own signal: nothing it raises may reach the event loop
            maintenance->fContext.Guarded([&maintenance, &aPassword] { maintenance->SaveConfig(aPassword); });
        });
}

void TMaintenance::SaveConfig(const std::optional<QString> &aPassword)
{
    // A cancelled dialog (nullopt) and an empty password end the same way: one log line, no box
    // and no job.
    if (!aPassword || aPassword->isEmpty()) {
        fContext.Log(tr("Konfiguration nicht gespeichert: kein Kennwort für die Sicherung angegeben"));
        return;
    }
    // The password is copied into the job and lives only as long as the job does.
    Save(kConfigTexts, [password = *aPassword](TTr64Client &aClient, const QString &aFolder, const QDateTime &aNow) {
        return platform::WriteNewDatedFile(aFolder, QStringLiteral("konfiguration"), QStringLiteral(".export"), aNow,
                                           router::ExportConfigFile(aClient, password));
    });
}

void TMaintenance::Logdatei1Click()
{
    if (RunScript(QStringLiteral("fb_get_log.vbs"), tr(kLogTexts.Done)))
        return;
    Save(kLogTexts, [](TTr64Client &aClient, const QString &aFolder, const QDateTime &aNow) {
        // The lines are joined with CR LF and the text gets one more at the end, so ["a","b"]
        // becomes "a\r\nb\r\n" and an empty log becomes just "\r\n".
        const QString text = router::DeviceLogLines(router::ReadDeviceLog(aClient)).join(QStringLiteral("\r\n"));
        return platform::WriteNewDatedFile(aFolder, QStringLiteral("ereignisse"), QStringLiteral(".txt"), aNow,
                                           (text + QStringLiteral("\r\n")).toUtf8());
    });
}
