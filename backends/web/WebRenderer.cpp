#include "backends/web/WebRenderer.h"

#include "engine/Assets.h"
#include "engine/Director.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

extern "C" {
int makeover_picture_request(const char* path);
int makeover_picture_state(int handle, int* width, int* height);
char* makeover_picture_failure(int handle);
int makeover_picture_upload(int handle);
void makeover_picture_forget(int handle);
}

namespace web {
namespace {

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

WebRenderer::WebRenderer(eng::Assets& assets, std::size_t textureBudgetBytes)
    : assets_(assets), budget_(textureBudgetBytes) {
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
    glUniform2f(scaleUniform_, 2.0f / eng::Director::kDesignSize.width,
                2.0f / eng::Director::kDesignSize.height);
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

unsigned WebRenderer::picture(const std::string& name, bool& waiting) {
    Picture& p = pictures_[name];
    p.lastDrawn = frame_;
    if (p.texture || p.failed) return p.texture;
    if (!p.handle) {
        if (!assets_.exists(name)) {
            assets_.reportProblem(name, "missing picture", "no such file in " + assets_.dir());
            p.failed = true;
            return 0;
        }
        p.handle = makeover_picture_request(assets_.path(name).c_str());
    }
    int w = 0, h = 0;
    int state = makeover_picture_state(p.handle, &w, &h);
    if (state == 0) {
        waiting = true;
        return 0;
    }
    if (state == 1 && w > 0 && h > 0) {
        p.texture = newTexture();
        makeover_picture_upload(p.handle);
        p.width = w;
        p.height = h;
        textureBytes_ += static_cast<std::size_t>(w) * h * 4;
    } else {
        char* why = makeover_picture_failure(p.handle);
        assets_.reportProblem(name, "broken picture", why ? why : "empty picture");
        std::free(why);
        p.failed = true;
    }
    makeover_picture_forget(p.handle);
    p.handle = 0;
    return p.texture;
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

unsigned WebRenderer::textureFor(const eng::DrawQuad& q, bool& waiting) {
    if (q.bitmap) return label(*q.bitmap);
    if (!q.picture.empty()) return picture(q.picture, waiting);
    return white_;
}

void WebRenderer::flush() {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    if (batchAdditive_)
        glBlendFunc(GL_ONE, GL_ONE);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
    vertices_.clear();
}

void WebRenderer::addQuad(const eng::DrawQuad& q) {
    const eng::Affine& m = q.transform;
    float w = q.size.width, h = q.size.height;
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) return;
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return;
    float a = unit(q.color.a);
    if (a <= 0) return;
    float r = unit(q.color.r) * a, g = unit(q.color.g) * a, b = unit(q.color.b) * a;
    // Local y = 0 is the bottom of the picture, which is v1 (v runs down the picture).
    struct Corner {
        float x, y, u, v;
    };
    auto corner = [&](float lx, float ly, float u, float v) {
        eng::Vec2 p = m.apply({lx, ly});
        return Corner{p.x, p.y, u, v};
    };
    Corner bl = corner(0, 0, q.u0, q.v1), br = corner(w, 0, q.u1, q.v1);
    Corner tl = corner(0, h, q.u0, q.v0), tr = corner(w, h, q.u1, q.v0);
    for (const Corner& c : {bl, br, tr, bl, tr, tl})
        vertices_.insert(vertices_.end(), {c.x, c.y, c.u, c.v, r, g, b, a});
}

bool WebRenderer::render(const eng::DrawList& list, int width, int height) {
    ++frame_;
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!program_) return true;
    glUseProgram(program_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    for (auto& [b, l] : labels_) l.used = false;
    bool waiting = false;
    for (const eng::DrawQuad& q : list.quads) {
        unsigned tex = textureFor(q, waiting);
        if (!tex) continue;
        if (tex != batchTexture_ || q.additive != batchAdditive_) {
            flush();
            batchTexture_ = tex;
            batchAdditive_ = q.additive;
        }
        addQuad(q);
    }
    if (list.fadeBlack > 0) {
        eng::DrawQuad fade;
        fade.size = eng::Director::kDesignSize;
        fade.color = {0, 0, 0, list.fadeBlack};
        if (batchTexture_ != white_ || batchAdditive_) flush();
        batchTexture_ = white_;
        batchAdditive_ = false;
        addQuad(fade);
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
    trimTextures();
    return !waiting;
}

void WebRenderer::trimTextures() {
    if (textureBytes_ <= budget_) return;
    std::vector<std::map<std::string, Picture>::iterator> old;
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
        if (it->second.texture && it->second.lastDrawn < frame_) old.push_back(it);
    std::sort(old.begin(), old.end(),
              [](auto x, auto y) { return x->second.lastDrawn < y->second.lastDrawn; });
    for (auto it : old) {
        if (textureBytes_ <= budget_) break;
        glDeleteTextures(1, &it->second.texture);
        textureBytes_ -= static_cast<std::size_t>(it->second.width) * it->second.height * 4;
        pictures_.erase(it);
    }
}

} // namespace web
