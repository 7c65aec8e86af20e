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
    void ShowKeys(const KeyPanel& panel) override;
};

// The address's machine profiles, each value as it stands (a newline or a NUL in one is a
// character of that value), in order.
std::vector<std::string> PageProfiles();
// A machine profile the URL named that does not parse; nothing is run.
void PageBadProfile(const std::string& why);
// A recording the page was given that is no key script; nothing is run.
void PageBadRecording(const std::string& why);
// A recording is played back: what keyzone-sim would warn of before it (another version,
// another picture, a program busy across a frame start), one line each.
void PageReplaying(const std::vector<std::string>& warnings);
// The BIOS flag byte the machine powers on with, for the line on lock states.
void PageStarting(uint8_t biosFlags);
// How the program ended: the end's kind ("exit", "run-time-error", "fault", "stopped" when
// the page stopped it for another run, "replay-end" when a replay reached its recording's
// end), its exit status as keyzone gives it, its message line, and the text screen it left
// (empty in mode 13h).
void PageEnded(const char* kind, int code, const std::string& message, const std::string& textScreen);
// What the run leaves to download: its final state as keyzone-sim's --final-state writes
// it, and the file of the module's file system that holds its recording.
void PageRunOutputs(const std::string& finalState, const std::string& recordingPath);

// The tester's report of the run, as the JSON of keyzone --report (with the page's key log
// as "events") and its summary.
void PageTesterReport(const std::string& json, const std::string& summary);

// Where the page wants the trace of key events and presents written, or empty.
std::string PageTracePath();
