#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace automation {

// The longest wait or drag a script may ask for: a day of game time.
inline constexpr double kMaxSeconds = 24 * 60 * 60;
// How far outside the design area a touch may land.
inline constexpr double kMaxCoordinate = 100000;

// One line of a scenario script.
struct Command {
    int line = 0;
    std::string name;               // "wait", "tap", "expect", ...
    std::vector<std::string> words; // the arguments as written
    std::vector<double> numbers;    // the numeric arguments of input and wait commands
    // The integer argument: the value of set and expect key, the count of expect
    // sound and expect command.
    std::optional<std::int32_t> integer;
};

struct Script {
    std::vector<Command> commands;
};

// Reads a whole script. Integers are plain decimal integers in the signed 32-bit
// range (counts from 0); seconds and coordinates are decimal numbers with no
// exponent, seconds from 0 to kMaxSeconds. A UTF-8 byte-order mark may open the
// script. On a malformed line returns false and sets `error` to "line N: why"; on
// a stream that fails while it is read, to a line saying so.
bool parseScript(std::istream& in, Script& out, std::string& error);

} // namespace automation
