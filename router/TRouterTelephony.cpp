/*
 * Carries out the router's telephony over TR-064 through the client it is given: it lists and
 * downloads phone books, downloads the call list, dials and hangs up, writes phone books back into
 * the router's XML form and turns failures into user text. ForEachBook is the shared path. It asks
 * GetPhonebookList, keeps at most MaxPhoneBooks valid ids, then asks GetPhonebook for each id
 * under one deadline and hands each entry to a callback. FetchPhoneBooks uses that callback to
 * download and parse each book at once. Both readers hold a TDeadlineScope on the client, and they
 * treat an Unreachable failure after the deadline as the end of reading, not as an error.
 */
#include "TRouterTelephony.h"

#include <functional>
#include <utility>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QStringTokenizer>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamWriter>

#include "TDeadlineScope.h"
#include "TError.h"
#include "TTr64Client.h"

namespace router {

namespace {

QString OnTel()
{
    return QString::fromLatin1(kOnTelService);
}

// "60 s", or "250 ms" for a time that is no whole number of seconds
QString TimeText(int aMs)
{
    // Only whole seconds use "s": 60000 gives "60 s", 250 gives "250 ms" and 1500 gives "1500 ms".
    return aMs % 1000 == 0 ? QCoreApplication::translate("TRouterTelephony", "%1 s").arg(QString::number(aMs / 1000))
                           : QCoreApplication::translate("TRouterTelephony", "%1 ms").arg(QString::number(aMs));
}

// Asks for the phone books the router names, the first aLimits.MaxPhoneBooks ids of them, one
// by one until the time is over, and hands each to aEach (which may talk to the router as
// well); notes what was left out. Returns the books asked for.
QList<TPhoneBookEntry> ForEachBook(TTr64Client &aClient, QStringList &aNotes, const TListLimits &aLimits,
                                   const std::function<void(const TPhoneBookEntry &)> &aEach)
{
    // The deadline starts before GetPhonebookList, so that call also counts against TotalTimeMs,
    // although the scope is only set up later.
    const QDeadlineTimer deadline(aLimits.TotalTimeMs);
    const QString list =
        aClient.Call(OnTel(), QStringLiteral("GetPhonebookList")).value(QStringLiteral("NewPhonebookList"));
    // the list may name far more books than are read: those are counted, not kept
    QList<int> ids;
    // Counts every non-empty token, invalid ones included. Tokens past the limit are counted but
    // not parsed, so a bad id there is never noted. For example, with MaxPhoneBooks 2 and the list
    // "0,x,5", "x" is noted as invalid, ids holds [0] and the note says 3 were named.
    qsizetype named = 0;
    for (const QStringView item : qTokenize(QStringView(list), u',', Qt::SkipEmptyParts)) {
        if (++named > aLimits.MaxPhoneBooks)
            continue;
        bool numeric = false;
        const int id = item.trimmed().toInt(&numeric);
        // toInt accepts "-1", so negative ids must be rejected here.
        if (!numeric || id < 0) {
            aNotes.append(
                QCoreApplication::translate("TRouterTelephony", "der Router nennt eine ungültige Telefonbuchnummer: %1")
                    .arg(platform::ErrorExcerpt(item.toString())));
            continue;
        }
        ids.append(id);
    }
    // The named count uses German digit grouping (12345 gives "12.345"); the limit is a plain
    // number.
    if (named > aLimits.MaxPhoneBooks)
        aNotes.append(
            QCoreApplication::translate("TRouterTelephony",
                                        "der Router nennt %1 Telefonbücher; nur die ersten %2 werden gelesen")
                .arg(QLocale(QLocale::German).toString(qint64(named)), QString::number(aLimits.MaxPhoneBooks)));
    QList<TPhoneBookEntry> books;
    qsizetype done = 0;
    // The scope lasts until the function returns, so it covers every GetPhonebook call and
    // everything aEach does, downloads included.
    const TDeadlineScope bounded(aClient, deadline);
    for (const int id : std::as_const(ids)) {
        // Checked before each request. Ids that are never reached count as not done in the closing
        // note.
        if (deadline.hasExpired())
            break;
        try {
            const QMap<QString, QString> answer = aClient.Call(
                OnTel(), QStringLiteral("GetPhonebook"), {{QStringLiteral("NewPhonebookID"), QString::number(id)}});
            books.append({id, answer.value(QStringLiteral("NewPhonebookName")),
                          answer.value(QStringLiteral("NewPhonebookURL"))});
            if (aEach) {
                // A second check for when GetPhonebook itself ran past the deadline: the entry
                // stays in books, but aEach is not called and done does not count it.
                if (deadline.hasExpired())
                    break;
                aEach(books.last());
            }
        } catch (const TTr64Error &error) {
            // an exchange that ran out past the overall time ends the reading like the time
            // itself: what was read stays
            if (error.Kind() != TTr64Error::TKind::Unreachable || !deadline.hasExpired())
                throw;
            break;
        }
        // Counts only books whose request, and callback if any, finished.
        ++done;
    }
    // With 5 ids and the time running out after 3, the note reads "2 von 5 Telefonbüchern nicht
    // gelesen".
    if (done < ids.size())
        aNotes.append(
            QCoreApplication::translate("TRouterTelephony",
                                        "nach %1 abgebrochen: %2 von %3 Telefonbüchern nicht gelesen")
                .arg(TimeText(aLimits.TotalTimeMs), QString::number(ids.size() - done), QString::number(ids.size())));
    return books;
}

} // namespace

QList<TPhoneBookEntry> ListPhoneBooks(TTr64Client &aClient, QStringList &aNotes, const TListLimits &aLimits)
{
    // Without a callback, only ids, names and URLs are gathered.
    return ForEachBook(aClient, aNotes, aLimits, nullptr);
}

QList<TRouterPhoneBook> FetchPhoneBooks(TTr64Client &aClient, QStringList &aNotes, const TListLimits &aLimits)
{
    QList<TRouterPhoneBook> books;
    // each book is read right after it is named, so that the books read when the time is
    // over are whole
    ForEachBook(aClient, aNotes, aLimits, [&aClient, &aNotes, &books](const TPhoneBookEntry &aEntry) {
        //: names the document in "XML-Fehler in %1"; %1 is the phone book's name
        const QString source = QCoreApplication::translate("TRouterTelephony", "dem Telefonbuch „%1“ des Routers")
                                   .arg(platform::ErrorExcerpt(aEntry.Name));
        // The download runs under ForEachBook's deadline scope and is parsed with the default
        // contact bound. The source text names this book in XML error messages.
        const QList<TRouterPhoneBook> read = ReadRouterPhoneBooks(aClient.Download(aEntry.Url), source);
        // Each book is taken by value so it can be changed. A "phonebooks" file may hold several
        // books, and each of them gets the same listed Id.
        for (TRouterPhoneBook book : read) {
            book.Id = aEntry.Id;
            // A lone "contact" document, or a book without a name attribute, takes the listed
            // name. Its contacts' Book fields were set from the empty name, so they are set again
            // here.
            if (book.Name.isEmpty()) {
                book.Name = aEntry.Name;
                for (TBookContact &contact : book.Contacts)
                    contact.Book = aEntry.Name;
            }
            // A note is added for each book that was cut at the contact bound.
            const QString cut = PhoneBookCutText(book);
            if (!cut.isEmpty())
                aNotes.append(cut);
            books.append(std::move(book));
        }
    });
    return books;
}

TCallList FetchCallList(TTr64Client &aClient, int aDays, const TListLimits &aLimits)
{
    return FetchCallListFile(aClient, aDays, aLimits).List;
}

TCallListFile FetchCallListFile(TTr64Client &aClient, int aDays, const TListLimits &aLimits)
{
    // The deadline starts before GetCallList, but the client scope only wraps the download.
    const QDeadlineTimer deadline(aLimits.TotalTimeMs);
    QString url = aClient.Call(OnTel(), QStringLiteral("GetCallList")).value(QStringLiteral("NewCallListURL"));
    // A URL of blanks alone counts as none.
    if (url.trimmed().isEmpty())
        throw TTr64Error(
            TTr64Error::TKind::NotTr64,
            QCoreApplication::translate("TRouterTelephony", "Der Router nennt keine Adresse seiner Anrufliste"));
    const auto timeOver = [&aLimits] {
        return TTr64Error(
            TTr64Error::TKind::Unreachable,
            QCoreApplication::translate("TRouterTelephony",
                                        "Das Lesen der Anrufliste wurde nach %1 abgebrochen; der Router hat sie nicht "
                                        "rechtzeitig geliefert")
                .arg(TimeText(aLimits.TotalTimeMs)));
    };
    // If GetCallList alone used up the time, the download is not tried.
    if (deadline.hasExpired())
        throw timeOver();
    // With aDays of zero or less, the URL is used as the router gave it.
    if (aDays > 0) {
        // the router reads "days" from the list's URL; the rest of it stays as it was given
        QUrl withDays(url);
        QUrlQuery query(withDays);
        // Removing first leaves exactly one "days" item: "…?sid=x&days=3" with aDays 7 becomes
        // "…?sid=x&days=7".
        query.removeAllQueryItems(QStringLiteral("days"));
        query.addQueryItem(QStringLiteral("days"), QString::number(aDays));
        withDays.setQuery(query);
        url = withDays.toString(QUrl::FullyEncoded);
    }
    QByteArray list;
    {
        // The scope ends before parsing, so only the download is tied to the deadline.
        const TDeadlineScope bounded(aClient, deadline);
        try {
            list = aClient.Download(url);
        } catch (const TTr64Error &error) {
            // A late Unreachable is replaced by timeOver's message, which names the total time;
            // every other error is rethrown unchanged.
            if (error.Kind() != TTr64Error::TKind::Unreachable || !deadline.hasExpired())
                throw;
            throw timeOver();
        }
    }
    //: names the document in "XML-Fehler in %1"
    TCallList read = ReadCallList(list, QCoreApplication::translate("TRouterTelephony", "der Anrufliste des Routers"));
    // The raw bytes are kept beside the parsed list so the file can be stored as it came.
    return {list, std::move(read)};
}

void DialNumber(TTr64Client &aClient, const QString &aNumber)
{
    // The number goes to the router as given. A switched-off dialling help comes back as a
    // SoapFault with code kDiallingHelpOff, which Tr64FailureText explains.
    aClient.Call(QString::fromLatin1(kVoipService), QStringLiteral("X_AVM-DE_DialNumber"),
                 {{QStringLiteral("NewX_AVM-DE_PhoneNumber"), aNumber}});
}

void HangUp(TTr64Client &aClient)
{
    aClient.Call(QString::fromLatin1(kVoipService), QStringLiteral("X_AVM-DE_DialHangup"));
}

QByteArray PhoneBooksXml(const QList<TRouterPhoneBook> &aBooks)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    // Indentation adds whitespace, which the reader's trimming removes again, so reading the
    // output back gives the same texts.
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("phonebooks"));
    for (const TRouterPhoneBook &book : aBooks) {
        writer.writeStartElement(QStringLiteral("phonebook"));
        // The name is always written, even when empty; the owner only when it is set.
        writer.writeAttribute(QStringLiteral("name"), book.Name);
        if (!book.Owner.isEmpty())
            writer.writeAttribute(QStringLiteral("owner"), book.Owner);
        for (const TBookContact &contact : book.Contacts) {
            writer.writeStartElement(QStringLiteral("contact"));
            // Category, realName and uniqueid are written even when empty. Id is not written, so
            // books read back have Id -1, and ReadBook restores Book from the phonebook name.
            writer.writeTextElement(QStringLiteral("category"), contact.Category);
            writer.writeStartElement(QStringLiteral("person"));
            writer.writeTextElement(QStringLiteral("realName"), contact.Name);
            writer.writeEndElement();
            writer.writeStartElement(QStringLiteral("telephony"));
            for (const TBookNumber &number : contact.Numbers) {
                writer.writeStartElement(QStringLiteral("number"));
                writer.writeAttribute(QStringLiteral("type"), number.Type);
                // Prio is always written, 0 included, and reads back as the same number.
                writer.writeAttribute(QStringLiteral("prio"), QString::number(number.Prio));
                writer.writeAttribute(QStringLiteral("id"), number.Id);
                writer.writeCharacters(number.Number);
                writer.writeEndElement();
            }
            writer.writeEndElement();
            writer.writeTextElement(QStringLiteral("uniqueid"), contact.UniqueId);
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

QString Tr64FailureText(const TTr64Error &aError)
{
    if (aError.Kind() == TTr64Error::TKind::SoapFault) {
        // Only SoapFault errors are checked for codes. Both known codes add the router's own
        // message in brackets.
        if (aError.FaultCode() == kDiallingHelpOff)
            //: the path names the menus of the router's own web interface
            return QCoreApplication::translate(
                       "TRouterTelephony",
                       "die Wählhilfe des Routers ist ausgeschaltet; schalten Sie sie in seiner Oberfläche unter "
                       "Telefonie > Anrufe > Wählhilfe ein (%1)")
                .arg(aError.Message());
        if (aError.FaultCode() == kActionNotAuthorized)
            return QCoreApplication::translate("TRouterTelephony",
                                               "dem Benutzer fehlt im Router das Recht für diese Aktion (%1)")
                .arg(aError.Message());
    }
    // Every other kind or code gives the error's own message.
    return aError.Message();
}

} // namespace router
