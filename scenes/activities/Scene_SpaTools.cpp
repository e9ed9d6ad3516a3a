// The tool in hand: where it is drawn, what it does to the face, the runs of the
// tools that work by themselves, the pay of every step, and early releases.

#include "scenes/activities/Scene_Spa.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "helpers/Animations.h"
#include "helpers/MyClass.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Tool = Scene_Spa::Tool;

// Each tool is drawn off the finger and works at its tip.
const std::array<Scene_Spa::WorkingEnd, 8> kWorkingEnds{{
    {Tool::Soap, "sspa_soap.png", "soaping the face", {0, 0}, {0, 0}},
    {Tool::Shower, "sspa_shower.png", "washing and rinsing the face", {0, 0}, {0, 0}},
    {Tool::Dryer, "sspa_dryer.png", "drying the face", {0, 0}, {0, 100}},
    // The pin's needle tip: its run stops put this point on the spots it pops, so its
    // run starts when this point, not one 90 above it, reaches the face.
    {Tool::Pin, "sspa_pimple_pin.png", "popping the spots", {0, 0}, {-60, 100}},
    {Tool::Bud, "sspa_cotton_bud.png", "wiping the spots", {0, 200}, {-60, 300}},
    {Tool::Tweezer, "sspa_tweezer_open.png", "plucking the stray hairs", {0, 70}, {0, 100}},
    {Tool::Brush, "sspa_brush.png", "brushing the mask on", {0, 200}, {0, 200}},
    {Tool::Slice, "sspa_cucember.png", "laying the cucumber slices", {0, 0}, {0, 0}},
}};

const eng::Vec2& drawn(Tool tool) {
    return Scene_Spa::workingEnd(tool).drawn;
}
const eng::Vec2& tip(Tool tool) {
    return Scene_Spa::workingEnd(tool).tip;
}

// The pin's four stops, the spot it pops at each and where the sparkle goes then.
struct PinStop {
    eng::Vec2 at;
    int spot;
    eng::Vec2 sparkle;
};
const PinStop kPinStops[4] = {
    {{420, 608}, 0, {330, 798}},
    {{445, 648}, 2, {280, 828}},
    {{380, 698}, 3, {360, 708}},
    {{355, 648}, 1, {360, 708}},
};

// Where each cucumber slice lies on its eye.
const eng::Vec2 kEyes[2] = {{265, 798}, {370, 798}};

// A fading picture counts down to this, then it is gone for good.
constexpr std::int32_t kGone = 29;
// A growing one counts up to this, then it is full.
constexpr std::int32_t kFull = 221;

std::uint8_t opacityOf(std::int32_t alpha) {
    return static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
}

// Raises a picture's opacity by `by`; true once it is full (and then fully opaque).
bool fillUp(std::int32_t& alpha, std::int32_t by, eng::Node* picture) {
    alpha += by;
    if (alpha >= kFull) alpha = 255;
    picture->setOpacity(opacityOf(alpha));
    return alpha == 255;
}

} // namespace

const std::array<Scene_Spa::WorkingEnd, 8>& Scene_Spa::workingEnds() {
    return kWorkingEnds;
}

const Scene_Spa::WorkingEnd& Scene_Spa::workingEnd(Tool tool) {
    for (const WorkingEnd& e : kWorkingEnds)
        if (e.tool == tool) return e;
    return kWorkingEnds.front();
}

void Scene_Spa::onTouchMoved(eng::Vec2 p) {
    if (soapHeld) soap(p);
    if (showerHeld) wash(p);
    if (dryerHeld) dry(p);
    if (pinHeld) pin(p);
    if (budHeld) wipe(p);
    if (tweezerHeld) pluck(p);
    if (brushHeld) brush(p);
    if (sliceHeld) carrySlice(p);
    if (rinseHeld) rinse(p);
}

// The tool in hand now works or travels by itself. A sweep of the shampoo may have
// freed the hands while it was held: they are busy again until it is done.
void Scene_Spa::runsByItself() {
    toolBusy = true;
    toolRunning = true;
}

void Scene_Spa::rub(int every, const char* sound) {
    if (soundTick % every == 0) eng::playSound(sound);
    soundTick += 2;
}

void Scene_Spa::finishDragged(eng::Node* tool, eng::Vec2 home, std::function<void()> handOff,
                              std::int32_t coins) {
    toolBusy = false;
    moveThen(tool, 1.0, home, std::move(handOff));
    payCoins(coins);
}

void Scene_Spa::soap(eng::Vec2 p) {
    soap_->setPosition(p + drawn(Tool::Soap));
    if (!faceRect.contains(p + tip(Tool::Soap))) return;
    bool full = fillUp(foamAlpha, 2, faceFoam_);
    rub(20, "m_towel.mp3");
    if (!full) return;
    soapHeld = false;
    soapDone = true;
    finishDragged(
        soap_, kRightHome, [this] { soapBack(); }, 100);
}

void Scene_Spa::wash(eng::Vec2 p) {
    shower_->setPosition(p + drawn(Tool::Shower));
    if (!faceRect.contains(p + tip(Tool::Shower))) return;
    washFoamAlpha -= 2;
    dropsAlpha += 2;
    drops_->setOpacity(opacityOf(dropsAlpha));
    faceFoam_->setOpacity(opacityOf(washFoamAlpha));
    rub(15, "m_shower.mp3");
    if (washFoamAlpha > kGone || dropsAlpha < kFull) return;
    washFoamAlpha = 0;
    dropsAlpha = 255;
    drops_->setOpacity(255);
    faceFoam_->setOpacity(0);
    showerHeld = false;
    showerDone = true;
    spray_->stop();
    finishDragged(
        shower_, kRightHome, [this] { showerWashed(); }, 150);
}

// The dryer runs by itself from its first touch of the face; it has no release case.
void Scene_Spa::dry(eng::Vec2 p) {
    dryer_->setPosition(p + drawn(Tool::Dryer));
    if (!faceRect.contains(p + tip(Tool::Dryer))) return;
    dryerHeld = false;
    runsByItself();
    sparkle_->setPosition(320, 768);
    warmAir_->reset();
    dryer_->runAction(eng::sequence(eng::moveTo(1.0, {320, 548}), eng::moveTo(2.0, {270, 548}),
                                    eng::moveTo(2.0, {370, 548}),
                                    eng::callFunc([this] { dryerRunEnded(); })));
    dryer_->runAction(
        eng::repeatForever(eng::sequence(eng::moveBy(0.3, {0, 10}), eng::moveBy(0.3, {0, -10}))));
    auto blow = [] { eng::playSound("m_dryer.mp3"); };
    drops_->runAction(
        eng::spawn(eng::repeat(eng::sequence(eng::callFunc(blow), eng::delay(1.0), eng::callFunc(blow)), 2),
                   eng::fadeOut(5.0)));
}

void Scene_Spa::dryerRunEnded() {
    dryer_->stopAllActions();
    warmAir_->stop();
    if (dryerFinished) return;
    dryerFinished = true;
    moveThen(dryer_, 0.5, kLeftHome, [this] {
        sparkle();
        dryerHeld = false;
        dryerDone = true;
        toolBusy = false;
        toolRunning = false;
        payCoins(150);
    });
    later(1.0, [this] {
        shower_->runAction(eng::moveTo(1.0, kRightGone));
        dryer_->runAction(eng::moveTo(1.0, kLeftGone));
    });
    later(2.0, [this] {
        moveThen(pin_, 1.0, kLeftHome, [] { eng::playSound("m_pimples.mp3"); });
        bud_->runAction(eng::moveTo(1.0, kRightHome));
    });
}

// The pin pops the four spots by itself from its first touch of the face.
void Scene_Spa::pin(eng::Vec2 p) {
    pin_->setPosition(p + drawn(Tool::Pin));
    if (!faceRect.contains(p + tip(Tool::Pin))) return;
    pinHeld = false;
    runsByItself();
    sparkle_->setPosition(280, 828);
    std::vector<eng::ActionPtr> run;
    for (int stop = 0; stop < 4; ++stop) {
        run.push_back(eng::moveTo(1.0, kPinStops[stop].at));
        run.push_back(eng::callFunc([this] {
            pin_->runAction(eng::sequence(eng::moveBy(0.3, {-3, 5}), eng::moveBy(0.3, {3, -5})));
        }));
        run.push_back(eng::delay(0.3));
        run.push_back(eng::callFunc([this, stop] { popSpot(stop); }));
        run.push_back(eng::delay(stop == 3 ? 0.6 : 0.3));
    }
    run.push_back(eng::callFunc([this] { pinRunEnded(); }));
    pin_->runAction(eng::sequence(std::move(run)));
}

void Scene_Spa::popSpot(int stop) {
    const PinStop& s = kPinStops[stop];
    Animations::changetexture(spots_[s.spot], "sspa_red_spot_1.png");
    eng::playSound("m_pin.mp3");
    sparkle_->setPosition(s.sparkle);
}

void Scene_Spa::pinRunEnded() {
    eng::playSound("m_cotton.mp3");
    bud_->runAction(eng::repeatForever(eng::sequence(eng::moveBy(0.3, {0, 10}), eng::moveBy(0.3, {0, -10}))));
    toolBusy = false;
    toolRunning = false;
    pinHeld = false;
    pinDone = true;
    sparkle();
    pin_->runAction(eng::moveTo(1.0, kLeftHome));
    payCoins(200);
}

void Scene_Spa::wipe(eng::Vec2 p) {
    bud_->setPosition(p + drawn(Tool::Bud));
    const eng::Vec2 end = p + tip(Tool::Bud);
    for (int i = 0; i < 4; ++i) {
        if (!spotRect[i].contains(end)) continue;
        rub(20, "m_towel.mp3");
        activeIndex = i;
        spotAlpha[i] -= 15;
        if (spotAlpha[i] <= kGone) {
            spotAlpha[i] = 0;
            spotCleaned[i] = true;
        }
        spots_[i]->setOpacity(opacityOf(spotAlpha[i]));
    }
    if (!std::all_of(spotCleaned.begin(), spotCleaned.end(), [](bool c) { return c; })) return;
    budHeld = false;
    budDone = true;
    sparkle();
    finishDragged(
        bud_, kRightRaised, [this] { budBack(); }, 100);
}

// Every hair under the tip is plucked, two at once where they overlap; the tweezer
// then has to be taken again.
void Scene_Spa::pluck(eng::Vec2 p) {
    tweezer_->setPosition(p + drawn(Tool::Tweezer));
    const eng::Vec2 end = p + tip(Tool::Tweezer);
    for (int i = 0; i < 3; ++i) {
        if (!hairRect[i].contains(end)) continue;
        tweezerHeld = false;
        runsByItself();
        activeIndex = i;
        Animations::changetexture(tweezer_, "sspa_tweezer_close.png");
        hairs_[i]->runAction(
            eng::spawn(eng::sequence(eng::moveBy(1.0, {0, -500}), eng::callFunc([this, i] { hairGone(i); })),
                       eng::rotateBy(1.0, 360), eng::fadeOut(2.0)));
        soundTick += 2;
    }
}

void Scene_Spa::hairGone(int hair) {
    tweezerHeld = false;
    Animations::changetexture(tweezer_, "sspa_tweezer_open.png");
    hairs_[hair]->setPosition(1320, 548);
    hairRect[hair] = hairs_[hair]->boundingBox();
    hairPlucked[hair] = true;
    // Moves add up in this engine: two hairs plucked together send the tweezer back once.
    tweezer_->stopAllActions();
    if (!std::all_of(hairPlucked.begin(), hairPlucked.end(), [](bool h) { return h; })) {
        moveThen(tweezer_, 1.0, kTweezerHome, [this] {
            toolBusy = false;
            toolRunning = false;
        });
        return;
    }
    toolBusy = false;
    toolRunning = false;
    tweezerDone = true;
    sparkle();
    moveThen(tweezer_, 1.0, kTweezerHome, [this] { tweezerBack(); });
    payCoins(120);
}

void Scene_Spa::brush(eng::Vec2 p) {
    brush_->setPosition(p + drawn(Tool::Brush));
    if (!faceRect.contains(p + tip(Tool::Brush))) return;
    bool full = fillUp(maskAlpha, 5, mask_);
    rub(15, "m_towel.mp3");
    if (!full) return;
    brushHeld = false;
    brushDone = true;
    sparkle();
    finishDragged(
        brush_, {220, 248}, [this] { brushBack(); }, 100);
}

void Scene_Spa::carrySlice(eng::Vec2 p) {
    int i = activeIndex;
    slices_[i]->setPosition(p + drawn(Tool::Slice));
    if (!faceRect.contains(p + tip(Tool::Slice))) return;
    sliceHeld = false;
    runsByItself();
    moveThen(slices_[i], 1.0, kEyes[i], [this, i] { sliceLaid(i); });
}

void Scene_Spa::sliceLaid(int slice) {
    toolBusy = false;
    toolRunning = false;
    slicePlaced[slice] = true;
    if (!slicePlaced[1 - slice]) return;
    wiggle(shower_);
    slicesDone = true;
    payCoins(100);
    sparkle();
}

void Scene_Spa::rinse(eng::Vec2 p) {
    shower_->setPosition(p + drawn(Tool::Shower));
    if (!faceRect.contains(p + tip(Tool::Shower))) return;
    rinseAlpha -= 2;
    auto fade = [this](std::int32_t alpha) {
        for (eng::Node* n : std::array<eng::Node*, 4>{mask_, slices_[0], slices_[1], redDots_})
            n->setOpacity(opacityOf(alpha));
    };
    fade(rinseAlpha);
    rub(15, "m_shower.mp3");
    if (rinseAlpha > kGone) return;
    rinseAlpha = 0;
    fade(0);
    rub(20, "m_shower.mp3");
    rinseHeld = false;
    rinseDone = true;
    spray_->stop();
    finishDragged(
        shower_, kLeftHome, [this] { rinseBack(); }, 100);
}

void Scene_Spa::onTouchEnded(eng::Vec2) {
    if (showerHeld) {
        showerHeld = false;
        release(shower_, kRightHome, [this] {
            spray_->stop();
            wiggle(shower_);
        });
    }
    if (rinseHeld) {
        rinseHeld = false;
        release(shower_, kLeftHome, [this] {
            spray_->stop();
            wiggle(shower_);
        });
    }
    if (soapHeld) {
        soapHeld = false;
        release(soap_, kRightHome, [this] { MyClass::ScaleTo(soap_, soapPulse_); });
    }
    if (pinHeld) {
        pinHeld = false;
        release(pin_, kLeftHome, [this] { wiggle(pin_); });
    }
    if (budHeld) {
        budHeld = false;
        release(bud_, kRightRaised, [this] { wiggle(bud_); });
    }
    if (sliceHeld) {
        sliceHeld = false;
        eng::Sprite* slice = slices_[activeIndex];
        release(slice, kRightRaised, [this, slice] { wiggle(slice); });
    }
    if (brushHeld) {
        brushHeld = false;
        release(brush_, {220, 198}, [this] { wiggle(brush_); });
    }
    if (tweezerHeld) {
        tweezerHeld = false;
        release(tweezer_, kTweezerHome, [this] { MyClass::ScaleTo(tweezer_); });
    }
}

void Scene_Spa::release(eng::Node* tool, eng::Vec2 home, std::function<void()> arrived) {
    moveThen(tool, 1.0, home, [this, arrived = std::move(arrived)] {
        arrived();
        toolBusy = false;
    });
}
