// One keyring operation in a process of its own, whose session bus is whatever its
// environment names: "secret_probe read|write|remove KEY", the secret to write on standard
// input. Prints the outcome's error name and on a second line its message; a read's secret
// is never printed, only whether one came.

#include <cstdio>
#include <iostream>
#include <string>

#include <QCoreApplication>
#include <QTimer>

#include "TSecretStore.h"

namespace {

const char *Name(platform::TSecretError aError)
{
    switch (aError) {
    case platform::TSecretError::None:
        return "None";
    case platform::TSecretError::NotFound:
        return "NotFound";
    case platform::TSecretError::NoKeyring:
        return "NoKeyring";
    case platform::TSecretError::AccessDenied:
        return "AccessDenied";
    case platform::TSecretError::Failed:
        return "Failed";
    }
    return "?";
}

int Report(const platform::TSecretResult &aResult)
{
    std::cout << Name(aResult.Error) << '\n' << aResult.Message.toStdString() << std::endl;
    return aResult.Ok() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    const QString operation = arguments.at(1);
    const QString key = arguments.at(2);
    if (operation == QLatin1String("read")) {
        const platform::TSecretResult result = platform::TKeychainStore::ReadAndWait(key, 20000);
        if (result.Ok())
            std::cout << "secret of " << result.Secret.size() << " characters" << std::endl;
        return Report(result);
    }

    std::string secret;
    std::getline(std::cin, secret);
    int status = 2;
    const auto done = [&status](const platform::TSecretResult &aResult) {
        status = Report(aResult);
        QCoreApplication::quit();
    };
    platform::TKeychainStore store;
    if (operation == QLatin1String("write"))
        store.Write(key, QString::fromStdString(secret), &application, done);
    else if (operation == QLatin1String("remove"))
        store.Remove(key, &application, done);
    else
        return 2;
    // a bound, so that a keyring that never answers cannot hold the test
    QTimer::singleShot(20000, &application, [] { QCoreApplication::exit(3); });
    const int exit = application.exec();
    return exit == 3 ? 3 : status;
}
