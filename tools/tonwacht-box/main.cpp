// tonwacht-box: every operation of the router object for a person and for scripts.
//
//   tonwacht-box [--host H] [--web-port N] [--soap-port N] [--user NAME]
//                [--password-file F] [--json] COMMAND
//
// Commands: info, status, login, phonebook [--export FILE] [--country CC],
// ringblock [on HH:MM HH:MM | off], reconnect, selftest, dial NUMBER, hangup,
// phonebooks [--contacts], calls [--incoming | --outgoing | --missed] [--days N] [--limit N],
// calls --save FILE [--days N], config --save FILE [--export-password-file F], log, trust,
// lookup NUMBER [--rating], block NUMBER [--name NAME], unblock NUMBER, blocklist,
// tam [--new], tam --save INDEX FILE, tam --mark INDEX, tam --delete INDEX. See --help.

#include <cstdio>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcessEnvironment>

#include "TBoxCommand.h"
#include "TProgramFolder.h"
#include "TSaveCommands.h"
#include "TSecretStore.h"
#include "TSettings.h"
#include "TTranslations.h"

int main(int argc, char **argv)
{
    // the program folder is found through the application object
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(TONWACHT_VERSION));
    platform::InstallUserLanguage();
    TBoxCommand command(platform::ProgramFile(TSettings::kFileName), QProcessEnvironment::systemEnvironment());
    // the password the settings dialog of tonwacht stored for this router
    command.SetPasswordLookup([](const QString &aHost, QString &aPassword, QString &aReason) {
        const platform::TSecretResult result = platform::TKeychainStore::ReadAndWait(platform::RouterSecretKey(aHost));
        aPassword = result.Secret;
        aReason = result.Message;
        return result.Ok();
    });
    // the export password of `config --save`, typed without echo
    command.SetSecretPrompt([](const QString &aPrompt, QString &aSecret, QString &aReason) {
        return boxcmd::AskOnTerminal(aPrompt, aSecret, aReason);
    });
    // tam --delete asks first when a person sits at standard input; a script's input is not
    // asked
    if (::isatty(STDIN_FILENO))
        command.SetConfirm([](const QString &aQuestion) {
            std::fputs(aQuestion.toLocal8Bit().constData(), stderr);
            std::fflush(stderr);
            char answer[64] = {};
            if (!std::fgets(answer, sizeof answer, stdin))
                return false;
            const QString text = QString::fromLocal8Bit(answer).trimmed().toLower();
            // the German answers and, for a translated question, the English ones
            return text == QLatin1String("j") || text == QLatin1String("ja") || text == QLatin1String("y")
                || text == QLatin1String("yes");
        });
    const TBoxExit status = command.Run(QCoreApplication::arguments().mid(1));
    std::fwrite(command.Output().constData(), 1, size_t(command.Output().size()), stdout);
    std::fwrite(command.Errors().constData(), 1, size_t(command.Errors().size()), stderr);
    return int(status);
}
