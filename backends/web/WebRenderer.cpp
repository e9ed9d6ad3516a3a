#include "backends/web/WebRenderer.h"

#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/PictureInfo.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

extern "C" {
int makeover_asset_pending(const char* path);
int makeover_picture_request(const char* path);
int makeover_picture_state(int handle, int* width, int* height);
char* makeover_picture_failure(int handle);
int makeover_picture_upload(int handle);
int makeover_picture_pixels(int handle, unsigned char* rgba);
void makeover_picture_crop(int handle, int x, int y, int width, int height);
void makeover_picture_forget(int handle);
}

namespace web {
namespace {

// Decodes the preloader's pictures may have under way at once, so their decoded
// copies, waiting for the upload, stay few.
constexpr std::size_t kPreparingAtOnce = 4;

constexpr GLenum kUnpackPremultiply = 0x9241; // UNPACK_PREMULTIPLY_ALPHA_WEBGL
constexpr int kFloatsPerVertex = 8;

// Colours come premultiplied from the textures and the tint alike, so filtering
// never darkens a picture's edges and both blend modes are one multiply-add.
const char* kVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uScale;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPos * uScale - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vUv) * vColor;
}
)";

GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint done = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &done);
    if (!done) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::cerr << "makeover: WebGL shader: " << log << "\n";
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint newTexture() {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

float unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

} // namespace

WebRenderer::WebRenderer(eng::Assets& assets, eng::Size design, std::size_t textureBudgetBytes)
    : assets_(assets), design_(design), budget_(textureBudgetBytes) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs && fs) {
        GLuint p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        glBindAttribLocation(p, 0, "aPos");
        glBindAttribLocation(p, 1, "aUv");
        glBindAttribLocation(p, 2, "aColor");
        glLinkProgram(p);
        GLint linked = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &linked);
        if (linked) {
            program_ = p;
        } else {
            std::cerr << "makeover: WebGL program does not link\n";
            glDeleteProgram(p);
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program_) return;
    glUseProgram(program_);
    scaleUniform_ = glGetUniformLocation(program_, "uScale");
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glUniform2f(scaleUniform_, 2.0f / design_.width, 2.0f / design_.height);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    white_ = newTexture();
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
}

WebRenderer::~WebRenderer() {
    for (auto& [name, p] : pictures_) {
        if (p.texture) glDeleteTextures(1, &p.texture);
        if (p.handle) makeover_picture_forget(p.handle);
    }
    for (auto& [b, l] : labels_)
        if (l.texture) glDeleteTextures(1, &l.texture);
    if (white_) glDeleteTextures(1, &white_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (program_) glDeleteProgram(program_);
}

WebRenderer::Picture& WebRenderer::picture(const std::string& name, bool& waiting) {
    auto [it, fresh] = pictures_.try_emplace(name);
    Picture& p = it->second;
    if (fresh) budget_.hold(name, 0);
    if (p.done) return p;
    if (!p.handle) {
        if (makeover_asset_pending(assets_.path(name).c_str())) {
            waiting = true; // still on its way with the rest of the pack
            return p;
        }
        if (!assets_.check(name, "picture", eng::PictureInfo::kMaxFileBytes)) {
            p.done = true;
            return p;
        }
        p.handle = makeover_picture_request(assets_.path(name).c_str());
    }
    int w = 0, h = 0;
    int state = makeover_picture_state(p.handle, &w, &h);
    if (state == 0) {
        waiting = true;
        return p;
    }
    if (state == 1 && w > 0 && h > 0) {
        if (!p.boxKnown) {
            // The step after decoding: the box that shows, from the pixels' alpha.
            p.boxKnown = true;
            std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
            p.trim = makeover_picture_pixels(p.handle, rgba.data())
                         ? eng::PictureTrim::find(rgba.data(), w, h)
                         : eng::PictureTrim{w, h, 0, 0, w, h, false};
            if (!p.trim.empty() && !p.trim.whole()) {
                makeover_picture_crop(p.handle, p.trim.x, p.trim.y, p.trim.boxWidth, p.trim.boxHeight);
                waiting = true;
                return p;
            }
        }
        if (!p.trim.empty()) upload(name, p);
    } else {
        char* why = makeover_picture_failure(p.handle);
        assets_.reportProblem(name, "broken picture", why ? why : "empty picture");
        std::free(why);
    }
    makeover_picture_forget(p.handle);
    p.handle = 0;
    p.done = true;
    return p;
}

void WebRenderer::upload(const std::string& name, Picture& p) {
    p.texture = newTexture();
    makeover_picture_upload(p.handle);
    budget_.hold(name, static_cast<std::size_t>(p.trim.boxWidth) * p.trim.boxHeight * 4);
}

void WebRenderer::prepare(const std::string& name) {
    preparing_.push_back(name);
}

void WebRenderer::advancePreparing() {
    std::size_t underWay = 0;
    for (auto it = preparing_.begin(); it != preparing_.end() && underWay < kPreparingAtOnce;) {
        bool waiting = false;
        picture(*it, waiting);
        budget_.prepared(*it); // kept, under way or done, until the scene it is for has gone
        if (waiting) {
            ++underWay;
            ++it;
        } else {
            it = preparing_.erase(it);
        }
    }
}

unsigned WebRenderer::label(const eng::Bitmap& b) {
    Label& l = labels_[&b];
    l.used = true;
    if (l.texture && l.generation == b.generation) return l.texture;
    if (b.width <= 0 || b.height <= 0 || b.rgba.size() < static_cast<std::size_t>(b.width) * b.height * 4)
        return 0;
    if (!l.texture) l.texture = newTexture();
    glBindTexture(GL_TEXTURE_2D, l.texture);
    glPixelStorei(kUnpackPremultiply, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, b.rgba.data());
    l.generation = b.generation;
    l.width = b.width;
    l.height = b.height;
    return l.texture;
}

void WebRenderer::batch(unsigned texture, bool additive, bool opaque) {
    if (texture == batchTexture_ && additive == batchAdditive_ && opaque == batchOpaque_) return;
    flush();
    batchTexture_ = texture;
    batchAdditive_ = additive;
    batchOpaque_ = opaque;
}

void WebRenderer::flush() {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    // An opaque picture at full opacity covers what is below: nothing to blend.
    if (batchOpaque_) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        if (batchAdditive_)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
    vertices_.clear();
}

void WebRenderer::addQuad(const eng::DrawQuad& shape, const eng::Color4& color) {
    const eng::Affine& m = shape.transform;
    float w = shape.size.width, h = shape.size.height;
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return;
    float a = unit(color.a);
    if (a <= 0) return;
    float r = unit(color.r) * a, g = unit(color.g) * a, b = unit(color.b) * a;
    // Local y = 0 is the bottom of the picture, which is v1 (v runs down the picture).
    struct Corner {
        float x, y, u, v;
    };
    auto corner = [&](float lx, float ly, float u, float v) {
        eng::Vec2 p = m.apply({lx, ly});
        return Corner{p.x, p.y, u, v};
    };
    Corner bl = corner(0, 0, shape.u0, shape.v1), br = corner(w, 0, shape.u1, shape.v1);
    Corner tl = corner(0, h, shape.u0, shape.v0), tr = corner(w, h, shape.u1, shape.v0);
    for (const Corner& c : {bl, br, tr, bl, tr, tl})
        vertices_.insert(vertices_.end(), {c.x, c.y, c.u, c.v, r, g, b, a});
}

void WebRenderer::drawPicture(const eng::DrawQuad& q, bool& waiting) {
    Picture& p = picture(q.picture, waiting);
    budget_.drawn(q.picture);
    if (!p.texture) return;
    batch(p.texture, q.additive, p.trim.opaque && !q.additive && unit(q.color.a) >= 1);
    if (p.trim.whole()) {
        addQuad(q, q.color);
        return;
    }
    // Only the box was uploaded: the part of the quad where it lies, from its texture.
    eng::DrawQuad cut;
    if (p.trim.cut(q, cut)) addQuad(cut, q.color);
}

bool WebRenderer::render(const eng::DrawList& list, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!program_) return true;
    glUseProgram(program_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    budget_.beginFrame(list.scene, list.covered);
    for (auto& [b, l] : labels_) l.used = false;
    bool waiting = false;
    for (const eng::DrawQuad& q : list.quads) {
        if (!q.bitmap && !q.picture.empty()) {
            drawPicture(q, waiting);
            continue;
        }
        unsigned tex = q.bitmap ? label(*q.bitmap) : white_;
        if (!tex) continue;
        batch(tex, q.additive, false);
        addQuad(q, q.color);
    }
    if (list.fadeBlack > 0) {
        eng::DrawQuad fade;
        fade.size = design_;
        batch(white_, false, false);
        addQuad(fade, {0, 0, 0, list.fadeBlack});
    }
    flush();
    batchTexture_ = 0;
    // Labels gone from the frame free their textures (their bitmaps may be gone too).
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (!it->second.used) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
    advancePreparing();
    releaseOverflow();
    return !waiting;
}

void WebRenderer::releaseOverflow() {
    for (const std::string& name : budget_.overflow()) {
        auto it = pictures_.find(name);
        if (it == pictures_.end()) continue;
        if (it->second.texture) glDeleteTextures(1, &it->second.texture);
        if (it->second.handle) makeover_picture_forget(it->second.handle);
        pictures_.erase(it);
    }
}

} // namespace web
