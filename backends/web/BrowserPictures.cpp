/*
 * Takes each picture from request to texture over repeated load() calls, none of which blocks. The
 * entry in decoding_ keeps the progress: a decode is requested, polled, searched for the box that
 * shows, cut to it if smaller, and made into a texture. A Waiting answer leaves the entry for the
 * next call; every other answer goes through finish(), which drops it together with the browser's
 * handle.
 */
#include "backends/web/BrowserPictures.h"

#include "backends/web/WebGlDriver.h"
#include "engine/Assets.h"
#include "engine/PictureInfo.h"

#include <cstdlib>
#include <vector>

extern "C" {
int makeover_asset_pending(const char* path);
int makeover_picture_request(const char* path);
int makeover_picture_state(int handle, int* width, int* height);
char* makeover_picture_failure(int handle);
int makeover_picture_pixels(int handle, unsigned char* rgba);
void makeover_picture_crop(int handle, int x, int y, int width, int height);
void makeover_picture_forget(int handle);
}

namespace web {

BrowserPictures::~BrowserPictures() {
    // A handle of 0 means nothing has been requested from the browser yet.
    for (auto& [name, d] : decoding_)
        if (d.handle) makeover_picture_forget(d.handle);
}

void BrowserPictures::cancel(const std::string& name) {
    auto it = decoding_.find(name);
    if (it == decoding_.end()) return;
    if (it->second.handle) makeover_picture_forget(it->second.handle);
    decoding_.erase(it);
}

// Called once the texture is made, since that needs the handle released here. A later load() of
// the same name starts from the beginning.
eng::PictureSource::Load BrowserPictures::finish(const std::string& name, Load out) {
    cancel(name);
    return out;
}

eng::PictureSource::Load BrowserPictures::load(const std::string& name, eng::RenderDriver&, bool trimming,
                                               bool) {
    Load out;
    out.state = State::Waiting;
    // Adds an entry with handle 0 on the first call. finish() erases it, so d must not be used
    // after that.
    Decode& d = decoding_[name];
    if (!d.handle) {
        const std::string path = assets_.path(name);
        if (makeover_asset_pending(path.c_str())) return out; // still on its way with the rest of the pack
        if (!assets_.check(name, "picture", eng::PictureInfo::kMaxFileBytes)) return finish(name, Load{});
        d.handle = makeover_picture_request(path.c_str());
    }
    int w = 0, h = 0;
    const int state = makeover_picture_state(d.handle, &w, &h);
    if (state == 0) return out;
    if (state != 1 || w <= 0 || h <= 0) {
        // Read before finish() gives up the handle; the text may be null and is freed here.
        char* why = makeover_picture_failure(d.handle);
        assets_.reportProblem(name, "broken picture", why ? why : "empty picture");
        std::free(why);
        return finish(name, Load{});
    }
    if (!d.boxKnown) {
        // The step after decoding: the box that shows, from the pixels' alpha. Whole
        // and blended, as before trimming, when trimming is off or there are no pixels.
        d.boxKnown = true;
        d.trim = eng::PictureTrim{w, h, 0, 0, w, h, false};
        if (trimming) {
            std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
            if (makeover_picture_pixels(d.handle, rgba.data()))
                d.trim = eng::PictureTrim::find(rgba.data(), w, h);
        }
        // The cut is waited for like the decode, under the same handle. With boxKnown set, the
        // call that finds it done skips the search and makes the texture: a 50 x 40 box in a 200 x
        // 100 picture uploads only those 50 x 40 pixels.
        if (!d.trim.empty() && !d.trim.whole()) {
            makeover_picture_crop(d.handle, d.trim.x, d.trim.y, d.trim.boxWidth, d.trim.boxHeight);
            return out;
        }
    }
    out.state = State::Ready;
    out.trim = d.trim;
    // A picture with nothing to show is Ready without a texture.
    if (!out.trim.empty()) {
        out.texture = driver_.makeTextureFromPicture(d.handle);
        if (!out.texture) {
            assets_.reportProblem(name, "broken picture", "the renderer cannot make its texture");
            out.state = State::Failed;
        }
    }
    return finish(name, out);
}

} // namespace web
