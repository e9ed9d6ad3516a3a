#pragma once

#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "scenes/activities/ActivityFrame.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Sprite;
}

// Girl 3: a photo decorated from four categories of six pictures (curtain, frame,
// emoji, speech bubble). A chosen picture is put on at once with a sparkle and a
// cheer; the emoji and the speech bubble can then be dragged about inside the photo.
class Scene_Photo : public ActivityFrame {
  public:
    static constexpr int kCategories = 4;
    static constexpr int kItems = 6;
    enum Category { kCurtain = 0, kFrame = 1, kEmoji = 2, kDialogue = 3 };

    Scene_Photo();
    static std::unique_ptr<eng::Scene> createScene();
    // Every picture it can show, what shows from the start first.
    static std::vector<std::string> pictures();

  protected:
    void buildContent() override;
    void applyItem(int category, int item) override;
    void onTouchBegan(eng::Vec2 point) override;
    void onTouchMoved(eng::Vec2 point) override;
    void onTouchEnded(eng::Vec2 point) override;
    void onNextPressed() override;

  private:
    // The picture a category's choice is shown on.
    eng::Sprite* decoration(int category) const;

    eng::Sprite* photo_ = nullptr;
    eng::Sprite* eyes_ = nullptr;
    eng::Sprite* curtain_ = nullptr;
    eng::Sprite* frame_ = nullptr;
    eng::Sprite* emoji_ = nullptr;
    eng::Sprite* dialogue_ = nullptr;
    eng::Sprite* replay_ = nullptr;

    bool emojiDragging = false;
    bool dialogueDragging = false;
    eng::Rect emojiRect;
    eng::Rect dialogueRect;
    eng::Rect photoRect;
};
