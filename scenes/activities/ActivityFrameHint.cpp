// The hint of the item activities: a category not used yet (the open one first), then
// its first item, which is always free; once every category is used, the next button.

#include "scenes/activities/ActivityFrame.h"

#include "engine/MenuItem.h"
#include "engine/Sprite.h"

#include <cmath>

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
        HintMove move;
        move.from = done->worldBoundingBox();
        move.step = 1000;
        return move;
    }
    eng::Sprite* category = categoryButton[next];
    eng::Sprite* item = itemButton[next][0];
    if (!category || !item) return std::nullopt;
    // Side by side (a row) or one above the other (a column)?
    auto inRow = [](const eng::Sprite* a, const eng::Sprite* b) {
        return a && b && std::fabs(a->position().y - b->position().y) < 1 &&
               std::fabs(a->position().x - b->position().x) >= 1;
    };
    const bool categoriesInRow = inRow(categoryButton[0], categoryButton[1]);
    const bool itemsInRow = inRow(itemButton[next][0], itemButton[next][1]);
    HintMove move;
    move.step = next * 2 + (categoryOpen[next] ? 1 : 0);
    if (categoryOpen[next]) {
        move.from = item->worldBoundingBox();
        move.fromAbove = itemsInRow;
        return move;
    }
    move.from = category->worldBoundingBox();
    move.fromAbove = categoriesInRow;
    move.to = item->worldBoundingBox();
    move.toAbove = itemsInRow;
    return move;
}
