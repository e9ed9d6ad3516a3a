// The software canvas's frames of the draw cases (tests/support/DrawCases.h), for the
// browser test to set the WebGL driver's beside: into DIR, cases.txt (a case's name a
// line, in order) and RGB rows, top first, of the background alone (back.rgb) and of
// every case (case-N.rgb).
//
//   draw_case_frames DIR

#include "app/AppDelegate.h"
#include "backends/native/NativeServices.h"
#include "backends/native/SoftwareCanvas.h"
#include "engine/Engine.h"
#include "support/DrawCases.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kW = 640, kH = 1096;

bool writeRgb(eng::SoftwareCanvas& canvas, const eng::DrawList& list, const fs::path& file) {
    canvas.render(list);
    const std::vector<std::uint8_t>& rgba = canvas.pixels();
    std::string rgb(static_cast<std::size_t>(kW) * kH * 3, '\0');
    for (std::size_t i = 0, j = 0; j < rgb.size() && i + 3 < rgba.size(); i += 4, j += 3)
        rgb[j] = static_cast<char>(rgba[i]), rgb[j + 1] = static_cast<char>(rgba[i + 1]),
        rgb[j + 2] = static_cast<char>(rgba[i + 2]);
    std::ofstream out(file, std::ios::binary);
    out.write(rgb.data(), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: draw_case_frames DIR\n";
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code error;
    fs::create_directories(dir / "pictures", error);
    if (error || !testsupport::writeDrawCasePictures(dir / "pictures")) {
        std::cerr << "draw_case_frames: cannot write the pictures into " << dir / "pictures"
                  << "\n";
        return 1;
    }
    eng::EngineConfig config;
    native::addNativeReaders(config.services);
    config.designSize = app::kDesignSize;
    config.assetsDir = (dir / "pictures").string();
    eng::Engine engine(config);
    eng::SoftwareCanvas canvas(engine.textures(), app::kDesignSize, kW, kH);
    const std::vector<testsupport::DrawCase> cases = testsupport::drawCases();
    eng::DrawList backOnly;
    backOnly.quads.push_back(cases.front().list.quads.front());
    std::ofstream names(dir / "cases.txt");
    bool ok = writeRgb(canvas, backOnly, dir / "back.rgb");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        names << cases[i].name << "\n";
        ok = ok && writeRgb(canvas, cases[i].list, dir / ("case-" + std::to_string(i) + ".rgb"));
    }
    if (!ok || !names) {
        std::cerr << "draw_case_frames: cannot write the frames into " << dir << "\n";
        return 1;
    }
    return 0;
}
