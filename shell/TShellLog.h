#pragma once

#include "TLog.h"

// The developer log of the window logic, and that of the caller rating requests, which the
// window logic makes (see TLog.h for how they are switched on).
Q_DECLARE_LOGGING_CATEGORY(LogShell)
Q_DECLARE_LOGGING_CATEGORY(LogRating)
