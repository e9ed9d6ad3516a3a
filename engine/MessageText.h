#pragma once

#include <string>
#include <string_view>

namespace eng {

// A name or a reason as it may go into a one-line message: control bytes (a newline,
// an escape sequence), DEL, C1 controls and bytes that are not UTF-8 are written as
// \n, \t, \r or \xNN, and a backslash as \\, so one message stays one line, cannot
// drive the terminal, and tells the bytes apart. Other UTF-8 text is kept as it is.
std::string printable(std::string_view text);

} // namespace eng
