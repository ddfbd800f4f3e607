/*
 * Holds the router's phone books as one shared, immutable index behind a mutex and answers lookups
 * from it; new books replace the whole index pointer. The mutex guards only the pointer and the
 * area code, so each lookup copies them under the lock and searches without it. Static helpers
 * read and write the file that keeps the books between runs.
 */
#include "TRouterBooks.h"

#include <utility>

#include "TError.h"
#include "TProgramFolder.h"
#include "TRegularFile.h"
#include "TRouterTelephony.h"
#include "TTempFolder.h"

TRouterBooks::TRouterBooks(const QString &aAreaCode)
    : fIndex(std::make_shared<const TPhoneBookIndex>())
    , fAreaCode(aAreaCode)
{
}

std::shared_ptr<const TPhoneBookIndex> TRouterBooks::Index() const
{
    // Held only to copy the pointer; the copy keeps that index alive for the caller even if Use
    // replaces it meanwhile.
    const QMutexLocker lock(&fMutex);
    return fIndex;
}

std::optional<QString> TRouterBooks::Lookup(const QString &aNumber) const
{
    QString name = NameFor(aNumber, AreaCode());
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QString TRouterBooks::Title() const
{
    return tr("Telefonbuch des Routers");
}

QString TRouterBooks::NameFor(const QString &aNumber, const QString &aAreaCode) const
{
    // the lookup runs on the books of this moment, outside the lock
    return Index()->NameFor(aNumber, aAreaCode);
}

void TRouterBooks::SetAreaCode(const QString &aAreaCode)
{
    const QMutexLocker lock(&fMutex);
    fAreaCode = aAreaCode;
}

QString TRouterBooks::AreaCode() const
{
    const QMutexLocker lock(&fMutex);
    return fAreaCode;
}

void TRouterBooks::Use(std::shared_ptr<const TPhoneBookIndex> aIndex)
{
    if (!aIndex)
        aIndex = std::make_shared<const TPhoneBookIndex>();
    const QMutexLocker lock(&fMutex);
    fIndex = std::move(aIndex);
}

void TRouterBooks::Use(const QList<TRouterPhoneBook> &aBooks)
{
    // built before the lock: a lookup meanwhile takes the books of before
    Use(std::make_shared<const TPhoneBookIndex>(aBooks));
}

int TRouterBooks::KeyCount() const
{
    return Index()->KeyCount();
}

bool TRouterBooks::LoadKept(const QString &aPath)
{
    const std::optional<QList<TRouterPhoneBook>> books = ReadKept(aPath);
    if (!books)
        return false;
    Use(*books);
    return true;
}

QString TRouterBooks::KeptFile()
{
    return platform::ProgramFile(callers::kRouterBooksFile);
}

std::optional<QList<TRouterPhoneBook>> TRouterBooks::ReadKept(const QString &aPath)
{
    // A missing file is no error and yields nothing; any other problem, such as a file over the
    // size limit, raises with the reader's message.
    const platform::TFileRead kept = platform::ReadRegularFile(aPath, callers::kMaxKeptBooksBytes);
    if (kept.Problem == platform::TFileProblem::Missing)
        return std::nullopt;
    if (!kept.Ok())
        throw TIOError(kept.Message);
    //: names the document in "XML-Fehler in %1"; %1 is the file's path
    const QString source = tr("der Datei %1").arg(aPath);
    return router::ReadRouterPhoneBooks(kept.Bytes, source);
}

void TRouterBooks::Keep(const QString &aPath, const QList<TRouterPhoneBook> &aBooks)
{
    platform::WriteFileAtomic(aPath, router::PhoneBooksXml(aBooks));
}
