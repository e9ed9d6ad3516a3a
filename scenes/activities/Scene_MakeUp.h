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

// Girl 1: four categories of six looks (blush, lenses, eyebrows, eye shade). A chosen
// look flies from its button onto her face, which then wears it; a double sparkle over
// the eyes and a cheer greet it. The first lens look hides her own eyes for good.
class Scene_MakeUp : public ActivityFrame {
  public:
    static constexpr int kCategories = 4;
    static constexpr int kItems = 6;

    Scene_MakeUp();
    static std::unique_ptr<eng::Scene> createScene();
    // Every picture it can show, what shows from the start first.
    static std::vector<std::string> pictures();

  protected:
    void buildContent() override;
    void applyItem(int category, int item) override;

  private:
    void landed(int category);
    int& chosenIndex(int category);

    eng::Sprite* eyes_ = nullptr;
    // Worn looks by category: blush, lenses, eyebrows, eye shade.
    std::array<eng::Sprite*, kCategories> worn_{};
    // One flying copy shared by every category.
    eng::Sprite* flying_ = nullptr;

    int blushIndex = 0;
    int lensIndex = 0;
    int eyebrowIndex = 0;
    int shadeIndex = 0;
};
