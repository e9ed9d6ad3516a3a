#pragma once

#include <iostream>
#include <string>

namespace app {

// Where the store's pages are. The ids go into the link forms URL-encoded, in place
// of every "{id}" (after the form when it has none). Read once from the settings
// file "store.cfg" in the assets folder (lines "key = value"; keys package_id,
// developer_id, app_link, developer_link) and from the environment
// (MAKEOVER_PACKAGE_ID, MAKEOVER_DEVELOPER_ID, MAKEOVER_APP_LINK,
// MAKEOVER_DEVELOPER_LINK), which wins.
//
// A page that is not a plain web address (eng::webAddressProblem) is refused: it is
// never opened, and load() says so once, in one short line.
struct StoreLinks {
    std::string packageId = "org.example.makeover";
    std::string developerId = "Example Games";
    std::string appLinkForm = "https://play.google.com/store/apps/details?id={id}";
    std::string developerLinkForm = "https://play.google.com/store/apps/developer?id={id}";

    static StoreLinks load(const std::string& assetsDir, std::ostream& log = std::cerr);
    // The page's address, or empty when it is refused.
    std::string appPage() const;
    std::string developerPage() const;
};

std::string urlEncode(const std::string& value);

// The links in force (loaded with the assets folder at launch).
const StoreLinks& storeLinks();
void setStoreLinks(StoreLinks links);

} // namespace app
