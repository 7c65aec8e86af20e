// host/web/page.h: what the web host asks of its page: time, a sleep that the page's events
// cut short, the events themselves, the canvas, and the panel beside it. The browser's page
// is web_page.h's; a test brings a page of its own, so that the host runs natively. The
// page keeps events in a queue of its own while the program sleeps, and the host takes
// them from there once it runs again: nothing calls into the program while it is suspended.
#pragma once
#include <cstdint>
#include <string>

#include "host/web/canvas_picture.h"
#include "host/web/key_panel.h"

// Numbered alike in the page's script.
enum class PageEventKind { None, KeyDown, KeyRepeat, KeyUp, FocusLost, Stop, ChatterMs };
struct PageEvent {
    PageEventKind kind = PageEventKind::None;
    std::string code;   // KeyboardEvent.code of a key event
    double timeMs = 0;  // when the page's handler took it
    uint64_t value = 0; // ChatterMs: the threshold the page's field now holds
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
    // The key log's new lines and the map's keys.
    virtual void ShowKeys(const KeyPanel& panel) = 0;
};
