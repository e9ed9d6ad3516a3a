#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Keeps a test that reads named pipes from hanging for ever: once `patience` has
// passed, it opens each pipe for writing now and then and closes it again, so a reader
// stuck in open() or read() wakes up at the end of the stream. fired() tells whether
// anyone was stuck.
class PipeGuard {
  public:
    explicit PipeGuard(std::vector<std::string> pipes,
                       std::chrono::milliseconds patience = std::chrono::milliseconds(2000))
        : pipes_(std::move(pipes)), thread_([this, patience] {
              const auto start = std::chrono::steady_clock::now();
              while (!done_) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                  if (std::chrono::steady_clock::now() - start < patience) continue;
                  for (const std::string& p : pipes_) {
                      // Succeeds only while a reader has the pipe open.
                      const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK);
                      if (fd >= 0) {
                          fired_ = true;
                          ::close(fd);
                      }
                  }
              }
          }) {}
    ~PipeGuard() {
        done_ = true;
        thread_.join();
    }
    PipeGuard(const PipeGuard&) = delete;
    PipeGuard& operator=(const PipeGuard&) = delete;
    bool fired() const { return fired_; }

  private:
    std::vector<std::string> pipes_;
    std::atomic<bool> done_{false}, fired_{false};
    std::thread thread_;
};

} // namespace testsupport
