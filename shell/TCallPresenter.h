#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include "TCallEventData.h"
#include "TLocalPhoneBook.h"
#include "TWindowContext.h"

class TRatingService;
class TRouterBooks;

/// A RING as it was presented, for acting on the call.
struct TRingPresented
{
    QString Number;      ///< the caller's number; empty when withheld
    QString BookName;    ///< what the local or the router's phone books call it; empty when neither knows it
    int Score = -1;      ///< the rating's score (0–9); -1 when there was none
    bool Barred = false; ///< the number is on the router's barring list
};

/// The way of a call event through the window, in the order the events came: the call
/// list's lines, then for a RING the rating (asked for off the window's thread), the caller's
/// name from the phone books, the incoming-call action, the journal line, the caller
/// information; then the log pane's line and the balloon. Other steps of the window that must
/// not come between the operations of an earlier event (a connection lost or made, an error)
/// wait in the same queue.
class TCallPresenter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCallPresenter)

public:
    /// Longest caller information shown in anruferInfo; the balloon cuts it further.
    static constexpr int kCallerInfoMax = 4096;

    /// aRouterBooks name callers the local phone book does not know; they outlive the jobs.
    TCallPresenter(TWindowContext &aContext, const TRouterBooks &aRouterBooks, QObject *aParent = nullptr);

    /// Presents one call monitor event; an error is shown in the error box. The caller
    /// information of a ring is the rating's text or, when the rating brings nothing, the
    /// phone book's name alone; it is cut at kCallerInfoMax characters. Events are
    /// presented one after the other in the order they came: the rating of a RING is asked
    /// for off this thread, and the events after it wait until it is presented.
    void CallEvent(TCallEventData aCall, const QByteArray &aMsg);
    /// Runs aStep once the events before it are presented, behind the guard.
    void Enqueue(std::function<void()> aStep);
    /// Call events received and not yet presented to their end.
    int CallsPending() const { return int(fCalls.size()) + (fCallRunning ? 1 : 0); }
    /// For the end of the program: no rating is asked for any more, and aDrain runs (it ends
    /// the jobs and applies what they brought); a RING whose rating has not come then is
    /// presented and journaled without it, and the events behind it follow.
    void Finish(const std::function<void()> &aDrain);
    /// Whether Finish ran.
    bool Finishing() const { return fFinishing; }

    /// The name stored for aNummer in the local phone book fritz_telefon.cfg (section
    /// NUMMNERN), read anew for every lookup; empty when the file or the key is missing, or
    /// cannot be read (no regular file, too large, unreadable). Safe off the window's thread.
    static QString fritz_telefon_auslesen(const QString &aNummer);
    /// Names in the log pane why the local phone book cannot be read, once until it can be
    /// read again or the reason changes; the lookups count such a book as empty.
    void TellPhoneBookProblem();
    /// Asks the rating service about aTelefon and builds the caller information; may show
    /// the rating picture. Nothing when the service cannot be reached or answers with an
    /// error. Raises TXmlError for an answer that is no XML, TConvertError for a score
    /// that does not start with a digit and TDecodeError for a picture that is no JPEG.
    std::optional<QString> xml_auslesen(const QString &aTelefon);
    /// Runs the incoming-call action of the settings with aNummer filled in.
    void anrufen_ausfuehren(const QString &aNummer);

    /// Whether a caller's number is on the router's barring list (the caller information then
    /// says so); none: nobody is.
    std::function<bool(const QString &aNumber)> IsBarred;
    /// The buttons a RING's balloon offers; none: none.
    std::function<QList<TBalloonOffer>(const TRingPresented &aRing)> RingOffers;
    /// Told once a RING is presented, after its balloon.
    std::function<void(const TRingPresented &aRing)> RingDone;

private:
    /// What the rating service said of a caller, read and decoded, before it is shown.
    struct TRating
    {
        std::optional<QString> Text; ///< the caller information; none when the service failed
        QString Picture;             ///< the rating picture's file; empty: none to show
        QImage Image;
        int Score = -1;         ///< the score's digit; -1: none
        bool BookAsked = false; ///< the phone books were asked (BookName is their answer)
        QString BookName;
    };
    /// A call event waiting for its turn, or a step of the window in its place.
    struct TQueuedCall
    {
        TCallEventData Call;
        QByteArray Msg;
        std::function<void()> Step; ///< when set, run in place of a call event
    };

    /// Where a caller's name comes from, copied into the job that rates a call.
    struct TSources
    {
        TLocalPhoneBook Local;
        const TRouterBooks *Router = nullptr; ///< outlives the jobs
        QString AreaCode;
    };

    TSources Sources() const;
    TRatingService RatingService() const;
    /// The blocking half of xml_auslesen: asks aService and decodes the picture; touches no
    /// control, so it runs on any thread.
    static TRating RateCaller(const TRatingService &aService, const TSources &aSources, const QString &aTelefon);
    std::optional<QString> ShowRating(const TRating &aRating);
    /// The name of the caller aNummer: from the local phone book first, then from the router's
    /// phone books with the area code of the settings; empty when neither knows it.
    static QString PhoneBookName(const TSources &aSources, const QString &aNummer);
    void NextCall();
    bool BeginCall(TCallEventData aCall, const QByteArray &aMsg);
    void RingRated(const TCallEventData &aCall, const QByteArray &aMsg, const TRating &aRating,
                   const std::exception_ptr &aError);
    void EndCall(const TCallEventData &aCall, const QByteArray &aMsg, const QString &aInfo,
                 const QList<TBalloonOffer> &aOffers = {});
    void Datenbank(const QString &aDatum, const QString &aMeine, const QString &aZiel);

    TWindowContext &fContext;
    const TRouterBooks &fRouterBooks;
    std::deque<TQueuedCall> fCalls;
    bool fCallRunning = false;
    std::optional<TQueuedCall> fRatingAwaited; ///< the RING whose rating is being asked for
    bool fFinishing = false;
    TLocalPhoneBook fLocalBook;
    QString fPhoneBookProblem; ///< the last problem with the local phone book the log pane was told of
};
