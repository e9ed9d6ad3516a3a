// The mix through SDL_mixer into SDL's disk audio driver: the four sounds of an item
// going on start in one frame over the home music, then a purchase's coin twice;
// every one is heard, and no sample of the mix reaches full scale.

#include "backends/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::int16_t> playIntoFile(const std::vector<std::vector<std::string>>& frames, double seconds) {
    fs::path file = fs::temp_directory_path() / ("makeover-mix-" + std::to_string(getpid()) + ".raw");
    fs::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        sdl::SdlAudio audio;
        EXPECT_TRUE(audio.open());
        int id = 0;
        std::string why;
        const std::string pack = MAKEOVER_ASSETS_DIR;
        EXPECT_TRUE(audio.play(id++, pack + "/m_bg.mp3", true, 1.0f, why)) << why;
        for (const auto& frame : frames) {
            for (const std::string& sound : frame)
                EXPECT_TRUE(audio.play(id++, pack + "/" + sound, false, 1.0f, why)) << sound << ": " << why;
            std::this_thread::sleep_for(std::chrono::milliseconds(17));
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(file);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(samples.size() * 2),
              reinterpret_cast<char*>(samples.data()));
    return samples;
}

int peakOf(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

TEST(Mix, FourItemSoundsInOneFrameOverTheMusicStayBelowFullScale) {
    auto samples = playIntoFile({{"m_click.mp3", "m_happy_2.mp3", "m_sparking.mp3", "m_random_8.mp3"},
                                 {},
                                 {"m_coin.mp3", "m_coin.mp3", "m_wrong.mp3"}},
                                1.2);
    // 44100 stereo frames a second: over a second of sound was mixed.
    ASSERT_GT(samples.size(), 2u * 44100);
    int peak = peakOf(samples);
    EXPECT_LT(peak, 32767) << "the mix reaches full scale";
    EXPECT_GT(peak, 32767 / 8) << "the mix is all but silent";
}

} // namespace
