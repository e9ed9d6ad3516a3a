/*
 * Lays out the spa scene, decides on each touch whether a tool may be taken, and brings the next
 * tools in after a finished step. The order of the treatment rests on held and done flags and on
 * where tools stand: the hand-offs send used tools below the screen and then raise their
 * successors. One touch passes through a row of tests, and toolBusy lets at most one of them
 * succeed. Delays and journeys are engine actions, run either on the scene or on the tool itself;
 * taking a tool cancels only the latter.
 */
#include "scenes/activities/Scene_Spa.h"

#include "app/PrivateMessage.h"
#include "app/SceneFactory.h"
#include "app/StoredKeys.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "helpers/MyClass.h"

#include <utility>

namespace {

const eng::Vec2 kCentre{320, 548};
// Index i ties a spot to its sprite and its touch rectangle, so the order here must match spots_
// and spotRect.
const eng::Vec2 kSpots[4] = {{360, 708}, {300, 748}, {380, 748}, {330, 798}};
const eng::Vec2 kHairs[3] = {{240, 828}, {280, 828}, {360, 828}};

} // namespace

Scene_Spa::Scene_Spa() : ActivityBase(&Scene_Spa::createScene, true) {}

std::unique_ptr<eng::Scene> Scene_Spa::createScene() {
    return app::createScene<Scene_Spa>();
}

std::vector<std::string> Scene_Spa::pictures() {
    std::vector<std::string> out = {"sspa_bg.jpg",           "sspa_table.png",      "sspa_lips.png",
                                    "sspa_chr.png",          "sspa_eyes_open.png",  "sspa_hair.png",
                                    "sspa_shampoo.png",      "p3_rect.png",         "sspa_red_spot.png",
                                    "sspa_eyebrow.png",      "sspa_shower.png",     "sspa_dryer.png",
                                    "sspa_pimple_pin.png",   "sspa_cotton_bud.png", "sspa_brush.png",
                                    "sspa_tweezer_open.png", "sspa_soap.png"};
    addBasePictures(out);
    out.insert(out.end(), {"sspa_eyes_close.png", "sspa_mask.png", "p3_hand.png", "sspa_drops.png",
                           "sspa_bubbles_face.png", "p3_scrub.png", "sspa_cucember_bowl.png",
                           "sspa_cucember.png", "p3_cream.png", "p3_cream_1.png", "sspa_reddots.png",
                           "sspa_red_spot_1.png", "sspa_tweezer_close.png"});
    return out;
}

bool Scene_Spa::init() {
    if (!Layer::init()) return false;
    privateMessage("cacheSlot1");
    listenForContentTouches();
    buildNextButton({520, 968}, 1.0f, 2,
                    eng::sequence(eng::moveTo(0.3, {560, 968}), eng::moveTo(0.3, {540, 968})),
                    [this](eng::Node* sender) { menuCloseCallback(sender); });
    // The saved coins, 0 when none are stored, are loaded before buildScene() creates the counter.
    coinCount = engine().settings().getInt(keys::kCoin, 0);
    buildCompletionPopup(true);
    buildScene();
    later(1.0, [] { privateMessage("showSlot2"); });
    listenForBackKey();
    return true;
}

void Scene_Spa::buildScene() {
    auto put = [this](const char* picture, eng::Vec2 at, int z) {
        return eng::addSprite(this, picture, at, z);
    };
    put("sspa_bg.jpg", kCentre, 0);
    put("sspa_table.png", kCentre, 2);
    put("sspa_lips.png", kCentre, 2);
    put("sspa_chr.png", kCentre, 1);
    eyes_ = put("sspa_eyes_open.png", kCentre, 2);
    MyClass::eyeOpenClose(eyes_, "sspa_eyes_open.png", "sspa_eyes_close.png");
    mask_ = put("sspa_mask.png", {320, 778}, 5);
    mask_->setOpacity(0);
    put("sspa_hair.png", kCentre, 17);

    shampoo_ = put("sspa_shampoo.png", {170, 248}, 3);
    // Two endless actions run side by side: a 5-point bob that returns to its start every 0.6 s,
    // and a tilt between 2 and -2 degrees. take() stops both.
    shampoo_->runAction(
        eng::repeatForever(eng::sequence(eng::moveBy(0.3, {0, 5}), eng::moveBy(0.3, {0, -5}))));
    shampoo_->runAction(eng::repeatForever(eng::sequence(eng::rotateTo(0.3, 2), eng::rotateTo(0.3, -2))));
    put("p3_rect.png", {350, 548}, 3);
    hand_ = put("p3_hand.png", {220, 808}, 20);
    hand_->setVisible(false);
    shower_ = put("sspa_shower.png", {470, -252}, 17);
    drops_ = put("sspa_drops.png", {320, 748}, 7);
    drops_->setOpacity(0);
    dryer_ = put("sspa_dryer.png", {170, -202}, 16);
    // A child of the dryer, so its position is relative to the dryer and it travels along; it
    // stays stopped until the dryer works.
    warmAir_ = dryer_->addChild(eng::ParticleSystem::create("p_dryer.plist"), 50);
    warmAir_->setPosition(92, 258);
    warmAir_->stop();
    for (int i = 0; i < 4; ++i) {
        spots_[i] = put("sspa_red_spot.png", kSpots[i], 5);
        // Measured once here, so the rectangle keeps the spot's place whatever later happens to
        // its sprite.
        spotRect[i] = spots_[i]->boundingBox();
    }
    pin_ = put("sspa_pimple_pin.png", {170, -152}, 16);
    bud_ = put("sspa_cotton_bud.png", {470, -152}, 16);
    faceFoam_ = put("sspa_bubbles_face.png", {320, 768}, 16);
    faceFoam_->setOpacity(0);
    soap_ = put("sspa_soap.png", kRightHome, 17);
    scrub_ = put("p3_scrub.png", kLeftGone, 16);
    brush_ = put("sspa_brush.png", {220, -252}, 17);
    bowl_ = put("sspa_cucember_bowl.png", kLeftGone, 17);
    // Both slices share one place and are later moved to one place again, so they lie exactly on
    // top of each other.
    for (eng::Sprite*& slice : slices_) slice = put("sspa_cucember.png", kLeftGone, 13);
    cream_ = put("p3_cream.png", kRightGone, 17);
    creamDab_ = put("p3_cream_1.png", kRightGone, 16);
    redDots_ = put("sspa_reddots.png", {320, 748}, 6);

    sparkle_ = addChild(eng::ParticleSystem::create("p_done.plist"), 50);
    sparkle_->setPosition(370, 698);
    sparkle_->stop();
    buildFinalParticles(5);
    spray_ = shower_->addChild(eng::ParticleSystem::create("p_shower.plist"), 5);
    spray_->setPosition(20, 173);
    spray_->stop();
    buildCounter(50, 55, {25, 0});

    for (int i = 0; i < 3; ++i) {
        hairs_[i] = put("sspa_eyebrow.png", kHairs[i], 5);
        hairRect[i] = hairs_[i]->boundingBox();
    }
    tweezer_ = put("sspa_tweezer_open.png", {320, -152}, 17);
    // Drawn small while it waits; onTouchBegan() restores full size when it is taken.
    tweezer_->setScale(0.6f);

    // Where each tool is taken up (take()).
    eng::Input& input = engine().input();
    for (eng::Sprite* tool :
         {shampoo_, soap_, shower_, dryer_, pin_, bud_, tweezer_, brush_, slices_[0], slices_[1], cream_})
        input.noteTouchArea(tool);
}

// Tests first, then acts: a refused touch changes nothing. On success it claims toolBusy, which
// blocks the remaining tests of the same touch, and halts the tool's wiggle, pulse or journey
// where it stands. The caller must then set the flag that says which tool is held.
bool Scene_Spa::take(eng::Node* tool, eng::Vec2 p, bool ready) {
    if (toolBusy || !ready || !tool->boundingBox().contains(p)) return false;
    eng::playSound("m_click.mp3");
    toolBusy = true;
    tool->stopAllActions();
    return true;
}

// Tools below the screen cannot be touched, so the tools with no step of their own
// in the tests below (pin, tweezer, brush, cream) wait there until their turn.
void Scene_Spa::onTouchBegan(eng::Vec2 p) {
    // The foam picture marks out the face even while fully transparent; its box is refreshed at
    // each touch, before a tool can start working.
    faceRect = faceFoam_->boundingBox();
    if (take(shampoo_, p, !shampooTaken && !shampooDone)) {
        shampooTaken = true;
        hand_->setVisible(true);
        // The hand already stands at the first target, so it rests for 1 s, sweeps right for 1 s,
        // and shampooSwept() first runs at 2 s. After that each round is 1 s back and 1 s forth.
        // The sound, delayed by 1 s, meets the first stroke.
        hand_->runAction(
            eng::repeatForever(eng::sequence(eng::moveTo(1.0, {220, 808}), eng::moveTo(1.0, {480, 798}),
                                             eng::callFunc([this] { shampooSwept(); }))));
        later(1.0, [] { eng::playSound("m_soap_apply.mp3"); });
    }
    if (take(soap_, p, !soapHeld && !soapDone && shampooDone)) {
        soapHeld = true;
        // The sweeps go on unseen: they keep ending the shampoo step.
        hand_->setVisible(false);
    }
    // The shower serves twice. This test covers the wash after the soap; the one further down
    // covers the rinse after the slices, with flags of its own.
    if (take(shower_, p, !showerHeld && !showerDone && soapDone)) {
        showerHeld = true;
        spray_->reset();
    }
    if (take(dryer_, p, !dryerHeld && !dryerDone && showerDone)) dryerHeld = true;
    if (take(pin_, p, !pinHeld && !pinDone)) pinHeld = true;
    if (take(bud_, p, !budHeld && pinDone && !budDone)) budHeld = true;
    if (take(tweezer_, p, !tweezerHeld && !tweezerDone)) {
        tweezerHeld = true;
        tweezer_->setScale(1.0f);
    }
    if (take(brush_, p, !brushHeld && !brushDone)) brushHeld = true;
    // Slice 0 is tested first and wins while it is unplaced; toolBusy then refuses slice 1 in the
    // same touch. activeIndex remembers which one is in the hand.
    for (int i = 0; i < 2; ++i) {
        if (take(slices_[i], p, !slicePlaced[i] && !sliceHeld && !slicesDone && brushDone)) {
            sliceHeld = true;
            activeIndex = i;
            bowl_->stopAllActions();
        }
    }
    if (take(shower_, p, !rinseHeld && !rinseDone && slicesDone)) {
        rinseHeld = true;
        spray_->reset();
    }
    // A single tap is enough: the dab flies for 0.3 s, fades for 0.5 s, and creamApplied() follows
    // after 0.8 s. creamTaken stops a second tap from starting it again.
    if (take(cream_, p, !creamTaken)) {
        creamTaken = true;
        creamDab_->runAction(eng::sequence(eng::moveTo(0.3, {320, 748}), eng::fadeOut(0.5),
                                           eng::callFunc([this] { creamApplied(); })));
    }
}

// The end of every sweep of the hand, for as long as the scene lives.
void Scene_Spa::shampooSwept() {
    shampooDone = true;
    shampooTaken = false;
    if (!toolRunning) toolBusy = false;
    MyClass::ScaleTo(soap_, soapPulse_);
}

// Counted from the call: soap and shampoo leave from 1 s to 2 s, then shower and dryer rise into
// the freed right and left places until 3 s, when the shower's sound plays.
void Scene_Spa::soapBack() {
    wiggle(shower_);
    later(1.0, [this] {
        soap_->runAction(eng::moveTo(1.0, kRightGone));
        shampoo_->runAction(eng::moveTo(1.0, kLeftGone));
    });
    later(2.0, [this] {
        moveThen(shower_, 1.0, kRightRaised, [] { eng::playSound("m_wash_shower.mp3"); });
        dryer_->runAction(eng::moveTo(1.0, {170, 248}));
    });
}

// The dryer has been on the table since soapBack(), so it only needs to draw attention.
void Scene_Spa::showerWashed() {
    wiggle(dryer_);
    eng::playSound("m_steamer.mp3");
}

void Scene_Spa::budBack() {
    bud_->runAction(eng::moveTo(1.0, kRightGone));
    pin_->runAction(eng::moveTo(1.0, kLeftGone));
    // The 1 s delay lets bud and pin leave first; the tweezer arrives at 2 s and only then starts
    // to pulse.
    tweezer_->runAction(eng::sequence(eng::delay(1.0), eng::moveTo(1.0, {320, 198}), eng::callFunc([this] {
                                          eng::playSound("m_eye_brows.mp3");
                                          MyClass::ScaleTo(tweezer_);
                                      })));
}

// Brings the tools of two steps at once. The slices arrive with the bowl but stay locked until
// brushDone, and the scrub has no pick-up test.
void Scene_Spa::tweezerBack() {
    tweezer_->runAction(eng::moveTo(1.0, kRightGone));
    scrub_->runAction(eng::moveTo(1.0, {170, 193}));
    brush_->runAction(eng::moveTo(1.0, {220, 198}));
    bowl_->runAction(eng::moveTo(1.0, {470, 193}));
    for (eng::Sprite* slice : slices_) slice->runAction(eng::moveTo(1.0, {450, 248}));
}

void Scene_Spa::brushBack() {
    wiggle(bowl_);
    // The shower returns on the left this time, since the bowl still holds the right; the delay
    // gives scrub and brush 1 s to clear the way.
    shower_->runAction(eng::sequence(eng::delay(1.0), eng::moveTo(1.0, kLeftHome)));
    scrub_->runAction(eng::moveTo(1.0, kLeftGone));
    brush_->runAction(eng::moveTo(1.0, {220, -252}));
}

// Shower and bowl leave between 1 s and 2 s, then the cream comes in with its dab, which is drawn
// behind it.
void Scene_Spa::rinseBack() {
    later(1.0, [this] {
        shower_->runAction(eng::moveTo(1.0, kLeftGone));
        bowl_->runAction(eng::moveTo(1.0, kRightGone));
    });
    later(2.0, [this] {
        cream_->runAction(eng::moveTo(1.0, {320, 198}));
        creamDab_->runAction(eng::moveTo(1.0, {320, 248}));
    });
}

void Scene_Spa::creamApplied() {
    sparkle();
    nextButton()->setVisible(true);
}

// The click sounds even for a press that is ignored. The completed() test keeps a repeated press
// from completing the scene twice.
void Scene_Spa::menuCloseCallback(eng::Node* sender) {
    eng::playSound("m_click.mp3");
    if (sender != nextButton() || completed()) return;
    complete();
}

// The two moves cancel out, so the node does not drift: every 0.6 s it is back where it began. It
// goes on until the node's actions are stopped.
void Scene_Spa::wiggle(eng::Node* node) {
    node->runAction(
        eng::repeatForever(eng::sequence(eng::moveBy(0.3, {-3, 10}), eng::moveBy(0.3, {3, -10}))));
}

void Scene_Spa::sparkle() {
    MyClass::Sparking(sparkle_, 5);
}

// Runs on the scene, not on a tool, so stopping a tool's actions in take() does not cancel the
// delayed call.
void Scene_Spa::later(double seconds, std::function<void()> fn) {
    runAction(eng::sequence(eng::delay(seconds), eng::callFunc(std::move(fn))));
}

// Runs on the node itself: stopping its actions midway ends the move and drops fn as well. Use
// later() for a call that must survive a pick-up.
void Scene_Spa::moveThen(eng::Node* node, double seconds, eng::Vec2 to, std::function<void()> fn) {
    node->runAction(eng::sequence(eng::moveTo(seconds, to), eng::callFunc(std::move(fn))));
}
