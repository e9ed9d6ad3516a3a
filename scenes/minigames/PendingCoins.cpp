/*
 * Reads the pending total, 0 when nothing is stored yet, adds the coins through a clamping sum and
 * writes it straight back.
 */
#include "scenes/minigames/PendingCoins.h"

#include "app/StoredKeys.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "helpers/MyClass.h"

namespace minigames {

void addPendingCoins(std::int32_t coins) {
    eng::Settings& settings = eng::Engine::get().settings();
    settings.setInt(keys::kPending, MyClass::clampedSum(settings.getInt(keys::kPending, 0), coins));
}

} // namespace minigames
