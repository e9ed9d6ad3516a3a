// The soap's attention pulse in a spa left open: every sweep of the shampoo's hand
// (every 2 s, for as long as the scene lives) gives the pulse again. The soap keeps
// one pulse, which each sweep starts afresh from its scale then, as it always looked.

#include "app/AppDelegate.h"
#include "backends/native/NativeServices.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "scenes/activities/Scene_Spa.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60;

class SpaSoapTest : public testing::Test {
  protected:
    void SetUp() override {
        eng::EngineConfig config;
        native::addNativeReaders(config.services);
        config.designSize = app::kDesignSize;
        config.assetsDir = MAKEOVER_ASSETS_DIR;
        config.seed = 7;
        engine_ = std::make_unique<eng::Engine>(config);
        engine_->director().runWithScene(Scene_Spa::createScene());
        frames(60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->director().step(kFrame);
    }
    void tap(eng::Vec2 p) {
        engine_->director().queueTouch(eng::TouchPhase::Began, p);
        frames(1);
        engine_->director().queueTouch(eng::TouchPhase::Ended, p);
        frames(1);
    }
    eng::Sprite* soap() {
        eng::Scene* scene = engine_->director().runningScene();
        if (!scene || scene->children().empty()) return nullptr;
        for (const auto& c : scene->children().front()->children())
            if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->picture() == "sspa_soap.png") return s;
        return nullptr;
    }

    std::unique_ptr<eng::Engine> engine_;
};

TEST_F(SpaSoapTest, KeepsOnePulseThroughALongStayAndItLooksAsBefore) {
    tap({170, 248}); // the shampoo: the hand sweeps from now on
    eng::Sprite* s = soap();
    ASSERT_NE(s, nullptr);
    frames(150 * 60); // 75 sweeps
    EXPECT_EQ(s->runningActionCount(), 1u);
    // Two sweeps, every sixth of a second: the scale the soap showed when the pulses
    // piled up (the newest one wins), so the look is as it was.
    const float kLook[12] = {0.987037f, 0.983333f, 0.927778f, 0.927778f, 0.983333f, 0.961111f,
                             0.905556f, 0.950000f, 0.994444f, 0.938889f, 0.916667f, 0.968518f};
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 12; ++i) {
            frames(10);
            EXPECT_NEAR(s->scale(), kLook[i], 1e-5) << "at " << i << " sixths of a second, round " << round;
        }
    EXPECT_EQ(s->runningActionCount(), 1u);
}

} // namespace
