// host/common/options.h: the command line of both frontends, read by one parser: every
// option is checked before anything runs. An option takes its value as the next argument or
// after "=" ("--frames=100"); a flag takes none.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/input_text.h"
#include "support/result.h"

struct OptionRule {
    std::vector<std::string_view> names;                     // "--help", "-h"
    std::function<Status(const std::string& value)> take;    // for an option with a value
    std::function<void()> set;                               // for a flag
    std::string_view value = {};                             // the value in the help: "FILE"
    std::string help = {};                                   // what it does, in one line
};

// The usual ways to take a value: keep the last one given, or every one in order.
std::function<Status(const std::string&)> StoreIn(std::optional<std::string>& slot);
std::function<Status(const std::string&)> AppendTo(std::vector<std::string>& list);
// Keeps the last one given, which must name an existing folder; option names it in the error.
std::function<Status(const std::string&)> StoreFolderIn(std::optional<std::string>& slot, std::string_view option);
// Keeps the last one given, a decimal number up to max; the error names option and says
// what was expected: "--frames 'x': expected a decimal frame number up to 1000000".
template <typename Slot>
std::function<Status(const std::string&)> StoreDecimalIn(Slot& slot, uint64_t max, std::string_view option,
                                                         std::string_view expected);

// args without the program name. A failure is one line naming the bad option.
Status ParseOptions(const std::vector<std::string>& args, const std::vector<OptionRule>& rules);

// The help's option lines: one a rule, its names and value, then what it does, aligned.
std::string OptionLines(const std::vector<OptionRule>& rules);
// What --version prints: "keyzone 1.0.0" and a newline.
std::string VersionLine(std::string_view tool);
// The project's version, "1.0.0".
std::string_view KeyzoneVersion();

template <typename Slot>
std::function<Status(const std::string&)> StoreDecimalIn(Slot& slot, uint64_t max, std::string_view option,
                                                         std::string_view expected)
{
    return [&slot, max, option, expected](const std::string& value) -> Status {
        const std::optional<uint64_t> number = ParseDecimal(value, max);
        if (!number)
            return Fail(std::string(option) + " " + Quoted(value) + ": expected " + std::string(expected) + " up to " +
                        std::to_string(max));
        slot = *number;
        return Status{};
    };
}
