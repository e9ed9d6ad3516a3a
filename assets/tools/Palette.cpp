/*
 * Turns a family name and an item number into a base colour, and derives from that one colour the
 * rim, highlight, text and outline a painter needs. A family is a single fixed colour, a numbered
 * palette, or the computed rainbow. Pictures normally go through lookFor, which also applies the
 * pressed state.
 */
#include "Palette.h"

#include <map>
#include <vector>

namespace art {

namespace {

// Built on first use and never changed, so references to it stay valid.
const std::map<std::string, Rgb>& families() {
    static const std::map<std::string, Rgb> table = {
        {"rose", rgb255(244, 160, 182)},    {"coral", rgb255(250, 150, 128)},
        {"peach", rgb255(252, 208, 174)},   {"gold", rgb255(244, 196, 64)},
        {"lemon", rgb255(250, 236, 156)},   {"mint", rgb255(168, 228, 198)},
        {"green", rgb255(108, 196, 112)},   {"teal", rgb255(72, 178, 170)},
        {"aqua", rgb255(146, 216, 228)},    {"sky", rgb255(144, 196, 242)},
        {"blue", rgb255(84, 132, 212)},     {"navy", rgb255(48, 66, 122)},
        {"lilac", rgb255(206, 188, 240)},   {"violet", rgb255(156, 116, 214)},
        {"plum", rgb255(150, 82, 140)},     {"grey", rgb255(176, 180, 192)},
        {"white", rgb255(246, 246, 250)},   {"black", rgb255(0, 0, 0)},
        {"skin", rgb255(250, 216, 192)},    {"hair", rgb255(118, 70, 48)},
        {"lips", rgb255(214, 72, 104)},     {"eye", rgb255(92, 120, 160)},
        {"brow", rgb255(84, 52, 38)},       {"red", rgb255(214, 56, 62)},
        {"foam", rgb255(238, 246, 255)},    {"water", rgb255(112, 182, 236)},
        {"cucumber", rgb255(152, 206, 96)}, {"wood", rgb255(192, 142, 98)},
        {"cream", rgb255(255, 243, 222)},   {"sea", rgb255(44, 124, 172)},
    };
    return table;
}

// Palettes: the colour of item n is entry n - 1 (cycling), for the item and its button alike.
const std::map<std::string, std::vector<Rgb>>& palettes() {
    // A list must not be empty, because familyColour takes a remainder by its size.
    static const std::map<std::string, std::vector<Rgb>> table = {
        {"blushes",
         {rgb255(246, 140, 160), rgb255(250, 160, 120), rgb255(232, 110, 150), rgb255(250, 120, 110),
          rgb255(220, 130, 190), rgb255(240, 170, 150)}},
        {"irises",
         {rgb255(70, 140, 220), rgb255(80, 170, 110), rgb255(150, 100, 60), rgb255(140, 90, 210),
          rgb255(60, 190, 200), rgb255(200, 150, 50)}},
        {"browtones",
         {rgb255(70, 44, 30), rgb255(40, 32, 30), rgb255(150, 104, 60), rgb255(120, 60, 40),
          rgb255(190, 150, 100), rgb255(96, 70, 60)}},
        {"shadows",
         {rgb255(170, 110, 210), rgb255(90, 150, 230), rgb255(220, 170, 70), rgb255(90, 190, 140),
          rgb255(240, 120, 170), rgb255(180, 120, 80)}},
    };
    return table;
}

} // namespace

// Must accept exactly what familyColour can answer; rainbow is named apart because it has no table
// entry.
bool knownFamily(const std::string& f) {
    return f == "rainbow" || families().count(f) > 0 || palettes().count(f) > 0;
}

// In a six-colour palette, number 7 gives index 6 % 6 = 0, the first colour again. Number 0, a
// name without digits, also gives the first. A plain family ignores the number, and an unknown
// name makes at() throw, so check with knownFamily beforehand.
Rgb familyColour(const std::string& family, int number) {
    if (family == "rainbow") return hsl(static_cast<float>(number * 47 + 8), 0.62f, 0.68f);
    if (auto p = palettes().find(family); p != palettes().end())
        return p->second[static_cast<size_t>(std::max(number - 1, 0)) % p->second.size()];
    return families().at(family);
}

// Text contrasts with the fill: above a luma of 0.62 it is a dark shade with a pale outline,
// otherwise white with a dark outline. The palette flag stays false here.
Look lookOf(Rgb fill) {
    Look l;
    l.fill = fill;
    l.rim = darker(fill, 0.32f);
    l.light = lighter(fill, 0.45f);
    const bool light = luma(fill) > 0.62f;
    l.text = light ? darker(fill, 0.78f) : Rgb{1, 1, 1};
    l.outline = light ? lighter(fill, 0.85f) : darker(fill, 0.6f);
    return l;
}

Look lookFor(const PictureSpec& spec) {
    Rgb fill = familyColour(spec.family, spec.number());
    // Darkened before lookOf runs, so rim, highlight and text follow the pressed colour too.
    if (spec.pressed()) fill = darker(fill, 0.2f);
    Look l = lookOf(fill);
    l.palette = spec.family == "rainbow" || palettes().count(spec.family) > 0;
    return l;
}

// Only the background's fill matters. The fill stays white, and rim and outline are replaced by a
// dark shade of the background, so the symbol stands out yet matches its button.
Look inkOn(const Look& background) {
    Look l = lookOf({1, 1, 1});
    l.rim = darker(background.fill, 0.55f);
    l.light = {1, 1, 1};
    l.text = {1, 1, 1};
    l.outline = darker(background.fill, 0.55f);
    return l;
}

} // namespace art
