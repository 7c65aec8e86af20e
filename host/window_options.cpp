// host/window_options.cpp: keyzone's options.
#include "host/window_options.h"

#include "host/options.h"

// Turns keyzone's arguments into WindowOptions through a table of rules; the usage text is
// separate, so a new option has to be added to both.
const char WindowUsage[] = "usage: keyzone [--key-log FILE] [--trace FILE] [--machine KEY=VALUE,...]\n";

Result<WindowOptions> ParseWindowOptions(const std::vector<std::string>& args)
{
    WindowOptions out;
    // The help rule captures out by reference, so out is declared first.
    const std::vector<OptionRule> rules = {
        {{"--help", "-h"}, {}, [&] { out.help = true; }},
        {{"--key-log"}, StoreIn(out.keyLogFile), {}},
        {{"--trace"}, StoreIn(out.traceFile), {}},
        {{"--machine"}, AppendTo(out.machineProfiles), {}},
    };
    Status parsed = ParseOptions(args, rules);
    if (!parsed) return Fail(parsed.error());
    return out;
}
