#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

/// Appends aLine and CR LF to aPath in Windows-1252, creating the file when missing.
/// Earlier content is never touched. Raises TIOError with the system's reason.
void AppendLine(const QString &aPath, const QString &aLine);

/// Writes all of aData to the open file aFd, again after an interrupted or partial write.
/// Returns 0, or the errno of the write that failed.
int WriteAll(int aFd, const QByteArray &aData);

/// The system's text for aErrno.
QString SystemReason(int aErrno);

} // namespace platform
