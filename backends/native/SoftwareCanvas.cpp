/*
 * Draws a list through the renderer front and its driver into 4-byte pixels, and writes such
 * pixels out as PNG. reshape() builds that pair and sizes the canvas's own buffer, so the
 * constructor goes through it before anything is drawn. A render lends the driver its target only
 * for the length of the call: the canvas's buffer or the caller's memory.
 */
#include "backends/native/SoftwareCanvas.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {

// The frame is opaque: RGB (each pixel's fourth byte left out), rows unfiltered, the
// fastest compression. Flat colours pack small in a fraction of the time heavier
// settings take. Apart so nothing with a destructor lives across libpng's jump back
// on an error (a full disk).
bool writeRows(std::FILE* file, int width, int height, const std::uint8_t* pixels, std::size_t pitch,
               bool bgr) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in a libpng call below lands here with a nonzero value. png and info are not
    // reassigned after this point, so they still hold what must be freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Must follow png_write_info: the header says three channels, and this makes libpng drop the
    // fourth byte of each pixel as the rows go out.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    if (bgr) png_set_bgr(png);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<std::size_t>(y) * pitch);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

SoftwareCanvas::SoftwareCanvas(TextureCache& textures, Size design)
    : SoftwareCanvas(textures, design, static_cast<int>(design.width), static_cast<int>(design.height)) {}

SoftwareCanvas::SoftwareCanvas(TextureCache& textures, Size design, int width, int height, Order order)
    : design_(design), pictures_(textures) {
    reshape(width, height, order);
}

SoftwareCanvas::~SoftwareCanvas() = default;

void SoftwareCanvas::reshape(int width, int height, Order order) {
    if (!driver_ || order != driver_->order()) {
        // Textures are kept in the frame's order: a new driver makes them again.
        front_.reset();
        // The front holds a reference to the driver, so the old front goes before the driver is
        // replaced and the new one comes after.
        driver_ = std::make_unique<CanvasDriver>(width, height, order);
        front_ = std::make_unique<RenderFront>(*driver_, pictures_, design_, kPictureBudget);
        // A new front knows nothing of an earlier setTrimming(), so the canvas passes its own copy
        // on.
        front_->setTrimming(trimming_);
    }
    driver_->resize(width, height);
    const std::size_t bytes = static_cast<std::size_t>(driver_->width()) * driver_->height() * 4;
    // Only the byte count matters here: 200x100 to 100x200 stays at 80,000 bytes, and the old
    // contents remain until the next render.
    if (pixels_.size() == bytes) return;
    pixels_.assign(bytes, 0);
    // Bytes 3, 7, 11 and so on are alpha in either order, so a new buffer starts as opaque black.
    for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

void SoftwareCanvas::setTrimming(bool on) {
    trimming_ = on;
    front_->setTrimming(on);
}

void SoftwareCanvas::render(const DrawList& list) {
    render(list, pixels_.data(), static_cast<std::size_t>(width()) * 4);
}

void SoftwareCanvas::render(const DrawList& list, std::uint8_t* target, std::size_t pitch) {
    driver_->setTarget(target, pitch);
    front_->render(list);
    // The caller's memory may be gone after this call, so the driver keeps no pointer to it.
    driver_->setTarget(nullptr, 0);
}

bool SoftwareCanvas::writePng(const std::string& path, std::string* error) const {
    return writePng(path, width(), height(), pixels_.data(), static_cast<std::size_t>(width()) * 4, order(),
                    error);
}

bool SoftwareCanvas::writePng(const std::string& path, int width, int height, const std::uint8_t* pixels,
                              std::size_t pitch, Order order, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) return fail("cannot create folder " + parent.string() + ": " + ec.message());
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return fail("cannot write PNG " + path);
    bool written = writeRows(file, width, height, pixels, pitch, order == Order::Bgra);
    // Closing flushes what stdio still buffers, so a full disk may show up only here.
    if (std::fclose(file) != 0) written = false;
    return written || fail("cannot write PNG " + path);
}

} // namespace eng
