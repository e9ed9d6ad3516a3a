// A tiny synthesizer for the pack's sounds: notes, noise and drums mixed into a float
// buffer, then set to a loudness so that effects sit together and music sits under them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace art {

constexpr int kSampleRate = 22050;

enum class Wave { Sine, Triangle, Square, Saw, Bell };

class Synth {
  public:
    // `loop`: what rings past the end comes in again at the start, so the file loops seamlessly.
    explicit Synth(float seconds, bool loop = false);

    // One note with a 5 ms attack, an exponential decay and a short release; glide bends
    // the pitch by that fraction over the note; vibrato in Hz (depth a quarter tone).
    void note(float start, float dur, float freq, float amp, Wave wave, float decay = 4.f, float glide = 0.f,
              float vibrato = 0.f);
    // Filtered noise: lowpass coefficient k (0..1, higher is brighter), highpass when hp,
    // shaped by a half-sine; tremolo in Hz.
    void noise(float start, float dur, float amp, float k, bool hp, uint32_t seed, float tremolo = 0);
    void kick(float start, float amp);
    void snare(float start, float amp, uint32_t seed);
    void hat(float start, float amp, uint32_t seed);

    std::vector<float>& samples() { return s_; }
    // 16-bit samples with the active part's RMS at `db` dBFS, peaks kept below full scale.
    std::vector<int16_t> finish(float db) const;

  private:
    float& at(size_t i);
    std::vector<float> s_;
    bool loop_;
    float dummy_ = 0;
};

float semitone(float base, int steps);

} // namespace art
