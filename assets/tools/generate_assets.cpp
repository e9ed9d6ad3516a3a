// generate_assets MANIFEST OUTDIR
//
// Writes the placeholder asset pack described by MANIFEST (see assets/README.md for the
// format) into OUTDIR: labelled pictures, particle property lists, fonts copied from
// Debian packages and short synthesized sounds. A file found under the "art" folder next
// to the manifest (same relative name) is copied instead of generated, so real art can
// replace placeholders one file at a time. Output is deterministic, and a file whose
// bytes would not change is left untouched (its time stamp too).

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <zlib.h>

#include "stb_image.h"
#include "stb_truetype.h"

// PNG writing comes from stb, compiled here so that its deflate can be zlib's, which is
// many times faster than stb's own and keeps the pack to a second or two on one core.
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

namespace fs = std::filesystem;

namespace {

constexpr const char* kLabelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kOtfFont = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
constexpr const char* kTtfFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kSampleRate = 22050;

using Bytes = std::vector<unsigned char>;

// ---------------------------------------------------------------------------------------
// Manifest

struct Region {
    int x = 0, y = 0, w = 0, h = 0;
};

struct PictureSpec {
    std::string name;
    int w = 0, h = 0;
    std::string family, shape;
    std::optional<Region> region;
};

struct ParticleSpec {
    std::string name, texture;
    std::map<std::string, double> values;
};

struct FontSpec {
    std::string name;
};

struct SoundSpec {
    std::string name, kind;
};

using Spec = std::variant<PictureSpec, ParticleSpec, FontSpec, SoundSpec>;

struct Entry {
    int line = 0;
    Spec spec;
};

const std::string& entryName(const Entry& e) {
    return std::visit([](const auto& s) -> const std::string& { return s.name; }, e.spec);
}

const std::set<std::string> kSoundKinds = {"click", "pop",     "coin",    "music",  "voice",
                                           "cheer", "sparkle", "fanfare", "jingle", "wrong",
                                           "rub",   "water",   "steam",   "dryer",  "fail"};

// Every key of the particle format, with the value used when the manifest gives none.
const std::map<std::string, double>& particleDefaults() {
    static const std::map<std::string, double> defaults = {
        {"angle", 90},
        {"angleVariance", 0},
        {"blendFuncDestination", 1},
        {"blendFuncSource", 770},
        {"duration", -1},
        {"emitterType", 0},
        {"finishColorAlpha", 0},
        {"finishColorBlue", 1},
        {"finishColorGreen", 1},
        {"finishColorRed", 1},
        {"finishColorVarianceAlpha", 0},
        {"finishColorVarianceBlue", 0},
        {"finishColorVarianceGreen", 0},
        {"finishColorVarianceRed", 0},
        {"finishParticleSize", 0},
        {"finishParticleSizeVariance", 0},
        {"gravityx", 0},
        {"gravityy", 0},
        {"maxParticles", 50},
        {"maxRadius", 0},
        {"maxRadiusVariance", 0},
        {"minRadius", 0},
        {"minRadiusVariance", 0},
        {"particleLifespan", 1},
        {"particleLifespanVariance", 0},
        {"radialAccelVariance", 0},
        {"radialAcceleration", 0},
        {"rotatePerSecond", 0},
        {"rotatePerSecondVariance", 0},
        {"rotationEnd", 0},
        {"rotationEndVariance", 0},
        {"rotationStart", 0},
        {"rotationStartVariance", 0},
        {"sourcePositionVariancex", 0},
        {"sourcePositionVariancey", 0},
        {"sourcePositionx", 0},
        {"sourcePositiony", 0},
        {"speed", 100},
        {"speedVariance", 0},
        {"startColorAlpha", 1},
        {"startColorBlue", 1},
        {"startColorGreen", 1},
        {"startColorRed", 1},
        {"startColorVarianceAlpha", 0},
        {"startColorVarianceBlue", 0},
        {"startColorVarianceGreen", 0},
        {"startColorVarianceRed", 0},
        {"startParticleSize", 32},
        {"startParticleSizeVariance", 0},
        {"tangentialAccelVariance", 0},
        {"tangentialAcceleration", 0},
    };
    return defaults;
}

const std::set<std::string> kIntegerKeys = {"maxParticles", "emitterType", "blendFuncSource",
                                            "blendFuncDestination"};

std::string extensionOf(const std::string& name) {
    std::string ext = fs::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Splits a line into words; "double quotes" keep spaces inside a name; # starts a comment.
bool tokenize(const std::string& line, std::vector<std::string>& out) {
    size_t i = 0;
    while (i < line.size()) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            const size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            out.push_back(line.substr(start, i - start));
        }
    }
    return true;
}

bool parseInt(const std::string& s, int& v) {
    try {
        size_t used = 0;
        v = std::stoi(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool parseDouble(const std::string& s, double& v) {
    try {
        size_t used = 0;
        v = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

struct PaintJob;
const std::map<std::string, void (*)(const PaintJob&)>& painters();

class ManifestReader {
  public:
    explicit ManifestReader(std::string path) : path_(std::move(path)) {}

    bool read(std::vector<Entry>& entries) {
        std::ifstream in(path_);
        if (!in) {
            std::cerr << path_ << ": cannot open\n";
            return false;
        }
        std::string text;
        int lineNo = 0;
        std::set<std::string> names;
        while (std::getline(in, text)) {
            ++lineNo;
            std::vector<std::string> t;
            if (!tokenize(text, t)) {
                fail(lineNo, "unterminated quote");
                continue;
            }
            if (t.empty()) continue;
            std::optional<Spec> spec = parseLine(lineNo, t);
            if (!spec) continue;
            Entry e{lineNo, *spec};
            const std::string& n = entryName(e);
            if (n.empty() || n.front() == '/' || n.find("..") != std::string::npos)
                fail(lineNo, "bad file name '" + n + "'");
            else if (!names.insert(n).second)
                fail(lineNo, "'" + n + "' is listed twice");
            else
                entries.push_back(std::move(e));
        }
        checkTextures(entries);
        return ok_;
    }

  private:
    void fail(int line, const std::string& what) {
        std::cerr << path_ << ":" << line << ": " << what << "\n";
        ok_ = false;
    }

    std::optional<Spec> parseLine(int line, const std::vector<std::string>& t) {
        const std::string& kind = t[0];
        if (kind == "picture") return parsePicture(line, t);
        if (kind == "particle") return parseParticle(line, t);
        if (kind == "font") {
            if (t.size() != 2) return fail(line, "expected: font NAME"), std::nullopt;
            const std::string ext = extensionOf(t[1]);
            if (ext != ".ttf" && ext != ".otf") return fail(line, "a font is .ttf or .otf"), std::nullopt;
            return FontSpec{t[1]};
        }
        if (kind == "sound") {
            if (t.size() != 3) return fail(line, "expected: sound NAME KIND"), std::nullopt;
            if (!kSoundKinds.count(t[2]))
                return fail(line, "unknown sound kind '" + t[2] + "'"), std::nullopt;
            return SoundSpec{t[1], t[2]};
        }
        fail(line, "unknown entry '" + kind + "'");
        return std::nullopt;
    }

    std::optional<Spec> parsePicture(int line, const std::vector<std::string>& t) {
        if (t.size() != 6 && t.size() != 10) {
            fail(line, "expected: picture NAME W H FAMILY SHAPE [x y w h]");
            return std::nullopt;
        }
        PictureSpec p;
        p.name = t[1];
        p.family = t[4];
        p.shape = t[5];
        const std::string ext = extensionOf(p.name);
        if (ext != ".png" && ext != ".jpg") return fail(line, "a picture is .png or .jpg"), std::nullopt;
        if (!parseInt(t[2], p.w) || !parseInt(t[3], p.h) || p.w <= 0 || p.h <= 0 || p.w > 4096 || p.h > 4096)
            return fail(line, "bad picture size"), std::nullopt;
        if (!painters().count(p.shape)) return fail(line, "unknown shape '" + p.shape + "'"), std::nullopt;
        if (t.size() == 10) {
            Region r;
            if (!parseInt(t[6], r.x) || !parseInt(t[7], r.y) || !parseInt(t[8], r.w) ||
                !parseInt(t[9], r.h) || r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > p.w ||
                r.y + r.h > p.h)
                return fail(line, "the region must lie inside the picture"), std::nullopt;
            p.region = r;
        }
        if (ext == ".jpg" && (p.shape != "rect" || p.region))
            return fail(line, "a .jpg has no transparency: use shape rect without a region"), std::nullopt;
        return p;
    }

    std::optional<Spec> parseParticle(int line, const std::vector<std::string>& t) {
        if (t.size() < 3) return fail(line, "expected: particle NAME TEXTURE key=value..."), std::nullopt;
        ParticleSpec p;
        p.name = t[1];
        p.texture = t[2];
        if (extensionOf(p.name) != ".plist") return fail(line, "a particle file is .plist"), std::nullopt;
        for (size_t i = 3; i < t.size(); ++i) {
            const size_t eq = t[i].find('=');
            if (eq == std::string::npos) return fail(line, "expected key=value: " + t[i]), std::nullopt;
            const std::string key = t[i].substr(0, eq);
            const std::string value = t[i].substr(eq + 1);
            if (key == "startColor" || key == "finishColor" || key == "startColorVariance" ||
                key == "finishColorVariance") {
                // Shorthand: four comma-separated channels r,g,b,a.
                std::array<double, 4> c{};
                std::stringstream ss(value);
                std::string part;
                size_t n = 0;
                bool good = true;
                while (std::getline(ss, part, ',')) good = good && n < 4 && parseDouble(part, c[n++]);
                if (!good || n != 4) return fail(line, key + " needs r,g,b,a"), std::nullopt;
                const std::string base = key.substr(0, key.find("Color") + 5);
                const std::string rest = key.substr(key.find("Color") + 5);
                const char* channels[] = {"Red", "Green", "Blue", "Alpha"};
                for (size_t k = 0; k < 4; ++k) p.values[base + rest + channels[k]] = c[k];
                continue;
            }
            double v = 0;
            if (key != "emissionRate" && !particleDefaults().count(key))
                return fail(line, "unknown particle key '" + key + "'"), std::nullopt;
            if (!parseDouble(value, v)) return fail(line, "bad number for " + key), std::nullopt;
            p.values[key] = v;
        }
        return p;
    }

    void checkTextures(const std::vector<Entry>& entries) {
        std::set<std::string> pngs;
        for (const Entry& e : entries)
            if (const auto* p = std::get_if<PictureSpec>(&e.spec))
                if (extensionOf(p->name) == ".png") pngs.insert(p->name);
        for (const Entry& e : entries)
            if (const auto* p = std::get_if<ParticleSpec>(&e.spec)) {
                if (!pngs.count(p->texture))
                    fail(e.line, "texture '" + p->texture + "' must be a .png picture of the manifest");
                else if (fs::path(p->texture).parent_path() != fs::path(p->name).parent_path())
                    fail(e.line, "the texture must sit in the particle file's folder");
            }
    }

    std::string path_;
    bool ok_ = true;
};

// ---------------------------------------------------------------------------------------
// Small maths and colours

struct V2 {
    float x = 0, y = 0;
};
V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
V2 operator*(V2 a, float s) {
    return {a.x * s, a.y * s};
}
float dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
float length(V2 a) {
    return std::sqrt(dot(a, a));
}

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb rgb255(int r, int g, int b) {
    return {r / 255.f, g / 255.f, b / 255.f};
}
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, float t) {
    return mix(c, {1, 1, 1}, t);
}
Rgb darker(Rgb c, float t) {
    return mix(c, {0, 0, 0}, t);
}
float luma(Rgb c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

Rgb hsl(float hue, float s, float l) {
    const float c = (1 - std::fabs(2 * l - 1)) * s;
    const float hp = std::fmod(hue, 360.f) / 60.f;
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.f) - 1));
    Rgb o;
    if (hp < 1)
        o = {c, x, 0};
    else if (hp < 2)
        o = {x, c, 0};
    else if (hp < 3)
        o = {0, c, x};
    else if (hp < 4)
        o = {0, x, c};
    else if (hp < 5)
        o = {x, 0, c};
    else
        o = {c, 0, x};
    const float m = l - c / 2;
    return {o.r + m, o.g + m, o.b + m};
}

uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Deterministic pseudo-random numbers, so the pack is the same on every machine.
class Lcg {
  public:
    explicit Lcg(uint32_t seed) : s_(seed ? seed : 1u) {}
    float next() {
        s_ = s_ * 1664525u + 1013904223u;
        return (s_ >> 8) / 16777216.f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }

  private:
    uint32_t s_;
};

const std::map<std::string, Rgb>& families() {
    static const std::map<std::string, Rgb> table = {
        {"rose", rgb255(244, 160, 182)},    {"coral", rgb255(250, 150, 128)},
        {"peach", rgb255(252, 208, 174)},   {"gold", rgb255(244, 196, 64)},
        {"lemon", rgb255(250, 236, 156)},   {"mint", rgb255(168, 228, 198)},
        {"green", rgb255(108, 196, 112)},   {"teal", rgb255(72, 178, 170)},
        {"aqua", rgb255(146, 216, 228)},    {"sky", rgb255(144, 196, 242)},
        {"blue", rgb255(84, 132, 212)},     {"navy", rgb255(48, 66, 122)},
        {"lilac", rgb255(206, 188, 240)},   {"violet", rgb255(156, 116, 214)},
        {"plum", rgb255(150, 82, 140)},     {"grey", rgb255(176, 180, 192)},
        {"white", rgb255(246, 246, 250)},   {"black", rgb255(0, 0, 0)},
        {"skin", rgb255(250, 216, 192)},    {"hair", rgb255(118, 70, 48)},
        {"lips", rgb255(214, 72, 104)},     {"eye", rgb255(92, 120, 160)},
        {"brow", rgb255(84, 52, 38)},       {"red", rgb255(214, 56, 62)},
        {"foam", rgb255(238, 246, 255)},    {"water", rgb255(112, 182, 236)},
        {"cucumber", rgb255(152, 206, 96)}, {"wood", rgb255(192, 142, 98)},
        {"cream", rgb255(255, 243, 222)},   {"sea", rgb255(44, 124, 172)},
    };
    return table;
}

bool knownFamily(const std::string& f) {
    return f == "rainbow" || families().count(f) > 0;
}

std::string baseName(const std::string& name) {
    return fs::path(name).stem().string();
}

// The colours a picture is painted with: its family's colour, its rim, highlight and label
// colours. "rainbow" takes its hue from the picture's last number, so that an item button
// and the item it puts on the girl share a colour (and a tool and its box in the tools game).
struct Look {
    Rgb fill, rim, light, text, outline;
};

Look lookFor(const std::string& family, const std::string& name) {
    const std::string base = baseName(name);
    Rgb fill;
    if (family == "rainbow") {
        int number = 0;
        size_t end = base.size();
        if (base.size() > 2 && base.compare(base.size() - 2, 2, "_p") == 0) end -= 2;
        size_t start = end;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(base[start - 1]))) --start;
        if (start < end) number = std::stoi(base.substr(start, end - start));
        fill = hsl(static_cast<float>(number * 47 + 8), 0.62f, 0.68f);
    } else {
        fill = families().at(family);
    }
    if (base.size() > 2 && base.compare(base.size() - 2, 2, "_p") == 0) fill = darker(fill, 0.2f);
    Look l;
    l.fill = fill;
    l.rim = darker(fill, 0.32f);
    l.light = lighter(fill, 0.45f);
    const bool light = luma(fill) > 0.55f;
    l.text = light ? darker(fill, 0.75f) : Rgb{1, 1, 1};
    l.outline = light ? lighter(fill, 0.8f) : darker(fill, 0.65f);
    return l;
}

// ---------------------------------------------------------------------------------------
// Canvas: premultiplied float RGBA; everything drawn is clipped to the drawing region, so
// the pixels around it stay fully transparent.

struct BoxF {
    float x = 0, y = 0, w = 0, h = 0;
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
};

class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.f), clip_{0, 0, w, h} {}

    int width() const { return w_; }
    int height() const { return h_; }
    void setClip(Region r) { clip_ = r; }

    // Covers the pixels whose centres lie inside the signed distance field (negative
    // inside, in pixels), anti-aliased over one pixel; paint(x, y) gives the colour.
    template <class Sdf, class Paint>
    void fill(float x0, float y0, float x1, float y1, Sdf&& sdf, Paint&& paint, float alpha = 1.f) {
        const int ix0 = std::max(clip_.x, static_cast<int>(std::floor(x0 - 1)));
        const int iy0 = std::max(clip_.y, static_cast<int>(std::floor(y0 - 1)));
        const int ix1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(x1 + 1)));
        const int iy1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(y1 + 1)));
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                const V2 p{x + 0.5f, y + 0.5f};
                const float cover = std::clamp(0.5f - sdf(p), 0.f, 1.f);
                if (cover > 0) blend(x, y, paint(p), cover * alpha);
            }
    }

    void blend(int x, int y, Rgb c, float a) {
        if (x < clip_.x || y < clip_.y || x >= clip_.x + clip_.w || y >= clip_.y + clip_.h || a <= 0) return;
        float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }

    static unsigned char toByte(float v) {
        return static_cast<unsigned char>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
    }

    Bytes pixels(int channels, Rgb under) const {
        Bytes out(static_cast<size_t>(w_) * h_ * channels);
        for (size_t i = 0, n = static_cast<size_t>(w_) * h_; i < n; ++i) {
            const float* p = &px_[i * 4];
            const float a = p[3];
            float rgb[3];
            if (channels == 4) {
                const float inv = a > 0 ? 1 / a : 0.f;
                for (int k = 0; k < 3; ++k) rgb[k] = p[k] * inv;
            } else {
                rgb[0] = p[0] + under.r * (1 - a), rgb[1] = p[1] + under.g * (1 - a),
                rgb[2] = p[2] + under.b * (1 - a);
            }
            for (int k = 0; k < 3; ++k) out[i * channels + k] = toByte(rgb[k]);
            if (channels == 4) out[i * 4 + 3] = toByte(a);
        }
        return out;
    }

  private:
    int w_, h_;
    std::vector<float> px_;
    Region clip_;
};

// Signed distance fields (pixels; negative inside).
float sdEllipse(V2 p, V2 c, V2 r) {
    const V2 d = p - c;
    const float k0 = std::sqrt((d.x / r.x) * (d.x / r.x) + (d.y / r.y) * (d.y / r.y));
    const float k1 =
        std::sqrt((d.x / (r.x * r.x)) * (d.x / (r.x * r.x)) + (d.y / (r.y * r.y)) * (d.y / (r.y * r.y)));
    if (k1 < 1e-6f) return -std::min(r.x, r.y);
    return k0 * (k0 - 1) / k1;
}

float sdRoundBox(V2 p, V2 c, V2 half, float radius) {
    radius = std::min({radius, half.x, half.y});
    const float qx = std::fabs(p.x - c.x) - (half.x - radius);
    const float qy = std::fabs(p.y - c.y) - (half.y - radius);
    const float outside =
        std::sqrt(std::max(qx, 0.f) * std::max(qx, 0.f) + std::max(qy, 0.f) * std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

float sdSegment(V2 p, V2 a, V2 b, float radius) {
    const V2 pa = p - a, ba = b - a;
    const float h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-6f), 0.f, 1.f);
    return length(pa - ba * h) - radius;
}

float sdPolygon(V2 p, const std::vector<V2>& v) {
    float d = dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const V2 e = v[j] - v[i], w = p - v[i];
        const V2 b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.f, 1.f);
        d = std::min(d, dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

auto solid(Rgb c) {
    return [c](V2) { return c; };
}

void ellipse(Canvas& cv, V2 c, V2 r, Rgb col, float alpha = 1) {
    cv.fill(
        c.x - r.x, c.y - r.y, c.x + r.x, c.y + r.y, [&](V2 p) { return sdEllipse(p, c, r); }, solid(col),
        alpha);
}

void roundBox(Canvas& cv, V2 c, V2 half, float radius, Rgb col, float alpha = 1) {
    cv.fill(
        c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y,
        [&](V2 p) { return sdRoundBox(p, c, half, radius); }, solid(col), alpha);
}

void capsule(Canvas& cv, V2 a, V2 b, float radius, Rgb col, float alpha = 1) {
    cv.fill(
        std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
        std::max(a.y, b.y) + radius, [&](V2 p) { return sdSegment(p, a, b, radius); }, solid(col), alpha);
}

void polygon(Canvas& cv, const std::vector<V2>& v, Rgb col, float alpha = 1) {
    float x0 = v[0].x, y0 = v[0].y, x1 = x0, y1 = y0;
    for (const V2& q : v) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    cv.fill(
        x0, y0, x1, y1, [&](V2 p) { return sdPolygon(p, v); }, solid(col), alpha);
}

// A filled ellipse with a darker rim and a soft highlight: buttons, coins, blobs.
void shinyEllipse(Canvas& cv, V2 c, V2 r, const Look& look) {
    const float rim = std::max(1.5f, 0.07f * std::min(r.x, r.y));
    ellipse(cv, c, r, look.rim);
    ellipse(cv, c, {r.x - rim, r.y - rim}, look.fill);
    ellipse(cv, {c.x - 0.25f * r.x, c.y - 0.35f * r.y}, {0.45f * r.x, 0.28f * r.y}, look.light, 0.55f);
}

// ---------------------------------------------------------------------------------------
// Labels

class LabelFont {
  public:
    bool load(const char* path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) return false;
        stbtt_GetFontVMetrics(&info_, &ascent_, &descent_, &gap_);
        return true;
    }

    // Width in pixels of a line at a pixel height.
    float width(const std::string& s, float px) const {
        const float scale = stbtt_ScaleForPixelHeight(&info_, px);
        float w = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&info_, s[i], &adv, &lsb);
            w += adv * scale;
            if (i + 1 < s.size()) w += stbtt_GetCodepointKernAdvance(&info_, s[i], s[i + 1]) * scale;
        }
        return w;
    }

    // Adds the coverage of one line into mask (mw x mh), baseline at (x, baseline).
    void render(const std::string& s, float px, float x, float baseline, std::vector<float>& mask, int mw,
                int mh) const {
        const float scale = stbtt_ScaleForPixelHeight(&info_, px);
        std::vector<unsigned char> glyph;
        for (size_t i = 0; i < s.size(); ++i) {
            const float fx = std::floor(x);
            int x0, y0, x1, y1;
            stbtt_GetCodepointBitmapBoxSubpixel(&info_, s[i], scale, scale, x - fx, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                glyph.assign(static_cast<size_t>(gw) * gh, 0);
                stbtt_MakeCodepointBitmapSubpixel(&info_, glyph.data(), gw, gh, gw, scale, scale, x - fx, 0,
                                                  s[i]);
                const int ox = static_cast<int>(fx) + x0, oy = static_cast<int>(std::lround(baseline)) + y0;
                for (int gy = 0; gy < gh; ++gy)
                    for (int gx = 0; gx < gw; ++gx) {
                        const int mx = ox + gx, my = oy + gy;
                        if (mx < 0 || my < 0 || mx >= mw || my >= mh) continue;
                        float& m = mask[static_cast<size_t>(my) * mw + mx];
                        m = std::max(m, glyph[static_cast<size_t>(gy) * gw + gx] / 255.f);
                    }
            }
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&info_, s[i], &adv, &lsb);
            x += adv * scale;
            if (i + 1 < s.size()) x += stbtt_GetCodepointKernAdvance(&info_, s[i], s[i + 1]) * scale;
        }
    }

    float ascentAt(float px) const { return ascent_ * stbtt_ScaleForPixelHeight(&info_, px); }

  private:
    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
    int ascent_ = 0, descent_ = 0, gap_ = 0;
};

// The ways to cut a name into one to three lines, breaking after underscores.
std::vector<std::vector<std::string>> lineChoices(const std::string& s) {
    std::vector<size_t> cuts;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '_' && i > 0) cuts.push_back(i + 1);
    std::vector<std::vector<std::string>> out{{s}};
    for (size_t a = 0; a < cuts.size(); ++a) {
        out.push_back({s.substr(0, cuts[a]), s.substr(cuts[a])});
        for (size_t b = a + 1; b < cuts.size(); ++b)
            out.push_back({s.substr(0, cuts[a]), s.substr(cuts[a], cuts[b] - cuts[a]), s.substr(cuts[b])});
    }
    return out;
}

constexpr float kLineHeight = 1.08f;
constexpr float kMinLabelPx = 9.f;

// Writes text as large as fits the box (up to maxPx), outlined so it reads on any colour.
void drawLabel(Canvas& cv, const LabelFont& font, const std::string& text, BoxF box, float maxPx, Rgb colour,
               Rgb outline) {
    if (box.w < 4 || box.h < 4) return;
    std::vector<std::string> best;
    float bestPx = 0;
    for (const auto& lines : lineChoices(text)) {
        float widest = 0;
        for (const auto& l : lines) widest = std::max(widest, font.width(l, 100.f) / 100.f);
        const float px =
            std::min({maxPx, box.h / (lines.size() * kLineHeight), box.w / std::max(widest, 0.01f)});
        if (px > bestPx * 1.08f) bestPx = px, best = lines;
    }
    if (bestPx < kMinLabelPx) return;
    const float ring = std::max(1.f, bestPx / 11.f);
    const int pad = static_cast<int>(std::ceil(ring)) + 2;
    const int ox = static_cast<int>(std::floor(box.x)) - pad, oy = static_cast<int>(std::floor(box.y)) - pad;
    const int mw = static_cast<int>(std::ceil(box.w)) + 2 * pad,
              mh = static_cast<int>(std::ceil(box.h)) + 2 * pad;
    std::vector<float> mask(static_cast<size_t>(mw) * mh, 0.f);
    const float total = best.size() * bestPx * kLineHeight;
    float top = box.cy() - total / 2;
    for (const auto& l : best) {
        const float w = font.width(l, bestPx);
        font.render(l, bestPx, box.cx() - w / 2 - ox, top + font.ascentAt(bestPx) - oy, mask, mw, mh);
        top += bestPx * kLineHeight;
    }
    // The outline is the text grown by a small disc.
    std::vector<float> grown(mask.size(), 0.f);
    const int ri = static_cast<int>(std::ceil(ring));
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
            float m = 0;
            for (int dy = -ri; dy <= ri; ++dy)
                for (int dx = -ri; dx <= ri; ++dx) {
                    if (dx * dx + dy * dy > ring * ring + 0.5f) continue;
                    const int sx = x + dx, sy = y + dy;
                    if (sx >= 0 && sy >= 0 && sx < mw && sy < mh)
                        m = std::max(m, mask[static_cast<size_t>(sy) * mw + sx]);
                }
            grown[static_cast<size_t>(y) * mw + x] = m;
        }
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
            cv.blend(ox + x, oy + y, outline, grown[static_cast<size_t>(y) * mw + x]);
            cv.blend(ox + x, oy + y, colour, mask[static_cast<size_t>(y) * mw + x]);
        }
}

// ---------------------------------------------------------------------------------------
// Shapes

struct PaintJob {
    Canvas& cv;
    const PictureSpec& spec;
    const Look& look;
    const LabelFont& font;
    BoxF d; // where the drawing goes
    std::string label;

    void labelIn(BoxF box, float maxPx = 44.f) const {
        drawLabel(cv, font, label, box, maxPx, look.text, look.outline);
    }
};

BoxF inset(BoxF b, float m) {
    return {b.x + m, b.y + m, b.w - 2 * m, b.h - 2 * m};
}

void paintRect(const PaintJob& j) {
    const BoxF d = j.d;
    const Rgb top = lighter(j.look.fill, 0.4f), bottom = j.look.fill;
    j.cv.fill(
        d.x, d.y, d.x + d.w, d.y + d.h,
        [&](V2 p) {
            return sdRoundBox(p, {d.cx(), d.cy()}, {d.w / 2, d.h / 2}, 0);
        },
        [&](V2 p) { return mix(top, bottom, std::clamp((p.y - d.y) / d.h, 0.f, 1.f)); });
    // A few large soft circles, so screens do not look like flat test cards.
    Lcg rng(hashName(j.spec.name));
    for (int i = 0; i < 7; ++i) {
        const float r = rng.range(0.08f, 0.22f) * std::min(d.w, d.h) * 1.6f;
        ellipse(j.cv, {d.x + rng.next() * d.w, d.y + rng.next() * d.h}, {r, r}, lighter(j.look.fill, 0.6f),
                0.22f);
    }
    const float bandH = std::min(60.f, d.h * 0.5f);
    j.labelIn({d.x + d.w * 0.1f, d.cy() - bandH / 2, d.w * 0.8f, bandH}, 48.f);
}

void paintRound(const PaintJob& j) {
    const BoxF d = j.d;
    shinyEllipse(j.cv, {d.cx(), d.cy()}, {d.w / 2, d.h / 2}, j.look);
    j.labelIn({d.x + d.w * 0.15f, d.y + d.h * 0.27f, d.w * 0.7f, d.h * 0.46f});
}

void paintButton(const PaintJob& j) {
    const BoxF d = j.d;
    const float radius = 0.3f * std::min(d.w, d.h);
    const float rim = std::max(2.f, 0.06f * std::min(d.w, d.h));
    roundBox(j.cv, {d.cx(), d.cy()}, {d.w / 2, d.h / 2}, radius, j.look.rim);
    roundBox(j.cv, {d.cx(), d.cy()}, {d.w / 2 - rim, d.h / 2 - rim}, radius - rim, j.look.fill);
    roundBox(j.cv, {d.cx(), d.y + d.h * 0.3f}, {d.w / 2 - 2.5f * rim, d.h * 0.14f}, radius * 0.5f,
             j.look.light, 0.5f);
    j.labelIn({d.x + d.w * 0.08f, d.y + d.h * 0.22f, d.w * 0.84f, d.h * 0.56f});
}

void paintPanel(const PaintJob& j) {
    const BoxF d = j.d;
    const float m = std::min(d.w, d.h);
    const float radius = std::max(8.f, 0.08f * m), border = std::max(3.f, 0.025f * m);
    const Rgb top = lighter(j.look.fill, 0.25f), bottom = j.look.fill;
    roundBox(j.cv, {d.cx(), d.cy()}, {d.w / 2, d.h / 2}, radius, j.look.rim);
    j.cv.fill(
        d.x, d.y, d.x + d.w, d.y + d.h,
        [&](V2 p) {
            return sdRoundBox(p, {d.cx(), d.cy()}, {d.w / 2 - border, d.h / 2 - border}, radius - border);
        },
        [&](V2 p) { return mix(top, bottom, std::clamp((p.y - d.y) / d.h, 0.f, 1.f)); });
    // The name goes in the top band, out of the way of what the game writes on the panel.
    const float band = std::min(d.h * 0.22f, 56.f);
    j.labelIn({d.x + d.w * 0.06f, d.y + border + d.h * 0.02f, d.w * 0.88f, band});
}

void paintFrame(const PaintJob& j) {
    const BoxF d = j.d;
    const float t = std::max(12.f, 0.07f * std::min(d.w, d.h));
    const float radius = std::max(10.f, 0.08f * std::min(d.w, d.h));
    const V2 c{d.cx(), d.cy()};
    j.cv.fill(
        d.x, d.y, d.x + d.w, d.y + d.h,
        [&](V2 p) {
            const float outer = sdRoundBox(p, c, {d.w / 2, d.h / 2}, radius);
            return std::max(outer, -(outer + t));
        },
        solid(j.look.rim));
    j.cv.fill(
        d.x, d.y, d.x + d.w, d.y + d.h,
        [&](V2 p) {
            const float outer = sdRoundBox(p, c, {d.w / 2 - t * 0.2f, d.h / 2 - t * 0.2f}, radius);
            return std::max(outer, -(outer + t * 0.6f));
        },
        solid(j.look.fill));
    j.labelIn({d.x + t, d.y + 1, d.w - 2 * t, t - 2});
}

void paintLong(const PaintJob& j) {
    const BoxF d = j.d;
    const bool upright = d.h >= d.w;
    const float thick = 0.72f * std::min(d.w, d.h), r = thick / 2;
    const V2 a = upright ? V2{d.cx(), d.y + r} : V2{d.x + r, d.cy()};
    const V2 b = upright ? V2{d.cx(), d.y + d.h - r} : V2{d.x + d.w - r, d.cy()};
    const float rim = std::max(1.5f, 0.08f * thick);
    capsule(j.cv, a, b, r, j.look.rim);
    capsule(j.cv, a, b, r - rim, j.look.fill);
    capsule(j.cv, a + V2{-0.3f * r, 0} * (upright ? 1.f : 0.f) + V2{0, -0.3f * r} * (upright ? 0.f : 1.f),
            b + V2{-0.3f * r, 0} * (upright ? 1.f : 0.f) + V2{0, -0.3f * r} * (upright ? 0.f : 1.f),
            r * 0.22f, j.look.light, 0.6f);
    // The working end is the top (or left) end.
    ellipse(j.cv, a, {r * 0.55f, r * 0.55f}, j.look.rim);
    const float len = length(b - a);
    if (upright)
        j.labelIn({d.cx() - thick * 0.42f, d.cy() - len * 0.3f, thick * 0.84f, len * 0.6f}, 36.f);
    else
        j.labelIn({d.cx() - len * 0.35f, d.cy() - thick * 0.3f, len * 0.7f, thick * 0.6f}, 36.f);
}

// A tool seen at an angle: its tip at the top-left of the region, its handle at the
// bottom-right. The scenes rely on where the tip is (see the manifest's notes).
void paintNeedle(const PaintJob& j) {
    const BoxF d = j.d;
    const float t = 0.16f * std::min(j.spec.w, j.spec.h), tipR = 0.8f * t;
    const V2 a{d.x + tipR, d.y + tipR}, b{d.x + d.w - t / 2, d.y + d.h - t / 2};
    capsule(j.cv, a, b, t / 2, j.look.rim);
    capsule(j.cv, a, b, t / 2 - std::max(1.5f, t * 0.12f), j.look.fill);
    ellipse(j.cv, a, {tipR, tipR}, j.look.rim);
    ellipse(j.cv, a, {tipR * 0.82f, tipR * 0.82f}, lighter(j.look.fill, 0.55f));
    const V2 mid = a + (b - a) * 0.62f;
    j.labelIn({std::max(d.x, mid.x - d.w * 0.45f), mid.y - d.h * 0.09f, d.w * 0.9f, d.h * 0.18f}, 32.f);
}

enum class Figure { Girl, GirlClosed, Body, Bust };

// The girls: the face sits where the scenes' eye, lip and hair overlays are drawn; the
// manifest's overlay regions are worked out from the same proportions (head radius r is a
// quarter of the region width for a full figure, 0.36 of it for a bust; head centre 1.35 r
// below the region top; eyes 0.4 r either side, 0.15 r above the head centre).
void paintFigure(const PaintJob& j, Figure kind) {
    const BoxF d = j.d;
    Canvas& cv = j.cv;
    const bool bust = kind == Figure::Bust;
    const bool face = kind == Figure::Girl || kind == Figure::GirlClosed;
    const float r = (bust ? 0.36f : 0.25f) * d.w;
    const float cx = d.cx(), cy = d.y + 1.35f * r, shoulder = cy + 1.25f * r, bottom = d.y + d.h;
    const Rgb skin = families().at("skin"), skinShade = darker(skin, 0.08f), hair = families().at("hair");
    const Rgb cloth = j.look.fill, clothDark = j.look.rim;

    ellipse(cv, {cx, cy + 0.05f * r}, {1.18f * r, 1.25f * r}, hair);
    if (face) roundBox(cv, {cx, cy + 0.9f * r}, {1.12f * r, 0.9f * r}, 0.5f * r, hair);
    if (!bust) {
        const float rest = bottom - shoulder;
        const float waist = shoulder + 0.33f * rest, hem = shoulder + 0.62f * rest;
        for (float side : {-1.f, 1.f}) {
            capsule(cv, {cx + side * 0.42f * r, hem - 0.2f * r}, {cx + side * 0.5f * r, bottom - 0.35f * r},
                    0.19f * r, skin);
            ellipse(cv, {cx + side * 0.55f * r, bottom - 0.2f * r}, {0.3f * r, 0.18f * r},
                    face ? clothDark : skinShade);
            capsule(cv, {cx + side * 1.0f * r, shoulder + 0.25f * r},
                    {cx + side * 1.32f * r, shoulder + 0.45f * rest}, 0.17f * r, skin);
        }
        polygon(cv,
                {{cx - 1.0f * r, shoulder},
                 {cx + 1.0f * r, shoulder},
                 {cx + 0.68f * r, waist},
                 {cx - 0.68f * r, waist}},
                cloth);
        polygon(cv,
                {{cx - 0.68f * r, waist - 1},
                 {cx + 0.68f * r, waist - 1},
                 {cx + 1.35f * r, hem},
                 {cx - 1.35f * r, hem}},
                cloth);
        polygon(cv,
                {{cx - 1.3f * r, hem - 0.12f * r},
                 {cx + 1.3f * r, hem - 0.12f * r},
                 {cx + 1.35f * r, hem},
                 {cx - 1.35f * r, hem}},
                clothDark);
    } else {
        const float half = d.w / 2 - 1;
        roundBox(cv, {cx, (shoulder + bottom + r) / 2}, {half, (bottom + r - shoulder) / 2}, 0.7f * r, cloth);
    }
    const float neckTop = cy + 0.75f * r, neckBottom = shoulder + 0.2f * r;
    roundBox(cv, {cx, (neckTop + neckBottom) / 2}, {0.3f * r, (neckBottom - neckTop) / 2}, 0.1f * r,
             skinShade);
    ellipse(cv, {cx, cy}, {r, 1.08f * r}, skin);
    if (face) {
        ellipse(cv, {cx, cy - 0.72f * r}, {1.02f * r, 0.42f * r}, hair);
        const Rgb brow = families().at("brow");
        for (float side : {-1.f, 1.f}) {
            const V2 eye{cx + side * 0.4f * r, cy - 0.15f * r};
            if (kind == Figure::Girl) {
                ellipse(cv, eye, {0.2f * r, 0.13f * r}, {1, 1, 1});
                ellipse(cv, eye, {0.1f * r, 0.1f * r}, families().at("eye"));
                ellipse(cv, eye, {0.05f * r, 0.05f * r}, {0.05f, 0.05f, 0.08f});
                ellipse(cv, eye + V2{0.04f * r, -0.04f * r}, {0.025f * r, 0.025f * r}, {1, 1, 1});
            } else {
                capsule(cv, eye + V2{-0.17f * r, 0}, eye + V2{0.17f * r, 0}, 0.035f * r, brow);
            }
            capsule(cv, {eye.x - 0.16f * r, cy - 0.4f * r}, {eye.x + 0.16f * r, cy - 0.42f * r}, 0.04f * r,
                    brow);
            ellipse(cv, {cx + side * 0.58f * r, cy + 0.22f * r}, {0.15f * r, 0.08f * r},
                    rgb255(246, 150, 160), 0.6f);
        }
        ellipse(cv, {cx, cy + 0.5f * r}, {0.17f * r, 0.065f * r}, families().at("lips"));
    }
    j.labelIn({d.x + d.w * 0.05f, bottom - d.h * 0.14f, d.w * 0.9f, d.h * 0.1f}, 36.f);
}

void paintOverlay(const PaintJob& j) {
    const BoxF d = j.d;
    const V2 c{d.cx(), d.cy()}, r{d.w / 2, d.h / 2};
    const float rim = std::max(1.f, 0.05f * std::min(r.x, r.y));
    ellipse(j.cv, c, r, j.look.rim);
    ellipse(j.cv, c, {r.x - rim, r.y - rim}, j.look.fill);
    ellipse(j.cv, {c.x, c.y - 0.25f * r.y}, {0.6f * r.x, 0.3f * r.y}, j.look.light, 0.35f);
    j.labelIn({d.x + d.w * 0.15f, d.y + d.h * 0.28f, d.w * 0.7f, d.h * 0.44f}, 36.f);
}

// Two matching parts side by side (shoes, arms, glasses, cheeks, curtains): each is an
// ellipse 0.3 of the region wide, centred at 0.15 and 0.85 of its width.
void paintPair(const PaintJob& j, bool eyes) {
    const BoxF d = j.d;
    const V2 r{0.15f * d.w, d.h / 2};
    for (float fx : {0.15f, 0.85f}) {
        const V2 c{d.x + fx * d.w, d.cy()};
        if (eyes) {
            ellipse(j.cv, c, r, darker(j.look.fill, 0.5f));
            const float rim = std::max(1.f, 0.08f * std::min(r.x, r.y));
            ellipse(j.cv, c, {r.x - rim, r.y - rim}, {1, 1, 1});
            const float iris = 0.8f * std::min(r.x, r.y);
            ellipse(j.cv, c, {iris, iris}, j.look.fill);
            ellipse(j.cv, c, {iris * 0.5f, iris * 0.5f}, darker(j.look.fill, 0.8f));
            ellipse(j.cv, c + V2{iris * 0.35f, -iris * 0.35f}, {iris * 0.22f, iris * 0.22f}, {1, 1, 1});
        } else {
            const float rim = std::max(1.f, 0.06f * std::min(r.x, r.y));
            ellipse(j.cv, c, r, j.look.rim);
            ellipse(j.cv, c, {r.x - rim, r.y - rim}, j.look.fill);
            ellipse(j.cv, c + V2{0, -0.3f * r.y}, {0.55f * r.x, 0.3f * r.y}, j.look.light, 0.4f);
        }
    }
    // The name goes in the gap, so it does not cover the parts themselves.
    j.labelIn({d.x + d.w * 0.31f, d.y, d.w * 0.38f, d.h}, 28.f);
}

// Arms hanging from the shoulders (the region's top corners, inset) to the hands (its
// bottom corners), the way the full figure draws its own.
void paintArms(const PaintJob& j) {
    const BoxF d = j.d;
    const float r = 0.06f * d.w;
    for (float side : {-1.f, 1.f}) {
        const V2 top{d.cx() + side * (d.w / 2 - 0.14f * d.w), d.y + r};
        const V2 hand{d.cx() + side * (d.w / 2 - r), d.y + d.h - r};
        capsule(j.cv, top, hand, r, j.look.rim);
        capsule(j.cv, top, hand, r - std::max(1.f, 0.1f * r), j.look.fill);
    }
    j.labelIn({d.x + 0.25f * d.w, d.y + 0.4f * d.h, 0.5f * d.w, 0.2f * d.h}, 30.f);
}

void paintDots(const PaintJob& j) {
    const BoxF d = j.d;
    Lcg rng(hashName(j.spec.name));
    const float base = 0.07f * std::min(d.w, d.h);
    const int count = static_cast<int>(d.w * d.h / (base * base * 14));
    for (int i = 0; i < count; ++i) {
        // Points spread over the ellipse inscribed in the region.
        const float ang = rng.next() * 6.2831853f, rad = std::sqrt(rng.next()) * 0.88f;
        const float rr = base * rng.range(0.6f, 1.3f);
        const V2 c{d.cx() + std::cos(ang) * rad * (d.w / 2 - rr),
                   d.cy() + std::sin(ang) * rad * (d.h / 2 - rr)};
        ellipse(j.cv, c, {rr, rr}, j.look.rim);
        ellipse(j.cv, c, {rr * 0.8f, rr * 0.8f}, j.look.fill);
        ellipse(j.cv, c + V2{-rr * 0.3f, -rr * 0.3f}, {rr * 0.25f, rr * 0.25f}, {1, 1, 1}, 0.8f);
    }
    j.labelIn({d.x + d.w * 0.1f, d.cy() - d.h * 0.12f, d.w * 0.8f, d.h * 0.24f}, 30.f);
}

void paintDress(const PaintJob& j) {
    const BoxF d = j.d;
    const float cx = d.cx();
    const float bodiceBottom = d.y + 0.36f * d.h;
    // Straps, bodice and a flared skirt.
    for (float side : {-1.f, 1.f})
        capsule(j.cv, {cx + side * 0.2f * d.w, d.y + 0.02f * d.h},
                {cx + side * 0.24f * d.w, d.y + 0.12f * d.h}, 0.025f * d.w, j.look.rim);
    polygon(j.cv,
            {{cx - 0.29f * d.w, d.y + 0.08f * d.h},
             {cx + 0.29f * d.w, d.y + 0.08f * d.h},
             {cx + 0.2f * d.w, bodiceBottom},
             {cx - 0.2f * d.w, bodiceBottom}},
            j.look.rim);
    polygon(j.cv,
            {{cx - 0.27f * d.w, d.y + 0.09f * d.h},
             {cx + 0.27f * d.w, d.y + 0.09f * d.h},
             {cx + 0.19f * d.w, bodiceBottom},
             {cx - 0.19f * d.w, bodiceBottom}},
            j.look.fill);
    polygon(j.cv,
            {{cx - 0.2f * d.w, bodiceBottom - 1},
             {cx + 0.2f * d.w, bodiceBottom - 1},
             {cx + 0.5f * d.w, d.y + d.h},
             {cx - 0.5f * d.w, d.y + d.h}},
            j.look.rim);
    polygon(j.cv,
            {{cx - 0.18f * d.w, bodiceBottom - 1},
             {cx + 0.18f * d.w, bodiceBottom - 1},
             {cx + 0.47f * d.w, d.y + d.h - 0.015f * d.h},
             {cx - 0.47f * d.w, d.y + d.h - 0.015f * d.h}},
            j.look.fill);
    roundBox(j.cv, {cx, bodiceBottom}, {0.21f * d.w, 0.018f * d.h}, 0.01f * d.h, j.look.light);
    j.labelIn({d.x + d.w * 0.18f, d.y + d.h * 0.56f, d.w * 0.64f, d.h * 0.2f}, 40.f);
}

void paintFish(const PaintJob& j, bool facingLeft) {
    const BoxF d = j.d;
    // Drawn facing right, mirrored about the region's centre when it faces left.
    auto at = [&](float fx, float fy) {
        const float x = facingLeft ? 1 - fx : fx;
        return V2{d.x + x * d.w, d.y + fy * d.h};
    };
    polygon(j.cv,
            facingLeft ? std::vector<V2>{at(0.28f, 0.5f), at(0.0f, 0.1f), at(0.0f, 0.9f)}
                       : std::vector<V2>{at(0.0f, 0.1f), at(0.28f, 0.5f), at(0.0f, 0.9f)},
            j.look.rim);
    const V2 body = at(0.6f, 0.5f);
    shinyEllipse(j.cv, body, {0.4f * d.w, 0.46f * d.h}, j.look);
    ellipse(j.cv, at(0.52f, 0.2f), {0.12f * d.w, 0.09f * d.h}, j.look.rim, 0.8f);
    const V2 eye = at(0.82f, 0.4f);
    const float er = 0.12f * std::min(d.w, d.h);
    ellipse(j.cv, eye, {er, er}, {1, 1, 1});
    ellipse(j.cv, eye, {er * 0.55f, er * 0.55f}, {0.05f, 0.05f, 0.1f});
    const float lx = facingLeft ? d.x + d.w * 0.25f : d.x + d.w * 0.3f;
    j.labelIn({lx, d.y + d.h * 0.55f, d.w * 0.45f, d.h * 0.3f}, 28.f);
}

void paintCross(const PaintJob& j) {
    const BoxF d = j.d;
    const V2 c{d.cx(), d.cy()};
    shinyEllipse(j.cv, c, {d.w / 2, d.h / 2}, j.look);
    const float arm = 0.24f * std::min(d.w, d.h), t = 0.07f * std::min(d.w, d.h);
    capsule(j.cv, c + V2{-arm, -arm}, c + V2{arm, arm}, t, {1, 1, 1});
    capsule(j.cv, c + V2{-arm, arm}, c + V2{arm, -arm}, t, {1, 1, 1});
    j.labelIn({d.x + d.w * 0.22f, d.y + d.h * 0.77f, d.w * 0.56f, d.h * 0.11f}, 1000.f);
}

void paintText(const PaintJob& j) {
    const BoxF d = j.d;
    const float radius = 0.45f * d.h;
    roundBox(j.cv, {d.cx(), d.cy()}, {d.w / 2, d.h / 2}, radius, j.look.rim);
    roundBox(j.cv, {d.cx(), d.cy()}, {d.w / 2 - 4, d.h / 2 - 4}, radius - 4, j.look.fill);
    drawLabel(j.cv, j.font, j.label, inset(d, std::max(6.f, d.h * 0.1f)), 1000.f, j.look.text,
              j.look.outline);
}

void paintSoft(const PaintJob& j) {
    const BoxF d = j.d;
    const V2 c{d.cx(), d.cy()};
    const float rad = std::min(d.w, d.h) / 2;
    // Bright centre fading to nothing: the usual round particle.
    for (int y = static_cast<int>(d.y); y < static_cast<int>(d.y + d.h); ++y)
        for (int x = static_cast<int>(d.x); x < static_cast<int>(d.x + d.w); ++x) {
            const float t = std::clamp(1 - length(V2{x + 0.5f, y + 0.5f} - c) / rad, 0.f, 1.f);
            j.cv.blend(x, y, j.look.fill, t * t * (3 - 2 * t));
        }
}

void paintDim(const PaintJob& j) {
    roundBox(j.cv, {j.d.cx(), j.d.cy()}, {j.d.w / 2, j.d.h / 2}, 0, j.look.fill);
}

// Every shape a manifest line may name.
const std::map<std::string, void (*)(const PaintJob&)>& painters() {
    static const std::map<std::string, void (*)(const PaintJob&)> table = {
        {"rect", paintRect},
        {"round", paintRound},
        {"button", paintButton},
        {"panel", paintPanel},
        {"frame", paintFrame},
        {"long", paintLong},
        {"needle", paintNeedle},
        {"girl", [](const PaintJob& j) { paintFigure(j, Figure::Girl); }},
        {"girl_closed", [](const PaintJob& j) { paintFigure(j, Figure::GirlClosed); }},
        {"body", [](const PaintJob& j) { paintFigure(j, Figure::Body); }},
        {"bust", [](const PaintJob& j) { paintFigure(j, Figure::Bust); }},
        {"overlay", paintOverlay},
        {"pair", [](const PaintJob& j) { paintPair(j, false); }},
        {"eyes", [](const PaintJob& j) { paintPair(j, true); }},
        {"arms", paintArms},
        {"dots", paintDots},
        {"dress", paintDress},
        {"fish", [](const PaintJob& j) { paintFish(j, false); }},
        {"fishleft", [](const PaintJob& j) { paintFish(j, true); }},
        {"cross", paintCross},
        {"text", paintText},
        {"dim", paintDim},
        {"soft", paintSoft},
    };
    return table;
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + size);
}

Bytes makePicture(const PictureSpec& spec, const LabelFont& font) {
    Canvas cv(spec.w, spec.h);
    const Look look = lookFor(spec.family, spec.name);
    BoxF d;
    if (spec.region) {
        d = {static_cast<float>(spec.region->x), static_cast<float>(spec.region->y),
             static_cast<float>(spec.region->w), static_cast<float>(spec.region->h)};
        cv.setClip(*spec.region);
    } else if (spec.shape == "rect" || spec.shape == "dim" || spec.shape == "soft") {
        d = {0, 0, static_cast<float>(spec.w), static_cast<float>(spec.h)};
    } else {
        // A transparent margin around sprites, as real art has.
        const float m = std::max(2.f, std::round(0.04f * std::min(spec.w, spec.h)));
        d = {m, m, spec.w - 2 * m, spec.h - 2 * m};
        cv.setClip({static_cast<int>(m), static_cast<int>(m), spec.w - 2 * static_cast<int>(m),
                    spec.h - 2 * static_cast<int>(m)});
    }
    const PaintJob job{cv, spec, look, font, d, baseName(spec.name)};
    painters().at(spec.shape)(job);

    Bytes out;
    if (extensionOf(spec.name) == ".jpg") {
        const Bytes rgb = cv.pixels(3, look.fill);
        stbi_write_jpg_to_func(appendBytes, &out, spec.w, spec.h, 3, rgb.data(), 90);
    } else {
        const Bytes rgba = cv.pixels(4, {});
        stbi_write_png_to_func(appendBytes, &out, spec.w, spec.h, 4, rgba.data(), spec.w * 4);
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Particle property lists

std::string formatNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

Bytes makeParticle(const ParticleSpec& spec) {
    std::map<std::string, double> values = particleDefaults();
    for (const auto& [k, v] : spec.values) values[k] = v;
    if (!spec.values.count("emissionRate"))
        values["emissionRate"] = values["maxParticles"] / std::max(values["particleLifespan"], 0.01);
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n";
    std::map<std::string, std::string> all;
    for (const auto& [k, v] : values) {
        const bool integer = kIntegerKeys.count(k) > 0;
        all[k] = integer ? "<integer>" + std::to_string(std::lround(v)) + "</integer>"
                         : "<real>" + formatNumber(v) + "</real>";
    }
    // Textures sit beside their particle file; the name is relative to it.
    all["textureFileName"] = "<string>" + fs::path(spec.texture).filename().string() + "</string>";
    for (const auto& [k, v] : all) x << "    <key>" << k << "</key>\n    " << v << "\n";
    x << "</dict>\n</plist>\n";
    const std::string s = x.str();
    return Bytes(s.begin(), s.end());
}

// ---------------------------------------------------------------------------------------
// Sounds: short synthesized tones written as 16-bit mono WAV (players recognise the data
// by its header, whatever the file's extension).

struct Synth {
    std::vector<float> s;
    explicit Synth(float seconds) : s(static_cast<size_t>(seconds * kSampleRate), 0.f) {}

    // One note: waveform 0 sine, 1 triangle, 2 soft square, 3 saw; attack/decay envelope.
    void note(float start, float dur, float freq, float amp, int wave, float decay = 4.f, float glide = 0.f) {
        const size_t a = static_cast<size_t>(start * kSampleRate);
        const size_t n = static_cast<size_t>(dur * kSampleRate);
        double phase = 0;
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            const float f = freq * (1 + glide * t / dur);
            phase += f / kSampleRate;
            const float ph = static_cast<float>(phase - std::floor(phase));
            float v;
            switch (wave) {
            case 1:
                v = 4 * std::fabs(ph - 0.5f) - 1;
                break;
            case 2:
                v = std::tanh(4 * std::sin(6.2831853f * ph)) * 0.7f;
                break;
            case 3:
                v = 2 * ph - 1;
                break;
            default:
                v = std::sin(6.2831853f * ph);
            }
            const float attack = std::min(1.f, t / 0.005f);
            const float release = std::min(1.f, (dur - t) / 0.02f);
            s[a + i] += v * amp * attack * release * std::exp(-decay * t);
        }
    }

    // Filtered noise: lowpass coefficient k (0..1, higher is brighter); highpass when hp.
    void noise(float start, float dur, float amp, float k, bool hp, uint32_t seed, float tremolo = 0) {
        Lcg rng(seed);
        const size_t a = static_cast<size_t>(start * kSampleRate);
        const size_t n = static_cast<size_t>(dur * kSampleRate);
        float lp = 0;
        for (size_t i = 0; i < n && a + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            const float w = rng.next() * 2 - 1;
            lp += k * (w - lp);
            float v = hp ? w - lp : lp;
            if (tremolo > 0) v *= 0.6f + 0.4f * std::sin(6.2831853f * tremolo * t);
            s[a + i] += v * amp * std::sin(3.14159265f * t / dur);
        }
    }

    std::vector<int16_t> finish() const {
        float peak = 1e-6f;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        const float g = 0.7f / peak;
        std::vector<int16_t> out(s.size());
        for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<int16_t>(std::lround(s[i] * g * 32767));
        return out;
    }
};

float semitone(float base, int steps) {
    return base * std::pow(2.f, steps / 12.f);
}

std::vector<int16_t> synthesize(const SoundSpec& spec) {
    const uint32_t h = hashName(spec.name);
    const std::string& k = spec.kind;
    const int shift = static_cast<int>(h % 7); // each file of a kind sounds a little different
    if (k == "click") {
        Synth s(0.06f);
        s.note(0, 0.05f, semitone(1500, shift), 0.8f, 0, 60);
        s.noise(0, 0.02f, 0.3f, 0.5f, true, h);
        return s.finish();
    }
    if (k == "pop") {
        Synth s(0.16f);
        s.note(0, 0.15f, semitone(320, shift), 1, 0, 12, 2.2f);
        return s.finish();
    }
    if (k == "coin") {
        Synth s(0.4f);
        s.note(0, 0.08f, 988, 0.7f, 2, 2);
        s.note(0.08f, 0.3f, 1319, 0.7f, 2, 7);
        return s.finish();
    }
    if (k == "music") {
        // Four seconds that loop cleanly: I-vi-IV-V arpeggios over a soft bass.
        Synth s(4.f);
        const float root = semitone(261.63f, static_cast<int>(h % 5));
        const int chords[4][3] = {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}};
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int bar = 0; bar < 4; ++bar) {
            s.note(bar * 1.f, 0.98f, semitone(root / 2, chords[bar][0]), 0.35f, 0, 1.5f);
            for (int step = 0; step < 8; ++step) {
                const int pick = pattern[(step + static_cast<int>(h % 3)) % 8];
                s.note(bar + step * 0.125f, 0.12f, semitone(root, chords[bar][pick] + (step == 4 ? 12 : 0)),
                       0.22f, 1, 6);
            }
        }
        return s.finish();
    }
    if (k == "voice") {
        // A sung syllable: a gliding saw through two formant-like resonances.
        Synth raw(0.55f);
        const float f0 = 230 + shift * 28.f;
        raw.note(0, 0.5f, f0, 1, 3, 2.5f, 0.35f);
        std::vector<float> out(raw.s.size(), 0.f);
        for (float formant : {700.f + shift * 60, 1150.f + shift * 40}) {
            const float w = 6.2831853f * formant / kSampleRate, q = 0.94f;
            float y1 = 0, y2 = 0;
            for (size_t i = 0; i < raw.s.size(); ++i) {
                const float y = raw.s[i] * (1 - q) + 2 * q * std::cos(w) * y1 - q * q * y2;
                y2 = y1, y1 = y;
                out[i] += y;
            }
        }
        for (size_t i = 0; i < out.size(); ++i) raw.s[i] = out[i] + 0.15f * raw.s[i];
        return raw.finish();
    }
    if (k == "cheer") {
        Synth s(0.75f);
        const int steps[3] = {0, 4, 7};
        for (int i = 0; i < 3; ++i)
            s.note(i * 0.12f, 0.6f - i * 0.12f, semitone(523.25f, steps[i] + shift), 0.5f, 1, 4);
        s.noise(0, 0.4f, 0.12f, 0.3f, true, h);
        return s.finish();
    }
    if (k == "sparkle") {
        Synth s(0.6f);
        Lcg rng(h);
        for (int i = 0; i < 14; ++i) s.note(rng.range(0, 0.5f), 0.09f, rng.range(2000, 4200), 0.4f, 0, 30);
        return s.finish();
    }
    if (k == "fanfare") {
        Synth s(1.3f);
        const int steps[4] = {-5, 0, 4, 7};
        for (int i = 0; i < 4; ++i) s.note(i * 0.14f, 0.16f, semitone(523.25f, steps[i]), 0.45f, 2, 3);
        for (int st : {0, 4, 7, 12}) s.note(0.56f, 0.72f, semitone(523.25f, st), 0.25f, 1, 2);
        return s.finish();
    }
    if (k == "jingle") {
        Synth s(0.9f);
        const int tunes[3][4] = {{0, 4, 7, 12}, {7, 4, 9, 12}, {0, 7, 5, 9}};
        for (int i = 0; i < 4; ++i) s.note(i * 0.18f, 0.2f, semitone(587.33f, tunes[h % 3][i]), 0.5f, 1, 3);
        return s.finish();
    }
    if (k == "wrong") {
        Synth s(0.45f);
        s.note(0, 0.2f, 330, 0.6f, 2, 1);
        s.note(0.22f, 0.22f, 247, 0.6f, 2, 1);
        return s.finish();
    }
    if (k == "rub") {
        Synth s(0.3f);
        s.noise(0, 0.3f, 1, 0.12f + shift * 0.02f, false, h);
        return s.finish();
    }
    if (k == "water") {
        Synth s(0.6f);
        s.noise(0, 0.6f, 1, 0.45f, true, h, 17);
        return s.finish();
    }
    if (k == "steam") {
        Synth s(0.9f);
        s.noise(0, 0.9f, 1, 0.2f, true, h);
        return s.finish();
    }
    if (k == "dryer") {
        Synth s(1.f);
        s.noise(0, 1.f, 1, 0.25f, false, h);
        s.note(0, 1.f, 110, 0.15f, 3, 0);
        return s.finish();
    }
    // fail
    Synth s(1.f);
    const int steps[3] = {7, 6, 5};
    for (int i = 0; i < 3; ++i) s.note(i * 0.22f, 0.2f, semitone(261.63f, steps[i]), 0.5f, 3, 2);
    s.note(0.66f, 0.34f, semitone(261.63f, 4), 0.5f, 3, 2, -0.25f);
    return s.finish();
}

void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

Bytes makeWav(const std::vector<int16_t>& samples) {
    Bytes b;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + dataSize);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 1); // mono
    put32(b, kSampleRate);
    put32(b, kSampleRate * 2);
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataSize);
    for (int16_t v : samples) put16(b, static_cast<uint16_t>(v));
    return b;
}

// ---------------------------------------------------------------------------------------
// Files

bool readFile(const fs::path& p, Bytes& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

enum class Written { Unchanged, Written, Failed };

// Writes only when the bytes differ, through a temporary file so a reader never sees half.
Written writeIfChanged(const fs::path& p, const Bytes& bytes) {
    Bytes old;
    if (readFile(p, old) && old == bytes) return Written::Unchanged;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    const fs::path tmp = p.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return Written::Failed;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return Written::Failed;
    }
    fs::rename(tmp, p, ec);
    return ec ? Written::Failed : Written::Written;
}

struct Outcome {
    Written written = Written::Unchanged;
    bool fromArt = false;
    std::string message; // a warning or an error
};

Outcome produce(const Entry& e, const fs::path& outDir, const fs::path& artDir, const LabelFont& font) {
    const std::string& name = entryName(e);
    Outcome o;
    Bytes bytes;
    const fs::path art = artDir / name;
    if (fs::is_regular_file(art)) {
        o.fromArt = true;
        if (!readFile(art, bytes)) {
            o.written = Written::Failed;
            o.message = "cannot read " + art.string();
            return o;
        }
        if (const auto* p = std::get_if<PictureSpec>(&e.spec)) {
            int w = 0, h = 0, comp = 0;
            if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp))
                o.message = "warning: art/" + name + " is not a picture the engine can read";
            else if (w != p->w || h != p->h)
                o.message = "warning: art/" + name + " is " + std::to_string(w) + "x" + std::to_string(h) +
                            ", the manifest says " + std::to_string(p->w) + "x" + std::to_string(p->h) +
                            " (hit boxes follow the picture: update the manifest line " +
                            std::to_string(e.line) + ")";
        }
    } else if (const auto* p = std::get_if<PictureSpec>(&e.spec)) {
        bytes = makePicture(*p, font);
    } else if (const auto* q = std::get_if<ParticleSpec>(&e.spec)) {
        bytes = makeParticle(*q);
    } else if (const auto* f = std::get_if<FontSpec>(&e.spec)) {
        const char* source = extensionOf(f->name) == ".otf" ? kOtfFont : kTtfFont;
        if (!readFile(source, bytes)) {
            o.written = Written::Failed;
            o.message = std::string("cannot read ") + source +
                        " (Debian packages fonts-comic-neue, fonts-dejavu-core)";
            return o;
        }
    } else if (const auto* s = std::get_if<SoundSpec>(&e.spec)) {
        bytes = makeWav(synthesize(*s));
    }
    o.written = writeIfChanged(outDir / name, bytes);
    if (o.written == Written::Failed) o.message = "cannot write " + (outDir / name).string();
    return o;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: generate_assets MANIFEST OUTDIR\n";
        return 2;
    }
    const fs::path manifestPath = argv[1], outDir = argv[2];
    const fs::path artDir = manifestPath.parent_path() / "art";

    std::vector<Entry> entries;
    ManifestReader reader(manifestPath.string());
    if (!reader.read(entries)) return 2;
    for (const Entry& e : entries)
        if (const auto* p = std::get_if<PictureSpec>(&e.spec); p && !knownFamily(p->family)) {
            std::cerr << manifestPath.string() << ":" << e.line << ": unknown family '" << p->family << "'\n";
            return 2;
        }

    // Flat-colour art compresses best unfiltered, and it is the fastest to write.
    stbi_write_force_png_filter = 0;

    LabelFont font;
    if (!font.load(kLabelFont)) {
        std::cerr << "cannot load " << kLabelFont << " (Debian package fonts-dejavu-core)\n";
        return 1;
    }

    std::vector<Outcome> outcomes(entries.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < entries.size(); i = next++)
            outcomes[i] = produce(entries[i], outDir, artDir, font);
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();

    // Art files that the manifest does not list still ship (an atlas for a real particle
    // file, say), but the manifest stays the list of what the game uses.
    std::set<std::string> listed;
    for (const Entry& e : entries) listed.insert(entryName(e));
    int extra = 0;
    bool failed = false;
    std::error_code ec;
    if (fs::is_directory(artDir, ec))
        for (const auto& f : fs::recursive_directory_iterator(artDir)) {
            if (!f.is_regular_file()) continue;
            const std::string rel = fs::relative(f.path(), artDir).generic_string();
            if (listed.count(rel) || rel == "README.md") continue;
            Bytes bytes;
            if (!readFile(f.path(), bytes) || writeIfChanged(outDir / rel, bytes) == Written::Failed) {
                std::cerr << "cannot copy art/" << rel << "\n";
                failed = true;
            }
            ++extra;
        }

    // The manifest travels with the pack, so checks can read it beside the files.
    Bytes manifestBytes;
    if (!readFile(manifestPath, manifestBytes) ||
        writeIfChanged(outDir / "manifest.txt", manifestBytes) == Written::Failed) {
        std::cerr << "cannot copy the manifest into " << outDir.string() << "\n";
        failed = true;
    }

    int counts[4] = {0, 0, 0, 0}, written = 0, unchanged = 0, fromArt = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        ++counts[entries[i].spec.index()];
        const Outcome& o = outcomes[i];
        if (!o.message.empty()) std::cerr << o.message << "\n";
        if (o.written == Written::Failed) failed = true;
        if (o.written == Written::Written) ++written;
        if (o.written == Written::Unchanged) ++unchanged;
        if (o.fromArt) ++fromArt;
    }
    std::cout << "asset pack: " << counts[0] << " pictures, " << counts[1] << " particle files, " << counts[2]
              << " fonts, " << counts[3] << " sounds; " << written << " written, " << unchanged
              << " unchanged, " << fromArt << " from art/";
    if (extra) std::cout << " (+" << extra << " art files not in the manifest)";
    std::cout << "\n";
    return failed ? 1 : 0;
}
