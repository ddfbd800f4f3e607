#pragma once

#include "TLog.h"

// The developer log of the caller sources, and that of the caller rating requests (see
// TLog.h for how they are switched on).
Q_DECLARE_LOGGING_CATEGORY(LogCallers)
Q_DECLARE_LOGGING_CATEGORY(LogRating)
