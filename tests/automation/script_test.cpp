// The scenario script's numbers, read in-process: plain decimal integers for stored
// values and counts, decimal seconds within a day, decimal coordinates; no exponent,
// no hexadecimal, no inf or nan. A few of these run end to end in runner_contract_test.

#include "automation/Script.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One script and the outcome it must have; the expected error need only be the start of the real
// message, so a row can leave off a long explanatory tail.
struct NumberCase {
    const char* script;
    const char* error;           // "" when the script is sound
    std::vector<double> numbers; // of the last command, when sound
};

TEST(ScriptNumbers, ReadAsTheyAreChecked) {
    const NumberCase cases[] = {
        {"wait 1\nset coin 1e3\n", "line 2: set takes a key and a decimal 32-bit integer", {}},
        {"set coin 99999999999\n", "line 1: set takes a key and a decimal 32-bit integer", {}},
        {"set coin 2147483648\n", "line 1: set takes a key and a decimal 32-bit integer", {}},
        {"set coin 0\nexpect key coin 0x99\n", "line 2: malformed expect key", {}},
        {"set coin 0\nexpect key coin 0.0\n", "line 2: malformed expect key", {}},
        {"expect key coin +5\n", "line 1: malformed expect key", {}},
        {"wait 4\nexpect sound m_bg.mp3 1e1\n", "line 2: malformed expect sound", {}},
        {"expect command showSlot1 -1\n", "line 1: malformed expect command", {}},
        {"wait -1\n", "line 1: a duration cannot be negative", {}},
        {"wait 1e9\n", "line 1: '1e9' is not a duration: seconds from 0 to 86400, written like 1.5", {}},
        {"wait 1e300\n", "line 1: '1e300' is not a duration", {}},
        {"wait 86400.5\n", "line 1: '86400.5' is not a duration", {}},
        {"wait inf\n", "line 1: 'inf' is not a duration", {}},
        {"wait nan\n", "line 1: 'nan' is not a duration", {}},
        {"wait 0x10\n", "line 1: '0x10' is not a duration", {}},
        {"wait 1.2.3\n", "line 1: '1.2.3' is not a duration", {}},
        {"wait .\n", "line 1: '.' is not a duration", {}},
        {"drag 1 2 3 4 -0.5\n", "line 1: a duration cannot be negative", {}},
        {"tap 3e2 100\n", "line 1: '3e2' is not a coordinate: a decimal number like 320 or 12.5", {}},
        {"tap 100000.5 0\n", "line 1: '100000.5' is not a coordinate", {}},
        {"tap 1 2 3\n", "line 1: tap takes 2 numbers", {}},
        {"wait .5\n", "", {0.5}},
        {"wait 86400\n", "", {86400}},
        {"tap -20.25 100.\n", "", {-20.25, 100}},
        {"press -100000 100000\n", "", {-100000, 100000}},
        {"drag 1 2 3 4 0\n", "", {1, 2, 3, 4, 0}},
    };
    for (const NumberCase& c : cases) {
        std::istringstream in(c.script);
        automation::Script script;
        std::string error;
        bool ok = automation::parseScript(in, script, error);
        // An empty expected error means the parse must succeed. This is the check that catches a
        // sound script being refused, because the prefix test below matches an empty string
        // against any message.
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.script;
        if (!ok) {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " said: " << error;
            continue;
        }
        // Calling back() on an empty vector is undefined, so an empty result has to end the test
        // here.
        ASSERT_FALSE(script.commands.empty()) << c.script;
        // Comparing whole vectors checks the count too: "drag 1 2 3 4 0" must give five numbers,
        // the zero duration included.
        EXPECT_EQ(script.commands.back().numbers, c.numbers) << c.script;
    }
}

// Both ends of the range are accepted, while the table above refuses 2147483648, one past the
// upper end. These values are read from the command's integer field, not from its list of numbers.
TEST(ScriptNumbers, IntegersSpanTheSigned32BitRange) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    std::istringstream in("set coin -2147483648\nexpect key coin 2147483647\nexpect sound a.mp3 0\n");
    automation::Script script;
    std::string error;
    ASSERT_TRUE(automation::parseScript(in, script, error)) << error;
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[0].integer, kMin);
    EXPECT_EQ(script.commands[1].integer, kMax);
    EXPECT_EQ(script.commands[2].integer, 0);
}

} // namespace
