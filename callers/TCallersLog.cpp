/*
 * Defines both categories; their debug messages are off unless enabled.
 */
#include "TCallersLog.h"

Q_LOGGING_CATEGORY(LogCallers, "tonwacht.callers", QtInfoMsg)
Q_LOGGING_CATEGORY(LogRating, "tonwacht.rating", QtInfoMsg)
