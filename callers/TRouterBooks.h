#pragma once

#include <memory>

#include <QCoreApplication>
#include <QList>
#include <QMutex>

#include "TCallerSource.h"
#include "TPhoneBookIndex.h"
#include "TRouterPhoneBook.h"

namespace callers {

/// The router's phone books kept between runs, in the program folder.
inline const QString kRouterBooksFile = QStringLiteral("router_telefonbuecher.xml");
/// Largest kept books file read: as many contacts as the XML reader takes fit well below it.
inline constexpr qint64 kMaxKeptBooksBytes = qint64(64) * 1024 * 1024;

} // namespace callers

/// The router's phone books (read over TR-064) as a caller source: an index of their numbers,
/// matched across the forms a number is written in ("+49 30 …", "030/…", and with the own area
/// code the local "1234567"). The index in use is replaced as a whole when new books come, so
/// a lookup on another thread sees the old books or the new ones, never a mix. Also reads and
/// writes the file the books are kept in between runs.
class TRouterBooks : public TCallerSource
{
    Q_DISABLE_COPY_MOVE(TRouterBooks)
    Q_DECLARE_TR_FUNCTIONS(TRouterBooks)

public:
    /// No books yet; aAreaCode is the own area code ("030") for Lookup.
    explicit TRouterBooks(const QString &aAreaCode = QString());

    /// The name the books give aNumber with the area code of SetAreaCode; nothing when none.
    std::optional<QString> Lookup(const QString &aNumber) const override;
    /// "Telefonbuch des Routers".
    QString Title() const override;
    /// The name the books give aNumber with the area code aAreaCode; empty when none.
    QString NameFor(const QString &aNumber, const QString &aAreaCode) const;

    /// The own area code for Lookup, as the settings give it (vorwahl).
    void SetAreaCode(const QString &aAreaCode);
    QString AreaCode() const;

    /// Takes aIndex as the books in use; null counts as no books.
    void Use(std::shared_ptr<const TPhoneBookIndex> aIndex);
    /// Takes aBooks as the books in use, the first book winning a number that several hold.
    void Use(const QList<TRouterPhoneBook> &aBooks);
    /// How many different number keys the books in use hold.
    int KeyCount() const;

    /// Reads the kept books file aPath and takes its books. Returns false, changing nothing,
    /// when the file is missing. Raises TIOError when it cannot be read, TXmlError when it
    /// holds no phone books; the books in use stay.
    bool LoadKept(const QString &aPath);

    /// The kept books file of the program folder.
    static QString KeptFile();
    /// The books of the kept books file aPath; nothing when it is missing. Raises as LoadKept.
    static std::optional<QList<TRouterPhoneBook>> ReadKept(const QString &aPath);
    /// Keeps aBooks in the file aPath for the next run, written beside it and renamed into
    /// place, so a run that reads it finds the old books or the new ones. Raises TIOError.
    static void Keep(const QString &aPath, const QList<TRouterPhoneBook> &aBooks);

private:
    std::shared_ptr<const TPhoneBookIndex> Index() const;

    mutable QMutex fMutex;
    std::shared_ptr<const TPhoneBookIndex> fIndex; ///< never null; under fMutex
    QString fAreaCode;                             ///< under fMutex
};
