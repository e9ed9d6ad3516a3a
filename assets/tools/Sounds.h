// Sounds of the pack: short synthesized effects and music loops, as WAV data.
#pragma once

#include "Manifest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace art {

bool knownSoundKind(const std::string& kind);
// 16-bit mono samples at 22050 Hz.
std::vector<int16_t> synthesize(const SoundSpec& spec);
std::vector<int16_t> synthesizeEffect(const SoundSpec& spec);
std::vector<int16_t> synthesizeMusic(const SoundSpec& spec);
// The loudness an effect kind is set to, in dBFS RMS (music sits at -22, under them).
float effectLevel(const std::string& kind);
Bytes makeWav(const std::vector<int16_t>& samples);

} // namespace art
