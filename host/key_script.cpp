// host/key_script.cpp: reading key scripts strictly, so that a typo stops the run before
// it starts instead of sending the wrong bytes.
#include "host/key_script.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Empty on success, else what is wrong with the line.
std::string ParseLine(std::string_view line, uint64_t lastFrame, bool first, KeyScriptLine& parsed)
{
    const std::vector<std::string_view> words = Words(line);
    if (!ParseDecimal(words[0], MaxFrame, parsed.frame))
        return "'" + std::string(words[0]) + "' is not a frame number (decimal, at most " + std::to_string(MaxFrame) + ")";
    if (!first && parsed.frame < lastFrame)
        return "frame " + std::to_string(parsed.frame) + " comes after frame " + std::to_string(lastFrame);
    if (words.size() < 2) return "frame " + std::to_string(parsed.frame) + " has no bytes";
    for (std::size_t w = 1; w < words.size(); ++w) {
        const std::string_view word = words[w];
        if (word.size() != 2 || HexDigit(word[0]) < 0 || HexDigit(word[1]) < 0)
            return "'" + std::string(word) + "' is not a byte (two hexadecimal digits)";
        parsed.bytes.push_back(uint8_t(HexDigit(word[0]) * 16 + HexDigit(word[1])));
    }
    return {};
}

}  // namespace

bool ParseDecimal(std::string_view text, uint64_t max, uint64_t& value)
{
    if (text.empty()) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
        if (v > max) return false;
    }
    value = v;
    return true;
}

std::string ParseKeyScript(std::string_view text, std::vector<KeyScriptLine>& out)
{
    out.clear();
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        line = line.substr(0, line.find('#'));
        if (Words(line).empty()) continue;
        KeyScriptLine parsed;
        const std::string error = ParseLine(line, out.empty() ? 0 : out.back().frame, out.empty(), parsed);
        if (!error.empty()) return "line " + std::to_string(number) + ": " + error;
        out.push_back(std::move(parsed));
    }
    return {};
}
