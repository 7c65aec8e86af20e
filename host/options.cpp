// host/options.cpp: one pass over the arguments, in order.
#include "host/options.h"

#include <algorithm>

#include "pc/input_text.h"

namespace {

// Matches arguments against a table of rules and stops at the first failure; options before it
// have taken effect by then. A rule with a take function needs a value, and one without is a flag
// that runs set.
const OptionRule* Find(const std::vector<OptionRule>& rules, std::string_view name)
{
    for (const OptionRule& rule : rules)
        if (std::find(rule.names.begin(), rule.names.end(), name) != rule.names.end()) return &rule;
    return nullptr;
}

}  // namespace

std::function<Status(const std::string&)> StoreIn(std::optional<std::string>& slot)
{
    // Holds a reference, so slot must outlive the rule; a repeated option overwrites the earlier
    // value.
    return [&slot](const std::string& value) {
        slot = value;
        return Status{};
    };
}

std::function<Status(const std::string&)> AppendTo(std::vector<std::string>& list)
{
    // Keeps each value of a repeated option, in order.
    return [&list](const std::string& value) {
        list.push_back(value);
        return Status{};
    };
}

Status ParseOptions(const std::vector<std::string>& args, const std::vector<OptionRule>& rules)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--frames=100" gives the name "--frames" and, from index 9, the value "100".
        const std::string name = arg.substr(0, arg.find('='));
        const OptionRule* rule = Find(rules, name);
        if (!rule) return Fail("unknown option " + Quoted(arg));
        if (!rule->take) {
            rule->set();
            continue;
        }
        std::string value;
        if (arg.size() > name.size()) {
            value = arg.substr(name.size() + 1);
        } else if (i + 1 < args.size()) {
            // Moving i on keeps the value from being read as an option.
            value = args[++i];
        } else {
            return Fail(name + " needs a value");
        }
        // The option's own check speaks first: "--frames=" is a bad frame number.
        Status taken = rule->take(value);
        if (!taken) return taken;
        if (value.empty()) return Fail(name + " needs a value");
    }
    return {};
}
