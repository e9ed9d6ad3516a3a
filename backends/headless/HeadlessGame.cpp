/*
 * Sets up an engine that runs without a window and takes its screenshots in software. The
 * constructor chooses the store, the bridge and perhaps a picture folder, then hands them to the
 * engine through its config. frameHooks passes the screenshot call on to whoever drives the
 * frames.
 */
#include "backends/headless/HeadlessGame.h"

#include "backends/native/NativeServices.h"
#include "backends/native/PictureFolder.h"
#include "backends/native/SoftwareCanvas.h"
#include "backends/native/SqliteStore.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/NativeBridge.h"

namespace headless {
namespace {

// Headless plays the phone's native side: the ad manager is there and answers.
class RecordingBridge : public eng::NativeBridge {
  public:
    bool callStatic(const std::string& cls, const std::string& method, const std::string& sig) override {
        // Class, method and signature must all match; true is the answer for the three ad calls
        // and false for anything else.
        return cls == "AdmobManager" && sig == "()V" &&
               (method == "ShowInterstitialAd" || method == "ShowBannerAd" || method == "HideBannerAd");
    }
};

} // namespace

HeadlessGame::HeadlessGame(const std::string& assetsDir, const std::string& dataPath, std::uint32_t seed,
                           eng::Size designSize, const std::string& picturesDir) {
    // With no data path, stored keys live only in memory and each run starts from an empty store.
    if (dataPath.empty())
        store_ = std::make_unique<eng::MemoryStore>();
    else
        store_ = eng::SqliteStore::open(dataPath);
    bridge_ = std::make_unique<RecordingBridge>();
    if (!picturesDir.empty()) pictures_ = std::make_unique<PictureFolder>(picturesDir);
    eng::EngineConfig config;
    config.assetsDir = assetsDir;
    native::addNativeReaders(config.services);
    // The config gets plain pointers while this object keeps ownership, so store, bridge and
    // pictures must outlive the engine's use of them.
    config.services.store = store_.get();
    config.services.bridge = bridge_.get();
    if (pictures_) config.services.pictureSaver = pictures_.get();
    config.seed = seed;
    config.designSize = designSize;
    engine_ = std::make_unique<eng::Engine>(config);
}

HeadlessGame::~HeadlessGame() = default;

automation::FrameHooks HeadlessGame::frameHooks() {
    automation::FrameHooks hooks;
    // The hook captures this, so it must not be called after the game is destroyed.
    hooks.screenshot = [this](const std::string& path, std::string& error) {
        return screenshot(path, error);
    };
    return hooks;
}

bool HeadlessGame::screenshot(const std::string& path, std::string& error) {
    eng::DrawList list;
    engine_->director().buildDrawList(list);
    // One canvas for the run: its pictures are decoded once, not at every screenshot.
    if (!canvas_)
        canvas_ =
            std::make_unique<eng::SoftwareCanvas>(engine_->textures(), engine_->director().designSize());
    canvas_->render(list);
    return canvas_->writePng(path, &error);
}

} // namespace headless
