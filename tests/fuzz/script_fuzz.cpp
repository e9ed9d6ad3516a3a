// The scenario runner's script parser.

#include "automation/Script.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The length keeps NUL bytes in the text. The parser's verdict is ignored: refusing an input
    // is a normal outcome.
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    automation::Script script;
    std::string error;
    automation::parseScript(in, script, error);
    return 0;
}
