#pragma once

// The native side's ad manager. Each call looks the static method up through the
// native bridge and does nothing when the platform has no such class or method.
class AdmobManager {
  public:
    static void ShowInterstitialAd();
    static void ShowBannerAd();
    static void HideBannerAd();
};
