#pragma once

#include "engine/KeyValueStore.h"

namespace web {

// Stored integers in the page's local storage, under the game's key names, so they
// outlive a reload and a closed tab. A write goes to the storage before it returns.
// A value that is not a whole number in range is set aside (KEY.damaged-N) with one
// console message and reads as never written. Where the page may keep no storage
// the store lives in memory, said once.
class LocalStorageStore : public eng::KeyValueStore {
  public:
    std::optional<std::int32_t> get(const std::string& key) override;
    void set(const std::string& key, std::int32_t value) override;
    void forget(const std::string& key) override;
    std::map<std::string, std::int32_t> all() override;
};

} // namespace web
