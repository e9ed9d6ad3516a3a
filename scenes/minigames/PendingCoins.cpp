#include "scenes/minigames/PendingCoins.h"

#include "app/StoredKeys.h"
#include "engine/Engine.h"
#include "engine/Settings.h"

#include <algorithm>
#include <limits>

namespace minigames {

void addPendingCoins(std::int32_t coins) {
    eng::Settings& settings = eng::Engine::get().settings();
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    std::int64_t sum = std::int64_t{settings.getInt(keys::kPending, 0)} + coins;
    settings.setInt(keys::kPending, static_cast<std::int32_t>(std::clamp(sum, lo, hi)));
}

} // namespace minigames
