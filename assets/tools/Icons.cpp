/*
 * Cuts one square from a picture and saves it as PNG icons in five sizes. writeIcons loads the
 * picture as RGB and places the square, then has shrink average it down for each size and
 * encodePng pack the result. It stops at the first icon that cannot be written, leaving earlier
 * ones in place.
 */
#include "Icons.h"

#include "Encoding.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "stb_image.h"

namespace art {
namespace {

constexpr int kSizes[] = {16, 32, 180, 192, 512};

// The square [x0, x0 + side) x [y0, y0 + side) of an RGB picture averaged down to n x n,
// each output pixel the mean of the source area it covers (partial pixels weighted).
Bytes shrink(const unsigned char* rgb, int width, int x0, int y0, int side, int n) {
    Bytes out(static_cast<size_t>(n) * n * 4);
    // Source pixels per output pixel, often not whole: a side of 1000 at n = 16 gives 62.5, so
    // source column 62 counts half for output column 0 and half for column 1.
    const double step = static_cast<double>(side) / n;
    for (int oy = 0; oy < n; ++oy) {
        for (int ox = 0; ox < n; ++ox) {
            double sum[3] = {0, 0, 0}, weight = 0;
            const double ax = ox * step, bx = ax + step, ay = oy * step, by = ay + step;
            for (int sy = static_cast<int>(ay); sy < static_cast<int>(std::ceil(by)); ++sy) {
                const double wy = std::min<double>(by, sy + 1) - std::max<double>(ay, sy);
                for (int sx = static_cast<int>(ax); sx < static_cast<int>(std::ceil(bx)); ++sx) {
                    const double w = wy * (std::min<double>(bx, sx + 1) - std::max<double>(ax, sx));
                    const unsigned char* p = rgb + (static_cast<size_t>(y0 + sy) * width + x0 + sx) * 3;
                    for (int c = 0; c < 3; ++c) sum[c] += w * p[c];
                    weight += w;
                }
            }
            unsigned char* q = out.data() + (static_cast<size_t>(oy) * n + ox) * 4;
            // Dividing by the summed weight gives a mean, so the result stays within 0 to 255.
            for (int c = 0; c < 3; ++c) q[c] = static_cast<unsigned char>(std::lround(sum[c] / weight));
            q[3] = 255;
        }
    }
    return out;
}

} // namespace

bool writeIcons(const std::filesystem::path& picture, const std::filesystem::path& outDir,
                std::string& error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* rgb = stbi_load(picture.string().c_str(), &w, &h, &channels, 3);
    if (!rgb) {
        error = "cannot read " + picture.string() + ": " + stbi_failure_reason();
        return false;
    }
    const int side = std::min(w, h);
    const int x0 = (w - side) / 2;
    // A picture of 1000 by 1600 gives 720 - 500 = 220. The clamp keeps the square inside the
    // picture; on a wide one it leaves 0.
    const int y0 = std::clamp(h * 45 / 100 - side / 2, 0, h - side);
    std::error_code ec;
    // The error code is not read: a folder that could not be made shows up when the first file
    // fails to write.
    std::filesystem::create_directories(outDir, ec);
    bool ok = true;
    for (int n : kSizes) {
        const Bytes png = encodePng(shrink(rgb, w, x0, y0, side, n), n, n);
        const auto file = outDir / ("icon-" + std::to_string(n) + ".png");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) {
            error = "cannot write " + file.string();
            ok = false;
            // Leaves the loop instead of returning, so that the pixels are still freed below.
            break;
        }
    }
    stbi_image_free(rgb);
    return ok;
}

} // namespace art
