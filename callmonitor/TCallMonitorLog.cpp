/*
 * Defines the call monitor's logging category; info and more severe messages are enabled by
 * default.
 */
#include "TCallMonitorLog.h"

Q_LOGGING_CATEGORY(LogCallMonitor, "tonwacht.callmonitor", QtInfoMsg)
