/*
 * Carries out the call list, call-back, missed-call, block and unblock actions by handing work to
 * TTelephony and reacting in callbacks. Each callback holds a QPointer and returns early if the
 * object was destroyed before the answer came. The router's barring list is read into fBarred
 * before each call-list fetch and after each block or unblock, so BarredOf marks numbers as the
 * router has them. fShownCalls and fListShown keep the last successfully fetched list so it can be
 * re-marked without fetching again. fDecided holds numbers the automatic blocking leaves alone for
 * the rest of the run.
 */
#include "TCallActions.h"

#include <memory>

#include <QPointer>

#include "TCallBarring.h"
#include "TCallPresenter.h"
#include "TMainView.h"
#include "TPlainText.h"
#include "TShellLog.h"
#include "TTelephony.h"

namespace {

// the barring list as phone books for the index: an entry without a name still counts
QList<TRouterPhoneBook> AsBooks(QList<TBookContact> aEntries)
{
    // IsBarred counts a number only when NameFor gives a non-empty name, so a nameless barring
    // entry gets "-" to still count.
    TRouterPhoneBook book;
    for (TBookContact &entry : aEntries) {
        if (entry.Name.isEmpty())
            entry.Name = QStringLiteral("-");
        book.Contacts.append(entry);
    }
    return {book};
}

} // namespace

TCallActions::TCallActions(TWindowContext &aContext, TTelephony &aTelephony, QObject *aParent)
    : QObject(aParent)
    , fContext(aContext)
    , fTelephony(aTelephony)
{
}

// Clearing fListShown keeps a barring-list answer arriving meanwhile from replacing the loading
// view with an older list.
void TCallActions::OpenCallList()
{
    TCallListView loading;
    loading.Loading = true;
    fContext.View().ShowCallList(loading);
    fListShown = false;
    // the list's marks of barred numbers follow the router's barring list as it stands now
    ReadBarringList([actions = QPointer<TCallActions>(this)] {
        if (actions)
            actions->FetchCallList();
    });
}

void TCallActions::FetchCallList()
{
    fTelephony.FetchCallList([actions = QPointer<TCallActions>(this)](const TCallList &aList, const QString &aProblem) {
        if (!actions)
            return;
        actions->fContext.Guarded([&actions, &aList, &aProblem] {
            TCallListView shown;
            shown.Calls = aList.Calls;
            shown.Problem = aProblem;
            // A failed fetch shows the problem but keeps fShownCalls and leaves fListShown false,
            // so ShowListAgain stays silent.
            if (aProblem.isEmpty()) {
                actions->fShownCalls = aList.Calls;
                actions->fListShown = true;
            }
            shown.Barred = actions->BarredOf(shown.Calls);
            actions->fContext.View().ShowCallList(shown);
        });
    });
}

// Redraws the last good list with fresh barred marks; it does nothing before a fetch has
// succeeded.
void TCallActions::ShowListAgain()
{
    if (!fListShown)
        return;
    TCallListView shown;
    shown.Calls = fShownCalls;
    shown.Barred = BarredOf(fShownCalls);
    fContext.View().ShowCallList(shown);
}

// Each number appears once and empty numbers are skipped: calls from A, B, A with only A barred
// give ["A"].
QStringList TCallActions::BarredOf(const QList<TCall> &aCalls) const
{
    QStringList barred;
    for (const TCall &call : aCalls)
        if (!call.Number.isEmpty() && !barred.contains(call.Number) && IsBarred(call.Number))
            barred.append(call.Number);
    return barred;
}

void TCallActions::CallBack(const QString &aNumber)
{
    fContext.Log(tr("Zurückrufen: der Router wählt %1; heben Sie ab, sobald Ihr Telefon klingelt.").arg(aNumber));
    fTelephony.Dial(aNumber, [actions = QPointer<TCallActions>(this), aNumber](const QString &aProblem) {
        if (!actions)
            return;
        // asked for from the tray, the window may be hidden: the answer comes where the user is
        if (aProblem.isEmpty())
            actions->fContext.Balloon(
                tr("Zurückrufen"), tr("Der Router wählt %1; heben Sie ab, sobald Ihr Telefon klingelt.").arg(aNumber));
        else
            actions->fContext.ShowError(tr("Zurückrufen von %1 ist nicht möglich: %2").arg(aNumber, aProblem));
    });
}

// The call-back offer appears only when the newest missed call has a number; the call-list offer
// is always there.
void TCallActions::AnnounceMissedCalls(const QDateTime &aLiveSince)
{
    fTelephony.CheckMissedCalls(aLiveSince,
                                [actions = QPointer<TCallActions>(this)](const shell::TMissedCalls &aMissed) {
                                    if (!actions)
                                        return;
                                    const QString text = shell::MissedCallsText(aMissed);
                                    actions->fContext.Log(text);
                                    QList<TBalloonOffer> offers;
                                    const QString newest = aMissed.Newest.Number;
                                    if (!newest.isEmpty())
                                        offers.append({tr("Zurückrufen"), [actions, newest] {
                                                           if (actions)
                                                               actions->CallBack(newest);
                                                       }});
                                    offers.append({tr("Anrufliste"), [actions] {
                                                       if (actions)
                                                           actions->OpenCallList();
                                                   }});
                                    actions->fContext.Balloon(tr("Verpasste Anrufe"), text, offers);
                                });
}

void TCallActions::AskBlock(const QString &aNumber, const QString &aName)
{
    // An empty number cannot be blocked, so no confirmation is asked.
    if (aNumber.isEmpty())
        return;
    const QString caller = aName.isEmpty() ? tr("unbekannter Anrufer") : platform::OneLine(aName);
    fContext.View().AskConfirmation(
        tr("Nummer sperren"),
        tr("%1 (%2) auf die Sperrliste der FRITZ!Box setzen? Anrufe von dieser Nummer weist der Router dann ab, "
           "ohne dass ein Telefon klingelt.")
            .arg(aNumber, caller),
        tr("Sperren"), [actions = QPointer<TCallActions>(this), aNumber, aName](bool aYes) {
            if (!actions || !aYes)
                return;
            actions->fContext.Guarded([&actions, &aNumber, &aName] {
                // aAutomatic is false, so a failure opens an error box; no balloon offers follow a
                // block the user asked for.
                actions->Block(aNumber, aName, tr("%1 gesperrt").arg(aNumber), false,
                               [] { return QList<TBalloonOffer>(); });
            });
        });
}

void TCallActions::Block(const QString &aNumber, const QString &aName, const QString &aAnnouncement, bool aAutomatic,
                         std::function<QList<TBalloonOffer>()> aOffers)
{
    // A name is always stored: the translated default when none is given, otherwise the given one
    // on one line.
    const QString name = aName.isEmpty() ? QCoreApplication::translate("TCallBarring", router::kBarredDefaultName)
                                         : platform::OneLine(aName);
    // The worker returns "schon" when the number is already listed and an empty string after
    // blocking it; the answer callback tells the two apart by emptiness.
    fTelephony.Exchange(
        [aNumber, name](TTr64Client &aClient) {
            // a number the router has on its list already is not put there twice
            if (router::BarringEntryByNumber(aClient, aNumber))
                return QStringLiteral("schon");
            router::BlockNumber(aClient, aNumber, name);
            return QString();
        },
        [actions = QPointer<TCallActions>(this), aNumber, aAnnouncement, aAutomatic,
         offers = std::move(aOffers)](const QString &aResult, const QString &aProblem) {
            if (!actions)
                return;
            if (!aProblem.isEmpty()) {
                // asked for, the failure is answered in a box; done by itself, it is logged
                const QString failed = tr("%1 nicht gesperrt: %2").arg(aNumber, aProblem);
                if (aAutomatic)
                    actions->fContext.Log(failed);
                else
                    actions->fContext.ShowError(failed);
                return;
            }
            if (aResult.isEmpty()) {
                actions->fContext.Log(aAnnouncement);
                // The offers are built only now, after the block succeeded.
                actions->fContext.Balloon(tr("Gesperrt"), aAnnouncement, offers());
            } else {
                actions->fContext.Log(tr("%1 steht schon auf der Sperrliste des Routers").arg(aNumber));
            }
            // Re-reading without a continuation re-marks an open call list.
            actions->ReadBarringList();
        });
}

void TCallActions::Unblock(const QString &aNumber)
{
    // The area code comes from Settings(), while IsBarred reads it from Running().
    const QString areaCode = fContext.Settings().Action.Vorwahl;
    fTelephony.Exchange(
        [aNumber, areaCode](TTr64Client &aClient) {
            // The result is the count of removed entries as text, so "0" means the number was not
            // on the list.
            return QString::number(router::UnblockNumber(aClient, aNumber, areaCode).size());
        },
        [actions = QPointer<TCallActions>(this), aNumber](const QString &aResult, const QString &aProblem) {
            if (!actions)
                return;
            if (!aProblem.isEmpty()) {
                actions->fContext.ShowError(tr("%1 nicht freigegeben: %2").arg(aNumber, aProblem));
                return;
            }
            if (aResult == QStringLiteral("0")) {
                actions->fContext.ShowError(tr("%1 steht nicht auf der Sperrliste des Routers").arg(aNumber));
            } else {
                const QString text = tr("%1 freigegeben").arg(aNumber);
                actions->fContext.Log(text);
                actions->fContext.Balloon(tr("Freigegeben"), text);
            }
            // released by the user, the number is not put back by the rating in this run
            actions->fDecided.insert(aNumber);
            // fDecided takes the number after any answered unblock, including "0", so RingDone
            // never blocks it again this run.
            actions->ReadBarringList();
        });
}

void TCallActions::ReadBarringList(std::function<void()> aThen)
{
    // Shared between the worker, which fills it, and the answer callback, which reads it.
    const auto entries = std::make_shared<QList<TBookContact>>();
    fTelephony.Exchange(
        [entries](TTr64Client &aClient) {
            *entries = router::ReadCallBarringList(aClient);
            return QString();
        },
        [actions = QPointer<TCallActions>(this), entries, then = std::move(aThen)](const QString &,
                                                                                   const QString &aProblem) {
            if (!actions)
                return;
            // the list is an addition: without it nothing is marked, and nothing more is said
            if (!aProblem.isEmpty()) {
                qCDebug(LogShell).noquote() << "barring list not read:" << platform::LogText(aProblem);
            } else {
                // Without a continuation ShowListAgain redraws the list; with one, the
                // continuation decides what comes next.
                actions->fBarred.Use(AsBooks(*entries));
                if (!then)
                    actions->ShowListAgain();
            }
            // The continuation runs after a failure too, so OpenCallList still fetches calls.
            if (then)
                actions->fContext.Guarded(then);
        });
}

bool TCallActions::IsBarred(const QString &aNumber) const
{
    return !fBarred.NameFor(aNumber, fContext.Running().Action.Vorwahl).isEmpty();
}

QList<TBalloonOffer> TCallActions::RingOffers(const TRingPresented &aRing)
{
    QList<TBalloonOffer> offers;
    const QPointer<TCallActions> actions(this);
    // Blocking is offered only for a known number not already barred.
    if (!aRing.Number.isEmpty() && !aRing.Barred)
        offers.append({tr("Sperren…"), [actions, number = aRing.Number, name = aRing.BookName] {
                           if (actions)
                               actions->AskBlock(number, name);
                       }});
    offers.append({tr("Anrufliste"), [actions] {
                       if (actions)
                           actions->OpenCallList();
                   }});
    return offers;
}

void TCallActions::RingDone(const TRingPresented &aRing)
{
    const int threshold = fContext.Settings().sperren_ab;
    // A threshold of 0 or less turns automatic blocking off. With sperren_ab 7, a score of 8
    // blocks and 6 does nothing.
    if (threshold <= 0 || aRing.Score < threshold || aRing.Number.isEmpty() || aRing.Barred)
        return;
    // a number of the user's own books is somebody they know, whatever the rating says
    if (!aRing.BookName.isEmpty() || fDecided.contains(aRing.Number))
        return;
    // Marked before Block answers, so a second ring meanwhile, or after a failed block, does not
    // try again.
    fDecided.insert(aRing.Number);
    const QString number = aRing.Number;
    //: %1 is the number, %2 the rating's score (1–9)
    const QString text = tr("%1 gesperrt: Bewertung %2").arg(number, QString::number(aRing.Score));
    // The "Rückgängig" offer calls Unblock, which also keeps the number in fDecided.
    Block(number, QString(), text, true, [actions = QPointer<TCallActions>(this), number] {
        return QList<TBalloonOffer> {{tr("Rückgängig"), [actions, number] {
                                          if (actions)
                                              actions->Unblock(number);
                                      }}};
    });
}
