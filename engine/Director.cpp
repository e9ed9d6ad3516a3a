/*
 * Turns elapsed time, queued input and requested scene changes into frames. Requests and input
 * wait in two queues that step() drains, requests after the frame's timers and input have run, so
 * a handler finishes before its scene can be replaced. While a fade runs, transition_ remembers
 * both scenes, yet the incoming one is already on top of the stack and counts as running.
 * buildDrawList() reads this state without advancing the clock.
 */
#include "engine/Director.h"

#include "engine/Captions.h"
#include "engine/Engine.h"
#include "engine/Inspector.h"
#include "engine/PicturePreloader.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

#include <algorithm>
#include <iostream>

namespace eng {

Director::Director(Scheduler& scheduler, Input& input, PicturePreloader& preloader, Size designSize)
    : scheduler_(scheduler), input_(input), preloader_(preloader), design_(designSize), frame_(designSize) {}

Director::~Director() {
    // The scene a replace is fading out belongs to the transition, so it goes first; the stack is
    // then emptied from the top, each scene dying while those below it still exist.
    transition_.reset();
    while (!stack_.empty()) stack_.pop_back();
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (!stack_.empty()) {
        replaceScene(std::move(scene), 0);
        return;
    }
    scene->setRunningTree(true);
    stack_.push_back(std::move(scene));
}

void Director::replaceScene(std::unique_ptr<Scene> scene, double fade) {
    if (scene) requests_.push_back({Kind::Replace, std::move(scene), fade});
}

void Director::pushScene(std::unique_ptr<Scene> scene, double fade) {
    if (scene) requests_.push_back({Kind::Push, std::move(scene), fade});
}

void Director::popScene() {
    requests_.push_back({Kind::Pop, nullptr, 0});
}

void Director::end() {
    ended_ = true;
    requests_.clear();
    queued_.clear();
}

void Director::setFrameSize(float w, float h) {
    if (w > 0 && h > 0) frame_ = {w, h};
}

// With a design of 800 by 600 and a frame of 1600 by 1200, pixel (400, 300) becomes x = 400 * 800
// / 1600 = 200 and y = (1200 - 300) * 600 / 1200 = 450.
Vec2 Director::frameToDesign(Vec2 px) const {
    return {px.x * design_.width / frame_.width, (frame_.height - px.y) * design_.height / frame_.height};
}

void Director::queueTouch(TouchPhase phase, Vec2 point, int finger) {
    if (phase == TouchPhase::Moved && !queued_.empty()) {
        // Looking at the newest entry alone keeps the order: a move is not merged across a press,
        // a key or another finger's move.
        InputEvent& last = queued_.back();
        if (!last.key && last.phase == TouchPhase::Moved && last.finger == finger) {
            last.point = point;
            return;
        }
    }
    queued_.push_back({false, phase, point, finger, 0});
}

void Director::queueKeyReleased(int keyCode) {
    queued_.push_back({true, TouchPhase::Began, {}, 0, keyCode});
}

Scene* Director::runningScene() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

std::vector<Scene*> Director::stack() const {
    std::vector<Scene*> s;
    for (const auto& p : stack_) s.push_back(p.get());
    return s;
}

double Director::transitionProgress() const {
    if (!transition_ || transition_->seconds <= 0) return 0;
    return std::min(1.0, transition_->elapsed / transition_->seconds);
}

double Director::transitionSeconds() const {
    return transition_ ? transition_->seconds : 0;
}

bool Director::transitionIsPush() const {
    return transition_ && transition_->kind == Kind::Push;
}

void Director::step(double dt) {
    if (ended_ || !animating_) return;
    if (dt < 0) dt = 0;
    time_ += dt;
    ++frames_;
    // The clock reaches the frame's moment first; the frame's input belongs to that
    // moment, so what a handler starts counts from there.
    scheduler_.update(dt);
    // What the handlers started that is due at once (a call-back at the head of a
    // sequence) happens at this moment, in this frame.
    if (deliverInput()) scheduler_.update(0);
    if (transition_) {
        transition_->elapsed += dt;
        // The margin absorbs rounding in the summed dt, which could otherwise leave a fade a hair
        // short and cost it one more frame.
        if (transition_->elapsed >= transition_->seconds - 1e-7) finishTransition();
    }
    // Requests made while applying one (a build step asking for a change) wait for the next frame.
    std::size_t pending = requests_.size();
    // An end() called while a request is applied empties the queue under this loop, so the count
    // alone is not enough.
    while (pending-- > 0 && !requests_.empty() && !ended_) {
        Request r = std::move(requests_.front());
        requests_.pop_front();
        apply(r);
    }
}

bool Director::deliverInput() {
    if (queued_.empty()) return false;
    // Copied and removed before dispatch, since a handler may call end(), which clears the queue.
    InputEvent in = queued_.front();
    queued_.pop_front();
    // step() has already counted this frame, so the first reports 0. Input dropped below because
    // of a fade is reported too, and is not kept for later.
    if (observer_) observer_(frames_ - 1, in);
    Scene* scene = runningScene();
    if (transition_ || !scene) return false;
    if (in.key)
        input_.dispatchKeyReleased(scene, in.keyCode);
    else
        input_.dispatchTouch(scene, in.phase, in.point, in.finger);
    return true;
}

void Director::apply(Request& r) {
    // Each request starts from a settled stack. With A to B and B to C asked in one frame, the
    // second call destroys A and the fade shown is B to C.
    finishTransition();
    input_.cancelTouch();
    if (r.kind == Kind::Pop) {
        if (stack_.size() < 2) {
            std::cerr << "makeover: a scene asked to pop with no scene below it; ignored\n";
            return;
        }
        stack_.pop_back();
        stack_.back()->setRunningTree(true);
        return;
    }
    if (stack_.empty()) {
        r.scene->setRunningTree(true);
        stack_.push_back(std::move(r.scene));
        return;
    }
    auto t = std::make_unique<Transition>();
    t->kind = r.kind;
    t->seconds = r.fade;
    t->incoming = r.scene.get();
    Scene* below = stack_.back().get();
    below->setRunningTree(false);
    t->outgoing = below;
    if (r.kind == Kind::Replace) {
        t->outgoingOwned = std::move(stack_.back());
        stack_.back() = std::move(r.scene);
    } else {
        stack_.push_back(std::move(r.scene));
    }
    t->incoming->setRunningTree(true);
    prepareFirstFrame(*t->incoming);
    transition_ = std::move(t);
    if (transition_->seconds <= 0) finishTransition();
}

void Director::finishTransition() {
    if (!transition_) return;
    // Moved out first, so code run by the dying scene finds no transition, and a nested call
    // returns at once.
    std::unique_ptr<Transition> done = std::move(transition_);
    done->outgoingOwned.reset();
}

void Director::prepareFirstFrame(const Scene& scene) {
    DrawList first;
    scene.visit(first, Affine{}, 1.0f);
    std::vector<std::string> pictures;
    for (const DrawQuad& q : first.quads)
        if (!q.picture.empty()) pictures.push_back(q.picture);
    preloader_.requestFirst(pictures);
}

void Director::buildDrawList(DrawList& out) const {
    out.clear();
    const Scene* scene = runningScene();
    if (transition_) {
        double p = transitionProgress();
        // For a fade of 1 s: at 0.25 s the old scene shows under black 0.5, at 0.5 s the new one
        // under full black, at 0.75 s under 0.5 again.
        if (p < 0.5) {
            scene = transition_->outgoing;
            out.fadeBlack = static_cast<float>(p * 2);
        } else {
            out.fadeBlack = static_cast<float>((1 - p) * 2);
        }
    }
    if (scene) {
        out.scene = scene->serial();
        for (const auto& s : stack_)
            if (s.get() != scene) out.covered.push_back(s->serial());
        scene->visit(out, Affine{}, 1.0f);
    }
    // Made with the services of the first scene shown with captions.
    if (captionsShown_ && (captions_ || scene)) {
        if (!captions_)
            captions_ =
                std::make_unique<Captions>(scene->engine().assets(), scene->engine().fonts(), design_);
        captions_->annotate(out);
    }
    if (inspectorShown_ && scene) {
        if (!inspector_) inspector_ = std::make_unique<Inspector>(scene->engine().fonts(), input_, design_);
        inspector_->annotate(out, *scene, pointer_);
    }
}

} // namespace eng
