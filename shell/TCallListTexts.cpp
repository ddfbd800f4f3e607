/*
 * Turns a TCall into the texts of the call list window's columns and header, and decides which
 * calls are listed and which can be called back. Every user text goes through
 * QCoreApplication::translate under the context "TCallListTexts".
 */
#include "TCallListTexts.h"

#include <QCoreApplication>

namespace shell {

QString CallListDate(const TCall &aCall)
{
    return aCall.Date.isValid() ? aCall.Date.toString(QStringLiteral("dd.MM.yyyy hh:mm")) : QString();
}

QString CallListDuration(const TCall &aCall)
{
    // A negative duration marks one that was not understood, and it is shown empty.
    if (aCall.DurationSeconds < 0)
        return QString();
    // Seconds are cut to whole minutes: 4350 s gives 72 min, written "1 h 12 min"; 59 s gives "0
    // min".
    const int minutes = aCall.DurationSeconds / 60;
    if (minutes < 60)
        return QCoreApplication::translate("TCallListTexts", "%1 min").arg(QString::number(minutes));
    return QCoreApplication::translate("TCallListTexts", "%1 h %2 min")
        .arg(QString::number(minutes / 60), QString::number(minutes % 60));
}

QString CallListKind(const TCall &aCall)
{
    // the router's words "aktiv eingehend" and "aktiv ausgehend" say little to a user
    switch (aCall.Kind) {
    case TCallKind::ActiveIncoming:
        return QCoreApplication::translate("TCallListTexts", "eingehend, Gespräch läuft noch");
    case TCallKind::ActiveOutgoing:
        return QCoreApplication::translate("TCallListTexts", "ausgehend, Gespräch läuft noch");
    default:
        // Every other kind keeps the router's own wording.
        return router::CallKindText(aCall.Kind);
    }
}

QString CallListHeader(qsizetype aShown, qsizetype aListed, bool aFiltered)
{
    const QString listed = QString::number(aListed);
    if (aFiltered) {
        // One listed call takes the singular; otherwise, for example, "3 von 12 Anrufen, die
        // neuesten zuerst".
        return aListed == 1
            ? QCoreApplication::translate("TCallListTexts", "%1 von 1 Anruf").arg(QString::number(aShown))
            : QCoreApplication::translate("TCallListTexts", "%1 von %2 Anrufen, die neuesten zuerst")
                  .arg(QString::number(aShown), listed);
    }
    return aListed == 1 ? QCoreApplication::translate("TCallListTexts", "1 Anruf")
                        : QCoreApplication::translate("TCallListTexts", "%1 Anrufe, die neuesten zuerst").arg(listed);
}

QString CallListNumber(const TCall &aCall)
{
    return aCall.Number.isEmpty() ? QCoreApplication::translate("TCallListTexts", "unterdrückt") : aCall.Number;
}

QString BarredName(const QString &aName)
{
    //: marks a caller whose number is on the router's barring list
    const QString barred = QCoreApplication::translate("TCallListTexts", "(gesperrt)");
    return aName.isEmpty() ? barred : aName + u' ' + barred;
}

bool CanCallBack(const TCall &aCall)
{
    // One digit is enough, so "+4930…" can be called back, while an empty number or one without
    // digits cannot.
    for (const QChar ch : aCall.Number) {
        if (ch.isDigit())
            return true;
    }
    return false;
}

QList<TCall> CallsShown(const QList<TCall> &aCalls, bool aMissedOnly)
{
    return aMissedOnly ? router::MissedOnly(aCalls) : aCalls;
}

} // namespace shell
