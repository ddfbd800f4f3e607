/*
 * Decides which folder holds the program's files and pictures. It splits this into a pure choice
 * and the gathering of its inputs, so the rule can be tested without the file system.
 * ProgramFolder gathers the environment and the executable's folder and applies
 * ChooseProgramFolder. Only when the per-user configuration folder is chosen does it create that
 * folder, falling back to the executable's folder on failure. Every folder returned ends with "/"
 * so that file names can be appended directly, and each call to ProgramFolder reads the
 * environment and the file system again.
 */
#include "TProgramFolder.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "TSettings.h"

namespace {

QString WithSlash(const QString &aFolder)
{
    // cleanPath drops a trailing slash except on the root "/", so the slash is added only when it
    // is missing.
    QString folder = QDir::cleanPath(aFolder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString ExecutableFolder()
{
    // Without a QCoreApplication instance applicationDirPath cannot be used, so the folder of
    // /proc/self/exe is taken instead.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// Atomic, so that two threads falling back at the same time still print only one warning.
std::atomic_bool gFallbackReported {false};

} // namespace

namespace platform {

TProgramFolderChoice ChooseProgramFolder(const TProgramFolderInputs &aInputs)
{
    // A relative TONWACHT_HOME is resolved against the current directory.
    if (!aInputs.fTonwachtHome.isEmpty())
        return {WithSlash(QDir(aInputs.fTonwachtHome).absolutePath()), TProgramFolderSource::TonwachtHome};
    TProgramFolderChoice executable {WithSlash(aInputs.fExecutableFolder), TProgramFolderSource::ExecutableFolder};
    if (aInputs.fExecutableHasSettings || aInputs.fExecutableFolderWritable)
        return executable;
    // the base directory rules: a relative $XDG_CONFIG_HOME does not count
    QString configHome;
    if (QDir::isAbsolutePath(aInputs.fXdgConfigHome))
        configHome = aInputs.fXdgConfigHome;
    else if (QDir::isAbsolutePath(aInputs.fHome))
        configHome = aInputs.fHome + QStringLiteral("/.config");
    // With neither an absolute XDG_CONFIG_HOME nor an absolute HOME there is no configuration
    // folder, so the executable's folder is kept even though it is neither writable nor holds
    // settings.
    if (configHome.isEmpty())
        return executable;
    return {WithSlash(configHome + QStringLiteral("/tonwacht")), TProgramFolderSource::ConfigFolder};
}

TProgramFolderInputs CurrentProgramFolderInputs()
{
    TProgramFolderInputs inputs;
    inputs.fTonwachtHome = qEnvironmentVariable("TONWACHT_HOME");
    inputs.fXdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    inputs.fHome = qEnvironmentVariable("HOME");
    inputs.fExecutableFolder = ExecutableFolder();
    // The executable's folder is only probed when TONWACHT_HOME leaves the choice open.
    if (inputs.fTonwachtHome.isEmpty()) {
        const QString settings = QDir(inputs.fExecutableFolder).filePath(TSettings::kFileName);
        inputs.fExecutableHasSettings = QFileInfo(settings).isFile();
        // access(2) answers for the real user, as root too, unlike the mode bits alone
        inputs.fExecutableFolderWritable = ::access(QFile::encodeName(inputs.fExecutableFolder).constData(), W_OK) == 0;
    }
    return inputs;
}

bool MakePrivateFolder(const QString &aFolder, QString &aReason)
{
    const QString folder = QDir::cleanPath(aFolder);
    // An existing folder is accepted as it stands; its mode is not changed.
    if (QFileInfo(folder).isDir())
        return true;
    // every missing parent is made private as well, as the base directory rules ask
    const QString parent = QFileInfo(folder).path();
    // The recursion climbs until it meets an existing folder; at the root, path() returns the
    // folder itself, which stops it.
    if (parent != folder && !QFileInfo(parent).isDir() && !MakePrivateFolder(parent, aReason))
        return false;
    // EEXIST is tolerated because the folder may appear between the check above and mkdir; the
    // isDir test below then decides.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        aReason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Something other than a folder, such as a regular file, may stand at the path; mkdir reports
    // that as EEXIST, so it is caught here.
    if (!QFileInfo(folder).isDir()) {
        aReason = QString::fromLocal8Bit(std::strerror(ENOTDIR));
        return false;
    }
    return true;
}

QString ProgramFolder()
{
    const TProgramFolderInputs inputs = CurrentProgramFolderInputs();
    const TProgramFolderChoice choice = ChooseProgramFolder(inputs);
    if (choice.fSource != TProgramFolderSource::ConfigFolder)
        return choice.fFolder;
    QString reason;
    if (MakePrivateFolder(choice.fFolder, reason))
        return choice.fFolder;
    QString fallback = WithSlash(inputs.fExecutableFolder);
    if (!gFallbackReported.exchange(true)) {
        const QString text =
            QCoreApplication::translate("TProgramFolder",
                                        "Der Ordner %1 kann nicht angelegt werden: %2; Programmordner bleibt %3")
                .arg(choice.fFolder, reason, fallback);
        // The warning goes to standard error with the program's short name in front, outside the
        // developer log's categories.
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.toLocal8Bit().constData());
    }
    return fallback;
}

QString ProgramFile(const QString &aName)
{
    return ProgramFolder() + aName;
}

QString InstalledPictureFolder()
{
    return WithSlash(ExecutableFolder() + QStringLiteral("/../share/tonwacht/pic"));
}

QString ChoosePictureFile(const QString &aProgramFolder, const QString &aInstalledFolder, const QString &aName)
{
    // A picture in the program folder's "pic/" takes precedence over the installed one.
    QString own = aProgramFolder + QStringLiteral("pic/") + aName;
    if (QFileInfo(own).isFile())
        return own;
    const QString installed = aInstalledFolder + aName;
    return QFileInfo(installed).isFile() ? installed : own;
}

QString PictureFile(const QString &aName)
{
    return ChoosePictureFile(ProgramFolder(), InstalledPictureFolder(), aName);
}

} // namespace platform
