// The shapes of the manifest: every picture is one shape painted in its drawing box,
// with the words and icon its attributes ask for.
#pragma once

#include "Canvas.h"
#include "Lettering.h"
#include "Manifest.h"
#include "Palette.h"

#include <map>
#include <string>
#include <vector>

namespace art {

struct PaintJob {
    Canvas& cv;
    const PictureSpec& spec;
    const Look& look;
    const LabelFont& font;
    BoxF d;                            // where the drawing goes: the region, or the picture less a margin
    std::vector<std::string>& written; // every text put on the picture, for the pack's checks

    // Writes text (| breaks lines) in box, in the look's colours unless given a style.
    float text(const std::string& s, BoxF box, float maxPx) const;
    float text(const std::string& s, BoxF box, float maxPx, const TextStyle& style) const;
    TextStyle style() const;
};

using ShapePainter = void (*)(const PaintJob&);
// An icon: something recognisable drawn inside a box, in the ink's colours; `variant` is
// the picture's number (dress 3, emoji 5, ...).
using IconPainter = void (*)(Canvas&, BoxF, const Look& ink, int variant);

using ShapeTable = std::map<std::string, ShapePainter>;
using IconTable = std::map<std::string, IconPainter>;

const ShapeTable& shapes();
const IconTable& icons();

// Each file adds what it draws.
void addBasicShapes(ShapeTable&);
void addGirlShapes(ShapeTable&);
void addItemShapes(ShapeTable&, IconTable&);
void addToolShapes(ShapeTable&, IconTable&);
void addSymbolIcons(IconTable&);

// The words and icon of a picture (attributes text=, icon=, iconbox=, textbox=, iconat=)
// laid out in `area`: icon left of the words on wide pictures, above them on tall ones.
void paintContent(const PaintJob& j, BoxF area);
// An icon by name, in a box (nothing for an unknown name).
void paintIcon(Canvas& cv, const std::string& name, BoxF box, const Look& ink, int variant);

// A filled ellipse with a darker rim and a soft highlight: buttons, coins, blobs.
void shinyEllipse(Canvas& cv, V2 c, V2 r, const Look& look);
// Parses "x,y,w,h" (picture pixels); false when malformed.
bool parseBox(const std::string& s, BoxF& out);

struct Picture {
    Bytes bytes;
    std::vector<std::string> written;
};
// Paints a manifest picture; every text put on it goes to `written`.
Canvas paintPicture(const PictureSpec& spec, const LabelFont& font, std::vector<std::string>& written);
// Paints a manifest picture and encodes it (PNG, or JPEG for .jpg).
Picture makePicture(const PictureSpec& spec, const LabelFont& font);

// Attribute keys and values the manifest may use.
bool knownAttribute(const std::string& key, const std::string& value);
// Everything a manifest of this pack may name: shapes, families, attributes, sound kinds.
Vocabulary packVocabulary();

} // namespace art
