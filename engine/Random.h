#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The one random source: seeded from the clock in play, from --seed in tests.
class Random {
  public:
    explicit Random(std::uint32_t seed) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    // A non-negative int, like the C library's rand().
    int next() { return static_cast<int>(gen_() & 0x7fffffffu); }
    std::uint32_t next32() { return static_cast<std::uint32_t>(gen_()); }
    // Uniform in [lo, hi].
    float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(gen_() / 4294967296.0); }

  private:
    std::mt19937 gen_;
};

} // namespace eng
