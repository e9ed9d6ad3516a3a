// The draw cases every driver draws (tests/support/DrawCases.h), drawn by the browser
// game's renderer (the WebGL driver, pictures decoded by the browser) on a canvas of
// the design's size, for the browser test to set beside the software canvas's frames.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "support/DrawCases.h"

#include "backends/web/WebRenderer.h"
#include "engine/Engine.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr eng::Size kDesign{640, 1096};
constexpr const char* kPictures = "/cases";

std::unique_ptr<eng::Engine> engine;
std::vector<testsupport::DrawCase> cases;
std::unique_ptr<web::WebRenderer> renderer;
// Case -1: the background alone; -2: a picture the browser cannot decode and one
// that is not there, over it.
constexpr int kBackground = -1, kUnloadable = -2;
int drawing = -3; // the case the renderer draws
bool trimmed = false;

} // namespace

extern "C" {

void draw_cases_frame(const std::uint8_t* rgba, int size);

EMSCRIPTEN_KEEPALIVE int draw_cases_count() {
    return static_cast<int>(cases.size());
}

EMSCRIPTEN_KEEPALIVE const char* draw_cases_name(int i) {
    return i >= 0 && i < draw_cases_count() ? cases[i].name.c_str() : "";
}

// Case `i` (or kBackground, kUnloadable), trimmed or whole, drawn by a renderer of
// its own: 1 once every picture in it was drawn, its pixels (RGBA, rows top first)
// handed to the page as window.drawCaseFrame; 0 while the browser still decodes.
EMSCRIPTEN_KEEPALIVE int draw_cases_draw(int i, int trimming) {
    if (!engine || i < kUnloadable || i >= draw_cases_count()) return 0;
    if (i != drawing || (trimming != 0) != trimmed || !renderer) {
        renderer.reset();
        renderer = std::make_unique<web::WebRenderer>(engine->assets(), kDesign);
        renderer->setTrimming(trimming != 0);
        drawing = i;
        trimmed = trimming != 0;
    }
    eng::DrawList other;
    if (i <= kBackground) other.quads.push_back(cases.front().list.quads.front());
    if (i == kUnloadable)
        for (const char* name : {"broken.png", "missing.png"}) {
            eng::DrawQuad q = other.quads.front();
            q.picture = name;
            other.quads.push_back(q);
        }
    if (!renderer->render(i <= kBackground ? other : cases[i].list, static_cast<int>(kDesign.width),
                          static_cast<int>(kDesign.height)))
        return 0;
    eng::Bitmap frame;
    if (!renderer->readPixels(frame)) return 0;
    draw_cases_frame(frame.rgba.data(), static_cast<int>(frame.rgba.size()));
    return 1;
}
}

int main() {
    std::filesystem::create_directories(kPictures);
    // A PNG's signature, then nothing a decoder can use.
    std::FILE* broken = std::fopen((std::string(kPictures) + "/broken.png").c_str(), "wb");
    if (broken) {
        std::fputs("\x89PNG\r\n\x1a\n not a picture", broken);
        std::fclose(broken);
    }
    if (!broken || !testsupport::writeDrawCasePictures(kPictures)) {
        std::cerr << "draw cases: the pictures cannot be written\n";
        return 1;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE; // as the game's
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::cerr << "draw cases: no WebGL\n";
        return 1;
    }
    emscripten_set_canvas_element_size("#canvas", static_cast<int>(kDesign.width),
                                       static_cast<int>(kDesign.height));
    eng::EngineConfig config;
    config.assetsDir = kPictures;
    config.designSize = kDesign;
    engine = std::make_unique<eng::Engine>(config);
    cases = testsupport::drawCases();
    std::cout << "draw cases: ready" << std::endl;
    return 0;
}
