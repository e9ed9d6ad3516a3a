// The window's pictures decoded on a thread: what a frame prepares comes ready without
// the frame waiting, what it shows is never left out, and every picture ends as it
// would decoded where the frame is drawn: the same box, the same pixels, the same
// problems told once.

#include "backends/native/NativePictureDecoder.h"
#include "backends/native/ThreadedPictures.h"
#include "engine/Assets.h"
#include "engine/PictureSource.h"
#include "engine/RenderFront.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using State = eng::PictureSource::State;

namespace {

// Keeps every texture's pixels; draws nothing.
class KeepingDriver : public eng::RenderDriver {
  public:
    // Copies the pixels so that tests can compare them after the call; a 64 by 64 picture takes
    // 16384 bytes. The cast makes the product a size_t before it can overflow an int. Ids start at
    // 1 and are not reused after freeTexture, because last only grows.
    eng::TextureId makeTexture(const std::uint8_t* rgba, int width, int height) override {
        textures[++last] =
            std::vector<std::uint8_t>(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
        return last;
    }
    void freeTexture(eng::TextureId t) override { textures.erase(t); }
    eng::Size beginFrame() override { return {64, 64}; }
    void draw(const eng::DrawBatch& b) override { drawn.push_back(b.texture); }
    void endFrame() override {}
    std::map<eng::TextureId, std::vector<std::uint8_t>> textures;
    std::vector<eng::TextureId> drawn;
    eng::TextureId last = 0;
};

// Gives each test 24 real pictures and a texture cache on the real decoder, which the threaded and
// the direct source can share.
class ThreadedPicturesTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const auto& e : fs::directory_iterator(MAKEOVER_ASSETS_DIR))
            if (e.path().extension() == ".png") pictures.push_back(e.path().filename().string());
        // Directory order is unspecified, so sorting before the cut makes every run use the same
        // 24 pictures.
        std::sort(pictures.begin(), pictures.end());
        // The min keeps resize from padding a short list with empty names; the assertion below
        // then stops the test if there are fewer than 24.
        pictures.resize(std::min<std::size_t>(pictures.size(), 24));
        ASSERT_EQ(pictures.size(), 24u);
    }
    // Asks until it comes, within a bound.
    static eng::PictureSource::Load await(eng::PictureSource& source, const std::string& name,
                                          eng::RenderDriver& driver) {
        // Up to 2000 tries with 2 ms between them, so about 4 seconds at least. After that the
        // picture is asked for as shown now, which must not come back as Waiting.
        for (int i = 0; i < 2000; ++i) {
            eng::PictureSource::Load l = source.load(name, driver, true, false);
            if (l.state != State::Waiting) return l;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return source.load(name, driver, true, true);
    }
    std::vector<std::string> pictures;
    eng::Assets assets{MAKEOVER_ASSETS_DIR};
    native::NativePictureDecoder decoder;
    // Built from the two members above, so it must stay below them: members are initialised in
    // this order and destroyed in reverse.
    eng::TextureCache textures{assets, decoder};
};

TEST_F(ThreadedPicturesTest, PreparedPicturesComeAsTheyWouldDecodedHere) {
    // Two drivers keep the textures of each source apart, so the pixels compared further down
    // cannot come from the wrong one.
    KeepingDriver here, there;
    eng::DecodedPictures decoded(textures);
    native::ThreadedPictures threaded(textures);
    for (const std::string& name : pictures)
        EXPECT_EQ(threaded.load(name, there, true, false).state, State::Waiting);
    // Starts only after every picture has been asked for, so the thread has a full queue while the
    // direct source decodes the same names here.
    for (const std::string& name : pictures) {
        const eng::PictureSource::Load a = decoded.load(name, here, true, false);
        const eng::PictureSource::Load b = await(threaded, name, there);
        ASSERT_EQ(b.state, State::Ready) << name;
        EXPECT_EQ(std::tie(a.trim.x, a.trim.y, a.trim.boxWidth, a.trim.boxHeight, a.trim.opaque),
                  std::tie(b.trim.x, b.trim.y, b.trim.boxWidth, b.trim.boxHeight, b.trim.opaque))
            << name;
        EXPECT_EQ(here.textures[a.texture], there.textures[b.texture]) << name;
    }
    EXPECT_EQ(threaded.underWay(), 0u);
}

TEST_F(ThreadedPicturesTest, APictureShownNowIsNeverLeftOut) {
    KeepingDriver driver;
    native::ThreadedPictures threaded(textures);
    // Asked ahead, then shown at once: whether under way or still queued, it is there.
    for (const std::string& name : pictures) threaded.load(name, driver, true, false);
    // Follows the first loop without a pause, so pictures may be met at different stages, and each
    // must still be Ready in a single call.
    for (const std::string& name : pictures)
        EXPECT_EQ(threaded.load(name, driver, true, true).state, State::Ready);
    // Shown without being asked ahead.
    native::ThreadedPictures fresh(textures);
    EXPECT_EQ(fresh.load(pictures.front(), driver, true, true).state, State::Ready);
    EXPECT_EQ(fresh.underWay(), 0u);
}

TEST_F(ThreadedPicturesTest, ThroughTheFrontAPreparedSceneDrawsWholeInItsFirstFrame) {
    KeepingDriver driver;
    native::ThreadedPictures threaded(textures);
    eng::RenderFront front(driver, threaded, {64, 64}, 64u << 20);
    eng::DrawList list;
    list.scene = 1;
    for (const std::string& name : pictures) {
        front.prepare(name);
        eng::DrawQuad q;
        q.picture = name;
        q.size = {64, 64};
        list.quads.push_back(q);
    }
    // A single render with no waiting beforehand: pictures still being decoded must be finished
    // within this call.
    EXPECT_TRUE(front.render(list));
    for (const std::string& name : pictures) EXPECT_TRUE(front.ready(name)) << name;
    EXPECT_EQ(threaded.underWay(), 0u);
}

TEST_F(ThreadedPicturesTest, ProblemsAreToldOnceAndCancelledPicturesGo) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("threaded-pictures-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "cut.png", std::ios::binary)
        << std::ifstream(fs::path(MAKEOVER_ASSETS_DIR) / pictures[0], std::ios::binary).rdbuf();
    // The copying stream was a temporary, so it is flushed and closed by now. A PNG's signature
    // and header chunk fill the first 33 bytes, so 60 keeps the picture's size readable but loses
    // the rest.
    fs::resize_file(dir / "cut.png", 60);
    // A separate Assets object, so its problem list holds only what this test causes.
    eng::Assets own(dir.string());
    eng::TextureCache cache(own, decoder);
    KeepingDriver driver;
    {
        native::ThreadedPictures threaded(cache);
        // A missing file and one cut short are known as they are read, and told once.
        EXPECT_EQ(threaded.load("gone.png", driver, true, false).state, State::Failed);
        EXPECT_EQ(await(threaded, "cut.png", driver).state, State::Failed);
        EXPECT_EQ(threaded.load("gone.png", driver, true, true).state, State::Failed);
        // Three requests for two bad names have been answered by now, one name asked for twice,
        // yet just two problems may be listed.
        EXPECT_EQ(own.problems().size(), 2u);
    }
    {
        // Let go with work in hand: nothing waits for ever, nothing leaks.
        native::ThreadedPictures threaded(textures);
        // The block ends right after the requests, so the destructor runs while pictures are still
        // outstanding.
        for (const std::string& name : pictures) threaded.load(name, driver, true, false);
    }
    native::ThreadedPictures threaded(textures);
    for (const std::string& name : pictures) threaded.load(name, driver, true, false);
    for (std::size_t i = 0; i < pictures.size(); i += 2) threaded.cancel(pictures[i]);
    // Cancelling indices 0, 2 and so on up to 22 removes 12 of 24. The other 12 must count however
    // far the thread has got, since no load has collected them yet.
    EXPECT_EQ(threaded.underWay(), pictures.size() / 2);
    EXPECT_EQ(threaded.load(pictures[0], driver, true, false).state, State::Waiting); // asked anew
    fs::remove_all(dir);
}

} // namespace
