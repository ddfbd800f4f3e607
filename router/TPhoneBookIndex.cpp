/*
 * Builds two hash tables from the phone books once and answers caller lookups from them. The
 * constructor walks books and contacts in order, giving each contact a rising rank. Add keeps, per
 * key, only the entry Better prefers and appends that entry's match to fMatches. Local keys go to
 * fLocalKeys and all others to fKeys, so Lookup can join a local number with the area code given
 * at lookup time.
 */
#include "TPhoneBookIndex.h"

namespace {

// whether the hit aCandidate is to be named rather than the hit aThan (none: nullptr)
template<typename TEntry>
bool Better(const TEntry &aCandidate, const TEntry *aThan)
{
    if (!aThan)
        return true;
    // A lower rank (an earlier contact) always wins. Prio decides only between two numbers of one
    // contact, and then only prio 1 over another prio, so of two prio-1 numbers the first stays.
    if (aCandidate.Rank != aThan->Rank)
        return aCandidate.Rank < aThan->Rank;
    return aCandidate.Prio == 1 && aThan->Prio != 1;
}

} // namespace

TPhoneBookIndex::TPhoneBookIndex(const QList<TRouterPhoneBook> &aBooks, const QString &aCountryCode)
    : fCountryCode(aCountryCode)
{
    qsizetype numbers = 0;
    for (const TRouterPhoneBook &book : aBooks) {
        for (const TBookContact &contact : book.Contacts)
            numbers += contact.Numbers.size();
    }
    // Reserving for every number ahead avoids rehashing while thousands of keys are inserted.
    fKeys.reserve(numbers);
    fMatches.reserve(numbers);

    qsizetype rank = 0;
    for (const TRouterPhoneBook &book : aBooks) {
        for (const TBookContact &contact : book.Contacts) {
            // Counted before the name check, so nameless contacts still use up a rank; only the
            // order of ranks matters.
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
    entry.Prio = aNumber.Prio;
    const auto found = aKeys.find(aKey);
    // A losing entry adds nothing to fMatches; a winning replacement leaves the old match in
    // fMatches with no entry pointing to it.
    if (found != aKeys.end() && !Better(entry, &found.value()))
        return;
    entry.Match = fMatches.size();
    fMatches.append(TPhoneBookMatch {aContact.Name, aContact.Book, aNumber.Type, aNumber.Prio});
    if (found != aKeys.end())
        found.value() = entry;
    else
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
    // With area code "030" (area "+4930"), caller "1234567" is sought as local "1234567" and as
    // "+49301234567". Caller "+49301234567" is sought as itself and as local "1234567". Better
    // picks the lower rank across both tables.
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
    return best ? fMatches.at(best->Match) : TPhoneBookMatch();
}

QString TPhoneBookIndex::NameFor(const QString &aNumber, const QString &aAreaCode) const
{
    return Lookup(aNumber, aAreaCode).Name;
}
