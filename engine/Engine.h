#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Assets;
class Audio;
class AudioDevice;
class Director;
class FontCache;
class Input;
class KeyValueStore;
class NativeBridge;
class PicturePreloader;
class PictureSaver;
class Platform;
class Random;
class Scheduler;
class Settings;
class TextureCache;
class UrlOpener;

// What a backend hands the engine. The engine does not own these.
struct EngineConfig {
    std::string assetsDir = "assets";
    KeyValueStore* store = nullptr;
    AudioDevice* audioDevice = nullptr; // null: silence
    UrlOpener* urlOpener = nullptr;     // null: addresses are only recorded
    NativeBridge* bridge = nullptr;     // null: no native classes
    PictureSaver* pictures = nullptr;   // null: pictures of the game are not kept
    std::uint32_t seed = 0;
};

// The one engine of the process: every service the game and the nodes reach.
// Exactly one exists at a time; nodes find it through Engine::get().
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
    PictureSaver* pictures() { return pictures_; }

  private:
    std::unique_ptr<KeyValueStore> ownStore_;
    PictureSaver* pictures_ = nullptr;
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
