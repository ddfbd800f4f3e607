#pragma once

#include <QString>
#include <QStringList>

namespace platform {

/// Opens aTarget the way a desktop "open" does, without waiting for it:
/// - an existing executable file is started directly, in aWorkingFolder when given;
/// - a URL (a text starting with a scheme such as "http:" or "tel:") and an existing file
///   or folder are handed to `xdg-open`, looked up on the PATH at the moment of the call,
///   as its one argument;
/// - anything else (a path or word that names nothing) is not opened.
/// The started program's standard input and output are connected to /dev/null, so it
/// cannot mix into this program's output; its standard error is inherited.
/// Returns true when a process was started; false when the target names nothing,
/// `xdg-open` is missing, the working folder does not exist or the start failed. Whether
/// the started opener then finds an application for the target is not known here. Needs
/// neither a display nor an application object.
bool ShellOpen(const QString &aTarget, const QString &aWorkingFolder = QString());

/// Starts aProgram (a path, or a bare name looked up on the PATH) with aArguments, detached,
/// in aWorkingFolder when given (else in the current folder), standard input and output on
/// /dev/null. Returns whether it was started.
bool StartDetached(const QString &aProgram, const QStringList &aArguments, const QString &aWorkingFolder = QString());

} // namespace platform
