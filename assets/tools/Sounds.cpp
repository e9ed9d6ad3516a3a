/*
 * Picks the synthesizer for a sound, with every kind but "music" going to the effects, and wraps
 * samples in a 44-byte WAV header. Numbers are written byte by byte, lowest first, so the host's
 * byte order does not matter.
 */
#include "Sounds.h"

#include "Synth.h"

#include <cmath>
#include <set>

namespace art {

std::vector<int16_t> synthesize(const SoundSpec& spec) {
    return spec.kind == "music" ? synthesizeMusic(spec) : synthesizeEffect(spec);
}

namespace {
void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

} // namespace

Bytes makeWav(const std::vector<int16_t>& samples) {
    Bytes b;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 3 samples make 6 data bytes, so 42 here in a
    // file of 50.
    put32(b, 36 + dataSize);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 1); // mono
    put32(b, kSampleRate);
    put32(b, kSampleRate * 2);
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataSize);
    // The cast keeps the bit pattern: -2 becomes 0xFFFE and is stored as FE FF.
    for (int16_t v : samples) put16(b, static_cast<uint16_t>(v));
    return b;
}

bool knownSoundKind(const std::string& kind) {
    static const std::set<std::string> kinds = {"click", "pop",     "coin",    "music",  "voice",
                                                "cheer", "sparkle", "fanfare", "jingle", "wrong",
                                                "rub",   "water",   "steam",   "dryer",  "fail"};
    return kinds.count(kind) > 0;
}

} // namespace art
