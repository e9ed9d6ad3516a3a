#pragma once

#include <cstdint>
#include <vector>

struct Mix_Chunk;

namespace sdl {

// How loud each voice of the mix plays so that the sum stays below full scale: every
// voice's peak is known, and when the peaks of what plays together (the music, under
// the effects by kMusicGain, and every effect) would pass kCeiling, the effects are
// turned down together by as much as it takes. One effect alone plays as asked.
class MixGain {
  public:
    static constexpr double kCeiling = 0.9;   // of full scale
    static constexpr double kMusicGain = 0.5; // the music about 6 dB under the effects

    struct Voice {
        double peak = 1;   // 0..1 of full scale, at volume 1
        double volume = 1; // as the game asked, 0..1
    };
    // The gain (0..1) for every effect of `effects` playing over `music` (none: no music).
    static double effectsGain(const std::vector<Voice>& effects, const Voice* music);
    // The music's volume for SDL_mixer: as asked, under the effects, and never alone past the ceiling.
    static double musicVolume(const Voice& music);

    // The peak of a decoded chunk (signed 16-bit samples), 0..1; 1 when it cannot tell.
    static double peakOf(const Mix_Chunk* chunk, std::uint16_t format);
};

} // namespace sdl
