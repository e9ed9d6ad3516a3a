#pragma once

#include <string>

namespace eng {

// Opens a web address in the system's browser. Never through a shell.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url) = 0;
};

} // namespace eng
