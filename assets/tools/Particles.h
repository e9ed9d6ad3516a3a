// Particle property lists in the common format, from a manifest line's values.
#pragma once

#include "Manifest.h"

#include <map>
#include <string>

namespace art {

// Every key of the format, with the value used when the manifest gives none.
const std::map<std::string, double>& particleDefaults();
Bytes makeParticle(const ParticleSpec& spec);

} // namespace art
