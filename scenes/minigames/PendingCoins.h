#pragma once

#include <cstdint>

// Coins a mini-game has won go to the pending store ("COINS") that the activity below
// moves into the balance. The sum is held in the stored 32-bit range, so a damaged or
// huge stored value neither wraps nor overflows.
namespace minigames {
void addPendingCoins(std::int32_t coins);
} // namespace minigames
