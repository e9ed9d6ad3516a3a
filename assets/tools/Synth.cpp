/*
 * Builds a sound as floats in one shared buffer and turns it into 16-bit samples. The note and
 * noise methods add into that buffer through at(), so layers mix in any order; the drum methods
 * are presets over those two. Finishing comes after the layers, since it measures the whole mix
 * before choosing one gain, and it leaves the buffer unchanged.
 */
#include "Synth.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

Synth::Synth(float seconds, bool loop) : s_(static_cast<size_t>(seconds * kSampleRate), 0.f), loop_(loop) {}

// Past the end a looping sound wraps: with 22050 samples, index 22060 lands on 10. Otherwise the
// write goes to a throwaway float, zeroed each time so that stray sums never build up.
float& Synth::at(size_t i) {
    if (i < s_.size()) return s_[i];
    if (loop_ && !s_.empty()) return s_[i % s_.size()];
    dummy_ = 0;
    return dummy_;
}

float semitone(float base, int steps) {
    return base * std::pow(2.f, steps / 12.f);
}

void Synth::note(float start, float dur, float freq, float amp, Wave wave, float decay, float glide,
                 float vibrato) {
    const size_t a = static_cast<size_t>(std::max(0.f, start) * kSampleRate);
    const size_t n = static_cast<size_t>(dur * kSampleRate);
    double phase = 0, phase2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        float f = freq * (1 + glide * t / dur);
        if (vibrato > 0) f *= 1 + 0.015f * std::sin(6.2831853f * vibrato * t) * std::min(1.f, t * 4);
        // Summing the phase step by step keeps the wave continuous while glide and vibrato change
        // f; computing f * t would make it jump.
        phase += f / kSampleRate;
        phase2 += 2.01 * f / kSampleRate;
        const float ph = static_cast<float>(phase - std::floor(phase));
        float v;
        switch (wave) {
        case Wave::Triangle:
            v = 4 * std::fabs(ph - 0.5f) - 1;
            break;
        case Wave::Square:
            v = std::tanh(4 * std::sin(6.2831853f * ph)) * 0.7f;
            break;
        case Wave::Saw:
            v = 2 * ph - 1;
            break;
        case Wave::Bell:
            // A bright partial that dies faster than the body of the note.
            v = std::sin(6.2831853f * ph) +
                0.45f * std::exp(-9 * t) *
                    std::sin(6.2831853f * static_cast<float>(phase2 - std::floor(phase2)));
            break;
        default:
            v = std::sin(6.2831853f * ph);
        }
        const float attack = std::min(1.f, t / 0.005f);
        const float release = std::min(1.f, (dur - t) / 0.02f);
        at(a + i) += v * amp * attack * release * std::exp(-decay * t);
    }
}

void Synth::noise(float start, float dur, float amp, float k, bool hp, uint32_t seed, float tremolo) {
    Lcg rng(seed);
    const size_t a = static_cast<size_t>(std::max(0.f, start) * kSampleRate);
    const size_t n = static_cast<size_t>(dur * kSampleRate);
    float lp = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float w = rng.next() * 2 - 1;
        // A one-pole lowpass: lp moves by the fraction k towards each new random value.
        // Subtracting it leaves the highs.
        lp += k * (w - lp);
        float v = hp ? w - lp : lp;
        if (tremolo > 0) v *= 0.6f + 0.4f * std::sin(6.2831853f * tremolo * t);
        at(a + i) += v * amp * std::sin(3.14159265f * t / dur);
    }
}

void Synth::kick(float start, float amp) {
    // The glide of -0.6 drops the pitch from 110 Hz towards 44 Hz.
    note(start, 0.18f, 110, amp, Wave::Sine, 16, -0.6f);
}

void Synth::snare(float start, float amp, uint32_t seed) {
    noise(start, 0.12f, amp, 0.5f, true, seed);
    note(start, 0.08f, 190, amp * 0.4f, Wave::Triangle, 30);
}

void Synth::hat(float start, float amp, uint32_t seed) {
    noise(start, 0.035f, amp, 0.3f, true, seed);
}

std::vector<int16_t> Synth::finish(float db) const {
    // The tiny floor keeps 0.95 / peak finite for a silent buffer.
    float peak = 1e-9f;
    for (float v : s_) peak = std::max(peak, std::fabs(v));
    // The active part: from the first to the last sample above 1 % of the peak.
    size_t first = 0, last = s_.size();
    while (first < s_.size() && std::fabs(s_[first]) < 0.01f * peak) ++first;
    while (last > first && std::fabs(s_[last - 1]) < 0.01f * peak) --last;
    double sum = 0;
    for (size_t i = first; i < last; ++i) sum += static_cast<double>(s_[i]) * s_[i];
    const float rms = static_cast<float>(std::sqrt(sum / std::max<size_t>(1, last - first)));
    // The smaller gain wins. At -20 dB the target RMS is 0.1; with rms 0.05 and peak 0.6 the
    // choice is 2 or 1.58, so the peak limit decides.
    const float gain = std::min(std::pow(10.f, db / 20) / std::max(rms, 1e-9f), 0.95f / peak);
    std::vector<int16_t> out(s_.size());
    for (size_t i = 0; i < s_.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(s_[i] * gain, -1.f, 1.f) * 32767));
    return out;
}

} // namespace art
