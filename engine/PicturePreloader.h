#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace eng {

// What a renderer does for a picture before its first frame.
class PictureHost {
  public:
    virtual ~PictureHost() = default;
    // Gets `picture` ready to draw (decoded, trimmed, uploaded, or at least on its
    // way), so the frame that first shows it waits for nothing. A picture that cannot
    // be had is reported as a draw would report it.
    virtual void prepare(const std::string& picture) = 0;
};

// The pictures of a scene to come (an activity, while its loading bar fills), handed
// to the renderer a few between frames: however many there are, no frame waits long.
// A backend with no renderer (headless) never asks, and nothing is decoded.
class PicturePreloader {
  public:
    // In place of what was still waiting; a name given twice is prepared once.
    void request(const std::vector<std::string>& pictures);
    // Ahead of what still waits, which keeps waiting after them: the first frame of a
    // scene being faded in comes before what a scene may show later.
    void requestFirst(const std::vector<std::string>& pictures);
    // Prepares waiting pictures in order, at least one, until `seconds` of the steady
    // clock have passed. Returns how many still wait.
    std::size_t prepareSome(PictureHost& host, double seconds);
    std::size_t waiting() const { return waiting_.size(); }
    const std::deque<std::string>& waitingPictures() const { return waiting_; }

  private:
    std::deque<std::string> waiting_;
};

} // namespace eng
