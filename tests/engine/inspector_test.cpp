// The inspector (F2 in the window): every shown node's box, the hit areas filled, the
// node under the pointer described; it only adds quads after the frame's own.

#include "EngineFixture.h"

#include "engine/Inspector.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

#include <algorithm>

namespace {

class InspectorOverlay : public enginetest::EngineFixture {
  protected:
    // A quad of the overlay's fills exactly over `r` (hit areas are the filled boxes).
    static bool filled(const eng::DrawList& list, std::size_t from, const eng::Rect& r) {
        return std::any_of(
            list.quads.begin() + static_cast<long>(from), list.quads.end(), [&](const auto& q) {
                return q.bitmap && q.color.a < 0.5f && q.transform.tx == r.x && q.transform.ty == r.y &&
                       q.size.width == r.width && q.size.height == r.height;
            });
    }
};

TEST_F(InspectorOverlay, ShowsBoxesHitAreasAndThePointedNodeAndChangesNothing) {
    auto* scene = runScene();
    eng::Sprite* plain = eng::addSprite(scene, "girl.png", {100, 500}, 1);
    plain->setContentSize({60, 200});
    eng::Sprite* noted = eng::addSprite(scene, "tool.png", {500, 200}, 2);
    noted->setContentSize({100, 100});
    // The scene's code tests a box of its own for this one.
    input().noteTouchArea(noted, [] { return eng::Rect{470, 170, 40, 40}; });
    eng::Menu* menu = scene->addChild(eng::Menu::create(), 3);
    int pressed = 0;
    eng::MenuItem* button =
        menu->addItem(eng::MenuItem::create("btn.png", "btn_p.png", [&](eng::Node*) { ++pressed; }));
    button->setContentSize({80, 40});
    button->setPosition(300, 300);
    button->setScale(1.5f);
    eng::MenuItem* hidden = menu->addItem(eng::MenuItem::create("gone.png", "gone.png", nullptr));
    hidden->setContentSize({80, 40});
    hidden->setVisible(false);
    frames(1);

    eng::DrawList plainFrame;
    director().buildDrawList(plainFrame);
    director().setInspectorShown(true);
    director().setPointer(eng::Vec2{310, 305});
    eng::DrawList inspected;
    director().buildDrawList(inspected);

    // The frame's own quads come first, as they were.
    ASSERT_GT(inspected.quads.size(), plainFrame.quads.size());
    for (std::size_t i = 0; i < plainFrame.quads.size(); ++i) {
        EXPECT_EQ(inspected.quads[i].picture, plainFrame.quads[i].picture) << i;
        EXPECT_EQ(inspected.quads[i].transform.tx, plainFrame.quads[i].transform.tx) << i;
    }
    const std::size_t from = plainFrame.quads.size();
    EXPECT_TRUE(filled(inspected, from, button->worldBoundingBox())) << "the button's hit area";
    EXPECT_TRUE(filled(inspected, from, {470, 170, 40, 40})) << "the area the scene tests";
    EXPECT_FALSE(filled(inspected, from, plain->worldBoundingBox())) << "a picture that takes no touch";
    EXPECT_FALSE(filled(inspected, from, hidden->worldBoundingBox())) << "a hidden button";

    const eng::Inspector* inspector = director().inspector();
    ASSERT_NE(inspector, nullptr);
    ASSERT_EQ(inspector->description().size(), 2u);
    EXPECT_EQ(inspector->description()[0], "btn.png (pressed: btn_p.png)  menuitem, takes touches");
    EXPECT_EQ(inspector->description()[1], "pos (300, 300)  z 0  scale 1.50  box 240 270 120 60");

    // The game plays on as without it: the button still takes its tap.
    tap({300, 300});
    EXPECT_EQ(pressed, 1);

    // Off the window nothing is described; off, nothing is added.
    director().setPointer(std::nullopt);
    director().buildDrawList(inspected);
    EXPECT_TRUE(director().inspector()->description().empty());
    director().setInspectorShown(false);
    director().buildDrawList(inspected);
    EXPECT_EQ(inspected.quads.size(), plainFrame.quads.size());
}

TEST_F(InspectorOverlay, PointsAtTheFrontMostNode) {
    auto* scene = runScene();
    eng::Sprite* back = eng::addSprite(scene, "back.png", {320, 548}, 0);
    back->setContentSize({640, 1096});
    eng::Sprite* front = eng::addSprite(scene, "front.png", {320, 548}, 5);
    front->setContentSize({100, 100});
    eng::Sprite* child = eng::addSprite(front, "child.png", {50, 50}, -1);
    child->setContentSize({20, 20});
    EXPECT_EQ(eng::Inspector::nodeAt(*scene, {320, 548}), front) << "a child below zero is drawn behind";
    EXPECT_EQ(eng::Inspector::nodeAt(*scene, {10, 10}), back);
    front->setVisible(false);
    EXPECT_EQ(eng::Inspector::nodeAt(*scene, {320, 548}), back);
}

} // namespace
