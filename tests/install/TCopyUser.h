#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Root may write into every folder: to see a copy in a folder its user cannot write, a suite run
// as root runs the copy as nobody.

/// The user nobody.
inline constexpr uid_t kNobody = 65534;

/// Makes aUser the owner of aPath; false when that fails.
inline bool GiveTo(const QString &aPath, uid_t aUser)
{
    return ::chown(QFile::encodeName(aPath).constData(), aUser, aUser) == 0;
}

/// Starts aProgram with aArguments in aProcess, as nobody through aSetpriv when this process
/// runs as root, as this process's user otherwise.
inline void StartAsCopyUser(QProcess &aProcess, const QString &aSetpriv, const QString &aProgram,
                            const QStringList &aArguments)
{
    if (::geteuid() == 0)
        aProcess.start(aSetpriv,
                       QStringList {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                    QStringLiteral("--clear-groups"), QStringLiteral("--"), aProgram}
                           + aArguments);
    else
        aProcess.start(aProgram, aArguments);
}
