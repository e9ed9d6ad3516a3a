// The GL probe holds its connection to the display until the window has its own: an X
// server whose last client leaves resets, and a window connecting meanwhile is dropped
// (the game then found no display). A root property shows a reset: it goes with it.

#include "backends/sdl/GlProbe.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

// A connection made while the server resets is dropped: a few tries.
Display* open() {
    for (int tries = 0; tries < 100; ++tries) {
        if (Display* d = XOpenDisplay(nullptr)) return d;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

void mark(const char* value) {
    Display* d = open();
    ASSERT_TRUE(d);
    Atom name = XInternAtom(d, "_MAKEOVER_PROBE_TEST", False);
    XChangeProperty(d, DefaultRootWindow(d), name, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value),
                    static_cast<int>(std::string(value).size()));
    XSync(d, False);
    XCloseDisplay(d);
}

std::optional<std::string> marked() {
    Display* d = open();
    if (!d) return std::nullopt;
    std::optional<std::string> out;
    Atom name = XInternAtom(d, "_MAKEOVER_PROBE_TEST", True);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (name != None &&
        XGetWindowProperty(d, DefaultRootWindow(d), name, 0, 64, False, XA_STRING, &type, &format, &count,
                           &after, &data) == Success &&
        data)
        out = std::string(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    XCloseDisplay(d);
    return out;
}

TEST(GlProbe, HoldsTheDisplayUntilReleased) {
    // The server must have no other client: the test runs itself on one of its own.
    if (!std::getenv("DISPLAY")) {
        const testsupport::CommandResult r =
            testsupport::runOnADisplayOfItsOwn("GlProbe.HoldsTheDisplayUntilReleased");
        EXPECT_EQ(r.status, 0) << r.output;
        return;
    }
    sdl::GlProbe probe;
    ASSERT_TRUE(probe.renderer()) << "Xvfb offers Mesa's GL";
    // Our connection comes and goes; the probe's keeps the server as it is.
    mark("kept");
    EXPECT_EQ(marked(), "kept");
    probe.release();
    // With no client left the server resets, and the mark goes with it (once our own
    // look, if it came first, has gone too).
    std::optional<std::string> left = marked();
    for (int tries = 0; left && tries < 50; ++tries) left = marked();
    EXPECT_EQ(left, std::nullopt);
}

} // namespace
