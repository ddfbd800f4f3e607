#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Files written once and never over another one: what the program saves for the user (the
// router's call list, configuration, event log) must not replace a file that is there.

namespace platform {

/// Most numbered names WriteNewDatedFile tries ("_2" … "_999") before it gives up.
inline constexpr int kMaxDatedFileTries = 999;

/// Creates aPath (mode 0600) and writes all of aData to it. The file is created exclusively:
/// an existing file (or anything else at aPath) is left as it is and raises TIOError. When
/// the writing fails the new file is removed again, so there is either the whole file or
/// none. Raises TIOError with a translated message naming the file.
void WriteNewFile(const QString &aPath, const QByteArray &aData);

/// The name WriteNewDatedFile gives first: "<aStem>_<yyyy-MM-dd_hh-mm-ss of aNow><aSuffix>".
QString DatedFileName(const QString &aStem, const QString &aSuffix, const QDateTime &aNow);

/// Writes aData to a new file "<aFolder>/<aStem>_<yyyy-MM-dd_hh-mm-ss><aSuffix>" (time of
/// aNow), creating aFolder when it is missing. When that name is taken, "_2", "_3", … go
/// before aSuffix, up to kMaxDatedFileTries; nothing is ever overwritten. Written completely
/// or not at all (WriteNewFile). Returns the path written. Raises TIOError with a translated
/// message naming the file or folder.
QString WriteNewDatedFile(const QString &aFolder, const QString &aStem, const QString &aSuffix, const QDateTime &aNow,
                          const QByteArray &aData);

} // namespace platform
