// The pictures of a scene to come, handed to the renderer a few between frames.

#include "engine/PicturePreloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// A renderer that takes `cost` of real time for each picture it prepares.
struct SlowHost : eng::PictureHost {
    std::chrono::milliseconds cost{0};
    std::vector<std::string> prepared;
    void prepare(const std::string& picture) override {
        std::this_thread::sleep_for(cost);
        prepared.push_back(picture);
    }
};

TEST(PicturePreloader, PreparesInOrderAtLeastOneAFrame) {
    eng::PicturePreloader preloader;
    preloader.request({"girl.png", "dress.png", "girl.png", "", "shoes.png"});
    EXPECT_EQ(preloader.waiting(), 3u);
    SlowHost host;
    host.cost = std::chrono::milliseconds(20);
    // Longer than the time given: still one, so the list always moves on.
    EXPECT_EQ(preloader.prepareSome(host, 0.001), 2u);
    EXPECT_EQ(host.prepared, std::vector<std::string>{"girl.png"});
    host.cost = std::chrono::milliseconds(0);
    EXPECT_EQ(preloader.prepareSome(host, 0.5), 0u);
    EXPECT_EQ(host.prepared, (std::vector<std::string>{"girl.png", "dress.png", "shoes.png"}));
    EXPECT_EQ(preloader.prepareSome(host, 0.5), 0u);
    EXPECT_EQ(host.prepared.size(), 3u);
}

TEST(PicturePreloader, ANewRequestTakesThePlaceOfWhatStillWaits) {
    eng::PicturePreloader preloader;
    preloader.request({"a", "b", "c"});
    SlowHost host;
    host.cost = std::chrono::milliseconds(5);
    preloader.prepareSome(host, 0);
    preloader.request({"x", "y"});
    host.cost = std::chrono::milliseconds(0);
    preloader.prepareSome(host, 1);
    EXPECT_EQ(host.prepared, (std::vector<std::string>{"a", "x", "y"}));
}

TEST(PicturePreloader, AFirstFrameGoesAheadOfWhatWaitsWhichKeepsWaiting) {
    eng::PicturePreloader preloader;
    // The loading scene asks for its activity's pictures, then its own first frame
    // comes ahead of them as its fade starts.
    preloader.request({"girl", "dress", "bar"});
    preloader.requestFirst({"bg", "bar", "bg", ""});
    SlowHost host;
    preloader.prepareSome(host, 1);
    EXPECT_EQ(host.prepared, (std::vector<std::string>{"bg", "bar", "girl", "dress"}));
}

} // namespace
