/*
 * Builds the services in order of need, each one after those it takes by reference, and publishes
 * the engine through a static pointer. A second engine, or get() with none, aborts the process;
 * current() returns null instead, for callers that can do without.
 */
#include "engine/Engine.h"

#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FontCache.h"
#include "engine/Input.h"
#include "engine/PicturePreloader.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "engine/TextureCache.h"

#include <cstdlib>
#include <iostream>

namespace eng {
namespace {
Engine* theEngine = nullptr;
}

Engine::Engine(const EngineConfig& config) : services_(config.services) {
    if (theEngine) {
        std::cerr << "makeover: a second engine was made while one exists\n";
        std::abort();
    }
    // Set before the services exist: until the constructor ends, get() answers but some accessors
    // have nothing behind them.
    theEngine = this;
    assets_ = std::make_unique<Assets>(config.assetsDir);
    scheduler_ = std::make_unique<Scheduler>();
    input_ = std::make_unique<Input>();
    settings_ = std::make_unique<Settings>(*services_.store);
    textures_ = std::make_unique<TextureCache>(*assets_, *services_.pictures);
    fonts_ = std::make_unique<FontCache>(*assets_);
    random_ = std::make_unique<Random>(config.seed);
    platform_ = std::make_unique<Platform>(*services_.urlOpener, *services_.bridge);
    preloader_ = std::make_unique<PicturePreloader>();
    director_ = std::make_unique<Director>(*scheduler_, *input_, *preloader_, config.designSize);
    // Audio's clock looks up director_ at each call, so the director is made first.
    audio_ = std::make_unique<Audio>(
        *services_.sound, *assets_, [this] { return director_->time(); }, config.pauseSoundWhenAway);
}

Engine::~Engine() {
    // Scenes first: their nodes unhook from the scheduler and input on the way out.
    director_.reset();
    // Cleared after the scenes are gone, so their destructors can still call get().
    theEngine = nullptr;
}

Engine& Engine::get() {
    if (!theEngine) {
        std::cerr << "makeover: the engine was used before it was made\n";
        std::abort();
    }
    return *theEngine;
}

Engine* Engine::current() {
    return theEngine;
}

} // namespace eng
