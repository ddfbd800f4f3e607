#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace platform {

/// Keys and the values they are to get, set one after the other.
using TIniValues = QList<QPair<QString, QString>>;

/// aExisting, the bytes of an INI file (empty for a new one), with aValues set in aSection
/// where TIniFile would read them: in the first section of that name (case ignored) the
/// first line of that key (case ignored) gets the new value, its key spelling and the blanks
/// around "=" kept; a missing key goes after the section's last line that is not blank; a
/// missing section goes to the end, after a blank line. Every other byte stays as it is, and
/// aExisting comes back unchanged when every value is already there. Values are trimmed of
/// spaces and tabs at their ends, as the reader does. The file keeps its encoding (a new one
/// is UTF-8 without byte order mark; a Windows-1252 file becomes UTF-8 when a value has no
/// Windows-1252 form), its line ends (those of its first line; LF for a file without any)
/// and the presence or lack of a line end after its last line.
/// Raises TIOError, with nothing done, for a section or key that the reader could not find
/// again (empty, blanks at its ends, "=", "[", "]" in a section, a line break or a zero
/// character) and for a value with a line break or a zero character or longer than 2047
/// characters.
QByteArray SetIniValues(const QByteArray &aExisting, const QString &aSection, const TIniValues &aValues);

/// Sets aValues in aSection of the INI file at aPath as SetIniValues does and writes the
/// file completely or not at all: a new file beside it, flushed to the disk and renamed into
/// place, with the permission bits of the old one. A link at aPath is written through: its
/// target gets the new content and the link stays. Returns false, with the file untouched,
/// when it already held every value. Raises TIOError with a translated message when the file
/// cannot be read or written or a value is refused; the old file is then unchanged and no
/// temporary file is left behind.
bool WriteIniValues(const QString &aPath, const QString &aSection, const TIniValues &aValues);

} // namespace platform
