#pragma once

#include <string>

// Sends a platform command: "rateUs" and "moreGames" open the store's pages,
// "showSlot1" / "showSlotB" / "hideSlotB" reach the ad manager; anything else is
// recorded and has no effect.
void privateMessage(const std::string& command);
