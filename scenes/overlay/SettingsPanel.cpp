#include "scenes/overlay/SettingsPanel.h"

#include "app/PlayerSettings.h"
#include "app/SceneFlow.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <memory>
#include <string>

namespace {

const eng::Vec2 kCentre{320, 548};
// Over everything the home screen draws, its exit dialog (z 515) too.
constexpr int kOverlayZ = 1000;

} // namespace

void SettingsPanel::addTo(eng::Scene& scene) {
    if (scene.children().empty()) return;
    scene.addChild(std::make_unique<SettingsPanel>(), kOverlayZ);
}

SettingsPanel::SettingsPanel() {
    setAnchor({0, 0});
    auto handler = [this](eng::Node* sender) { pressed(sender); };
    auto button = [&](eng::Node* parent, const std::string& picture, const std::string& pressedPicture,
                      eng::Vec2 at) {
        eng::Menu* menu = parent->addChild(eng::Menu::create(), 1);
        eng::MenuItem* item = menu->addItem(eng::MenuItem::create(picture, pressedPicture, handler));
        item->setPosition(at);
        return item;
    };
    gear_ = button(this, "ui_gear.png", "ui_gear_p.png", kGearAt);

    dim_ = eng::addSprite(this, "ui_dim.png", kCentre, 0);
    dim_->setOpacity(180);
    panel_ = eng::addSprite(this, "ui_settings.png", kCentre, 0);
    // The panel's buttons in its own points (520 x 640, origin bottom left).
    effects_ = button(panel_, "ui_sfx_on.png", "", {260, 470});
    music_ = button(panel_, "ui_music_on.png", "", {260, 345});
    startAgain_ = button(panel_, "ui_start_again.png", "", {260, 180});
    close_ = button(panel_, "ui_close.png", "", {480, 600});
    confirm_ = eng::addSprite(this, "ui_confirm.png", kCentre, 0);
    yes_ = button(confirm_, "ui_yes.png", "", {135, 215});
    no_ = button(confirm_, "ui_no.png", "", {385, 215});
    show(nullptr, false);

    // Open, the panel is the whole screen: nothing of the home screen under it takes a
    // touch, and a touch beside the board puts it away. Its own buttons, drawn in
    // front, are served first.
    engine().input().addTouchListener(this, eng::TouchListener{[this](eng::Vec2 p) {
                                                                   if (!dim_->visible()) return false;
                                                                   eng::Node* board =
                                                                       panel_->visible() ? panel_ : confirm_;
                                                                   if (!board->worldBoundingBox().contains(p))
                                                                       show(nullptr, false);
                                                                   return true;
                                                               },
                                                               {},
                                                               {},
                                                               {}});
}

void SettingsPanel::show(eng::Node* panel, bool shown) {
    dim_->setVisible(shown);
    panel_->setVisible(shown && panel == panel_);
    confirm_->setVisible(shown && panel == confirm_);
    if (shown) showSwitches();
}

void SettingsPanel::showSwitches() {
    effects_->setPictures(app::effectsOn() ? "ui_sfx_on.png" : "ui_sfx_off.png", "");
    music_->setPictures(app::musicOn() ? "ui_music_on.png" : "ui_music_off.png", "");
}

void SettingsPanel::pressed(eng::Node* sender) {
    // Switching effects on is heard at once; switching them off, not.
    if (sender == effects_) {
        app::setEffectsOn(!app::effectsOn());
        showSwitches();
        eng::playSound("m_click.mp3");
        return;
    }
    eng::playSound("m_click.mp3");
    if (sender == gear_) {
        show(panel_, !dim_->visible());
    } else if (sender == music_) {
        app::setMusicOn(!app::musicOn());
        showSwitches();
    } else if (sender == close_) {
        show(nullptr, false);
    } else if (sender == startAgain_) {
        show(confirm_, true);
    } else if (sender == no_) {
        show(panel_, true);
    } else if (sender == yes_) {
        show(nullptr, false);
        app::forgetProgress();
        // The home screen read the bonus keys when it was built: a new one reads them again.
        flow::toHome();
    }
}
