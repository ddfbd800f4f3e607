/*
 * Swaps PATH for one object's lifetime and restores it in the destructor; WithFolderFirst builds a
 * prepended value.
 */
#include "TPathGuard.h"

#include <QFile>

TPathGuard::TPathGuard(const QByteArray &aPath)
    : fOld(qgetenv("PATH"))
{
    qputenv("PATH", aPath);
}

TPathGuard::~TPathGuard()
{
    qputenv("PATH", fOld);
}

QByteArray TPathGuard::WithFolderFirst(const QString &aFolder)
{
    return QFile::encodeName(aFolder) + ':' + qgetenv("PATH");
}
