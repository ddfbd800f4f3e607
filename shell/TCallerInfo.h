#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "TCallEventData.h"

namespace shell {

// Texts of a call event, free of any window; those of the rating are in callers/TRatingFields.

/// An own number as the router reports it, internationally without "+", shown nationally:
/// "49…" becomes "0…"; other numbers unchanged.
QByteArray NationalLocalNumber(const QByteArray &aNumber);

/// The lines the call list gets for aCall (own number already national), the empty line
/// at the end included; none for an event that was not recognised.
QStringList CallListLines(const TCallEventData &aCall);

/// The call monitor line aMsg as text, with its first ";49" turned into ";0".
QString CallLogLine(const QByteArray &aMsg);

/// The caller information shown for a disconnect: its duration.
QString DisconnectInfo(int aDuration);

/// The line of the log pane for a call: aLogLine, marked when the call has no number.
QString CallLogPaneLine(const QString &aLogLine, bool aWithNumber);

/// The balloon text of a call: the caller information and the log line, marked when the
/// call has no number. Not yet cut to the balloon's length.
QString CallBalloonText(const QString &aInfo, const QString &aLogLine, bool aWithNumber);

/// The call journal line of fritzcalls.txt, without its line end.
QString JournalLine(const QString &aDatum, const QString &aMeine, const QString &aZiel);

} // namespace shell
