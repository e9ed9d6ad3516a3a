#pragma once

#include "engine/PictureInfo.h"
#include "engine/PictureSource.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace eng {
class PictureDecoder;
class TextureCache;
} // namespace eng

namespace native {

// The window's pictures, decoded on a thread of their own, so a frame that prepares a
// scene to come waits for no decoding. The file is read, and every problem told, where
// the engine runs; the bytes are decoded and trimmed on the thread; the texture is made
// when the picture is asked for next. A picture the frame being drawn shows is never
// left out: one not yet decoded is decoded at once, or waited for if under way.
class ThreadedPictures : public eng::PictureSource {
  public:
    explicit ThreadedPictures(eng::TextureCache& textures);
    ~ThreadedPictures() override;
    ThreadedPictures(const ThreadedPictures&) = delete;
    ThreadedPictures& operator=(const ThreadedPictures&) = delete;

    Load load(const std::string& picture, eng::RenderDriver& driver, bool trimming, bool now) override;
    void cancel(const std::string& picture) override;
    // Pictures asked for and not yet taken back as textures.
    std::size_t underWay() const { return jobs_.size(); }

  private:
    struct Job {
        std::string name;
        std::vector<std::uint8_t> bytes;
        eng::PictureInfo info;
        bool trimming = true;
        // Set by whoever decodes it; read once `done`, under the lock.
        bool done = false;
        bool ok = false;
        std::string why;
        eng::Bitmap pixels;
        eng::PictureTrim trim;
    };
    static void decode(eng::PictureDecoder& decoder, Job& job);
    Load finish(Job& job, eng::RenderDriver& driver);
    void run();

    eng::TextureCache& textures_;
    std::unordered_map<std::string, std::shared_ptr<Job>> jobs_; // where the engine runs only
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<std::shared_ptr<Job>> queue_; // not yet begun
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace native
