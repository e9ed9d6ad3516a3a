#pragma once

// The player's own settings, beside the game's progress: the two sound switches
// (stored, so they last from one run to the next) and starting again.
namespace app {

// Reads the stored switches into the engine's audio; the launch does this before the
// first sound.
void applySoundSettings();
bool effectsOn();
bool musicOn();
void setEffectsOn(bool on);
void setMusicOn(bool on);
// All sound off when any is on, else all on (the desktop's M key).
void toggleAllSound();
// Progress as on a fresh install: every stored key but the settings reads as never
// written. The caller shows the home scene afresh, which reads the keys again.
void forgetProgress();

} // namespace app
