// x11_capture FILE.png: the whole screen of $DISPLAY as a PNG, for the window tests
// (the game's own screenshots come from a script; these see the window as played).

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
// The shift that brings a colour mask's lowest bit to bit 0.
int shiftOf(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: x11_capture FILE.png\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_capture: no display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    XWindowAttributes attrs;
    XGetWindowAttributes(display, root, &attrs);
    XImage* image = XGetImage(display, root, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "x11_capture: cannot read the screen\n");
        XCloseDisplay(display);
        return 1;
    }
    const int rs = shiftOf(image->red_mask), gs = shiftOf(image->green_mask), bs = shiftOf(image->blue_mask);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(attrs.width) * attrs.height * 3);
    for (int y = 0; y < attrs.height; ++y)
        for (int x = 0; x < attrs.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * attrs.width + x) * 3];
            out[0] = static_cast<std::uint8_t>((p & image->red_mask) >> rs);
            out[1] = static_cast<std::uint8_t>((p & image->green_mask) >> gs);
            out[2] = static_cast<std::uint8_t>((p & image->blue_mask) >> bs);
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    if (!stbi_write_png(argv[1], attrs.width, attrs.height, 3, rgb.data(), attrs.width * 3)) {
        std::fprintf(stderr, "x11_capture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
