/*
 * Opens targets the way a desktop does: an executable file is started directly, while a URL or an
 * existing path goes to xdg-open. Both paths go through StartDetached, which silences standard
 * input and output and does not wait for the child.
 */
#include "TShellOpen.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace {

// RFC 3986 scheme; two letters at least, so that a lone letter before ":" stays a path
bool HasUrlScheme(const QString &aTarget)
{
    // The "+" requires a second character, so "tel:123" matches while "C:foo" is treated as a
    // path.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(aTarget).hasMatch();
}

} // namespace

namespace platform {

bool StartDetached(const QString &aProgram, const QStringList &aArguments, const QString &aWorkingFolder)
{
    QProcess process;
    process.setProgram(aProgram);
    process.setArguments(aArguments);
    if (!aWorkingFolder.isEmpty())
        process.setWorkingDirectory(aWorkingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    return process.startDetached();
}

bool ShellOpen(const QString &aTarget, const QString &aWorkingFolder)
{
    if (aTarget.isEmpty())
        return false;
    if (!aWorkingFolder.isEmpty() && !QFileInfo(aWorkingFolder).isDir())
        return false;

    const QFileInfo file(aTarget);
    // An executable file is started itself, not handed to xdg-open.
    if (file.isFile() && file.isExecutable())
        return StartDetached(file.absoluteFilePath(), {}, aWorkingFolder);

    // A URL passes without a check for existence; a path must name something that exists.
    if (!HasUrlScheme(aTarget) && !file.exists())
        return false;

    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    return StartDetached(opener, {aTarget}, aWorkingFolder);
}

} // namespace platform
