#pragma once

#include "engine/UrlOpener.h"

namespace sdl {

// Opens a web address with xdg-open, started with an argument list (never a shell),
// so nothing in the address can run as a command. What is not a plain web address
// (eng::webAddressProblem) is refused.
class BrowserOpener : public eng::UrlOpener {
  public:
    void open(const std::string& url) override;
};

} // namespace sdl
