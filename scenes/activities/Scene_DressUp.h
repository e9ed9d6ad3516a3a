#pragma once

#include "engine/Scene.h"
#include "scenes/activities/ActivityFrame.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Sprite;
}

// Girl 0: five categories of five pieces (dress, necklace, bag, shoes, glasses). A
// chosen piece flies onto her; she smiles and hops; a sparkle and a cheer greet it.
class Scene_DressUp : public ActivityFrame {
  public:
    static constexpr int kCategories = 5;
    static constexpr int kItems = 5;

    Scene_DressUp();
    static std::unique_ptr<eng::Scene> createScene();
    // Every picture it can show, what shows from the start first.
    static std::vector<std::string> pictures();

  protected:
    void buildContent() override;
    void applyItem(int category, int item) override;

  private:
    void landed(int category);
    int& chosenIndex(int category);

    eng::Sprite* girl_ = nullptr;
    eng::Sprite* eyes_ = nullptr;
    eng::Sprite* lips_ = nullptr;
    std::array<eng::Sprite*, kCategories> worn_{};
    std::array<eng::Sprite*, kCategories> flying_{};

    int dressIndex = 0;
    int necklaceIndex = 0;
    int bagIndex = 0;
    int shoesIndex = 0;
    int glassesIndex = 0;
};
