#pragma once

#include "TCallersLog.h"
#include "TLog.h"

// The developer log of the window logic (see TLog.h for how it is switched on); the caller
// rating requests log into LogRating of the callers library.
Q_DECLARE_LOGGING_CATEGORY(LogShell)
