// The makeover page: the game in the browser, and the few calls the page's checks make.

#include "backends/web/WebGame.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdint>
#include <string>

extern "C" int makeover_page_seed(std::uint32_t* seed);

namespace {
web::WebGame* theGame = nullptr;
std::string answer; // the text handed to the page last
} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void makeover_web_back() {
    if (theGame) theGame->back();
}

EMSCRIPTEN_KEEPALIVE const char* makeover_web_state() {
    answer = theGame ? theGame->stateJson() : "{}";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* makeover_web_inputs() {
    answer = theGame ? theGame->inputsJson() : "[]";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* makeover_web_recording() {
    answer = theGame ? theGame->recording() : "";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void makeover_web_pause(int on) {
    if (theGame) theGame->setPaused(on != 0);
}

EMSCRIPTEN_KEEPALIVE int makeover_web_draw_at(int width, int height) {
    return theGame && theGame->drawAt(width, height) ? 1 : 0;
}
}

int main() {
    // ?seed=N makes a session repeatable, as --seed does for the desktop.
    std::uint32_t seed = 0;
    if (!makeover_page_seed(&seed))
        seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // It lives as long as the page: the browser calls into it frame after frame.
    theGame = new web::WebGame("/assets", seed);
    return theGame->start() ? 0 : 1;
}
