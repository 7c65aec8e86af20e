// tests/firmware/case_name.h: failures name a table's case instead of dumping its bytes.
#pragma once
#include <ostream>

// In the unnamed namespace of the test file that includes it, where the case types live,
// so that the test framework finds it beside them.
namespace {

template <typename Case>
auto operator<<(std::ostream& os, const Case& c) -> decltype(c.name, os)
{
    return os << c.name;
}

}  // namespace
