/*
 * Reads and writes integers straight through a key-value store, caching nothing, so a read sees
 * the last write.
 */
#include "engine/Settings.h"

#include "engine/KeyValueStore.h"

#include <algorithm>

namespace eng {

std::int32_t Settings::getInt(const std::string& key, std::int32_t fallback) {
    return store_.get(key).value_or(fallback);
}

void Settings::setInt(const std::string& key, std::int32_t value) {
    // A key never written equals no value, so a first 0 is still stored.
    if (store_.get(key) == value) return;
    store_.set(key, value);
}

void Settings::forgetAllBut(const std::vector<std::string>& keep) {
    for (const auto& [key, value] : store_.all())
        if (std::find(keep.begin(), keep.end(), key) == keep.end()) store_.forget(key);
}

} // namespace eng
