// host/web/canvas_picture.h: the picture on the page's canvas, as RGBA pixels, and which
// part of it a new screen changes. A key's colour is one DAC entry, so a press changes
// the pixels of one key; drawing only those keeps the browser from scaling and
// compositing the whole canvas again for every key.
#pragma once
#include <cstdint>
#include <vector>

#include "host/common/screen_state.h"

struct DirtyRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w == 0 || h == 0; }
    friend bool operator==(const DirtyRect&, const DirtyRect&) = default;
};

class CanvasPicture {
public:
    // Renders s as the window shows it; returns the smallest rectangle holding every pixel
    // that changed colour, the whole picture when its size changed.
    DirtyRect Update(const ScreenState& s);

    const std::vector<uint8_t>& Rgba() const { return rgba_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::vector<uint8_t> rgba_, next_;
    int width_ = 0, height_ = 0;
};
