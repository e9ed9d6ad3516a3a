#pragma once

#include <istream>
#include <string>
#include <vector>

namespace headless {

// One line of a scenario script.
struct Command {
    int line = 0;
    std::string name;               // "wait", "tap", "expect", ...
    std::vector<std::string> words; // the arguments as written
    std::vector<double> numbers;    // the numeric arguments of input and wait commands
};

struct Script {
    std::vector<Command> commands;
};

// Reads a whole script. On a malformed line returns false and sets `error` to
// "line N: why".
bool parseScript(std::istream& in, Script& out, std::string& error);

} // namespace headless
