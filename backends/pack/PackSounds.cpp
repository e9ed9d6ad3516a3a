#include "backends/pack/PackSounds.h"

#include "engine/AudioDevice.h"
#include "engine/PlainFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pack {
namespace {
constexpr int kRate = 22050;
constexpr int kBlock = kRate / 20; // 50 ms
// Blocks quieter than this are silence, and those this far under the sound's own
// level are its tail: neither counts for loudness (the gating of broadcast meters).
constexpr double kSilenceDb = -70;
constexpr double kRelativeGateDb = -20;

double toDb(double meanSquare) {
    return meanSquare > 0 ? 10 * std::log10(meanSquare) : -200;
}
} // namespace

SoundReader::SoundReader() {
    // Silent whatever the machine has: the checker only decodes.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) != 0) {
        why_ = SDL_GetError();
        return;
    }
    ready_ = true;
}

SoundReader::~SoundReader() {
    if (ready_) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundReading SoundReader::read(const std::string& path, bool music) {
    SoundReading r;
    if (!ready_) return r;
    // The mixer opens the path itself: a pipe or a device must not reach it.
    if (const eng::FileRead plain = eng::checkPlainFile(path, eng::AudioDevice::kMaxFileBytes); !plain.ok()) {
        r.why = plain.why();
        return r;
    }
    if (music) {
        // By content, as the game opens its tracks.
        Mix_Music* m = Mix_LoadMUSType_RW(SDL_RWFromFile(path.c_str(), "rb"), MUS_NONE, 1);
        if (!m) {
            r.why = Mix_GetError();
            return r;
        }
        Mix_FreeMusic(m);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        r.why = Mix_GetError();
        return r;
    }
    r.decoded = true;
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    const std::size_t n = chunk->alen / sizeof(std::int16_t);
    r.seconds = static_cast<double>(n) / kRate;
    int run = 0;
    std::vector<double> blocks;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int s = samples[i];
        if (s >= 32767 || s <= -32768) {
            if (++run == 3) ++r.clips;
        } else {
            run = 0;
        }
        const double v = s / 32768.0;
        sum += v * v;
        if ((i + 1) % kBlock == 0 || i + 1 == n) {
            const std::size_t len = (i % kBlock) + 1;
            blocks.push_back(sum / static_cast<double>(len));
            sum = 0;
        }
    }
    Mix_FreeChunk(chunk);
    auto gatedMean = [&](double gateDb) {
        double total = 0;
        int count = 0;
        for (double b : blocks)
            if (toDb(b) > gateDb) total += b, ++count;
        return count ? total / count : 0.0;
    };
    const double ungated = gatedMean(kSilenceDb);
    r.loudness = ungated > 0 ? toDb(gatedMean(std::max(kSilenceDb, toDb(ungated) + kRelativeGateDb))) : -200;
    return r;
}

} // namespace pack
