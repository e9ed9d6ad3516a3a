/*
 * Turns script text into a list of commands, refusing malformed lines before anything is run.
 * parseScript splits each line into a name and words, and check() tests them against what that
 * command takes, also filling in the numbers of the input and wait commands. The runner relies on
 * these tests when it indexes a command's arguments, so a new command or a changed argument count
 * must be handled in both places.
 */
#include "backends/headless/Script.h"

#include <cmath>
#include <map>
#include <sstream>

namespace headless {
namespace {

// The whole word must be a number: for "12px" stod reads 2 of 4 characters and the word is
// refused, though `out` has been overwritten. "inf" and "nan" parse but are not finite.
bool toNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stod(word, &used);
    } catch (...) {
        // stod throws when no number starts the word or when it is out of a double's range.
        return false;
    }
    return used == word.size() && std::isfinite(out);
}

// Judged by value, not spelling: "5.0" and "1e3" pass, 2.5 and 2147483648 do not.
bool isInteger(const std::string& word) {
    double v = 0;
    return toNumber(word, v) && v == std::floor(v) && v >= -2147483648.0 && v <= 2147483647.0;
}

// Number of numeric arguments of each input command; -1 for "check by hand".
const std::map<std::string, int> kNumeric = {{"wait", 1}, {"tap", 2},     {"press", 2},
                                             {"move", 2}, {"release", 2}, {"drag", 5}};

bool check(Command& c, std::string& why) {
    const auto& w = c.words;
    if (auto it = kNumeric.find(c.name); it != kNumeric.end()) {
        if (static_cast<int>(w.size()) != it->second) {
            why = c.name + " takes " + std::to_string(it->second) + " numbers";
            return false;
        }
        for (const auto& word : w) {
            double v = 0;
            if (!toNumber(word, v)) {
                why = "'" + word + "' is not a number";
                return false;
            }
            c.numbers.push_back(v);
        }
        // The duration is the last number of both commands; the count test above ensures there is
        // one.
        if ((c.name == "wait" || c.name == "drag") && c.numbers.back() < 0) {
            why = "a duration cannot be negative";
            return false;
        }
        return true;
    }
    if (c.name == "key") {
        if (w.size() == 1 && w[0] == "back") return true;
        why = "the only key is 'back'";
        return false;
    }
    if (c.name == "background" || c.name == "foreground") {
        if (w.empty()) return true;
        why = c.name + " takes no arguments";
        return false;
    }
    if (c.name == "set") {
        if (w.size() == 2 && isInteger(w[1])) return true;
        why = "set takes a key and a 32-bit integer";
        return false;
    }
    if (c.name == "dump" || c.name == "screenshot") {
        if (w.size() == 1) return true;
        why = c.name + " takes one file name";
        return false;
    }
    if (c.name == "expect") {
        if (w.empty()) {
            why = "expect what?";
            return false;
        }
        const std::string& what = w[0];
        // Arguments after the kind of check; the empty case has returned already, so this cannot
        // wrap around.
        std::size_t n = w.size() - 1;
        // The count after a sound or command is optional: `expect sound x` has n = 1, `expect
        // sound x 2` has n = 2.
        bool ok = (what == "scene" && n == 1) || (what == "key" && n == 2 && isInteger(w[2])) ||
                  ((what == "sound" || what == "command") && (n == 1 || (n == 2 && isInteger(w[2])))) ||
                  (what == "nosound" && n == 1) || (what == "music" && n == 1) ||
                  ((what == "shown" || what == "hidden") && n == 1) || (what == "label" && n >= 1);
        if (!ok) why = "malformed expect " + what;
        return ok;
    }
    why = "unknown command '" + c.name + "'";
    return false;
}

} // namespace

// Commands are appended to `out`, and those read before a malformed line stay there when this
// returns false.
bool parseScript(std::istream& in, Script& out, std::string& error) {
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        // A # starts a comment anywhere in the line, so no argument, not even a label's text, can
        // contain one.
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        Command c;
        c.line = lineNo;
        // Blank and comment-only lines give no command but are counted, which keeps reported line
        // numbers true to the file.
        if (!(words >> c.name)) continue;
        std::string w;
        while (words >> w) c.words.push_back(w);
        std::string why;
        if (!check(c, why)) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        out.commands.push_back(std::move(c));
    }
    return true;
}

} // namespace headless
