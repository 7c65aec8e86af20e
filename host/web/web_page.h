// host/web/web_page.h: what the web host asks of its page: time, a sleep that the page's
// events cut short, the events themselves, the canvas, and the lines of text beside it.
// The page's script keeps events in a queue of its own while the program sleeps, and the
// host takes them from there once it runs again: nothing calls into the program while it
// is suspended.
#pragma once
#include <cstdint>
#include <string>

#include "host/web/canvas_picture.h"

// performance.now(): milliseconds, the clock the page stamps its events with.
double PageNowMs();
// Suspends the program for up to ms; returns as soon as the page queues an event.
void PageSleep(double ms);

enum class PageEventKind { None, KeyDown, KeyRepeat, KeyUp, FocusLost, Stop };
struct PageEvent {
    PageEventKind kind = PageEventKind::None;
    std::string code;   // KeyboardEvent.code of a key event
    double timeMs = 0;  // when the page's handler took it
};
// The oldest queued event, or one of kind None.
PageEvent PageNextEvent();

// Draws the changed part of width x height RGBA pixels on the canvas, all of them when
// the canvas had another size.
void PageShowPicture(const uint8_t* rgba, int width, int height, const DirtyRect& changed, uint64_t frame);
// The key bytes beside the picture, one event a line, and the held keys' counts.
void PageShowKeys(const std::string& lines, std::size_t heldNow, std::size_t mostHeld);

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
