#pragma once

#include "engine/Node.h"

namespace eng {

// The root of one screen. Sits at the origin and spans the design area.
class Scene : public Node {
  public:
    Scene();
    const char* typeName() const override { return "scene"; }
};

} // namespace eng
