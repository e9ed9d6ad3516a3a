// Background music: sixteen bars with a melody over bass, chords and a light beat,
// written so that the end runs straight into the start (the game loops the file).
#include "Sounds.h"
#include "Synth.h"

#include "Canvas.h"

namespace art {

namespace {

struct Step {
    int degree; // of the major scale from the key's root, 1 = root, 8 = an octave up; 0 rests
    float beats;
};

// Two phrases of eight bars over I vi IV V | I vi IV V | IV V iii vi | ii V I I.
const std::vector<Step>& melody() {
    static const std::vector<Step> tune = {
        {3, 1}, {5, 1}, {8, 1}, {5, 1},  {6, 1.5f}, {5, .5f}, {3, 2},     {4, 1},   {6, 1}, {8, 1}, {6, 1},
        {5, 3}, {0, 1}, {3, 1}, {5, 1},  {8, 1},    {9, 1},   {10, 1.5f}, {9, .5f}, {8, 2}, {6, 1}, {8, 1},
        {9, 1}, {8, 1}, {7, 2}, {9, 1},  {0, 1},    {8, 1},   {6, 1},     {4, 1},   {6, 1}, {7, 1}, {9, 1},
        {5, 2}, {5, 1}, {7, 1}, {10, 2}, {8, 1.5f}, {7, .5f}, {6, 2},     {4, 1},   {6, 1}, {9, 1}, {8, 1},
        {7, 1}, {8, 1}, {9, 2}, {10, 2}, {9, 1},    {8, 1},   {8, 3},     {0, 1},
    };
    return tune;
}

// Chord roots of the sixteen bars, as scale degrees.
const int kChords[16] = {1, 6, 4, 5, 1, 6, 4, 5, 4, 5, 3, 6, 2, 5, 1, 1};

int scaleSemitones(int degree) {
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    const int d = degree - 1;
    const int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
    return major[((d % 7) + 7) % 7] + 12 * octave;
}

} // namespace

std::vector<int16_t> synthesizeMusic(const SoundSpec& spec) {
    const uint32_t h = hashName(spec.name);
    // Each track its own key, tempo and sound: the menus' tune and the mini-games' romp.
    const bool lively = h % 2 == 1 || spec.name.find("miniGames/") == 0;
    const float bpm = lively ? 124.f : 112.f;
    const float beat = 60.f / bpm, bar = 4 * beat;
    const float root = semitone(261.63f, static_cast<int>(h % 5) - 2);
    Synth s(16 * bar, true);
    const uint32_t seed = h;
    for (int b = 0; b < 16; ++b) {
        const float t0 = b * bar;
        const int chord = kChords[b];
        const int third = scaleSemitones(chord + 2) - scaleSemitones(chord);
        const int fifth = scaleSemitones(chord + 4) - scaleSemitones(chord);
        const float chordRoot = semitone(root, scaleSemitones(chord));
        // Bass on one and three (and a pick-up on the "and" of four when lively).
        s.note(t0, beat * 1.8f, chordRoot / 4, 0.5f, Wave::Triangle, 1.2f);
        s.note(t0 + 2 * beat, beat * 1.8f, semitone(chordRoot / 4, fifth - 12), 0.45f, Wave::Triangle, 1.2f);
        if (lively) s.note(t0 + 3.5f * beat, beat * 0.45f, chordRoot / 4, 0.35f, Wave::Triangle, 3);
        // Broken chords in eighths.
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e) {
            const int pick = pattern[e];
            const int st = pick == 0 ? 0 : pick == 1 ? third : fifth;
            s.note(t0 + e * beat / 2, beat * 0.48f, semitone(chordRoot, st), 0.12f,
                   lively ? Wave::Square : Wave::Triangle, 5);
        }
        // The beat: kick on one and three, snare on two and four, hats on the eighths.
        s.kick(t0, 0.55f);
        s.kick(t0 + 2 * beat, 0.45f);
        if (lively) s.kick(t0 + 2.5f * beat, 0.3f);
        s.snare(t0 + beat, 0.16f, seed + static_cast<uint32_t>(b * 4 + 1));
        s.snare(t0 + 3 * beat, 0.16f, seed + static_cast<uint32_t>(b * 4 + 3));
        for (int e = 0; e < 8; ++e)
            s.hat(t0 + e * beat / 2, e % 2 ? 0.05f : 0.08f, seed + static_cast<uint32_t>(b * 8 + e + 100));
    }
    // The melody, a bell over the band (lively: every note a bounce of two eighths).
    float t = 0;
    for (const Step& n : melody()) {
        if (n.degree > 0) {
            const float f = semitone(root * 2, scaleSemitones(n.degree));
            if (lively && n.beats >= 1) {
                s.note(t, beat * 0.45f, f, 0.34f, Wave::Bell, 4);
                s.note(t + beat / 2, n.beats * beat - beat / 2, f, 0.3f, Wave::Bell, 2.5f, 0, 5);
            } else {
                s.note(t, n.beats * beat * 0.95f, f, 0.34f, Wave::Bell, 1.8f, 0, 5);
            }
        }
        t += n.beats * beat;
    }
    return s.finish(-22);
}

} // namespace art
