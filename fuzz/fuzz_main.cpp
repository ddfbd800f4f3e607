// One libFuzzer program per target: FUZZ_TARGET names it.

#include <cstdio>
#include <cstdlib>

#include "TFuzzTargets.h"

namespace {

// Set once in LLVMFuzzerInitialize, before any input is run.
TFuzzEntry gEntry = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const TFuzzTarget *target = FindFuzzTarget(QStringLiteral(FUZZ_TARGET));
    // An unknown FUZZ_TARGET name aborts before the first input.
    if (!target) {
        std::fprintf(stderr, "no fuzz target %s\n", FUZZ_TARGET);
        std::abort();
    }
    gEntry = target->Entry;
    FuzzInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *aData, size_t aSize)
{
    // The entry function's return value is passed on unchanged.
    return gEntry(aData, aSize);
}
