#pragma once

#include "app/AppDelegate.h"
#include "backends/native/NativeServices.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"

#include <functional>
#include <memory>
#include <vector>

namespace bench {

// An engine on the build's asset pack with a fixed seed, as every benchmark runs it.
inline eng::EngineConfig engineConfig() {
    eng::EngineConfig c;
    native::addNativeReaders(c.services);
    c.designSize = app::kDesignSize;
    c.assetsDir = MAKEOVER_ASSETS_DIR;
    c.seed = 1;
    return c;
}

// A touch at `p` begun and ended a frame apart, as a finger taps.
inline void tap(eng::Director& d, eng::Vec2 p) {
    d.queueTouch(eng::TouchPhase::Began, p);
    d.step(1.0 / 60);
    d.queueTouch(eng::TouchPhase::Ended, p);
    d.step(1.0 / 60);
}

using SceneFactory = std::function<std::unique_ptr<eng::Scene>()>;

// Runs the scene `make` gives past its slide-ins (2 s), taps `taps`, then `frames` more
// (with no taps, 300 frames in all): the frame the drawing benchmarks draw again.
inline void settleScene(eng::Engine& engine, const SceneFactory& make, int frames,
                        const std::vector<eng::Vec2>& taps) {
    engine.director().runWithScene(make());
    for (int i = 0; i < 120; ++i) engine.director().step(1.0 / 60);
    for (eng::Vec2 p : taps) tap(engine.director(), p);
    for (int i = taps.empty() ? 120 : 0; i < frames; ++i) engine.director().step(1.0 / 60);
}

} // namespace bench
