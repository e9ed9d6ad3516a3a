/*
 * Passes the address on to the page as a C string.
 */
#include "backends/web/WebUrlOpener.h"

extern "C" void makeover_page_open(const char* url);

namespace web {

void WebUrlOpener::open(const std::string& url) {
    makeover_page_open(url.c_str());
}

} // namespace web
