#pragma once

#include "TForm1.h"
#include "TMainView.h"
#include "TSettings.h"
#include "TWindowLayout.h"
