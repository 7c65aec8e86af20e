// host/window_options.cpp: parsing keyzone's options.
#include "host/window_options.h"

const char WindowUsage[] = "usage: keyzone [--key-log FILE] [--trace FILE] [--machine KEY=VALUE,...]\n";

std::string ParseWindowOptions(const std::vector<std::string>& args, WindowOptions& out)
{
    out = WindowOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::string name = arg.substr(0, arg.find('='));
        if (name == "--help" || name == "-h") {
            out.help = true;
            continue;
        }
        if (name != "--key-log" && name != "--trace" && name != "--machine") return "unknown option '" + arg + "'";
        std::string value;
        if (arg.size() > name.size()) {
            value = arg.substr(name.size() + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        }
        if (value.empty()) return name + " needs a value";
        if (name == "--key-log") {
            out.keyLogFile = value;
        } else if (name == "--trace") {
            out.traceFile = value;
        } else {
            out.machineSpecs.push_back(value);
        }
    }
    return {};
}
