#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {
class Label;
class Node;
class ParticleSystem;
class Sprite;
} // namespace eng

// The recurring effects of the scenes. Each only starts actions on the nodes passed
// in (which the calling scene owns and keeps in its tree) and returns at once.
class MyClass {
  public:
    // Forever: first picture, 0.2 s, second, 0.2 s, first, 1.0 s, second, 0.2 s.
    static void eyeOpenClose(eng::Sprite* sprite, const std::string& first, const std::string& second);
    // The coin shows at scale 2, flies to (320, 808) shrinking to nothing in 0.5 s;
    // then the counter shows `value` and the coin hides.
    static void coins(eng::Node* coin, eng::Label* counter, int value);
    // As above, but to the counter's position, with a 1 s burst of `particles` there on arrival.
    static void coins(eng::Node* coin, eng::Label* counter, eng::ParticleSystem* particles, int value);
    // Completion: cheer and burst now; 3 s later the popup grows in at the centre and bounces.
    static void levelComplete(eng::Node* popup, eng::ParticleSystem* particles);
    // The store panel flies up from below the screen.
    static void buyCoins(eng::Node* panel);
    // Brings `incoming` down from above while `outgoing` drops away and hides.
    static void miniGameBtn(eng::Node* incoming, eng::Node* outgoing);
    // A sparkle with a random cheer out of `count`, stopped after 1 s.
    static void Sparking(eng::ParticleSystem* particles, int count);
    // Forever: scale to 1.0 in 0.3 s, then to 0.9 in 0.3 s.
    static void ScaleTo(eng::Node* node);
    // The same pulse, one at a time: the pulse started before through `pulse` ends as
    // this one starts, which takes over from the node's scale then. For a node that is
    // given the pulse again and again while its other actions go on.
    static void ScaleTo(eng::Node* node, std::shared_ptr<bool>& pulse);
    // a + b held in the stored 32-bit range, whatever the two hold: every sum of coins
    // and counts that is stored goes through here.
    static std::int32_t clampedSum(std::int64_t a, std::int64_t b);
};
