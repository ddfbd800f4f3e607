#pragma once

#include <QByteArray>
#include <QString>

/// The bytes of the file at aPath, exactly as stored; an empty array when the file is
/// missing or cannot be read, so a test that expects content fails on its comparison.
QByteArray ReadFileBytes(const QString &aPath);
/// Creates or replaces the file at aPath with exactly aBytes. False when the file cannot be
/// opened or not every byte was written.
bool WriteFileBytes(const QString &aPath, const QByteArray &aBytes);
/// Writes a shell script "#!/bin/sh\n" followed by aBody to aPath that only its owner may
/// read, write and run. False when the file cannot be written or made executable.
bool WriteScript(const QString &aPath, const QByteArray &aBody);
/// The permission bits of the file or folder at aPath (for example 0700); -1 when it is
/// missing.
int FileMode(const QString &aPath);
