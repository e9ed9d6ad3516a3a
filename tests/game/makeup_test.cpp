// Scene_MakeUp's layout and motion where the scenario checks (shown / hidden) cannot
// see: where things sit, which way a look flies, and the two sparkles over the eyes.

#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "scenes/activities/Scene_MakeUp.h"
#include "support/FrameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::kFrame;

class MakeUpTest : public testsupport::FrameFixture {
  protected:
    void SetUp() override { makeEngine(); }

    void start() {
        engine_->director().runWithScene(Scene_MakeUp::createScene());
        frames(1);
    }
    std::vector<eng::Node*> find(const std::function<bool(eng::Node&)>& pred) { return all<eng::Node>(pred); }
    std::vector<eng::Node*> sprites(const std::string& picture) {
        return find([&](eng::Node& n) {
            auto* s = dynamic_cast<eng::Sprite*>(&n);
            return s && s->picture() == picture;
        });
    }
    std::vector<eng::ParticleSystem*> sparkles() {
        std::vector<eng::ParticleSystem*> out;
        for (eng::Node* n : find([](eng::Node& n) {
                 auto* p = dynamic_cast<eng::ParticleSystem*>(&n);
                 return p && p->file() == "p_done.plist";
             }))
            out.push_back(static_cast<eng::ParticleSystem*>(n));
        return out;
    }
    // The one flying copy: the layer's only child at z 7.
    eng::Node* flyingCopy() {
        auto found = find([this](eng::Node& n) { return n.parent() == layer() && n.zOrder() == 7; });
        return found.size() == 1 ? found.front() : nullptr;
    }
};

void expectAt(const eng::Node* n, float x, float y) {
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(n->position().x, x, 0.01f);
    EXPECT_NEAR(n->position().y, y, 0.01f);
}

TEST_F(MakeUpTest, PickerAndSparklesSitAtTheirPoints) {
    start();
    const float categoryX[] = {80, 220, 360, 530};
    for (int c = 0; c < 4; ++c) {
        std::string k = std::to_string(c + 1);
        auto button = sprites("sm_btn_" + k + ".png");
        ASSERT_EQ(button.size(), 1u);
        expectAt(button[0], categoryX[c], 148);
        for (int i = 0; i < 6; ++i) {
            auto item = sprites("sm_btn_" + k + "_" + std::to_string(i + 1) + ".png");
            ASSERT_EQ(item.size(), 1u);
            expectAt(item[0], 540, 868 - 100.0f * i);
            EXPECT_FALSE(item[0]->visible());
        }
    }
    for (int m = 1; m <= 4; ++m) {
        auto badges = sprites("c_coin_" + std::to_string(m) + ".png");
        ASSERT_EQ(badges.size(), 4u) << m;
        for (eng::Node* b : badges) {
            expectAt(b, 510, 663 - 100.0f * (m - 1));
            EXPECT_EQ(b->zOrder(), 20);
        }
    }
    auto sp = sparkles();
    ASSERT_EQ(sp.size(), 2u);
    expectAt(sp[0], 390, 768);
    expectAt(sp[1], 250, 768);
    for (auto* p : sp) {
        EXPECT_EQ(p->zOrder(), 50);
        EXPECT_FALSE(p->active());
    }
    auto next = find([](eng::Node& n) {
        auto* m = dynamic_cast<eng::MenuItem*>(&n);
        return m && m->normalPicture() == "c_btn_next.png";
    });
    ASSERT_EQ(next.size(), 1u);
    EXPECT_GE(next[0]->position().x, 520);
    EXPECT_LE(next[0]->position().x, 530);
    EXPECT_FLOAT_EQ(next[0]->position().y, 1018);
}

TEST_F(MakeUpTest, BlushFliesStraightFromItsPlaceAndBothSparklesBurst) {
    start();
    tap({80, 148});
    // Item 1: its button at (540, 768), 20 left of and 80 below its place (560, 848).
    tap({540, 768});
    eng::Node* copy = flyingCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->visible());
    // One frame in (the flight starts at the moment of the touch): near its place, barely grown.
    EXPECT_NEAR(copy->position().x, 560, 10);
    EXPECT_NEAR(copy->position().y, 848, 12);
    EXPECT_LT(copy->scale(), 0.05f);
    seconds(0.5 - kFrame);
    EXPECT_NEAR(copy->position().x, 440, 1);
    EXPECT_NEAR(copy->position().y, 698, 1);
    EXPECT_NEAR(copy->scale(), 0.5, 0.02);
    for (auto* p : sparkles()) EXPECT_FALSE(p->active());
    seconds(0.5);
    EXPECT_FALSE(copy->visible());
    // The sparkles start at the moment of the landing, in the same frame.
    for (auto* p : sparkles()) EXPECT_TRUE(p->active());
    // Both burst together (the particle file's own emission is shorter than the 1 s
    // after which sparking() stops them).
    seconds(0.3);
    for (auto* p : sparkles()) EXPECT_TRUE(p->active());
    seconds(0.8);
    for (auto* p : sparkles()) EXPECT_FALSE(p->active());
    // The sparkles never move.
    auto sp = sparkles();
    expectAt(sp[0], 390, 768);
    expectAt(sp[1], 250, 768);
}

TEST_F(MakeUpTest, EyebrowsOvershootRiseAndSettle) {
    start();
    tap({360, 148});
    tap({540, 868}); // item 0, place (560, 948)
    eng::Node* copy = flyingCopy();
    ASSERT_NE(copy, nullptr);
    seconds(1.0 - kFrame);
    expectAt(copy, 340, 548);
    EXPECT_FLOAT_EQ(copy->scale(), 1.0f);
    EXPECT_TRUE(copy->visible());
    seconds(0.3);
    expectAt(copy, 340, 568);
    for (auto* p : sparkles()) EXPECT_FALSE(p->active());
    seconds(0.3);
    expectAt(copy, 320, 543);
    EXPECT_FALSE(copy->visible());
    for (auto* p : sparkles()) EXPECT_TRUE(p->active());
    auto worn = sprites("sm_eyebrow_1.png");
    ASSERT_EQ(worn.size(), 2u); // the worn eyebrows and the hidden copy
    EXPECT_TRUE(worn[0]->shown() || worn[1]->shown());
    EXPECT_TRUE(sprites("sm_eye_brow.png").empty());
}

} // namespace
