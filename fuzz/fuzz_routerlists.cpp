// The readers of the router's phone book and call list downloads, with the number keys and the
// index over what they read.

#include <cstdlib>

#include "TCallList.h"
#include "TError.h"
#include "TFuzzWorld.h"
#include "TPhoneBookIndex.h"
#include "TPhoneNumber.h"
#include "TRouterPhoneBook.h"

namespace {

const QString kAreaCode = QStringLiteral("030");
const QString kSource = QStringLiteral("der Eingabe");

} // namespace

int FuzzRouterPhoneBook(const uint8_t *aData, size_t aSize)
{
    try {
        // a small bound, so that cutting is reached as well
        const QList<TRouterPhoneBook> books = router::ReadRouterPhoneBooks(FuzzBytes(aData, aSize), kSource, 50);
        const TPhoneBookIndex index(books);
        for (const TRouterPhoneBook &book : books) {
            static_cast<void>(router::PhoneBookCutText(book));
            for (const TBookContact &contact : book.Contacts) {
                for (const TBookNumber &number : contact.Numbers) {
                    // every number is found again, under its own key, in whatever form
                    const TPhoneBookMatch match = index.Lookup(number.Number, kAreaCode);
                    if (!contact.Name.isEmpty() && !router::NumberKey(number.Number, kAreaCode).isEmpty()
                        && !match.Found())
                        std::abort();
                    // the document's texts as the area code too
                    static_cast<void>(router::SameNumber(number.Number, contact.Name, number.Type));
                }
            }
        }
    } catch (const TError &) {
        // not well-formed or no phone book: raised on purpose
    }
    return 0;
}

int FuzzCallList(const uint8_t *aData, size_t aSize)
{
    try {
        const TCallList list = router::ReadCallList(FuzzBytes(aData, aSize), kSource, 50);
        if (list.Notes.size() > router::kMaxCallListNotes + 2)
            std::abort();
        const QDateTime now(QDate(2026, 12, 13), QTime(12, 0));
        for (const TCall &call : router::NewestFirst(router::MissedOnly(router::NewerThan(list.Calls, 30, now)))) {
            static_cast<void>(router::CallKindText(call.Kind));
            static_cast<void>(router::NumberKey(call.Number, kAreaCode));
        }
    } catch (const TError &) {
        // not well-formed or no call list: raised on purpose
    }
    return 0;
}
