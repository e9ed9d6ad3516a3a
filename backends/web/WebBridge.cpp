/*
 * Answers true to three argumentless advertisement requests on one class, after logging each; any
 * other call gets false and logs nothing.
 */
#include "backends/web/WebBridge.h"

#include <iostream>

namespace web {

bool WebBridge::callStatic(const std::string& cls, const std::string& method, const std::string& sig) {
    bool ad = cls == "AdmobManager" && sig == "()V" &&
              (method == "ShowInterstitialAd" || method == "ShowBannerAd" || method == "HideBannerAd");
    if (ad) std::cout << "makeover: advertisement request " << cls << "." << method << std::endl;
    return ad;
}

} // namespace web
