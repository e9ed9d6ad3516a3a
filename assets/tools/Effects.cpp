// Short effects: clicks, pops, coins, voices, cheers and the spa's water and air. Each
// kind has its loudness (dBFS RMS), so a buzz is not three times a click; the buzz of
// "wrong", flat where the others fade, takes a higher one to be heard as loud as they are.
#include "Sounds.h"
#include "Synth.h"

#include "Canvas.h"

#include <map>

namespace art {

// Gives the loudness that synthesizeEffect passes to finish() at the end of its branches. A kind
// missing from the table gets -18, the value of "fail", which is also the sound such a kind falls
// through to.
float effectLevel(const std::string& kind) {
    static const std::map<std::string, float> levels = {
        {"click", -17},   {"pop", -17},     {"coin", -17},   {"voice", -17},    {"cheer", -17},
        {"sparkle", -18}, {"fanfare", -17}, {"jingle", -17}, {"wrong", -15.5f}, {"rub", -19},
        {"water", -19},   {"steam", -20},   {"dryer", -20},  {"fail", -18},
    };
    auto it = levels.find(kind);
    return it == levels.end() ? -18 : it->second;
}

std::vector<int16_t> synthesizeEffect(const SoundSpec& spec) {
    const uint32_t h = hashName(spec.name);
    const std::string& k = spec.kind;
    // Runs from 0 to 6. Click, pop and cheer use it as semitones, voice as a step in hertz, and
    // rub as a change to its noise.
    const int shift = static_cast<int>(h % 7); // each file of a kind sounds a little different
    const float level = effectLevel(k);
    if (k == "click") {
        Synth s(0.06f);
        s.note(0, 0.05f, semitone(1500, shift), 0.8f, Wave::Sine, 60);
        s.noise(0, 0.02f, 0.3f, 0.5f, true, h);
        return s.finish(level);
    }
    if (k == "pop") {
        Synth s(0.16f);
        s.note(0, 0.15f, semitone(320, shift), 1, Wave::Sine, 12, 2.2f);
        return s.finish(level);
    }
    if (k == "coin") {
        Synth s(0.45f);
        s.note(0, 0.08f, 988, 0.7f, Wave::Square, 2);
        s.note(0.08f, 0.35f, 1319, 0.7f, Wave::Square, 7);
        return s.finish(level);
    }
    if (k == "voice") {
        // A sung syllable: a gliding saw through two formant-like resonances.
        Synth raw(0.55f);
        // From 230 Hz at shift 0 to 398 Hz at shift 6.
        const float f0 = 230 + shift * 28.f;
        raw.note(0, 0.5f, f0, 1, Wave::Saw, 2.5f, 0.35f, 5);
        std::vector<float>& v = raw.samples();
        std::vector<float> out(v.size(), 0.f);
        // The two resonances run side by side: both read the untouched saw in v and add into out.
        // Shift 0 puts them at 700 and 1150 Hz, shift 6 at 1060 and 1390 Hz.
        for (float formant : {700.f + shift * 60, 1150.f + shift * 40}) {
            const float w = 6.2831853f * formant / kSampleRate, q = 0.94f;
            float y1 = 0, y2 = 0;
            for (size_t i = 0; i < v.size(); ++i) {
                // A two-pole resonator: w is the formant's angle per sample and q the radius of
                // the poles. Keep q below 1, or the output grows without end.
                const float y = v[i] * (1 - q) + 2 * q * std::cos(w) * y1 - q * q * y2;
                y2 = y1, y1 = y;
                out[i] += y;
            }
        }
        // v refers to the synth's own buffer, so this puts the filtered voice where finish()
        // works, with a little of the raw saw for edge. It must wait until both formants have read
        // v.
        for (size_t i = 0; i < out.size(); ++i) v[i] = out[i] + 0.15f * v[i];
        return raw.finish(level);
    }
    if (k == "cheer") {
        Synth s(0.75f);
        // A major chord, built up from the bottom: the notes start at 0, 0.12 and 0.24 s and last
        // 0.6, 0.48 and 0.36 s, so they end together.
        const int steps[3] = {0, 4, 7};
        for (int i = 0; i < 3; ++i)
            s.note(i * 0.12f, 0.6f - i * 0.12f, semitone(523.25f, steps[i] + shift), 0.5f, Wave::Bell, 4);
        s.noise(0, 0.4f, 0.12f, 0.3f, true, h);
        return s.finish(level);
    }
    if (k == "sparkle") {
        Synth s(0.6f);
        Lcg rng(h);
        // Starts fall within the first 0.5 s, so the last 0.09 s note still ends inside the 0.6 s
        // buffer.
        for (int i = 0; i < 14; ++i)
            s.note(rng.range(0, 0.5f), 0.09f, rng.range(2000, 4200), 0.4f, Wave::Sine, 30);
        return s.finish(level);
    }
    if (k == "fanfare") {
        Synth s(1.3f);
        const int steps[4] = {-5, 0, 4, 7};
        for (int i = 0; i < 4; ++i)
            s.note(i * 0.14f, 0.16f, semitone(523.25f, steps[i]), 0.45f, Wave::Square, 3);
        // The closing chord enters at 0.56 s, just before the fourth note ends at 0.58 s, so no
        // gap is heard.
        for (int st : {0, 4, 7, 12}) s.note(0.56f, 0.72f, semitone(523.25f, st), 0.25f, Wave::Bell, 2);
        return s.finish(level);
    }
    if (k == "jingle") {
        Synth s(0.9f);
        // The hash picks one of three tunes, given in semitones above 587.33 Hz.
        const int tunes[3][4] = {{0, 4, 7, 12}, {7, 4, 9, 12}, {0, 7, 5, 9}};
        for (int i = 0; i < 4; ++i)
            s.note(i * 0.18f, 0.2f, semitone(587.33f, tunes[h % 3][i]), 0.5f, Wave::Bell, 3);
        return s.finish(level);
    }
    if (k == "wrong") {
        Synth s(0.45f);
        s.note(0, 0.2f, 330, 0.6f, Wave::Square, 1);
        s.note(0.22f, 0.22f, 247, 0.6f, Wave::Square, 1);
        return s.finish(level);
    }
    if (k == "rub") {
        Synth s(0.3f);
        s.noise(0, 0.3f, 1, 0.12f + shift * 0.02f, false, h);
        return s.finish(level);
    }
    if (k == "water") {
        Synth s(0.6f);
        s.noise(0, 0.6f, 1, 0.45f, true, h, 17);
        return s.finish(level);
    }
    if (k == "steam") {
        Synth s(0.9f);
        s.noise(0, 0.9f, 1, 0.2f, true, h);
        return s.finish(level);
    }
    if (k == "dryer") {
        Synth s(1.f);
        s.noise(0, 1.f, 1, 0.25f, false, h);
        s.note(0, 1.f, 110, 0.15f, Wave::Saw, 0);
        return s.finish(level);
    }
    // fail: a falling "wah wah"
    Synth s(1.f);
    // Three semitone steps down, then a fourth held longer, ending at 1 s with the buffer.
    const int steps[3] = {7, 6, 5};
    for (int i = 0; i < 3; ++i) s.note(i * 0.22f, 0.2f, semitone(261.63f, steps[i]), 0.5f, Wave::Saw, 2);
    s.note(0.66f, 0.34f, semitone(261.63f, 4), 0.5f, Wave::Saw, 2, -0.25f);
    return s.finish(level);
}

} // namespace art
