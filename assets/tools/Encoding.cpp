#include "Encoding.h"

#include <cstdlib>

#include <zlib.h>

// stb's PNG writer is compiled here so that its deflate can be zlib's, which is many
// times faster than stb's own and keeps the pack to a second or two on one core.
static unsigned char* zlibCompress(unsigned char* data, int size, int* outSize, int quality);
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_ZLIB_COMPRESS zlibCompress
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

static unsigned char* zlibCompress(unsigned char* data, int size, int* outSize, int /*quality*/) {
    uLongf length = compressBound(static_cast<uLong>(size));
    auto* out = static_cast<unsigned char*>(std::malloc(length)); // stb frees it with free()
    if (!out || compress2(out, &length, data, static_cast<uLong>(size), 6) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outSize = static_cast<int>(length);
    return out;
}

namespace art {

static void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + size);
}

// Unfiltered rows: flat-colour art compresses best that way, and it is the fastest to write.
static const bool kUnfiltered = (stbi_write_force_png_filter = 0, true);

Bytes encodePng(const Bytes& rgba, int w, int h) {
    (void)kUnfiltered;
    Bytes out;
    stbi_write_png_to_func(appendBytes, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

Bytes encodeJpg(const Bytes& rgb, int w, int h) {
    Bytes out;
    stbi_write_jpg_to_func(appendBytes, &out, w, h, 3, rgb.data(), 90);
    return out;
}

} // namespace art
