// What the picture of the finished look leaves out: the frame around the girl.

#include "scenes/activities/ActivityFrame.h"

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"

const eng::Node* ActivityBase::completionPopup() const {
    return completePopup_;
}

// Appends the shared nodes and skips those still null, so it can be called before everything is
// built.
void ActivityBase::frameNodes(std::vector<eng::Node*>& out) const {
    // The casts give the list's mixed pointer types the single type a braced list needs.
    for (eng::Node* n : {static_cast<eng::Node*>(completePopup_), static_cast<eng::Node*>(nextButton_),
                         static_cast<eng::Node*>(flyingCoin_), static_cast<eng::Node*>(counterIcon_),
                         static_cast<eng::Node*>(counterLabel_), static_cast<eng::Node*>(finalParticles_)})
        if (n) out.push_back(n);
}

// Adds the picker, popups and sparkles to the base's nodes. It walks the full 6 by 6 tables rather
// than the configured counts, relying on unused slots being null. A new frame node has to be added
// here to be left out of the picture.
void ActivityFrame::frameNodes(std::vector<eng::Node*>& out) const {
    ActivityBase::frameNodes(out);
    for (int c = 0; c < kMaxCategories; ++c) {
        if (categoryButton[c]) out.push_back(categoryButton[c]);
        for (int i = 0; i < kMaxItems; ++i) {
            if (itemButton[c][i]) out.push_back(itemButton[c][i]);
            if (priceBadge[c][i]) out.push_back(priceBadge[c][i]);
        }
    }
    if (storePopup_) out.push_back(storePopup_);
    if (miniStorePopup_) out.push_back(miniStorePopup_);
    for (eng::ParticleSystem* p : sparkles_) out.push_back(p);
}
