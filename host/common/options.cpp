// host/common/options.cpp: one pass over the arguments, in order.
#include "host/common/options.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "support/input_text.h"

namespace {

// Matches arguments against a table of rules and lays out the same table as help text.
// ParseOptions looks up each name with Find, then calls the rule's set for a flag or its take with
// the value, stopping at the first failure. The functions StoreIn, AppendTo and StoreFolderIn
// return serve as take and write through references, so the caller's variables must outlive the
// rules.
const OptionRule* Find(const std::vector<OptionRule>& rules, std::string_view name)
{
    for (const OptionRule& rule : rules)
        if (std::find(rule.names.begin(), rule.names.end(), name) != rule.names.end()) return &rule;
    return nullptr;
}

}  // namespace

std::function<Status(const std::string&)> StoreIn(std::optional<std::string>& slot)
{
    return [&slot](const std::string& value) {
        slot = value;
        return Status{};
    };
}

std::function<Status(const std::string&)> AppendTo(std::vector<std::string>& list)
{
    return [&list](const std::string& value) {
        list.push_back(value);
        return Status{};
    };
}

std::function<Status(const std::string&)> StoreFolderIn(std::optional<std::string>& slot, std::string_view option)
{
    // option is captured as a view, so its text must live as long as the returned function.
    return [&slot, option](const std::string& value) -> Status {
        std::error_code ec;
        const auto status = std::filesystem::status(value, ec);
        std::string named(option);
        named += ' ';
        named += Quoted(value);
        // A missing path may set ec as well, so this test comes first to give the plainer message.
        if (status.type() == std::filesystem::file_type::not_found) return Fail(named + ": no such folder");
        if (ec) return Fail(named + ": cannot be reached (" + ec.message() + ")");
        if (!std::filesystem::is_directory(status)) return Fail(named + ": not a folder");
        slot = value;
        return Status{};
    };
}

Status ParseOptions(const std::vector<std::string>& args, const std::vector<OptionRule>& rules)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--frames=100" gives "--frames"; without "=", find returns npos and substr keeps the
        // whole argument.
        const std::string name = arg.substr(0, arg.find('='));
        const OptionRule* rule = Find(rules, name);
        if (!rule) return Fail("unknown option " + Quoted(arg));
        if (!rule->take) {
            // A longer arg means an "=" is there, so a flag followed by a bare "=" is refused too.
            if (arg.size() > name.size()) return Fail(name + " takes no value");
            rule->set();
            continue;
        }
        std::string value;
        if (arg.size() > name.size()) {
            value = arg.substr(name.size() + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, even with leading dashes, and the
            // increment keeps it from being read as an option.
            value = args[++i];
        } else {
            return Fail(name + " needs a value");
        }
        // The option's own check speaks first: "--frames=" is a bad frame number.
        Status taken = rule->take(value);
        if (!taken) return taken;
        // By now take has already run, so a slot may hold the empty string although parsing fails.
        if (value.empty()) return Fail(name + " needs a value");
    }
    return {};
}

std::string OptionLines(const std::vector<OptionRule>& rules)
{
    std::vector<std::string> heads;
    std::size_t width = 0;
    for (const OptionRule& rule : rules) {
        std::string head;
        for (std::string_view name : rule.names) {
            if (!head.empty()) head += ", ";
            head += name;
        }
        if (!rule.value.empty()) {
            head += ' ';
            head += rule.value;
        }
        width = std::max(width, head.size());
        heads.push_back(head);
    }
    std::string out;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        out += "  ";
        out += heads[i];
        // Pads to the widest head plus two: with width 12, a head of 6 characters gets 8 spaces.
        out += std::string(width + 2 - heads[i].size(), ' ');
        // A help of several lines goes on under its first.
        for (char c : rules[i].help) {
            out += c;
            // The indent is the two leading spaces, the width and the gap of two.
            if (c == '\n') out += std::string(width + 4, ' ');
        }
        out += '\n';
    }
    return out;
}

std::string_view KeyzoneVersion() { return KEYZONE_VERSION; }

std::string VersionLine(std::string_view tool)
{
    std::string line(tool);
    line += " " KEYZONE_VERSION "\n";
    return line;
}
