// The property-list particle reader, and an emitter run on whatever it accepted.

#include "backends/native/XmlPropertyList.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the engine is built on the first call and shared by later inputs in the process.
    static eng::Engine engine(eng::EngineConfig{});
    eng::ParticleConfig config;
    std::string error;
    static const native::XmlPropertyListReader reader;
    // Passing the length keeps NUL bytes in the text.
    if (!eng::parseParticlePlist(reader, std::string(reinterpret_cast<const char*>(data), size), config,
                                 error))
        return 0;
    eng::ParticleSystem particles(config);
    eng::DrawList list;
    // The steps add up on one system, so the long ones start from what the short ones left.
    for (double dt : {0.0, 1.0 / 60, 0.5, 3.0}) {
        particles.simulate(dt);
        list.clear();
        particles.visit(list, eng::Affine{}, 1);
    }
    return 0;
}
