// The hint of the item activities: a category not used yet (the open one first), then
// its first item, which is always free; once every category is used, the next button.

#include "scenes/activities/ActivityFrame.h"

#include "engine/MenuItem.h"
#include "engine/Sprite.h"

std::optional<HintMove> ActivityFrame::hintMove() const {
    if (completed() || itemBusy) return std::nullopt;
    const int categories = values_.categories;
    int next = -1;
    for (int c = 0; c < categories && next < 0; ++c)
        if (categoryOpen[c] && !categoryUsed[c]) next = c;
    for (int c = 0; c < categories && next < 0; ++c)
        if (!categoryUsed[c]) next = c;
    if (next < 0) {
        eng::MenuItem* done = nextButton();
        if (!done || !done->shown()) return std::nullopt;
        return HintMove{done->worldBoundingBox(), std::nullopt, false, 1000};
    }
    eng::Sprite* category = categoryButton[next];
    eng::Sprite* item = itemButton[next][0];
    if (!category || !item) return std::nullopt;
    if (categoryOpen[next]) return HintMove{item->worldBoundingBox(), std::nullopt, false, next * 2 + 1};
    return HintMove{category->worldBoundingBox(), item->worldBoundingBox(), false, next * 2};
}
