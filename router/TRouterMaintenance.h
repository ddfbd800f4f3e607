#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "TCallList.h"

class TTr64Client;

// What the router keeps that the user may want to save: its call list (as the router gives
// it and as a table), its configuration export and its event log, over TR-064. Every
// function talks to the router through the client it is given (digest login, TLS on the
// security port, trust file) and raises TTr64Error; none of them keeps anything. The call
// list file itself comes from FetchCallListFile (TRouterTelephony.h).

namespace router {

inline constexpr char kDeviceConfigService[] = "urn:dslforum-org:service:DeviceConfig:1";
/// Most bytes of a configuration export; a router's is a few hundred kilobytes.
inline constexpr qint64 kMaxConfigFileBytes = qint64(16) * 1024 * 1024;

/// aCalls as CSV text for spreadsheets: the line "Datum;Art;Name;Nummer;Eigene
/// Nummer;Dauer", then one line per call in the given order with its date ("dd.MM.yyyy
/// hh:mm", empty when the router's date was not understood), kind (CallKindFileText), name,
/// other party's number (empty when withheld), own number and duration ("h:mm", empty when
/// not understood). Fields are separated by ";", lines end in CR LF (RFC 4180), the text
/// has no byte order mark. A field that holds ";", '"', CR or LF is put in double quotes,
/// its quotes doubled. A field of the router's that a spreadsheet would take as a formula
/// (it begins with "=", "@", "+", "-", a tab or CR, and is no phone number of digits,
/// blanks, "+", "-", "/", "*", "#") gets a leading "'", so that it stays text.
QString CallListCsv(const QList<TCall> &aCalls);

/// Whether aUrl may be followed for the router at aHost: a path, or an http/https URL whose
/// host is aHost (letter case aside). Anything else would send the login elsewhere.
bool IsOnRouterHost(const QString &aUrl, const QString &aHost);

/// The router's configuration export: X_AVM-DE_GetConfigFile of DeviceConfig with the
/// export password aPassword (the file is encrypted with it), then the file at the URL the
/// router names, with the same login. A URL on any host but the client's raises NotTr64
/// before anything is asked there; a file larger than aMaxBytes raises Unreachable with a
/// translated message saying so. Returns the file's bytes.
QByteArray ExportConfigFile(TTr64Client &aClient, const QString &aPassword, qint64 aMaxBytes = kMaxConfigFileBytes);

/// The router's event log (GetDeviceLog of DeviceInfo) as the router wrote it, lines
/// separated by line breaks.
QString ReadDeviceLog(TTr64Client &aClient);
/// The lines of a device log aLog (any line break), empty ones left out.
QStringList DeviceLogLines(const QString &aLog);

} // namespace router
