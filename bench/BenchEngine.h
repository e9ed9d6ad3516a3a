#pragma once

#include "app/AppDelegate.h"
#include "backends/native/NativeServices.h"
#include "engine/Engine.h"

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

} // namespace bench
