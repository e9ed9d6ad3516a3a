#pragma once

#include "engine/Layer.h"
#include "engine/Scene.h"

#include <memory>

namespace eng {
class Sprite;
}

// The first screen of every run: one picture for 3 s, then the home scene.
class Scene_Splash : public eng::Layer {
  public:
    static std::unique_ptr<eng::Scene> createScene();
    bool init() override;

  private:
    eng::Sprite* background_ = nullptr;
};
