#pragma once

// Reading the runner's JSON state dumps ("dump -") out of its standard output,
// enough for tests that need where things are: the nodes showing a picture, the
// stored keys and the sounds played.

#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

struct DumpNode {
    std::string picture;
    float x = 0, y = 0;                       // pos
    float left = 0, bottom = 0, w = 0, h = 0; // box
    int opacity = 255;
    float scale = 1;
    bool shown = false;
    bool contains(float px, float py) const {
        return px >= left && px <= left + w && py >= bottom && py <= bottom + h;
    }
};

// Each dump starts a line with its game time (sound entries, also timed, are indented).
inline std::vector<std::string> splitDumps(const std::string& output) {
    std::vector<std::string> dumps;
    std::string out = "\n" + output;
    const std::string start = "\n{\"time\":";
    for (auto at = out.find(start); at != std::string::npos;) {
        auto next = out.find(start, at + 1);
        dumps.push_back(out.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    return dumps;
}

// The value after `"name":` between `from` and `until`: a number, a word or a [list].
inline std::string field(const std::string& dump, const std::string& name, std::size_t from,
                         std::size_t until) {
    auto at = dump.find("\"" + name + "\":", from);
    if (at == std::string::npos || at >= until) return {};
    at += name.size() + 3;
    auto end = dump[at] == '[' ? dump.find(']', at) + 1 : dump.find_first_of(",}", at);
    return dump.substr(at, end - at);
}

// Every node of the tree showing `picture`, in dump order (drawing order).
inline std::vector<DumpNode> nodesShowing(const std::string& dump, const std::string& picture) {
    std::vector<DumpNode> found;
    const std::string key = "\"picture\":\"" + picture + "\"";
    for (auto at = dump.find(key); at != std::string::npos; at = dump.find(key, at + 1)) {
        auto end = dump.find("\"children\"", at);
        DumpNode n;
        n.picture = picture;
        std::sscanf(field(dump, "pos", at, end).c_str(), "[%f,%f]", &n.x, &n.y);
        std::sscanf(field(dump, "box", at, end).c_str(), "[%f,%f,%f,%f]", &n.left, &n.bottom, &n.w, &n.h);
        n.opacity = std::stoi(field(dump, "opacity", at, end));
        n.scale = std::stof(field(dump, "scale", at, end));
        n.shown = field(dump, "shown", at, end) == "true";
        found.push_back(n);
    }
    return found;
}

// A stored key's value, or `fallback` when the dump holds none.
inline long storedKey(const std::string& dump, const std::string& key, long fallback = -1) {
    auto keys = dump.find("\"keys\":{");
    std::string v = field(dump, key, keys, dump.find('}', keys));
    return v.empty() ? fallback : std::stol(v);
}

// The files played, in order (stops left out).
inline std::vector<std::string> soundsPlayed(const std::string& dump) {
    std::vector<std::string> files;
    auto end = dump.find("\"commands\"");
    for (auto at = dump.find("\"file\":\""); at != std::string::npos && at < end;
         at = dump.find("\"file\":\"", at + 1)) {
        auto start = at + 8;
        files.push_back(dump.substr(start, dump.find('"', start) - start));
    }
    return files;
}

} // namespace testsupport
