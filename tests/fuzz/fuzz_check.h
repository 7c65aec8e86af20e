// tests/fuzz/fuzz_check.h: a failed check in a fuzz target is a finding: say what was
// wrong and abort, so that libFuzzer keeps the input and a replay run fails.
#pragma once
#include <cstdio>
#include <cstdlib>

#define FUZZ_FAIL(...)                                                   \
    do {                                                                 \
        std::fprintf(stderr, "finding at %s:%d: ", __FILE__, __LINE__); \
        std::fprintf(stderr, __VA_ARGS__);                               \
        std::fprintf(stderr, "\n");                                      \
        std::abort();                                                    \
    } while (0)
