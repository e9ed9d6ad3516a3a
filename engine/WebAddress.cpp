/*
 * Checks a web address by length, then characters, then scheme and host, returning the first
 * reason it fails or an empty string.
 */
#include "engine/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace eng {
namespace {

bool startsWithNoCase(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               // std::tolower needs a value that fits unsigned char, and a plain char may be
               // negative.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

std::string webAddressProblem(const std::string& url) {
    if (url.size() > kMaxWebAddress) return "longer than " + std::to_string(kMaxWebAddress) + " characters";
    for (unsigned char c : url)
        if (c < 0x21 || c > 0x7e) return "it holds a space, a control character or a non-ASCII byte";
    std::size_t host = 0;
    if (startsWithNoCase(url, "https://"))
        host = 8;
    else if (startsWithNoCase(url, "http://"))
        host = 7;
    else
        return "not an http or https address";
    if (url.size() == host || url[host] == '/') return "no host";
    return "";
}

} // namespace eng
