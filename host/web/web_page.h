// host/web/web_page.h: the browser's page, reached through the calls into the page's script
// (web/keyzone-page.js): the web host's Page, and what the run tells the page besides.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/web/page.h"

class BrowserPage final : public Page {
public:
    double NowMs() override;
    void Sleep(double ms) override;
    PageEvent NextEvent() override;
    void ShowPicture(const uint8_t* rgba, int width, int height, const DirtyRect& changed, uint64_t frame) override;
    void ShowKeys(const std::string& lines, std::size_t heldNow, std::size_t mostHeld) override;
};

// The address's machine profiles, each value as it stands (a newline or a NUL in one is a
// character of that value), in order.
std::vector<std::string> PageProfiles();
// A machine profile the URL named that does not parse; nothing is run.
void PageBadProfile(const std::string& why);
// The BIOS flag byte the machine powers on with, for the line on lock states.
void PageStarting(uint8_t biosFlags);
// How the program ended: the end's kind ("exit", "run-time-error", "stopped", "fault"), its
// code, its message line, and the text screen it left (empty in mode 13h).
void PageEnded(const char* kind, int code, const std::string& message, const std::string& textScreen);

// The tester's report of the run, as the JSON of keyzone --report and its summary.
void PageTesterReport(const std::string& json, const std::string& summary);

// Where the page wants the trace of key events and presents written, or empty.
std::string PageTracePath();
