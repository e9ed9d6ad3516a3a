/*
 * Keeps a queue of picture names without duplicates and feeds it to a PictureHost in small time
 * slices. The two request calls only rearrange the queue; prepareSome() does the work and is meant
 * to be called again until it returns 0.
 */
#include "engine/PicturePreloader.h"

#include <algorithm>
#include <chrono>

namespace eng {

void PicturePreloader::request(const std::vector<std::string>& pictures) {
    waiting_.clear();
    for (const std::string& p : pictures)
        if (!p.empty() && std::find(waiting_.begin(), waiting_.end(), p) == waiting_.end())
            waiting_.push_back(p);
}

void PicturePreloader::requestFirst(const std::vector<std::string>& pictures) {
    std::deque<std::string> first;
    for (const std::string& p : pictures)
        if (!p.empty() && std::find(first.begin(), first.end(), p) == first.end()) first.push_back(p);
    // Names already in the new list are dropped here, so with a, b, c waiting, a request for c, d
    // gives c, d, a, b.
    for (std::string& p : waiting_)
        if (std::find(first.begin(), first.end(), p) == first.end()) first.push_back(std::move(p));
    waiting_ = std::move(first);
}

std::size_t PicturePreloader::prepareSome(PictureHost& host, double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(std::max(seconds, 0.0)));
    // The clock is tested after the work, so even a budget of zero makes progress by one picture.
    // A single slow picture can overrun the budget.
    do {
        if (waiting_.empty()) break;
        std::string picture = std::move(waiting_.front());
        waiting_.pop_front();
        host.prepare(picture);
    } while (Clock::now() < end);
    return waiting_.size();
}

} // namespace eng
