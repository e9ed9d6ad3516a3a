// Picture loading: the header and structure check, then the native decoder.

#include "backends/native/NativePictureDecoder.h"
#include "engine/PictureInfo.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static native::NativePictureDecoder decoder;
    const std::span<const std::uint8_t> file(data, size);
    eng::PictureInfo info;
    std::string why;
    if (!eng::PictureInfo::read(file, info, why)) return 0;
    eng::Bitmap pixels;
    if (decoder.decode(file, info, pixels, why) &&
        pixels.rgba.size() != static_cast<std::size_t>(info.width) * info.height * 4)
        __builtin_trap(); // a decoded picture is always the size its header says
    return 0;
}
