#pragma once

#include <cstddef>
#include <cstdint>

#include <QList>
#include <QString>

// The readers of outside bytes, each wrapped as a fuzz target: an entry function that takes
// any bytes, runs them through the reader as the program would meet them, and returns 0.
// A crash, a hang, a leak or a sanitizer report is a finding; an error the reader raises on
// purpose (TError) is not.

using TFuzzEntry = int (*)(const uint8_t *aData, size_t aSize);

/// One target: its name (the folder of its corpus and regressions) and its entry function.
struct TFuzzTarget
{
    const char *Name;
    TFuzzEntry Entry;
};

/// Every target, in a fixed order.
const QList<TFuzzTarget> &FuzzTargets();

/// The target named aName; nullptr when there is none.
const TFuzzTarget *FindFuzzTarget(const QString &aName);

/// Readies the process for the targets (application object, program folder, simulated
/// servers); called once before the first input. Safe to call again.
void FuzzInitialize();
