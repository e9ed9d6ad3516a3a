#pragma once

// What the frame-by-frame tests share: an engine (on the built pack, unless a fixture
// makes its own), frames of 1/60 s (or another length) stepped by hand, touches queued for the next frame,
// and the running scene's tree searched by node type.

#include "app/AppDelegate.h"
#include "backends/native/NativeServices.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

constexpr double kFrame = 1.0 / 60;

// Every node of type T in `root`'s subtree (root included) that `pred` takes, in tree order.
template <class T> std::vector<T*> findAll(eng::Node& root, const std::function<bool(T&)>& pred) {
    std::vector<T*> out;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        if (auto* t = dynamic_cast<T*>(&n); t && pred(*t)) out.push_back(t);
        for (const auto& c : n.children()) walk(*c);
    };
    walk(root);
    return out;
}

// Only `parent`'s own children of type T that `pred` takes.
template <class T> std::vector<T*> childrenOf(eng::Node& parent, const std::function<bool(T&)>& pred) {
    std::vector<T*> out;
    for (const auto& c : parent.children())
        if (auto* t = dynamic_cast<T*>(c.get()); t && pred(*t)) out.push_back(t);
    return out;
}

class FrameFixture : public testing::Test {
  protected:
    // A new engine (and so a new store in memory) on the built pack.
    void makeEngine(std::uint32_t seed = 0) {
        engine_.reset();
        steps_ = 0;
        eng::EngineConfig config;
        native::addNativeReaders(config.services);
        config.designSize = app::kDesignSize;
        config.assetsDir = MAKEOVER_ASSETS_DIR;
        config.seed = seed;
        engine_ = std::make_unique<eng::Engine>(config);
    }
    eng::Director& director() { return engine_->director(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            director().step(frame_);
            ++steps_;
        }
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s / frame_))); }
    // One touch phase, delivered in the next frame.
    void touch(eng::TouchPhase phase, eng::Vec2 p) {
        director().queueTouch(phase, p);
        frames(1);
    }
    void tap(eng::Vec2 p) {
        touch(eng::TouchPhase::Began, p);
        touch(eng::TouchPhase::Ended, p);
    }

    // The running scene's layer (the scene's only child), or null.
    eng::Node* layer() {
        eng::Scene* scene = director().runningScene();
        return scene && !scene->children().empty() ? scene->children().front().get() : nullptr;
    }
    // Every node of type T under the layer that `pred` takes.
    template <class T> std::vector<T*> all(const std::function<bool(T&)>& pred) {
        eng::Node* l = layer();
        return l ? findAll<T>(*l, pred) : std::vector<T*>{};
    }

    std::unique_ptr<eng::Engine> engine_;
    int steps_ = 0;         // frames stepped since the engine was made
    double frame_ = kFrame; // the length of each frame stepped
};

} // namespace testsupport
