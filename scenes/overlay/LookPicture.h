#pragma once

#include "engine/Node.h"

#include <string>
#include <vector>

namespace eng {
class Label;
class MenuItem;
class Scene;
class Sprite;
} // namespace eng

class ActivityBase;

// A picture of the finished look, on a layer of its own over an activity: with the
// completion popup, a camera button below its board (clear of its five buttons)
// keeps the girl as she is now, without the frame around her (ActivityBase::
// frameNodes) or these layers, through the engine's PictureSaver; one line under
// the button says where it went, for kSaidSeconds.
class LookPicture : public eng::Node {
  public:
    static constexpr double kSaidSeconds = 4.0;
    // Where the camera sits in the popup's own points (the board spans 360..900).
    static constexpr eng::Vec2 kCameraInPopup{320, 292};

    static void addTo(eng::Scene& scene);
    static void addPictures(std::vector<std::string>& out);
    LookPicture(eng::Scene& scene, const ActivityBase& activity);
    const char* typeName() const override { return "lookpicture"; }

  private:
    void follow();
    void take();

    eng::Scene& scene_;
    const ActivityBase& activity_;
    eng::MenuItem* camera_ = nullptr;
    eng::Sprite* note_ = nullptr;
    eng::Label* said_ = nullptr;
};
