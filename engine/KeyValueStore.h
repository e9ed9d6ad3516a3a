#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace eng {

// Durable storage of signed 32-bit integers by case-sensitive string key.
// get() returns nothing for a key never written. set() is durable when it returns
// (it survives a crash or a kill at any later moment). Implementations need not
// skip unchanged writes: Settings does that.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<std::int32_t> get(const std::string& key) = 0;
    virtual void set(const std::string& key, std::int32_t value) = 0;
    // The key reads as never written again; durable when it returns, like set().
    virtual void forget(const std::string& key) = 0;
    // Every stored key and value, for state dumps.
    virtual std::map<std::string, std::int32_t> all() = 0;
};

// A store that lives only as long as the process (headless runs without --data).
class MemoryStore : public KeyValueStore {
  public:
    std::optional<std::int32_t> get(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void set(const std::string& key, std::int32_t value) override { values_[key] = value; }
    void forget(const std::string& key) override { values_.erase(key); }
    std::map<std::string, std::int32_t> all() override { return values_; }

  private:
    std::map<std::string, std::int32_t> values_;
};

} // namespace eng
