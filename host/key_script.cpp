// host/key_script.cpp: reading key scripts strictly, so that a typo stops the run before
// it starts instead of sending the wrong bytes.
#include "host/key_script.h"

#include "pc/number_text.h"

namespace {

// Turns the text of a key script into frames with their bytes, or into the first error found.
// ParseKeyScript cuts the text at line feeds, drops comments and blank lines, and hands the rest
// to ParseLine with the last accepted frame, so that order is checked across lines. A carriage
// return counts as space, which is why CR LF needs no case of its own.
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

// The line must hold at least one word, since words[0] is read unchecked; ParseKeyScript skips
// blank lines before calling.
Result<KeyScriptLine> ParseLine(std::string_view line, uint64_t lastFrame, bool first)
{
    const std::vector<std::string_view> words = Words(line);
    KeyScriptLine parsed;
    const auto frame = ParseDecimal(words[0], MaxFrame);
    if (!frame)
        return Fail("'" + std::string(words[0]) + "' is not a frame number (decimal, at most " + std::to_string(MaxFrame) +
                    ")");
    parsed.frame = *frame;
    // An equal frame passes, so several lines may share one.
    if (!first && parsed.frame < lastFrame)
        return Fail("frame " + std::to_string(parsed.frame) + " comes after frame " + std::to_string(lastFrame));
    if (words.size() < 2) return Fail("frame " + std::to_string(parsed.frame) + " has no bytes");
    for (std::size_t w = 1; w < words.size(); ++w) {
        const std::string_view word = words[w];
        if (word.size() != 2 || HexDigit(word[0]) < 0 || HexDigit(word[1]) < 0)
            return Fail("'" + std::string(word) + "' is not a byte (two hexadecimal digits)");
        // "4F" becomes 4 * 16 + 15 = 79.
        parsed.bytes.push_back(uint8_t(HexDigit(word[0]) * 16 + HexDigit(word[1])));
    }
    return parsed;
}

}  // namespace

Result<std::vector<KeyScriptLine>> ParseKeyScript(std::string_view text)
{
    std::vector<KeyScriptLine> out;
    std::size_t number = 0;
    while (!text.empty()) {
        // Counted before blank lines are skipped, so an error names the line as an editor numbers
        // it.
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        if (Words(line).empty()) continue;
        Result<KeyScriptLine> parsed = ParseLine(line, out.empty() ? 0 : out.back().frame, out.empty());
        if (!parsed) return Fail("line " + std::to_string(number) + ": " + parsed.error());
        out.push_back(std::move(*parsed));
    }
    return out;
}
