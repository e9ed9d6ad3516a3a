#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// Which pictures a renderer keeps decoded or uploaded. Every one while the total fits
// the budget; past it, those drawn longest ago go first, but never one the scene on
// screen has drawn, nor one a scene paused under a pushed one drew (it comes back as it
// was), nor one prepared for a scene to come: that is kept through the next two scenes
// shown (a loading scene asks for its activity's pictures as it is built, while the
// scene before it still fades out), so a scene never waits for its own pictures twice.
// The renderer tells it what it holds, draws and prepares, and frees what overflow()
// names.
class TextureBudget {
  public:
    explicit TextureBudget(std::size_t bytes) : limit_(bytes) {}

    // A frame begins that shows `scene` over the paused scenes `covered`
    // (DrawList::scene and DrawList::covered).
    void beginFrame(std::uint64_t scene, const std::vector<std::uint64_t>& covered = {});
    // `picture` is held now, in `bytes`.
    void hold(const std::string& picture, std::size_t bytes);
    void drawn(const std::string& picture);
    void prepared(const std::string& picture);
    // The pictures to let go now, those drawn longest ago first, as few as bring the
    // total within the budget; they count as let go.
    std::vector<std::string> overflow();
    // Let go for a reason of the renderer's own.
    void release(const std::string& picture);

    std::size_t bytes() const { return bytes_; }
    std::size_t limit() const { return limit_; }

  private:
    struct Entry {
        std::size_t bytes = 0;
        std::uint64_t lastFrame = 0;  // when last drawn
        std::uint64_t drawnIn = 0;    // the scene change count then
        std::uint64_t preparedIn = 0; // the scene change count when prepared; 0: never
        // The last scenes that drew it, newest first: a picture two scenes share is kept
        // while either is paused below.
        std::array<std::uint64_t, 4> drawnBy{};
    };
    bool kept(const Entry& e) const;

    std::size_t limit_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t scene_ = 0;
    std::uint64_t changes_ = 1; // scene changes seen, from 1
    std::vector<std::uint64_t> covered_;
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace eng
