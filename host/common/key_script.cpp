// host/common/key_script.cpp: reading key scripts strictly, so that a typo stops the run before
// it starts instead of sending the wrong bytes.
#include "host/common/key_script.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "support/input_text.h"
#include "text/hex_digits.h"

namespace {

// Reads a key script from a string or a file into lines of frame, wait and bytes, stopping at the
// first error. Feed gathers pieces of any size into line_ and hands it to EndLine at each line
// feed; EndLine cuts off the comment and lets ParseLine check the words. Finish takes a last line
// that has no line feed and moves the result out, so a reader serves one script. Header comments
// are collected on the way into recording_, which is complete once Finish has run.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The words are views into the line, so they must be used before its text changes.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        // Blanks at the end of the line leave start at line.size(), which must not count as a
        // word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Needs at least one word. last is the line before, or null for the first, and serves to keep the
// script in time order.
Result<KeyScriptLine> ParseLine(const std::vector<std::string_view>& words, const KeyScriptLine* last)
{
    KeyScriptLine parsed;
    const auto frame = ParseDecimal(words[0], MaxFrame);
    if (!frame) return Fail(Quoted(words[0]) + " is not a frame number (decimal, at most " + std::to_string(MaxFrame) + ")");
    parsed.frame = *frame;
    if (last && parsed.frame < last->frame)
        return Fail("frame " + std::to_string(parsed.frame) + " comes after frame " + std::to_string(last->frame));
    std::size_t first = 1;
    // "120 @3 1E 9E" gives frame 120 and wait 3, and the bytes start at word 2; without the @ word
    // they start at word 1.
    if (words.size() > 1 && words[1].front() == '@') {
        const auto wait = ParseDecimal(words[1].substr(1), MaxWait);
        if (!wait) return Fail(Quoted(words[1]) + " is not a wait (@ and a decimal number, at most " + std::to_string(MaxWait) + ")");
        parsed.wait = uint32_t(*wait);
        first = 2;
    }
    // Waits are compared within one frame only: after "10 @5 1E", "10 @4 9E" is refused but "11 @0
    // 9E" is accepted. Equal waits pass.
    if (last && parsed.frame == last->frame && parsed.wait < last->wait)
        return Fail("wait " + std::to_string(parsed.wait) + " of frame " + std::to_string(parsed.frame) +
                    " comes after its wait " + std::to_string(last->wait));
    // Also catches a frame with just a wait, where there are 2 words and first is 2.
    if (words.size() <= first) return Fail("frame " + std::to_string(parsed.frame) + " has no bytes");
    for (std::size_t w = first; w < words.size(); ++w) {
        const std::string_view word = words[w];
        // The length is tested first, so that word[1] exists when it is read. "1E" becomes 1 * 16
        // + 14 = 30.
        if (word.size() != 2 || HexDigitValue(word[0]) < 0 || HexDigitValue(word[1]) < 0)
            return Fail(Quoted(word) + " is not a byte (two hexadecimal digits)");
        parsed.bytes.push_back(uint8_t(HexDigitValue(word[0]) * 16 + HexDigitValue(word[1])));
    }
    return parsed;
}

}  // namespace

Status KeyScriptReader::EndLine(bool lineFeed)
{
    const std::string where = "line " + std::to_string(number_) + ": ";
    std::string_view line = line_;
    // A CR before the LF belongs to the line end; one anywhere else would glue two lines
    // into one and send the next line's frame number as a key byte.
    if (lineFeed && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\r') != std::string_view::npos) return Fail(where + "a carriage return that does not end the line");
    const std::size_t hash = line.find('#');
    if (hash == 0) TakeComment(line);  // a recording's header stands in whole lines
    // Without a # the position is npos and substr keeps the whole line.
    line = line.substr(0, hash);
    const std::vector<std::string_view> words = Words(line);
    if (!words.empty()) {
        Result<KeyScriptLine> parsed = ParseLine(words, lines_.empty() ? nullptr : &lines_.back());
        if (!parsed) return Fail(where + parsed.error());
        lines_.push_back(std::move(*parsed));
        // Bytes after a recording's end are no part of its run: a replay warns of them.
        if (recording_.endFrame && recording_.lineAfterEnd == 0) recording_.lineAfterEnd = number_;
    }
    // Cleared only now, since the words parsed above point into it. Blank and comment lines are
    // counted too, so that messages give the line number an editor shows.
    line_.clear();
    ++number_;
    return {};
}

// A recording's header, as keyzone writes it; other comments are only comments.
void KeyScriptReader::TakeComment(std::string_view comment)
{
    // The keys end in a space, so a longer word that merely begins alike does not match. A key
    // with nothing after it gives an empty string, which is distinct from no match.
    const auto value = [&](std::string_view key) -> std::optional<std::string> {
        if (comment.substr(0, key.size()) != key) return std::nullopt;
        std::string_view rest = comment.substr(key.size());
        while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
        while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
        return std::string(rest);
    };
    if (auto v = value("# keyzone-version ")) recording_.version = std::move(v);
    else if (auto p = value("# keyzone-picture ")) recording_.picture = std::move(p);
    else if (auto m = value("# keyzone-machine ")) recording_.machine = std::move(m);
    else if (auto b = value("# keyzone-busy ")) {
        // Busy frames add up over several comments, whereas a repeated version, picture or machine
        // replaces the earlier one. A number that does not parse is ignored without an error.
        if (const auto frame = ParseDecimal(*b, MaxFrame)) recording_.busyFrames.push_back(*frame);
    } else if (auto e = value("# keyzone-end ")) {
        // MaxFrame itself is out of range here. The frame and its line are set together, so a
        // malformed end leaves an earlier one intact.
        if (const auto frame = ParseDecimal(*e, MaxFrame - 1)) {
            recording_.endFrame = frame;
            recording_.endLine = number_;
        }
    }
}

Status KeyScriptReader::Feed(std::string_view piece)
{
    while (!piece.empty()) {
        const std::size_t end = piece.find('\n');
        // The line may have begun in an earlier piece. Its length is checked before the line feed
        // is seen, so input without line feeds cannot pile up from piece to piece.
        line_.append(piece.substr(0, end));
        // One character more is allowed for the CR of a CR LF, which is no part of the line.
        if (line_.size() > MaxKeyScriptLine + 1 || (line_.size() == MaxKeyScriptLine + 1 && line_.back() != '\r'))
            return Fail("line " + std::to_string(number_) + ": longer than " + std::to_string(MaxKeyScriptLine) +
                        " characters");
        if (end == std::string_view::npos) break;
        Status ended = EndLine(true);
        if (!ended) return ended;
        piece.remove_prefix(end + 1);
    }
    return {};
}

Result<std::vector<KeyScriptLine>> KeyScriptReader::Finish()
{
    // Empty when the text ended with a line feed, and then that line has already been handled.
    if (!line_.empty()) {
        Status ended = EndLine(false);
        if (!ended) return Fail(ended.error());
    }
    // A member is not moved by a plain return, so without std::move the list would be copied.
    return std::move(lines_);
}

Result<std::vector<KeyScriptLine>> ParseKeyScript(std::string_view text)
{
    KeyScriptReader reader;
    Status fed = reader.Feed(text);
    if (!fed) return Fail(fed.error());
    return reader.Finish();
}

Result<KeyScript> ReadKeyScript(const std::string& path)
{
    const auto cannot = [&](int error) {
        return Fail(PrintablePath(path) + ": cannot read the key script (" + std::strerror(error) + ")");
    };
    // O_NOCTTY keeps a terminal given as the path from becoming the controlling terminal;
    // O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return cannot(errno);
    KeyScriptReader reader;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            return cannot(error);
        }
        if (n == 0) break;
        Status fed = reader.Feed(std::string_view(buffer, std::size_t(n)));
        if (!fed) {
            ::close(fd);
            return Fail(PrintablePath(path) + ": " + fed.error());
        }
    }
    ::close(fd);
    Result<std::vector<KeyScriptLine>> lines = reader.Finish();
    if (!lines) return Fail(PrintablePath(path) + ": " + lines.error());
    // Recording is read after Finish because a header comment in a last line without a line feed
    // is taken there.
    return KeyScript{std::move(*lines), reader.Recording()};
}
