#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

class QUrl;

// The developer log: one category per library, named "tonwacht.<library>", each writing at
// debug level only, which is off unless QT_LOGGING_RULES (e.g. "tonwacht.*.debug=true") or
// tonwacht's --verbose switches it on. Phone numbers and names pass through LogNumber and
// LogName, so that a log attached to a problem report does not carry them unless the user
// asks for them; passwords, digest responses and session ids are never logged at all.

Q_DECLARE_LOGGING_CATEGORY(LogPlatform)

namespace platform {

/// The rule that switches every category of the developer log on.
inline constexpr char kLogAllRule[] = "tonwacht.*.debug=true";

/// The layout of a log line: time, category, message.
inline constexpr char kLogPattern[] = "%{time yyyy-MM-dd hh:mm:ss.zzz} %{category}: %{message}";

/// Whether phone numbers and names go into the log in full; false unless set.
void SetLogPersonalData(bool aInFull);

/// aNumber as the log shows it: in full when personal data is asked for; otherwise its
/// first three and last two characters around "…" ("030…67"), or only its first character
/// when it is shorter than eight. An empty number stays empty.
QString LogNumber(const QString &aNumber);
QString LogNumber(const QByteArray &aNumber);

/// aName as the log shows it: in full when personal data is asked for, otherwise its first
/// character and "…".
QString LogName(const QString &aName);

/// aText with every run of six or more digits, which may be a phone number, shortened as by
/// LogNumber; unchanged when personal data is asked for.
QString LogText(const QString &aText);

/// aUrl without user, password, query and fragment (the query of a router page carries the
/// session id), passed through LogText.
QString LogUrl(const QUrl &aUrl);

} // namespace platform
