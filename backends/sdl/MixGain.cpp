/*
 * Works out volumes for a mix from the peaks of its voices: the music takes its share of the
 * ceiling first, and the effects are scaled together into what remains.
 */
#include "backends/sdl/MixGain.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace sdl {

double MixGain::musicVolume(const Voice& music) {
    double v = music.volume * kMusicGain;
    if (music.peak * v > kCeiling) v = kCeiling / music.peak;
    return std::clamp(v, 0.0, 1.0);
}

double MixGain::effectsGain(const std::vector<Voice>& effects, const Voice* music) {
    double sum = 0;
    for (const Voice& e : effects) sum += e.peak * e.volume;
    double room = kCeiling - (music ? music->peak * musicVolume(*music) : 0.0);
    // Two full effects over full music: the room is 0.9 - 0.5 = 0.4 and the sum 2, so each gets
    // 0.2.
    if (sum <= room || sum <= 0) return 1.0;
    return std::max(0.0, room) / sum;
}

double MixGain::peakOf(const Mix_Chunk* chunk, std::uint16_t format) {
    if (!chunk || !chunk->abuf || format != AUDIO_S16SYS) return 1.0;
    int peak = 0;
    const std::size_t n = chunk->alen / 2;
    for (std::size_t i = 0; i < n; ++i) {
        std::int16_t v;
        std::memcpy(&v, chunk->abuf + 2 * i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    // A sample of -32768 would come out just above 1 without the min.
    return std::min(1.0, peak / 32767.0);
}

} // namespace sdl
