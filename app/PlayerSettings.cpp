/*
 * Keeps two sound switches in the stored settings and mirrors them into the engine's audio.
 * Setters write both places, while queries read the stored value alone.
 */
#include "app/PlayerSettings.h"

#include "app/StoredKeys.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Settings.h"

namespace app {
namespace {

eng::Settings& settings() {
    return eng::Engine::get().settings();
}

// Only 0 switches a sound off: a damaged value leaves the game audible.
bool storedOn(const char* key) {
    return settings().getInt(key, 1) != 0;
}

} // namespace

void applySoundSettings() {
    eng::Audio& audio = eng::Engine::get().audio();
    audio.setEffectsOn(storedOn(keys::kSettingEffects));
    audio.setMusicOn(storedOn(keys::kSettingMusic));
}

bool effectsOn() {
    return storedOn(keys::kSettingEffects);
}

bool musicOn() {
    return storedOn(keys::kSettingMusic);
}

void setEffectsOn(bool on) {
    settings().setInt(keys::kSettingEffects, on ? 1 : 0);
    eng::Engine::get().audio().setEffectsOn(on);
}

void setMusicOn(bool on) {
    settings().setInt(keys::kSettingMusic, on ? 1 : 0);
    eng::Engine::get().audio().setMusicOn(on);
}

// With effects on and music off the new state is off, so both go silent; the next call turns both
// on.
void toggleAllSound() {
    bool on = !(effectsOn() || musicOn());
    setEffectsOn(on);
    setMusicOn(on);
}

// A new setting must join this list, or starting again erases it.
void forgetProgress() {
    settings().forgetAllBut({keys::kSettingEffects, keys::kSettingMusic});
}

} // namespace app
