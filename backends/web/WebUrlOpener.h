#pragma once

#include "engine/UrlOpener.h"

namespace web {

// Store pages and "more games" open in a new tab; the game stays in its own.
class WebUrlOpener : public eng::UrlOpener {
  public:
    void open(const std::string& url) override;
};

} // namespace web
