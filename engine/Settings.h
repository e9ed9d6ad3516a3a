#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class KeyValueStore;

// The persistent settings the game reads and writes: signed 32-bit integers by key.
// A read passes its default; a write is durable when it returns, and writing the
// value already stored does no I/O.
class Settings {
  public:
    explicit Settings(KeyValueStore& store) : store_(store) {}
    std::int32_t getInt(const std::string& key, std::int32_t fallback);
    void setInt(const std::string& key, std::int32_t value);
    // Every stored key but those in `keep` reads as never written, as on a fresh install.
    void forgetAllBut(const std::vector<std::string>& keep);
    KeyValueStore& store() { return store_; }

  private:
    KeyValueStore& store_;
};

} // namespace eng
