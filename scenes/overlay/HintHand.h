#pragma once

#include "engine/Node.h"
#include "scenes/overlay/HintMove.h"

#include <string>
#include <vector>

namespace eng {
class Scene;
class Sprite;
} // namespace eng

class ActivityBase;

// The hint of an activity, on a layer of its own over the scene: after kIdleSeconds
// with a move to make and no touch, a pointing hand shows the next move (the
// activity's hintMove()), slowly, over and over, until the next touch. It only looks
// at touches and never takes one: the touch goes on to whatever is under it. A new
// move (a step done) or a touch starts the wait again.
class HintHand : public eng::Node {
  public:
    static constexpr double kIdleSeconds = 5.0;
    // A round of the hand: at `from`, to `to`, a rest there and back.
    static constexpr double kRoundSeconds = 3.2;

    // Puts the hint over a built activity scene (none over another).
    static void addTo(eng::Scene& scene);
    static void addPictures(std::vector<std::string>& out);
    explicit HintHand(const ActivityBase& activity);
    const char* typeName() const override { return "hint"; }

  private:
    enum class Side { Right, Left, Above }; // where the hand lies, pointing at the box
    void update(double dt);
    void place(const HintMove& move, double t);
    void hide();

    const ActivityBase& activity_;
    eng::Sprite* hand_ = nullptr;
    double idle_ = 0;
    int step_ = -1;
};
