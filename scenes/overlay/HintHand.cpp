#include "scenes/overlay/HintHand.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "scenes/activities/ActivityBase.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Over everything an activity draws, its popups (z 500) too.
constexpr int kOverlayZ = 1000;
// The picture's fingertip is the middle of its left edge; half its width from the centre.
constexpr float kTipOffset = 60;
// The gap between the fingertip and the box it points at.
constexpr float kGap = 6;

eng::Vec2 centre(const eng::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Eased 0..1: the hand starts and stops gently.
float ease(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return static_cast<float>(t * t * (3 - 2 * t));
}

} // namespace

void HintHand::addTo(eng::Scene& scene) {
    if (scene.children().empty()) return;
    auto* activity = dynamic_cast<const ActivityBase*>(scene.children().front().get());
    if (!activity) return;
    scene.addChild(std::make_unique<HintHand>(*activity), kOverlayZ);
}

void HintHand::addPictures(std::vector<std::string>& out) {
    out.push_back("ui_hint_hand.png");
}

HintHand::HintHand(const ActivityBase& activity) : activity_(activity) {
    setAnchor({0, 0});
    hand_ = eng::addSprite(this, "ui_hint_hand.png", {0, 0}, 0);
    hand_->setVisible(false);
    // It looks at every touch first and lets each one go on.
    engine().input().addTouchListener(this, eng::TouchListener{[this](eng::Vec2) {
                                                                   hide();
                                                                   return false;
                                                               },
                                                               {},
                                                               {},
                                                               {}});
    schedule([this](double dt) { update(dt); }, 0, "hint");
}

void HintHand::hide() {
    idle_ = 0;
    hand_->setVisible(false);
}

void HintHand::update(double dt) {
    std::optional<HintMove> move = activity_.hintMove();
    if (!move) {
        step_ = -1;
        hide();
        return;
    }
    if (move->step != step_) {
        step_ = move->step;
        hide();
        return;
    }
    idle_ += dt;
    if (idle_ < kIdleSeconds) return;
    hand_->setVisible(true);
    place(*move, std::fmod(idle_ - kIdleSeconds, kRoundSeconds));
}

// Where the hand is `t` seconds into a round: pointing at `from` for 0.8 s, on its
// way to `to` for 1.0 s, there for 0.6 s, back for 0.8 s. Without a `to` it taps
// at `from` once a round.
void HintHand::place(const HintMove& move, double t) {
    // From beside a box: above one in a row of buttons, else on the side with more room.
    auto beside = [](const eng::Rect& r, bool above, Side& side) {
        eng::Vec2 c = centre(r);
        side = above ? Side::Above : c.x >= 320 ? Side::Left : Side::Right;
        switch (side) {
        case Side::Above:
            return eng::Vec2{c.x, r.y + r.height + kGap};
        case Side::Left:
            return eng::Vec2{r.x - kGap, c.y};
        case Side::Right:
            break;
        }
        return eng::Vec2{r.x + r.width + kGap, c.y};
    };
    Side fromSide = Side::Right, toSide = Side::Right;
    eng::Vec2 a = beside(move.from, move.fromAbove, fromSide);
    if (move.drag) {
        a = centre(move.from);
        fromSide = a.x >= 320 ? Side::Left : Side::Right;
    }
    eng::Vec2 tip = a;
    Side side = fromSide;
    if (move.to) {
        eng::Vec2 b = move.drag ? centre(*move.to) : beside(*move.to, move.toAbove, toSide);
        if (!move.drag && t >= 1.3) side = toSide;
        float f = t < 0.8   ? 0.f
                  : t < 1.8 ? ease((t - 0.8) / 1.0)
                  : t < 2.4 ? 1.f
                            : 1.f - ease((t - 2.4) / 0.8);
        tip = a + (b - a) * f;
    } else {
        // A tap: back a little and in again, never onto the box.
        float f = t < 1.6 ? 0.f : std::sin(static_cast<float>((t - 1.6) / 1.6 * 3.14159265));
        eng::Vec2 back = side == Side::Above  ? eng::Vec2{0, 1}
                         : side == Side::Left ? eng::Vec2{-1, 0}
                                              : eng::Vec2{1, 0};
        tip = a + back * (16.f * f);
    }
    // The picture points left with its tip kTipOffset left of its centre.
    switch (side) {
    case Side::Right:
        hand_->setScaleX(1);
        hand_->setRotation(0);
        hand_->setPosition(tip + eng::Vec2{kTipOffset, 0});
        break;
    case Side::Left:
        hand_->setScaleX(-1);
        hand_->setRotation(0);
        hand_->setPosition(tip + eng::Vec2{-kTipOffset, 0});
        break;
    case Side::Above:
        hand_->setScaleX(1);
        hand_->setRotation(-90);
        hand_->setPosition(tip + eng::Vec2{0, kTipOffset});
        break;
    }
}
