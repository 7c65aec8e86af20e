// host/web/web_page.cpp: the calls into the page's script (web/keyzone-page.js), which
// the module is handed as Module.page. Event kinds are numbered alike on both sides.
#include "host/web/web_page.h"

#include <emscripten.h>

#include <vector>

// clang-format off
EM_JS(double, keyzone_js_now, (), { return performance.now(); });

// The only import here that suspends: the C++ stack is put aside until the page's promise settles,
// while the other calls return straight away.
EM_ASYNC_JS(void, keyzone_js_sleep, (double ms), { await Module.page.sleep(ms); });

// Returns 0 when the page has no event waiting, and then writes none of the out parameters, so the
// caller must initialise them. A code longer than size - 1 bytes is cut and still ends in a NUL.
// HEAPF64 is indexed in doubles, not bytes, hence the shift: address 4096 is element 512.
EM_JS(int, keyzone_js_next_event, (char* code, int size, double* timeMs, double* value), {
    const e = Module.page.takeEvent();
    if (!e) return 0;
    stringToUTF8(e.code || "", code, size);
    HEAPF64[timeMs >> 3] = e.time;
    HEAPF64[value >> 3] = e.value || 0;
    return e.kind;
});

// The page gets a view of the module's heap, not a copy, four bytes a pixel: 320 x 200 is 256000
// bytes. The pixels hold only until C++ reuses that memory, so whatever is to outlast the call has
// to be copied during it.
EM_JS(void, keyzone_js_show_picture, (const uint8_t* rgba, int width, int height, int x, int y, int w, int h,
                                      double frame), {
    Module.page.showPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, [x, y, w, h], frame);
});

EM_JS(void, keyzone_js_show_keys, (const char* panel), { Module.page.showKeys(JSON.parse(UTF8ToString(panel))); });

// Each value is read into the module's heap by length: a copy on the stack, as a string
// argument of the call would be, overflows it for a long address.
EM_JS(int, keyzone_js_profile_count, (), { return Module.page.profiles.length; });

// Counts UTF-8 bytes without the terminating NUL, so a buffer for keyzone_js_profile needs one
// more.
EM_JS(int, keyzone_js_profile_bytes, (int i), { return lengthBytesUTF8(Module.page.profiles[i]); });

EM_JS(void, keyzone_js_profile, (int i, char* text, int size), { stringToUTF8(Module.page.profiles[i], text, size); });

EM_JS(void, keyzone_js_bad_profile, (const char* why), { Module.page.badProfile(UTF8ToString(why)); });

EM_JS(void, keyzone_js_bad_recording, (const char* why), { Module.page.badRecording(UTF8ToString(why)); });

EM_JS(void, keyzone_js_replaying, (const char* warnings), { Module.page.replaying(UTF8ToString(warnings)); });

EM_JS(void, keyzone_js_run_outputs, (const char* finalState, const char* recordingPath), {
    Module.page.runOutputs(UTF8ToString(finalState), UTF8ToString(recordingPath));
});

EM_JS(void, keyzone_js_starting, (int biosFlags), { Module.page.starting(biosFlags); });

EM_JS(void, keyzone_js_ended, (const char* kind, int code, const char* message, const char* text), {
    Module.page.ended(UTF8ToString(kind), code, UTF8ToString(message), UTF8ToString(text));
});

EM_JS(void, keyzone_js_tester_report, (const char* json, const char* summary), {
    Module.page.testerReport(UTF8ToString(json), UTF8ToString(summary));
});

// The length returned is that of the whole path, even when stringToUTF8 had to cut it to size; the
// caller tells a cut path by that.
EM_JS(int, keyzone_js_trace_path, (char* path, int size), {
    const p = Module.page.tracePath || "";
    stringToUTF8(p, path, size);
    return lengthBytesUTF8(p);
});
// clang-format on

namespace {

// The longest KeyboardEvent.code is some twenty characters; a longer one names no PC key.
constexpr int CodeBytes = 40;

}  // namespace

double BrowserPage::NowMs() { return keyzone_js_now(); }

void BrowserPage::Sleep(double ms) { keyzone_js_sleep(ms); }

PageEvent BrowserPage::NextEvent()
{
    char code[CodeBytes] = {};
    double timeMs = 0, value = 0;
    const int kind = keyzone_js_next_event(code, CodeBytes, &timeMs, &value);
    PageEvent e;
    // A number outside the enumeration gives the default event, the same as an empty queue, and is
    // never cast to PageEventKind.
    if (kind < int(PageEventKind::None) || kind > int(PageEventKind::ChatterMs)) return e;
    e.kind = PageEventKind(kind);
    e.code = code;
    e.timeMs = timeMs;
    // Converting a negative double to an unsigned integer is undefined in C++, so anything not
    // above zero becomes 0; a fraction is dropped.
    e.value = value > 0 ? uint64_t(value) : 0;
    return e;
}

void BrowserPage::ShowPicture(const uint8_t* rgba, int width, int height, const DirtyRect& changed, uint64_t frame)
{
    // The frame crosses as a double, JavaScript's own number type, which is exact up to 2^53.
    keyzone_js_show_picture(rgba, width, height, changed.x, changed.y, changed.w, changed.h, double(frame));
}

// The temporary JSON string lives until the end of the full expression, so its pointer holds for
// the whole call, in which the page parses it.
void BrowserPage::ShowKeys(const KeyPanel& panel) { keyzone_js_show_keys(KeyPanelJson(panel).c_str()); }

std::vector<std::string> PageProfiles()
{
    std::vector<std::string> profiles;
    const int count = keyzone_js_profile_count();
    for (int i = 0; i < count; ++i) {
        const int bytes = keyzone_js_profile_bytes(i);
        std::string text(std::size_t(bytes) + 1, '\0');  // room for the NUL that stringToUTF8 ends with
        keyzone_js_profile(i, text.data(), bytes + 1);
        // Drops the terminator again by the known length rather than by searching for a NUL, so a
        // NUL inside the value stays: a 7-byte value is read into 8 bytes and cut back to 7.
        text.resize(std::size_t(bytes));
        profiles.push_back(std::move(text));
    }
    return profiles;
}

void PageBadProfile(const std::string& why) { keyzone_js_bad_profile(why.c_str()); }

void PageBadRecording(const std::string& why) { keyzone_js_bad_recording(why.c_str()); }

void PageReplaying(const std::vector<std::string>& warnings)
{
    std::string lines;
    // Each warning ends in a newline, the last one too; with no warnings the page is handed an
    // empty string.
    for (const std::string& warning : warnings) lines += warning + "\n";
    keyzone_js_replaying(lines.c_str());
}

void PageRunOutputs(const std::string& finalState, const std::string& recordingPath)
{
    keyzone_js_run_outputs(finalState.c_str(), recordingPath.c_str());
}

void PageStarting(uint8_t biosFlags) { keyzone_js_starting(biosFlags); }

void PageEnded(const char* kind, int code, const std::string& message, const std::string& textScreen)
{
    keyzone_js_ended(kind, code, message.c_str(), textScreen.c_str());
}

void PageTesterReport(const std::string& json, const std::string& summary)
{
    keyzone_js_tester_report(json.c_str(), summary.c_str());
}

std::string PageTracePath()
{
    std::vector<char> path(256);
    const int length = keyzone_js_trace_path(path.data(), int(path.size()));
    // A path of 255 bytes just fits with its NUL; from 256 on it was cut, and no path is returned
    // rather than the name of some other file.
    if (length <= 0 || std::size_t(length) >= path.size()) return {};
    return std::string(path.data(), std::size_t(length));
}
