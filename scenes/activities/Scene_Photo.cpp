#include "scenes/activities/Scene_Photo.h"

#include "app/SceneFactory.h"
#include "engine/Actions.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "helpers/Animations.h"
#include "helpers/MyClass.h"

#include <iterator>
#include <string>

namespace {

const eng::Vec2 kCentre{320, 548};

const eng::Vec2 kCategoryPoints[Scene_Photo::kCategories] = {{100, 108}, {240, 108}, {380, 108}, {520, 108}};
const eng::Vec2 kItemPlaces[Scene_Photo::kItems] = {{80, 218},  {180, 218}, {280, 218},
                                                    {380, 218}, {480, 218}, {580, 218}};

// What each category puts on the photo: pictures "sp_<name>_<n>.png".
struct Decoration {
    const char* name;
    eng::Vec2 cheer; // where the sparkle bursts
    bool movable;    // can be dragged about, and brings the replay picture
};

const Decoration kDecorations[Scene_Photo::kCategories] = {
    {"curtain", {320, 548}, false},
    {"frame", {320, 848}, false},
    {"emoji", {320, 548}, true},
    {"dailogue", {320, 548}, true},
};

std::string decorationPicture(int category, int number) {
    return std::string("sp_") + kDecorations[category].name + "_" + std::to_string(number) + ".png";
}

ActivityValues photoValues() {
    ActivityValues v;
    v.nextButton = {520, 1018};
    v.nextButtonScale = 0.7f;
    v.pendingDefault = 1000;
    v.countsTowardBonus = true;
    v.sparkles = {kCentre};
    v.playAgain = &Scene_Photo::createScene;
    v.categories = Scene_Photo::kCategories;
    v.items = Scene_Photo::kItems;
    // Stored data: the fourth frame's key is the joined name, exactly as written.
    v.lockKeys = {{"bg1", "bg2", "bg3", "bg4"},
                  {"frame1", "frame2", "frame3", "frame4frame5"},
                  {"emoji1", "emoji2", "emoji3", "emoji4"},
                  {"dailogue1", "dailogue2", "dailogue3", "dailogue4"}};
    v.itemPlaces.assign(std::begin(kItemPlaces), std::end(kItemPlaces));
    return v;
}

} // namespace

Scene_Photo::Scene_Photo() : ActivityFrame(photoValues()) {}

std::unique_ptr<eng::Scene> Scene_Photo::createScene() {
    return app::createScene<Scene_Photo>();
}

std::vector<std::string> Scene_Photo::pictures() {
    std::vector<std::string> out = {"sp_bg.jpg",   "sp_bar.png",  "sp_bar_1.png",    "sp_chr.png",
                                    "sp_rect.png", "sp_lips.png", "sp_eyes_open.png"};
    addFramePictures(out, "sp", kCategories, kItems, kItems - kFirstLocked);
    out.insert(out.end(), {"sp_eyes_close.png", "sp_replay.png"});
    for (int c = 0; c < kCategories; ++c)
        for (int n = 1; n <= kItems; ++n) out.push_back(decorationPicture(c, n));
    return out;
}

eng::Sprite* Scene_Photo::decoration(int category) const {
    switch (category) {
    case kCurtain:
        return curtain_;
    case kFrame:
        return frame_;
    case kEmoji:
        return emoji_;
    default:
        return dialogue_;
    }
}

void Scene_Photo::buildContent() {
    // The coin burst of this scene's counter; it waits, stopped, beside the counter.
    eng::ParticleSystem* coinBurst = addChild(eng::ParticleSystem::create("p_coin.plist"), 50);
    coinBurst->setPosition(320, 998);
    coinBurst->stop();

    eng::addSprite(this, "sp_bar.png", kCentre, 6);
    eng::addSprite(this, "sp_bar_1.png", kCentre, 6);
    eng::addSprite(this, "sp_chr.png", kCentre, 2);
    eyes_ = eng::addSprite(this, "sp_eyes_open.png", kCentre, 2);
    MyClass::eyeOpenClose(eyes_, "sp_eyes_open.png", "sp_eyes_close.png");
    photo_ = eng::addSprite(this, "sp_rect.png", kCentre, 2);
    photoRect = photo_->boundingBox();
    eng::addSprite(this, "sp_bg.jpg", kCentre, 0);
    eng::addSprite(this, "sp_lips.png", kCentre, 2);

    // Nothing is on the photo yet. The curtain comes after the background at the same
    // z, so it is drawn over it.
    emoji_ = eng::addSprite(this, decorationPicture(kEmoji, 1), {400, 548}, 3);
    emoji_->setVisible(false);
    emojiRect = emoji_->boundingBox();
    curtain_ = eng::addSprite(this, decorationPicture(kCurtain, 1), kCentre, 0);
    curtain_->setVisible(false);
    frame_ = eng::addSprite(this, decorationPicture(kFrame, 1), kCentre, 2);
    frame_->setVisible(false);
    dialogue_ = eng::addSprite(this, decorationPicture(kDialogue, 1), kCentre, 2);
    dialogue_->setVisible(false);
    dialogueRect = dialogue_->boundingBox();
    eng::Input& input = engine().input();
    input.noteTouchArea(photo_, [this] { return photoRect; });
    input.noteTouchArea(emoji_, [this] { return emojiRect; });
    input.noteTouchArea(dialogue_, [this] { return dialogueRect; });

    replay_ = eng::addSprite(this, "sp_replay.png", {520, 548}, 2);
    replay_->setVisible(false);
    replay_->runAction(eng::repeatForever(eng::sequence(eng::rotateBy(0.6, 300), eng::rotateBy(0.6, -300))));

    for (int c = 0; c < kCategories; ++c)
        categoryButton[c] = eng::addSprite(this, categoryPicture("sp", c), kCategoryPoints[c], 7);
    for (int c = 0; c < kCategories; ++c) {
        for (int i = 0; i < kItems; ++i) {
            itemButton[c][i] = eng::addSprite(this, itemPicture("sp", c, i), kItemPlaces[i], 8);
            itemButton[c][i]->setVisible(false);
        }
    }
    // Badge m sits on item m + 1 (the first locked item carries "c_coin_1.png").
    for (int c = 0; c < kCategories; ++c) {
        for (int m = 0; m < kItems - kFirstLocked; ++m) {
            priceBadge[c][m] = eng::addSprite(this, badgePicture(m), kItemPlaces[m + kFirstLocked], 20);
            priceBadge[c][m]->setVisible(false);
        }
    }
}

void Scene_Photo::applyItem(int category, int item) {
    eng::Sprite* target = decoration(category);
    if (!target->visible()) target->setVisible(true);
    Animations::changetexture(target, decorationPicture(category, item + 1));
    if (kDecorations[category].movable) replay_->setVisible(true);
    sparkle()->setPosition(kDecorations[category].cheer);
    sparking();
    itemApplied(category);
}

void Scene_Photo::onTouchBegan(eng::Vec2 point) {
    pickerTouchBegan(point);
    // A picture not chosen yet is not on the photo: there is nothing to take hold of.
    if (emojiRect.contains(point) && !itemBusy && !emojiDragging && emoji_->visible()) emojiDragging = true;
    if (dialogueRect.contains(point) && !itemBusy && !dialogueDragging && dialogue_->visible())
        dialogueDragging = true;
}

void Scene_Photo::onTouchMoved(eng::Vec2 point) {
    // Outside the photo the picture waits at the last point inside it.
    if (!photoRect.contains(point)) return;
    if (emojiDragging) emoji_->setPosition(point);
    if (dialogueDragging) dialogue_->setPosition(point);
}

// One lift ends one drag: where both pictures were taken together, the speech bubble
// lets go only at the end of the next touch.
void Scene_Photo::onTouchEnded(eng::Vec2) {
    if (emojiDragging) {
        emojiDragging = false;
        emojiRect = emoji_->boundingBox();
    } else if (dialogueDragging) {
        dialogueDragging = false;
        dialogueRect = dialogue_->boundingBox();
    }
}

void Scene_Photo::onNextPressed() {
    replay_->setVisible(false);
}
