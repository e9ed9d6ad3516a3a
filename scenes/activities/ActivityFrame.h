#pragma once

#include "app/SceneFlow.h"
#include "engine/Geometry.h"
#include "scenes/activities/ActivityBase.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Label;
class MenuItem;
class Node;
class ParticleSystem;
class Sprite;
} // namespace eng

// What sets one item activity apart from its twins; everything else is the frame.
struct ActivityValues {
    eng::Vec2 nextButton{120, 1018};
    float nextButtonScale = 1.0f;
    // Pending coins the first collection finds on a device where none were ever left.
    std::int32_t pendingDefault = 0;
    // Completing the activity brings the daily bonus nearer.
    bool countsTowardBonus = true;
    // One sparkle per point, all bursting together.
    std::vector<eng::Vec2> sparkles{{320, 548}};
    flow::Factory playAgain;
    int categories = 0;
    int items = 0;
    // Per category, the stored keys of its lockable items 2, 3, ...
    std::vector<std::vector<std::string>> lockKeys;
    // Per item, where a bought coin starts its flight.
    std::vector<eng::Vec2> itemPlaces;
};

// The frame of the dress-up, make-up and photo activities: on top of what every
// activity shares (ActivityBase), the collection of coins won elsewhere, the item
// picker with its locks and badges, the store popup, the mini-game/store popup and
// the sparkle. A scene derives from it, builds its girl or photo in buildContent()
// (filling the picker's button and badge tables) and puts a tapped item on in
// applyItem(), ending with itemApplied().
class ActivityFrame : public ActivityBase {
  public:
    static constexpr int kMaxCategories = 6;
    static constexpr int kMaxItems = 6;
    static constexpr int kFirstLocked = 2;

    explicit ActivityFrame(ActivityValues values);

    // The frame around the content, in the order the screen is built.
    bool init() final;

    void buyCoin(eng::Node* sender);
    void playMiniStore(eng::Node* sender);
    void MenuCloseCallback(eng::Node* sender);
    void coinCollect(double dt);
    void sparking();

    // An unused category, then an item of it; the next button once all are used (ActivityFrameHint.cpp).
    std::optional<HintMove> hintMove() const override;
    void frameNodes(std::vector<eng::Node*>& out) const override;

    // Coins the item costs, 0 for a free one.
    static int priceOf(int item);

    // The picker's pictures: category c's button "<prefix>_btn_<c + 1>.png", its item i's
    // "<prefix>_btn_<c + 1>_<i + 1>.png", and price badge m's "c_coin_<m + 1>.png".
    static std::string categoryPicture(const std::string& prefix, int category);
    static std::string itemPicture(const std::string& prefix, int category, int item);
    static std::string badgePicture(int badge);
    // Every picture the frame can show with a picker of that size (after what shows
    // from the start, which a scene lists first), for the loading scene to get ready.
    static void addFramePictures(std::vector<std::string>& out, const std::string& prefix, int categories,
                                 int items, int badges);
    // The stored rule: below 10 is locked, 10 or more bought.
    static bool lockedValue(std::int32_t value) { return value < 10; }

  protected:
    virtual void buildContent() = 0;
    // Called with itemBusy set for a free or bought item of the open category.
    virtual void applyItem(int category, int item) = 0;
    void onTouchBegan(eng::Vec2 point) override { pickerTouchBegan(point); }
    // The next button was pressed, before the completion effect starts.
    virtual void onNextPressed() {}

    // Opens a touched category, then handles a touched item of the open one.
    void pickerTouchBegan(eng::Vec2 point);
    // The content's ending of an applied item: counts its category, frees the taps.
    void itemApplied(int category);
    bool itemLocked(int category, int item) const;
    eng::ParticleSystem* sparkle(std::size_t i = 0) const { return sparkles_.at(i); }
    const ActivityValues& values() const { return values_; }

    std::int32_t coinShown = 0;
    int categoryIndex = 0;
    int itemIndex = 0;
    bool itemBusy = false;
    std::array<std::array<std::string, kMaxCategories>, kMaxCategories> lockKey{};
    std::array<std::array<std::int32_t, kMaxCategories>, kMaxCategories> lockValue{};

    // The picker, filled by buildContent(): buttons and badges (column = item - 2).
    std::array<eng::Sprite*, kMaxCategories> categoryButton{};
    std::array<std::array<eng::Sprite*, kMaxItems>, kMaxCategories> itemButton{};
    std::array<std::array<eng::Sprite*, kMaxItems>, kMaxCategories> priceBadge{};
    std::array<bool, kMaxCategories> categoryOpen{};
    std::array<bool, kMaxCategories> categoryUsed{};

  private:
    void buildStorePopup();
    void buildMiniStorePopup();
    void openCategory(int category);
    void openStore(int item);
    // Neither store popup outlives the next button: the scene is left through the completion popup.
    void onCompleted() final;
    static void closePopup(eng::Node* popup);

    ActivityValues values_;

    eng::Sprite* storePopup_ = nullptr;
    eng::MenuItem* buyButton_ = nullptr;
    eng::MenuItem* cancelButton_ = nullptr;
    eng::Label* priceLabel_ = nullptr;

    eng::Sprite* miniStorePopup_ = nullptr;
    eng::MenuItem* videoButton_ = nullptr;
    eng::MenuItem* miniGamesButton_ = nullptr;
    eng::MenuItem* closeButton_ = nullptr;

    std::vector<eng::ParticleSystem*> sparkles_;
};
