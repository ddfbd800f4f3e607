#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "TPhoneNumber.h"
#include "TRouterPhoneBook.h"

/// What the index found for a caller's number.
struct TPhoneBookMatch
{
    QString Name; ///< the contact's name; empty when nothing matched
    QString Book; ///< the name of the book that holds the contact
    QString Type; ///< the type of the contact's number that matched ("home", "mobile", …)
    int Prio = 0; ///< that number's prio (1: the contact's main number)

    /// Whether a contact matched.
    bool Found() const { return !Name.isEmpty(); }
};

/// The numbers of one or more phone books, by their key (router::NumberKey), for naming a
/// caller. The first book in the given order wins a number that several hold, and within a
/// book the first contact. A number's prio does not change which contact is named: prio
/// marks a contact's main number, not a better claim to it; only when one contact holds the
/// same number twice does the number with prio 1 give Type and Prio. Contacts without a name
/// and numbers without a key are left out.
///
/// The country code is fixed when the index is built; the area code is given with each lookup,
/// so a changed area code needs no new index: local numbers of the books are kept apart and
/// put behind the area code when asked.
class TPhoneBookIndex
{
public:
    /// An empty index: every lookup finds nothing.
    TPhoneBookIndex() = default;
    /// Indexes the contacts of aBooks in order, with aCountryCode as the own country code.
    explicit TPhoneBookIndex(const QList<TRouterPhoneBook> &aBooks,
                             const QString &aCountryCode = router::kOwnCountryCode);

    /// The contact for the caller number aNumber as the router or the user wrote it, with the
    /// area code aAreaCode; an empty match (Found false) when none has its key.
    TPhoneBookMatch Lookup(const QString &aNumber, const QString &aAreaCode) const;
    /// Lookup(aNumber, aAreaCode).Name.
    QString NameFor(const QString &aNumber, const QString &aAreaCode) const;

    /// How many different keys the index holds.
    int KeyCount() const { return int(fKeys.size() + fLocalKeys.size()); }
    /// The own country code the index was built with, as given.
    const QString &CountryCode() const { return fCountryCode; }

private:
    // small, so that thousands of them are put in the tables quickly
    struct TEntry
    {
        qsizetype Rank = 0;  ///< the contact's place over all books: lower wins
        int Prio = 0;        ///< the prio of the number
        qsizetype Match = 0; ///< index in fMatches
    };

    void Add(QHash<QString, TEntry> &aKeys, const QString &aKey, qsizetype aRank, const TBookContact &aContact,
             const TBookNumber &aNumber);

    QString fCountryCode = router::kOwnCountryCode;
    QHash<QString, TEntry> fKeys;      ///< international and internal keys
    QHash<QString, TEntry> fLocalKeys; ///< local numbers by their digits, without an area code
    QList<TPhoneBookMatch> fMatches;   ///< what the entries name
};
