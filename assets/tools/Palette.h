// Colour families of the manifest and the colours a picture is painted with.
#pragma once

#include "Canvas.h"
#include "Manifest.h"

#include <string>

namespace art {

// The picture's colours: its family's colour, rim, highlight, and text colours.
struct Look {
    Rgb fill, rim, light, text, outline;
    // A palette family (rainbow, blushes, ...): the colour is the item's own, and the
    // button that puts it on shows it on a pale disc.
    bool palette = false;
};

bool knownFamily(const std::string& family);
Rgb familyColour(const std::string& family, int number = 0);
Look lookFor(const PictureSpec& spec);
Look lookOf(Rgb fill);
// White symbols with a dark outline: icons on coloured buttons.
Look inkOn(const Look& background);

} // namespace art
