/*
 * Gives the process one shared system clock, and a test clock fixed at a given time.
 */
#include "TClock.h"

const TClock &TClock::System()
{
    static const TSystemClock clock;
    return clock;
}

QDateTime TSystemClock::Now() const
{
    return QDateTime::currentDateTime();
}

TTestClock::TTestClock(const QDateTime &aNow)
    : fNow(aNow)
{
}
