/*
 * Reads particle files and runs the particles they describe. parseParticlePlist() fills a
 * ParticleConfig, and normalise() bounds it; the constructor and setConfig() do so again, so the
 * limits also hold for configs built in code. A timer calls simulate() every frame, which moves or
 * drops the living particles and then lets emitOne() add those that are due. draw() turns what is
 * left in particles_ into one quad each. stop() ends emission only, while reset() clears
 * everything and starts again.
 */
#include "engine/ParticleSystem.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/PropertyList.h"
#include "engine/Random.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <locale>
#include <sstream>
#include <string_view>

namespace eng {
namespace {

// Bounds the memory reserved per system and the quads it adds to a frame.
constexpr int kMaxParticlesCap = 2000;
constexpr double kMaxEmissionRate = 100000;
// A particle file is a page of XML; a tool that embeds its texture makes it a few
// hundred KiB.
constexpr std::size_t kMaxParticleFileBytes = 8u << 20;
// Side of the largest particle, in points: most of the screen's width. Each particle is
// drawn on its own, so a file's 3e38 would fill the whole screen once per particle.
constexpr float kMaxParticleSize = 512;
// Speeds, distances and gravity beyond this are no effect the screen could show, and
// keep every position finite in a float over any life.
constexpr float kMaxParticleValue = 1e6f;

// A stream in the classic locale, not strtod: a number must not depend on the
// process's locale (and not every standard library has from_chars for doubles).
bool parseNumber(std::string_view text, double& out) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // One sign at most, and digits right after it.
    std::size_t digits = !text.empty() && text.front() == '-' ? 1 : 0;
    // Turns away an empty text, a lone minus and words such as inf or nan before the stream sees
    // them.
    if (text.size() <= digits ||
        !(std::isdigit(static_cast<unsigned char>(text[digits])) || text[digits] == '.'))
        return false;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double v = 0;
    in >> std::noskipws >> v;
    // The whole text must be used up: "12" passes, while "12px" leaves a character behind and
    // fails.
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // The lengths are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

enum class Kind { Number, Text };

// What a value element says, checked against the kind a known key wants.
bool readValue(const PropertyElement& value, Kind kind, double& number, std::string& text, std::string& why) {
    const std::string& tag = value.name;
    if (kind == Kind::Text) {
        if (tag != "string") {
            why = "a <string>, found <" + tag + ">";
            return false;
        }
        text = value.text;
        return true;
    }
    // A number written inside a string element is accepted too, as long as all of it parses.
    if (tag == "real" || tag == "integer" || tag == "string") {
        if (parseNumber(value.text, number)) return true;
        why = "a number, found \"" + value.text + "\"";
        return false;
    }
    why = "a number, found <" + tag + ">";
    return false;
}

// Bring a config into a state the simulation can trust.
void normalise(ParticleConfig& c) {
    // NaN is caught by hand, since std::clamp would hand it back unchanged.
    auto bound = [](float& v, float lo, float hi) { v = std::isnan(v) ? 0 : std::clamp(v, lo, hi); };
    for (float* v : {&c.speed, &c.speedVariance, &c.angle, &c.angleVariance, &c.gravity.x, &c.gravity.y,
                     &c.sourceVariance.x, &c.sourceVariance.y})
        bound(*v, -kMaxParticleValue, kMaxParticleValue);
    bound(c.startSize, -kMaxParticleSize, kMaxParticleSize);
    bound(c.startSizeVariance, -kMaxParticleSize, kMaxParticleSize);
    if (!(c.endSize < 0)) bound(c.endSize, 0, kMaxParticleSize); // below 0: the start size
    bound(c.endSizeVariance, -kMaxParticleSize, kMaxParticleSize);
    c.maxParticles = std::clamp(c.maxParticles, 0, kMaxParticlesCap);
    // Written as a negated test so that NaN also ends up as 0.
    if (!(c.life > 0)) c.life = 0;
    // Without a rate, one is chosen that keeps the system about full: 100 particles living 2
    // seconds need 50 a second. It uses the count after clamping, and a life of 0 gives no
    // emission instead of a division by zero.
    if (!(c.emissionRate > 0)) c.emissionRate = c.life > 0 ? c.maxParticles / c.life : 0;
    c.emissionRate = std::min(c.emissionRate, kMaxEmissionRate);
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A variance is the half-width of a range: a base of 10 with a variance of 3 gives values from 7
// to 13.
float spread(Random& random) {
    return random.uniform(-1, 1);
}

// Each channel has its own draw. The braces evaluate them from left to right, so the same seed
// gives the same colour on every compiler.
Color4 randomColor(Random& random, Color4 base, Color4 var) {
    return {clamp01(base.r + var.r * spread(random)), clamp01(base.g + var.g * spread(random)),
            clamp01(base.b + var.b * spread(random)), clamp01(base.a + var.a * spread(random))};
}

} // namespace

// On failure out keeps its old content and error says why; the values are gathered in a local
// config and moved out only at the end.
bool parseParticlePlist(const PropertyListReader& reader, const std::string& xml, ParticleConfig& out,
                        std::string& error) {
    std::vector<PropertyElement> dict;
    if (!reader.read(xml, dict, error)) return false;

    ParticleConfig c;
    // Stays negative when the file has no such key, which leaves the config's default blending
    // alone.
    double blendDestValue = -1;

    struct NumberKey {
        const char* key;
        std::function<void(double)> set;
    };
    // Clamped while still a double: a float cannot hold every finite double.
    auto f = [](float& field) {
        return [&field](double v) {
            field = static_cast<float>(std::clamp<double>(v, -kMaxParticleValue, kMaxParticleValue));
        };
    };
    auto d = [](double& field) { return [&field](double v) { field = v; }; };
    // The setters hold references into c, so the table must not outlive it. Keys with an empty
    // setter are still checked: a value there that is not a number fails the file, though a good
    // one is dropped. maxParticles is rounded and clamped before the cast, as an int cannot hold
    // every double.
    const NumberKey numbers[] = {
        {"maxParticles",
         [&](double v) { c.maxParticles = static_cast<int>(std::clamp(std::round(v), -1.0, 1e6)); }},
        {"duration", d(c.duration)},
        {"emissionRate", d(c.emissionRate)},
        {"particleLifespan", d(c.life)},
        {"particleLifespanVariance", d(c.lifeVariance)},
        {"speed", f(c.speed)},
        {"speedVariance", f(c.speedVariance)},
        {"angle", f(c.angle)},
        {"angleVariance", f(c.angleVariance)},
        {"gravityx", f(c.gravity.x)},
        {"gravityy", f(c.gravity.y)},
        {"sourcePositionVariancex", f(c.sourceVariance.x)},
        {"sourcePositionVariancey", f(c.sourceVariance.y)},
        {"startColorRed", f(c.startColor.r)},
        {"startColorGreen", f(c.startColor.g)},
        {"startColorBlue", f(c.startColor.b)},
        {"startColorAlpha", f(c.startColor.a)},
        {"startColorVarianceRed", f(c.startColorVariance.r)},
        {"startColorVarianceGreen", f(c.startColorVariance.g)},
        {"startColorVarianceBlue", f(c.startColorVariance.b)},
        {"startColorVarianceAlpha", f(c.startColorVariance.a)},
        {"finishColorRed", f(c.endColor.r)},
        {"finishColorGreen", f(c.endColor.g)},
        {"finishColorBlue", f(c.endColor.b)},
        {"finishColorAlpha", f(c.endColor.a)},
        {"finishColorVarianceRed", f(c.endColorVariance.r)},
        {"finishColorVarianceGreen", f(c.endColorVariance.g)},
        {"finishColorVarianceBlue", f(c.endColorVariance.b)},
        {"finishColorVarianceAlpha", f(c.endColorVariance.a)},
        {"startParticleSize", f(c.startSize)},
        {"startParticleSizeVariance", f(c.startSizeVariance)},
        {"finishParticleSize", f(c.endSize)},
        {"finishParticleSizeVariance", f(c.endSizeVariance)},
        {"blendFuncSource", [](double) {}},
        {"blendFuncDestination", [&](double v) { blendDestValue = v; }},
        {"emitterType", [](double) {}},
    };

    // The list is flat, with each value right after its key. A known key skips its value at the
    // end of the loop; the value of an unknown key is passed over on the next turn because it is
    // not named "key".
    for (std::size_t k = 0; k < dict.size(); ++k) {
        if (dict[k].name != "key") continue;
        const std::string& key = dict[k].text;
        // Null when the key is the last element, which is an error only for a key that is known.
        const PropertyElement* value = k + 1 < dict.size() ? &dict[k + 1] : nullptr;

        Kind kind = Kind::Number;
        const NumberKey* known = nullptr;
        for (const auto& n : numbers)
            if (equalsNoCase(key, n.key)) known = &n;
        if (!known && equalsNoCase(key, "textureFileName")) kind = Kind::Text;
        if (!known && kind != Kind::Text) continue; // unknown keys are other tools' business

        if (!value) {
            error = "key \"" + key + "\" has no value";
            return false;
        }
        double number = 0;
        std::string text, why;
        if (!readValue(*value, kind, number, text, why)) {
            error = "key \"" + key + "\" wants " + why;
            return false;
        }
        if (known)
            known->set(number);
        else
            c.texture = text;
        ++k; // past the value
    }

    if (blendDestValue >= 0) c.additive = blendDestValue == 1;
    normalise(c);
    out = std::move(c);
    return true;
}

// Never returns null: a file that cannot be read or parsed gives a system with room for no
// particles, so callers can add and position it as usual.
std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    Engine& engine = Engine::get();
    Assets& assets = engine.assets();
    ParticleConfig dead;
    dead.maxParticles = 0;
    std::vector<std::uint8_t> bytes;
    if (!assets.read(plistFile, "particle file", kMaxParticleFileBytes, bytes))
        return std::make_unique<ParticleSystem>(dead, plistFile);
    ParticleConfig config;
    std::string why;
    if (!parseParticlePlist(*engine.services().propertyLists, std::string(bytes.begin(), bytes.end()), config,
                            why)) {
        assets.reportProblem(plistFile, "broken particle file", why);
        return std::make_unique<ParticleSystem>(dead, plistFile);
    }
    if (!config.texture.empty()) {
        config.texture = particleTexturePath(plistFile, config.texture);
        engine.textures().size(config.texture); // reports a missing picture
    }
    return std::make_unique<ParticleSystem>(std::move(config), plistFile);
}

std::string particleTexturePath(const std::string& plistFile, const std::string& texture) {
    namespace fs = std::filesystem;
    // A relative name is resolved against the particle file's folder: "fx/fire.plist" with
    // "spark.png" gives "fx/spark.png". An absolute path must be cut down first, because joining
    // with one would discard the folder.
    fs::path tex(texture);
    // Authoring tools sometimes store their own absolute path: keep only the name.
    if (tex.is_absolute()) tex = tex.filename();
    return (fs::path(plistFile).parent_path() / tex).generic_string();
}

ParticleSystem::ParticleSystem(ParticleConfig config, std::string file)
    : config_(std::move(config)), file_(std::move(file)), random_(engine().random().next32()) {
    normalise(config_);
    // Room for the full count up front, so emission does not reallocate unless setConfig() raises
    // the limit.
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
    // Interval 0 means every frame. The captured pointer stays valid because Node's destructor
    // removes the timer.
    schedule([this](double dt) { simulate(dt); }, 0, "particles");
}

ParticleSystem::~ParticleSystem() = default;

// Living particles keep the velocity, life and fades they were born with, but gravity, texture and
// blending are read from config_ each frame and so change for them at once.
void ParticleSystem::setConfig(ParticleConfig config) {
    normalise(config);
    config_ = std::move(config);
    if (particles_.size() > static_cast<std::size_t>(config_.maxParticles))
        particles_.resize(static_cast<std::size_t>(config_.maxParticles));
}

void ParticleSystem::reset() {
    particles_.clear();
    elapsed_ = 0;
    emitCarry_ = 0;
    active_ = true;
}

// Particles already in flight live out their time. elapsed_ is kept; only reset() sets it back.
void ParticleSystem::stop() {
    active_ = false;
    emitCarry_ = 0;
}

namespace {
// Exact for constant gravity and linear fades, so the frame rate does not change paths.
void advance(Vec2& pos, Vec2& velocity, Color4& color, const Color4& colorDelta, float& size, float sizeDelta,
             Vec2 gravity, float t) {
    // Must come before the velocity changes, as the formula wants the speed at the start of the
    // step. Speed 100 with gravity -200 over 0.5 s moves 50 - 25 = 25, and two steps of 0.25 s
    // give 18.75 + 6.25, the same.
    pos = pos + velocity * t + gravity * (0.5f * t * t);
    velocity = velocity + gravity * t;
    color = {color.r + colorDelta.r * t, color.g + colorDelta.g * t, color.b + colorDelta.b * t,
             color.a + colorDelta.a * t};
    size = std::max(0.0f, size + sizeDelta * t);
}
} // namespace

void ParticleSystem::simulate(double dt) {
    if (dt < 0) dt = 0;
    auto step = [this](Particle& p, double t) {
        p.age += t;
        advance(p.pos, p.velocity, p.color, p.colorDelta, p.size, p.sizeDelta, config_.gravity,
                static_cast<float>(t));
    };
    // Survivors are packed to the front in their old order; kept never passes the particle being
    // read, so nothing unread is overwritten.
    std::size_t kept = 0;
    for (Particle& p : particles_) {
        // Dropped before the step, so a fade does not run past its end values.
        if (p.age + dt >= p.life) continue;
        step(p, dt);
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    // Comes after the living particles have moved, so they go on when emission has stopped.
    if (!active_) return;
    double emitTime = dt;
    // A negative duration never ends. With a duration of 1, 0.9 elapsed and a frame of 0.2, only
    // the first 0.1 of the frame emits.
    bool ends = config_.duration >= 0 && elapsed_ + dt > config_.duration;
    if (ends) emitTime = std::max(0.0, config_.duration - elapsed_);
    elapsed_ += dt;

    const double rate = config_.emissionRate;
    if (rate > 0 && emitTime > 0) {
        // The fraction left from the last frame sets the birth times. With 0.5 carried, a rate of
        // 10 and a frame of 0.25, the sum is 3, so three particles are born at 0.05, 0.15 and 0.25
        // into the frame and aged by 0.2, 0.1 and 0.
        double before = emitCarry_;
        emitCarry_ += emitTime * rate;
        // The tolerance keeps sums of frame times like 60 x 1/60 from losing a particle.
        auto due = static_cast<long long>(std::floor(emitCarry_ + 1e-9));
        emitCarry_ -= static_cast<double>(due);
        for (long long j = 1; j <= due; ++j) {
            // Particles that find no room are lost, not postponed: their share has already been
            // taken from the carry.
            if (particles_.size() >= static_cast<std::size_t>(config_.maxParticles)) break;
            // Born part-way through the frame: age it by the rest of the frame.
            double bornAt = std::clamp((static_cast<double>(j) - before) / rate, 0.0, emitTime);
            emitOne();
            // Valid only until the next emitOne(), which may move the vector's storage.
            Particle& p = particles_.back();
            double rest = dt - bornAt;
            // A life shorter than the rest of the frame, including a life of 0, ends before it is
            // ever drawn.
            if (rest >= p.life)
                particles_.pop_back();
            else
                step(p, rest);
        }
    }
    // Left until last, because stop() clears the carry that the loop above has just updated.
    if (ends) stop();
}

// Appends exactly one particle, which simulate() then finds at the back. The draws from random_
// come in a fixed order, so adding or moving one changes every later particle of the same seed.
void ParticleSystem::emitOne() {
    const ParticleConfig& c = config_;
    Particle p;
    p.pos = {c.sourceVariance.x * spread(random_), c.sourceVariance.y * spread(random_)};
    // Degrees from the x axis towards the y axis: 90 sends the particle along positive y.
    float angle = (c.angle + c.angleVariance * spread(random_)) * 3.14159265358979f / 180.0f;
    float speed = c.speed + c.speedVariance * spread(random_);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // A variance larger than the life could make it negative, so it stops at 0.
    p.life = std::max(0.0, c.life + c.lifeVariance * spread(random_));
    p.color = randomColor(random_, c.startColor, c.startColorVariance);
    Color4 end = randomColor(random_, c.endColor, c.endColorVariance);
    p.size = std::clamp(c.startSize + c.startSizeVariance * spread(random_), 0.0f, kMaxParticleSize);
    // A negative end size means no change, so the start size after its own variance is used and
    // the difference comes out as 0.
    float endSize = c.endSize < 0
                        ? p.size
                        : std::clamp(c.endSize + c.endSizeVariance * spread(random_), 0.0f, kMaxParticleSize);
    if (p.life > 0) {
        // Turns the whole change into a rate per second: from size 20 to 4 over 2 seconds is -8.
        auto inv = static_cast<float>(1.0 / p.life);
        p.colorDelta = {(end.r - p.color.r) * inv, (end.g - p.color.g) * inv, (end.b - p.color.b) * inv,
                        (end.a - p.color.a) * inv};
        p.sizeDelta = (endSize - p.size) * inv;
    } else {
        p.colorDelta = {0, 0, 0, 0};
    }
    particles_.push_back(p);
}

void ParticleSystem::draw(DrawList& out, const Affine& world, float opacity) const {
    if (opacity <= 0) return;
    Color3 tint = color();
    for (const Particle& p : particles_) {
        float alpha = clamp01(p.color.a) * opacity;
        // Particles that have shrunk or faded to nothing cost no quad but stay alive in the list.
        if (p.size <= 0 || alpha <= 0) continue;
        float half = p.size / 2;
        DrawQuad q;
        q.picture = config_.texture;
        // The quad starts at its corner, so it is shifted by half its size to centre it on the
        // particle. Positions are local to the node, so moving the node carries along the
        // particles already in flight.
        q.transform = world * Affine{1, 0, 0, 1, p.pos.x - half, p.pos.y - half};
        q.size = {p.size, p.size};
        // Clamped here because rounding in the fades can leave a channel slightly outside 0 to 1.
        // The node's tint counts to 255 and is scaled down to match.
        q.color = {clamp01(p.color.r) * tint.r / 255.0f, clamp01(p.color.g) * tint.g / 255.0f,
                   clamp01(p.color.b) * tint.b / 255.0f, alpha};
        q.additive = config_.additive;
        out.quads.push_back(std::move(q));
    }
}

} // namespace eng
