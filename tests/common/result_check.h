// Checks on the host's results that print the failure's line when they fail.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "support/result.h"

template <typename T>
testing::AssertionResult Succeeded(const Result<T>& r)
{
    if (r) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "failed: " << r.error();
}

// The failure's line; empty (and a test failure) when the call succeeded.
template <typename T>
std::string FailureOf(const Result<T>& r)
{
    if (r) {
        ADD_FAILURE() << "succeeded where a failure was expected";
        return {};
    }
    return r.error();
}
