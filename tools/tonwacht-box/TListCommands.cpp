// phonebooks and calls: the router's phone books and its call list over TR-064.

#include <utility>

#include "TBoxCommand.h"
#include "TBoxReports.h"
#include "TCallList.h"
#include "TClock.h"
#include "TReport.h"
#include "TRouterTelephony.h"
#include "TTr64Client.h"

using namespace boxcmd;

namespace {

// the calls that go out: dialled, and dialled and still under way
QList<TCall> OutgoingOnly(const QList<TCall> &aCalls)
{
    // The order of aCalls is kept; calls of other kinds, Unknown among them, are dropped.
    QList<TCall> calls;
    for (const TCall &call : aCalls)
        if (call.Kind == TCallKind::Outgoing || call.Kind == TCallKind::ActiveOutgoing)
            calls.append(call);
    return calls;
}

// the calls that came in: answered, missed, rejected, and answered and still under way
QList<TCall> IncomingOnly(const QList<TCall> &aCalls)
{
    // Unknown is left out before router::IsIncoming is asked, so a call of unknown kind never
    // counts as incoming here.
    QList<TCall> calls;
    for (const TCall &call : aCalls)
        if (call.Kind != TCallKind::Unknown && router::IsIncoming(call.Kind))
            calls.append(call);
    return calls;
}

} // namespace

TBoxExit TBoxCommand::Phonebooks(TTr64Client &aClient)
{
    QStringList notes;
    // Without --contacts only the books' ids and names are read; the notes go to standard error
    // before the output is printed.
    if (!fContacts) {
        const QList<router::TPhoneBookEntry> entries = router::ListPhoneBooks(aClient, notes, fListLimits);
        for (const QString &note : std::as_const(notes))
            Note(note);
        QList<TReport> books;
        for (const router::TPhoneBookEntry &entry : entries)
            books.append(TReport().Add(QStringLiteral("Id"), entry.Id).Add(QStringLiteral("Name"), entry.Name));
        Print(TReport().Add(QStringLiteral("Phonebooks"), books));
        return TBoxExit::Done;
    }
    // With --contacts each book is fetched with its contacts.
    const QList<TRouterPhoneBook> books = router::FetchPhoneBooks(aClient, notes, fListLimits);
    for (const QString &note : std::as_const(notes))
        Note(note);
    QList<TReport> plain;
    QList<TReport> full;
    for (const TRouterPhoneBook &book : books) {
        const TReport line = TReport().Add(QStringLiteral("Id"), book.Id).Add(QStringLiteral("Name"), book.Name);
        plain.append(line);
        QList<TReport> contacts;
        for (const TBookContact &contact : book.Contacts)
            contacts.append(ContactReport(contact));
        // A copy of line gets the contacts, so plain stays without them for the text output.
        full.append(TReport(line).Add(QStringLiteral("Contacts"), contacts));
    }
    if (fJson) {
        Print(TReport().Add(QStringLiteral("Phonebooks"), full));
        return TBoxExit::Done;
    }
    // each book's lines as phonebooks writes them (two, aligned over all books), then its
    // contacts
    const QList<QByteArray> lines = TReport().Add(QStringLiteral("Phonebooks"), plain).Lines().split('\n');
    for (qsizetype i = 0; i < books.size(); ++i)
        fOutput += lines.at(2 * i) + '\n' + lines.at(2 * i + 1) + '\n' + ContactLines(books.at(i).Contacts);
    return TBoxExit::Done;
}

bool TBoxCommand::CallsOptionsFit()
{
    // The flags are summed as integers: --incoming with --missed gives 2, a usage failure; none
    // gives 0 and fits.
    if (int(fIncoming) + int(fOutgoing) + int(fMissed) > 1) {
        Fail(TBoxExit::Usage, tr("calls nimmt nur eine von --incoming, --outgoing und --missed"));
        return false;
    }
    return true;
}

TBoxExit TBoxCommand::Calls(TTr64Client &aClient)
{
    // the router leaves out older calls itself; the filter below holds for any router
    const TCallList list = router::FetchCallList(aClient, fDays, fListLimits);
    for (const QString &note : list.Notes)
        Note(note);
    QList<TCall> calls = list.Calls;
    // fDays 0 means all calls, so no filter; the time is counted from the clock set by SetClock,
    // else from the system's.
    if (fDays > 0)
        calls = router::NewerThan(calls, fDays, (fClock ? *fClock : TClock::System()).Now());
    // Each filter works on the result of the one before it.
    if (fMissed)
        calls = router::MissedOnly(calls);
    if (fIncoming)
        calls = IncomingOnly(calls);
    if (fOutgoing)
        calls = OutgoingOnly(calls);
    // Sorting comes before the limit, so the limit keeps the newest: 25 calls with --limit 10 keep
    // the 10 newest; fLimit 0 keeps all.
    calls = router::NewestFirst(calls);
    if (fLimit > 0 && calls.size() > fLimit)
        calls.resize(fLimit);
    // JSON gets one report per call; otherwise the aligned lines go straight into the output.
    if (fJson) {
        QList<TReport> entries;
        for (const TCall &call : std::as_const(calls))
            entries.append(CallReport(call));
        Print(TReport().Add(QStringLiteral("Calls"), entries));
    } else {
        fOutput += CallLines(calls);
    }
    return TBoxExit::Done;
}
