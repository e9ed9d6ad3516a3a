#include "scenes/overlay/MiniGameLines.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kOverlayZ = 1000;
const char* const kFont = "miniGames/mg_MarkerFelt.ttf";
constexpr float kFontSize = 24;
constexpr float kNoteWidth = 600; // ui_note.png
constexpr float kMargin = 12;

// One line on its dark note, centred at `at` but kept inside the screen.
void addLine(eng::Node* parent, const std::string& text, eng::Vec2 at) {
    auto label = eng::Label::create(text, kFont, kFontSize);
    // A line too long for the screen is drawn smaller.
    float fit = std::min(1.f, (kNoteWidth + 20 - 2 * kMargin) / label->contentSize().width);
    float width = label->contentSize().width * fit + 2 * kMargin;
    at.x = std::clamp(at.x, width / 2 + 4, 640 - width / 2 - 4);
    eng::Sprite* note = eng::addSprite(parent, "ui_note.png", at, 0);
    note->setScaleX(width / kNoteWidth);
    note->setOpacity(190);
    eng::Label* line = parent->addChild(std::move(label), 1);
    line->setPosition(at);
    line->setScale(fit);
    line->setColor({255, 255, 255});
}

eng::Node* overlay(eng::Scene& scene) {
    if (scene.children().empty()) return nullptr;
    auto node = std::make_unique<eng::Node>();
    node->setAnchor({0, 0});
    return scene.addChild(std::move(node), kOverlayZ);
}

} // namespace

namespace minigamelines {

void addToMenu(eng::Scene& scene) {
    eng::Node* lines = overlay(scene);
    if (!lines) return;
    // Under the tools game's button (240 high at 480, 448) and the fish game's (200 high at 320, 198).
    addLine(lines, kToolsLine, {480, 448 - 120 - 24});
    addLine(lines, kFishLine, {320, 198 - 100 - 24});
    lines->setVisible(false);
    lines->runAction(eng::sequence(eng::delay(kMenuLinesAfter), eng::show()));
}

void addToFishGame(eng::Scene& scene) {
    eng::Node* lines = overlay(scene);
    if (!lines) return;
    addLine(lines, kFishLine, {320, 760});
    lines->runAction(eng::sequence(eng::delay(kFishLineSeconds), eng::hide()));
}

} // namespace minigamelines
