/*
 * Counts the bytes of held pictures and picks which to drop when they pass a limit. beginFrame()
 * comes first in a frame, as hold(), drawn() and prepared() stamp entries with its frame number or
 * scene change count; overflow() then chooses by those stamps. It frees no pixels itself: the
 * caller must free what overflow() returns.
 */
#include "engine/TextureBudget.h"

#include <algorithm>

namespace eng {

void TextureBudget::beginFrame(std::uint64_t scene, const std::vector<std::uint64_t>& covered) {
    ++frame_;
    covered_ = covered;
    if (scene != scene_) {
        scene_ = scene;
        ++changes_;
    }
}

void TextureBudget::hold(const std::string& picture, std::size_t bytes) {
    Entry& e = entries_[picture];
    // A new entry starts at 0 bytes and a repeated hold replaces the old amount: a total of 100
    // with 40 going to 60 gives 120.
    bytes_ = bytes_ - e.bytes + bytes;
    e.bytes = bytes;
    e.lastFrame = frame_;
}

void TextureBudget::drawn(const std::string& picture) {
    auto it = entries_.find(picture);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    e.lastFrame = frame_;
    e.drawnIn = changes_;
    if (e.drawnBy[0] != scene_) {
        auto at = std::find(e.drawnBy.begin(), e.drawnBy.end(), scene_);
        if (at == e.drawnBy.end()) at = e.drawnBy.end() - 1;
        // Moves the found slot, or the last when absent, to the front: from {5, 3, 2, 0}, scene 2
        // gives {2, 5, 3, 0} and scene 7 gives {7, 5, 3, 2}.
        std::rotate(e.drawnBy.begin(), at, at + 1);
        e.drawnBy[0] = scene_;
    }
}

void TextureBudget::prepared(const std::string& picture) {
    auto it = entries_.find(picture);
    if (it == entries_.end()) return;
    it->second.lastFrame = frame_;
    it->second.preparedIn = changes_;
}

bool TextureBudget::kept(const Entry& e) const {
    // Prepared at count 4, a picture is kept up to count 6. Counts start at 1, so a stamp of 0
    // matches none.
    if (e.drawnIn == changes_ || (e.preparedIn > 0 && changes_ <= e.preparedIn + 2)) return true;
    for (std::uint64_t by : e.drawnBy)
        if (by != 0 && std::find(covered_.begin(), covered_.end(), by) != covered_.end()) return true;
    return false;
}

std::vector<std::string> TextureBudget::overflow() {
    std::vector<std::string> out;
    if (bytes_ <= limit_) return out;
    std::vector<std::pair<std::uint64_t, const std::string*>> old;
    for (const auto& [name, e] : entries_)
        if (!kept(e)) old.emplace_back(e.lastFrame, &name);
    std::sort(old.begin(), old.end(), [](const auto& l, const auto& r) {
        return l.first != r.first ? l.first < r.first : *l.second < *r.second;
    });
    std::size_t total = bytes_;
    // Kept pictures are not candidates, so the total may still exceed the limit afterwards.
    for (const auto& [frame, name] : old) {
        if (total <= limit_) break;
        total -= entries_[*name].bytes;
        out.push_back(*name);
    }
    for (const std::string& name : out) release(name);
    return out;
}

void TextureBudget::release(const std::string& picture) {
    auto it = entries_.find(picture);
    if (it == entries_.end()) return;
    bytes_ -= it->second.bytes;
    entries_.erase(it);
}

} // namespace eng
