#pragma once

#include "TJsonWindow.h"

/// The window of --headless: every operation as one JSON line on standard output, flushed.
class TConsoleWindow : public TJsonWindow
{
protected:
    void WriteLine(const QString &aLine) override;
};
