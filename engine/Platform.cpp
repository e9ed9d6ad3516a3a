/*
 * Records a web address before the opener gets it, but a native call only after the bridge reports
 * that it found the method.
 */
#include "engine/Platform.h"

#include "engine/NativeBridge.h"
#include "engine/UrlOpener.h"

namespace eng {

void Platform::openUrl(const std::string& url) {
    urls_.push(url);
    opener_.open(url);
}

bool Platform::callNative(const std::string& className, const std::string& method,
                          const std::string& signature) {
    bool found = bridge_.callStatic(className, method, signature);
    if (found) nativeCalls_.push(className + "." + method + signature);
    return found;
}

} // namespace eng
