/*
 * Dresses the girl with pieces picked from the frame's item buttons. buildContent() makes two
 * sprites per category: a worn one inside the girl picture and a flying one on the scene.
 * applyItem() notes the choice and sends the flying copy from the item's button to the girl;
 * landed() then swaps it for the worn one, starts the sparkle, smile and hop, and calls
 * itemApplied() to free the taps. kPieces holds what differs between the categories.
 */
#include "scenes/activities/Scene_DressUp.h"

#include "app/SceneFactory.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "helpers/Animations.h"
#include "helpers/MyClass.h"

#include <string>
#include <vector>

namespace {

const eng::Vec2 kCentre{320, 548};

// How each piece reaches the girl. `at` is where it sits inside the girl picture,
// which fills the screen, so it is also the screen point its flight ends on.
struct Piece {
    const char* name; // pictures "sd_<name>_<n>.png"
    eng::Vec2 at;
    int z;           // among the girl's parts
    double flight;   // seconds of the move and the growth
    bool turns;      // a full turn on the way
    eng::Vec2 cheer; // where the sparkle bursts
    double rest;     // the smile lasts this much longer after the hop
};

// Indexed by category, so the rows must keep the order of chosenIndex(), the lock keys and the
// numbered button pictures.
const Piece kPieces[Scene_DressUp::kCategories] = {
    {"dress", {305, 378}, 2, 1.0, false, {320, 548}, 0.0},
    {"neckless", {305, 723}, 3, 0.5, true, {305, 723}, 0.0},
    {"bag", {305, 528}, 2, 0.5, true, {305, 528}, 0.0},
    {"shoes", {320, 548}, 1, 1.0, false, {320, 98}, 0.0},
    {"glasses", {305, 855}, 5, 0.5, true, {305, 855}, 0.4},
};

const eng::Vec2 kCategoryPoints[] = {{80, 898}, {80, 748}, {80, 598}, {80, 448}, {80, 298}};
// Indexed by item; both the button's place and the start of the piece's flight.
const eng::Vec2 kItemPlaces[] = {{560, 898}, {560, 748}, {560, 598}, {560, 448}, {560, 298}};
// Indexed by item - 2 and set 30 left and 5 below the button: item 2 at {560, 598} has its badge
// at {530, 593}.
const eng::Vec2 kBadgePoints[] = {{530, 593}, {530, 443}, {530, 293}};

std::string piecePicture(int category, int number) {
    return std::string("sd_") + kPieces[category].name + "_" + std::to_string(number) + ".png";
}

ActivityValues dressUpValues() {
    ActivityValues v;
    v.nextButton = {120, 1018};
    v.pendingDefault = 9000;
    v.countsTowardBonus = true;
    v.sparkles = {kCentre};
    v.playAgain = &Scene_DressUp::createScene;
    v.categories = Scene_DressUp::kCategories;
    v.items = Scene_DressUp::kItems;
    // Rows follow kPieces, so the purse keys belong to the bag and the ear keys to the glasses;
    // columns are items 2, 3 and 4. Purchases are stored under these exact strings, so a changed
    // spelling would lock a bought piece again.
    v.lockKeys = {{"dress1", "dress2", "dress3"},
                  {"neckless1", "neckless2", "neckless3"},
                  {"purse1", "purse2", "purse3"},
                  {"shoes1", "shoes2", "shoes3"},
                  {"ear1", "ear2", "ear3"}};
    v.itemPlaces.assign(std::begin(kItemPlaces), std::end(kItemPlaces));
    return v;
}

} // namespace

Scene_DressUp::Scene_DressUp() : ActivityFrame(dressUpValues()) {}

std::unique_ptr<eng::Scene> Scene_DressUp::createScene() {
    return app::createScene<Scene_DressUp>();
}

// Picture 6 of category 0 is the dress she starts in. It is listed by hand because the loop at the
// end stops at piece 5.
std::vector<std::string> Scene_DressUp::pictures() {
    std::vector<std::string> out = {"sd_bg.jpg",       "sd_bar.png",  "sd_bar_1.png",         "sd_chr.png",
                                    "sd_hairs.png",    "sd_lips.png", "sd_chr_eyes_open.png", "sd_arms.png",
                                    piecePicture(0, 6)};
    addFramePictures(out, "sd", kCategories, kItems, 3);
    out.insert(out.end(), {"sd_chr_eyes_close.png", "sd_lips_smile.png"});
    for (int c = 0; c < kCategories; ++c)
        for (int n = 1; n <= kItems; ++n) out.push_back(piecePicture(c, n));
    return out;
}

// Returns a reference so that applyItem() can write the choice and landed() read it back after the
// flight. Any category other than 0 to 3 ends up at the glasses.
int& Scene_DressUp::chosenIndex(int category) {
    switch (category) {
    case 0:
        return dressIndex;
    case 1:
        return necklaceIndex;
    case 2:
        return bagIndex;
    case 3:
        return shoesIndex;
    default:
        return glassesIndex;
    }
}

void Scene_DressUp::buildContent() {
    eng::addSprite(this, "sd_bg.jpg", kCentre, -1);
    eng::addSprite(this, "sd_bar.png", {290, 548}, 1);
    eng::addSprite(this, "sd_bar_1.png", {345, 548}, 3);
    girl_ = eng::addSprite(this, "sd_chr.png", kCentre, 2);

    eyes_ = eng::addSprite(girl_, "sd_chr_eyes_open.png", kCentre, 2);
    MyClass::eyeOpenClose(eyes_, "sd_chr_eyes_open.png", "sd_chr_eyes_close.png");
    eng::addSprite(girl_, "sd_hairs.png", kCentre, 5);
    lips_ = eng::addSprite(girl_, "sd_lips.png", kCentre, 2);
    // She starts in a dress of her own that is not one of the pieces.
    for (int c = 0; c < kCategories; ++c) {
        // The other four start with picture 1 but stay hidden until their first landing.
        worn_[c] = eng::addSprite(girl_, piecePicture(c, c == 0 ? 6 : 1), kPieces[c].at, kPieces[c].z);
        worn_[c]->setVisible(c == 0);
    }
    eng::addSprite(girl_, "sd_arms.png", kCentre, 2);

    for (int c = 0; c < kCategories; ++c) {
        // Children of the scene, not of the girl, at z 4: over the buttons at 3 where a flight
        // starts and over the girl at 2 where it ends.
        flying_[c] = eng::addSprite(this, piecePicture(c, 1), kPieces[c].at, 4);
        flying_[c]->setVisible(false);
    }

    for (int c = 0; c < kCategories; ++c) {
        categoryButton[c] = eng::addSprite(this, categoryPicture("sd", c), kCategoryPoints[c], 3);
        for (int i = 0; i < kItems; ++i) {
            itemButton[c][i] = eng::addSprite(this, itemPicture("sd", c, i), kItemPlaces[i], 3);
            itemButton[c][i]->setVisible(false);
        }
    }
    // Each category has its own three badges at the same points, hidden until openCategory() shows
    // those of locked items.
    for (int c = 0; c < kCategories; ++c) {
        for (int m = 0; m < 3; ++m) {
            priceBadge[c][m] = eng::addSprite(this, badgePicture(m), kBadgePoints[m], 20);
            priceBadge[c][m]->setVisible(false);
        }
    }
}

// Starts the flight and returns; itemBusy stays set until landed() runs. Item 2 of category 1, for
// example, flies "sd_neckless_3.png" from {560, 598} to {305, 723} in half a second.
void Scene_DressUp::applyItem(int category, int item) {
    const Piece& piece = kPieces[category];
    chosenIndex(category) = item;
    eng::Sprite* copy = flying_[category];
    // The copy is used again for each pick in its category, so leftover actions, turn and size are
    // cleared first. It then grows from nothing.
    copy->stopAllActions();
    copy->setRotation(0);
    copy->setScale(0);
    copy->setPosition(kItemPlaces[item]);
    copy->setVisible(true);
    Animations::changetexture(copy, piecePicture(category, item + 1));

    std::vector<eng::ActionPtr> together;
    // The landing follows the move, which lasts as long as the growth, so the piece arrives at
    // full size.
    together.push_back(eng::sequence(eng::moveTo(piece.flight, piece.at),
                                     eng::callFunc([this, category] { landed(category); })));
    together.push_back(eng::scaleTo(piece.flight, 1.0f));
    // The half second equals the flight of the three turning pieces; a different flight time in
    // kPieces would no longer end together with the turn.
    if (piece.turns) together.push_back(eng::rotateBy(0.5, 360));
    copy->runAction(eng::spawn(std::move(together)));
}

void Scene_DressUp::landed(int category) {
    const Piece& piece = kPieces[category];
    // The worn sprite sits at the point where the flight ended, so the swap does not show as a
    // jump.
    flying_[category]->setVisible(false);
    worn_[category]->setVisible(true);
    // The single sparkle is moved to this piece's spot before sparking() sets it off.
    sparkle()->setPosition(piece.cheer);
    sparking();
    Animations::changetexture(worn_[category], piecePicture(category, chosenIndex(category) + 1));

    Animations::changetexture(lips_, "sd_lips_smile.png");
    engine().audio().play("m_happy_2.mp3");
    // Up 40 and back down in 0.6 seconds, leaving her where she was. The lips return at the end,
    // so the smile lasts 0.6 seconds, or 1.0 with the glasses' rest of 0.4.
    std::vector<eng::ActionPtr> hop;
    hop.push_back(eng::moveBy(0.3, {0, 40}));
    hop.push_back(eng::moveBy(0.3, {0, -40}));
    if (piece.rest > 0) hop.push_back(eng::delay(piece.rest));
    hop.push_back(eng::callFunc([this] { Animations::changetexture(lips_, "sd_lips.png"); }));
    girl_->runAction(eng::sequence(std::move(hop)));

    // Called while the hop is still running, so the next piece can be picked without waiting for
    // it.
    itemApplied(category);
}
