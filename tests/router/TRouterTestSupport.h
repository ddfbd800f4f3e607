#pragma once

#include "TBytes.h"
#include "TClient.h"
#include "TPrintTo.h"
#include "TWebSimTest.h"

/// Limits short enough that a test waiting for a time-out stays fast.
TClientLimits ShortLimits(int aExchangeMs = 400);
