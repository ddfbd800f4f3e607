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

namespace {

const QString kCallListDone = QStringLiteral("Anrufliste ist im Verzeichnis logs zu finden");
const QString kConfigDone = QStringLiteral("Konfiguration ist im Verzeichnis logs zu finden");
const QString kLogDone = QStringLiteral("Logdatei ist im Verzeichnis logs zu finden");

} // namespace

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
    if (!QFileInfo::exists(script))
        return false;
    const bool started = platform::ShellOpen(script, LogsFolder());
    fContext.View().ShowBox(TBoxKind::Information, QString::fromUtf8(shell::kApplicationTitle),
                            started ? aSuccess : QStringLiteral("Es ist ein Fehler aufgetreten"));
    return true;
}

void TMaintenance::Tell(const QString &aWhat, const QString &aSuccess, const QString &aWritten, const QString &aProblem)
{
    if (!aProblem.isEmpty()) {
        fContext.ShowError(aWhat + QStringLiteral(" nicht gespeichert: ") + aProblem);
        return;
    }
    fContext.Log(aWhat + QStringLiteral(" gespeichert: ") + aWritten);
    fContext.View().ShowBox(TBoxKind::Information, QString::fromUtf8(shell::kApplicationTitle), aSuccess);
}

void TMaintenance::Save(const QString &aWhat, const QString &aSuccess, TSave aSave)
{
    const QString folder = LogsFolder();
    const QDateTime now = fContext.Limits().Clock->Now();
    fTelephony.Exchange(
        [folder, now, save = std::move(aSave)](TTr64Client &aClient) { return save(aClient, folder, now); },
        [maintenance = QPointer<TMaintenance>(this), aWhat, aSuccess](const QString &aWritten,
                                                                      const QString &aProblem) {
            if (maintenance)
                maintenance->Tell(aWhat, aSuccess, aWritten, aProblem);
        });
}

void TMaintenance::Anruflistenabrufen1Click()
{
    if (RunScript(QStringLiteral("fb_get_call.vbs"), kCallListDone))
        return;
    const router::TListLimits lists = fContext.Limits().Lists;
    Save(QStringLiteral("Anrufliste"), kCallListDone,
         [lists](TTr64Client &aClient, const QString &aFolder, const QDateTime &aNow) {
             const router::TCallListFile file = router::FetchCallListFile(aClient, 0, lists);
             const QString xml = platform::WriteNewDatedFile(aFolder, QStringLiteral("anrufliste"),
                                                             QStringLiteral(".xml"), aNow, file.Xml);
             const QString csv =
                 platform::WriteNewDatedFile(aFolder, QStringLiteral("anrufliste"), QStringLiteral(".csv"), aNow,
                                             router::CallListCsv(file.List.Calls).toUtf8());
             return xml + QStringLiteral(", ") + csv;
         });
}

void TMaintenance::Konfigurationspeichern1Click()
{
    if (RunScript(QStringLiteral("fb_get_config.vbs"), kConfigDone))
        return;
    // the router's password first: a user without one is not asked for the export's in vain
    fTelephony.CheckPassword([maintenance = QPointer<TMaintenance>(this)](const QString &aProblem) {
        if (!maintenance)
            return;
        if (!aProblem.isEmpty()) {
            maintenance->Tell(QStringLiteral("Konfiguration"), kConfigDone, QString(), aProblem);
            return;
        }
        maintenance->AskExportPassword();
    });
}

void TMaintenance::AskExportPassword()
{
    // the export is encrypted with a password of the user's choice; it is used once and kept nowhere
    fContext.View().AskPassword(
        QStringLiteral("Konfiguration speichern"),
        QStringLiteral("Kennwort für die Sicherung der Konfiguration (ohne dieses Kennwort lässt sie sich nicht "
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
    if (!aPassword || aPassword->isEmpty()) {
        fContext.Log(QStringLiteral("Konfiguration nicht gespeichert: kein Kennwort für die Sicherung angegeben"));
        return;
    }
    Save(QStringLiteral("Konfiguration"), kConfigDone,
         [password = *aPassword](TTr64Client &aClient, const QString &aFolder, const QDateTime &aNow) {
             return platform::WriteNewDatedFile(aFolder, QStringLiteral("konfiguration"), QStringLiteral(".export"),
                                                aNow, router::ExportConfigFile(aClient, password));
         });
}

void TMaintenance::Logdatei1Click()
{
    if (RunScript(QStringLiteral("fb_get_log.vbs"), kLogDone))
        return;
    Save(QStringLiteral("Logdatei"), kLogDone, [](TTr64Client &aClient, const QString &aFolder, const QDateTime &aNow) {
        const QString text = router::DeviceLogLines(router::ReadDeviceLog(aClient)).join(QStringLiteral("\r\n"));
        return platform::WriteNewDatedFile(aFolder, QStringLiteral("ereignisse"), QStringLiteral(".txt"), aNow,
                                           (text + QStringLiteral("\r\n")).toUtf8());
    });
}
