/*
 * Passes each call on to the page's script functions and keeps no copy here, so every read asks
 * the storage again.
 */
#include "backends/web/LocalStorageStore.h"

#include <cstdlib>
#include <sstream>

extern "C" {
int makeover_storage_get(const char* key, std::int32_t* out);
void makeover_storage_set(const char* key, std::int32_t value);
void makeover_storage_forget(const char* key);
char* makeover_storage_all();
}

namespace web {

std::optional<std::int32_t> LocalStorageStore::get(const std::string& key) {
    std::int32_t value = 0;
    // Any answer but 1 counts as no value.
    if (makeover_storage_get(key.c_str(), &value) != 1) return std::nullopt;
    return value;
}

void LocalStorageStore::set(const std::string& key, std::int32_t value) {
    makeover_storage_set(key.c_str(), value);
}

void LocalStorageStore::forget(const std::string& key) {
    makeover_storage_forget(key.c_str());
}

std::map<std::string, std::int32_t> LocalStorageStore::all() {
    char* text = makeover_storage_all();
    std::map<std::string, std::int32_t> out;
    std::istringstream in(text ? text : "");
    // The stream has its own copy of the text by now.
    std::free(text);
    std::string key, value;
    // Keys and values take alternate lines: "coins" followed by "12" gives coins = 12, and a last
    // key without a value line is dropped.
    while (std::getline(in, key) && std::getline(in, value))
        out[key] = static_cast<std::int32_t>(std::strtol(value.c_str(), nullptr, 10));
    return out;
}

} // namespace web
