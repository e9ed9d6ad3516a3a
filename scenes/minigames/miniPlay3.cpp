/*
 * Runs a sorting game in which touches only raise dragFlag_ and pick a side. Once onTouchMoved()
 * has judged a right swipe, a sequence on the tool calls fly(), recycle() and release(), and
 * decided_ blocks further judging until release(). A tool's tag is the index of its box, and
 * columnOrder_ says which sprite stands in which slot. tick() counts the seconds and calls
 * gameOver(), which stores a new best score and pays; leave() stops the whole scene, during the
 * game or after it.
 */
#include "scenes/minigames/miniPlay3.h"

#include "app/SceneFactory.h"
#include "app/SceneFlow.h"
#include "app/StoredKeys.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "helpers/Animations.h"
#include "scenes/minigames/PendingCoins.h"

#include <string>
#include <utility>

namespace {

// timeLeft_ starts at the same 30; the two have to change together, as the end board's growth is
// timed by this one and gameOver() by the other.
constexpr int kGameSeconds = 30;
constexpr int kPointsPerTool = 2;
// The upper boxes come in with the sixth right swipe.
constexpr int kUpperBoxesFrom = 10;
const char* const kFont = "miniGames/mg_Marker Felt.ttf";
const char* const kClick = "miniGames/mg_m_click.mp3";
const eng::Color3 kRed{255, 0, 0};
const eng::Color3 kBlue{0, 115, 255};

// Scale 0 at once, then grows to 0.9 once `wait` seconds have passed.
eng::ActionPtr growAfter(double wait) {
    return eng::sequence(eng::scaleTo(0, 0.0f), eng::delay(wait), eng::scaleTo(0.8, 0.9f));
}

bool leftBox(int box) {
    return box == 0 || box == 2;
}

} // namespace

std::unique_ptr<eng::Scene> miniPlay3::createScene() {
    return app::createScene<miniPlay3>();
}

// Keeps only the bits of the mask, which has to be one less than a power of two to give an
// unbroken range: 1 gives 0 or 1, 3 gives 0 to 3, 7 gives 0 to 7.
std::int32_t miniPlay3::randomBits(std::uint32_t mask) {
    return static_cast<std::int32_t>(engine().random().next32() & mask);
}

std::string miniPlay3::toolPicture(std::int32_t kind) {
    return "miniGames/mg_tool_" + std::to_string(kind) + ".png";
}

std::string miniPlay3::boxPicture(std::int32_t kind) {
    return "miniGames/mg_box_tool_" + std::to_string(kind) + ".png";
}

// The picture's rectangle around the sprite's position; scale and visibility do not count.
bool miniPlay3::on(eng::Sprite* sprite, eng::Vec2 point) {
    return Animations::rectSize(sprite, 0, 0, 0, 0).contains(point);
}

// Draws again until it hits an unused kind, which is there to be found because four boxes need
// only four of the eight. kindUsed_ is not cleared, so this is to run once a scene.
void miniPlay3::toolSlector() {
    for (int b = 0; b < kBoxes; ++b) {
        std::int32_t kind = randomBits(kKinds - 1);
        while (kindUsed_[static_cast<std::size_t>(kind)] != 0) kind = randomBits(kKinds - 1);
        kindUsed_[static_cast<std::size_t>(kind)] = 1;
        boxKind_[static_cast<std::size_t>(b)] = kind;
    }
}

miniPlay3::miniPlay3() {
    // Slots are 120 apart from 378 upwards: slot 1 is at 498, slot 9 at 1458.
    for (int k = 0; k < kTools; ++k) columnPoints_[static_cast<std::size_t>(k)] = {320, 378.0f + 120.0f * k};
}

bool miniPlay3::init() {
    if (!Layer::init()) return false;

    eng::TouchListener touches;
    touches.began = [this](eng::Vec2 p) { return onTouchBegan(p); };
    touches.moved = [this](eng::Vec2 p) { onTouchMoved(p); };
    touches.ended = [this](eng::Vec2 p) { onTouchEnded(p); };
    touches.cancelled = [this](eng::Vec2 p) { onTouchEnded(p); };
    listenForTouches(std::move(touches));

    bestScore_ = engine().settings().getInt(keys::kToolsBest, 0);
    eng::addSprite(this, "miniGames/mg_bg_p.jpg", {320, 548}, 0);

    auto home = eng::MenuItem::create("miniGames/mg_Button_home.png", "miniGames/mg_Button_home_p.png",
                                      [this](eng::Node* sender) { eventHandler(sender); });
    home->setPosition(520, 948);
    home->setScale(0.5f);
    auto homeMenu = eng::Menu::create();
    homeBtn_ = homeMenu->addItem(std::move(home));
    addChild(std::move(homeMenu), 5);

    // Has to come first: the pictures of the boxes and the tools are chosen from boxKind_, which
    // holds -1 until now.
    toolSlector();
    for (int b = 0; b < kBoxes; ++b) {
        auto i = static_cast<std::size_t>(b);
        boxes_[i] = eng::addSprite(this, boxPicture(boxKind_[i]), boxPoints_[i], 0);
        if (b >= 2) boxes_[i]->setScale(0);
    }
    stageSelector_ = eng::addSprite(this, "miniGames/mg_stageSelector.png", {320, 408}, 0);
    upperBoard_ = eng::addSprite(this, "miniGames/mg_upper_board.png", {320, 1548}, 8);

    // The first eight tools belong to the lower boxes, the last two to any box.
    for (int k = 0; k < kTools; ++k) {
        auto i = static_cast<std::size_t>(k);
        // Slot 8 comes down after eight right swipes, and the upper boxes are brought in by the
        // sixth, so no tool asks for a box that has yet to appear.
        std::int32_t box = randomBits(k < 8 ? 1 : 3);
        tools_[i] =
            eng::addSprite(this, toolPicture(boxKind_[static_cast<std::size_t>(box)]), columnPoints_[i], 0);
        tools_[i]->setTag(box);
    }

    auto label = [this](const std::string& text, eng::Color3 colour, eng::Vec2 at, int z) {
        eng::Label* l = addChild(eng::Label::create(text, kFont, 46), z);
        l->setColor(colour);
        l->setPosition(at);
        return l;
    };
    scoreLabel_ = label("0", kRed, {100, 828}, 15);
    timerLabel_ = label("0", kRed, {100, 923}, 8);
    eng::addSprite(this, "miniGames/mg_timer_score.png", {100, 898}, 2);
    bestLabel_ = label("Highest Score : " + std::to_string(bestScore_), kBlue, {320, 448}, 8);
    bestLabel_->setVisible(false);
    bestLabel_->setScale(0);
    bestLabel_->runAction(growAfter(kGameSeconds + 1));

    // Invisible, but their rectangles are where a swipe is judged.
    leftZone_ = eng::addSprite(this, "miniGames/mg_left-side.png", {90, 548}, 0);
    rightZone_ = eng::addSprite(this, "miniGames/mg_right-side.png", {550, 548}, 0);
    leftZone_->setOpacity(0);
    rightZone_->setOpacity(0);

    // The wait comes before the tick, so the thirtieth tick falls 30 s after the start, just when
    // the board begins to grow.
    runAction(eng::repeatForever(eng::sequence(eng::delay(1.0), eng::callFunc([this] { tick(); }))));

    gameOverBg_ = eng::addSprite(this, "miniGames/mg_gameOver_bg.png", {320, 548}, 7);
    gameOverBg_->setVisible(false);
    gameOverBg_->setScale(0);
    gameOverBg_->runAction(growAfter(kGameSeconds));
    doneBtn_ = eng::addSprite(this, kDoneButton, {320, 348}, 7);
    doneBtn_->setVisible(false);
    doneBtn_->setScale(0);
    // The growth is queued now though the button stays hidden until gameOver(); the two fit
    // together because both are counted from the start of the scene.
    doneBtn_->runAction(growAfter(kGameSeconds + 1));
    // The boxes on() tests: the pictures' own, whatever their scale.
    for (eng::Sprite* s : {stageSelector_, leftZone_, rightZone_, doneBtn_})
        engine().input().noteTouchArea(s, [s] { return Animations::rectSize(s, 0, 0, 0, 0); });
    return true;
}

bool miniPlay3::onTouchBegan(eng::Vec2 point) {
    eng::playSound(kClick);
    if (on(doneBtn_, point) && doneBtn_->visible()) {
        eng::playSound(kClick);
        leave();
    }
    // A drag starts only on the stage selector and only when the last swipe is fully settled.
    if (on(stageSelector_, point) && decided_ == 0 && dragFlag_ == 0) {
        dragFlag_ = 1;
        return true;
    }
    return false;
}

void miniPlay3::onTouchMoved(eng::Vec2 point) {
    if (dragFlag_ != 1 || decided_ != 0 || gameOverBg_->visible() || leaving_) return;
    eng::Sprite* tool = currentTool();
    tool->setScale(1.1f);
    bool toLeft = on(leftZone_, point);
    bool toRight = !toLeft && on(rightZone_, point);
    if (!toLeft && !toRight) return;
    // Set before any action runs, or the next move of the finger would judge the same swipe again.
    decided_ = 1;
    auto call = [this](void (miniPlay3::*step)()) {
        return eng::callFunc([this, step] { (this->*step)(); });
    };
    bool belongsLeft = leftBox(tool->tag());
    if (belongsLeft == toLeft) {
        // The tool flies to its box; a left one lingers a little longer before the next swipe.
        double settle = belongsLeft ? 0.1 : 0.01;
        tool->runAction(eng::sequence(call(&miniPlay3::fly), eng::delay(0.1), call(&miniPlay3::recycle),
                                      eng::delay(settle), call(&miniPlay3::release)));
    } else {
        // A wrong swipe costs time, not points: the same tool stays current and can be tried again
        // after the blink.
        tool->runAction(eng::sequence(eng::blink(0.2, 6), call(&miniPlay3::release)));
    }
}

void miniPlay3::onTouchEnded(eng::Vec2) {
    currentTool()->setScale(1.0f);
    dragFlag_ = 0;
}

void miniPlay3::fly() {
    eng::Sprite* tool = currentTool();
    eng::Vec2 box = boxPoints_[static_cast<std::size_t>(tool->tag() & 3)];
    tool->runAction(eng::spawn(eng::moveTo(0.3, box), eng::rotateBy(0.3, 360)));
    // A flight that lands once time is up counts no more: the result is already paid.
    if (timeLeft_ <= 0) return;
    // The score before this tool decides: five right swipes leave 10, so the sixth finds 10 here
    // and brings the boxes in.
    std::int32_t before = score_;
    score_ += kPointsPerTool;
    if (before >= kUpperBoxesFrom) {
        boxes_[2]->runAction(eng::scaleTo(0.4, 1.0f));
        boxes_[3]->runAction(eng::scaleTo(0.4, 1.0f));
    }
    scoreLabel_->setText(std::to_string(score_));
}

void miniPlay3::recycle() {
    std::int32_t box = randomBits(3);
    // Fetched before columnOrder_ turns, because currentTool() means another sprite afterwards.
    eng::Sprite* tool = currentTool();
    Animations::changetexture(tool, toolPicture(boxKind_[static_cast<std::size_t>(box)]));
    tool->setPosition(columnPoints_[kTools - 1]);
    tool->setTag(box);
    // Each entry moves on to the next sprite, and 9 is followed by 0: the order 0, 1, ... 9
    // becomes 1, 2, ... 9, 0, which puts the flown tool in the top slot.
    for (std::int32_t& entry : columnOrder_) entry = entry == kTools - 1 ? 0 : entry + 1;
    for (int k = 0; k < kTools; ++k)
        tools_[static_cast<std::size_t>(columnOrder_[static_cast<std::size_t>(k)])]->runAction(
            eng::moveTo(0.2, columnPoints_[static_cast<std::size_t>(k)]));
}

void miniPlay3::release() {
    decided_ = 0;
    // A finger still down does nothing more: the next swipe needs a new touch on the stage
    // selector.
    dragFlag_ = 0;
}

void miniPlay3::tick() {
    --timeLeft_;
    timerLabel_->setText(std::to_string(timeLeft_));
    // Ticks go on below zero, so the test for exactly 0 is what makes the game end once.
    if (timeLeft_ == 0) gameOver();
}

void miniPlay3::gameOver() {
    timerLabel_->setVisible(false);
    dragFlag_ = 0;
    if (bestScore_ < score_) {
        bestScore_ = score_;
        engine().settings().setInt(keys::kToolsBest, bestScore_);
    }
    gameOverBg_->setVisible(true);
    if (failPlayed_ == 0) {
        eng::playSound("miniGames/mg_m_fail.mp3");
        failPlayed_ = 1;
    }
    // on() ignores scale, so the button takes a touch from now on, a second before it starts to
    // grow.
    doneBtn_->setVisible(true);
    upperBoard_->setVisible(false);
    bestLabel_->setVisible(true);
    bestLabel_->setText(std::to_string(bestScore_));
    scoreLabel_->setText(std::to_string(score_));
    scoreLabel_->setColor(kBlue);
    scoreLabel_->setPosition(320, 598);
    scoreLabel_->runAction(growAfter(1.0));
    // The round's own score is paid, one coin a point, whether or not it is a new best.
    minigames::addPendingCoins(score_);
}

void miniPlay3::eventHandler(eng::Node* sender) {
    if (sender != homeBtn_) return;
    eng::playSound(kClick);
    leave();
}

// Back to a new menu. The game stops at once: a tick due later in this frame must not
// end the game and pay after the player has gone.
void miniPlay3::leave() {
    if (leaving_) return;
    leaving_ = true;
    cleanupTree();
    flow::toMiniSelection();
}
