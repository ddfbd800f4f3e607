#include "TBookContacts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "TDeadlineScope.h"
#include "TPlainText.h"
#include "TTr64Client.h"

namespace boxcmd {

QList<TBookContacts> FetchBookContacts(TTr64Client &aClient, QStringList &aNotes, const router::TListLimits &aLimits)
{
    // one time for the list and the files: ListPhoneBooks holds to its own as well
    const QDeadlineTimer deadline(aLimits.TotalTimeMs);
    const QList<router::TPhoneBookEntry> entries = router::ListPhoneBooks(aClient, aNotes, aLimits);
    QList<TBookContacts> books;
    const router::TDeadlineScope bounded(aClient, deadline);
    for (const router::TPhoneBookEntry &entry : entries) {
        if (deadline.hasExpired())
            break;
        QByteArray file;
        try {
            file = aClient.Download(entry.Url);
        } catch (const TTr64Error &error) {
            if (error.Kind() != TTr64Error::TKind::Unreachable || !deadline.hasExpired())
                throw;
            break;
        }
        // the router library's name for a book's file in its XML errors
        const QString source = QCoreApplication::translate("TRouterTelephony", "dem Telefonbuch „%1“ des Routers")
                                   .arg(platform::ErrorExcerpt(entry.Name));
        TBookContacts book {entry, {}};
        for (const TRouterPhoneBook &read : router::ReadRouterPhoneBooks(file, source)) {
            const QString cut = router::PhoneBookCutText(read);
            if (!cut.isEmpty())
                aNotes.append(cut);
            book.Contacts += read.Contacts;
        }
        books.append(book);
    }
    if (books.size() < entries.size())
        //: %1 is the number of seconds, %2 and %3 count phone books.
        aNotes.append(
            QCoreApplication::translate(
                "TBoxCommand", "nach %1 s abgebrochen: die Kontakte von %2 von %3 Telefonbüchern nicht gelesen")
                .arg(QString::number(aLimits.TotalTimeMs / 1000), QString::number(entries.size() - books.size()),
                     QString::number(entries.size())));
    return books;
}

} // namespace boxcmd
