#pragma once

#include <SDL.h>

namespace sdl {

// The window keeps the game's design shape: when the player resizes it, the other
// side follows (the side changed more is kept), within the screen, and the design
// fills the whole window. In full screen (F11, Alt+Enter) the design is shown as
// large as fits, in the middle, with dark bars beside it.
class WindowShape {
  public:
    // design: the game's design area, in points (its proportion is what is kept).
    WindowShape(SDL_Window* window, SDL_Point design);

    // The window's size changed (the player, the window manager, or full screen).
    void sizeChanged(int width, int height);
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    // Where the design is shown: the whole of a w x h area, or as large as fits in it
    // with the design's proportion kept, in the middle.
    static SDL_Rect fitted(SDL_Point design, int w, int h);
    // The size the window takes when resized from `from` to `to`, within `limit`.
    static SDL_Point proportioned(SDL_Point design, SDL_Point from, SDL_Point to, SDL_Point limit);

    // The design area in window points, and in the renderer's output pixels.
    SDL_Rect area() const;
    SDL_Rect viewport(SDL_Renderer* renderer) const;
    // ... in an output of that many pixels.
    SDL_Rect viewport(SDL_Point output) const;

  private:
    SDL_Window* window_;
    SDL_Point design_;
    SDL_Point last_{0, 0}; // the windowed size, kept through full screen
    bool fullscreen_ = false;
    bool covering_ = false; // full screen as a borderless window over the display
    Uint32 askedAt_ = 0;    // when full screen was asked of the window manager, 0: settled
};

} // namespace sdl
