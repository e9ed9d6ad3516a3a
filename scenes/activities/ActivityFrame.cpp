/*
 * Runs the item picker, the coin shop and the sparkle that the item activities share. init()
 * builds the popups, loads the coins and lock values, then has the scene's buildContent() fill the
 * button tables. A touch opens a category or picks an item: a free or bought item goes to
 * applyItem(), a locked one to the store popup, where buyCoin() takes the price and stores it as
 * the unlock. itemBusy is the gate between these steps: picking an item sets it, and
 * itemApplied(), a purchase or a popup's cancel or close button releases it.
 */
#include "scenes/activities/ActivityFrame.h"

#include "app/PrivateMessage.h"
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
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "helpers/MyClass.h"

#include <algorithm>
#include <utility>

namespace {

const eng::Vec2 kCentre{320, 548};
// Above the sparkles at 50 and the scenes' badges at 20, so an open popup covers both.
constexpr int kPopupZ = 500;
constexpr double kCollectEvery = 0.2;

// One button in a menu of its own, or added to `menu` when one is given.
eng::MenuItem* addButton(eng::Node* parent, eng::Menu* menu, int menuZ, const std::string& normal,
                         const std::string& pressed, eng::Vec2 at, eng::MenuItem::Callback callback) {
    // menuZ counts only for a menu made here; a menu passed in keeps the place it already has.
    if (!menu) menu = parent->addChild(eng::Menu::create(), menuZ);
    eng::MenuItem* item = menu->addItem(eng::MenuItem::create(normal, pressed, std::move(callback)));
    item->setPosition(at);
    return item;
}

// The mini-game/store popup's button n (1..3), without ".png".
std::string storeButton(int n) {
    return "c_btn_store_" + std::to_string(n);
}

// The cheers after a sparkle: the first category has a wider table.
constexpr int kCheersFirst[] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 8};
constexpr int kCheersOther[] = {1, 2, 3, 4, 5, 6, 7, 8, 8};

} // namespace

// The base is initialised before values_, so it reads playAgain and the bonus flag before the move
// empties the parameter. From here on only values_ may be used.
ActivityFrame::ActivityFrame(ActivityValues values)
    : ActivityBase(values.playAgain, values.countsTowardBonus), values_(std::move(values)) {
    // The picker's tables have fixed sizes and the loops below run to these two counts without
    // further checks, so both are held to 0..6.
    values_.categories = std::clamp(values_.categories, 0, kMaxCategories);
    values_.items = std::clamp(values_.items, 0, kMaxItems);
    // Keys beyond the table are dropped. A slot without a key stays an empty string, which
    // itemLocked() takes as free.
    for (std::size_t c = 0; c < values_.lockKeys.size() && c < kMaxCategories; ++c)
        for (std::size_t j = 0; j < values_.lockKeys[c].size() && j < kMaxCategories; ++j)
            lockKey[c][j] = values_.lockKeys[c][j];
}

// Items 2, 3, 4 and 5 cost 50, 60, 80 and 100; item 3, for example, is column 1 and costs 60.
// Anything outside that range costs 0.
int ActivityFrame::priceOf(int item) {
    constexpr int kPrices[] = {50, 60, 80, 100};
    int column = item - kFirstLocked;
    return column >= 0 && column < 4 ? kPrices[column] : 0;
}

std::string ActivityFrame::categoryPicture(const std::string& prefix, int category) {
    return prefix + "_btn_" + std::to_string(category + 1) + ".png";
}

// Indexes count from 0 and picture numbers from 1: prefix "sd", category 0, item 2 gives
// "sd_btn_1_3.png".
std::string ActivityFrame::itemPicture(const std::string& prefix, int category, int item) {
    return prefix + "_btn_" + std::to_string(category + 1) + "_" + std::to_string(item + 1) + ".png";
}

std::string ActivityFrame::badgePicture(int badge) {
    return "c_coin_" + std::to_string(badge + 1) + ".png";
}

// Appends to `out` and leaves what is already there, so a scene can put its opening pictures in
// front. The names come from the same helpers that build the buttons, which keeps the two in step.
void ActivityFrame::addFramePictures(std::vector<std::string>& out, const std::string& prefix, int categories,
                                     int items, int badges) {
    for (int c = 0; c < categories; ++c) out.push_back(categoryPicture(prefix, c));
    addBasePictures(out);
    for (int c = 0; c < categories; ++c)
        for (int i = 0; i < items; ++i) out.push_back(itemPicture(prefix, c, i));
    for (int m = 0; m < badges; ++m) out.push_back(badgePicture(m));
    out.insert(out.end(), {"c_coin_bg.png", "c_coin_buy.png", "c_coin_buy_p.png", "c_coin_cancel.png",
                           "c_store_bg.png"});
    for (int n = 1; n <= 3; ++n) out.insert(out.end(), {storeButton(n) + ".png", storeButton(n) + "_p.png"});
}

// An item is locked only if it has a stored key and the value under that key is below 10. Items 0
// and 1, categories out of range and columns without a key count as free, so no caller has to
// check the range first.
bool ActivityFrame::itemLocked(int category, int item) const {
    if (category < 0 || category >= kMaxCategories || item < kFirstLocked) return false;
    int column = item - kFirstLocked;
    if (column >= kMaxCategories || lockKey[category][column].empty()) return false;
    return lockedValue(lockValue[category][column]);
}

// The order matters: coins and lock values are loaded before any touch or timer can use them, and
// the content is built before its buttons are noted.
bool ActivityFrame::init() {
    if (!Layer::init()) return false;
    privateMessage("cacheSlot1");
    listenForContentTouches();
    buildCompletionPopup(false);
    buildStorePopup();
    buildMiniStorePopup();
    buildNextButton(values_.nextButton, values_.nextButtonScale, 55,
                    eng::sequence(eng::moveBy(0.3, {10, 0}), eng::moveBy(0.3, {-10, 0})),
                    [this](eng::Node* sender) { MenuCloseCallback(sender); });

    // The first coinCollect() adds to coinCount, so the stored count has to be in it before the
    // timer starts. coinShown starts equal, and the label is rewritten only after a change.
    coinCount = coinShown = settings().getInt(keys::kCoin, 0);
    schedule([this](double dt) { coinCollect(dt); }, kCollectEvery, "coinCollect");

    // A key that was never stored reads as 0, which is below 10 and therefore locked.
    for (int c = 0; c < kMaxCategories; ++c)
        for (int j = 0; j < kMaxCategories; ++j)
            if (!lockKey[c][j].empty()) lockValue[c][j] = settings().getInt(lockKey[c][j], 0);

    // Fills categoryButton and itemButton, which the loop below reads.
    buildContent();
    // For the inspector: the buttons the picker's own touch code tests by their boxes.
    eng::Input& input = engine().input();
    for (int c = 0; c < values_.categories; ++c) {
        input.noteTouchArea(categoryButton[c]);
        for (int i = 0; i < values_.items; ++i) input.noteTouchArea(itemButton[c][i]);
    }

    buildCounter(51, 50, {25, -2});
    // Stopped as soon as they are made, so nothing bursts until sparking() resets them.
    for (eng::Vec2 at : values_.sparkles) {
        eng::ParticleSystem* p = addChild(eng::ParticleSystem::create("p_done.plist"), 50);
        p->setPosition(at);
        p->stop();
        sparkles_.push_back(p);
    }
    buildFinalParticles(50);
    listenForBackKey();
    return true;
}

void ActivityFrame::buildStorePopup() {
    storePopup_ = eng::addSprite(this, "c_coin_bg.png", kCentre, kPopupZ);
    storePopup_->setVisible(false);
    eng::Menu* menu = storePopup_->addChild(eng::Menu::create(), 1);
    // Both buttons report to buyCoin(), which tells them apart by the sender, so the two pointers
    // have to be kept.
    auto onBuy = [this](eng::Node* sender) { buyCoin(sender); };
    buyButton_ = addButton(storePopup_, menu, 0, "c_coin_buy.png", "c_coin_buy_p.png", {100, 58}, onBuy);
    cancelButton_ =
        addButton(storePopup_, menu, 0, "c_coin_cancel.png", "c_coin_cancel.png", {260, 58}, onBuy);
    // The "0" is a placeholder; openStore() writes the price at each opening.
    priceLabel_ = storePopup_->addChild(eng::Label::create("0", "f_MarkerFelt.ttf", 32), 1);
    priceLabel_->setPosition(220, 188);
    priceLabel_->setColor({255, 255, 255});
    priceLabel_->setScale(1.3f);
}

void ActivityFrame::buildMiniStorePopup() {
    miniStorePopup_ = eng::addSprite(this, "c_store_bg.png", kCentre, kPopupZ);
    miniStorePopup_->setVisible(false);
    // Passing no menu gives each of the three buttons its own. playMiniStore() compares the sender
    // with the pointers kept below.
    auto add = [this](int n, eng::Vec2 at) {
        std::string name = storeButton(n);
        return addButton(miniStorePopup_, nullptr, 1, name + ".png", name + "_p.png", at,
                         [this](eng::Node* sender) { playMiniStore(sender); });
    };
    videoButton_ = add(1, {320, 668});
    miniGamesButton_ = add(2, {320, 468});
    closeButton_ = add(3, {610, 808});
}

// A popup put away mid-flight must not carry its flight into the next opening.
void ActivityFrame::closePopup(eng::Node* popup) {
    popup->stopAllActions();
    popup->setVisible(false);
}

// Two passes over one touch. The first may open a category; the second tests the items of
// whichever category is then open, so a point inside both a category box and an item box would do
// both.
void ActivityFrame::pickerTouchBegan(eng::Vec2 point) {
    for (int c = 0; c < values_.categories; ++c) {
        // A category button takes the touch where it stands, shown or not.
        if (categoryButton[c] && eng::Input::insideBox(*categoryButton[c], point) && !categoryOpen[c] &&
            !itemBusy) {
            itemBusy = true;
            eng::playSound("m_click.mp3");
            categoryIndex = c;
            openCategory(c);
            itemBusy = false;
        }
    }
    if (categoryIndex < 0 || categoryIndex >= values_.categories || !categoryOpen[categoryIndex]) return;
    for (int i = 0; i < values_.items; ++i) {
        eng::Sprite* button = itemButton[categoryIndex][i];
        if (!button) continue;
        if (!eng::Input::insideBox(*button, point) || itemBusy) continue;
        eng::playSound("m_click.mp3");
        itemIndex = i;
        // Set before the item is handled, so the remaining boxes are skipped while it is being
        // worn or bought.
        itemBusy = true;
        if (itemLocked(categoryIndex, i))
            openStore(i);
        else
            applyItem(categoryIndex, i);
    }
}

// Hides every item and badge before showing one category's, so at most one category is open at a
// time.
void ActivityFrame::openCategory(int category) {
    for (int c = 0; c < values_.categories; ++c) {
        categoryOpen[c] = false;
        for (int i = 0; i < values_.items; ++i) {
            if (itemButton[c][i]) itemButton[c][i]->setVisible(false);
            if (priceBadge[c][i]) priceBadge[c][i]->setVisible(false);
        }
    }
    categoryOpen[category] = true;
    for (int i = 0; i < values_.items; ++i) {
        if (itemButton[category][i]) itemButton[category][i]->setVisible(true);
        // Badges start at item 2: item 4 uses badge column 2, and items 0 and 1 have none. A
        // bought item's badge stays hidden.
        eng::Sprite* badge = i >= kFirstLocked ? priceBadge[category][i - kFirstLocked] : nullptr;
        if (badge && itemLocked(category, i)) badge->setVisible(true);
    }
}

// The locked item waits in the store popup; itemBusy stays set until it closes.
void ActivityFrame::openStore(int item) {
    priceLabel_->setText(std::to_string(priceOf(item)));
    storePopup_->stopAllActions();
    MyClass::buyCoins(storePopup_);
}

// The category is marked even after completion, but the button and the tap gate are then left
// alone. Using a category again changes nothing, as only the first use counts.
void ActivityFrame::itemApplied(int category) {
    if (category >= 0 && category < kMaxCategories) categoryUsed[category] = true;
    // A piece that lands after the next button neither brings it back nor frees the taps.
    if (completed()) return;
    // With no categories this starts false, so an empty picker never shows the next button.
    bool all = values_.categories > 0;
    for (int c = 0; c < values_.categories; ++c) all = all && categoryUsed[c];
    if (all) nextButton()->setVisible(true);
    itemBusy = false;
}

void ActivityFrame::coinCollect(double) {
    // The default applies only until the first run, since the 0 written below is found from then
    // on. A starting gift is therefore paid once.
    std::int32_t pending = settings().getInt(keys::kPending, values_.pendingDefault);
    // The sum starts from coinCount in memory and overwrites the stored count. Coins won elsewhere
    // must therefore be left under kPending; a change made straight to kCoin is lost at the next
    // run.
    settings().setInt(keys::kCoin, MyClass::clampedSum(pending, coinCount));
    coinCount = settings().getInt(keys::kCoin, 0);
    settings().setInt(keys::kPending, 0);
    // The timer runs five times a second, so the label is touched only when the number differs.
    if (coinCount != coinShown) {
        coinShown = coinCount;
        counterLabel()->setText(std::to_string(coinCount));
    }
}

// Serves the buy and cancel buttons for the item last picked, found through categoryIndex and
// itemIndex. Neither can change while the popup is up, because itemBusy blocks the picker.
void ActivityFrame::buyCoin(eng::Node* sender) {
    eng::playSound("m_click.mp3");
    if (sender == cancelButton_) {
        closePopup(storePopup_);
        itemBusy = false;
        return;
    }
    if (sender != buyButton_) return;
    itemBusy = false;
    int column = itemIndex - kFirstLocked;
    if (itemIndex < kFirstLocked || itemIndex >= values_.items || column >= kMaxCategories ||
        lockKey[categoryIndex][column].empty())
        return;
    int price = priceOf(itemIndex);
    // Too few coins: the mini-game popup is brought in, and itemBusy is set again so the picker
    // stays blocked until that popup's close button. Having exactly the price is enough.
    if (coinCount < price) {
        eng::playSound("m_wrong.mp3");
        storePopup_->stopAllActions();
        miniStorePopup_->stopAllActions();
        MyClass::miniGameBtn(miniStorePopup_, storePopup_);
        itemBusy = true;
        return;
    }
    // The coin is placed at the item before the payment. An item without a place leaves the coin
    // where it was.
    if (static_cast<std::size_t>(itemIndex) < values_.itemPlaces.size())
        flyingCoin()->setPosition(values_.itemPlaces[itemIndex]);
    payCoins(-price);
    const std::string& key = lockKey[categoryIndex][column];
    // The price itself is the unlock mark: 50 to 100 are all at least 10, so lockedValue() reports
    // the item as bought. A price below 10 would take the coins and leave the item locked.
    settings().setInt(key, price);
    lockValue[categoryIndex][column] = settings().getInt(key, 0);
    // The piece is not put on here; itemBusy is already clear, so the next tap on it goes to
    // applyItem().
    closePopup(storePopup_);
    if (eng::Sprite* badge = priceBadge[categoryIndex][column]) badge->setVisible(false);
    eng::playSound("m_coin.mp3");
}

void ActivityFrame::playMiniStore(eng::Node* sender) {
    eng::playSound("m_click.mp3");
    if (sender == videoButton_) {
        flow::pushRewardVideo();
    } else if (sender == miniGamesButton_) {
        flow::pushMiniSelection();
    } else if (sender == closeButton_) {
        itemBusy = false;
        closePopup(miniStorePopup_);
    }
}

void ActivityFrame::MenuCloseCallback(eng::Node* sender) {
    // Once completed, further presses are ignored, so complete() runs once from here.
    if (sender != nextButton() || completed()) return;
    eng::playSound("m_click.mp3");
    complete();
}

void ActivityFrame::onCompleted() {
    // Never cleared: the scene is left through the popup.
    itemBusy = true;
    closePopup(storePopup_);
    closePopup(miniStorePopup_);
    onNextPressed();
}

void ActivityFrame::sparking() {
    // Reads the picked category from categoryIndex, which stays put during a flight because
    // itemBusy blocks the category buttons.
    if (categoryIndex < 0 || categoryIndex > 5 || sparkles_.empty()) return;
    bool first = categoryIndex == 0;
    // One sequence on the first sparkle drives them all: reset, sound and cheer, then stop after a
    // second. The draw is reduced by the table's length, so 12 gives index 2 and cheer 3 for the
    // first category, index 3 and cheer 4 for the others. Repeated entries make 1 and 8 likelier
    // in the first table, 8 in the other.
    sparkles_.front()->runAction(eng::sequence(eng::callFunc([this, first] {
                                                   for (eng::ParticleSystem* p : sparkles_) p->reset();
                                                   eng::playSound("m_sparking.mp3");
                                                   int draw = engine().random().next();
                                                   int n = first
                                                               ? kCheersFirst[draw % std::size(kCheersFirst)]
                                                               : kCheersOther[draw % std::size(kCheersOther)];
                                                   eng::playSound("m_random_" + std::to_string(n) + ".mp3");
                                               }),
                                               eng::delay(1.0), eng::callFunc([this] {
                                                   for (eng::ParticleSystem* p : sparkles_) p->stop();
                                               })));
}
