/*
 * Turns a particle's few manifest values into a complete XML property list. The manifest's values
 * are laid over a copy of the defaults, the emission rate is worked out if not given, and each
 * number is then written as an integer or a real element. The default table also tells the
 * manifest reader which keys exist, so a key added to it is at once accepted and written.
 */
#include "Particles.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

namespace art {

// emissionRate is absent because its value depends on two other keys; makeParticle derives it, and
// the reader admits it by name.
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

namespace {

// Keys written as whole numbers. Any other number goes out as a real, even one without a fraction
// such as 90.
const std::set<std::string> kIntegerKeys = {"maxParticles", "emitterType", "blendFuncSource",
                                            "blendFuncDestination"};

// Six significant digits without trailing zeros: 1.0 gives 1 and a third gives 0.333333.
std::string formatNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

} // namespace

Bytes makeParticle(const ParticleSpec& spec) {
    std::map<std::string, double> values = particleDefaults();
    for (const auto& [k, v] : spec.values) values[k] = v;
    // The rate that keeps maxParticles alive at once: 200 particles living 2 seconds need 100 a
    // second. It runs after the merge so that it sees the manifest's values, and the floor of 0.01
    // prevents a division by zero.
    if (!spec.values.count("emissionRate"))
        values["emissionRate"] = values["maxParticles"] / std::max(values["particleLifespan"], 0.01);
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n";
    // A second map, of finished elements, lets the texture's string take its sorted place among
    // the numbers and keeps the output order the same from run to run.
    std::map<std::string, std::string> all;
    for (const auto& [k, v] : values) {
        const bool integer = kIntegerKeys.count(k) > 0;
        // lround rounds to the nearest whole number, so 49.6 is written as 50.
        all[k] = integer ? "<integer>" + std::to_string(std::lround(v)) + "</integer>"
                         : "<real>" + formatNumber(v) + "</real>";
    }
    // Textures sit beside their particle file; the name is relative to it.
    all["textureFileName"] =
        "<string>" + std::filesystem::path(spec.texture).filename().string() + "</string>";
    for (const auto& [k, v] : all) x << "    <key>" << k << "</key>\n    " << v << "\n";
    x << "</dict>\n</plist>\n";
    const std::string s = x.str();
    return Bytes(s.begin(), s.end());
}

} // namespace art
