#pragma once

#include <string>

namespace eng {

// Opens a web address in the system's browser. Never through a shell.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url) = 0;
};

// No browser to open: the engine's Platform has recorded the address all the same.
class NullUrlOpener : public UrlOpener {
  public:
    void open(const std::string&) override {}
};

} // namespace eng
