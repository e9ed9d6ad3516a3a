// The stb code the engine calls, built for the browser (the desktop links Debian's
// libstb): fonts, and the picture headers that give sprites their sizes. Pixels are
// decoded by the browser itself.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>
