/*
 * Turns picture files into textures in steps split over two threads. load() reads the bytes on the
 * caller's thread and queues a job, run() decodes and trims it on the worker, and a later load()
 * of the same name uploads the result. The mutex covers the queue, the stop flag and each job's
 * done mark. A job's decoded fields belong to whichever thread took it off the queue, until done
 * is set or that same thread finishes it.
 */
#include "backends/native/ThreadedPictures.h"

#include "engine/PictureDecoder.h"
#include "engine/TextureCache.h"

#include <algorithm>

namespace native {

namespace {

eng::PictureSource::Load waiting() {
    eng::PictureSource::Load out;
    out.state = eng::PictureSource::State::Waiting;
    return out;
}

} // namespace

ThreadedPictures::ThreadedPictures(eng::TextureCache& textures)
    : textures_(textures), thread_([this] { run(); }) {}

// The flag is set under the lock, so the worker cannot miss it between testing and going to sleep.
// Jobs still queued are dropped undecoded, but join waits for one being decoded.
ThreadedPictures::~ThreadedPictures() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ThreadedPictures::decode(eng::PictureDecoder& decoder, Job& job) {
    job.ok = decoder.decode(job.bytes, job.info, job.pixels, job.why);
    if (job.ok) job.trim = eng::PictureTrim::keepBox(job.pixels, job.trimming);
    job.bytes = {};
}

void ThreadedPictures::run() {
    eng::PictureDecoder& decoder = textures_.decoder();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::shared_ptr<Job> job = queue_.front();
        queue_.pop_front();
        // Decoding runs unlocked so that load() and cancel() can reach the queue meanwhile. The
        // job has already left the queue, so load() will not decode it a second time.
        lock.unlock();
        decode(decoder, *job);
        lock.lock();
        job->done = true;
        finished_.notify_all();
    }
}

eng::PictureSource::Load ThreadedPictures::finish(Job& job, eng::RenderDriver& driver) {
    if (!textures_.decoded(job.name, job.ok, job.why)) return {};
    return eng::DecodedPictures::upload(job.name, job.pixels, job.trim, driver, textures_);
}

eng::PictureSource::Load ThreadedPictures::load(const std::string& name, eng::RenderDriver& driver,
                                                bool trimming, bool now) {
    auto it = jobs_.find(name);
    if (it == jobs_.end()) {
        auto job = std::make_shared<Job>();
        job->name = name;
        job->trimming = trimming;
        if (name.empty() || !textures_.read(name, job->bytes, job->info)) return {};
        if (now) {
            decode(textures_.decoder(), *job);
            return finish(*job, driver);
        }
        jobs_.emplace(name, job);
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(job);
        }
        wake_.notify_one();
        return waiting();
    }
    std::shared_ptr<Job> job = it->second;
    {
        std::unique_lock lock(mutex_);
        if (!job->done) {
            if (!now) return waiting();
            // A job that is not done and not in the queue is in the worker's hands.
            auto queued = std::find(queue_.begin(), queue_.end(), job);
            if (queued != queue_.end()) {
                // Not begun: sooner decoded here than waited for behind the others.
                queue_.erase(queued);
                lock.unlock();
                decode(textures_.decoder(), *job);
            } else {
                finished_.wait(lock, [&] { return job->done; });
            }
        }
    }
    // The local pointer keeps the job alive for finish(). A failed picture leaves the map as well,
    // so asking for it again starts from the read.
    jobs_.erase(name);
    return finish(*job, driver);
}

void ThreadedPictures::cancel(const std::string& name) {
    auto it = jobs_.find(name);
    if (it == jobs_.end()) return;
    {
        std::lock_guard lock(mutex_);
        std::erase(queue_, it->second);
    }
    // One under way finishes, and is dropped with its last owner.
    jobs_.erase(it);
}

} // namespace native
