#pragma once

#include "engine/Geometry.h"
#include "engine/Services.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Assets;
class Audio;
class Director;
class FontCache;
class Input;
class PicturePreloader;
class Platform;
class Random;
class Scheduler;
class Settings;
class TextureCache;

// What a backend hands the engine: the platform's pieces in `services` (the engine
// does not own them), the assets, the game's design area and the random seed.
struct EngineConfig {
    std::string assetsDir = "assets";
    Services services;
    Size designSize; // in points, the game's (from its hooks): scenes span it, the frame shows it
    // Whether sound pauses while the app is away (Audio::setAway): the browser page's
    // does, as a hidden page's should; the window and the runner play on.
    bool pauseSoundWhenAway = false;
    std::uint32_t seed = 0;
};

// The one engine of the process: every service the game and the nodes reach.
// Exactly one exists at a time. Nodes reach it through their scene (Node::engine());
// Engine::get() serves the game's static helpers.
class Engine {
  public:
    explicit Engine(const EngineConfig& config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get();
    static Engine* current();

    Director& director() { return *director_; }
    Scheduler& scheduler() { return *scheduler_; }
    Input& input() { return *input_; }
    Audio& audio() { return *audio_; }
    Settings& settings() { return *settings_; }
    TextureCache& textures() { return *textures_; }
    FontCache& fonts() { return *fonts_; }
    Random& random() { return *random_; }
    Platform& platform() { return *platform_; }
    Assets& assets() { return *assets_; }
    PicturePreloader& preloader() { return *preloader_; }
    // The platform's pieces the backend plugged in.
    const Services& services() const { return services_; }

  private:
    Services services_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<PicturePreloader> preloader_;
    std::unique_ptr<Director> director_; // reset first in the destructor: its scenes go before the services
};

} // namespace eng
