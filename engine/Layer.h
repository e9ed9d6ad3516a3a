#pragma once

#include "engine/Input.h"
#include "engine/Node.h"

#include <string>

namespace eng {

// A full-screen container that scenes derive from. init() is the build step's base:
// it sets the layer up and returns false only if that fails.
class Layer : public Node {
  public:
    Layer();
    virtual bool init();
    const char* typeName() const override { return "layer"; }
    // The game's class name of the layer, shown in dumps ("Scene_Home").
    const std::string& className() const { return className_; }
    void setClassName(std::string name) { className_ = std::move(name); }

  protected:
    // Registers a swallowing one-by-one touch listener / a key-released listener on this layer.
    void listenForTouches(TouchListener listener);
    void listenForKeys(KeyListener listener);

  private:
    std::string className_ = "Layer";
};

} // namespace eng
