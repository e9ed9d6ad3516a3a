#pragma once

#include <string>

// Sounds as the desktop's mixer reads them: decoded by SDL_mixer (on its silent dummy
// driver, into 16-bit mono), then measured.
namespace pack {

struct SoundReading {
    bool decoded = false;
    std::string why; // when not decoded
    double seconds = 0;
    double loudness = -200; // dBFS: the RMS of its 50 ms blocks that are not near-silence
    int clips = 0;          // runs of 3 or more samples at full scale
};

class SoundReader {
  public:
    SoundReader();
    ~SoundReader();
    SoundReader(const SoundReader&) = delete;
    SoundReader& operator=(const SoundReader&) = delete;

    // False (with why()) when the mixer cannot be opened at all: sounds go unchecked.
    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }
    // A looped track is also opened as music, as the game plays it.
    SoundReading read(const std::string& path, bool music);

  private:
    bool ready_ = false;
    std::string why_;
};

} // namespace pack
