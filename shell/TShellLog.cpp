/*
 * Defines the LogShell category "tonwacht.shell", where messages below info level stay off by
 * default.
 */
#include "TShellLog.h"

Q_LOGGING_CATEGORY(LogShell, "tonwacht.shell", QtInfoMsg)
