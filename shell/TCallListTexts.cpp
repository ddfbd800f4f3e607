#include "TCallListTexts.h"

namespace shell {

QString CallListDate(const TCall &aCall)
{
    return aCall.Date.isValid() ? aCall.Date.toString(QStringLiteral("dd.MM.yyyy hh:mm")) : QString();
}

QString CallListDuration(const TCall &aCall)
{
    if (aCall.DurationSeconds < 0)
        return QString();
    const int minutes = aCall.DurationSeconds / 60;
    return QString::number(minutes / 60) + u':' + QString::number(minutes % 60).rightJustified(2, u'0');
}

QString CallListNumber(const TCall &aCall)
{
    return aCall.Number.isEmpty() ? QStringLiteral("unterdrückt") : aCall.Number;
}

bool CanCallBack(const TCall &aCall)
{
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
