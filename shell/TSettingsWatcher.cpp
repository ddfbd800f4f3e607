#include "TSettingsWatcher.h"

#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "TIniFile.h"
#include "TLog.h"
#include "TMainView.h"
#include "TProgramFolder.h"
#include "TRegularFile.h"
#include "TSettings.h"
#include "TShellLog.h"
#include "TWindowContext.h"

namespace {

const QString kSettingsFile = QStringLiteral("fritz_config.cfg");

// the settings file as it is now: its bytes and what they hold, or why it cannot be used
struct TSettingsFile
{
    QByteArray Bytes;
    std::optional<TIniFile> Ini; ///< empty when the file cannot be used
    QString Problem;             ///< why it cannot be used (German, names the file)
    bool Missing = false;        ///< there is no file
};

// never waits: a FIFO or device in the file's place is refused, not opened for reading
TSettingsFile ReadSettingsFile(const QString &aPath)
{
    TSettingsFile result;
    const platform::TFileRead read = platform::ReadRegularFile(aPath, TIniFile::kMaxFileBytes);
    if (!read.Ok()) {
        result.Missing = read.Problem == platform::TFileProblem::Missing;
        result.Problem = read.Message;
        return result;
    }
    // a file changed between the two reads is read once more: the watcher tells of the change
    const TIniFile ini(aPath);
    if (ini.Problem() != platform::TFileProblem::None) {
        result.Missing = ini.Problem() == platform::TFileProblem::Missing;
        result.Problem = ini.ProblemMessage();
        return result;
    }
    // a file of other bytes, or one cut short while an editor writes it, is no settings file
    if (!ini.HasSection(TSettings::kSection)) {
        result.Problem = QCoreApplication::translate("TSettingsWatcher", "Die Datei %1 hat keinen Abschnitt [%2]")
                             .arg(aPath, TSettings::kSection);
        return result;
    }
    result.Bytes = read.Bytes;
    result.Ini = ini;
    return result;
}

} // namespace

shell::TFormSettings shell::WithWatchdogMinimum(TFormSettings aSettings)
{
    if (aSettings.bleib_online > 0 && aSettings.bleib_online < TSettingsWatcher::kMinWatchdogSeconds)
        aSettings.bleib_online = TSettingsWatcher::kMinWatchdogSeconds;
    return aSettings;
}

shell::TFormSettings shell::RunnableSettings(TFormSettings aSettings)
{
    aSettings = WithWatchdogMinimum(std::move(aSettings));
    if (aSettings.ip_extern.isEmpty())
        aSettings.ip_extern = TSettings::kDefaultIpExtern;
    return aSettings;
}

TSettingsWatcher::TSettingsWatcher(TWindowContext &aContext, QObject *aParent)
    : QObject(aParent)
    , fContext(aContext)
{
    fSettle.setSingleShot(true);
    fSettle.setInterval(kSettleMs);
    connect(&fSettle, &QTimer::timeout, this, [this] { fContext.Guarded([this] { TakeChange(); }); });
    // an editor may write the file in place or replace it: the folder tells of the second
    connect(&fWatcher, &QFileSystemWatcher::fileChanged, this, [this] { fSettle.start(); });
    connect(&fWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { fSettle.start(); });
}

QString TSettingsWatcher::File()
{
    return platform::ProgramFile(kSettingsFile);
}

void TSettingsWatcher::Read()
{
    const TSettingsFile file = ReadSettingsFile(File());
    fBytes = file.Bytes;
    fProblem = file.Problem;
    shell::TFormSettings settings = shell::DefaultFormSettings();
    if (file.Ini) {
        const shell::TSettingsRead read = shell::ReadFormSettings(*file.Ini, settings);
        settings = read.Settings;
        for (const QString &line : read.Refused)
            fContext.Log(line);
    } else if (!file.Missing) {
        // without a file a first start runs on the defaults; any other problem is named
        fContext.Log(tr("Einstellungen nicht gelesen: %1; es gelten die Voreinstellungen").arg(file.Problem));
    }
    fContext.SetSettings(settings);
    fContext.View().SetNotificationsEnabled(settings.benachrichtigung);
    qCDebug(LogShell).noquote() << "settings read: router" << settings.ip << "call monitor port" << settings.port
                                << "watchdog" << settings.bleib_online << "s, rating"
                                << (settings.bewertung ? "on" : "off") << ", notifications"
                                << (settings.benachrichtigung ? "on" : "off");
}

void TSettingsWatcher::Watch()
{
    const QString folder = QDir::cleanPath(platform::ProgramFolder());
    const QString file = File();
    if (!fWatcher.directories().contains(folder) && QFileInfo(folder).isDir())
        fWatcher.addPath(folder);
    if (!fWatcher.files().contains(file) && QFileInfo(file).isFile())
        fWatcher.addPath(file);
}

void TSettingsWatcher::Stop()
{
    fStopped = true;
    fSettle.stop();
}

void TSettingsWatcher::TellRefused(const QString &aTitle, const QStringList &aLines)
{
    for (const QString &line : aLines)
        fContext.Log(line);
    fContext.Balloon(aTitle, aLines.join(QStringLiteral("\r\n")));
}

void TSettingsWatcher::TakeChange()
{
    if (fStopped)
        return;
    if (fHeld) {
        fSettle.start();
        return;
    }
    Watch();
    const TSettingsFile file = ReadSettingsFile(File());
    if (!file.Ini) {
        // the running settings stay; each reason is told once, since the folder's watcher
        // tells of every file made or renamed beside this one
        if (file.Problem == fProblem)
            return;
        fProblem = file.Problem;
        qCDebug(LogShell).noquote() << "settings file not taken:" << platform::LogText(file.Problem);
        TellRefused(tr("Einstellungen nicht übernommen"), {tr("Einstellungen nicht übernommen: %1").arg(file.Problem)});
        return;
    }
    const bool wasRefused = !fProblem.isEmpty();
    fProblem.clear();
    if (file.Bytes == fBytes) {
        // usable again as it was taken last: nothing changes
        if (wasRefused)
            fContext.Log(tr("Einstellungen übernommen"));
        return;
    }
    fBytes = file.Bytes;
    const shell::TFormSettings before = fContext.Settings();
    const shell::TSettingsRead read = shell::ReadFormSettings(*file.Ini, before);
    fContext.SetSettings(shell::RunnableSettings(read.Settings));
    fContext.View().SetNotificationsEnabled(read.Settings.benachrichtigung);
    qCDebug(LogShell).noquote() << "settings taken: router" << read.Settings.ip << "call monitor port"
                                << read.Settings.port << "," << read.Refused.size() << "values refused";
    fContext.Log(tr("Einstellungen übernommen"));
    if (!read.Refused.isEmpty())
        TellRefused(tr("Einstellung nicht übernommen"), read.Refused);
    if (OnChanged)
        OnChanged(before);
}
