// Picture files: PNG through zlib (fast, and the same bytes on every machine) and JPEG.
#pragma once

#include "Canvas.h"

namespace art {

Bytes encodePng(const Bytes& rgba, int w, int h);
Bytes encodeJpg(const Bytes& rgb, int w, int h);

} // namespace art
