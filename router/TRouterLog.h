#pragma once

#include "TLog.h"

// The developer log of the router access library (see TLog.h for how it is switched on).
Q_DECLARE_LOGGING_CATEGORY(LogRouter)
