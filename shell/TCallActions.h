#pragma once

#include <functional>

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

#include "TCallList.h"
#include "TRouterBooks.h"
#include "TWindowContext.h"

class TTelephony;
struct TRingPresented;
namespace shell {
struct TMissedCalls;
}

/// Acting on calls: the call list window with its "Zurückrufen", "Sperren…" and "Freigeben";
/// the missed-call notice; the buttons of a call's balloon; and the router's call barring
/// list, put on by hand (after a question naming number and caller) or, with sperren_ab, by
/// the rating. Everything that talks to the router goes through the telephony's exchanges,
/// off the window's thread.
class TCallActions : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCallActions)

public:
    TCallActions(TWindowContext &aContext, TTelephony &aTelephony, QObject *aParent = nullptr);

    /// Opens the call list window and reads the router's call list (and its barring list)
    /// into it.
    void OpenCallList();
    /// Has the router dial aNumber; the answer comes as a balloon, a failure in the error box.
    void CallBack(const QString &aNumber);
    /// Reads the call list and announces the missed calls not seen yet, once, with the
    /// buttons "Zurückrufen" (the newest of them) and "Anrufliste"; aLiveSince as for
    /// shell::FindMissedCalls.
    void AnnounceMissedCalls(const QDateTime &aLiveSince);

    /// Asks whether to put aNumber (called aName, may be empty) on the router's barring
    /// list, and does it on a yes.
    void AskBlock(const QString &aNumber, const QString &aName);
    /// Takes every entry of aNumber, in whatever form it is written, off the barring list.
    void Unblock(const QString &aNumber);
    /// Reads the router's barring list again (quietly: a router without one, or without a
    /// password set up, keeps the list as it was) and shows the call list window's list
    /// again with it; with aThen, runs aThen afterwards instead, however the reading went.
    void ReadBarringList(std::function<void()> aThen = {});
    /// Whether aNumber is on the barring list as last read, in any form. Safe on any thread.
    bool IsBarred(const QString &aNumber) const;

    /// The buttons of a RING's balloon: "Sperren…" for a number not barred yet, and
    /// "Anrufliste".
    QList<TBalloonOffer> RingOffers(const TRingPresented &aRing);
    /// After a RING: puts its number on the barring list when sperren_ab is on, the rating's
    /// score reaches it, and neither phone book knows the number; announced once with the
    /// button "Rückgängig".
    void RingDone(const TRingPresented &aRing);

private:
    /// Puts aNumber on the barring list under aName (the default name when empty); done, it
    /// is announced with aAnnouncement in the log and a balloon with aOffers. A failure goes
    /// to the error box, or to the log when aAutomatic.
    void Block(const QString &aNumber, const QString &aName, const QString &aAnnouncement, bool aAutomatic,
               std::function<QList<TBalloonOffer>()> aOffers);
    /// Reads the call list into the call list window.
    void FetchCallList();
    /// Shows the last call list read again, with the numbers barred now.
    void ShowListAgain();
    QStringList BarredOf(const QList<TCall> &aCalls) const;

    TWindowContext &fContext;
    TTelephony &fTelephony;
    TRouterBooks fBarred;     ///< the barring list as an index of its numbers
    QList<TCall> fShownCalls; ///< the calls the call list window shows
    bool fListShown = false;  ///< a list was read into the call list window
    QSet<QString> fDecided;   ///< put on the list by the rating or released by the user in this run
};
