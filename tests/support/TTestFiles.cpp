/*
 * File helpers for tests that report failure as empty bytes, false or -1 instead of throwing;
 * WriteScript builds on WriteFileBytes and then limits the script to its owner.
 */
#include "TTestFiles.h"

#include <sys/stat.h>

#include <QFile>

QByteArray ReadFileBytes(const QString &aPath)
{
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFileBytes(const QString &aPath, const QByteArray &aBytes)
{
    QFile file(aPath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(aBytes) == aBytes.size();
}

bool WriteScript(const QString &aPath, const QByteArray &aBody)
{
    return WriteFileBytes(aPath, "#!/bin/sh\n" + aBody)
        && QFile::setPermissions(aPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

int FileMode(const QString &aPath)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(aPath).constData(), &info) != 0)
        return -1;
    // 07777 drops the file type bits and keeps the permissions plus setuid, setgid and sticky.
    return int(info.st_mode & 07777);
}
