/*
 * Runs the fish game on one clock. Each second fishMove() sends idle fish on a round trip, while
 * the player's fish follows touches; each swim keeps its entry in courses_ up to date. Before
 * every stretch of time lookAhead() works out from those speeds what the player meets first, and
 * meet() then calls bite() or endGame(). locked_ switches meetings off while a food is swallowed
 * and after the end. Food comes back through respawn(), whether eaten or expired, and endGame()
 * leads through sink() to showResult(), where the coins are paid.
 */
#include "scenes/minigames/miniPlay7.h"

#include "app/PrivateMessage.h"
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
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "helpers/MyClass.h"
#include "scenes/minigames/PendingCoins.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr eng::Vec2 kCentre{320, 548};
constexpr const char* kBubbles = "miniGames/p_fish.plist";

// Where each other fish's bubbles rise after a turn: [fish][mirrored].
constexpr eng::Vec2 kTurnBubbles[4][2] = {
    {{-250, 298}, {20, 298}},
    {{-140, 263}, {-240, 263}},
    {{-240, 273}, {-90, 273}},
    {{-240, 273}, {-90, 273}},
};
// The player's fish facing right / left.
constexpr eng::Vec2 kPlayerBubbles{20, 288};
constexpr eng::Vec2 kPlayerBubblesMirrored{-265, 288};

int roll() {
    return eng::Engine::get().random().next();
}

eng::Label* addLabel(eng::Node* parent, const std::string& font, eng::Vec2 at, eng::Color3 colour, int z) {
    eng::Label* label = parent->addChild(eng::Label::create("0", font, 32), z);
    label->setPosition(at);
    label->setColor(colour);
    return label;
}

// Farther steering takes longer.
double steerSeconds(float distance) {
    // Both limits belong to the shorter time: 200 gives 0.5 s, 201 gives 1 s, 601 gives 2 s.
    if (distance <= 200) return 0.5;
    if (distance <= 600) return 1.0;
    return 2.0;
}

// Half as much again from two foods on.
std::int32_t scoreFor(std::int32_t foods) {
    // The half is rounded down: 1 food gives 1, 2 give 3, 5 give 7.
    return foods < 2 ? foods : foods + foods / 2;
}

} // namespace

std::unique_ptr<eng::Scene> miniPlay7::createScene() {
    return app::createScene<miniPlay7>();
}

bool miniPlay7::init() {
    if (!Layer::init()) return false;

    eng::TouchListener touches;
    touches.began = [](eng::Vec2) { return true; };
    touches.moved = [this](eng::Vec2 p) { onTouchMoved(p); };
    touches.ended = [this](eng::Vec2) { moved_ = false; };
    touches.cancelled = [this](eng::Vec2) { moved_ = false; };
    listenForTouches(std::move(touches));

    auto home = eng::MenuItem::create("miniGames/mg_Button_home.png", "mg_Button_home_p.png",
                                      [this](eng::Node* sender) { MenuCloseCallback(sender); });
    home->setPosition(300, 948);
    home->setScale(0.4f);
    auto homeMenu = eng::Menu::create();
    homeButton_ = homeMenu->addItem(std::move(home));
    addChild(std::move(homeMenu), 25);

    privateMessage("showSlot1");
    buildBoard();

    background_ = eng::addSprite(this, "miniGames/bg_fish.jpg", kCentre, 0);
    for (int i = 0; i < fishbox::kOtherFish; ++i) {
        otherFish_[i] = eng::addSprite(this, fishbox::otherFishPicture(i), startPoints_[i], 1);
        // The first turn moves the bubbles to the fish's mouth.
        bubbles_[i] = otherFish_[i]->addChild(eng::ParticleSystem::create(kBubbles), 10);
        bubbles_[i]->setPosition(startPoints_[i]);
        if (i >= fishbox::kFoods) continue;
        food_[i] = eng::addSprite(this, fishbox::foodPicture(i), foodPoint(), 0);
        food_[i]->setVisible(false);
        MyClass::ScaleTo(food_[i]);
        food_[i]->setScale(0);
    }

    player_ = eng::addSprite(this, "miniGames/mg_fish.png", kCentre, 0);
    player_->setScale(0.5f);
    bubbles_[4] = player_->addChild(eng::ParticleSystem::create(kBubbles), 10);
    bubbles_[4]->setPosition(kPlayerBubbles);

    schedule([this](double dt) { fishMove(dt); }, 1.0, "fishMove");
    buildCounters();

    runAction(eng::sequence(eng::delay(2.0), eng::callFunc([this] { showFirstFood(); })));
    // Bites and catches come at the moment the boxes meet, between frames too. Started
    // before the countdown, the watcher goes through every stretch of the clock before
    // the countdown's end can come at the end of it.
    runAction(fishpath::lookout([this] { return lookAhead(); },
                                [this](double seconds, bool met) {
                                    // Kept for stopFish(), which needs the time since lookAhead()
                                    // noted the positions.
                                    sinceSeen_ = seconds;
                                    if (met) meet();
                                }));
    totalTime();
    return true;
}

void miniPlay7::buildBoard() {
    board_ = eng::addSprite(this, "miniGames/mg_over_bgww.png", kCentre, 500);
    board_->setVisible(false);
    auto done = eng::MenuItem::create("miniGames/mg_btn_done.png", "miniGames/mg_btn_done_p.png",
                                      [this](eng::Node* sender) { MenuCloseCallback(sender); });
    done->setPosition(180, 78);
    auto menu = eng::Menu::create();
    doneButton_ = menu->addItem(std::move(done));
    board_->addChild(std::move(menu));
    scoreLabel_ = addLabel(board_, font_, boardLabelPoints_[0], {255, 255, 255}, 0);
    coinsLabel_ = addLabel(board_, font_, boardLabelPoints_[1], {255, 255, 255}, 0);
}

void miniPlay7::buildCounters() {
    std::array<eng::Label*, 2> labels{};
    for (int i = 0; i < 2; ++i) {
        counterIcons_[i] =
            eng::addSprite(this, "miniGames/mg_item_" + std::to_string(i + 1) + ".png", counterPoints_[i], 0);
        labels[i] = addLabel(this, font_, counterPoints_[i] + eng::Vec2{50, 0}, {30, 80, 160}, 1);
        labels[i]->setScale(1.2f);
    }
    eatenLabel_ = labels[0];
    secondsLabel_ = labels[1];
}

eng::Vec2 miniPlay7::foodPoint() {
    // For a roll of 0 or more, x lies between 50 and 589 and y between 75 and 1020.
    float x = static_cast<float>(roll() % 540 + 50);
    float y = static_cast<float>(roll() % 946 + 75);
    return {x, y};
}

void miniPlay7::popIn(eng::Sprite* food) {
    food->runAction(eng::scaleTo(0.3, 1.0f));
    food->runAction(eng::rotateBy(0.3, 360));
}

void miniPlay7::showFirstFood() {
    currentFood_ = roll() % 3;
    food_[currentFood_]->setVisible(true);
    lastTouchX_ = 500;
    popIn(food_[currentFood_]);
    foodSelect();
}

void miniPlay7::foodSelect() {
    // One repeater serves food after food, so a second call while it runs does nothing; two would
    // age the food twice as fast.
    if (!food_[currentFood_]->visible() || lifeRepeaterOn_) return;
    lifeRepeaterOn_ = true;
    // food_[0] only carries the timer, whichever food is showing, so stopping its actions stops
    // the ageing.
    food_[0]->runAction(
        eng::repeatForever(eng::sequence(eng::callFunc([this] { lifetimeTick(); }), eng::delay(1.0))));
}

void miniPlay7::lifetimeTick() {
    --foodLife_;
    if (foodLife_ > 0) return;
    // An eaten food brings its own next one; expiring it too would bring two.
    if (!food_[currentFood_]->visible()) return;
    food_[currentFood_]->setVisible(false);
    food_[0]->stopAllActions();
    double wait = respawnDelays_[roll() % 5];
    // The repeater has just been stopped but its flag is still set, so the foodSelect() inside
    // respawn() does nothing, and only the one after the flag is cleared starts a new repeater.
    runAction(eng::sequence(eng::delay(wait), eng::callFunc([this] {
                                respawn();
                                lifeRepeaterOn_ = false;
                                foodSelect();
                            })));
}

void miniPlay7::respawn() {
    // Nothing comes to the tank once the game is over.
    if (gameEnded_) return;
    currentFood_ = roll() % 3;
    eng::Sprite* food = food_[currentFood_];
    food->setPosition(foodPoint());
    food->setScale(0);
    food->setOpacity(255);
    food->setVisible(true);
    popIn(food);
    // A repeater started right after this ticks at once, leaving 14, so an untouched food goes
    // after 14 s.
    foodLife_ = 15;
    foodSelect();
}

void miniPlay7::totalTime() {
    secondsLabel_->runAction(
        eng::repeatForever(eng::sequence(eng::callFunc([this] { countdownTick(); }), eng::delay(1.0))));
}

void miniPlay7::countdownTick() {
    // The tick comes before the wait, so the first number shown is already one below the starting
    // value.
    --secondsLeft_;
    secondsLabel_->setText(std::to_string(secondsLeft_));
    if (secondsLeft_ > 0) return;
    secondsLabel_->stopAllActions();
    secondsLabel_->setText("0");
    endGame();
}

double miniPlay7::lookAhead() {
    meetingFish_ = meetingFood_ = -1;
    // No part of the new stretch has passed yet; an end that comes before it does leaves the fish
    // at the places noted here.
    sinceSeen_ = 0;
    // Noted even while locked_ is set, because the countdown can run out during a swallow and
    // stopFish() needs these places.
    for (int i = 0; i < 4; ++i) seenAt_[i] = otherFish_[i]->position();
    seenAt_[4] = player_->position();
    double soonest = std::numeric_limits<double>::infinity();
    // Locked while a bite is swallowed and once the game is over: nothing to meet.
    if (locked_) return soonest;
    playerRect_ = fishbox::of(player_, playerAdjust_);
    fishbox::Velocity player = courses_[4].velocity;
    for (int i = 0; i < 4; ++i) {
        otherFishRect_[i] = fishbox::of(otherFish_[i], fishbox::otherFish(i));
        // Speeds are taken relative to each other: with 100 points between two boxes closing at
        // 200 a second, and level with each other, the answer is 0.5.
        double t = fishbox::firstMeeting(playerRect_, player, otherFishRect_[i], courses_[i].velocity);
        if (t < soonest) {
            soonest = t;
            meetingFish_ = i;
        }
    }
    // At one moment a catch goes before a bite.
    for (int k = 0; k < 3; ++k) {
        if (!food_[k]->visible()) continue;
        foodRect_[k] = fishbox::of(food_[k], fishbox::food());
        double t = fishbox::firstMeeting(playerRect_, player, foodRect_[k], {});
        if (t < soonest) {
            soonest = t;
            meetingFish_ = -1;
            meetingFood_ = k;
        }
    }
    return soonest;
}

void miniPlay7::meet() {
    // Something due at the same moment may have locked the game or taken the food.
    if (locked_) return;
    if (meetingFood_ >= 0) {
        if (food_[meetingFood_]->visible()) bite(meetingFood_);
    } else if (meetingFish_ >= 0) {
        endGame();
    }
}

// Puts each moving fish where its speed has taken it since lookAhead(), so it makes no difference
// whether its own move has been stepped for this stretch: from x 100 at 200 a second, 0.25 s later
// it stands at 150. A fish at rest keeps its place. Index 4 is the player, as in seenAt_ and
// courses_.
void miniPlay7::stopFish() {
    std::array<eng::Sprite*, 5> fish{otherFish_[0], otherFish_[1], otherFish_[2], otherFish_[3], player_};
    for (int j = 0; j < 5; ++j) {
        fishbox::Velocity v = courses_[j].velocity;
        if (v.x != 0 || v.y != 0)
            fish[j]->setPosition(seenAt_[j] + eng::Vec2{static_cast<float>(v.x * sinceSeen_),
                                                        static_cast<float>(v.y * sinceSeen_)});
        fish[j]->stopAllActions();
        courses_[j].stop();
    }
}

void miniPlay7::bite(int food) {
    // Closed at once, so that no further meeting is looked for until swallow() opens it again.
    locked_ = true;
    food_[food]->setVisible(false);
    // The fish shrinks by 0.05 and swallow() adds 0.1, so each food leaves it 0.05 larger: 0.50,
    // 0.45, 0.55.
    fishScale_ -= 0.05f;
    player_->setScale(fishScale_);
    ++eaten_;
    eatenLabel_->setText(std::to_string(eaten_));
    double wait = respawnDelays_[roll() % 5];
    food_[currentFood_]->runAction(eng::sequence(eng::delay(0.1), eng::callFunc([this] { swallow(); }),
                                                 eng::delay(wait), eng::callFunc([this] { respawn(); })));
}

void miniPlay7::swallow() {
    // After the end the fish is sinking and the watcher stays locked.
    if (gameEnded_) return;
    fishScale_ += 0.1f;
    player_->setScale(fishScale_);
    locked_ = false;
    // The hit box is that of the unscaled picture, so it has to be enlarged separately to keep up
    // with the fish.
    fishbox::grow(playerAdjust_);
}

void miniPlay7::fishMove(double) {
    // A fish that was between trips at the end stays where it is.
    if (gameEnded_) return;
    // One height for all the fish that set out in this call. A fish that has been out before
    // slants from its old height to the new one on the way there and swims level on the way back.
    swimHeight_ = roll() % heightRange_ + 75;
    float y = static_cast<float>(swimHeight_);
    for (int i = 0; i < 4; ++i) {
        if (fishBusy_[i]) continue;
        fishBusy_[i] = true;
        // Fish 1 starts on the right and swims the other way round.
        eng::Vec2 far = i == 1 ? eng::Vec2{-180, y} : eng::Vec2{820, y};
        eng::Vec2 near = i == 1 ? eng::Vec2{820, y} : eng::Vec2{-180, y};
        double there = swimDurations_[roll() % 5];
        double back = swimDurations_[roll() % 5];
        eng::Sprite* fish = otherFish_[i];
        fishpath::Course& course = courses_[i];
        fish->runAction(
            eng::sequence(eng::callFunc([this, i] { turn(i); }), fishpath::swimTo(there, far, course),
                          eng::callFunc([this, i] { turn(i); }), fishpath::swimTo(back, near, course),
                          eng::delay(restSeconds_[i]), eng::callFunc([this, i, fish, near] {
                              fish->setPosition(near);
                              fishBusy_[i] = false;
                          })));
    }
}

void miniPlay7::turn(int fish) {
    // fishMove() reads the rest while it builds a trip, so the value set at a trip's last turn
    // serves the next trip.
    restSeconds_[fish] = roll() % 4;
    // Each trip has two turns, which bring the picture back to the way it faced before.
    bool mirrored = !otherFish_[fish]->flipX();
    otherFish_[fish]->setFlipX(mirrored);
    bubbles_[fish]->setPosition(kTurnBubbles[fish][mirrored ? 1 : 0]);
}

void miniPlay7::onTouchMoved(eng::Vec2 point) {
    // A touch steers once, with its first move; moved_ stays set until the finger lifts.
    if (moved_ || gameEnded_) return;
    moved_ = true;
    bool left = point.x < static_cast<float>(lastTouchX_);
    player_->setFlipX(left);
    bubbles_[4]->setPosition(left ? kPlayerBubblesMirrored : kPlayerBubbles);
    double seconds = steerSeconds(std::fabs(player_->position().x - point.x));
    // The old swim has to go first, or two moves would pull the fish to different points.
    player_->stopAllActions();
    // The watcher looks ahead before the swim's first stretch.
    courses_[4].head(player_->position(), point, seconds);
    player_->runAction(fishpath::swimTo(seconds, point, courses_[4]));
    lastTouchX_ = static_cast<std::int32_t>(point.x);
}

// Caught or out of time: happens once, whatever comes after it.
void miniPlay7::endGame() {
    if (gameEnded_) return;
    gameEnded_ = true;
    locked_ = true;
    secondsLabel_->stopAllActions();
    // Caught, or out of time: the countdown's end comes as the clock reaches it too.
    stopFish();
    stopAllActions();
    food_[0]->stopAllActions();
    // Comes last because stopFish() would otherwise stop the sinking as well.
    sink();
}

void miniPlay7::sink() {
    bool mirrored = player_->flipX();
    float sign = mirrored ? -1.0f : 1.0f;
    // Three sets of actions run together; this one is the longest at 2.2 s and brings up the
    // result board.
    player_->runAction(eng::sequence(eng::moveBy(0.2, {0, 50}), eng::delay(1.0), eng::moveBy(1.0, {0, -800}),
                                     eng::callFunc([this] { showResult(); })));
    player_->runAction(eng::rotateBy(0.4, 50 * sign));
    player_->runAction(eng::sequence(eng::scaleTo(0.4, fishScale_ + 0.3f), eng::rotateBy(0.8, 360 * sign),
                                     eng::scaleTo(0.4, fishScale_ - 0.3f)));
}

void miniPlay7::showResult() {
    std::int32_t score = scoreFor(eaten_);
    coinsLabel_->setText(std::to_string(eaten_));
    board_->setVisible(true);
    if (score > 0)
        runAction(eng::repeat(eng::sequence(eng::callFunc([this] {
                                                ++scoreShown_;
                                                scoreLabel_->setText(std::to_string(scoreShown_));
                                            }),
                                            eng::delay(0.2)),
                              score));
    // The coins are the foods eaten, without the bonus in the score, and are paid at once rather
    // than when the counting is done.
    minigames::addPendingCoins(eaten_);
}

void miniPlay7::MenuCloseCallback(eng::Node* sender) {
    if (sender == homeButton_)
        eng::playSound("m_menuClick.mp3");
    else if (sender != doneButton_)
        return;
    // Set without endGame(), so a countdown or a meeting with a fish still due in this frame finds
    // the game over and neither sinks the player nor leads to a payment.
    gameEnded_ = true;
    cleanupTree();
    flow::toMiniSelection();
}
