// tonwacht-box: every operation of the router object for a person and for scripts.
//
//   tonwacht-box [--host H] [--web-port N] [--soap-port N] [--user NAME]
//                [--password-file F] [--json] COMMAND
//
// Commands: info, status, login, phonebook [--export FILE] [--country CC],
// ringblock [on HH:MM HH:MM | off], reconnect, selftest, dial NUMBER, hangup,
// phonebooks [--contacts], calls [--incoming | --outgoing | --missed] [--days N] [--limit N],
// calls --save FILE [--days N], config --save FILE [--export-password-file F], log, trust,
// lookup NUMBER [--rating], block NUMBER [--name NAME], unblock NUMBER, blocklist. See --help.

#include <cstdio>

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
    const TBoxExit status = command.Run(QCoreApplication::arguments().mid(1));
    std::fwrite(command.Output().constData(), 1, size_t(command.Output().size()), stdout);
    std::fwrite(command.Errors().constData(), 1, size_t(command.Errors().size()), stderr);
    return int(status);
}
