/*
 * Supports the commands that save router data or ask for secrets. AskOnTerminal reads a secret
 * from the controlling terminal with echo off, and it puts the terminal back even when a signal
 * ends the prompt. SaveOptionsFit rejects option mixes and occupied target files before the router
 * is contacted. FindExportPassword looks for the export password in a file, then the environment,
 * then the prompt. SaveCalls, Config and Log then fetch from the router and write or print.
 */
#include "TSaveCommands.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "TBoxCommand.h"
#include "TError.h"
#include "TNewFile.h"
#include "TPlainText.h"
#include "TReport.h"
#include "TRouterMaintenance.h"
#include "TRouterTelephony.h"
#include "TTextFile.h"
#include "TTr64Client.h"

namespace {

// most bytes of a typed secret or of the first line of a password file
constexpr qsizetype kMaxSecretBytes = 4096;

// the terminal whose echo the prompt switched off, and how it was before: restored by
// RestoreTerminal when the prompt is interrupted, so that the shell does not stay blind
volatile sig_atomic_t gPromptFd = -1;
// Written before gPromptFd is set, so the handler never reads it half-filled.
termios gPromptSaved {};

// After restoring, it puts the default handler back and raises the signal again, so the process
// still ends as that signal normally ends it.
extern "C" void RestoreTerminal(int aSignal)
{
    if (gPromptFd >= 0)
        ::tcsetattr(gPromptFd, TCSANOW, &gPromptSaved);
    std::signal(aSignal, SIG_DFL);
    std::raise(aSignal);
}

// the first line of aData without its line end
QByteArray FirstLine(const QByteArray &aData)
{
    QByteArray line = aData.left(aData.indexOf('\n') < 0 ? aData.size() : aData.indexOf('\n'));
    // Chops every trailing CR, so "abc\r\r\n" gives "abc".
    while (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

namespace boxcmd {

QString TakenText(const QString &aPath)
{
    return QCoreApplication::translate(
               "TBoxCommand",
               "die Datei %1 gibt es schon; tonwacht-box überschreibt keine Datei, wählen Sie einen anderen Namen")
        .arg(aPath);
}

// Opens /dev/tty itself, so the prompt works while standard input and output are redirected;
// O_NOCTTY keeps it from becoming the controlling terminal. Returns true with aSecret only for a
// line ended by CR or LF; otherwise aReason says why.
bool AskOnTerminal(const QString &aPrompt, QString &aSecret, QString &aReason, int aTimeoutMs)
{
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        //: Why a secret could not be typed; "es" is the secret asked for.
        aReason =
            QCoreApplication::translate("TBoxCommand", "es gibt kein Terminal, an dem es eingegeben werden könnte");
        return false;
    }
    termios saved {};
    const bool isTerminal = ::tcgetattr(fd, &saved) == 0;
    using THandler = void (*)(int);
    THandler formerInt = SIG_DFL;
    THandler formerTerm = SIG_DFL;
    THandler formerHup = SIG_DFL;
    // When tcgetattr fails, the descriptor is read as it is: echo stays on and no handlers are
    // installed.
    if (isTerminal) {
        gPromptSaved = saved;
        gPromptFd = fd;
        formerInt = std::signal(SIGINT, RestoreTerminal);
        formerTerm = std::signal(SIGTERM, RestoreTerminal);
        formerHup = std::signal(SIGHUP, RestoreTerminal);
        // Echo is off but ECHONL keeps the newline visible, so Enter still moves the cursor;
        // TCSAFLUSH drops input typed before the prompt.
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= tcflag_t(ECHONL);
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    platform::WriteAll(fd, aPrompt.toUtf8());
    QByteArray line;
    bool complete = false;
    QString reason = QCoreApplication::translate("TBoxCommand", "keine Eingabe am Terminal");
    // The poll timeout restarts for each byte. A negative aTimeoutMs waits without limit, as poll
    // does. A line that reaches kMaxSecretBytes without an end counts as incomplete.
    while (line.size() < kMaxSecretBytes) {
        pollfd wait {fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, aTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        // Whole seconds: 30000 ms reads "30 s", 1500 ms reads "1 s".
        if (ready == 0)
            reason = QCoreApplication::translate("TBoxCommand", "keine Eingabe am Terminal innerhalb von %1 s")
                         .arg(QString::number(aTimeoutMs / 1000));
        if (ready <= 0)
            break;
        char ch = 0;
        const ssize_t n = ::read(fd, &ch, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // End of input or a read error leaves complete false, with the default reason.
        if (n <= 0)
            break;
        if (ch == '\n' || ch == '\r') {
            complete = true;
            break;
        }
        line += ch;
    }
    // The terminal is restored before the handlers, so a signal arriving in between still finds
    // gPromptFd set and restores it once more.
    if (isTerminal) {
        ::tcsetattr(fd, TCSAFLUSH, &saved);
        std::signal(SIGINT, formerInt);
        std::signal(SIGTERM, formerTerm);
        std::signal(SIGHUP, formerHup);
        gPromptFd = -1;
    }
    ::close(fd);
    if (!complete) {
        aReason = reason;
        return false;
    }
    aSecret = QString::fromUtf8(line);
    return true;
}

// "calls.XML" gives "calls.csv", "calls" gives "calls.csv", and "calls.txt" gives "calls.txt.csv".
QString CsvPathFor(const QString &aFile)
{
    if (aFile.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return aFile.left(aFile.size() - 4) + QStringLiteral(".csv");
    return aFile + QStringLiteral(".csv");
}

} // namespace boxcmd

bool TBoxCommand::SaveOptionsFit()
{
    // tam --save takes a message and a file: its own check
    if (fCommand == QLatin1String("tam"))
        return TamOptionsFit();
    const bool calls = fCommand == QLatin1String("calls");
    const bool config = fCommand == QLatin1String("config");
    // --save fits only calls and config, --export-password-file only config, and calls with
    // filters or a limit cannot save.
    if ((!fSaveFile.isEmpty() && !calls && !config) || (!fExportPasswordFile.isEmpty() && !config)
        || (calls && (fMissed || fIncoming || fOutgoing || fLimit > 0) && !fSaveFile.isEmpty())) {
        Fail(TBoxExit::Usage, tr("unerwartete Argumente für %1").arg(fCommand));
        return false;
    }
    if (config && fSaveFile.isEmpty()) {
        //: DATEI is the placeholder of the usage text (FILE).
        Fail(TBoxExit::Usage, tr("config braucht --save DATEI"));
        return false;
    }
    QStringList targets;
    if (!fSaveFile.isEmpty())
        targets.append(fSaveFile);
    if (calls && !fSaveFile.isEmpty())
        targets.append(boxcmd::CsvPathFor(fSaveFile));
    for (const QString &target : targets) {
        // asked before the router is, so that its answer is not fetched for nothing
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
            Fail(TBoxExit::Usage, boxcmd::TakenText(target));
            return false;
        }
    }
    return true;
}

bool TBoxCommand::FindExportPassword(QString &aPassword)
{
    if (!fExportPasswordFile.isEmpty()) {
        QFile file(fExportPasswordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            Fail(TBoxExit::Usage,
                 tr("die Datei des Exportpassworts %1 ist nicht lesbar: %2")
                     .arg(fExportPasswordFile, file.errorString()));
            return false;
        }
        // At most kMaxSecretBytes are read, and only the first line counts.
        aPassword = QString::fromUtf8(FirstLine(file.read(kMaxSecretBytes)));
    } else if (fEnvironment.contains(kExportPasswordVariable)) {
        aPassword = fEnvironment.value(kExportPasswordVariable);
    } else {
        QString reason = tr("es gibt keine Eingabe am Terminal");
        //: The prompt on the terminal; keep the colon and the blank at its end.
        if (!fPrompt || !fPrompt(tr("Exportpasswort für die Einstellungen des Routers: "), aPassword, reason)) {
            //: %1 is the environment variable's name, %2 why no password could be typed.
            Fail(TBoxExit::Usage,
                 tr("config braucht ein Exportpasswort: setzen Sie %1 oder geben Sie --export-password-file an (%2)")
                     .arg(kExportPasswordVariable, reason));
            return false;
        }
    }
    // The check covers all three sources, so an empty first line or an empty variable is refused
    // too.
    if (aPassword.isEmpty()) {
        Fail(TBoxExit::Usage,
             tr("das Exportpasswort ist leer; der Router exportiert seine Einstellungen nur mit einem"));
        return false;
    }
    return true;
}

TBoxExit TBoxCommand::SaveCalls(TTr64Client &aClient)
{
    const router::TCallListFile file = router::FetchCallListFile(aClient, fDays, fListLimits);
    for (const QString &note : file.List.Notes)
        Note(note);
    // The XML is written first; a failure there throws before any CSV exists.
    const QString csvPath = boxcmd::CsvPathFor(fSaveFile);
    platform::WriteNewFile(fSaveFile, file.Xml);
    try {
        platform::WriteNewFile(csvPath, router::CallListCsv(file.List.Calls).toUtf8());
    } catch (const TIOError &) {
        // both files or neither: the list alone would look like a complete save
        QFile::remove(fSaveFile);
        throw;
    }
    Print(TReport()
              .Add(QStringLiteral("Xml"), fSaveFile)
              .Add(QStringLiteral("Csv"), csvPath)
              .Add(QStringLiteral("Calls"), qint64(file.List.Calls.size())));
    return TBoxExit::Done;
}

TBoxExit TBoxCommand::Config(TTr64Client &aClient)
{
    QString password;
    // The password is settled before the router is asked, so a missing one costs no export.
    if (!FindExportPassword(password))
        return TBoxExit::Usage;
    const QByteArray bytes = router::ExportConfigFile(aClient, password);
    platform::WriteNewFile(fSaveFile, bytes);
    Print(TReport().Add(QStringLiteral("Config"), fSaveFile).Add(QStringLiteral("Bytes"), qint64(bytes.size())));
    return TBoxExit::Done;
}

TBoxExit TBoxCommand::Log(TTr64Client &aClient)
{
    const QStringList lines = router::DeviceLogLines(router::ReadDeviceLog(aClient));
    if (fJson) {
        // The JSON form is appended to fOutput directly as one object whose Log member holds the
        // lines; the plain form writes one line per entry.
        fOutput += TReport().Add(QStringLiteral("Log"), lines).Json();
        return TBoxExit::Done;
    }
    for (const QString &line : lines)
        fOutput += platform::ControlsAsSpaces(platform::VisibleText(line)).toUtf8() + '\n';
    return TBoxExit::Done;
}
