#pragma once

#include <functional>

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "TFormSettings.h"

class TWindowContext;

/// The settings of fritz_config.cfg: read at the start, watched afterwards, a change taken
/// over once the file has been quiet for kSettleMs. The settings themselves live in the
/// window's context; a change that was taken is handed to OnChanged.
class TSettingsWatcher : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSettingsWatcher)

public:
    /// How long the file must stay unchanged before a change is taken over, so that an
    /// editor's several writes count as one.
    static constexpr int kSettleMs = 300;
    /// Shortest watchdog period in seconds.
    static constexpr int kMinWatchdogSeconds = 30;

    explicit TSettingsWatcher(TWindowContext &aContext, QObject *aParent = nullptr);

    /// The settings file's path in the program folder.
    static QString File();

    /// Reads the settings, each with its default when the file or the key is missing (the
    /// watchdog's minimum and the IP-echo page's default are applied by the start), and
    /// tells the window whether balloons also go to the desktop's notification service. A
    /// value out of its range keeps its default and is named in the log pane, as is a file
    /// that cannot be used (not a regular file, too large, unreadable, no section MAIN).
    void Read();
    /// Watches the file, and its folder for a file that is made or replaced.
    void Watch();
    /// Takes over a changed file: nothing happens when its bytes are the ones read last. A
    /// file that cannot be used changes nothing: the log pane and one balloon say why, once
    /// per reason. A value out of its range keeps its value and is named in the log pane and a
    /// balloon; the other values are taken, and OnChanged hears of the settings before.
    void TakeChange();
    /// While held (the start-up runs), a change waits; afterwards it is taken.
    void SetHeld(bool aHeld) { fHeld = aHeld; }
    /// No change is taken any more (the program ends).
    void Stop();

    /// The timer that takes a change over once the file has been quiet for kSettleMs.
    const QTimer &Settle() const { return fSettle; }

    /// Told after a change was taken, with the settings that held before it.
    std::function<void(const shell::TFormSettings &aBefore)> OnChanged;

private:
    void TellRefused(const QString &aTitle, const QStringList &aLines);

    TWindowContext &fContext;
    QFileSystemWatcher fWatcher;
    QTimer fSettle;
    QByteArray fBytes; ///< the file as it was taken last
    QString fProblem;  ///< why the file cannot be used, as told last; empty when it can
    bool fHeld = false;
    bool fStopped = false;
};

namespace shell {

/// aSettings with the watchdog at least kMinWatchdogSeconds when it is on.
TFormSettings WithWatchdogMinimum(TFormSettings aSettings);
/// aSettings as the program runs with them: WithWatchdogMinimum, and an empty IP-echo page
/// replaced by the default.
TFormSettings RunnableSettings(TFormSettings aSettings);

} // namespace shell
