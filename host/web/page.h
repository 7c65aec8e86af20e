// host/web/page.h: what the web host asks of its page: time, a sleep that the page's events
// cut short, the events themselves, the canvas, and the key bytes beside it. The browser's
// page is web_page.h's; a test brings a page of its own, so that the host runs natively.
// The page keeps events in a queue of its own while the program sleeps, and the host takes
// them from there once it runs again: nothing calls into the program while it is suspended.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/web/canvas_picture.h"

enum class PageEventKind { None, KeyDown, KeyRepeat, KeyUp, FocusLost, Stop };
struct PageEvent {
    PageEventKind kind = PageEventKind::None;
    std::string code;   // KeyboardEvent.code of a key event
    double timeMs = 0;  // when the page's handler took it
};

class Page {
public:
    virtual ~Page() = default;
    // performance.now(): milliseconds, the clock the page stamps its events with.
    virtual double NowMs() = 0;
    // Suspends the program for up to ms; returns as soon as the page queues an event.
    virtual void Sleep(double ms) = 0;
    // The oldest queued event, or one of kind None.
    virtual PageEvent NextEvent() = 0;
    // Draws the changed part of width x height RGBA pixels on the canvas, all of them when
    // the canvas had another size.
    virtual void ShowPicture(const uint8_t* rgba, int width, int height, const DirtyRect& changed, uint64_t frame) = 0;
    // The key bytes beside the picture, one event a line, and the held keys' counts.
    virtual void ShowKeys(const std::string& lines, std::size_t heldNow, std::size_t mostHeld) = 0;
};
