#pragma once

#include "engine/Node.h"

namespace eng {
class MenuItem;
class Scene;
} // namespace eng

// The player's settings on the home screen, on a layer of their own over the scene: a
// small gear in the top left corner, where the home screen shows nothing, opens a
// panel with the sound switches and "Start again" (after a confirmation: progress as
// on a fresh install, and the home screen afresh). While the panel is open it takes
// every touch; closed, only a touch on the gear.
class SettingsPanel : public eng::Node {
  public:
    // Puts the gear over a built home scene (none over an empty one).
    static void addTo(eng::Scene& scene);
    SettingsPanel();
    const char* typeName() const override { return "settings"; }

    static constexpr eng::Vec2 kGearAt{54, 1042};

  private:
    void pressed(eng::Node* sender);
    void show(eng::Node* panel, bool shown);
    void showSwitches();

    eng::MenuItem* gear_ = nullptr;
    eng::Node* dim_ = nullptr;
    eng::Node* panel_ = nullptr;
    eng::Node* confirm_ = nullptr;
    eng::MenuItem* effects_ = nullptr;
    eng::MenuItem* music_ = nullptr;
    eng::MenuItem* startAgain_ = nullptr;
    eng::MenuItem* close_ = nullptr;
    eng::MenuItem* yes_ = nullptr;
    eng::MenuItem* no_ = nullptr;
};
