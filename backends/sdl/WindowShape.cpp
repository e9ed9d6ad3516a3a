/*
 * Keeps a window in the design's proportion and takes it in and out of full screen. While
 * windowed, sizeChanged() corrects each size that is out of proportion through proportioned(), and
 * last_ remembers the result. toggleFullscreen() goes back to last_ on leaving, and in between
 * area() and viewport() use fitted() to place the design between bars.
 */
#include "backends/sdl/WindowShape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sdl {

WindowShape::WindowShape(SDL_Window* window, SDL_Point design) : window_(window), design_(design) {
    SDL_GetWindowSize(window_, &last_.x, &last_.y);
}

SDL_Rect WindowShape::fitted(SDL_Point design, int w, int h) {
    const int designW = design.x, designH = design.y;
    if (w <= 0 || h <= 0) return {0, 0, std::max(w, 0), std::max(h, 0)};
    // Wider than the design: bars left and right; taller: above and below.
    if (static_cast<long>(w) * designH > static_cast<long>(h) * designW) {
        // A 1024 x 768 design in 1920 x 1080 gets a width of 1080 * 1024 / 768 = 1440, with bars
        // of 240 on either side.
        int fw = static_cast<int>(std::lround(static_cast<double>(h) * designW / designH));
        return {(w - fw) / 2, 0, fw, h};
    }
    int fh = static_cast<int>(std::lround(static_cast<double>(w) * designH / designW));
    return {0, (h - fh) / 2, w, fh};
}

SDL_Point WindowShape::proportioned(SDL_Point design, SDL_Point from, SDL_Point to, SDL_Point limit) {
    const int designW = design.x, designH = design.y;
    // The side the player pulled more (relative to the design) leads.
    long dw = std::labs(static_cast<long>(to.x) - from.x) * designH;
    // Each change is multiplied by the other design side, which compares them as shares of the
    // design without dividing. For a 1024 x 768 design, going from 1024 x 768 to 1100 x 768 lets
    // the width lead, and the height becomes 825.
    long dh = std::labs(static_cast<long>(to.y) - from.y) * designW;
    double scale = dw >= dh ? static_cast<double>(to.x) / designW : static_cast<double>(to.y) / designH;
    // A limit of zero means the screen's size is not known, and none is applied.
    if (limit.x > 0 && limit.y > 0)
        scale =
            std::min({scale, static_cast<double>(limit.x) / designW, static_cast<double>(limit.y) / designH});
    // Applied after the limit, so the window never goes below a fifth of the design, even on a
    // smaller screen.
    scale = std::max(scale, 0.2);
    return {static_cast<int>(std::lround(designW * scale)), static_cast<int>(std::lround(designH * scale))};
}

void WindowShape::sizeChanged(int width, int height) {
    // A full screen size must not reach last_, which is the size to return to.
    if (fullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    SDL_Point now{width, height};
    // Already in proportion (to a point): this is the size we asked for, or the player's.
    if (std::labs(static_cast<long>(width) * design_.y - static_cast<long>(height) * design_.x) <=
        design_.y) {
        last_ = now;
        return;
    }
    SDL_Rect usable{0, 0, 0, 0};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {0, 0, 0, 0};
    SDL_Point size = proportioned(design_, last_, now, {usable.w, usable.h});
    // Noted before the window answers, so the next change is measured from the size asked for.
    last_ = size;
    SDL_SetWindowSize(window_, size.x, size.y);
}

void WindowShape::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (fullscreen_) {
        int top = 0, left = 0, bottom = 0, right = 0;
        // A window with borders, or on a display whose bounds cannot be had, uses SDL's own full
        // screen; one without is laid over the display by hand. covering_ records which, since
        // leaving has to undo the same one.
        bool framed = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
                      (top || left || bottom || right);
        SDL_Rect display{0, 0, 0, 0};
        int index = SDL_GetWindowDisplayIndex(window_);
        if (framed || index < 0 || SDL_GetDisplayBounds(index, &display) != 0) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        covering_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        return;
    }
    if (covering_) {
        covering_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
    }
    // The size goes first because centring works from the window's current size.
    SDL_SetWindowSize(window_, last_.x, last_.y);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

SDL_Rect WindowShape::area() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return fullscreen_ ? fitted(design_, w, h) : SDL_Rect{0, 0, w, h};
}

SDL_Rect WindowShape::viewport(SDL_Renderer* renderer) const {
    // Asked of the renderer, as output pixels can outnumber window points on a dense display.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return viewport(SDL_Point{w, h});
}

SDL_Rect WindowShape::viewport(SDL_Point output) const {
    return fullscreen_ ? fitted(design_, output.x, output.y) : SDL_Rect{0, 0, output.x, output.y};
}

} // namespace sdl
