#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

/// The private per-user temporary folder (mode 0700, owned by the user, not a link) under
/// the system's temporary location, with a trailing "/". Created when missing. Raises
/// TIOError when no such folder can be had.
QString PrivateTempFolder();

/// Writes aData to aPath completely or not at all: written beside it and renamed into
/// place, so an existing link at aPath is replaced, never followed. Raises TIOError.
void WriteFileAtomic(const QString &aPath, const QByteArray &aData);

} // namespace platform
