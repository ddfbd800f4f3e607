#include "TShellLog.h"

Q_LOGGING_CATEGORY(LogShell, "tonwacht.shell", QtInfoMsg)
Q_LOGGING_CATEGORY(LogRating, "tonwacht.rating", QtInfoMsg)
