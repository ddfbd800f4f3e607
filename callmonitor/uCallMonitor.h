#pragma once

#include "TCallEventData.h"
#include "TCallMonitor.h"
#include "TLineSplitter.h"
