#include "app/PrivateMessage.h"

#include "app/AdmobManager.h"
#include "app/StoreLinks.h"
#include "engine/Engine.h"
#include "engine/Platform.h"

void privateMessage(const std::string& command) {
    eng::Platform& platform = eng::Engine::get().platform();
    platform.noteCommand(command);
    if (command == "rateUs") {
        platform.openUrl(app::storeLinks().appPage());
    } else if (command == "moreGames") {
        platform.openUrl(app::storeLinks().developerPage());
    } else if (command == "showSlot1") {
        AdmobManager::ShowInterstitialAd();
    } else if (command == "showSlotB") {
        AdmobManager::ShowBannerAd();
    } else if (command == "hideSlotB") {
        AdmobManager::HideBannerAd();
    }
}
