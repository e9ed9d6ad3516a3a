#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

// What the game asked of the world (sounds, platform commands, web addresses, native
// calls), in order. Kept whole where it is read (the scenario runner's checks and
// dumps, which ask for it before the game starts); elsewhere only the latest
// entries, so a long session in the window does not grow it for ever.
template <class T> class EventLog {
  public:
    static constexpr std::size_t kLatest = 256;

    void keepAll() { all_ = true; }
    void push(T item) {
        items_.push_back(std::move(item));
        // Trimmed in batches, so each push stays cheap.
        if (!all_ && items_.size() >= 2 * kLatest)
            items_.erase(items_.begin(), items_.end() - static_cast<std::ptrdiff_t>(kLatest));
    }
    const std::vector<T>& items() const { return items_; }

  private:
    std::vector<T> items_;
    bool all_ = false;
};

} // namespace eng
