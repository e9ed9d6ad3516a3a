/*
 * Forwards ad requests to the platform's native bridge as static calls that take no arguments and
 * return nothing, so callers learn no outcome.
 */
#include "app/AdmobManager.h"

#include "engine/Engine.h"
#include "engine/Platform.h"

namespace {
void callAdManager(const char* method) {
    eng::Engine::get().platform().callNative("AdmobManager", method, "()V");
}
} // namespace

void AdmobManager::ShowInterstitialAd() {
    callAdManager("ShowInterstitialAd");
}
void AdmobManager::ShowBannerAd() {
    callAdManager("ShowBannerAd");
}
void AdmobManager::HideBannerAd() {
    callAdManager("HideBannerAd");
}
