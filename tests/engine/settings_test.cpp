/*
 * Checks that Settings passes a write on to its store only when the store does not already hold
 * that value. The rows share one store and run in order, so each expected count is the running
 * total: the second "coins" = 5 leaves it at 1, and 6 takes it to 2.
 */
#include "engine/KeyValueStore.h"
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace eng;

namespace {

// A memory store that counts the writes that reach it.
class CountingStore : public MemoryStore {
  public:
    void set(const std::string& key, std::int32_t value) override {
        // Counted before the base class stores the value, so a repeated write that got through
        // would show, though the value read back stays the same.
        ++writes;
        MemoryStore::set(key, value);
    }
    int writes = 0;
};

struct WriteCase {
    const char* key;
    std::int32_t value;
    int writesAfter;
};

TEST(SettingsTest, WriteOfTheStoredValueDoesNoIo) {
    CountingStore store;
    Settings settings(store);
    const WriteCase cases[] = {
        {"coins", 5, 1},
        {"coins", 5, 1},
        {"coins", 6, 2},
        {"coins", 6, 2},
        // Never written: even the usual default must be stored.
        {"level", 0, 3},
        {"level", 0, 3},
        {"min", std::numeric_limits<std::int32_t>::min(), 4},
        {"max", std::numeric_limits<std::int32_t>::max(), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.value);
        settings.setInt(c.key, c.value);
        EXPECT_EQ(store.writes, c.writesAfter);
        EXPECT_EQ(settings.getInt(c.key, 42), c.value);
    }
    EXPECT_EQ(settings.getInt("never", 7), 7);
    EXPECT_EQ(settings.getInt("Coins", -1), -1); // keys are case-sensitive
}

} // namespace
