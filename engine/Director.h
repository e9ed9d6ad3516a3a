#pragma once

#include "engine/DrawList.h"
#include "engine/Geometry.h"
#include "engine/Input.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Captions;
class Inspector;
class PicturePreloader;
class Scene;
class Scheduler;

// Runs the scene stack and the frame. One step() is one frame: timers and actions up
// to the frame's moment, then the next queued input at that moment, then the transition,
// then the scene changes asked for during the frame, in the order they were asked. Scene changes are
// requests: the handler that asks goes on to its end.
//
// A replace fades the running scene out to black and the new one in; the outgoing
// scene is frozen at once and destroyed when the fade ends. A push pauses the scene
// below (actions, timers, input) until the one above is popped; a pop shows the scene
// below again at once. A new request first completes the transition in progress. No
// input reaches any scene while a transition runs. The pictures of the first frame of
// a scene faded in are handed to the preloader as the fade starts, so the renderer has
// them ready by the time it shows.
class Director {
  public:
    Director(Scheduler& scheduler, Input& input, PicturePreloader& preloader, Size designSize);
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void runWithScene(std::unique_ptr<Scene> scene);
    void replaceScene(std::unique_ptr<Scene> scene, double fadeSeconds);
    void pushScene(std::unique_ptr<Scene> scene, double fadeSeconds);
    void popScene();
    // Ends the game: no frame runs after this; the main loop leaves.
    void end();
    bool ended() const { return ended_; }

    // The frame loop: stopped in the background, time does not advance meanwhile.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool animating() const { return animating_; }
    // The game step a frame loop takes when its backend names none (GameLoop reads it).
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }

    // The game's design area, in points: every scene spans it.
    Size designSize() const { return design_; }
    // Stretch-to-fill: the design area covers the whole frame, x and y scaled apart.
    void setFrameSize(float widthPx, float heightPx);
    Size frameSize() const { return frame_; }
    Vec2 frameToDesign(Vec2 px) const; // px origin top left, y down

    // The one input queue from the backend to the scene: input in design points, one
    // item delivered a frame, in order, so a press and its release are two frames, as
    // a finger makes them. Moves of the same finger queued one after another collapse
    // into the latest: one move a frame is enough.
    void queueTouch(TouchPhase phase, Vec2 point, int finger = 0);
    void queueKeyReleased(int keyCode);
    bool inputWaiting() const { return !queued_.empty(); }
    // Told of each input as it goes in, with the number of frames run before its frame
    // (a recorder writes them down, so a replay meets them in the same frames).
    void setDeliveryObserver(std::function<void(std::uint64_t frame, const InputEvent&)> observer) {
        observer_ = std::move(observer);
    }

    void step(double dt);
    double time() const { return time_; }
    std::uint64_t frames() const { return frames_; }

    Scene* runningScene() const;
    std::vector<Scene*> stack() const;
    bool inTransition() const { return transition_ != nullptr; }
    // 0..1 through the transition in progress, and its length.
    double transitionProgress() const;
    double transitionSeconds() const;
    bool transitionIsPush() const;

    void buildDrawList(DrawList& out) const;
    // Every frame built from now on names each sprite's picture over it (for engineers).
    void setCaptionsShown(bool on) { captionsShown_ = on; }
    bool captionsShown() const { return captionsShown_; }
    // Every frame built from now on carries the inspector (Inspector.h), which describes
    // the node under `pointer` (the mouse, in design points; none off the window).
    void setInspectorShown(bool on) { inspectorShown_ = on; }
    bool inspectorShown() const { return inspectorShown_; }
    void setPointer(std::optional<Vec2> pointer) { pointer_ = pointer; }
    const Inspector* inspector() const { return inspector_.get(); }

  private:
    enum class Kind { Replace, Push, Pop };
    struct Request {
        Kind kind;
        std::unique_ptr<Scene> scene;
        double fade = 0;
    };
    struct Transition {
        Kind kind;
        std::unique_ptr<Scene> outgoingOwned; // replace: destroyed at the end
        Scene* outgoing = nullptr;
        Scene* incoming = nullptr;
        double seconds = 0;
        double elapsed = 0;
    };
    void apply(Request& r);
    void finishTransition();
    void prepareFirstFrame(const Scene& scene);
    // The next queued input; returns whether it reached a scene.
    bool deliverInput();

    Scheduler& scheduler_;
    Input& input_;
    PicturePreloader& preloader_;
    std::vector<std::unique_ptr<Scene>> stack_;
    std::deque<Request> requests_;
    std::unique_ptr<Transition> transition_;
    std::deque<InputEvent> queued_;
    std::function<void(std::uint64_t, const InputEvent&)> observer_;
    bool ended_ = false;
    bool animating_ = true;
    bool captionsShown_ = false;
    mutable std::unique_ptr<Captions> captions_; // made the first time they are shown
    bool inspectorShown_ = false;
    std::optional<Vec2> pointer_;
    mutable std::unique_ptr<Inspector> inspector_; // made the first time it is shown
    double interval_ = 1.0 / 60;
    double time_ = 0;
    std::uint64_t frames_ = 0;
    Size design_;
    Size frame_;
};

} // namespace eng
