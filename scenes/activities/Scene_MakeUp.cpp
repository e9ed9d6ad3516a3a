#include "scenes/activities/Scene_MakeUp.h"

#include "app/SceneFactory.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "helpers/Animations.h"
#include "helpers/MyClass.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

// The face: the girl and every worn look are full-screen pictures at the centre.
const eng::Vec2 kFace{320, 548};

enum Category { kBlush = 0, kLenses = 1, kEyebrows = 2, kShade = 3 };

// Look pictures "sm_<name>_<n>.png", n = item + 1.
const char* const kLookNames[Scene_MakeUp::kCategories] = {"blush", "lens", "eyebrow", "eye_shade"};

const eng::Vec2 kCategoryPoints[] = {{80, 148}, {220, 148}, {360, 148}, {530, 148}};
// Where the flights start; the buttons sit 20 left and 80 below.
const eng::Vec2 kItemPlaces[] = {{560, 948}, {560, 848}, {560, 748}, {560, 648}, {560, 548}, {560, 448}};
const eng::Vec2 kButtonOffset{-20, -80};
// Badges of items 2-5: 30 left and 5 below their buttons.
const eng::Vec2 kBadgeOffset{-30, -5};

constexpr double kFlight = 1.0;

std::string lookPicture(int category, int number) {
    return std::string("sm_") + kLookNames[category] + "_" + std::to_string(number) + ".png";
}

ActivityValues makeUpValues() {
    ActivityValues v;
    v.nextButton = {520, 1018};
    v.pendingDefault = 0;
    v.countsTowardBonus = false;
    // Over the two eyes; they never move.
    v.sparkles = {{390, 768}, {250, 768}};
    v.playAgain = &Scene_MakeUp::createScene;
    v.categories = Scene_MakeUp::kCategories;
    v.items = Scene_MakeUp::kItems;
    // Stored data: the fourth eye-shade key is the one joined string.
    v.lockKeys = {{"blush1", "blush2", "blush3", "blush4"},
                  {"lens1", "lens2", "lens3", "lens4"},
                  {"eyes1", "eyes2", "eyes3", "eyes4"},
                  {"shade1", "shade2", "shade3", "shade4shade5"}};
    v.itemPlaces.assign(std::begin(kItemPlaces), std::end(kItemPlaces));
    return v;
}

} // namespace

Scene_MakeUp::Scene_MakeUp() : ActivityFrame(makeUpValues()) {}

std::unique_ptr<eng::Scene> Scene_MakeUp::createScene() {
    return app::createScene<Scene_MakeUp>();
}

std::vector<std::string> Scene_MakeUp::pictures() {
    std::vector<std::string> out = {"sm_bg.jpg",   "sm_table.png", "sm_bar.png",  "sm_chr.png",
                                    "sm_eyes.png", "sm_hairs.png", "sm_lips.png", "sm_eye_brow.png"};
    addFramePictures(out, "sm", kCategories, kItems, kItems - kFirstLocked);
    out.push_back("sm_eyes_close.png");
    for (int c = 0; c < kCategories; ++c)
        for (int n = 1; n <= kItems; ++n) out.push_back(lookPicture(c, n));
    return out;
}

int& Scene_MakeUp::chosenIndex(int category) {
    switch (category) {
    case kBlush:
        return blushIndex;
    case kLenses:
        return lensIndex;
    case kEyebrows:
        return eyebrowIndex;
    default:
        return shadeIndex;
    }
}

void Scene_MakeUp::buildContent() {
    eng::addSprite(this, "sm_bg.jpg", kFace, -1);
    eng::addSprite(this, "sm_table.png", kFace, 3);
    eng::addSprite(this, "sm_bar.png", kFace, 3);
    eng::addSprite(this, "sm_chr.png", kFace, 2);
    eyes_ = eng::addSprite(this, "sm_eyes.png", kFace, 2);
    MyClass::eyeOpenClose(eyes_, "sm_eyes.png", "sm_eyes_close.png");
    eng::addSprite(this, "sm_hairs.png", kFace, 5);
    eng::addSprite(this, "sm_lips.png", kFace, 4);
    worn_[kBlush] = eng::addSprite(this, "sm_blush_1.png", kFace, 2);
    worn_[kBlush]->setVisible(false);
    worn_[kLenses] = eng::addSprite(this, "sm_lens_1.png", kFace, 2);
    worn_[kLenses]->setVisible(false);
    worn_[kShade] = eng::addSprite(this, "sm_eye_shade_1.png", kFace, 2);
    worn_[kShade]->setVisible(false);
    // She starts with eyebrows of her own, which are not one of the looks.
    worn_[kEyebrows] = eng::addSprite(this, "sm_eye_brow.png", kFace, 2);
    flying_ = eng::addSprite(this, "sm_eye_brow.png", kFace, 7);
    flying_->setVisible(false);

    for (int c = 0; c < kCategories; ++c) {
        categoryButton[c] = eng::addSprite(this, categoryPicture("sm", c), kCategoryPoints[c], 3);
        for (int i = 0; i < kItems; ++i) {
            itemButton[c][i] =
                eng::addSprite(this, itemPicture("sm", c, i), kItemPlaces[i] + kButtonOffset, 3);
            itemButton[c][i]->setVisible(false);
        }
    }
    for (int c = 0; c < kCategories; ++c) {
        for (int m = 0; m < kItems - kFirstLocked; ++m) {
            eng::Vec2 at = kItemPlaces[m + kFirstLocked] + kButtonOffset + kBadgeOffset;
            priceBadge[c][m] = eng::addSprite(this, badgePicture(m), at, 20);
            priceBadge[c][m]->setVisible(false);
        }
    }
}

void Scene_MakeUp::applyItem(int category, int item) {
    chosenIndex(category) = item;
    flying_->stopAllActions();
    flying_->setScale(0);
    flying_->setPosition(kItemPlaces[item]);
    flying_->setVisible(true);
    Animations::changetexture(flying_, lookPicture(category, item + 1));

    // Blush and lenses go straight to the face; eyebrows and eye shade overshoot to
    // the right, rise and settle. The look lands when its path ends, not its growth.
    std::vector<eng::ActionPtr> path;
    if (category == kBlush || category == kLenses) {
        path.push_back(eng::moveTo(kFlight, kFace));
    } else {
        path.push_back(eng::moveTo(kFlight, {340, 548}));
        path.push_back(eng::moveBy(0.3, {0, 20}));
        path.push_back(eng::moveBy(0.3, {-20, -25}));
    }
    path.push_back(eng::callFunc([this, category] { landed(category); }));
    flying_->runAction(eng::spawn(eng::sequence(std::move(path)), eng::scaleTo(kFlight, 1.0f)));
}

void Scene_MakeUp::landed(int category) {
    flying_->setVisible(false);
    eng::Sprite* worn = worn_[category];
    if (!worn->visible()) worn->setVisible(true);
    sparking();
    // Her own eyes are not seen again once she wears lenses.
    if (category == kLenses) eyes_->setVisible(false);
    Animations::changetexture(worn, lookPicture(category, chosenIndex(category) + 1));
    itemApplied(category);
}
