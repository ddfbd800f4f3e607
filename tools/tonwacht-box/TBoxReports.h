#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "TCallList.h"
#include "TFritzBoxRecords.h"
#include "TReport.h"
#include "TRouterPhoneBook.h"

// The reports tonwacht-box prints for the router's records, and the texts they are made of.

namespace boxcmd {

/// aValue when it came, null when it did not.
std::optional<QString> Came(bool aAnswered, const QString &aValue);

/// The box information as a report.
TReport BoxInfoReport(const TBoxInfo &aInfo);

/// The device description's values as a report.
TReport DeviceReport(const TDevice &aDevice);

/// The line's values as a report, null for each name in aMissing.
TReport DslReport(const TDSL &aDsl, const QStringList &aMissing);

/// One report per phone book entry.
QList<TReport> PhonesReport(const QList<TPhones> &aPhones);

/// The night-time ring block as a report.
TReport RingBlockReport(const TNightServiceExtension &aValue);

/// "h:mm" of a call's length.
QString DurationText(int aSeconds);

/// Outside text for the terminal: characters that would not be seen (a terminal's escape
/// sequences among them) marked, line breaks and tabs as blanks.
QString TerminalText(const QString &aText);

/// One line per call: date, kind, name, number, length; the columns as wide as their widest
/// entry.
QByteArray CallLines(const QList<TCall> &aCalls);

/// One call of the call list as a report.
TReport CallReport(const TCall &aCall);

/// A contact of a phone book as a report: Name, UniqueId and Numbers, each with Number, Type
/// and Prio.
TReport ContactReport(const TBookContact &aContact);

/// The contacts of one phone book for the terminal, to follow its lines: per contact its name
/// ("–" when none) indented by two blanks, under it per number the number, its type and "*"
/// for the main number (prio 1), indented by four; the columns as wide as their widest entry.
QByteArray ContactLines(const QList<TBookContact> &aContacts);

/// An entry of the call barring list as a report: Name, Numbers (texts) and Id (null when
/// the router names none).
TReport BarredReport(const TBookContact &aEntry);

/// One line per entry of the call barring list: name ("–" when none), its numbers joined by
/// ", ", its id; the columns as wide as their widest entry.
QByteArray BarredLines(const QList<TBookContact> &aEntries);

/// The numbers of a barring list entry for the terminal, joined by ", ".
QString BarredNumbersText(const TBookContact &aEntry);

} // namespace boxcmd
