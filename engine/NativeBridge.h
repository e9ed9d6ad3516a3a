#pragma once

#include <string>

namespace eng {

// The app's native side (the ad manager on a phone). A static void method is looked
// up by class, name and signature; callStatic returns false, doing nothing, when the
// platform has no such class or method.
class NativeBridge {
  public:
    virtual ~NativeBridge() = default;
    virtual bool callStatic(const std::string& className, const std::string& method,
                            const std::string& signature) = 0;
};

class NullNativeBridge : public NativeBridge {
  public:
    bool callStatic(const std::string&, const std::string&, const std::string&) override { return false; }
};

} // namespace eng
