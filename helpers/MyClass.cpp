/*
 * Plays the scenes' recurring effects by composing timed moves, scalings and callbacks into
 * actions and handing them to the nodes. Later steps run from callbacks that hold raw node
 * pointers, so the nodes must outlive the effect. The coin overloads share flyCoin(), the store
 * and mini-game panels share flyIn(), and the switchable ScaleTo() wraps the common pulse in
 * WhileOn, whose shared flags let a new pulse end the one before.
 */
#include "helpers/MyClass.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "helpers/Animations.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace {
const eng::Vec2 kCentre{320, 548};

// Runs an action for as long as its switch is on. Starting, it turns off the switch of
// the one it takes over from, which then ends where it stands: by then that one has
// run up to this moment, so this one begins from what it showed last.
class WhileOn : public eng::Action {
  public:
    WhileOn(std::shared_ptr<bool> on, std::shared_ptr<bool> before, eng::ActionPtr action)
        : on_(std::move(on)), before_(std::move(before)), action_(std::move(action)) {}
    void start(eng::Node* target) override {
        Action::start(target);
        // Null for a first pulse. Each pulse ends just its direct predecessor, and not until it
        // starts itself, so there is no gap between the two.
        if (before_) *before_ = false;
        action_->start(target);
    }
    // Switched off, it leaves the node alone and returns the whole dt, having used none of it.
    double step(double dt, const eng::ActionRun& run) override { return *on_ ? action_->step(dt, run) : dt; }
    double duration() const override { return action_->duration(); }
    double untilMoment() const override { return *on_ ? action_->untilMoment() : 0; }

  private:
    std::shared_ptr<bool> on_;
    std::shared_ptr<bool> before_;
    eng::ActionPtr action_;
};

eng::ActionPtr pulse() {
    return eng::repeatForever(eng::sequence(eng::scaleTo(0.3, 1.0f), eng::scaleTo(0.3, 0.9f)));
}

// The coin flies from its present position, so the caller places it first. The new total shows on
// arrival, before onArrival runs.
void flyCoin(eng::Node* coin, eng::Label* counter, eng::Vec2 to, int value, std::function<void()> onArrival) {
    coin->setScale(2.0f);
    coin->setVisible(true);
    eng::playSound("m_coin.mp3");
    coin->runAction(eng::sequence(eng::spawn(eng::moveTo(0.5, to), eng::scaleTo(0.5, 0.0f)),
                                  eng::callFunc([coin, counter, value, onArrival] {
                                      counter->setText(std::to_string(value));
                                      coin->setVisible(false);
                                      if (onArrival) onArrival();
                                  })));
}

// Panels fly in along this path while they grow to full size.
eng::ActionPtr flyIn(float bounce, double settle) {
    // Moving and growing run side by side: the panel is centred and full size at 0.6 s, then
    // bounces and settles, 1.0 s in all with a settle of 0.2.
    return eng::spawn(eng::sequence(eng::moveTo(0.6, kCentre), eng::moveTo(0.2, {320, bounce}),
                                    eng::moveTo(settle, kCentre)),
                      eng::scaleTo(0.6, 1.0f));
}
} // namespace

void MyClass::eyeOpenClose(eng::Sprite* sprite, const std::string& first, const std::string& second) {
    // pic is copied into the callback because the loop outlives the caller's strings. One round
    // lasts 0.2 + 0.2 + 1.0 + 0.2 = 1.6 s.
    auto to = [sprite](std::string pic) {
        return eng::callFunc([sprite, pic] { Animations::changetexture(sprite, pic); });
    };
    sprite->runAction(
        eng::repeatForever(eng::sequence(to(first), eng::delay(0.2), to(second), eng::delay(0.2), to(first),
                                         eng::delay(1.0), to(second), eng::delay(0.2))));
}

void MyClass::coins(eng::Node* coin, eng::Label* counter, int value) {
    flyCoin(coin, counter, {320, 808}, value, nullptr);
}

void MyClass::coins(eng::Node* coin, eng::Label* counter, eng::ParticleSystem* particles, int value) {
    // The counter's position is used unconverted for coin and particles, so all three must share
    // one parent space.
    eng::Vec2 target = counter->position();
    particles->setPosition(target);
    flyCoin(coin, counter, target, value, [particles] {
        particles->reset();
        particles->runAction(
            eng::sequence(eng::delay(1.0), eng::callFunc([particles] { particles->stop(); })));
    });
}

void MyClass::levelComplete(eng::Node* popup, eng::ParticleSystem* particles) {
    particles->runAction(eng::sequence(
        eng::callFunc([particles] {
            eng::playSound("m_scene_done.mp3");
            particles->reset();
        }),
        eng::delay(3.0), eng::callFunc([popup, particles] {
            particles->stop();
            // The popup flies from wherever it stands and takes 1.3 s, so it rests about 4.3 s
            // after the call.
            popup->setScale(0.0f);
            popup->setVisible(true);
            popup->runAction(eng::spawn(eng::sequence(eng::moveTo(0.8, kCentre), eng::moveTo(0.2, {320, 563}),
                                                      eng::moveTo(0.3, kCentre)),
                                        eng::scaleTo(0.8, 1.0f)));
        })));
}

void MyClass::buyCoins(eng::Node* panel) {
    panel->setPosition(320, -452);
    panel->setScale(0.0f);
    panel->setVisible(true);
    eng::playSound("m_coin.mp3");
    panel->runAction(flyIn(558, 0.2));
}

void MyClass::miniGameBtn(eng::Node* incoming, eng::Node* outgoing) {
    // All three are set afresh because a panel that left as outgoing is 1000 lower, at scale 0 and
    // hidden.
    incoming->setPosition(320, 1548);
    incoming->setScale(0.0f);
    incoming->setVisible(true);
    incoming->runAction(flyIn(563, 0.2));
    outgoing->runAction(
        eng::spawn(eng::sequence(eng::moveBy(0.6, {0, -1000}), eng::hide()), eng::scaleTo(0.6, 0.0f)));
}

void MyClass::Sparking(eng::ParticleSystem* particles, int count) {
    particles->runAction(eng::sequence(eng::callFunc([particles, count] {
                                           particles->reset();
                                           eng::playSound("m_sparking.mp3");
                                           // The remainder below needs a count other than 0. A k
                                           // of 0 to 2 plays m_random_1 to m_random_3; one outside
                                           // 0 to 9 plays no cheer.
                                           if (count <= 0) return;
                                           int k = eng::Engine::get().random().next() % count;
                                           if (k >= 0 && k <= 9)
                                               eng::playSound("m_random_" + std::to_string(k + 1) + ".mp3");
                                       }),
                                       eng::delay(1.0), eng::callFunc([particles] { particles->stop(); })));
}

void MyClass::ScaleTo(eng::Node* node) {
    node->runAction(pulse());
}

void MyClass::ScaleTo(eng::Node* node, std::shared_ptr<bool>& current) {
    // The caller's pointer moves to a fresh flag and the new action receives the old one. That old
    // flag is cleared in start(), not here, so the earlier pulse runs until then.
    auto before = std::exchange(current, std::make_shared<bool>(true));
    node->runAction(std::make_unique<WhileOn>(current, std::move(before), pulse()));
}

std::int32_t MyClass::clampedSum(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // Adding in 64 bits keeps a sum of stored values exact before the limit applies: 2147483647 +
    // 1 becomes 2147483648, then 2147483647.
    return static_cast<std::int32_t>(std::clamp(a + b, lo, hi));
}
