/*
 * Offers a camera button while an activity's completion popup is shown, and saves a drawing of the
 * scene when it is pressed. A scheduled check keeps the button in step with the popup; a press
 * hides the unwanted nodes, builds a draw list, restores them, and then hands the list to the
 * picture saver, whose message is shown for a while.
 */
#include "scenes/overlay/LookPicture.h"

#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/PictureSaver.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "scenes/activities/ActivityBase.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Over the popups and the hint.
constexpr int kOverlayZ = 1001;
// Divides the wanted width to give the note's x scale: 300 wanted gives 0.5.
constexpr float kNoteWidth = 600; // ui_note.png
const eng::Vec2 kSaidAt{320, 206};

} // namespace

void LookPicture::addTo(eng::Scene& scene) {
    // The activity is expected as the scene's first child; with any other kind of node there the
    // cast gives null and nothing is added.
    if (scene.children().empty()) return;
    auto* activity = dynamic_cast<const ActivityBase*>(scene.children().front().get());
    if (!activity) return;
    scene.addChild(std::make_unique<LookPicture>(scene, *activity), kOverlayZ);
}

void LookPicture::addPictures(std::vector<std::string>& out) {
    out.insert(out.end(), {"ui_camera.png", "ui_camera_p.png", "ui_note.png"});
}

// Both references are kept and used on every check and press, so scene and activity must stay
// alive as long as this node runs.
LookPicture::LookPicture(eng::Scene& scene, const ActivityBase& activity)
    : scene_(scene), activity_(activity) {
    setAnchor({0, 0});
    eng::Menu* menu = addChild(eng::Menu::create(), 0);
    camera_ = menu->addItem(
        eng::MenuItem::create("ui_camera.png", "ui_camera_p.png", [this](eng::Node*) { take(); }));
    camera_->setVisible(false);
    note_ = eng::addSprite(this, "ui_note.png", kSaidAt, 1);
    note_->setOpacity(190);
    note_->setVisible(false);
    said_ = addChild(eng::Label::create(" ", "f_MarkerFelt.ttf", 22), 2);
    said_->setPosition(kSaidAt);
    said_->setColor({255, 255, 255});
    said_->setVisible(false);
    schedule([this](double) { follow(); }, 0, "look");
}

// The camera comes and goes with the popup, and flies in with it.
void LookPicture::follow() {
    const eng::Node* popup = activity_.completionPopup();
    bool shown = popup && popup->shown();
    camera_->setVisible(shown);
    if (!shown) return;
    camera_->setPosition(popup->toWorld(kCameraInPopup));
    camera_->setScale(popup->scaleX());
}

void LookPicture::take() {
    eng::playSound("m_click.mp3");
    eng::Engine& engine = this->engine();
    // The girl as she is: the frame and every layer over the activity put away for one drawing.
    std::vector<eng::Node*> away;
    activity_.frameNodes(away);
    // Skips only the activity itself, so this node, with its camera and note, is hidden too.
    for (const auto& child : scene_.children())
        if (child.get() != scene_.children().front().get()) away.push_back(child.get());
    // Remembers each node's own state, so one that was already hidden stays hidden afterwards. A
    // node may be listed only once: a second entry would record false and, restored last, leave it
    // hidden.
    std::vector<std::pair<eng::Node*, bool>> was;
    for (eng::Node* n : away) {
        was.emplace_back(n, n->visible());
        n->setVisible(false);
    }
    eng::Director& director = engine.director();
    bool captions = director.captionsShown();
    director.setCaptionsShown(false);
    eng::DrawList list;
    director.buildDrawList(list);
    director.setCaptionsShown(captions);
    for (auto& [n, visible] : was) n->setVisible(visible);
    // A platform with nowhere to keep it says so (NullPictureSaver).
    std::string said;
    engine.services().pictureSaver->save(list, said);
    said_->setText(said);
    // Text 300 wide gets a note of 324 at full text size; text 700 wide is shrunk to 612 in a note
    // capped at 636, so 12 remain on each side. The inner max avoids dividing by zero for an empty
    // message.
    float width = std::min(said_->contentSize().width + 24, 636.f);
    said_->setScale(std::min(1.f, 612.f / std::max(1.f, said_->contentSize().width)));
    note_->setScaleX(width / kNoteWidth);
    for (eng::Node* n : {static_cast<eng::Node*>(note_), static_cast<eng::Node*>(said_)}) {
        // Without this, the hide still pending from an earlier press would cut the new message
        // short.
        n->stopAllActions();
        n->setVisible(true);
        n->runAction(eng::sequence(eng::delay(kSaidSeconds), eng::hide()));
    }
}
