#pragma once

#include <QString>

namespace platform {

/// Appends aLine and CR LF to aPath in Windows-1252, creating the file when missing.
/// Earlier content is never touched. Raises TIOError with the system's reason.
void AppendLine(const QString &aPath, const QString &aLine);

} // namespace platform
