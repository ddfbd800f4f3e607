/*
 * Answers lookups from a number section of an ini file, opening the file afresh for each call, and
 * reports read problems except a missing file.
 */
#include "TLocalPhoneBook.h"

#include "TIniFile.h"
#include "TProgramFolder.h"

TLocalPhoneBook::TLocalPhoneBook(const QString &aPath)
    : fPath(aPath)
{
}

QString TLocalPhoneBook::Path() const
{
    // Resolved on each call rather than stored, so the program folder is asked again every time.
    return fPath.isEmpty() ? platform::ProgramFile(callers::kPhoneBookFile) : fPath;
}

std::optional<QString> TLocalPhoneBook::Lookup(const QString &aNumber) const
{
    // An empty value counts as no entry, like a missing key or a file that cannot be read.
    QString name = TIniFile(Path()).ReadString(callers::kPhoneBookSection, aNumber, QString());
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QString TLocalPhoneBook::Title() const
{
    //: the name of the user's own phone book as a source of callers' names
    return tr("Telefonbuch");
}

QString TLocalPhoneBook::Problem() const
{
    const TIniFile book(Path());
    if (book.Problem() == platform::TFileProblem::None || book.Problem() == platform::TFileProblem::Missing)
        return QString();
    return book.ProblemMessage();
}
