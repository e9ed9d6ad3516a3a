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
// The player's sound switches: 1 on (the default, never written), 0 off. They are
// settings, not progress: starting again keeps them.
inline constexpr const char* kSettingEffects = "SETTING_SFX";
inline constexpr const char* kSettingMusic = "SETTING_MUSIC";
} // namespace keys
