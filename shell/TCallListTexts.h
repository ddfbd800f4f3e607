#pragma once

#include <QList>
#include <QString>

#include "TCallList.h"

namespace shell {

// How the call list window writes a call of the router's call list.

/// "dd.MM.yyyy hh:mm"; empty for a call without a date.
QString CallListDate(const TCall &aCall);
/// "1 h 12 min", or "12 min" under an hour: the router counts whole minutes. Empty for a
/// duration that was not understood.
QString CallListDuration(const TCall &aCall);
/// What kind of call it was, in words a user reads: a call still going on says so.
QString CallListKind(const TCall &aCall);
/// The line above the list: how many calls the router listed and, while a filter hides some,
/// how many of them are shown.
QString CallListHeader(qsizetype aShown, qsizetype aListed, bool aFiltered);
/// The other party's number, or "unterdrückt" when it was withheld.
QString CallListNumber(const TCall &aCall);
/// The name column of a call whose number is on the router's barring list: the name (may be
/// empty) and that it is barred, "Max Muster (gesperrt)" or "(gesperrt)".
QString BarredName(const QString &aName);
/// Whether "Zurückrufen" can dial the call's other party: a number that is not withheld and
/// holds a digit.
bool CanCallBack(const TCall &aCall);
/// The calls to show: all of aCalls, or only the missed ones; order kept.
QList<TCall> CallsShown(const QList<TCall> &aCalls, bool aMissedOnly);

} // namespace shell
