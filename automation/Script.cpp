/*
 * Turns the text of a scenario script into a list of commands and stops at the first malformed
 * line. parseScript cuts each line into a name and words, then check picks the rule for that name.
 * The rules store converted values in the same Command they test, so a command that joins the
 * script already has its arguments converted. A refusal comes back as a short reason, to which
 * parseScript adds the line number.
 */
#include "automation/Script.h"

#include <charconv>
#include <limits>
#include <map>
#include <sstream>

namespace automation {
namespace {

constexpr std::int64_t kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// A plain decimal integer: an optional minus and digits, nothing else.
bool toInteger(const std::string& word, std::int64_t lo, std::int64_t hi, std::int32_t& out) {
    // Reading into 64 bits lets the range test see values past 32 bits: 2147483648 parses, then
    // fails against kMaxInt. A number too long even for 64 bits sets ec. from_chars skips no
    // blanks and takes no plus sign, and ptr != end refuses a tail as in "12x". On failure out
    // keeps its old value.
    std::int64_t v = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || ptr != end || v < lo || v > hi) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

// A decimal number: an optional minus, digits with at most one point. No exponent,
// no hexadecimal, no inf or nan.
bool toDecimal(const std::string& word, double lo, double hi, double& out) {
    // The scan comes first because from_chars would itself accept "inf" and "nan". Requiring a
    // digit refuses "-" and "."; ".5" and "5." pass.
    std::size_t digits = 0, points = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else if (!(c == '-' && i == 0))
            return false;
    }
    if (digits == 0 || points > 1) return false;
    const char* end = word.data() + word.size();
    // out may be written before the range test fails, so it counts only when the result is true.
    auto [ptr, ec] = std::from_chars(word.data(), end, out, std::chars_format::fixed);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

// Number of numeric arguments of each input command.
const std::map<std::string, int> kNumeric = {{"wait", 1},    {"tap", 2},    {"press", 2}, {"move", 2},
                                             {"release", 2}, {"cancel", 2}, {"drag", 5}};

bool checkNumbers(Command& c, int count, std::string& why) {
    const auto& w = c.words;
    if (static_cast<int>(w.size()) != count) {
        why = c.name + " takes " + std::to_string(count) + " numbers";
        return false;
    }
    // The last number of wait and drag is seconds; the others are design points.
    const bool timed = c.name == "wait" || c.name == "drag";
    // Values are appended as they pass, so after a refusal c.numbers may hold the first few.
    for (std::size_t i = 0; i < w.size(); ++i) {
        double v = 0;
        // In "drag 10 20 30 40 1.5" only the word at index 4 is read as seconds; the sole word of
        // wait is also its last.
        if (timed && i + 1 == w.size()) {
            if (!toDecimal(w[i], 0, kMaxSeconds, v)) {
                // rfind from position 0 looks only at the start of the word. "-0" never gets here,
                // since minus zero is not below 0.
                why = w[i].rfind('-', 0) == 0
                          ? "a duration cannot be negative"
                          : "'" + w[i] + "' is not a duration: seconds from 0 to " +
                                std::to_string(static_cast<long>(kMaxSeconds)) + ", written like 1.5";
                return false;
            }
        } else if (!toDecimal(w[i], -kMaxCoordinate, kMaxCoordinate, v)) {
            why = "'" + w[i] + "' is not a coordinate: a decimal number like 320 or 12.5";
            return false;
        }
        c.numbers.push_back(v);
    }
    return true;
}

bool checkExpect(Command& c, std::string& why) {
    const auto& w = c.words;
    if (w.empty()) {
        why = "expect what?";
        return false;
    }
    const std::string& what = w[0];
    // n counts the words after the kind: "expect key coins 5" gives n = 2, with the value in w[2].
    const std::size_t n = w.size() - 1;
    std::int32_t v = 0;
    bool ok = false;
    if (what == "key") {
        ok = n == 2 && toInteger(w[2], kMinInt, kMaxInt, v);
        if (ok) c.integer = v;
    } else if (what == "sound" || what == "command") {
        // The count is optional, and without one c.integer stays empty, so "no count" differs from
        // a count of 0. Testing n == 2 first keeps w[2] in bounds.
        ok = n == 1 || (n == 2 && toInteger(w[2], 0, kMaxInt, v));
        if (ok && n == 2) c.integer = v;
    } else {
        // A label may take several words, because its text was split at blanks like the rest of
        // the line.
        ok = ((what == "scene" || what == "nosound" || what == "music" || what == "shown" ||
               what == "hidden") &&
              n == 1) ||
             (what == "label" && n >= 1);
    }
    if (!ok) why = "malformed expect " + what;
    return ok;
}

bool check(Command& c, std::string& why) {
    const auto& w = c.words;
    if (auto it = kNumeric.find(c.name); it != kNumeric.end()) return checkNumbers(c, it->second, why);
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
        std::int32_t v = 0;
        if (w.size() == 2 && toInteger(w[1], kMinInt, kMaxInt, v)) {
            c.integer = v;
            return true;
        }
        why = "set takes a key and a decimal 32-bit integer";
        return false;
    }
    if (c.name == "dump" || c.name == "screenshot") {
        if (w.size() == 1) return true;
        why = c.name + " takes one file name";
        return false;
    }
    if (c.name == "expect") return checkExpect(c, why);
    why = "unknown command '" + c.name + "'";
    return false;
}

} // namespace

// Commands are appended to out, which is not cleared first. After a false return it still holds
// the commands read before the failure.
bool parseScript(std::istream& in, Script& out, std::string& error) {
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        // Editors on some systems open a UTF-8 file with a byte-order mark.
        if (lineNo == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        // A '#' starts a comment even inside a word, so no argument can contain one.
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        Command c;
        c.line = lineNo;
        // Blank and comment-only lines are skipped but still counted, so error messages match the
        // file. Extraction treats a carriage return as a blank, so Windows line ends need no extra
        // step.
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
    // getline ends the loop both at the end of the input and on a failed read; only bad() tells
    // them apart.
    if (in.bad()) {
        error = "the script could not be read after line " + std::to_string(lineNo);
        return false;
    }
    return true;
}

} // namespace automation
