#pragma once

#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "support/FrameFixture.h"
#include "support/OwnPack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

// A scene that can be told apart in the stack and notes when it is destroyed.
class NamedScene : public eng::Scene {
  public:
    NamedScene(std::string name, std::vector<std::string>* gone) : name_(std::move(name)), gone_(gone) {}
    ~NamedScene() override {
        if (gone_) gone_->push_back(name_);
    }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::vector<std::string>* gone_;
};

// One engine over an empty assets folder of its own, so every picture is missing and
// of size 0; nodes that need a size for hit tests get it from setContentSize.
class EngineFixture : public testsupport::FrameFixture {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "engine-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        assetsDir_ = pattern;
        engine_ = testsupport::engineOver(assetsDir_);
    }
    void TearDown() override {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(assetsDir_, ec);
    }

    // A fresh engine (TearDown and SetUp again), for tables of cases that each need one.
    void restartEngine() {
        TearDown();
        gone_.clear();
        SetUp();
    }

    eng::Input& input() { return engine_->input(); }

    std::unique_ptr<NamedScene> makeScene(const std::string& name) {
        return std::make_unique<NamedScene>(name, &gone_);
    }
    // Makes a scene and runs it as the first one.
    NamedScene* runScene(const std::string& name = "A") {
        auto scene = makeScene(name);
        NamedScene* raw = scene.get();
        director().runWithScene(std::move(scene));
        return raw;
    }
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) director().step(dt);
    }
    // Lets any transition in progress run out.
    void settle() { frames(240); }

    // The stack, bottom first, as "A B".
    std::string stackNames() {
        std::string out;
        for (eng::Scene* s : director().stack()) {
            auto* named = dynamic_cast<NamedScene*>(s);
            out += (out.empty() ? "" : " ") + (named ? named->name() : std::string("?"));
        }
        return out;
    }
    std::string goneNames() const {
        std::string out;
        for (const auto& g : gone_) out += (out.empty() ? "" : " ") + g;
        return out;
    }

    // A listener on node that claims touches beginning inside its content rectangle and
    // writes "<name> began|moved|ended|cancelled" to log.
    void listenOnNode(eng::Node* node, const std::string& name, std::vector<std::string>& log) {
        eng::TouchListener l;
        l.began = [node, name, &log](eng::Vec2 p) {
            std::optional<eng::Vec2> local = node->toLocal(p);
            eng::Size s = node->contentSize();
            if (!local || local->x < 0 || local->y < 0 || local->x > s.width || local->y > s.height)
                return false;
            log.push_back(name + " began");
            return true;
        };
        l.moved = [name, &log](eng::Vec2) { log.push_back(name + " moved"); };
        l.ended = [name, &log](eng::Vec2) { log.push_back(name + " ended"); };
        l.cancelled = [name, &log](eng::Vec2) { log.push_back(name + " cancelled"); };
        input().addTouchListener(node, std::move(l));
    }

    std::filesystem::path assetsDir_;
    std::vector<std::string> gone_;
};

inline std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
    return out;
}

} // namespace enginetest
