// host/sim_options.cpp: keyzone-sim's options, every one checked before the run.
#include "host/sim_options.h"

#include "host/key_script.h"
#include "host/options.h"
#include "pc/input_text.h"

// Turns the simulator's command line into a SimOptions value or a one-line error. A table of rules
// ties each option to the member it fills, and ParseOptions runs the arguments through that table.
// Snapshots are checked against the stop frame only after the whole line is read, since either
// option may come first.
const char SimUsage[] =
    "usage: keyzone-sim [--keys FILE] [--frames N] [--snapshot FRAME:FILE]...\n"
    "                   [--final-state FILE] [--vram FILE] [--machine KEY=VALUE,...]\n";

namespace {

Result<SnapshotRequest> ParseSnapshot(const std::string& value)
{
    // The first colon splits the value, so a file name may hold colons itself: "120:a:b" is frame
    // 120 and file "a:b".
    const std::size_t colon = value.find(':');
    const auto frame = colon == std::string::npos ? std::nullopt : ParseDecimal(std::string_view(value).substr(0, colon), MaxFrame);
    if (!frame) return Fail("--snapshot " + Quoted(value) + ": expected FRAME:FILE with a decimal frame");
    // colon is a real position by now: a value without one left frame empty and has already
    // failed.
    SnapshotRequest request{*frame, value.substr(colon + 1)};
    if (request.file.empty()) return Fail("--snapshot " + Quoted(value) + ": no file name after the colon");
    return request;
}

}  // namespace

Result<SimOptions> ParseSimOptions(const std::vector<std::string>& args)
{
    SimOptions out;
    // The rules write straight into out through references, so out has to outlive the ParseOptions
    // call.
    const std::vector<OptionRule> rules = {
        {{"--help", "-h"}, {}, [&] { out.help = true; }},
        {{"--keys"}, StoreIn(out.keysFile), {}},
        {{"--frames"},
         [&](const std::string& v) -> Status {
             const auto frame = ParseDecimal(v, MaxFrame);
             if (!frame)
                 return Fail("--frames " + Quoted(v) + ": expected a decimal frame number up to " + std::to_string(MaxFrame));
             out.stopFrame = *frame;
             return {};
         },
         {}},
        {{"--snapshot"},
         [&](const std::string& v) -> Status {
             Result<SnapshotRequest> request = ParseSnapshot(v);
             if (!request) return Fail(request.error());
             out.snapshots.push_back(*request);
             return {};
         },
         {}},
        {{"--final-state"}, StoreIn(out.finalStateFile), {}},
        {{"--vram"}, StoreIn(out.vramFile), {}},
        {{"--machine"}, AppendTo(out.machineProfiles), {}},
    };
    Status parsed = ParseOptions(args, rules);
    if (!parsed) return Fail(parsed.error());
    // A snapshot at the stop frame itself passes: with --frames 400, frame 400 is accepted and 401
    // refused.
    for (const SnapshotRequest& s : out.snapshots)
        if (s.frame > out.stopFrame)
            return Fail("--snapshot " + Quoted(std::to_string(s.frame) + ":" + s.file) + ": the run stops at frame " +
                        std::to_string(out.stopFrame));
    return out;
}
