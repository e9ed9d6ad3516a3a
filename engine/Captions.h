#pragma once

#include "engine/DrawList.h"
#include "engine/Geometry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Assets;
class FontCache;

// White text on a dark, slightly see-through plate, so it reads over any picture.
Bitmap captionPlate(const Bitmap& text);

// Each sprite's picture name written over the part of the picture that is drawn, for
// engineers reading a screen: the pictures show what they are for, this shows which
// file is where. The director adds them to a frame only when asked.
class Captions {
  public:
    // `screen`: the design area, which every label stays inside.
    Captions(Assets& assets, FontCache& fonts, Size screen);
    ~Captions();
    Captions(const Captions&) = delete;
    Captions& operator=(const Captions&) = delete;

    // Appends a label quad for every picture quad of a sprite, button or bar in `list`
    // (particles are left out), in front of everything, nudged down where labels collide.
    void annotate(DrawList& list);

  private:
    struct Caption;
    const Caption& caption(const std::string& picture);

    Assets& assets_;
    FontCache& fonts_;
    Size screen_;
    std::map<std::string, std::unique_ptr<Caption>> captions_;
};

} // namespace eng
