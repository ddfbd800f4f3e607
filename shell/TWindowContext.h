#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "TFormLimits.h"
#include "TFormSettings.h"

class TJobs;
class TMainView;

/// A button a balloon offers: its label and what it does when chosen.
struct TBalloonOffer
{
    QString Label;
    std::function<void()> Run;
};

/// What the rooms of the window share: the view, the jobs pool, the waits and bounds, the
/// settings the program runs with, and the error guard. Owned by the window's logic; every
/// room holds a reference to it.
class TWindowContext
{
    Q_DISABLE_COPY_MOVE(TWindowContext)

public:
    static constexpr int kBalloonTitleMax = 63;
    static constexpr int kBalloonTextMax = 255;
    static constexpr int kBalloonSeconds = 10;
    /// How many balloon buttons are remembered: a button of an older balloon does nothing.
    static constexpr int kBalloonOffersKept = 64;

    TWindowContext(TMainView &aView, const TFormLimits &aLimits, TJobs &aJobs);

    TMainView &View() const { return fView; }
    const TFormLimits &Limits() const { return fLimits; }
    TJobs &Jobs() const { return fJobs; }

    /// The settings the program runs with, on the window's thread.
    const shell::TFormSettings &Settings() const { return fSettings; }
    /// A copy of the same settings, for a job's thread as for the window's.
    shell::TFormSettings Running() const;
    /// Takes aSettings as the settings the program runs with, for the window and the jobs.
    void SetSettings(const shell::TFormSettings &aSettings);

    /// Runs aStep; what it raises (TError or any std::exception) is shown in the error box, so
    /// that nothing reaches Qt's event loop and one failing step does not stop the next.
    void Guarded(const std::function<void()> &aStep) const;
    /// Shows aMessage in the error box, as for every error that ends a handler.
    void ShowError(const QString &aMessage) const;
    /// A balloon of the tray icon, aTitle and aText cut to the lengths a balloon holds,
    /// offering aOffers as its buttons where the desktop shows them.
    void Balloon(const QString &aTitle, const QString &aText, const QList<TBalloonOffer> &aOffers = {}) const;
    /// Runs the offer of a balloon button that the window reports chosen, behind the guard;
    /// an unknown key (a balloon long gone) does nothing.
    void RunBalloonOffer(const QString &aKey) const;
    /// Appends aLine to the log pane.
    void Log(const QString &aLine) const;

private:
    TMainView &fView;
    const TFormLimits &fLimits;
    TJobs &fJobs;
    shell::TFormSettings fSettings;
    mutable std::mutex fRunningMutex;
    shell::TFormSettings fRunning; ///< fSettings for the jobs, under fRunningMutex
    // the offers of the latest balloons by key, the oldest key first
    mutable QHash<QString, std::function<void()>> fOffers;
    mutable std::deque<QString> fOfferKeys;
    mutable quint64 fNextOffer = 1;
};

namespace shell {

/// aText cut to aMax characters without leaving half of a surrogate pair.
QString Cut(const QString &aText, int aMax);

} // namespace shell
