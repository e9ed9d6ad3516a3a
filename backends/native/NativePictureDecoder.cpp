#include "backends/native/NativePictureDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include <jerror.h> // the message codes; needs jpeglib.h before it

namespace native {
namespace {

// Real progressive pictures have a dozen scans; thousands only cost time.
constexpr int kMaxJpegScans = 100;

struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char* message; // JMSG_LENGTH_MAX bytes: the error, or the first warning worth telling
};

[[noreturn]] void jpegFail(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegErrors*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}

// Warnings are damage libjpeg works around (the picture still decodes, maybe with a
// smudge): the first one is kept, to be told once. A header that names a JFIF revision
// of its own or carries a bad colour profile (which the game does not use) decodes as
// every viewer shows it: nothing to tell. But a scan whose data ends before the picture
// does is a cut picture, refused as a cut file is. Trace messages are dropped.
void jpegMessage(j_common_ptr c, int level) {
    if (level >= 0) return;
    const int code = c->err->msg_code;
    if (code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF) jpegFail(c);
    if (code == JWRN_JFIF_MAJOR || code == JWRN_BOGUS_ICC) return;
    if (c->err->num_warnings++ == 0)
        (*c->err->format_message)(c, reinterpret_cast<JpegErrors*>(c->err)->message);
}

void jpegProgress(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > kMaxJpegScans) {
        auto* e = reinterpret_cast<JpegErrors*>(c->err);
        std::snprintf(e->message, JMSG_LENGTH_MAX, "JPEG with more than %d scans", kMaxJpegScans);
        std::longjmp(e->jump, 1);
    }
}

unsigned char times(unsigned a, unsigned b) {
    return static_cast<unsigned char>((a * b + 127) / 255);
}

// Only plain C data lives here: libjpeg leaves by longjmp on an error. `out` holds
// width x height RGBA pixels. On success `message` holds the first warning, if any.
bool decodeJpeg(const unsigned char* data, unsigned long size, unsigned width, unsigned height,
                unsigned char* out, char* message) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegFail;
    errors.mgr.emit_message = jpegMessage;
    errors.message = message;
    jpeg_create_decompress(&cinfo);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.mem->max_memory_to_use = 256L << 20;
    progress.progress_monitor = jpegProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width != width || cinfo.image_height != height) {
        std::snprintf(message, JMSG_LENGTH_MAX, "JPEG whose frame changed size while read");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Print-ready pictures are CMYK (or YCCK, which libjpeg turns into CMYK); those
    // from Adobe's programs store each ink inverted, as most viewers assume.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    JSAMPARRAY inks =
        cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, width * 4, 1)
             : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out + static_cast<std::size_t>(cinfo.output_scanline) * width * 4;
        if (!cmyk) {
            jpeg_read_scanlines(&cinfo, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&cinfo, inks, 1);
        for (unsigned x = 0; x < width; ++x) {
            const unsigned char* p = inks[0] + 4 * x;
            const unsigned k = inverted ? p[3] : 255u - p[3];
            for (int i = 0; i < 3; ++i) row[4 * x + i] = times(inverted ? p[i] : 255u - p[i], k);
            row[4 * x + 3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool decodePng(std::span<const std::uint8_t> file, const eng::PictureInfo& info, eng::Bitmap& out,
               std::string& why) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        why = image.message;
        return false;
    }
    if (image.width != static_cast<png_uint_32>(info.width) ||
        image.height != static_cast<png_uint_32>(info.height)) {
        png_image_free(&image);
        why = "PNG whose header changed size while read";
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        why = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace

bool NativePictureDecoder::decode(std::span<const std::uint8_t> file, const eng::PictureInfo& info,
                                  eng::Bitmap& out, std::string& why) {
    why.clear();
    eng::Bitmap pixels;
    pixels.width = info.width;
    pixels.height = info.height;
    bool ok = false;
    if (info.format == eng::PictureInfo::Format::Png) {
        ok = decodePng(file, info, pixels, why);
    } else {
        pixels.rgba.assign(static_cast<std::size_t>(info.width) * info.height * 4, 0);
        char message[JMSG_LENGTH_MAX] = "";
        ok = decodeJpeg(file.data(), file.size(), static_cast<unsigned>(info.width),
                        static_cast<unsigned>(info.height), pixels.rgba.data(), message);
        why = message;
    }
    if (ok) out = std::move(pixels);
    return ok;
}

} // namespace native
