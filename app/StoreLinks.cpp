/*
 * Works out the store page addresses from built-in defaults, a settings file and the environment,
 * each overriding the one before. Loading reports addresses that fail the web address test but
 * keeps the values. The test runs again whenever a page is asked for, and a failing address comes
 * back empty. The links in force are one shared object that setStoreLinks overwrites.
 */
#include "app/StoreLinks.h"

#include "engine/MessageText.h"
#include "engine/PlainFile.h"
#include "engine/WebAddress.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace app {
namespace {

StoreLinks current;

constexpr std::size_t kMaxSettingsBytes = 64u << 10;

// Removes a trailing carriage return too, so files with Windows line ends read the same. A blank
// string gives an empty one.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::string fill(const std::string& form, const std::string& id) {
    const std::string encoded = urlEncode(id);
    std::string out = form;
    auto at = out.find("{id}");
    if (at == std::string::npos) return out + encoded;
    // The search resumes after the inserted text, so that text is not scanned again. The id
    // "Example Games" turns "?id={id}" into "?id=Example%20Games".
    for (; at != std::string::npos; at = out.find("{id}", at + encoded.size())) out.replace(at, 4, encoded);
    return out;
}

std::string checked(const std::string& url) {
    return eng::webAddressProblem(url).empty() ? url : std::string();
}

void reportRefused(std::ostream& log, const char* setting, const std::string& url) {
    std::string why = eng::webAddressProblem(url);
    if (!why.empty()) log << "makeover: store link " << setting << " refused: " << why << "\n";
}

void setIfPresent(std::string& target, const char* env) {
    // A variable set to nothing counts as absent and leaves the earlier value.
    if (const char* v = std::getenv(env); v && *v) target = v;
}

} // namespace

std::string urlEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep the table index below within 0 to 15 and the isalnum argument valid. A
    // space, 0x20, becomes "%20", and a multi-byte character is encoded byte by byte.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

StoreLinks StoreLinks::load(const std::string& assetsDir, std::ostream& log) {
    StoreLinks links;
    // A few lines of text: a file far larger is not this file, and a pipe or a device in
    // its place (a link to /dev/zero) would block the start or never end.
    const std::string path = (std::filesystem::path(assetsDir) / "store.cfg").string();
    std::vector<std::uint8_t> bytes;
    const eng::FileRead read = eng::readPlainFile(path, kMaxSettingsBytes, bytes);
    // A missing file is normal and passes in silence; other read failures are logged.
    if (!read.ok() && !read.missing())
        log << "makeover: store settings " << eng::printable(path) << ": " << read.why()
            << "; using the built-in store links\n";
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Only the first "=" splits the line, so a link form may contain more of them, as in
        // "?id={id}".
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        // A repeated key takes its last value, and a key with nothing after "=" replaces the
        // default with an empty string.
        if (key == "package_id") links.packageId = value;
        if (key == "developer_id") links.developerId = value;
        if (key == "app_link") links.appLinkForm = value;
        if (key == "developer_link") links.developerLinkForm = value;
    }
    setIfPresent(links.packageId, "MAKEOVER_PACKAGE_ID");
    setIfPresent(links.developerId, "MAKEOVER_DEVELOPER_ID");
    setIfPresent(links.appLinkForm, "MAKEOVER_APP_LINK");
    setIfPresent(links.developerLinkForm, "MAKEOVER_DEVELOPER_LINK");
    // Checked after the environment is applied, so the log speaks of the addresses that will
    // really be used.
    reportRefused(log, "app_link", fill(links.appLinkForm, links.packageId));
    reportRefused(log, "developer_link", fill(links.developerLinkForm, links.developerId));
    return links;
}

std::string StoreLinks::appPage() const {
    return checked(fill(appLinkForm, packageId));
}
std::string StoreLinks::developerPage() const {
    return checked(fill(developerLinkForm, developerId));
}

// The reference stays valid after setStoreLinks, but then shows the new values.
const StoreLinks& storeLinks() {
    return current;
}
void setStoreLinks(StoreLinks links) {
    current = std::move(links);
}

} // namespace app
