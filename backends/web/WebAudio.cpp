/*
 * Forwards the engine's sound calls to the page's script, which the constructor starts before
 * anything can be played.
 */
#include "backends/web/WebAudio.h"

#include <algorithm>

extern "C" {
void makeover_audio_start();
void makeover_audio_play(int id, const char* path, int loop, float volume);
void makeover_audio_stop(int id);
void makeover_audio_hidden(int hidden);
}

namespace web {

WebAudio::WebAudio() {
    makeover_audio_start();
}

bool WebAudio::play(int id, const std::string& path, bool loop, float volume, std::string&) {
    // A volume outside 0 to 1 is brought to the nearer end, so 1.5 plays as 1.
    makeover_audio_play(id, path.c_str(), loop ? 1 : 0, std::clamp(volume, 0.0f, 1.0f));
    return true;
}

void WebAudio::stop(int id) {
    makeover_audio_stop(id);
}

void WebAudio::pauseAll() {
    makeover_audio_hidden(1);
}

void WebAudio::resumeAll() {
    makeover_audio_hidden(0);
}

} // namespace web
