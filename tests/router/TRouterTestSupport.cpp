/*
 * Builds client limits with a one-second connect time-out and the given exchange time-out.
 */
#include "TRouterTestSupport.h"

TClientLimits ShortLimits(int aExchangeMs)
{
    TClientLimits limits;
    limits.ConnectTimeoutMs = 1000;
    limits.ExchangeTimeoutMs = aExchangeMs;
    return limits;
}
