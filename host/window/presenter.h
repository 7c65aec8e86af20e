// host/window/presenter.h: drawing a captured screen into the window: the picture of either
// mode stretched to the largest 4:3 rectangle that fits, centred, nearest-neighbour, black
// bars.
#pragma once
#include <SDL.h>

#include "host/common/screen_state.h"
#include "host/window/sdl_handles.h"

// The 4:3 rectangle inside an output of width x height.
SDL_Rect FourByThree(int width, int height);

class Presenter {
public:
    explicit Presenter(SDL_Renderer* renderer) : renderer_(renderer) {}

    void Show(const ScreenState& s);

private:
    SDL_Renderer* renderer_;
    SdlTexture texture_;
    int textureWidth_ = 0, textureHeight_ = 0;
};
