/*
 * Keeps what the window's rooms share: the view, the jobs, the limits and the settings. The
 * settings are held twice: fSettings is for the window's thread, and fRunning is a locked copy
 * that jobs read through Running. Guarded and ShowError turn raised errors into the error box.
 * Balloon files each button's action under a fresh key and keeps only the newest
 * kBalloonOffersKept keys, so RunBalloonOffer finds an action only while its balloon is recent.
 */
#include "TWindowContext.h"

#include "TError.h"
#include "TLog.h"
#include "TMainView.h"
#include "TShellLog.h"
#include "TWindowLayout.h"

TWindowContext::TWindowContext(TMainView &aView, const TFormLimits &aLimits, TJobs &aJobs)
    : fView(aView)
    , fLimits(aLimits)
    , fJobs(aJobs)
    , fSettings(shell::DefaultFormSettings())
    , fRunning(fSettings)
{
}

shell::TFormSettings TWindowContext::Running() const
{
    // Returns a whole copy under the lock, so a job's thread never sees a SetSettings half done.
    const std::lock_guard<std::mutex> lock(fRunningMutex);
    return fRunning;
}

void TWindowContext::SetSettings(const shell::TFormSettings &aSettings)
{
    // fSettings is written without the lock because only the window's thread reads it; fRunning is
    // written under the lock because jobs read it.
    fSettings = aSettings;
    const std::lock_guard<std::mutex> lock(fRunningMutex);
    fRunning = aSettings;
}

void TWindowContext::Guarded(const std::function<void()> &aStep) const
{
    // TError is caught first so that its own Message is shown; any other std::exception shows
    // what() decoded as local 8-bit text, and other thrown types are not caught here.
    try {
        aStep();
    } catch (const TError &error) {
        ShowError(error.Message());
    } catch (const std::exception &error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    }
}

void TWindowContext::ShowError(const QString &aMessage) const
{
    qCDebug(LogShell).noquote() << "error box:" << platform::LogText(aMessage);
    fView.ShowBox(TBoxKind::Error, QString::fromUtf8(shell::kApplicationTitle), aMessage);
}

void TWindowContext::Balloon(const QString &aTitle, const QString &aText, const QList<TBalloonOffer> &aOffers) const
{
    QList<TBalloonAction> actions;
    for (const TBalloonOffer &offer : aOffers) {
        // The counter only grows, so keys are "a1", "a2", … and none is reused in a run: three
        // offers with fNextOffer at 5 get a5, a6 and a7.
        const QString key = QStringLiteral("a") + QString::number(fNextOffer++);
        fOffers.insert(key, offer.Run);
        fOfferKeys.push_back(key);
        actions.append({key, offer.Label});
    }
    // With 70 keys held, the 6 oldest are dropped from both the deque and the hash, and a button
    // bearing one of them then finds nothing.
    while (fOfferKeys.size() > size_t(kBalloonOffersKept)) {
        fOffers.remove(fOfferKeys.front());
        fOfferKeys.pop_front();
    }
    fView.ShowBalloon(shell::Cut(aTitle, kBalloonTitleMax), shell::Cut(aText, kBalloonTextMax), kBalloonSeconds,
                      actions);
}

void TWindowContext::RunBalloonOffer(const QString &aKey) const
{
    // a copy: the offer may show balloons that push its own key out
    const std::function<void()> run = fOffers.value(aKey);
    if (run)
        Guarded(run);
}

void TWindowContext::Log(const QString &aLine) const
{
    fView.AppendMemo(ctl::mmoLog, aLine);
}

QString shell::Cut(const QString &aText, int aMax)
{
    // Cut("ab😀c", 3) first takes "ab" plus the high half of the emoji, then chops that half,
    // giving "ab", one short of aMax.
    if (aText.size() <= aMax)
        return aText;
    QString cut = aText.left(aMax);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}
