#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "TFritzBox.h"
#include "TListLimits.h"
#include "TTr64Status.h"

class TClock;
class TReport;
class TTr64Client;

namespace boxcmd {
struct TLookupContext;
}

/// Exit status of tonwacht-box.
enum class TBoxExit
{
    Done = 0,
    Failed = 1,       ///< the router is not reachable or the operation failed
    Usage = 2,        ///< unknown command or option, a bad value, a missing password
    LoginRefused = 3, ///< the router refused user or password
};

/// One run of the router command line: reads the options and the command, talks to the
/// router through a TFritzBox and collects what goes to standard output and standard error.
/// Neither the password nor a session id is ever written.
class TBoxCommand
{
    Q_DECLARE_TR_FUNCTIONS(TBoxCommand)

public:
    static inline const QString kPasswordVariable = QStringLiteral("TONWACHT_PASSWORD");
    static inline const QString kUserVariable = QStringLiteral("TONWACHT_USER");
    /// Where `config --save` finds the password the router encrypts its export with.
    static inline const QString kExportPasswordVariable = QStringLiteral("TONWACHT_EXPORT_PASSWORD");

    /// Looks up the stored password of the router at aHost; returns whether it found one,
    /// else why not in aReason (one sentence in the user's language).
    using TPasswordLookup = std::function<bool(const QString &aHost, QString &aPassword, QString &aReason)>;
    /// Asks the person at the terminal for a secret after the prompt aPrompt, without
    /// showing what is typed; returns whether an answer came, else why not in aReason.
    using TSecretPrompt = std::function<bool(const QString &aPrompt, QString &aSecret, QString &aReason)>;
    /// Asks the person at the terminal aQuestion (it ends with "[j/N]"); true for yes.
    using TConfirm = std::function<bool(const QString &aQuestion)>;

    /// A run whose defaults come from the settings file aSettingsFile (IP, webport, soapport,
    /// benutzer) and whose user and password may come from aEnvironment. aLimits bound every
    /// exchange.
    TBoxCommand(const QString &aSettingsFile, const QProcessEnvironment &aEnvironment,
                const TFritzBoxLimits &aLimits = TFritzBoxLimits());

    /// Where a command that logs in finds the password when neither the environment nor
    /// --password-file gives one (the program: the desktop's keyring). Asked only then, and
    /// only for such a command, or for status and info when the router's UPnP status
    /// information is off. Without one, there is no password.
    void SetPasswordLookup(TPasswordLookup aLookup) { fLookup = std::move(aLookup); }
    /// Where `config --save` asks for the export password when neither
    /// TONWACHT_EXPORT_PASSWORD nor --export-password-file gives one (the program: the
    /// terminal). Without one, that is a usage failure.
    void SetSecretPrompt(TSecretPrompt aPrompt) { fPrompt = std::move(aPrompt); }
    /// Where `tam --delete` asks before it deletes (the program: standard input when it is a
    /// terminal). Without one, it deletes without asking.
    void SetConfirm(TConfirm aConfirm) { fConfirm = std::move(aConfirm); }
    /// The clock that `calls --days` counts back from (default: the system's); aClock must
    /// outlive the runs.
    void SetClock(const TClock &aClock) { fClock = &aClock; }
    /// The bounds of phonebooks and calls: how many phone books, and how long one reading
    /// may take (default: router::TListLimits).
    void SetListLimits(const router::TListLimits &aLimits) { fListLimits = aLimits; }

    /// Runs aArguments (without the program name) and returns the exit status.
    TBoxExit Run(const QStringList &aArguments);

    /// What goes to standard output (UTF-8).
    const QByteArray &Output() const { return fOutput; }
    /// What goes to standard error (UTF-8), one line per message; after an unknown option
    /// the usage follows it.
    const QByteArray &Errors() const { return fErrors; }

    /// The usage text (German source, translated; ends with a line break).
    static QString Usage();

private:
    bool ParseArguments(const QStringList &aArguments);
    TBoxExit Execute();
    TBoxExit Info(TFritzBox &aBox);
    TBoxExit Status(TFritzBox &aBox);
    TBoxExit Login(TFritzBox &aBox);
    TBoxExit PhoneBook(TFritzBox &aBox);
    TBoxExit RingBlock(TFritzBox &aBox);
    TBoxExit Reconnect(TFritzBox &aBox);
    TBoxExit SelfTest();
    /// dial, hangup, phonebooks and calls: the actions over TR-064 (over TLS on the security
    /// port when the router names one).
    TBoxExit Tr64();
    /// phonebooks [--contacts] and calls with its filters (in TListCommands.cpp).
    TBoxExit Phonebooks(TTr64Client &aClient);
    TBoxExit Calls(TTr64Client &aClient);
    /// Whether the options of calls fit together; says why not.
    bool CallsOptionsFit();
    /// block, unblock and blocklist: the router's call barring list (in TBarringCommands.cpp).
    TBoxExit Block(TTr64Client &aClient);
    TBoxExit Unblock(TTr64Client &aClient);
    TBoxExit Blocklist(TTr64Client &aClient);
    /// calls --save, config and log: what the router keeps, saved or shown (in
    /// TSaveCommands.cpp).
    TBoxExit SaveCalls(TTr64Client &aClient);
    TBoxExit Config(TTr64Client &aClient);
    TBoxExit Log(TTr64Client &aClient);
    /// The export password from the environment, --export-password-file or the prompt;
    /// false (said as a usage failure) when none came.
    bool FindExportPassword(QString &aPassword);
    /// Whether the options fit the commands of TSaveCommands.cpp; says why not.
    bool SaveOptionsFit();
    /// tam with --new, --save, --mark or --delete: the messages of the router's answering
    /// machines (in TTamCommands.cpp).
    TBoxExit Tam(TTr64Client &aClient);
    /// Whether the options of tam fit together and a file to save to is new; says why not.
    bool TamOptionsFit();
    /// trust: the router's current TLS certificate shown and trusted.
    TBoxExit Trust();
    /// lookup: who a number is (in TLookupCommand.cpp).
    TBoxExit Lookup();
    /// What lookup, and block for its name, take from the run (in TLookupCommand.cpp).
    boxcmd::TLookupContext LookupContext();
    /// The values status and info read over TR-064 when the router's UPnP status information
    /// is off: an exit status when the run ends here (a password file that cannot be read, a
    /// refused login), nothing otherwise; without a password nothing is asked.
    std::optional<TBoxExit> StatusOverTr64(TStatusValues &aValues);
    std::optional<TBoxExit> InfoOverTr64(TDevice &aDevice, TUPnPVersion &aVersion, TDSL &aDsl, QStringList &aMissing);
    /// The password from --password-file, the environment or the lookup, when there is one:
    /// false only when --password-file cannot be read (said as a usage failure).
    bool FindPassword();
    TBoxExit ExplainRefusal(const TFritzBox &aBox);
    void ReportMissing(const TFritzBox &aBox, const QStringList &aMissing);
    bool NeedsLogin() const;
    bool ReadPassword();
    void Print(const TReport &aReport);
    TBoxExit Fail(TBoxExit aExit, const QString &aReason);
    /// One line on standard error that changes no exit status.
    void Note(const QString &aText);
    /// Notes once per run that the router's actions go over plain HTTP, as it offers no TLS.
    void NotePlain();

    QString fSettingsFile;
    QProcessEnvironment fEnvironment;
    TFritzBoxLimits fLimits;
    router::TListLimits fListLimits;
    /// The trusted certificates of the routers, beside the settings file.
    QString fTrustFile;
    // why the settings file could not be read; empty when it was, or is missing
    QString fSettingsProblem;
    TFritzBoxAddress fAddress;
    QString fUser;
    QString fPassword;
    bool fHavePassword = false;
    bool fPlainNoted = false;
    QString fPasswordFile;
    TPasswordLookup fLookup;
    bool fPasswordLookedUp = false; ///< whether the password came from the lookup
    bool fPasswordFileRead = false;
    bool fLookupAsked = false;
    QString fLookupReason; ///< why the lookup found none
    bool fJson = false;
    bool fHelp = false;
    bool fVersion = false;
    QString fExportFile;
    QString fSaveFile;           ///< calls and config: where --save writes
    QString fExportPasswordFile; ///< config: the file whose first line is the export password
    TSecretPrompt fPrompt;
    QString fCountry = QStringLiteral("49");
    bool fMissed = false;
    bool fIncoming = false; ///< calls that came in: answered, missed, rejected
    bool fOutgoing = false;
    bool fRating = false;               ///< lookup asks the rating service too
    int fDays = 0;                      ///< calls of the last fDays days; 0: all
    int fLimit = 0;                     ///< the fLimit newest calls; 0: all
    bool fContacts = false;             ///< phonebooks with the contacts of each book
    std::optional<QString> fBarredName; ///< block --name
    bool fNewOnly = false;              ///< tam --new
    QString fMarkIndex;                 ///< tam --mark
    QString fDeleteIndex;               ///< tam --delete
    TConfirm fConfirm;
    const TClock *fClock = nullptr;
    QString fCommand;
    QStringList fCommandArguments;
    QByteArray fOutput;
    QByteArray fErrors;
};
