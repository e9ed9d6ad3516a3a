#pragma once

#include "engine/Node.h"
#include "engine/Random.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

// The settings of an emitter, as read from a property-list particle file.
struct ParticleConfig {
    int maxParticles = 100;
    double duration = -1;    // seconds of emission; -1 emits until stopped
    double emissionRate = 0; // particles per second; 0 = maxParticles / life
    double life = 1, lifeVariance = 0;
    float speed = 100, speedVariance = 0;
    float angle = 90, angleVariance = 0; // degrees, counter-clockwise from +x
    Vec2 gravity;
    Vec2 sourceVariance;
    Color4 startColor, startColorVariance{0, 0, 0, 0};
    Color4 endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
    float startSize = 32, startSizeVariance = 0;
    float endSize = -1; // -1: same as start
    float endSizeVariance = 0;
    std::string texture; // picture file name, relative to the assets folder
    bool additive = true;
};

// A particle emitter node. It simulates its particles as the clock runs (a timer, so
// it pauses with its scene), so reset() and stop() take effect at the very moment of
// the call-back that calls them. Its randomness is a stream of its own, seeded from
// the engine's source when it is made: however many particles a burst has, the
// game's own draws stay the same. reset() restarts emission from the beginning; stop()
// ends emission and lets live particles run out.
class ParticleSystem : public Node {
  public:
    // A missing or malformed file is reported once and gives an emitter with no particles.
    static std::unique_ptr<ParticleSystem> create(const std::string& plistFile);
    explicit ParticleSystem(ParticleConfig config, std::string file = {});
    ~ParticleSystem() override;

    void reset();
    void stop();
    // Emitting now.
    bool active() const { return active_; }
    std::size_t liveParticles() const { return particles_.size(); }
    const ParticleConfig& config() const { return config_; }
    // Settings read again (the file changed on disk): live particles fly on, the
    // emitter carries on where it is with the new settings.
    void setConfig(ParticleConfig config);
    const std::string& file() const { return file_; }
    const char* typeName() const override { return "particles"; }

    void simulate(double dt);

  protected:
    void draw(DrawList& out, const Affine& world, float opacity) const override;

  private:
    struct Particle {
        Vec2 pos;
        Vec2 velocity;
        double age = 0;
        double life = 1;
        Color4 color, colorDelta;
        float size = 0, sizeDelta = 0;
    };
    void emitOne();

    ParticleConfig config_;
    std::string file_;
    std::vector<Particle> particles_;
    bool active_ = true;
    double elapsed_ = 0;
    double emitCarry_ = 0;
    Random random_;
};

class PropertyListReader;

// Reads a property-list particle file's text with the platform's reader. Returns false
// with a reason when it is not a plist dictionary.
bool parseParticlePlist(const PropertyListReader& reader, const std::string& xml, ParticleConfig& out,
                        std::string& error);

// The picture a particle file names, as the assets folder holds it: beside the file, an
// authoring tool's absolute path cut to the file name.
std::string particleTexturePath(const std::string& plistFile, const std::string& texture);

} // namespace eng
