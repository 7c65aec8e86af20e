// host/sim_options.cpp: parsing keyzone-sim's options, every one checked before the run.
#include "host/sim_options.h"

#include "host/key_script.h"

const char SimUsage[] =
    "usage: keyzone-sim [--keys FILE] [--frames N] [--snapshot FRAME:FILE]...\n"
    "                   [--final-state FILE] [--vram FILE] [--machine KEY=VALUE,...]\n";

namespace {

// Splits "--name=value" and "--name value"; false when the value is missing.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name, std::string& value)
{
    const std::string& arg = args[i];
    if (arg.size() > name.size() && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
}

std::string OptionName(const std::string& arg) { return arg.substr(0, arg.find('=')); }

std::string ParseSnapshot(const std::string& value, SnapshotRequest& request)
{
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos || !ParseDecimal(std::string_view(value).substr(0, colon), MaxFrame, request.frame))
        return "--snapshot " + value + ": expected FRAME:FILE with a decimal frame";
    request.file = value.substr(colon + 1);
    if (request.file.empty()) return "--snapshot " + value + ": no file name after the colon";
    return {};
}

}  // namespace

std::string ParseSimOptions(const std::vector<std::string>& args, SimOptions& out)
{
    out = SimOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string name = OptionName(args[i]);
        if (name == "--help" || name == "-h") {
            out.help = true;
            continue;
        }
        std::string value;
        if (name != "--keys" && name != "--frames" && name != "--snapshot" && name != "--final-state" &&
            name != "--vram" && name != "--machine")
            return "unknown option '" + args[i] + "'";
        if (!TakeValue(args, i, name, value)) return name + " needs a value";
        if (name == "--keys") {
            out.keysFile = value;
        } else if (name == "--frames") {
            if (!ParseDecimal(value, MaxFrame, out.stopFrame))
                return "--frames " + value + ": expected a decimal frame number up to " + std::to_string(MaxFrame);
        } else if (name == "--snapshot") {
            SnapshotRequest request;
            const std::string error = ParseSnapshot(value, request);
            if (!error.empty()) return error;
            out.snapshots.push_back(request);
        } else if (name == "--final-state") {
            out.finalStateFile = value;
        } else if (name == "--vram") {
            out.vramFile = value;
        } else {
            out.machineSpecs.push_back(value);
        }
        if (value.empty()) return name + " needs a value";
    }
    for (const SnapshotRequest& s : out.snapshots)
        if (s.frame > out.stopFrame)
            return "--snapshot " + std::to_string(s.frame) + ":" + s.file + ": the run stops at frame " +
                   std::to_string(out.stopFrame);
    return {};
}
