// The spa's hint: the tool of the step, moving to where it works and back; the
// shampoo and the cream are only taken, so the hand points at them. At the end, the
// next button.

#include "scenes/activities/Scene_Spa.h"

#include "engine/MenuItem.h"
#include "engine/Sprite.h"

std::optional<HintMove> Scene_Spa::hintMove() const {
    if (completed() || toolBusy || toolRunning) return std::nullopt;
    const eng::Rect face = faceFoam_->worldBoundingBox();
    auto drag = [&](const eng::Node* tool, eng::Rect to, int step) -> std::optional<HintMove> {
        HintMove move;
        move.from = tool->worldBoundingBox();
        // A tool still on its way up from below the table waits for its hint.
        if (move.from.y + move.from.height / 2 < 0) return std::nullopt;
        move.to = to;
        move.drag = true;
        move.step = step;
        return move;
    };
    // Tools on the table stand side by side: a tapped one is pointed at from above.
    auto tap = [&](const eng::Node* tool, int step) -> std::optional<HintMove> {
        HintMove move;
        move.from = tool->worldBoundingBox();
        if (move.from.y + move.from.height / 2 < 0) return std::nullopt;
        move.fromAbove = true;
        move.step = step;
        return move;
    };
    if (!shampooDone) return shampooTaken ? std::nullopt : tap(shampoo_, 0);
    if (!soapDone) return drag(soap_, face, 1);
    if (!showerDone) return drag(shower_, face, 2);
    if (!dryerDone) return dryerFinished ? std::nullopt : drag(dryer_, face, 3);
    if (!pinDone) return drag(pin_, face, 4);
    if (!budDone) {
        for (int i = 0; i < 4; ++i)
            if (!spotCleaned[i]) return drag(bud_, spots_[i]->worldBoundingBox(), 5);
        return std::nullopt;
    }
    if (!tweezerDone) {
        for (int i = 0; i < 3; ++i)
            if (!hairPlucked[i]) return drag(tweezer_, hairs_[i]->worldBoundingBox(), 6);
        return std::nullopt;
    }
    if (!brushDone) return drag(brush_, face, 7);
    if (!slicesDone) {
        for (int i = 0; i < 2; ++i)
            if (!slicePlaced[i]) return drag(slices_[i], face, 8);
        return std::nullopt;
    }
    if (!rinseDone) return drag(shower_, face, 9);
    if (!creamTaken) return tap(cream_, 10);
    const eng::MenuItem* done = nextButton();
    if (!done || !done->shown()) return std::nullopt;
    HintMove move;
    move.from = done->worldBoundingBox();
    move.step = 11;
    return move;
}
