#pragma once

#include <QCoreApplication>

#include "TCallerSource.h"

namespace callers {

/// The local phone book's name in the program folder.
inline const QString kPhoneBookFile = QStringLiteral("fritz_telefon.cfg");
/// Its section of number=name lines (spelt as the file has always spelt it).
inline const QString kPhoneBookSection = QStringLiteral("NUMMNERN");

} // namespace callers

/// The user's own phone book, fritz_telefon.cfg: "number=name" lines in section NUMMNERN,
/// the number as the call monitor reports it. The file is read anew for every lookup, so a
/// name added by hand counts at the next call; a file that is missing or cannot be read (no
/// regular file, too large, unreadable) counts as empty.
class TLocalPhoneBook : public TCallerSource
{
    Q_DECLARE_TR_FUNCTIONS(TLocalPhoneBook)

public:
    /// The book at aPath; an empty aPath means callers::kPhoneBookFile in the program
    /// folder, looked up at every lookup.
    explicit TLocalPhoneBook(const QString &aPath = QString());

    /// The name the book gives aNumber; nothing when the file, the key or its value is
    /// missing, or the file cannot be read.
    std::optional<QString> Lookup(const QString &aNumber) const override;
    /// "Telefonbuch".
    QString Title() const override;

    /// Why the file cannot be read now, naming it (translated); empty when it can be read or is
    /// missing, which is no problem.
    QString Problem() const;
    /// The file's path.
    QString Path() const;

private:
    QString fPath;
};
