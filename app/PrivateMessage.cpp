/*
 * Turns a text command into a store page opened through the platform or a call to the ad manager.
 * Matching is exact and case-sensitive.
 */
#include "app/PrivateMessage.h"

#include "app/AdmobManager.h"
#include "app/StoreLinks.h"
#include "engine/Engine.h"
#include "engine/Platform.h"

void privateMessage(const std::string& command) {
    eng::Platform& platform = eng::Engine::get().platform();
    // Noted before the matching, so unknown commands and refused links are recorded too.
    platform.noteCommand(command);
    // A refused store link (said once when it was loaded) is not opened.
    auto open = [&](const std::string& url) {
        if (!url.empty()) platform.openUrl(url);
    };
    if (command == "rateUs") {
        open(app::storeLinks().appPage());
    } else if (command == "moreGames") {
        open(app::storeLinks().developerPage());
    } else if (command == "showSlot1") {
        AdmobManager::ShowInterstitialAd();
    } else if (command == "showSlotB") {
        AdmobManager::ShowBannerAd();
    } else if (command == "hideSlotB") {
        AdmobManager::HideBannerAd();
    }
}
