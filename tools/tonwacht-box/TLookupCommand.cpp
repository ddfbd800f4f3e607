/*
 * Looks a phone number up and writes who it belongs to into a TReport. FindAllInBooks asks the
 * local phone book first. Only when that book misses a number does it fill TRouterBooks through
 * LoadRouterBooks, over TR-064 or from the kept books beside the settings file. Run builds on
 * FindInBooks, asks the rating service when told to, and fills the report. Problems along the way
 * go out through fContext.Note and do not end the run.
 */
#include "TLookupCommand.h"

#include <utility>

#include <QFileInfo>

#include "TCallerLookup.h"
#include "TError.h"
#include "TIniFile.h"
#include "TLocalPhoneBook.h"
#include "TRatingService.h"
#include "TReport.h"
#include "TRouterBooks.h"
#include "TRouterTelephony.h"
#include "TSettings.h"
#include "TTr64Client.h"

namespace {

// Builds the Rating object that Run nests in the report, with its members in a fixed order; an
// empty Picture becomes null instead of an empty text.
TReport RatingReport(const TRatedCaller &aRated)
{
    const TRatingFields &fields = aRated.Fields;
    TReport report;
    report.Add(QStringLiteral("Number"), fields.fNormalizedNumber)
        .Add(QStringLiteral("Score"), fields.fScore)
        .Add(QStringLiteral("Verdict"), aRated.ScoreWord)
        .Add(QStringLiteral("Location"), fields.fLocation)
        .Add(QStringLiteral("Country"), fields.fCountry)
        .Add(QStringLiteral("CallerName"), fields.fCallerName);
    // read as the caller information reads it: "0…" is no company, any other text is one
    if (fields.fCompany.isEmpty())
        report.AddNull(QStringLiteral("Company"));
    else
        report.Add(QStringLiteral("Company"), !fields.fCompany.startsWith(u'0'));
    return report.Add(QStringLiteral("Info"), aRated.Text)
        .Add(QStringLiteral("Picture"),
             aRated.Picture.isEmpty() ? std::nullopt : std::optional<QString>(aRated.Picture));
}

// Gives aField only when the caller was found, so Name and Source in the report are null together.
std::optional<QString> NameOf(const TCallerName &aName, const QString &aField)
{
    if (!aName.Found())
        return std::nullopt;
    return aField;
}

} // namespace

namespace boxcmd {

TLookupCommand::TLookupCommand(TLookupContext aContext)
    : fContext(std::move(aContext))
{
}

QString TLookupCommand::KeptBooksTaken(const QString &aFailure)
{
    //: %1 says why the router's phone books could not be read (one or more sentences).
    return tr("Telefonbücher des Routers nicht gelesen: %1 Die gespeicherten werden genommen.").arg(aFailure);
}

// absolutePath resolves a relative path against the current folder: SettingsFile "conf/a.cfg" run
// from "/opt/x" puts "b.ini" at "/opt/x/conf/b.ini".
QString TLookupCommand::BesideSettings(const QString &aName) const
{
    return QFileInfo(fContext.SettingsFile).absolutePath() + u'/' + aName;
}

std::optional<TBoxExit> TLookupCommand::FindInBooks(const QString &aNumber, TCallerName &aName)
{
    QList<TCallerName> names;
    if (const std::optional<TBoxExit> end = FindAllInBooks({aNumber}, names))
        return end;
    // names holds exactly one entry here; value(0) still yields a default name rather than failing
    // if it were empty.
    aName = names.value(0);
    return std::nullopt;
}

std::optional<TBoxExit> TLookupCommand::FindAllInBooks(const QStringList &aNumbers, QList<TCallerName> &aNames)
{
    const TIniFile settings(fContext.SettingsFile);
    const TLocalPhoneBook local(BesideSettings(callers::kPhoneBookFile));
    TRouterBooks routerBooks(settings.ReadString(TSettings::kSection, TSettings::kVorwahl, QString()));
    TCallerLookup lookup;
    lookup.Add(local).Add(routerBooks);

    // a book that cannot be read counts as empty, as in the window, which names it in its log
    const QString problem = local.Problem();
    if (!problem.isEmpty())
        fContext.Note(problem);
    // the router is asked only when the own book does not know a number
    for (const QString &number : aNumbers) {
        // One local miss is enough to need the router, and a single load serves every number, so
        // the loop stops there. When all numbers are known locally, or aNumbers is empty, neither
        // the router nor the password is touched.
        if (!local.Lookup(number)) {
            if (const std::optional<TBoxExit> end = LoadRouterBooks(routerBooks))
                return end;
            break;
        }
    }
    // Cleared only after the router step, so a Usage exit leaves the caller's list untouched;
    // afterwards it holds one name per entry of aNumbers, duplicates included.
    aNames.clear();
    for (const QString &number : aNumbers)
        aNames.append(lookup.Find(number));
    return std::nullopt;
}

// A Usage exit from the books returns before anything enters aReport. A rating failure, whether
// reported in failure or thrown as TError, only leaves rated empty.
TBoxExit TLookupCommand::Run(const QString &aNumber, bool aRating, TReport &aReport)
{
    TCallerName name;
    if (const std::optional<TBoxExit> end = FindInBooks(aNumber, name))
        return *end;

    const TIniFile settings(fContext.SettingsFile);
    std::optional<TRatedCaller> rated;
    const TRatingService rating(callers::RatingAccountOf(settings));
    if (aRating) {
        QString failure;
        try {
            // the book's name goes into the caller information, as in the window
            rated = rating.Rate(aNumber, name.Name, &failure);
            if (!rated)
                fContext.Note(tr("Bewertung nicht abgefragt: %1").arg(failure));
        } catch (const TError &error) {
            fContext.Note(tr("Bewertung nicht gelesen: %1").arg(error.Message()));
        }
        // A book entry always wins; the service's caller name and its title as Source are taken
        // only when no book knew the number.
        if (!name.Found() && rated) {
            if (const std::optional<QString> caller = TRatingService::CallerName(*rated))
                name = {*caller, rating.Title()};
        }
    }

    aReport.Add(QStringLiteral("Number"), aNumber)
        .Add(QStringLiteral("Name"), NameOf(name, name.Name))
        .Add(QStringLiteral("Source"), NameOf(name, name.Source));
    if (aRating) {
        if (rated)
            aReport.Add(QStringLiteral("Rating"), RatingReport(*rated));
        else
            aReport.AddNull(QStringLiteral("Rating"));
    }
    // The exit rests on the name alone: a number the service scored but named no caller for still
    // ends Failed.
    if (name.Found())
        return TBoxExit::Done;
    fContext.Note(tr("keine Quelle kennt die Nummer %1").arg(aNumber));
    return TBoxExit::Failed;
}

// have starts true when the run already holds a client; otherwise Password decides it, and a false
// return from Password is the only Usage exit. Without a password, and after any router failure,
// the kept books are read instead.
std::optional<TBoxExit> TLookupCommand::LoadRouterBooks(TRouterBooks &aBooks)
{
    QString password;
    bool have = fContext.Client != nullptr;
    if (!have && !fContext.Password(password, have))
        return TBoxExit::Usage;
    if (have) {
        try {
            std::optional<TTr64Client> own;
            if (!fContext.Client) {
                own.emplace(fContext.Address.Host, fContext.Address.SoapPort, fContext.User, password,
                            fContext.TrustFile, fContext.Exchange);
                own->SetPlainNotice(fContext.PlainNotice);
            }
            TTr64Client &client = fContext.Client ? *fContext.Client : *own;
            QStringList notes;
            const QList<TRouterPhoneBook> books = router::FetchPhoneBooks(client, notes, fContext.Lists);
            for (const QString &note : std::as_const(notes))
                fContext.Note(tr("Telefonbücher des Routers: %1").arg(note));
            aBooks.Use(books);
            return std::nullopt;
        } catch (const TTr64Error &error) {
            fContext.Note(KeptBooksTaken(router::Tr64FailureText(error)));
        } catch (const TError &error) {
            fContext.Note(KeptBooksTaken(error.Message()));
        }
    }
    // without the router: the books the window kept when it last read them
    try {
        aBooks.LoadKept(BesideSettings(callers::kRouterBooksFile));
    } catch (const TError &error) {
        fContext.Note(tr("Gespeicherte Telefonbücher des Routers: %1").arg(error.Message()));
    }
    return std::nullopt;
}

} // namespace boxcmd

// The lambdas capture this, so the context must not outlive this TBoxCommand; Client stays null,
// so LoadRouterBooks makes its own client.
boxcmd::TLookupContext TBoxCommand::LookupContext()
{
    boxcmd::TLookupContext context;
    context.SettingsFile = fSettingsFile;
    context.Address = fAddress;
    context.User = fUser;
    context.TrustFile = fTrustFile;
    context.Exchange = fLimits.Exchange;
    context.Lists = fListLimits;
    context.Password = [this](QString &aPassword, bool &aHave) {
        if (!FindPassword())
            return false;
        aPassword = fPassword;
        aHave = fHavePassword;
        return true;
    };
    context.Note = [this](const QString &aText) { Note(aText); };
    context.PlainNotice = [this] { NotePlain(); };
    return context;
}

// the command's place in the run: its context from the options, its report printed as the
// other commands' are
TBoxExit TBoxCommand::Lookup()
{
    TReport report;
    const TBoxExit exit = boxcmd::TLookupCommand(LookupContext()).Run(fCommandArguments.first(), fRating, report);
    // Usage leaves the report empty, so nothing is printed; Done and Failed both print.
    if (exit != TBoxExit::Usage)
        Print(report);
    return exit;
}
