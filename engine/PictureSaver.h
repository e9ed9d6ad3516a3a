#pragma once

#include "engine/DrawList.h"

#include <string>

namespace eng {

// Where a picture the player takes of the game goes: a file in the player's pictures
// folder on the desktop, a download in the browser, the folder given to the headless
// runner. The picture is the design area drawn from a drawing list, as a PNG.
class PictureSaver {
  public:
    virtual ~PictureSaver() = default;
    // Keeps the picture; `said` gets one short line for the player: where it went, or why
    // it could not be kept.
    virtual bool save(const DrawList& list, std::string& said) = 0;
};

// A platform with nowhere to keep pictures: the player is told so.
class NullPictureSaver : public PictureSaver {
  public:
    bool save(const DrawList&, std::string& said) override {
        said = "No place to keep pictures here";
        return false;
    }
};

} // namespace eng
