#pragma once

#include "engine/Node.h"

#include <cstdint>

namespace eng {

// The root of one screen. Sits at the origin and spans the design area.
class Scene : public Node {
  public:
    Scene();
    const char* typeName() const override { return "scene"; }
    // Tells scenes apart over the whole run (no two scenes have the same), from 1.
    std::uint64_t serial() const { return serial_; }

  private:
    std::uint64_t serial_;
};

} // namespace eng
