#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

/// Where PrivateTempFolder makes its folder: $XDG_RUNTIME_DIR when it is set to an absolute
/// path of a real folder that belongs to the user and that no one else may write to;
/// otherwise the system's temporary location ($TMPDIR, else /tmp).
QString TempBase();

/// Makes a new folder "tonwacht-<uid>-XXXXXX" (a name no one had before, mode 0700) under
/// aBase and returns it with a trailing "/". Whatever others made under aBase, a folder
/// "tonwacht-<uid>" among it, never blocks it. Raises TIOError when none can be made.
QString MakePrivateFolder(const QString &aBase);

/// This process's own folder for temporary files, with a trailing "/": made under TempBase()
/// by MakePrivateFolder on the first call (and again should it vanish), shared by no other
/// process, and removed with everything in it when the process ends normally (exit or a
/// return from main). Safe to call from several threads. Raises TIOError when no folder can
/// be made.
QString PrivateTempFolder();

/// Writes aData to aPath completely or not at all: written beside it and renamed into
/// place, so an existing link at aPath is replaced, never followed. Raises TIOError.
void WriteFileAtomic(const QString &aPath, const QByteArray &aData);

} // namespace platform
