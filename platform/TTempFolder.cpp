#include "TTempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "TError.h"
#include "TTextFile.h"

namespace {

// the process's folder, removed at exit; plain C++ so that the exit handler needs no Qt
std::mutex gFolderMutex;
std::string gFolder;
pid_t gFolderOwner = 0;

// removes aName inside the folder aParent, and what it holds, without following a link
void RemoveTree(int aParent, const char *aName)
{
    const int fd = ::openat(aParent, aName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        ::unlinkat(aParent, aName, 0);
        return;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) != 0 && (errno == EISDIR || errno == EPERM))
            RemoveTree(::dirfd(dir), entry->d_name);
    }
    ::closedir(dir);
    ::unlinkat(aParent, aName, AT_REMOVEDIR);
}

void RemoveProcessFolder()
{
    const std::lock_guard<std::mutex> lock(gFolderMutex);
    // a child made by fork that ends without exec leaves its parent's folder alone
    if (gFolder.empty() || gFolderOwner != ::getpid())
        return;
    RemoveTree(AT_FDCWD, gFolder.c_str());
    gFolder.clear();
}

// aPath is a real folder of this user that only this user may change
bool IsOwnClosedFolder(const QByteArray &aPath, mode_t aForbidden)
{
    struct stat info = {};
    return ::lstat(aPath.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & aForbidden) == 0;
}

} // namespace

namespace platform {

QString TempBase()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && IsOwnClosedFolder(runtime, S_IWGRP | S_IWOTH))
        return QFile::decodeName(runtime);
    QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return base.isEmpty() ? QDir::tempPath() : base;
}

QString MakePrivateFolder(const QString &aBase)
{
    // mkdtemp makes a name no one had, with mode 0700, and never reuses what is there
    QByteArray name = QFile::encodeName(QDir(aBase).filePath(QStringLiteral("tonwacht-%1-XXXXXX").arg(::getuid())));
    if (!::mkdtemp(name.data()))
        throw TIOError(
            QCoreApplication::translate("TTempFolder", "Im Ordner %1 kann kein temporärer Ordner angelegt werden: %2")
                .arg(aBase, SystemReason(errno)));
    return QFile::decodeName(name) + u'/';
}

QString PrivateTempFolder()
{
    // once, before the first folder exists: the folder goes when the process ends normally
    [[maybe_unused]] static const bool registered = std::atexit(RemoveProcessFolder) == 0;
    const std::lock_guard<std::mutex> lock(gFolderMutex);
    if (gFolder.empty() || gFolderOwner != ::getpid() || !IsOwnClosedFolder(QByteArray::fromStdString(gFolder), 0077)) {
        const QString folder = MakePrivateFolder(TempBase());
        gFolder = QFile::encodeName(folder.chopped(1)).toStdString();
        gFolderOwner = ::getpid();
    }
    return QFile::decodeName(QByteArray::fromStdString(gFolder)) + u'/';
}

void WriteFileAtomic(const QString &aPath, const QByteArray &aData)
{
    // QSaveFile would write through a link at aPath; rename(2) replaces the link itself
    const QByteArray target = QFile::encodeName(aPath);
    QByteArray scratch = target + ".XXXXXX";
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0)
        throw TIOError(NotWrittenText(aPath, SystemReason(errno)));
    int error = WriteAll(fd, aData);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(scratch.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(scratch.constData());
        throw TIOError(NotWrittenText(aPath, SystemReason(error)));
    }
}

} // namespace platform
