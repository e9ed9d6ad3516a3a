#pragma once

#include <cstddef>
#include <string>

namespace eng {

// The longest web address the game opens.
inline constexpr std::size_t kMaxWebAddress = 2048;

// Why `url` is not a web address the game may hand a browser: it must start with
// http:// or https:// (in any case) and a host, be at most kMaxWebAddress bytes, and
// hold only printable ASCII (no control characters, no spaces, no NUL). Empty when
// it is fine. The reason never repeats the address.
std::string webAddressProblem(const std::string& url);

} // namespace eng
