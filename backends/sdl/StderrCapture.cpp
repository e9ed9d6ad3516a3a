/*
 * Redirects the standard error descriptor itself, so lines printed by C libraries are held as well
 * as those of std::cerr. A non-null held_ means a capture is on: restore() and take() both go
 * through putBack() and then clear it, so the first of them ends the capture and later calls do
 * nothing.
 */
#include "backends/sdl/StderrCapture.h"

#include <unistd.h>

#include <iostream>

namespace sdl {

StderrCapture::StderrCapture() {
    held_ = std::tmpfile();
    if (!held_) return;
    std::cerr.flush();
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(fileno(held_), STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
        std::fclose(held_);
        held_ = nullptr;
    }
}

StderrCapture::~StderrCapture() {
    restore(true);
}

void StderrCapture::putBack() {
    // Flushed while the descriptor still leads to the file, so that buffered lines are held too.
    std::cerr.flush();
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    std::rewind(held_);
}

void StderrCapture::restore(bool replay) {
    if (!held_) return;
    putBack();
    if (replay) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, held_))
            if (write(STDERR_FILENO, buf, n) < 0) break;
    }
    std::fclose(held_);
    held_ = nullptr;
}

std::string StderrCapture::take(std::size_t maxBytes) {
    std::string said;
    if (!held_) return said;
    putBack();
    said.resize(maxBytes);
    // Cut to what was really read: 30 bytes held give a string of 30.
    said.resize(std::fread(said.data(), 1, maxBytes, held_));
    std::fclose(held_);
    held_ = nullptr;
    return said;
}

} // namespace sdl
