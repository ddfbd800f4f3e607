#include "TPhoneBookIndex.h"

namespace {

// whether a hit at aRank with aPrio is to be named rather than the hit aThan
template <typename TEntry>
bool Better(const TEntry &aCandidate, const TEntry *aThan)
{
    if (!aThan)
        return true;
    if (aCandidate.Rank != aThan->Rank)
        return aCandidate.Rank < aThan->Rank;
    return aCandidate.Match.Prio == 1 && aThan->Match.Prio != 1;
}

} // namespace

TPhoneBookIndex::TPhoneBookIndex(const QList<TRouterPhoneBook> &aBooks, const QString &aCountryCode)
    : fCountryCode(aCountryCode)
{
    qsizetype rank = 0;
    for (const TRouterPhoneBook &book : aBooks) {
        for (const TBookContact &contact : book.Contacts) {
            ++rank;
            if (contact.Name.isEmpty())
                continue;
            for (const TBookNumber &number : contact.Numbers) {
                const QString key = router::NumberKeyWithoutArea(number.Number, fCountryCode);
                if (key.isEmpty())
                    continue;
                Add(router::IsLocalKey(key) ? fLocalKeys : fKeys, key, rank, contact, number);
            }
        }
    }
}

void TPhoneBookIndex::Add(QHash<QString, TEntry> &aKeys, const QString &aKey, qsizetype aRank,
                          const TBookContact &aContact, const TBookNumber &aNumber)
{
    TEntry entry;
    entry.Rank = aRank;
    entry.Match.Name = aContact.Name;
    entry.Match.Book = aContact.Book;
    entry.Match.Type = aNumber.Type;
    entry.Match.Prio = aNumber.Prio;
    const auto found = aKeys.constFind(aKey);
    if (found == aKeys.constEnd() || Better(entry, &found.value()))
        aKeys.insert(aKey, entry);
}

TPhoneBookMatch TPhoneBookIndex::Lookup(const QString &aNumber, const QString &aAreaCode) const
{
    const QString key = router::NumberKeyWithoutArea(aNumber, fCountryCode);
    if (key.isEmpty())
        return TPhoneBookMatch();
    const TEntry *best = nullptr;
    const auto consider = [&best](const QHash<QString, TEntry> &aKeys, const QString &aKey) {
        const auto found = aKeys.constFind(aKey);
        if (found != aKeys.constEnd() && Better(found.value(), best))
            best = &found.value();
    };

    const QString area = router::AreaKey(aAreaCode, fCountryCode);
    if (router::IsLocalKey(key)) {
        // a local caller number is the book's local number, or the one behind the area code
        consider(fLocalKeys, key);
        if (!area.isEmpty())
            consider(fKeys, area + key);
    } else {
        consider(fKeys, key);
        // the books' local numbers stand for the area code's numbers
        if (!area.isEmpty() && key.size() > area.size() && key.startsWith(area))
            consider(fLocalKeys, key.mid(area.size()));
    }
    return best ? best->Match : TPhoneBookMatch();
}

QString TPhoneBookIndex::NameFor(const QString &aNumber, const QString &aAreaCode) const
{
    return Lookup(aNumber, aAreaCode).Name;
}
