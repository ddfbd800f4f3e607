/*
 * Runs the tonwacht-box command line. The constructor takes host, ports and user from the settings
 * file and the environment. Run clears the output and error buffers, parses the arguments, checks
 * that each option fits its command, reads a password where one is needed, and hands over to
 * Execute. Execute sends each command to one handler, and each handler returns a TBoxExit.
 * Web-page commands go through a TFritzBox after a Ping, and TR-064 commands go through a
 * TTr64Client. info and status switch to TR-064 when the router's description is not found. Report
 * text collects in fOutput and one-line messages collect in fErrors through Note and Fail.
 */
#include "TBoxCommand.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "TBoxReports.h"
#include "TError.h"
#include "TIniFile.h"
#include "TPhoneBookExport.h"
#include "TPlainText.h"
#include "TRangeError.h"
#include "TReport.h"
#include "TRingBlockPage.h"
#include "TRouterTelephony.h"
#include "TSettings.h"
#include "TTr64Client.h"
#include "TTr64Status.h"

using namespace boxcmd;

namespace {

// The commands Run accepts; any other word, or none, ends with a usage error. Execute tests
// selftest, the TR-064 set, trust and lookup first, then info, status, reconnect, login and
// phonebook, so ringblock is the only command that reaches Execute's last line.
const QStringList kCommands = {
    QStringLiteral("info"),      QStringLiteral("status"),     QStringLiteral("login"),    QStringLiteral("phonebook"),
    QStringLiteral("ringblock"), QStringLiteral("reconnect"),  QStringLiteral("selftest"), QStringLiteral("dial"),
    QStringLiteral("hangup"),    QStringLiteral("phonebooks"), QStringLiteral("calls"),    QStringLiteral("trust"),
    QStringLiteral("lookup"),    QStringLiteral("config"),     QStringLiteral("log"),      QStringLiteral("block"),
    QStringLiteral("unblock"),   QStringLiteral("blocklist"),  QStringLiteral("tam")};

// the commands that go over TR-064 (over TLS on the security port when the router names one)
const QStringList kTr64Commands = {QStringLiteral("dial"),  QStringLiteral("hangup"),  QStringLiteral("phonebooks"),
                                   QStringLiteral("calls"), QStringLiteral("config"),  QStringLiteral("log"),
                                   QStringLiteral("block"), QStringLiteral("unblock"), QStringLiteral("blocklist"),
                                   QStringLiteral("tam")};

// the commands that take one phone number
const QStringList kNumberCommands = {QStringLiteral("dial"), QStringLiteral("lookup"), QStringLiteral("block"),
                                     QStringLiteral("unblock")};

// most characters of a number to dial
constexpr qsizetype kMaxDialDigits = 40;

// what a telephone keypad can dial: digits, "*", "#" and a leading "+"
bool IsDialNumber(const QString &aText)
{
    // Empty text and text longer than 40 characters are refused before any character is looked at.
    if (aText.isEmpty() || aText.size() > kMaxDialDigits)
        return false;
    // Each character must be an ASCII digit, "*" or "#", or a "+" at index 0. For example
    // "+49*31#" passes, while "4+9" fails at index 1.
    for (qsizetype i = 0; i < aText.size(); ++i) {
        const QChar c = aText.at(i);
        // The check "unicode() < 128" is needed because QChar::isDigit also accepts digits of
        // other scripts, which a keypad cannot dial.
        if (!(c.isDigit() && c.unicode() < 128) && c != u'*' && c != u'#' && !(c == u'+' && i == 0))
            return false;
    }
    return true;
}

// Accepts 0 to 65535, with 0 included. aPort is written only on success, so a refused value leaves
// the port from the settings in place.
bool ReadPort(const QString &aText, int &aPort)
{
    bool numeric = false;
    const int port = aText.toInt(&numeric, 10);
    // A leading "+" or space is refused explicitly on top of toInt's own checks.
    if (!numeric || port < 0 || port > 65535 || aText.startsWith(u'+') || aText.startsWith(u' '))
        return false;
    aPort = port;
    return true;
}

// a whole number above 0 that fits an int
bool ReadPositive(const QString &aText, int &aNumber)
{
    // IsAllDigits runs first so that signs and spaces never reach toInt. An overflowing number
    // such as "99999999999" makes toInt fail and leaves numeric false.
    bool numeric = false;
    const int number = platform::IsAllDigits(aText) ? aText.toInt(&numeric) : 0;
    // Zero is refused as well: "0" reads as 0 and returns false, which lets Run use 0 in fDays and
    // fLimit to mean "not given".
    if (!numeric || number <= 0)
        return false;
    aNumber = number;
    return true;
}

// "22:00" into hour and minute; false when it is not two fields of one or two digits
bool ReadClock(const QString &aText, QString &aHour, QString &aMinute)
{
    // "22:00:00" splits into three parts and "2200" into one, so both fail the two-part test.
    const QStringList parts = aText.split(u':');
    // IsClockField gets 23 as the upper bound for the hour and 59 for the minute.
    if (parts.size() != 2 || !router::IsClockField(parts.at(0), 23) || !router::IsClockField(parts.at(1), 59))
        return false;
    // The fields are passed on as the text the user gave, not as numbers.
    aHour = parts.at(0);
    aMinute = parts.at(1);
    return true;
}

// what a router whose owner switched its UPnP status information off answers to nothing
QString UpnpOffReason()
{
    //: Goes after a colon into several messages. The menu path and the setting's name are
    //: those of the router's own interface: give them as the router shows them in the target
    //: language.
    return QCoreApplication::translate(
        "TBoxCommand",
        "der Router gibt keine Statusinformationen über UPnP; schalten Sie in seiner Oberfläche unter "
        "Heimnetz > Netzwerk > Netzwerkeinstellungen „Statusinformationen über UPnP übertragen“ ein");
}

} // namespace

// fTrustFile sits in the same folder as the settings file, whatever the current directory is.
TBoxCommand::TBoxCommand(const QString &aSettingsFile, const QProcessEnvironment &aEnvironment,
                         const TFritzBoxLimits &aLimits)
    : fSettingsFile(aSettingsFile)
    , fEnvironment(aEnvironment)
    , fLimits(aLimits)
    , fTrustFile(QFileInfo(aSettingsFile).absolutePath() + u'/' + QLatin1String(router::kTr64TrustFileName))
{
    // A settings file that does not exist is no problem, because the defaults below apply. Any
    // other problem is kept and reported by Run before a command reaches the router.
    const TIniFile settings(aSettingsFile);
    if (settings.Problem() != platform::TFileProblem::Missing)
        fSettingsProblem = settings.ProblemMessage();
    // Each of the three values falls back to its TSettings default when the file lacks it. --host,
    // --web-port and --soap-port replace these later in ParseArguments.
    fAddress.Host = settings.ReadString(TSettings::kSection, TSettings::kIP, TSettings::kDefaultRouterHost);
    fAddress.WebPort = settings.ReadInteger(TSettings::kSection, TSettings::kWebPort, TSettings::kDefaultWebPort);
    fAddress.SoapPort = settings.ReadInteger(TSettings::kSection, TSettings::kSoapPort, TSettings::kDefaultSoapPort);
    // The environment variable beats the settings file, and --user, parsed later, beats both.
    fUser = aEnvironment.contains(kUserVariable)
        ? aEnvironment.value(kUserVariable)
        : settings.ReadString(TSettings::kSection, TSettings::kBenutzer, QString());
    // A password counts as present as soon as the variable exists, even when it is set to an empty
    // value.
    fHavePassword = aEnvironment.contains(kPasswordVariable);
    fPassword = aEnvironment.value(kPasswordVariable);
}

QString TBoxCommand::Usage()
{
    //: The command and option names, TONWACHT_PASSWORD, TONWACHT_USER, TONWACHT_EXPORT_PASSWORD,
    //: IP, webport, soapport, benutzer, fritz_config.cfg and tr64-trust.txt stay as they are.
    //: Keep the description column at 33 characters and the lines within 80.
    return tr("Aufruf: tonwacht-box [--host H] [--web-port N] [--soap-port N] [--user NAME]\n"
              "                     [--password-file F] [--json] BEFEHL\n"
              "        tonwacht-box --help | --version\n"
              "\n"
              "Befehle:\n"
              "  info                           Kennung, Gerätebeschreibung, Leitungsdaten\n"
              "  status                         Verbindungszustand, Adressen, Datenzähler\n"
              "  login                          anmelden, die Rechte zeigen, abmelden\n"
              "  phonebook [--export DATEI] [--country CC]\n"
              "                                 das Telefonbuch des Routers; --export trägt\n"
              "                                 seine Nummern ins lokale Telefonbuch DATEI ein\n"
              "  ringblock [on HH:MM HH:MM | off]\n"
              "                                 die nächtliche Klingelsperre zeigen oder setzen\n"
              "  reconnect                      neu mit dem Internet verbinden, die neue\n"
              "                                 Adresse zeigen\n"
              "  selftest                       die Berechnung der Anmeldeantwort prüfen\n"
              "  dial NUMMER                    NUMMER über die Wählhilfe des Routers wählen\n"
              "  hangup                         den Wählhilfe-Anruf beenden\n"
              "  phonebooks [--contacts]        Nummer und Name jedes Telefonbuchs des Routers;\n"
              "                                 --contacts zeigt auch seine Kontakte mit ihren\n"
              "                                 Nummern (Art, * für die Hauptnummer)\n"
              "  calls [--incoming | --outgoing | --missed] [--days N] [--limit N]\n"
              "                                 die Anrufliste des Routers, neueste zuerst;\n"
              "                                 --incoming nur hereingekommene Anrufe (auch\n"
              "                                 verpasste und abgewiesene), --outgoing nur\n"
              "                                 ausgehende, --missed nur verpasste, --days N\n"
              "                                 nur die der letzten N Tage, --limit N nur die\n"
              "                                 N neuesten\n"
              "  calls --save DATEI [--days N]  die Anrufliste, wie der Router sie gibt, nach\n"
              "                                 DATEI und als Tabelle (CSV) nach DATEI mit .csv\n"
              "                                 statt .xml schreiben\n"
              "  config --save DATEI [--export-password-file F]\n"
              "                                 die Einstellungen des Routers exportieren\n"
              "                                 (verschlüsselt mit dem Exportpasswort aus der\n"
              "                                 ersten Zeile von F, TONWACHT_EXPORT_PASSWORD\n"
              "                                 oder der Eingabe am Terminal)\n"
              "  log                            die Ereignisse des Routers\n"
              "  trust                          das TLS-Zertifikat des Routers zeigen und ihm\n"
              "                                 vertrauen (nach dem Neueinrichten des Routers)\n"
              "  lookup NUMMER [--rating]       wer NUMMER ist: lokales Telefonbuch, dann die\n"
              "                                 Telefonbücher des Routers; --rating fragt auch\n"
              "                                 den Bewertungsdienst\n"
              "  block NUMMER [--name NAME]     NUMMER auf die Sperrliste des Routers setzen,\n"
              "                                 unter NAME, sonst dem Namen aus den\n"
              "                                 Telefonbüchern wie bei lookup, sonst\n"
              "                                 „Gesperrt mit Tonwacht“\n"
              "  unblock NUMMER                 NUMMER in jeder Schreibweise von der Sperrliste\n"
              "                                 des Routers nehmen\n"
              "  blocklist                      die Sperrliste des Routers\n"
              "  tam [--new]                    die Nachrichten der eingeschalteten\n"
              "                                 Anrufbeantworter, neueste zuerst; --new nur\n"
              "                                 die noch nicht gehörten\n"
              "  tam --save INDEX DATEI         die Aufnahme der Nachricht INDEX (WAV) nach\n"
              "                                 DATEI schreiben\n"
              "  tam --mark INDEX               die Nachricht INDEX als gehört markieren\n"
              "  tam --delete INDEX             die Nachricht INDEX löschen, am Terminal nach\n"
              "                                 Rückfrage\n"
              "\n"
              "Host und Ports kommen aus IP, webport und soapport in fritz_config.cfg im\n"
              "Programmordner, sonst gelten fritz.box, 80 und 49000. Das Passwort kommt aus der\n"
              "Umgebungsvariablen TONWACHT_PASSWORD, der ersten Zeile von --password-file oder,\n"
              "wenn beide fehlen, aus dem Schlüsselbund der Sitzung, wo es die Einstellungen\n"
              "von tonwacht für den Host ablegen. Der Benutzername kommt aus --user,\n"
              "TONWACHT_USER oder benutzer in fritz_config.cfg. unblock gleicht Nummern mit\n"
              "vorwahl aus fritz_config.cfg ab.\n"
              "\n"
              "--save legt nur neue Dateien an und überschreibt keine. INDEX ist der Index\n"
              "einer Nachricht, wie tam ihn zeigt: N auf Anrufbeantworter 0, T:N auf\n"
              "Anrufbeantworter T. tam --delete fragt nur, wenn die Standardeingabe ein\n"
              "Terminal ist, und löscht sonst ohne Rückfrage.\n"
              "\n"
              "dial, hangup, phonebooks, calls, config, log, block, unblock, blocklist und tam\n"
              "gehen über TLS auf dem Port, den der Router nennt, ebenso lookup, wenn es die\n"
              "Telefonbücher des Routers liest. Dem Zertifikat des Routers wird beim ersten\n"
              "Mal vertraut (tr64-trust.txt im Programmordner); ein geändertes lehnt\n"
              "tonwacht-box ab, bis trust es annimmt.\n"
              "\n"
              "Exit-Status: 0 erledigt, 1 Router nicht erreichbar oder Vorgang fehlgeschlagen,\n"
              "2 Aufruffehler, 3 Anmeldung abgelehnt.\n");
}

// Notes the reason and hands back the exit code, so a handler can end with "return Fail(...)".
TBoxExit TBoxCommand::Fail(TBoxExit aExit, const QString &aReason)
{
    Note(aReason);
    return aExit;
}

void TBoxCommand::NotePlain()
{
    // std::exchange returns the old flag, so the notice about plain transport is noted once per
    // object, however many clients report it.
    if (std::exchange(fPlainNoted, true))
        return;
    // the router library's text, translated in the context of the class that owns it
    Note(QCoreApplication::translate("TTr64Client", router::kTr64PlainNotice));
}

void TBoxCommand::Note(const QString &aText)
{
    // Each message is made a single visible line, gets the tool's prefix and a newline, and is
    // appended to fErrors as UTF-8.
    fErrors += QByteArray("tonwacht-box: ") + platform::VisibleText(platform::OneLine(aText)).toUtf8() + '\n';
}

// Valued options take their value either as "--opt=value" or as the next argument. When an option
// is repeated, the last value wins. Every failure is noted and ends the parse with false.
bool TBoxCommand::ParseArguments(const QStringList &aArguments)
{
    const QStringList valued = {QStringLiteral("--host"),          QStringLiteral("--web-port"),
                                QStringLiteral("--soap-port"),     QStringLiteral("--user"),
                                QStringLiteral("--password-file"), QStringLiteral("--export"),
                                QStringLiteral("--country"),       QStringLiteral("--days"),
                                QStringLiteral("--save"),          QStringLiteral("--export-password-file"),
                                QStringLiteral("--limit"),         QStringLiteral("--name"),
                                QStringLiteral("--mark"),          QStringLiteral("--delete")};
    for (qsizetype i = 0; i < aArguments.size(); ++i) {
        QString option = aArguments.at(i);
        QString value;
        bool hasValue = false;
        // The split is at the first "=": for "--name=a=b", section(u'=', 1) gives "a=b" and the
        // option is "--name".
        if (option.startsWith(QLatin1String("--")) && option.contains(u'=')) {
            value = option.section(u'=', 1);
            option = option.section(u'=', 0, 0);
            hasValue = true;
        }
        // Only options in "valued" take a value. Any other "--x=y" goes to the flag checks below,
        // where hasValue makes it fall through to "unknown option".
        if (valued.contains(option)) {
            if (!hasValue) {
                // A valued option at the end of the list has nothing after it, so the parse fails.
                if (i + 1 >= aArguments.size()) {
                    Fail(TBoxExit::Usage, tr("%1 braucht einen Wert").arg(option));
                    return false;
                }
                // The next argument is taken as the value whatever it looks like, and i moves past
                // it.
                value = aArguments.at(++i);
            }
            bool good = true;
            if (option == QLatin1String("--host"))
                fAddress.Host = value;
            else if (option == QLatin1String("--web-port"))
                good = ReadPort(value, fAddress.WebPort);
            else if (option == QLatin1String("--soap-port"))
                good = ReadPort(value, fAddress.SoapPort);
            else if (option == QLatin1String("--user"))
                fUser = value;
            else if (option == QLatin1String("--password-file"))
                fPasswordFile = value;
            else if (option == QLatin1String("--export"))
                fExportFile = value;
            else if (option == QLatin1String("--save"))
                fSaveFile = value;
            else if (option == QLatin1String("--export-password-file"))
                fExportPasswordFile = value;
            else if (option == QLatin1String("--country")) {
                // The country code is stored before it is checked. It must be at most three
                // characters, all digits.
                fCountry = value;
                good = value.size() <= 3 && platform::IsAllDigits(value);
            } else if (option == QLatin1String("--name")) {
                // Setting fBarredName makes the optional present even for an empty value. Run
                // later refuses a name that is blank once trimmed.
                fBarredName = value;
            } else if (option == QLatin1String("--mark") || option == QLatin1String("--delete")) {
                (option == QLatin1String("--mark") ? fMarkIndex : fDeleteIndex) = value;
            } else if (option == QLatin1String("--days") || option == QLatin1String("--limit")) {
                // The same reader fills fDays or fLimit, and both must be whole numbers above 0.
                if (!ReadPositive(value, option == QLatin1String("--days") ? fDays : fLimit)) {
                    //: %1 is the option (--days, --limit), %2 the value given.
                    Fail(TBoxExit::Usage,
                         tr("%1 erwartet eine ganze Zahl größer als 0, nicht „%2“")
                             .arg(option, platform::ErrorExcerpt(value)));
                    return false;
                }
            }
            // The value is quoted exactly as given in the message.
            if (!good) {
                Fail(TBoxExit::Usage, tr("ungültiger Wert für %1: %2").arg(option, value));
                return false;
            }
        } else if (option == QLatin1String("--json") && !hasValue) {
            // Each flag only counts without "=": "--json=1" falls through to the unknown-option
            // branch.
            fJson = true;
        } else if (option == QLatin1String("--missed") && !hasValue) {
            fMissed = true;
        } else if (option == QLatin1String("--incoming") && !hasValue) {
            fIncoming = true;
        } else if (option == QLatin1String("--outgoing") && !hasValue) {
            fOutgoing = true;
        } else if (option == QLatin1String("--new") && !hasValue) {
            fNewOnly = true;
        } else if (option == QLatin1String("--contacts") && !hasValue) {
            fContacts = true;
        } else if (option == QLatin1String("--rating") && !hasValue) {
            fRating = true;
        } else if ((option == QLatin1String("--help") || option == QLatin1String("-h")) && !hasValue) {
            fHelp = true;
        } else if (option == QLatin1String("--version") && !hasValue) {
            fVersion = true;
        } else if (option.startsWith(u'-') && option.size() > 1) {
            Fail(TBoxExit::Usage, tr("unbekannte Option %1").arg(option));
            // The full usage text follows the message, so the user sees every valid option.
            fErrors += Usage().toUtf8();
            return false;
        } else if (fCommand.isEmpty()) {
            fCommand = option;
        } else {
            fCommandArguments.append(aArguments.at(i));
        }
    }
    return true;
}

// Handles one command line from start to end and returns its exit code. Output and messages
// collect in fOutput and fErrors.
TBoxExit TBoxCommand::Run(const QStringList &aArguments)
{
    // Both buffers are cleared at the start, so a second Run does not repeat the first run's text.
    fOutput.clear();
    fErrors.clear();
    if (!ParseArguments(aArguments))
        return TBoxExit::Usage;
    // --help and --version are answered before the command is checked, so they work with no
    // command. When both are given, help wins.
    if (fHelp) {
        fOutput += Usage().toUtf8();
        return TBoxExit::Done;
    }
    if (fVersion) {
        fOutput += "tonwacht-box " + QCoreApplication::applicationVersion().toUtf8() + '\n';
        return TBoxExit::Done;
    }
    // An empty command and an unknown one get separate messages, and both point to --help.
    if (!kCommands.contains(fCommand))
        return Fail(TBoxExit::Usage,
                    fCommand.isEmpty()
                        ? tr("kein Befehl angegeben (tonwacht-box --help zeigt alle Befehle)")
                        : tr("unbekannter Befehl %1 (tonwacht-box --help zeigt alle Befehle)").arg(fCommand));
    // Only ringblock, tam and the number commands may have positional arguments.
    const bool takesNumber = kNumberCommands.contains(fCommand);
    // tam takes the file of --save INDEX DATEI
    const bool takesArguments =
        fCommand == QLatin1String("ringblock") || fCommand == QLatin1String("tam") || takesNumber;
    const bool calls = fCommand == QLatin1String("calls");
    // Each special option is tied to one command. fDays and fLimit count as given only above 0,
    // and fBarredName counts as given once it holds a value. For example, "status --days 3" is
    // refused here.
    if ((!takesArguments && !fCommandArguments.isEmpty())
        || (!fExportFile.isEmpty() && fCommand != QLatin1String("phonebook"))
        || ((fMissed || fIncoming || fOutgoing || fDays > 0 || fLimit > 0) && !calls)
        || (fRating && fCommand != QLatin1String("lookup")) || (fBarredName && fCommand != QLatin1String("block"))
        || (fContacts && fCommand != QLatin1String("phonebooks"))
        || ((fNewOnly || !fMarkIndex.isEmpty() || !fDeleteIndex.isEmpty()) && fCommand != QLatin1String("tam")))
        return Fail(TBoxExit::Usage, tr("unerwartete Argumente für %1").arg(fCommand));
    // A false result from either check ends the run as a usage error; Run adds no message of its
    // own here.
    if (!SaveOptionsFit() || (calls && !CallsOptionsFit()))
        return TBoxExit::Usage;
    if (fBarredName && fBarredName->trimmed().isEmpty())
        //: NAME is the placeholder of the usage text.
        return Fail(TBoxExit::Usage, tr("--name braucht einen Namen"));
    // A number command needs exactly one argument that passes IsDialNumber. For example, "dial 123
    // 456" has two arguments and is refused.
    if (takesNumber && (fCommandArguments.size() != 1 || !IsDialNumber(fCommandArguments.first())))
        return Fail(TBoxExit::Usage,
                    tr("%1 erwartet eine Nummer aus Ziffern, * und # (höchstens %2 Zeichen)")
                        .arg(fCommand, QString::number(kMaxDialDigits)));
    // a settings file that is there but cannot be read would send the command to the
    // default router
    if (!fSettingsProblem.isEmpty())
        return Fail(TBoxExit::Failed, fSettingsProblem);
    // A password is looked for only by commands that log in. ReadPassword notes the reason when
    // none is found.
    if (NeedsLogin() && !ReadPassword())
        return TBoxExit::Usage;
    // A TError gives its own message. Any other std::exception gives its what() text, decoded from
    // the local 8-bit encoding. Both end as Failed.
    try {
        return Execute();
    } catch (const TError &error) {
        return Fail(TBoxExit::Failed, error.Message());
    } catch (const std::exception &error) {
        return Fail(TBoxExit::Failed, QString::fromLocal8Bit(error.what()));
    }
}

// info, status, reconnect, selftest, trust and lookup do not need a password up front. info and
// status only look for one when they switch to TR-064.
bool TBoxCommand::NeedsLogin() const
{
    return fCommand == QLatin1String("login") || fCommand == QLatin1String("phonebook")
        || fCommand == QLatin1String("ringblock") || kTr64Commands.contains(fCommand);
}

// Returns false only when the password file cannot be read. A missing password is shown by
// fHavePassword, not by the return value. The file is read at most once, and the keyring lookup is
// asked at most once.
bool TBoxCommand::FindPassword()
{
    // the file, when given, goes before the environment
    if (!fPasswordFile.isEmpty() && !fPasswordFileRead) {
        // The flag is set before the file is opened, so a failing file is not opened again by a
        // later call.
        fPasswordFileRead = true;
        QFile file(fPasswordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            Fail(TBoxExit::Usage,
                 tr("die Passwortdatei %1 ist nicht lesbar: %2").arg(fPasswordFile, file.errorString()));
            return false;
        }
        // Only the first line is used, and all trailing CR and LF are cut: "geheim\r\n" becomes
        // "geheim". An empty file still counts as a password, an empty one.
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // The file's password replaces one taken from the environment in the constructor.
        fPassword = QString::fromUtf8(line);
        fHavePassword = true;
    }
    // The keyring is asked only when neither the environment nor a file gave a password and a
    // lookup function is set.
    if (!fHavePassword && fLookup && !fLookupAsked) {
        fLookupAsked = true;
        // The lookup fills fPassword and, on failure, fLookupReason. A failed lookup leaves no
        // half-filled password behind.
        fHavePassword = fLookup(fAddress.Host, fPassword, fLookupReason);
        // ExplainRefusal uses this flag to say that a refused password came from the keyring.
        fPasswordLookedUp = fHavePassword;
        if (!fHavePassword)
            fPassword.clear();
    }
    return true;
}

// Returns false both when the file cannot be read and when no password was found. When the keyring
// gave a reason, that reason is added to the message.
bool TBoxCommand::ReadPassword()
{
    if (!FindPassword())
        return false;
    if (!fHavePassword && fLookupReason.isEmpty())
        Fail(TBoxExit::Usage,
             tr("%1 braucht ein Passwort: setzen Sie %2 oder geben Sie --password-file an")
                 .arg(fCommand, kPasswordVariable));
    else if (!fHavePassword)
        //: %3 says why the keyring gave no password.
        Fail(TBoxExit::Usage,
             tr("%1 braucht ein Passwort: setzen Sie %2 oder geben Sie --password-file an. %3")
                 .arg(fCommand, kPasswordVariable, fLookupReason));
    return fHavePassword;
}

void TBoxCommand::Print(const TReport &aReport)
{
    // --json selects the JSON form of the report; otherwise it is printed as lines.
    fOutput += fJson ? aReport.Json() : aReport.Lines();
}

TBoxExit TBoxCommand::Execute()
{
    // These commands need no web session, so they are sent off before the Ping.
    if (fCommand == QLatin1String("selftest"))
        return SelfTest();
    if (kTr64Commands.contains(fCommand))
        return Tr64();
    if (fCommand == QLatin1String("trust"))
        return Trust();
    if (fCommand == QLatin1String("lookup"))
        return Lookup();

    // the ring block settings are checked before the router hears of them
    if (fCommand == QLatin1String("ringblock") && !fCommandArguments.isEmpty()) {
        const QStringList &arguments = fCommandArguments;
        TNightServiceExtension check;
        const bool on = arguments.first() == QLatin1String("on") && arguments.size() == 3
            && ReadClock(arguments.at(1), check.StartHour, check.StartMinute)
            && ReadClock(arguments.at(2), check.EndHour, check.EndMinute);
        const bool off = arguments.first() == QLatin1String("off") && arguments.size() == 1;
        if (!on && !off)
            return Fail(TBoxExit::Usage, tr("ringblock erwartet \"on HH:MM HH:MM\" oder \"off\""));
    }

    TFritzBox box(fAddress, fLimits, false);
    // When the Ping fails, the message names the host and the web port, not the SOAP port.
    if (!box.Ping())
        return Fail(TBoxExit::Failed,
                    //: %1 is the router's host, %2 its web port.
                    tr("Router nicht erreichbar: %1:%2").arg(fAddress.Host, QString::number(fAddress.WebPort)));
    // These three commands read without logging in.
    if (fCommand == QLatin1String("info"))
        return Info(box);
    if (fCommand == QLatin1String("status"))
        return Status(box);
    if (fCommand == QLatin1String("reconnect"))
        return Reconnect(box);

    // the login scheme follows the firmware version that Init reads
    box.Init();
    // The credentials are set only after Init, because Init reads the firmware version that
    // decides the login scheme.
    box.SetUsername(fUser);
    box.SetPassword(fPassword);
    if (fCommand == QLatin1String("login"))
        return Login(box);
    // one attempt only: the router doubles its block with every refused one
    if (!box.LogIn())
        return ExplainRefusal(box);
    if (fCommand == QLatin1String("phonebook"))
        return PhoneBook(box);
    // Only ringblock reaches this line, so its arguments are already checked.
    return RingBlock(box);
}

// When the login page could not be read at all, the run ends as Failed, not LoginRefused, with the
// box's last failure text added when there is one. Otherwise it ends as LoginRefused with one of
// four sentences, chosen by whether the router blocks further logins and whether the password came
// from the keyring.
TBoxExit TBoxCommand::ExplainRefusal(const TFritzBox &aBox)
{
    if (!aBox.SessionPageRead()) {
        const QString failure = aBox.LastFailure();
        return Fail(TBoxExit::Failed,
                    failure.isEmpty() ? tr("die Anmeldeseite des Routers antwortet nicht")
                                      : tr("die Anmeldeseite des Routers antwortet nicht: %1").arg(failure));
    }
    const QString blockTime = aBox.SessionState().BlockTime;
    // each combination is a sentence of its own, so that a translation can order its parts
    const bool blocked = !blockTime.isEmpty() && blockTime != QLatin1String("0");
    if (!blocked && !fPasswordLookedUp)
        return Fail(TBoxExit::LoginRefused, tr("Anmeldung abgelehnt: falscher Benutzername oder falsches Passwort"));
    if (!blocked)
        return Fail(TBoxExit::LoginRefused,
                    tr("Anmeldung abgelehnt: falscher Benutzername oder falsches Passwort "
                       "(das Passwort kam aus dem Schlüsselbund)"));
    if (!fPasswordLookedUp)
        //: %1 is the number of seconds the router blocks further logins.
        return Fail(TBoxExit::LoginRefused,
                    tr("Anmeldung abgelehnt: falscher Benutzername oder falsches Passwort; der "
                       "Router sperrt Anmeldungen für %1 s")
                        .arg(blockTime));
    //: %1 is the number of seconds the router blocks further logins.
    return Fail(TBoxExit::LoginRefused,
                tr("Anmeldung abgelehnt: falscher Benutzername oder falsches Passwort (das "
                   "Passwort kam aus dem Schlüsselbund); der Router sperrt Anmeldungen für %1 s")
                    .arg(blockTime));
}

// Collects device, UPnP version and line data from the box. When the box's description is not
// found, it first tries to fill the same values over TR-064. It prints whatever came and lists the
// rest as missing, and it ends with Done even when some values are missing.
TBoxExit TBoxCommand::Info(TFritzBox &aBox)
{
    aBox.Init();
    QStringList missing = aBox.InitMissing();
    TDevice deviceValues = aBox.Device();
    TUPnPVersion version = aBox.UPnP();
    TDSL dsl = aBox.DSL();
    if (aBox.DescriptionNotFound()) {
        // A value in the optional ends the command; an empty optional keeps whatever values are at
        // hand.
        if (const std::optional<TBoxExit> end = InfoOverTr64(deviceValues, version, dsl, missing))
            return *end;
    }
    const bool boxInfo = !missing.contains(QStringLiteral("BoxInfo"));
    const bool device = !missing.contains(QStringLiteral("Device"));
    // twelve link fields, from five actions
    const qsizetype dslMissing = missing.size() - (boxInfo ? 0 : 1) - (device ? 0 : 1);
    // When nothing came and the description is also missing, the cause given is that UPnP status
    // information is switched off in the router.
    if (!boxInfo && !device && dslMissing == 12 && aBox.DescriptionNotFound())
        //: %1 is why the router gives no status information over UPnP.
        return Fail(TBoxExit::Failed, tr("keine Angaben vom Router: %1").arg(UpnpOffReason()));
    if (!boxInfo && !device && dslMissing == 12)
        return Fail(TBoxExit::Failed,
                    tr("der Router beantwortet weder die Box-Information noch die "
                       "Gerätebeschreibung noch eine Leitungsabfrage"));
    TReport report;
    // Ping is always true here, because Execute ends the run when the Ping fails.
    report.Add(QStringLiteral("Ping"), true);
    if (boxInfo)
        report.Add(QStringLiteral("BoxInfo"), BoxInfoReport(aBox.BoxInfo()));
    else
        report.AddNull(QStringLiteral("BoxInfo"));
    if (device)
        report.Add(QStringLiteral("Device"), DeviceReport(deviceValues))
            .Add(QStringLiteral("UPnP"),
                 TReport().Add(QStringLiteral("major"), version.major).Add(QStringLiteral("minor"), version.minor));
    else
        report.AddNull(QStringLiteral("Device")).AddNull(QStringLiteral("UPnP"));
    report.Add(QStringLiteral("DSL"), DslReport(dsl, missing));
    Print(report);
    // The missing names are noted after the report, so the report is complete even when some
    // values are absent.
    ReportMissing(aBox, missing);
    return TBoxExit::Done;
}

// Returns a value only to end the command. Without a password it returns empty and keeps the
// values read over UPnP, with no message. Only TTr64Error is caught here; other exceptions go up
// to Run.
std::optional<TBoxExit> TBoxCommand::InfoOverTr64(TDevice &aDevice, TUPnPVersion &aVersion, TDSL &aDsl,
                                                  QStringList &aMissing)
{
    if (!FindPassword())
        return TBoxExit::Usage;
    if (!fHavePassword)
        return std::nullopt;
    TTr64Client client(fAddress.Host, fAddress.SoapPort, fUser, fPassword, fTrustFile, fLimits.Exchange);
    client.SetPlainNotice([this] { NotePlain(); });
    try {
        // ReadTr64Info's results are written into the caller's device, version, link data and
        // missing list.
        router::TakeTr64Info(router::ReadTr64Info(client), aDevice, aVersion, aDsl, aMissing);
    } catch (const TTr64Error &error) {
        // A refused login keeps exit code 3, and every other TR-064 error becomes Failed.
        return Fail(error.Kind() == TTr64Error::TKind::LoginRefused ? TBoxExit::LoginRefused : TBoxExit::Failed,
                    error.Message());
    }
    return std::nullopt;
}

// Reads the connection state, the counters and the external address, each with a flag that tells
// whether it came. It switches to TR-064 only when none came and the box's description is missing.
TBoxExit TBoxCommand::Status(TFritzBox &aBox)
{
    TStatusValues values;
    values.Status = aBox.ConnectionStatus(&values.StatusCame);
    values.Counters = aBox.UpDown(&values.MissingCounters);
    values.External = aBox.IPExtern(&values.ExternalCame);
    // the local address comes from the name lookup, not from the router: alone it is no answer
    if (!values.Any()) {
        // When the description was found but nothing answers, the SOAP port is named, since that
        // is the port that stayed silent.
        if (!aBox.DescriptionNotFound())
            return Fail(
                TBoxExit::Failed,
                tr("der Router beantwortet keine Statusabfrage auf Port %1").arg(QString::number(fAddress.SoapPort)));
        // A successful TR-064 read replaces all of values, not just the missing parts.
        if (const std::optional<TBoxExit> end = StatusOverTr64(values))
            return *end;
        if (!values.Any())
            //: %1 is why the router gives no status information over UPnP.
            return Fail(TBoxExit::Failed, tr("keine Statuswerte vom Router: %1").arg(UpnpOffReason()));
    }
    // The local address is read after the Any check, so it can never count as the answer that lets
    // the command go on.
    const QString internal = aBox.IPIntern();
    // A counter is marked as not come when its name appears in MissingCounters.
    const auto counter = [&values](const char *aName, const QString &aValue) {
        return Came(!values.MissingCounters.contains(QLatin1String(aName)), aValue);
    };
    const TStatus &status = values.Status;
    const TUpDown &counters = values.Counters;
    Print(TReport()
              .Add(QStringLiteral("ConnectionStatus"),
                   TReport()
                       .Add(QStringLiteral("ConnectionStatus"), Came(values.StatusCame, status.ConnectionStatus))
                       .Add(QStringLiteral("LastConnectionError"), Came(values.StatusCame, status.LastConnectionError))
                       .Add(QStringLiteral("Uptime"), Came(values.StatusCame, status.Uptime)))
              .Add(QStringLiteral("IPExtern"), Came(values.ExternalCame, values.External))
              .Add(QStringLiteral("IPIntern"), Came(!internal.isEmpty(), internal))
              .Add(QStringLiteral("UpDown"),
                   TReport()
                       .Add(QStringLiteral("TotalBytesSent"), counter("TotalBytesSent", counters.TotalBytesSent))
                       .Add(QStringLiteral("TotalBytesReceived"),
                            counter("TotalBytesReceived", counters.TotalBytesReceived))
                       .Add(QStringLiteral("TotalPacketsSent"), counter("TotalPacketsSent", counters.TotalPacketsSent))
                       .Add(QStringLiteral("TotalPacketsReceived"),
                            counter("TotalPacketsReceived", counters.TotalPacketsReceived))));
    QStringList missing;
    if (!values.StatusCame)
        missing.append(QStringLiteral("ConnectionStatus"));
    if (!values.ExternalCame)
        missing.append(QStringLiteral("IPExtern"));
    if (internal.isEmpty())
        missing.append(QStringLiteral("IPIntern"));
    // Missing counters are listed with the "UpDown." prefix, so they match the nested report
    // members.
    for (const QString &name : std::as_const(values.MissingCounters))
        missing.append(QStringLiteral("UpDown.") + name);
    ReportMissing(aBox, missing);
    return TBoxExit::Done;
}

std::optional<TBoxExit> TBoxCommand::StatusOverTr64(TStatusValues &aValues)
{
    if (!FindPassword())
        return TBoxExit::Usage;
    if (!fHavePassword)
        return std::nullopt;
    TTr64Client client(fAddress.Host, fAddress.SoapPort, fUser, fPassword, fTrustFile, fLimits.Exchange);
    client.SetPlainNotice([this] { NotePlain(); });
    try {
        aValues = router::ReadTr64Status(client, *fLimits.Clock);
    } catch (const TTr64Error &error) {
        return Fail(error.Kind() == TTr64Error::TKind::LoginRefused ? TBoxExit::LoginRefused : TBoxExit::Failed,
                    error.Message());
    }
    return std::nullopt;
}

// Notes nothing when the list is empty. When the description was not found, the UPnP-off reason is
// added to the list of names.
void TBoxCommand::ReportMissing(const TFritzBox &aBox, const QStringList &aMissing)
{
    if (aMissing.isEmpty())
        return;
    // the names are the report's member names, which stay as they are in every language
    const QString names = aMissing.join(QStringLiteral(", "));
    if (aBox.DescriptionNotFound())
        //: %1 lists the values that did not come (names of the report), %2 says why.
        Note(tr("nicht verfügbar: %1; %2").arg(names, UpnpOffReason()));
    else
        //: %1 lists the values that did not come (names of the report).
        Note(tr("nicht verfügbar: %1").arg(names));
}

// On refusal, it prints LogIn false with the router's BlockTime, but only if the login page was
// read, and then ends through ExplainRefusal. On success, it collects the session's rights and the
// user count, then logs out.
TBoxExit TBoxCommand::Login(TFritzBox &aBox)
{
    if (!aBox.LogIn()) {
        if (aBox.SessionPageRead())
            Print(TReport()
                      .Add(QStringLiteral("LogIn"), false)
                      .Add(QStringLiteral("BlockTime"), aBox.SessionState().BlockTime));
        return ExplainRefusal(aBox);
    }
    QList<TReport> rights;
    for (const TRights &entry : aBox.Session().Rights)
        rights.append(TReport().Add(QStringLiteral("Name"), entry.Name).Add(QStringLiteral("Access"), entry.Access));
    const int userCount = aBox.UserCount();
    const bool loggedOut = !aBox.LogOut();
    Print(TReport()
              .Add(QStringLiteral("LogIn"), true)
              .Add(QStringLiteral("UserCount"), userCount)
              .Add(QStringLiteral("Rights"), rights)
              .Add(QStringLiteral("LoggedOut"), loggedOut));
    return loggedOut ? TBoxExit::Done : Fail(TBoxExit::Failed, tr("der Router hat die Sitzung nicht beendet"));
}

// Reads the box's phone book. It prints the internal and external numbers, or, with --export, adds
// them to the local phone book and prints only how many were added.
TBoxExit TBoxCommand::PhoneBook(TFritzBox &aBox)
{
    const bool read = aBox.OPB();
    // When the router announced more entries than fLimits.MaxPhoneBookEntries, a note tells how
    // many of them were read.
    if (aBox.OPBCut())
        Note(tr("der Router nennt %1 Einträge; gelesen wurden nur die ersten %2")
                 .arg(QString::number(aBox.OPBAnnounced()), QString::number(fLimits.MaxPhoneBookEntries)));
    // an empty book is read as well: only a book that did not come is a failure
    if (!read && aBox.OPBAnnounced() != 0) {
        const QString failure = aBox.LastFailure();
        return Fail(TBoxExit::Failed,
                    failure.isEmpty() ? tr("das Telefonbuch des Routers konnte nicht gelesen werden")
                                      : tr("das Telefonbuch des Routers konnte nicht gelesen werden: %1").arg(failure));
    }
    TReport report;
    report.Add(QStringLiteral("OPB"), read)
        .Add(QStringLiteral("Intern"), PhonesReport(aBox.Intern()))
        .Add(QStringLiteral("Extern"), PhonesReport(aBox.Extern()));
    if (fExportFile.isEmpty()) {
        Print(report);
        return TBoxExit::Done;
    }
    // Internal and external numbers go into the export as one list, with the --country value,
    // which is empty when the option was not given.
    const int added = boxcmd::ExportPhoneBook(fExportFile, aBox.Intern() + aBox.Extern(), fCountry);
    Print(TReport().Add(QStringLiteral("OPB"), read).Add(QStringLiteral("Added"), added));
    return TBoxExit::Done;
}

// Without arguments it only shows the ring block. Otherwise it first sets the ring block, then
// prints the setting the router reports back.
TBoxExit TBoxCommand::RingBlock(TFritzBox &aBox)
{
    if (!fCommandArguments.isEmpty()) {
        TNightServiceExtension value;
        // "off" leaves Active false and all the times empty.
        value.Active = fCommandArguments.first() == QLatin1String("on");
        if (value.Active) {
            // The result of ReadClock is not checked again, because Execute already checked both
            // times.
            ReadClock(fCommandArguments.at(1), value.StartHour, value.StartMinute);
            ReadClock(fCommandArguments.at(2), value.EndHour, value.EndMinute);
        }
        aBox.SetNightServiceExtension(value);
    }
    Print(RingBlockReport(aBox.NightServiceExtension()));
    return TBoxExit::Done;
}

TBoxExit TBoxCommand::Reconnect(TFritzBox &aBox)
{
    const QString address = aBox.Reconnect();
    // The report is printed before the checks, so the address shows up even when the run ends as
    // Failed.
    Print(TReport().Add(QStringLiteral("Reconnect"), address));
    if (address == QLatin1String("0.0.0.0"))
        return Fail(TBoxExit::Failed, tr("der Router hat die Neuverbindung abgelehnt"));
    if (address.isEmpty())
        return Fail(TBoxExit::Failed,
                    tr("keine neue externe Adresse innerhalb von %1 s")
                        .arg(QString::number(fLimits.ReconnectTimeoutMs / 1000)));
    return TBoxExit::Done;
}

// Works with a default address and the given limits. It runs before any Ping and needs neither
// settings nor a password.
TBoxExit TBoxCommand::SelfTest()
{
    TFritzBox box(TFritzBoxAddress(), fLimits, false);
    const bool passed = box.Passtest();
    Print(TReport().Add(QStringLiteral("Passtest"), passed));
    return passed ? TBoxExit::Done : Fail(TBoxExit::Failed, tr("die Berechnung der Anmeldeantwort ist falsch"));
}

// Builds one TTr64Client from the parsed address and credentials and picks the handler for the
// command. A TTr64Error from any handler is turned into an exit code and text here.
TBoxExit TBoxCommand::Tr64()
{
    TTr64Client client(fAddress.Host, fAddress.SoapPort, fUser, fPassword, fTrustFile, fLimits.Exchange);
    client.SetPlainNotice([this] { NotePlain(); });
    try {
        if (fCommand == QLatin1String("dial")) {
            // Exactly one number is present, because Run checked this for every number command.
            const QString number = fCommandArguments.first();
            router::DialNumber(client, number);
            Print(TReport().Add(QStringLiteral("Dial"), number));
            return TBoxExit::Done;
        }
        if (fCommand == QLatin1String("hangup")) {
            router::HangUp(client);
            Print(TReport().Add(QStringLiteral("Hangup"), true));
            return TBoxExit::Done;
        }
        if (fCommand == QLatin1String("calls"))
            return fSaveFile.isEmpty() ? Calls(client) : SaveCalls(client);
        if (fCommand == QLatin1String("config"))
            return Config(client);
        if (fCommand == QLatin1String("log"))
            return Log(client);
        if (fCommand == QLatin1String("block"))
            return Block(client);
        if (fCommand == QLatin1String("unblock"))
            return Unblock(client);
        if (fCommand == QLatin1String("blocklist"))
            return Blocklist(client);
        if (fCommand == QLatin1String("tam"))
            return Tam(client);
        // Only "phonebooks" reaches this line, because every other TR-064 command returned above.
        return Phonebooks(client);
    } catch (const TTr64Error &error) {
        // A refused login ends as exit code 3; every other TR-064 error becomes Failed, with
        // Tr64FailureText as the message.
        return Fail(error.Kind() == TTr64Error::TKind::LoginRefused ? TBoxExit::LoginRefused : TBoxExit::Failed,
                    router::Tr64FailureText(error));
    }
}

TBoxExit TBoxCommand::Trust()
{
    // the certificate is fetched without a login; a router that wants one for naming its
    // security port gets it when a password is at hand
    if (!FindPassword())
        return TBoxExit::Usage;
    TTr64Client client(fAddress.Host, fAddress.SoapPort, fHavePassword ? fUser : QString(),
                       fHavePassword ? fPassword : QString(), fTrustFile, fLimits.Exchange);
    try {
        // TrustCurrentCertificate gives the fingerprint, which is printed under "SHA256" next to
        // the peer the client reached.
        const QString fingerprint = client.TrustCurrentCertificate();
        Print(TReport().Add(QStringLiteral("Router"), client.Peer()).Add(QStringLiteral("SHA256"), fingerprint));
        return TBoxExit::Done;
    } catch (const TTr64Error &error) {
        // Every TTr64Error here ends as Failed, a refused login included.
        return Fail(TBoxExit::Failed, error.Message());
    }
}
