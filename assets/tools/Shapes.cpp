/*
 * Paints one manifest picture: paintPicture chooses the colours and the drawing box, then looks up
 * the shape's painter in a table and hands it a job holding canvas, colours, font and box. Most
 * painters draw from back to front, dark rim, then fill, then highlight, and several leave words
 * and icons to paintContent. The same tables back the vocabulary the manifest is checked against,
 * so a shape or icon registered here is at once legal there. Random decoration is seeded from the
 * picture's name, which keeps a picture the same from run to run.
 */
#include "Shapes.h"

#include "Encoding.h"
#include "Girls.h"
#include "Sounds.h"

#include <cstdlib>

#include <set>
#include <sstream>

namespace art {

// ---------------------------------------------------------------------------------------
// Jobs, tables, layout

TextStyle PaintJob::style() const {
    // The fields not set here keep the TextStyle defaults, the shadow among them.
    TextStyle s;
    s.fill = look.text;
    s.outline = look.outline;
    return s;
}

float PaintJob::text(const std::string& s, BoxF box, float maxPx) const {
    return text(s, box, maxPx, style());
}

// Notes the words in written before drawing, so they are listed even when the box is too small and
// drawText returns 0. Empty text is neither listed nor drawn.
float PaintJob::text(const std::string& s, BoxF box, float maxPx, const TextStyle& st) const {
    if (s.empty()) return 0;
    written.push_back(s);
    return drawText(cv, font, s, box, maxPx, st);
}

// addItemShapes and addToolShapes fill a shape table and an icon table together, so the half not
// wanted here goes into a throwaway. None of these functions may call shapes() itself, since the
// static would then be entered again while it is being built.
const ShapeTable& shapes() {
    static const ShapeTable table = [] {
        ShapeTable t;
        IconTable unused;
        addBasicShapes(t);
        addGirlShapes(t);
        addItemShapes(t, unused);
        addToolShapes(t, unused);
        return t;
    }();
    return table;
}

// The mirror of shapes(), keeping the icons and dropping the shapes.
const IconTable& icons() {
    static const IconTable table = [] {
        IconTable t;
        ShapeTable unused;
        addSymbolIcons(t);
        addItemShapes(unused, t);
        addToolShapes(unused, t);
        return t;
    }();
    return table;
}

// A name without an entry in the table draws nothing.
void paintIcon(Canvas& cv, const std::string& name, BoxF box, const Look& ink, int variant) {
    // "dress:1" names a variant of its own; a plain name takes the picture's number.
    const size_t colon = name.find(':');
    // For "dress:1" the lookup uses dress and the variant becomes 1, replacing the one passed in.
    // atoi gives 0 when no digits follow the colon.
    if (colon != std::string::npos) {
        variant = std::atoi(name.c_str() + colon + 1);
        if (auto it = icons().find(name.substr(0, colon)); it != icons().end())
            it->second(cv, box, ink, variant);
        return;
    }
    if (auto it = icons().find(name); it != icons().end()) it->second(cv, box, ink, variant);
}

// Reads exactly four numbers with commas between them, as in 10,20,300,80. A malformed or empty
// string leaves out untouched, and paintContent relies on that to keep its default boxes. A width
// or height of zero or less also gives false, though out has been set by then.
bool parseBox(const std::string& s, BoxF& out) {
    std::stringstream ss(s);
    float v[4];
    char comma = 0;
    for (int i = 0; i < 4; ++i) {
        if (!(ss >> v[i])) return false;
        if (i < 3 && (!(ss >> comma) || comma != ',')) return false;
    }
    std::string rest;
    // Any further word means the string was not just a box.
    if (ss >> rest) return false;
    out = {v[0], v[1], v[2], v[3]};
    return v[2] > 0 && v[3] > 0;
}

namespace {
// A separator at the end adds no empty part: "Title|" gives one part and "a||b" gives three. An
// empty string gives none.
std::vector<std::string> splitOn(const std::string& s, char by) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, by)) out.push_back(part);
    return out;
}
} // namespace

// Values are checked while the manifest is read, so the painters can use them without reporting
// errors. A switch takes only yes or no, and a box must parse with a positive size.
bool knownAttribute(const std::string& key, const std::string& value) {
    static const std::set<std::string> words = {"text", "text2", "text3", "decor", "iconat", "girl"};
    static const std::set<std::string> switches = {"brows", "cheeks", "cap"};
    if (words.count(key)) return !value.empty();
    if (switches.count(key)) return value == "yes" || value == "no";
    // Only the part before the colon has to be an icon; without a colon, find returns npos and
    // substr takes the whole value.
    if (key == "icon" || key == "sign") return icons().count(value.substr(0, value.find(':'))) > 0;
    if (key == "iconbox" || key == "textbox" || key == "textbox2" || key == "textbox3") {
        BoxF b;
        return parseBox(value, b);
    }
    return false;
}

// The shape and attribute checks reach the tables through functions, so the tables are built at
// the first question and not here.
Vocabulary packVocabulary() {
    Vocabulary words;
    words.shape = [](const std::string& s) { return shapes().count(s) > 0; };
    words.family = knownFamily;
    words.sound = knownSoundKind;
    words.attribute = knownAttribute;
    return words;
}

// The colours an icon is drawn in on this picture: an item in its own colours, a symbol
// white on a coloured button.
static Look iconInk(const PaintJob& j) {
    return j.look.palette ? j.look : inkOn(j.look);
}

// Words placed where the scene leaves room for them: text2 in textbox2, text3 in textbox3.
static void extraWords(const PaintJob& j) {
    // Words without a usable box are left out, as there is no default place for them. The limit of
    // 1000 pixels leaves the box to decide the size.
    for (const char* n : {"2", "3"}) {
        BoxF b;
        const std::string words = j.spec.attr(std::string("text") + n);
        if (!words.empty() && parseBox(j.spec.attr(std::string("textbox") + n), b)) j.text(words, b, 1000.f);
    }
}

// First picks default boxes for icon and words inside area, then lets iconbox and textbox replace
// them. The words are drawn after the icon, so they stay on top where the two overlap.
void paintContent(const PaintJob& j, BoxF area) {
    const std::string text = j.spec.attr("text"), icon = j.spec.attr("icon");
    BoxF iconBox = area, textBox = area;
    const std::string at = j.spec.attr("iconat");
    if (!icon.empty() && !text.empty()) {
        // Without iconat the proportions decide: an area of 120 by 100 is narrower than 150, so
        // the icon takes the upper 60% and the words the rest.
        if (at == "top" || (at.empty() && area.w < 1.5f * area.h)) {
            iconBox = area.part(0.15f, 0, 0.7f, 0.6f);
            textBox = area.part(0, 0.6f, 1, 0.4f);
        } else {
            // In an area of 300 by 100 the icon is min(100, 108) = 100 wide and the words get the
            // remaining 200. The 0.36 keeps a tall icon from taking more than about a third of the
            // width.
            iconBox = {area.x, area.y, std::min(area.h, area.w * 0.36f), area.h};
            textBox = {iconBox.x + iconBox.w, area.y, area.w - iconBox.w, area.h};
        }
    } else if (!icon.empty()) {
        if (at == "left") iconBox = {area.x, area.y, area.h, area.h};
        if (at == "right") iconBox = {area.x + area.w - area.h, area.y, area.h, area.h};
    }
    // The results are ignored because a missing attribute simply leaves the default box.
    parseBox(j.spec.attr("iconbox"), iconBox);
    parseBox(j.spec.attr("textbox"), textBox);
    if (!icon.empty()) paintIcon(j.cv, icon, iconBox, iconInk(j), j.spec.number());
    if (!text.empty()) j.text(text, textBox, 1000.f);
    extraWords(j);
}

// The highlight sits up and to the left, as if lit from there. The rim is 7% of the smaller
// radius, at least 1.5 pixels: 3.5 for a radius of 50, 1.5 for a radius of 10.
void shinyEllipse(Canvas& cv, V2 c, V2 r, const Look& look) {
    const float rim = std::max(1.5f, 0.07f * std::min(r.x, r.y));
    ellipse(cv, c, r, look.rim);
    ellipse(cv, c, {r.x - rim, r.y - rim}, look.fill);
    ellipse(cv, {c.x - 0.25f * r.x, c.y - 0.35f * r.y}, {0.45f * r.x, 0.28f * r.y}, look.light, 0.55f);
}

// ---------------------------------------------------------------------------------------
// Basic shapes

namespace {

// Defined further down with the backgrounds. Unnamed namespaces in one source are the same
// namespace, so addBasicShapes registers that definition.
void paintRect(const PaintJob& j);

void paintRound(const PaintJob& j) {
    const BoxF d = j.d;
    const bool itemButton = j.look.palette && !j.spec.attr("icon").empty();
    // An item's button: the item in its colours on a pale disc with a rim of its colour.
    const Look disc = itemButton ? lookOf(lighter(j.look.fill, 0.9f)) : j.look;
    Look rimmed = disc;
    // lookOf took the rim from the pale disc; the item's colour replaces it so the button still
    // shows its colour at the edge.
    if (itemButton) rimmed.rim = j.look.fill;
    shinyEllipse(j.cv, d.c(), {d.w / 2, d.h / 2}, rimmed);
    // The central 66% square fits inside the circle: its corners lie 0.33 * 1.41 = 0.47 from the
    // middle, within the radius of 0.5. An item gets more room, 76%.
    paintContent(j, itemButton ? d.part(0.12f, 0.12f, 0.76f, 0.76f) : d.part(0.17f, 0.17f, 0.66f, 0.66f));
}

// An item's button turns pale with a rim in the item's colour, so the item, drawn in that same
// colour, does not vanish into the background.
void paintButton(const PaintJob& j) {
    const BoxF d = j.d;
    const float radius = 0.3f * d.m();
    const float rim = std::max(2.f, 0.06f * d.m());
    const bool itemButton = j.look.palette && !j.spec.attr("icon").empty();
    const Rgb fill = itemButton ? lighter(j.look.fill, 0.8f) : j.look.fill;
    roundBox(j.cv, d, radius, itemButton ? j.look.fill : j.look.rim);
    // The inner radius is smaller by the rim's width, which keeps the rim equally thick around the
    // corners. If d.m() is 100, the outer radius is 30, the rim 6 and the inner radius 24.
    gradientBox(j.cv, inset(d, rim), radius - rim, lighter(fill, 0.18f), fill);
    // The shine covers 15% to 39% of the height: its centre is at 27% and it reaches 12% each way.
    roundBox(j.cv, {d.cx(), d.y + d.h * 0.27f}, {d.w / 2 - 2.5f * rim, d.h * 0.12f}, radius * 0.5f,
             lighter(fill, 0.6f), 0.45f);
    paintContent(j, d.part(0.1f, 0.16f, 0.8f, 0.68f));
}

// Draws the board first, then the words, then the icon in the space the words leave. The order of
// the steps matters because the icon's default box depends on whether a bottom line was written.
void paintPanel(const PaintJob& j) {
    const BoxF d = j.d;
    const float m = d.m();
    const float radius = std::max(8.f, 0.08f * m), border = std::max(3.f, 0.025f * m);
    roundBox(j.cv, d, radius, j.look.rim);
    gradientBox(j.cv, inset(d, border), radius - border, lighter(j.look.fill, 0.25f), j.look.fill);
    // A lighter inner board, stitched, the way game boards are drawn.
    const BoxF inner = inset(d, border * 2.2f);
    j.cv.fill(
        inner.x, inner.y, inner.x + inner.w, inner.y + inner.h,
        [&](V2 p) {
            const float o = sdRoundBox(p, inner.c(), {inner.w / 2, inner.h / 2}, radius - border);
            return std::fabs(o + 1.5f) - 0.8f;
        },
        solid(lighter(j.look.fill, 0.55f)), 0.7f);
    // Title in the top band, icon in the middle, any further line in the bottom band,
    // unless the manifest places them (textbox, iconbox, iconat).
    const std::string text = j.spec.attr("text"), icon = j.spec.attr("icon"), at = j.spec.attr("iconat");
    // A panel 200 high gets bands of 44; from about 291 upward the cap of 64 applies, so titles do
    // not keep growing with the panel.
    const float band = std::min(d.h * 0.22f, 64.f);
    const BoxF top{d.x + d.w * 0.1f, d.y + border * 2 + d.h * 0.02f, d.w * 0.8f, band};
    const BoxF bottom{d.x + d.w * 0.1f, d.y + d.h - border * 2 - band * 1.05f, d.w * 0.8f, band};
    bool hasBottom = false;
    BoxF placed;
    // With a textbox the whole text goes there, bars included, and nothing is split off for the
    // bottom band.
    if (parseBox(j.spec.attr("textbox"), placed)) {
        j.text(text, placed, 1000.f);
    } else if (!text.empty()) {
        const auto lines = splitOn(text, '|');
        // lines[0] exists because text is not empty here.
        j.text(lines[0], top, 1000.f);
        std::string rest;
        // Puts the bars back between the remaining lines: "Gift|10|20" writes Gift at the top and
        // "10|20" at the bottom, where drawText breaks it again.
        for (size_t i = 1; i < lines.size(); ++i) rest += (i > 1 ? "|" : "") + lines[i];
        hasBottom = !rest.empty();
        if (hasBottom) j.text(rest, bottom, 1000.f);
    }
    extraWords(j);
    if (icon.empty()) return;
    const BoxF area = inset(d, border * 3);
    BoxF box;
    if (!parseBox(j.spec.attr("iconbox"), box)) {
        if (at == "left" || at == "right") {
            box = {at == "left" ? area.x : area.x + area.w - area.h, area.y, area.h, area.h};
        } else {
            // The icon is a square centred between the bands. With y0 = 60, y1 = 260 and a width
            // of 400, the side is min(280, 184) = 184.
            const float y0 = text.empty() ? area.y : top.y + top.h,
                        y1 = hasBottom ? bottom.y : area.y + area.h;
            const float side = std::min(d.w * 0.7f, (y1 - y0) * 0.92f);
            box = {d.cx() - side / 2, (y0 + y1) / 2 - side / 2, side, side};
        }
    }
    paintIcon(j.cv, icon, box, iconInk(j), j.spec.number());
}

// Paints a border and leaves the middle of the canvas untouched, so a frame can lie over another
// picture. Studs, icon and title tab follow in that order, each covering the ones before.
void paintFrame(const PaintJob& j) {
    const BoxF d = j.d;
    const float t = std::max(12.f, 0.07f * d.m());
    const float radius = std::max(10.f, 0.08f * d.m());
    const V2 c = d.c();
    j.cv.fill(
        d.x, d.y, d.x + d.w, d.y + d.h,
        [&](V2 p) {
            const float outer = sdRoundBox(p, c, {d.w / 2, d.h / 2}, radius);
            // The larger of two distances is their overlap: inside the outer edge and also at
            // least outside the box t further in. What remains is a ring t wide.
            return std::max(outer, -(outer + t));
        },
        solid(j.look.rim));
    j.cv.fill(
        d.x, d.y, d.x + d.w, d.y + d.h,
        [&](V2 p) {
            // Starts 0.2 t inside and is 0.6 t wide, which leaves the rim colour showing for 0.2 t
            // on either side.
            const float outer = sdRoundBox(p, c, {d.w / 2 - t * 0.2f, d.h / 2 - t * 0.2f}, radius);
            return std::max(outer, -(outer + t * 0.6f));
        },
        solid(j.look.fill));
    // Little studs along the border.
    const int n = std::max(4, static_cast<int>((d.w + d.h) / (3 * t)));
    for (int i = 0; i < n; ++i) {
        const float f = (i + 0.5f) / n;
        const float per = 2 * (d.w + d.h) - 8 * t;
        float s = f * per;
        V2 p;
        const float w = d.w - 2 * t * 0.5f - t, h = d.h - t * 1.5f;
        // s is a distance walked clockwise from the top left. Each failed test subtracts the side
        // just passed, so the tests must stay in this order. The last branch is reached before the
        // second w is taken off, hence s - w.
        if (s < w)
            p = {d.x + t * 0.75f + s, d.y + t * 0.5f};
        else if ((s -= w) < h)
            p = {d.x + d.w - t * 0.5f, d.y + t * 0.75f + s};
        else if ((s -= h) < w)
            p = {d.x + d.w - t * 0.75f - s, d.y + d.h - t * 0.5f};
        else
            p = {d.x + t * 0.5f, d.y + d.h - t * 0.75f - (s - w)};
        disc(j.cv, p, t * 0.14f, j.look.light, 0.9f);
    }
    if (!j.spec.attr("icon").empty())
        paintIcon(j.cv, j.spec.attr("icon"), d, lookOf(j.look.rim), j.spec.number());
    const std::string text = j.spec.attr("text");
    if (!text.empty()) {
        // The tab hangs from the top edge and is 1.9 t high, more than the border's t, so it
        // reaches into the opening to give the words room.
        const BoxF tab{d.x + d.w * 0.1f, d.y, d.w * 0.8f, t * 1.9f};
        roundBox(j.cv, tab, t * 0.6f, j.look.rim);
        roundBox(j.cv, inset(tab, 2), t * 0.5f, j.look.fill);
        j.text(text, inset(tab, 3), 1000.f);
    }
}

// A rounded bar along the longer side, with a rim-coloured spot at one end; a square box counts as
// upright.
void paintLong(const PaintJob& j) {
    const BoxF d = j.d;
    const bool upright = d.h >= d.w;
    const float thick = 0.72f * d.m(), r = thick / 2;
    // The end points are set in by the radius, so the rounded ends just touch the box.
    const V2 a = upright ? V2{d.cx(), d.y + r} : V2{d.x + r, d.cy()};
    const V2 b = upright ? V2{d.cx(), d.y + d.h - r} : V2{d.x + d.w - r, d.cy()};
    const float rim = std::max(1.5f, 0.08f * thick);
    capsule(j.cv, a, b, r, j.look.rim);
    capsule(j.cv, a, b, r - rim, j.look.fill);
    ellipse(j.cv, a, {r * 0.55f, r * 0.55f}, j.look.rim);
}

// Like shinyEllipse but with a thinner rim and a fainter, centred highlight, and with no words or
// icon.
void paintOverlay(const PaintJob& j) {
    const BoxF d = j.d;
    const V2 c = d.c(), r{d.w / 2, d.h / 2};
    const float rim = std::max(1.f, 0.05f * std::min(r.x, r.y));
    ellipse(j.cv, c, r, j.look.rim);
    ellipse(j.cv, c, {r.x - rim, r.y - rim}, j.look.fill);
    ellipse(j.cv, {c.x, c.y - 0.25f * r.y}, {0.6f * r.x, 0.3f * r.y}, j.look.light, 0.35f);
}

// Two matching parts side by side, each 0.3 of the region wide, centred at 0.15 and 0.85.
void paintPair(const PaintJob& j) {
    const BoxF d = j.d;
    const V2 r{0.15f * d.w, d.h / 2};
    for (float fx : {0.15f, 0.85f}) {
        const V2 c{d.x + fx * d.w, d.cy()};
        const float rim = std::max(1.f, 0.06f * std::min(r.x, r.y));
        ellipse(j.cv, c, r, j.look.rim);
        ellipse(j.cv, c, {r.x - rim, r.y - rim}, j.look.fill);
        ellipse(j.cv, c + V2{0, -0.3f * r.y}, {0.55f * r.x, 0.3f * r.y}, j.look.light, 0.4f);
    }
}

// Both arms come from one set of points, mirrored by side, and the space between them stays empty
// for the body.
void paintArms(const PaintJob& j) {
    const BoxF d = j.d;
    const float r = 0.06f * d.w;
    // Her own skin when the manifest names the girl.
    const Look skin =
        j.spec.attr("girl").empty() ? j.look : lookOf(girlLook(std::atoi(j.spec.attr("girl").c_str())).skin);
    for (float side : {-1.f, 1.f}) {
        const V2 top{d.cx() + side * (d.w / 2 - 0.14f * d.w), d.y + r};
        const V2 elbow{d.cx() + side * (d.w / 2 - 0.09f * d.w), d.y + d.h * 0.5f};
        // In a box 200 wide r is 12, so the hand's centre is 88 from the middle and the stroke
        // ends at 100, the box's edge.
        const V2 hand{d.cx() + side * (d.w / 2 - r), d.y + d.h - r};
        stroke(j.cv, {top, elbow, hand}, r, skin.rim);
        // A thinner stroke over the first leaves the darker one visible as an outline. The hand is
        // drawn last and hides the stroke's end.
        stroke(j.cv, {top, elbow, hand}, r - std::max(1.f, 0.1f * r), skin.fill);
        ellipse(j.cv, hand + V2{0, -r * 0.1f}, {r * 1.05f, r * 1.15f}, skin.fill);
    }
}

// The generator's draws are used in a fixed order, so adding or removing one inside the loop moves
// the dots that follow.
void paintDots(const PaintJob& j) {
    const BoxF d = j.d;
    Lcg rng(hashName(j.spec.name));
    const float base = 0.07f * d.m();
    // The number grows with the area: 200 by 200 with a base of 14 gives 40000 / 2744, cut to 14
    // dots.
    const int count = static_cast<int>(d.w * d.h / (base * base * 14));
    for (int i = 0; i < count; ++i) {
        // The square root spreads the dots evenly over the surface; a plain random radius would
        // crowd them in the middle. Taking rr off the half width below keeps whole dots inside the
        // box.
        const float ang = rng.next() * 6.2831853f, rad = std::sqrt(rng.next()) * 0.88f;
        const float rr = base * rng.range(0.6f, 1.3f);
        const V2 c{d.cx() + std::cos(ang) * rad * (d.w / 2 - rr),
                   d.cy() + std::sin(ang) * rad * (d.h / 2 - rr)};
        ellipse(j.cv, c, {rr, rr}, j.look.rim);
        ellipse(j.cv, c, {rr * 0.8f, rr * 0.8f}, j.look.fill);
        ellipse(j.cv, c + V2{-rr * 0.3f, -rr * 0.3f}, {rr * 0.25f, rr * 0.25f}, {1, 1, 1}, 0.8f);
    }
}

void paintCross(const PaintJob& j) {
    const BoxF d = j.d;
    const V2 c = d.c();
    shinyEllipse(j.cv, c, {d.w / 2, d.h / 2}, j.look);
    const float arm = 0.24f * d.m(), t = 0.08f * d.m();
    capsule(j.cv, c + V2{-arm, -arm}, c + V2{arm, arm}, t, {1, 1, 1});
    capsule(j.cv, c + V2{-arm, arm}, c + V2{arm, -arm}, t, {1, 1, 1});
}

// A title ribbon: a rounded band with folded ends, the words as large as fit.
void paintText(const PaintJob& j) {
    const BoxF d = j.d;
    const float fold = d.h * 0.35f;
    // The ribbon's tails, behind the band, cut in a swallowtail.
    for (float side : {-1.f, 1.f}) {
        // The tail runs 1.6 folds inward while the band starts after one fold, so 0.6 of a fold is
        // hidden beneath the band and no gap shows.
        const float outer = side < 0 ? d.x : d.x + d.w, inner = outer - side * fold * 1.6f;
        polygon(j.cv,
                {{inner, d.y + d.h * 0.3f},
                 {outer, d.y + d.h * 0.3f},
                 {outer - side * fold * 0.5f, d.y + d.h * 0.65f},
                 {outer, d.y + d.h},
                 {inner, d.y + d.h}},
                darker(j.look.fill, 0.25f));
    }
    // Ends at 85% of the height, while the tails reach from 30% to the bottom, so they seem to
    // hang behind and below it.
    const BoxF band{d.x + fold, d.y, d.w - 2 * fold, d.h * 0.85f};
    roundBox(j.cv, band, band.h * 0.3f, j.look.rim);
    gradientBox(j.cv, inset(band, 4), band.h * 0.3f - 4, lighter(j.look.fill, 0.3f), j.look.fill);
    paintContent(j, inset(band, std::max(6.f, band.h * 0.12f)));
}

// A glow that fades from the middle, written pixel by pixel because its opacity changes at each
// one.
void paintSoft(const PaintJob& j) {
    const BoxF d = j.d;
    const V2 c = d.c();
    const float rad = d.m() / 2;
    for (int y = static_cast<int>(d.y); y < static_cast<int>(d.y + d.h); ++y)
        for (int x = static_cast<int>(d.x); x < static_cast<int>(d.x + d.w); ++x) {
            // t is 1 at the centre and 0 at the radius and beyond. The curve below flattens both
            // ends: t = 0.5 stays 0.5, but t = 0.25 drops to 0.16, so no hard edge is seen. Adding
            // 0.5 measures from the pixel's middle.
            const float t = std::clamp(1 - length(V2{x + 0.5f, y + 0.5f} - c) / rad, 0.f, 1.f);
            j.cv.blend(x, y, j.look.fill, t * t * (3 - 2 * t));
        }
}

// Just the icon, filling the drawing box (a gift, a coin).
void paintIconShape(const PaintJob& j) {
    // Uses the picture's own colours rather than the white ink that paintContent gives symbols,
    // since there is no button behind the icon.
    paintIcon(j.cv, j.spec.attr("icon"), j.d, j.look, j.spec.number());
}

void paintDim(const PaintJob& j) {
    roundBox(j.cv, j.d, 0, j.look.fill);
}

} // namespace

// The keys are the words a manifest line may use as its shape.
void addBasicShapes(ShapeTable& t) {
    t["rect"] = paintRect;
    t["round"] = paintRound;
    t["button"] = paintButton;
    t["panel"] = paintPanel;
    t["frame"] = paintFrame;
    t["long"] = paintLong;
    t["overlay"] = paintOverlay;
    t["pair"] = paintPair;
    t["arms"] = paintArms;
    t["dots"] = paintDots;
    t["cross"] = paintCross;
    t["text"] = paintText;
    t["dim"] = paintDim;
    t["soft"] = paintSoft;
    t["icon"] = paintIconShape;
}

// ---------------------------------------------------------------------------------------
// Backgrounds

namespace {

// Has a generator of its own, so the number of sparkles does not disturb what the caller draws at
// random afterwards.
void sparkles(Canvas& cv, BoxF d, Rgb col, uint32_t seed, int n, float size) {
    Lcg rng(seed);
    for (int i = 0; i < n; ++i) {
        const V2 p{d.x + rng.next() * d.w, d.y + rng.next() * d.h};
        const float r = size * rng.range(0.5f, 1.2f);
        const int kind = static_cast<int>(rng.next() * 3);
        if (kind == 0)
            star(cv, p, r, col, 0.5f, 0.4f);
        else if (kind == 1)
            heart(cv, p, r * 0.8f, col, 0.4f);
        else
            disc(cv, p, r * 0.35f, col, 0.6f);
    }
}

// Lays a gradient over the whole box, adds the scene named by decor, and puts words and icon on
// top. Without a decor, or with one that matches no branch, the picture gets the soft circles.
void paintRect(const PaintJob& j) {
    const BoxF d = j.d;
    Canvas& cv = j.cv;
    const Rgb base = j.look.fill;
    const std::string decor = j.spec.attr("decor");
    gradientBox(cv, d, 0, lighter(base, 0.45f), base);
    Lcg rng(hashName(j.spec.name));
    if (decor == "room" || decor == "boutique" || decor == "salon") {
        // A papered wall, a skirting board and a floor with a rug.
        const float floorY = d.y + d.h * (decor == "salon" ? 0.78f : 0.72f);
        const float stripe = d.w / 10;
        // Steps by two, so five of the ten stripes are painted and the gradient shows between
        // them.
        for (int i = 0; i < 10; i += 2)
            roundBox(cv, {d.x + i * stripe + stripe / 2, (d.y + floorY) / 2},
                     {stripe / 2, (floorY - d.y) / 2}, 0, lighter(base, 0.3f), 0.45f);
        for (int i = 0; i < 14; ++i) {
            // Two rows of seven, at 12% and 34% of the height. i / 7 is a whole-number division
            // giving the row, and it shifts the second row by half a step so the motifs alternate.
            const V2 p{d.x + (i % 7 + 0.5f + 0.5f * (i / 7)) * d.w / 7,
                       d.y + d.h * (0.12f + 0.22f * (i / 7))};
            if (decor == "boutique")
                heart(cv, p, 9, lighter(base, 0.7f), 0.6f);
            else
                star(cv, p, 8, lighter(base, 0.7f), 0.6f);
        }
        gradientBox(cv, {d.x, floorY, d.w, d.y + d.h - floorY}, 0, darker(base, 0.12f), darker(base, 0.28f));
        // Drawn after the floor and reaching 8 pixels above and 6 below floorY, so it covers the
        // seam.
        roundBox(cv, {d.x, floorY - 8, d.w, 14}, 0, darker(base, 0.35f));
        ellipse(cv, {d.cx(), floorY + (d.y + d.h - floorY) * 0.55f},
                {d.w * 0.42f, (d.y + d.h - floorY) * 0.3f}, lighter(base, 0.35f), 0.8f);
        if (decor == "boutique") {
            // A clothes rail along the top.
            capsule(cv, {d.x + 20, d.y + 70}, {d.x + d.w - 20, d.y + 70}, 5, darker(base, 0.5f));
        }
    } else if (decor == "tiles") {
        const float s = d.w / 8;
        // Rows start as long as their top is above 72% of the height: tiles of 100 in a picture
        // 600 high give five rows, the last starting at 400. The rest stays plain gradient.
        for (int y = 0; y * s < d.h * 0.72f; ++y)
            for (int x = 0; x < 8; ++x)
                roundBox(cv, {d.x + x * s + s / 2, d.y + y * s + s / 2}, {s / 2 - 2, s / 2 - 2}, 6,
                         (x + y) % 2 ? lighter(base, 0.5f) : lighter(base, 0.3f), 0.8f);
        for (int i = 0; i < 12; ++i)
            ring(cv, {d.x + rng.next() * d.w, d.y + rng.next() * d.h * 0.7f}, V2{1, 1} * rng.range(8, 22),
                 2.5f, kWhite, 0.7f);
    } else if (decor == "aquarium") {
        for (int i = 0; i < 6; ++i) {
            // Light rays from the surface.
            const float x = d.x + (i + 0.3f) * d.w / 6;
            polygon(cv, {{x, d.y}, {x + 40, d.y}, {x + 120, d.y + d.h * 0.8f}, {x + 40, d.y + d.h * 0.8f}},
                    lighter(base, 0.5f), 0.12f);
        }
        const float sand = d.y + d.h * 0.86f;
        // The function is negative below the wave, which is the part that gets filled. The area
        // begins 40 pixels above the sand line because the wave rises up to 18 above it.
        cv.fill(
            d.x, sand - 40, d.x + d.w, d.y + d.h, [&](V2 p) { return sand + 18 * std::sin(p.x / 70) - p.y; },
            solid(rgb255(236, 208, 150)));
        for (int i = 0; i < 7; ++i) {
            const float x = d.x + rng.range(0.05f, 0.95f) * d.w, hgt = rng.range(120, 260);
            std::vector<V2> weed;
            // Nine points from just under the sand line to the tip, swaying by up to 14 pixels.
            // Adding i to the angle gives each plant a different bend.
            for (int k = 0; k <= 8; ++k)
                weed.push_back({x + 14 * std::sin(k * 0.9f + i), sand + 10 - hgt * k / 8});
            stroke(cv, weed, 9, i % 2 ? rgb255(70, 170, 90) : rgb255(50, 140, 100));
        }
        for (int i = 0; i < 9; ++i) {
            const V2 p{d.x + rng.range(0.05f, 0.95f) * d.w, sand + rng.range(10, 50)};
            ellipse(cv, p, {rng.range(12, 26), rng.range(8, 14)}, rgb255(200, 170, 120));
        }
        for (int i = 0; i < 30; ++i)
            ring(cv, {d.x + rng.next() * d.w, d.y + rng.next() * d.h * 0.8f}, V2{1, 1} * rng.range(4, 12), 2,
                 kWhite, 0.6f);
    } else if (decor == "sky") {
        for (int i = 0; i < 6; ++i) {
            const V2 c{d.x + rng.next() * d.w, d.y + rng.range(0.05f, 0.7f) * d.h};
            const float s = rng.range(30, 55);
            // Four overlapping discs make a cloud: for s = 40 they sit at -48, -16, 16 and 48, the
            // second and fourth raised by 14.
            for (int k = 0; k < 4; ++k)
                disc(cv, c + V2{(k - 1.5f) * s * 0.8f, (k % 2) * -s * 0.35f}, s * 0.6f, kWhite, 0.85f);
        }
        cv.fill(
            d.x, d.y + d.h * 0.75f, d.x + d.w, d.y + d.h,
            [&](V2 p) { return d.y + d.h * 0.82f + 30 * std::sin(p.x / 110) - p.y; },
            solid(rgb255(140, 210, 120)));
    } else {
        // Soft bokeh circles and a scatter of stars and hearts.
        for (int i = 0; i < 7; ++i) {
            const float r = rng.range(0.08f, 0.22f) * d.m() * 1.6f;
            disc(cv, {d.x + rng.next() * d.w, d.y + rng.next() * d.h}, r, lighter(base, 0.6f), 0.22f);
        }
        // The shifted seed gives the sparkles a different sequence from the one that placed the
        // circles.
        sparkles(cv, d, lighter(base, 0.75f), hashName(j.spec.name) + 7, 26, 14);
    }
    const std::string text = j.spec.attr("text"), icon = j.spec.attr("icon");
    if (!text.empty() || !icon.empty()) {
        // Words alone, or content placed by hand, get a low, wide band as the default; an icon
        // with no box of its own gets half the height to grow in.
        if (icon.empty() || !j.spec.attr("textbox").empty() || !j.spec.attr("iconbox").empty())
            paintContent(j, d.part(0.08f, 0.3f, 0.84f, 0.3f));
        else
            paintContent(j, d.part(0.1f, 0.25f, 0.8f, 0.5f));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// Pictures

Canvas paintPicture(const PictureSpec& spec, const LabelFont& font, std::vector<std::string>& written) {
    Canvas cv(spec.w, spec.h);
    const Look look = lookFor(spec);
    BoxF d;
    // With a region, the shape fills just that part and the clip keeps strokes from spilling out.
    // The rest of the canvas stays as it was created.
    if (spec.region) {
        d = {static_cast<float>(spec.region->x), static_cast<float>(spec.region->y),
             static_cast<float>(spec.region->w), static_cast<float>(spec.region->h)};
        cv.setClip(*spec.region);
    } else if (spec.shape == "rect" || spec.shape == "dim" || spec.shape == "soft") {
        d = {0, 0, static_cast<float>(spec.w), static_cast<float>(spec.h)};
    } else {
        // A transparent margin around sprites, as real art has.
        const float m = std::max(2.f, std::round(0.04f * std::min(spec.w, spec.h)));
        // m is 4% of the smaller side, rounded and at least 2: a 200 by 100 picture gets 4. Being
        // a whole number, it makes the clip match the drawing box exactly.
        d = {m, m, spec.w - 2 * m, spec.h - 2 * m};
        cv.setClip({static_cast<int>(m), static_cast<int>(m), spec.w - 2 * static_cast<int>(m),
                    spec.h - 2 * static_cast<int>(m)});
    }
    const PaintJob job{cv, spec, look, font, d, written};
    // at() throws for an unknown shape; names that came through the manifest reader were already
    // checked against this table.
    shapes().at(spec.shape)(job);
    return cv;
}

Picture makePicture(const PictureSpec& spec, const LabelFont& font) {
    Picture out;
    const Canvas cv = paintPicture(spec, font, out.written);
    // A .jpg stores three channels, so the canvas is flattened onto the picture's fill colour; a
    // .png keeps its transparency as the fourth.
    if (extensionOf(spec.name) == ".jpg")
        out.bytes = encodeJpg(cv.pixels(3, lookFor(spec).fill), spec.w, spec.h);
    else
        out.bytes = encodePng(cv.pixels(4, {}), spec.w, spec.h);
    return out;
}

} // namespace art
