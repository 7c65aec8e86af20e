// host/window/presenter.cpp: one streaming texture of the picture's own size, remade when the
// mode changes its size.
#include "host/window/presenter.h"

#include <vector>

#include "host/common/screen_render.h"

SDL_Rect FourByThree(int width, int height)
{
    SDL_Rect r{0, 0, width, height};
    // Cross-multiplied to stay in integers. 1920 x 1080 is too wide (5760 > 4320): 1440 across,
    // with bars of 240. 800 x 800 is too tall: 600 high, with bars of 100.
    if (width * 3 > height * 4) {
        r.w = height * 4 / 3;
        r.x = (width - r.w) / 2;
    } else {
        r.h = width * 3 / 4;
        r.y = (height - r.h) / 2;
    }
    return r;
}

void Presenter::Show(const ScreenState& s)
{
    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = RenderRgb(s, width, height);
    // A texture that could not be created is tried again at the next Show, even at an unchanged
    // size.
    if (!texture_ || width != textureWidth_ || height != textureHeight_) {
        texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width, height));
        if (texture_) SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
        textureWidth_ = width;
        textureHeight_ = height;
    }
    // Clearing the whole output paints the bars, and leaves a black window when there is no
    // texture.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) {
        SDL_UpdateTexture(texture_.get(), nullptr, rgb.data(), width * 3);
        int outWidth = 0, outHeight = 0;
        // Asked anew each time, so a resized window needs only another Show.
        SDL_GetRendererOutputSize(renderer_, &outWidth, &outHeight);
        const SDL_Rect target = FourByThree(outWidth, outHeight);
        SDL_RenderCopy(renderer_, texture_.get(), nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}
