/*
 * Draws textured quads on the current WebGL context by gathering a frame's vertices in memory and
 * sending them in one upload. The constructor sets up the program, the buffer and the attribute
 * layout; on failure it leaves program_ zero, which turns draw() and endFrame() into no-ops. A
 * frame runs setTargetSize(), beginFrame(), any number of draw() calls, then endFrame(), which
 * alone issues draw calls. The blend state and the scale uniform are remembered between frames, so
 * nothing else may change them in this context.
 */
#include "backends/web/WebGlDriver.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <iostream>

extern "C" {
int makeover_picture_upload(int handle);
}

namespace web {
namespace {

constexpr GLenum kUnpackPremultiply = 0x9241; // UNPACK_PREMULTIPLY_ALPHA_WEBGL
constexpr int kFloatsPerVertex = 8;

// Corners come in target pixels, y down; colours premultiplied from the textures and
// the tint alike.
const char* kVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uScale;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPos.x * uScale.x - 1.0, 1.0 - aPos.y * uScale.y, 0.0, 1.0);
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

// The new texture is left bound, which both callers rely on for their upload. WebGL 1 samples
// pictures whose sides are not powers of two only with clamped edges and no mipmaps, as set here.
GLuint newTexture() {
    GLuint t = 0;
    glGenTextures(1, &t);
    if (!t) return 0;
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

} // namespace

WebGlDriver::WebGlDriver() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs && fs) {
        GLuint p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        // Attribute locations take effect at linking, so they are bound before it and match the
        // fixed 0, 1 and 2 used below.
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
    // A program keeps its attached shaders until it goes itself, so these deletes only mark them;
    // they also free the one that compiled when the other did not.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program_) return;
    glUseProgram(program_);
    scaleUniform_ = glGetUniformLocation(program_, "uScale");
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Eight floats make a stride of 32 bytes: position at 0, texture coordinates at 8, colour at
    // 16. The pointers remember the buffer bound now, so endFrame() need not set them again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
}

WebGlDriver::~WebGlDriver() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (program_) glDeleteProgram(program_);
}

void WebGlDriver::setTargetSize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
}

eng::TextureId WebGlDriver::makeTexture(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return 0;
    GLuint t = newTexture();
    if (!t) return 0;
    // Has WebGL multiply colour by alpha during the upload: (200, 100, 50) at alpha 128 is stored
    // as about (100, 50, 25). The factors in setBlend() rely on it.
    glPixelStorei(kUnpackPremultiply, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return t;
}

eng::TextureId WebGlDriver::makeTextureFromPicture(int handle) {
    GLuint t = newTexture();
    if (!t) return 0;
    if (!makeover_picture_upload(handle)) {
        glDeleteTextures(1, &t);
        return 0;
    }
    return t;
}

void WebGlDriver::freeTexture(eng::TextureId texture) {
    if (!texture) return;
    GLuint t = texture;
    glDeleteTextures(1, &t);
}

eng::Size WebGlDriver::beginFrame() {
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    vertices_.clear();
    calls_.clear();
    return {static_cast<float>(width_), static_cast<float>(height_)};
}

void WebGlDriver::draw(const eng::DrawBatch& batch) {
    if (!program_ || !batch.texture || !batch.count) return;
    const int first = static_cast<int>(vertices_.size() / kFloatsPerVertex);
    vertices_.reserve(vertices_.size() + batch.count * 6 * kFloatsPerVertex);
    for (std::size_t i = 0; i < batch.count; ++i) {
        const eng::TexturedQuad& q = batch.quads[i];
        const float a = q.tint.a, r = q.tint.r * a, g = q.tint.g * a, b = q.tint.b * a;
        // The quad becomes two triangles that share the diagonal from corner 0 to corner 2.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const eng::QuadCorner& c = q.corners[k];
            vertices_.insert(vertices_.end(), {c.x, c.y, c.u, c.v, r, g, b, a});
        }
    }
    const int count = static_cast<int>(vertices_.size() / kFloatsPerVertex) - first;
    // Merging with the last call alone keeps the drawing order. Batches of 2 and 3 quads with the
    // same texture and blend become one call of 12 + 18 = 30 vertices; a different batch then
    // starts a new call at vertex 30.
    if (!calls_.empty() && calls_.back().texture == batch.texture && calls_.back().blend == batch.blend)
        calls_.back().count += count;
    else
        calls_.push_back({batch.texture, batch.blend, first, count});
}

void WebGlDriver::setBlend(eng::Blend blend) {
    if (blendKnown_ && blend == blend_) return;
    // An opaque picture at full opacity covers what is below: nothing to blend.
    if (blend == eng::Blend::Opaque) {
        glDisable(GL_BLEND);
    } else {
        if (!blendKnown_ || blend_ == eng::Blend::Opaque) glEnable(GL_BLEND);
        // The source factor is GL_ONE because the colours already carry their alpha; multiplying
        // by it again would darken translucent edges.
        glBlendFunc(GL_ONE, blend == eng::Blend::Add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    blend_ = blend;
    blendKnown_ = true;
}

void WebGlDriver::endFrame() {
    if (!program_ || calls_.empty()) return;
    glUseProgram(program_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The uniform stays with the program, so it is sent again only for a new size. At 640 pixels
    // wide the scale is 2 / 640, which puts x = 320 at 0, the middle of clip space.
    if (width_ != scaleWidth_ || height_ != scaleHeight_) {
        glUniform2f(scaleUniform_, width_ > 0 ? 2.0f / width_ : 0.0f, height_ > 0 ? 2.0f / height_ : 0.0f);
        scaleWidth_ = width_;
        scaleHeight_ = height_;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    // Forgotten each frame, since making textures between frames binds others.
    GLuint bound = 0;
    for (const Call& c : calls_) {
        if (c.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, c.texture);
            bound = c.texture;
        }
        setBlend(c.blend);
        glDrawArrays(GL_TRIANGLES, c.first, c.count);
    }
    vertices_.clear();
    calls_.clear();
}

bool WebGlDriver::readPixels(eng::Bitmap& out) {
    if (width_ <= 0 || height_ <= 0) return false;
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    out.width = width_;
    out.height = height_;
    out.rgba.assign(row * height_, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL's rows run from the bottom.
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in: with a height of 5, rows 0 and 4, then 1 and 3, change
    // places and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* top = out.rgba.data() + y * row;
        std::uint8_t* bottom = out.rgba.data() + (height_ - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return true;
}

} // namespace web
