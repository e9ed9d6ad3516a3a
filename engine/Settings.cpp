#include "engine/Settings.h"

#include "engine/KeyValueStore.h"

namespace eng {

std::int32_t Settings::getInt(const std::string& key, std::int32_t fallback) {
    return store_.get(key).value_or(fallback);
}

void Settings::setInt(const std::string& key, std::int32_t value) {
    if (store_.get(key) == value) return;
    store_.set(key, value);
}

} // namespace eng
