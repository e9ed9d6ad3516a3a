#pragma once

#include "engine/NativeBridge.h"

namespace web {

// The page stands in for the phone's ad manager: each advertisement request is
// written to the browser's console and answered, so the game goes on as on a phone.
class WebBridge : public eng::NativeBridge {
  public:
    bool callStatic(const std::string& className, const std::string& method,
                    const std::string& signature) override;
};

} // namespace web
