#pragma once

// Names of the stored integers. They are stored data: never rename one.
namespace keys {
inline constexpr const char* kCoin = "coin";     // the balance
inline constexpr const char* kPending = "COINS"; // coins won elsewhere, not yet in the balance
inline constexpr const char* kCharacter = "character";
inline constexpr const char* kBonusCount = "DBCOUNT";
inline constexpr const char* kBonusStep = "ARRVAL";
inline constexpr const char* kBonusDay = "DAY";
inline constexpr const char* kToolsBest = "HighestScoreTools";
} // namespace keys
