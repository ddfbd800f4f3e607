#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "TFritzBoxRecords.h"

namespace boxcmd {

/// aNumber as the call monitor reports it: blanks, "-", "/", "(" and ")" removed, a leading
/// "+" or "00" with the country code aCountry replaced by "0", and any other leading "+" by
/// "00".
QString CallMonitorNumber(const QString &aNumber, const QString &aCountry);

/// The local phone book text aExisting (section NUMMNERN with number=name lines; empty for
/// a new file) with a line for each number of aEntries that aKnown does not know yet, in
/// entry order, inside the section (made when missing). The new lines take the text's
/// encoding (UTF-8 with or without byte order mark, or Windows-1252, as the settings reader
/// finds it) and the line end of its first line (LF alone or CR LF), and every byte of
/// aExisting stays; only when a new line has no Windows-1252 form is a Windows-1252 text
/// turned into UTF-8 as a whole. A new text is UTF-8 with CR LF. A number is added once;
/// numbers that cannot be a key (empty, or holding "=", "[" or control characters) are left
/// out; control characters in names become blanks. Sets aAdded to the count of lines added.
QByteArray MergePhoneBookText(const QByteArray &aExisting, const QList<TPhones> &aEntries, const QString &aCountry,
                              const std::function<bool(const QString &)> &aKnown, int &aAdded);

/// Merges aEntries into the local phone book file aPath as MergePhoneBookText does, with
/// the numbers the file's NUMMNERN section already holds (as the settings reader sees them)
/// as known ones. The file is written beside and renamed into place, and only when a line
/// was added. Returns the count of lines added. Raises TIOError.
int ExportPhoneBook(const QString &aPath, const QList<TPhones> &aEntries, const QString &aCountry);

} // namespace boxcmd
