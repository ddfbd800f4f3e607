/*
 * Defines LogRouter, enabled by default from info messages upward.
 */
#include "TRouterLog.h"

Q_LOGGING_CATEGORY(LogRouter, "tonwacht.router", QtInfoMsg)
