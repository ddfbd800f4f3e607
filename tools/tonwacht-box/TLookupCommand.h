#pragma once

#include <functional>
#include <optional>

#include <QCoreApplication>
#include <QString>

#include "TBoxCommand.h"
#include "TClient.h"
#include "TFritzBox.h"
#include "TListLimits.h"

class TReport;
class TRouterBooks;
class TTr64Client;
struct TCallerName;

namespace boxcmd {

/// What lookup takes from the run around it.
struct TLookupContext
{
    /// fritz_config.cfg: vorwahl and the rating service's keys; the local phone book and the
    /// kept router books lie beside it.
    QString SettingsFile;
    TFritzBoxAddress Address; ///< the router's host and SOAP port
    QString User;
    QString TrustFile;
    TClientLimits Exchange;
    router::TListLimits Lists;
    /// Asked only when the router's books are needed: false ends the run as a usage failure
    /// (said already); otherwise aHave tells whether aPassword is the router's.
    std::function<bool(QString &aPassword, bool &aHave)> Password;
    /// One line on standard error.
    std::function<void(const QString &aText)> Note;
    /// The router offers no TLS: its books come over plain HTTP.
    std::function<void()> PlainNotice;
    /// The client of the run when it has one: the router's books are read through it, and
    /// Password is not asked.
    TTr64Client *Client = nullptr;
};

/// tonwacht-box lookup NUMMER [--rating]: who NUMMER is, asked as the window asks when it
/// rings: the local phone book, then the router's phone books (over TR-064 when a password
/// is at hand, else as the window kept them), matched across the forms of a number with the
/// settings' area code; with --rating also the rating service, whose caller name counts
/// when no book knows the number. Reads and writes no other file.
class TLookupCommand
{
    Q_DECLARE_TR_FUNCTIONS(TLookupCommand)

public:
    explicit TLookupCommand(TLookupContext aContext);

    /// Looks aNumber up and puts what was found into aReport: Number, Name and Source (null
    /// when nobody knows it), with aRating the Rating (null when the service brought
    /// nothing). Done when a source knows the number, Failed when none does, Usage when the
    /// password file cannot be read. A source that cannot be asked is noted and passed over.
    TBoxExit Run(const QString &aNumber, bool aRating, TReport &aReport);

    /// Who aNumber is after the books alone: the local phone book, then the router's books,
    /// as Run asks them; an empty aName when neither knows it. A book that cannot be read is
    /// noted and passed over. An exit status when the run ends here (Usage: the password file
    /// cannot be read), nothing otherwise.
    std::optional<TBoxExit> FindInBooks(const QString &aNumber, TCallerName &aName);
    /// FindInBooks for each of aNumbers, the router's books read at most once (only when the
    /// local phone book does not know one of them); aNames in the order of aNumbers.
    std::optional<TBoxExit> FindAllInBooks(const QStringList &aNumbers, QList<TCallerName> &aNames);

private:
    /// Fills aBooks from the router, or from the kept books when it cannot be asked: an exit
    /// status when the run ends here, nothing otherwise.
    std::optional<TBoxExit> LoadRouterBooks(TRouterBooks &aBooks);
    QString BesideSettings(const QString &aName) const;
    /// The note that the router's books could not be read for aFailure and the kept ones
    /// are used.
    static QString KeptBooksTaken(const QString &aFailure);

    TLookupContext fContext;
};

} // namespace boxcmd
