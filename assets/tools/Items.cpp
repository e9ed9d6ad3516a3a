// Dresses, necklaces, bags, shoes and glasses; blush, lenses, eyebrows and eye shade;
// curtains, frames, emoji and speech bubbles. Item n of a category looks the same on the
// girl (the worn picture) and on its button (the thumbnail), in the same colours.
#include "Items.h"

#include "Girls.h"
#include "Shapes.h"

namespace art {

// The skin of the second girl. Blush and eye shade are opaque and fade into this colour, so their
// edges vanish on her face and would show on another girl's.
Rgb makeupSkin() {
    return girlLook(2).skin;
}

namespace {

const Rgb kGold = rgb255(246, 196, 70), kSilver = rgb255(214, 220, 232), kPearl = rgb255(252, 248, 240);

// The pale tint of an item's own colour, used for bows, buttons and patterns so that they follow
// its palette.
Rgb accentOf(const Look& l) {
    return lighter(l.fill, 0.7f);
}

// ---------------------------------------------------------------------------------------
// Dresses: bodice from the top of the box, waist at 0.3, hem by style.

void dress(Canvas& cv, BoxF d, const Look& l, int n) {
    const float cx = d.cx(), W = d.w, top = d.y, H = d.h;
    const float waist = top + 0.3f * H;
    const Rgb fill = l.fill, rim = l.rim, acc = accentOf(l);
    // Items 1 to 6 give styles 0 to 5, and 7 starts over. Adding 6 lets number 0 land on style 5,
    // the everyday dress.
    const int style = (n - 1 + 6) % 6;
    // Takes half widths, measured from the middle. The rim goes first and 2 larger on the sides,
    // so the fill on top leaves it showing as an outline.
    auto bodice = [&](float halfTop, float halfWaist) {
        polygon(cv,
                {{cx - halfTop - 2, top},
                 {cx + halfTop + 2, top},
                 {cx + halfWaist + 2, waist + 2},
                 {cx - halfWaist - 2, waist + 2}},
                rim);
        polygon(cv,
                {{cx - halfTop, top + 2},
                 {cx + halfTop, top + 2},
                 {cx + halfWaist, waist},
                 {cx - halfWaist, waist}},
                fill);
    };
    // Like the bodice, but `hem` is a y in the picture, not a share of the height. It must follow
    // the bodice: its fill starts 1 above the waist and covers the rim the bodice left there.
    auto skirt = [&](float halfWaist, float halfHem, float hem, Rgb col) {
        polygon(cv,
                {{cx - halfWaist - 2, waist - 2},
                 {cx + halfWaist + 2, waist - 2},
                 {cx + halfHem + 2, hem + 2},
                 {cx - halfHem - 2, hem + 2}},
                rim);
        polygon(cv,
                {{cx - halfWaist, waist - 1},
                 {cx + halfWaist, waist - 1},
                 {cx + halfHem, hem},
                 {cx - halfHem, hem}},
                col);
    };
    switch (style) {
    case 0: { // A-line with a belt and a bow
        bodice(0.26f * W, 0.19f * W);
        skirt(0.19f * W, 0.47f * W, top + 0.97f * H, fill);
        // Three pleats that spread with the skirt: 0.095 W apart at the waist, 0.235 W apart near
        // the hem.
        for (int i = 1; i < 4; ++i)
            capsule(cv, {cx - 0.19f * W + i * 0.095f * W, waist + 10},
                    {cx - 0.47f * W + i * 0.235f * W, top + 0.95f * H}, 1.5f, rim, 0.5f);
        roundBox(cv, {cx, waist}, {0.2f * W, 0.022f * H}, 4, darker(fill, 0.3f));
        ellipse(cv, {cx - 18, waist}, {18, 11}, acc);
        ellipse(cv, {cx + 18, waist}, {18, 11}, acc);
        disc(cv, {cx, waist}, 8, lighter(acc, 0.3f));
        break;
    }
    case 1: { // ball gown: tiers of ruffles
        bodice(0.24f * W, 0.17f * W);
        // The tiers start 0.2 H apart but are 0.3 H tall, so each later one covers the lower end
        // of the one before: they span 0.3 to 0.6, 0.5 to 0.8 and 0.7 to 1.0 of the height.
        for (int t = 0; t < 3; ++t) {
            const float y0 = waist + t * 0.2f * H, y1 = y0 + 0.3f * H;
            // The lower half widths come to 0.33, 0.415 and 0.5 W. The cap at 0.5 keeps the tier's
            // straight edge inside the box if the steps are changed.
            const float h0 = (0.24f + t * 0.09f) * W, h1 = std::min(0.5f, 0.33f + t * 0.085f) * W;
            polygon(cv, {{cx - h0, y0}, {cx + h0, y0}, {cx + h1, y1}, {cx - h1, y1}},
                    t % 2 ? lighter(fill, 0.15f) : fill);
            // Seven discs side by side along the tier's lower edge make the ruffle; they share the
            // tier's colour, so the join does not show.
            for (int k = 0; k < 7; ++k)
                disc(cv, {cx - h1 + (k + 0.5f) * 2 * h1 / 7, y1}, h1 / 7.5f,
                     t % 2 ? lighter(fill, 0.15f) : fill);
            arc(cv, {cx, y1 - 6}, {h1 * 0.95f, 10}, 0, 180, 3, rim, 0.5f);
        }
        for (int k = 0; k < 6; ++k)
            star(cv, {cx - 0.15f * W + k * 0.06f * W, top + 0.1f * H + (k % 2) * 18}, 7, kWhite, 0.9f);
        break;
    }
    case 2: { // short party dress with polka dots
        bodice(0.25f * W, 0.2f * W);
        skirt(0.2f * W, 0.42f * W, top + 0.7f * H, fill);
        // Seeded by the item's number alone, so the dots fall in the same places on the worn dress
        // and on its button.
        Lcg rng(static_cast<uint32_t>(n * 77));
        for (int i = 0; i < 26; ++i) {
            const float fy = rng.next(), y = top + 0.05f * H + fy * 0.62f * H;
            // The dress's half width at this height: 0.2 W down to the waist, then growing to 0.42
            // W at 0.7 H, the numbers given to skirt() above. Change both together, or dots land
            // beside the dress.
            const float half = y < waist ? 0.2f * W : 0.2f * W + (y - waist) / (0.4f * H) * 0.22f * W;
            disc(cv, {cx + rng.range(-0.85f, 0.85f) * half, y}, 9, kWhite, 0.9f);
        }
        arc(cv, {cx, top + 0.7f * H - 12}, {0.41f * W, 12}, 0, 180, 8, kWhite, 0.9f);
        break;
    }
    case 3: { // mermaid gown: narrow to the knees, then a flare
        bodice(0.25f * W, 0.17f * W);
        // Half widths go from 0.17 W at the waist to 0.2 W at the hips, in to 0.13 W at the knee
        // and out to 0.47 W at the hem. The points run down the right side and back up the left.
        const float knee = top + 0.72f * H, hem = top + 0.98f * H;
        polygon(cv,
                {{cx - 0.17f * W - 2, waist - 2},
                 {cx + 0.17f * W + 2, waist - 2},
                 {cx + 0.2f * W + 2, top + 0.45f * H},
                 {cx + 0.13f * W + 2, knee},
                 {cx + 0.48f * W + 2, hem + 2},
                 {cx - 0.48f * W - 2, hem + 2},
                 {cx - 0.13f * W - 2, knee},
                 {cx - 0.2f * W - 2, top + 0.45f * H}},
                rim);
        polygon(cv,
                {{cx - 0.17f * W, waist},
                 {cx + 0.17f * W, waist},
                 {cx + 0.2f * W, top + 0.45f * H},
                 {cx + 0.13f * W, knee},
                 {cx + 0.47f * W, hem},
                 {cx - 0.47f * W, hem},
                 {cx - 0.13f * W, knee},
                 {cx - 0.2f * W, top + 0.45f * H}},
                fill);
        for (int k = 0; k < 9; ++k)
            disc(cv, {cx - 0.15f * W + k * 0.0375f * W, top + 0.05f * H + (k % 3) * 14.f}, 4, kWhite, 0.9f);
        // Folds fanning out from one point at the knee.
        for (int k = 1; k < 5; ++k)
            capsule(cv, {cx, knee}, {cx - 0.47f * W + k * 0.19f * W, hem - 4}, 2, rim, 0.5f);
        break;
    }
    case 4: { // striped sundress
        bodice(0.23f * W, 0.19f * W);
        skirt(0.19f * W, 0.44f * W, top + 0.84f * H, fill);
        for (int s = 0; s < 7; ++s) {
            const float y = waist + 30 + s * 0.075f * H;
            // Follows the skirt's edge, from 0.19 W at the waist to 0.44 W at the hem 0.54 H
            // lower, so the stripes widen with it. The 2 taken off below leaves the edge free.
            const float half = 0.19f * W + (y - waist) / (0.54f * H) * 0.25f * W;
            roundBox(cv, {cx, y}, {half - 2, 0.016f * H}, 3, kWhite, 0.85f);
        }
        for (int k = 0; k < 3; ++k) disc(cv, {cx, top + 0.07f * H + k * 0.075f * H}, 6, acc);
        break;
    }
    default: { // the everyday shift dress she starts in, with a collar and pockets
        bodice(0.24f * W, 0.21f * W);
        skirt(0.21f * W, 0.36f * W, top + 0.86f * H, fill);
        ellipse(cv, {cx - 24, top + 12}, {28, 16}, kWhite);
        ellipse(cv, {cx + 24, top + 12}, {28, 16}, kWhite);
        // A pocket on each side, with a thin band in the rim colour across its top.
        for (float side : {-1.f, 1.f}) {
            roundBox(cv, {cx + side * 0.18f * W, top + 0.52f * H}, {0.07f * W, 0.05f * H}, 6,
                     darker(fill, 0.12f));
            roundBox(cv, {cx + side * 0.18f * W, top + 0.49f * H}, {0.07f * W, 0.012f * H}, 2, rim);
        }
        for (int k = 0; k < 4; ++k) disc(cv, {cx, top + 0.08f * H + k * 0.055f * H}, 5, rim);
    }
    }
}

// ---------------------------------------------------------------------------------------
// Necklaces: a chain across the top of the box, hanging to a pendant.

void necklace(Canvas& cv, BoxF d, const Look& l, int n) {
    // Number 0 gives -1, which matches no case below and so comes out as a gold chain with an oval
    // pendant.
    const int style = (n - 1) % 5;
    const V2 left = d.at(0.06f, 0.1f), right = d.at(0.94f, 0.1f),
             bottom = d.at(0.5f, style == 3 ? 0.55f : 0.72f);
    // The middle point is set well below `bottom` to make the chain hang: in a box 100 high the
    // ends are at 10, `bottom` is at 72 and the middle point at 127.8.
    std::vector<V2> chain = curve(left, {d.cx(), bottom.y + (bottom.y - left.y) * 0.9f}, right, 24);
    const Rgb metal = style == 0 ? kPearl : style == 4 ? kSilver : kGold;
    const float t = std::max(2.5f, d.m() * 0.095f);
    // Styles 0 and 2 are strings of beads, pearl or many-coloured, each bead a dark disc, a
    // smaller one in its colour and a glint. The hue moves on by 40 per bead and starts elsewhere
    // for another item number.
    if (style == 0 || style == 2) {
        for (size_t i = 0; i < chain.size(); ++i) {
            const Rgb bead = style == 0 ? kPearl : hsl(static_cast<float>(i * 40 + n * 20), 0.7f, 0.62f);
            disc(cv, chain[i], t * 1.15f, darker(bead, 0.25f));
            disc(cv, chain[i], t * 0.95f, bead);
            disc(cv, chain[i] + V2{-t * 0.3f, -t * 0.3f}, t * 0.3f, kWhite, 0.8f);
        }
    } else {
        stroke(cv, chain, t * 0.7f, darker(metal, 0.3f));
        stroke(cv, chain, t * 0.45f, metal);
    }
    // Hangs the pendant from the chain's middle point, dropped by 1.5 t to clear the chain's
    // thickness.
    const V2 p = chain[chain.size() / 2] + V2{0, t * 1.5f};
    const float s = d.m() * 0.42f;
    // The pendants are painted twice, larger and darker first, so that an edge remains round the
    // colour.
    switch (style) {
    case 1:
        heart(cv, p + V2{0, s * 0.4f}, s * 0.62f, darker(l.fill, 0.3f));
        heart(cv, p + V2{0, s * 0.38f}, s * 0.5f, l.fill);
        break;
    case 3:
        disc(cv, p + V2{0, s * 0.2f}, s * 0.42f, darker(l.fill, 0.35f));
        disc(cv, p + V2{0, s * 0.2f}, s * 0.34f, l.fill);
        disc(cv, p + V2{-s * 0.1f, s * 0.1f}, s * 0.1f, kWhite, 0.8f);
        break;
    case 4:
        star(cv, p + V2{0, s * 0.35f}, s * 0.6f, darker(l.fill, 0.35f));
        star(cv, p + V2{0, s * 0.35f}, s * 0.48f, l.fill);
        break;
    default:
        ellipse(cv, p + V2{0, s * 0.3f}, {s * 0.3f, s * 0.42f}, darker(l.fill, 0.3f));
        ellipse(cv, p + V2{0, s * 0.3f}, {s * 0.23f, s * 0.34f}, l.fill);
    }
}

// ---------------------------------------------------------------------------------------
// Bags: the handle at the top of the box, the bag below it.

void bag(Canvas& cv, BoxF d, const Look& l, int n) {
    const int style = (n - 1) % 5;
    const Rgb fill = l.fill, rim = l.rim;
    const BoxF body = d.part(0.05f, 0.38f, 0.9f, 0.6f);
    const float hw = std::max(3.f, d.w * 0.06f);
    // The handle precedes the body, which covers its ends. A clutch has none.
    if (style != 1) arc(cv, d.at(0.5f, 0.4f), {d.w * 0.28f, d.h * 0.3f}, 180, 360, hw, darker(fill, 0.4f));
    switch (style) {
    case 1: // clutch with a gold clasp
        roundBox(cv, d.part(0.02f, 0.45f, 0.96f, 0.42f), 8, rim);
        roundBox(cv, d.part(0.05f, 0.48f, 0.9f, 0.36f), 6, fill);
        polygon(cv, {d.at(0.05f, 0.48f), d.at(0.95f, 0.48f), d.at(0.5f, 0.7f)}, darker(fill, 0.12f));
        disc(cv, d.at(0.5f, 0.68f), d.w * 0.07f, kGold);
        break;
    case 3: // a heart-shaped purse
        heart(cv, d.at(0.5f, 0.68f), d.w * 0.5f, rim);
        heart(cv, d.at(0.5f, 0.67f), d.w * 0.43f, fill);
        disc(cv, d.at(0.5f, 0.55f), d.w * 0.05f, kGold);
        break;
    // Styles 0, 2 and 4 share one body and differ in the trim. Number 0, with style -1, also
    // arrives here and becomes a tote.
    default: {
        roundBox(cv, body, body.w * 0.16f, rim);
        // The inset of 3 leaves the rim visible all round.
        gradientBox(cv, inset(body, 3), body.w * 0.14f, lighter(fill, 0.15f), fill);
        if (style == 0) { // handbag with a flap
            polygon(cv, {body.at(0.02f, 0.04f), body.at(0.98f, 0.04f), body.at(0.5f, 0.5f)},
                    darker(fill, 0.15f));
            disc(cv, body.at(0.5f, 0.46f), body.w * 0.07f, kGold);
        } else if (style == 2) { // bucket bag with stitching
            for (int k = 0; k < 3; ++k)
                roundBox(cv, body.part(0.08f, 0.2f + k * 0.25f, 0.84f, 0.04f), 1, lighter(fill, 0.55f));
        } else { // tote with stripes
            for (int k = 0; k < 3; ++k)
                roundBox(cv, body.part(0.2f + k * 0.25f, 0.08f, 0.09f, 0.84f), 1, kWhite, 0.8f);
        }
    }
    }
}

// ---------------------------------------------------------------------------------------
// Shoes: a pair, each in 0.3 of the box's width at 0.15 and 0.85 (seen from the front).

void oneShoe(Canvas& cv, BoxF s, const Look& l, int style, bool right) {
    const Rgb fill = l.fill, rim = l.rim;
    // Mirrors the parts that sit off centre, the sandal's buckle and the pump's heel, so the two
    // shoes make a pair.
    const float side = right ? 1.f : -1.f;
    switch (style) {
    case 2: // boots
        // Starts at -0.05, so the shaft rises slightly above the shoe's box.
        roundBox(cv, s.part(0.2f, -0.05f, 0.6f, 0.8f), s.w * 0.18f, rim);
        roundBox(cv, s.part(0.24f, -0.02f, 0.52f, 0.74f), s.w * 0.15f, fill);
        ellipse(cv, s.at(0.5f, 0.78f), {s.w * 0.48f, s.h * 0.22f}, rim);
        ellipse(cv, s.at(0.5f, 0.76f), {s.w * 0.43f, s.h * 0.18f}, fill);
        roundBox(cv, s.part(0.24f, 0.05f, 0.52f, 0.12f), 2, lighter(fill, 0.5f));
        break;
    case 1: // sneakers with laces and a white sole
        ellipse(cv, s.at(0.5f, 0.6f), {s.w * 0.5f, s.h * 0.4f}, rim);
        ellipse(cv, s.at(0.5f, 0.58f), {s.w * 0.45f, s.h * 0.35f}, fill);
        roundBox(cv, s.part(0.02f, 0.82f, 0.96f, 0.18f), 4, kWhite);
        for (int k = 0; k < 3; ++k)
            capsule(cv, s.at(0.35f, 0.32f + k * 0.14f), s.at(0.65f, 0.32f + k * 0.14f), 1.2f, kWhite);
        break;
    case 3: // strappy sandals
        ellipse(cv, s.at(0.5f, 0.8f), {s.w * 0.48f, s.h * 0.2f}, rim);
        for (int k = 0; k < 2; ++k) roundBox(cv, s.part(0.08f, 0.35f + k * 0.22f, 0.84f, 0.12f), 3, fill);
        disc(cv, s.at(0.5f + side * 0.3f, 0.41f), s.w * 0.08f, kGold);
        break;
    case 4: // ballet flats with a bow
        ellipse(cv, s.at(0.5f, 0.62f), {s.w * 0.48f, s.h * 0.38f}, rim);
        ellipse(cv, s.at(0.5f, 0.6f), {s.w * 0.43f, s.h * 0.33f}, fill);
        ellipse(cv, s.at(0.36f, 0.38f), {s.w * 0.14f, s.h * 0.1f}, kWhite);
        ellipse(cv, s.at(0.64f, 0.38f), {s.w * 0.14f, s.h * 0.1f}, kWhite);
        break;
    default: // pumps with a heel
        // The heel lies at 0.70 to 0.86 of the right shoe's width and 0.14 to 0.30 of the left's.
        // It comes first, so the shoe covers its upper end.
        roundBox(cv, s.part(0.5f + side * 0.28f - 0.08f, 0.55f, 0.16f, 0.45f), 2, rim);
        ellipse(cv, s.at(0.5f, 0.6f), {s.w * 0.48f, s.h * 0.34f}, rim);
        ellipse(cv, s.at(0.5f, 0.58f), {s.w * 0.43f, s.h * 0.29f}, fill);
        ellipse(cv, s.at(0.5f, 0.5f), {s.w * 0.3f, s.h * 0.14f}, lighter(fill, 0.4f), 0.6f);
    }
}

void shoes(Canvas& cv, BoxF d, const Look& l, int n) {
    // Number 0 gives -1 and falls to the default in oneShoe, the same pumps as number 1.
    const int style = (n - 1) % 5;
    oneShoe(cv, d.part(0, 0, 0.3f, 1), l, style, false);
    oneShoe(cv, d.part(0.7f, 0, 0.3f, 1), l, style, true);
}

// Variant 0: one high heel seen from the side (the category's button).
void heelSide(Canvas& cv, BoxF b, const Look& l) {
    const BoxF s = fit(b, 1.3f);
    const std::vector<V2> shoe = {s.at(0.02f, 0.72f), s.at(0.1f, 0.58f),  s.at(0.5f, 0.62f),
                                  s.at(0.78f, 0.18f), s.at(0.98f, 0.16f), s.at(0.98f, 0.34f),
                                  s.at(0.86f, 0.4f),  s.at(0.6f, 0.86f),  s.at(0.08f, 0.9f)};
    polygon(cv, shoe, l.rim);
    // The fill is the same outline with its points drawn in by a tenth towards the box's centre.
    // The rim left over is therefore wider far from the centre than near it.
    std::vector<V2> in;
    for (const V2& p : shoe) in.push_back(s.c() + (p - s.c()) * 0.9f);
    polygon(cv, in, l.fill);
    polygon(cv, {s.at(0.84f, 0.3f), s.at(0.96f, 0.3f), s.at(0.93f, 1.0f), s.at(0.88f, 1.0f)}, l.rim);
}

void shoesIcon(Canvas& cv, BoxF b, const Look& l, int n) {
    if (n == 0) return heelSide(cv, b, l);
    const BoxF s = fit(b, 1.6f);
    // The pair is laid out over 1.5 times the width of s, centred on it. A shoe thus takes 0.45 of
    // that width instead of 0.3, and the gap meant for the feet looks smaller on the button.
    shoes(cv, {s.x - s.w * 0.25f, s.y, s.w * 1.5f, s.h}, l, n);
}

// ---------------------------------------------------------------------------------------
// Glasses: two lenses centred at 0.15 and 0.85 of the box, a bridge between.

void glasses(Canvas& cv, BoxF d, const Look& l, int n) {
    const int style = (n - 1) % 5;
    // Style 4 is a pair of sunglasses: a frame much darker than the item's colour and lenses at
    // 0.92 opacity. The other styles use 0.55, so the eyes show through.
    const Rgb frame = style == 4 ? darker(l.fill, 0.55f) : l.fill,
              lens = style == 4 ? rgb255(40, 40, 60) : rgb255(220, 240, 255);
    const float lensAlpha = style == 4 ? 0.92f : 0.55f;
    const float t = std::max(2.f, d.h * 0.12f);
    const V2 lc = d.at(0.15f, 0.5f), rc = d.at(0.85f, 0.5f);
    // At 0.17 of the width, the basic lens reaches 0.02 beyond the box on its outer side.
    const V2 r{d.w * 0.17f, d.h * 0.46f};
    // Joins the lenses 0.3 of their half height above the middle. Frames painted afterwards cover
    // its ends.
    capsule(cv, lc + V2{r.x * 0.7f, -r.y * 0.3f}, rc - V2{r.x * 0.7f, r.y * 0.3f}, t * 0.5f, frame);
    for (const V2& c : {lc, rc}) {
        switch (style) {
        case 1: { // cat-eye: swept up at the outer corner
            // Moves the raised tip to the side away from the nose: left on the left lens, right on
            // the right one.
            const float out = c.x < d.cx() ? -1.f : 1.f;
            polygon(cv,
                    {c + V2{-r.x, -r.y * 0.3f}, c + V2{out * r.x * 1.15f, -r.y * 1.05f},
                     c + V2{r.x, -r.y * 0.3f}, c + V2{r.x * 0.8f, r.y * 0.8f},
                     c + V2{-r.x * 0.8f, r.y * 0.8f}},
                    frame);
            ellipse(cv, c + V2{0, r.y * 0.1f}, {r.x * 0.75f, r.y * 0.6f}, lens, lensAlpha);
            break;
        }
        case 2:
            heart(cv, c, r.x * 1.1f, frame);
            heart(cv, c + V2{0, -r.y * 0.05f}, r.x * 0.8f, lens, lensAlpha);
            break;
        case 3:
            star(cv, c, r.x * 1.2f, frame, 1, 0.55f);
            star(cv, c, r.x * 0.85f, lens, lensAlpha, 0.55f);
            break;
        case 4:
            roundBox(cv, c, {r.x, r.y}, r.y * 0.4f, frame);
            // The frame's thickness t is taken off both half axes, so its border is equally wide
            // on all sides.
            roundBox(cv, c, {r.x - t, r.y - t}, r.y * 0.3f, lens, lensAlpha);
            capsule(cv, c + V2{-r.x * 0.5f, -r.y * 0.4f}, c + V2{-r.x * 0.1f, -r.y * 0.4f}, 1.5f, kWhite,
                    0.6f);
            break;
        default:
            ellipse(cv, c, r, frame);
            ellipse(cv, c, {r.x - t, r.y - t}, lens, lensAlpha);
        }
    }
}

void glassesIcon(Canvas& cv, BoxF b, const Look& l, int n) {
    glasses(cv, fit(b, 2.4f), l, n);
}

// ---------------------------------------------------------------------------------------
// Make-up on the face: opaque, its colour fading into her skin at the edges.

void softPatch(Canvas& cv, V2 c, V2 r, Rgb col, float strength) {
    const Rgb skin = makeupSkin();
    cv.fill(
        c.x - r.x, c.y - r.y, c.x + r.x, c.y + r.y, [&](V2 p) { return sdEllipse(p, c, r); },
        [&](V2 p) {
            // The point in units of the ellipse: length 0 at the centre, 1 on the edge.
            const V2 q{(p.x - c.x) / r.x, (p.y - c.y) / r.y};
            const float t = std::clamp(1 - length(q), 0.f, 1.f);
            // The colour holds its full strength until about 0.44 of the way out, then fades to
            // bare skin at the edge. Halfway out, t is 0.5 and the factor 0.9, so a strength of
            // 0.85 gives 0.765 colour.
            return mix(skin, col, strength * std::min(1.f, t * 1.8f));
        });
}

void blush(Canvas& cv, BoxF d, const Look& l, int) {
    for (float fx : {0.15f, 0.85f}) softPatch(cv, d.at(fx, 0.5f), {d.w * 0.15f, d.h * 0.5f}, l.fill, 0.85f);
}

void shade(Canvas& cv, BoxF d, const Look& l, int n) {
    // Over the upper lid: a band arched like the eye below it.
    for (float fx : {0.15f, 0.85f}) {
        const V2 c = d.at(fx, 0.5f);
        const V2 r{d.w * 0.15f, d.h * 0.5f};
        const Rgb skin = makeupSkin();
        cv.fill(
            c.x - r.x, c.y - r.y, c.x + r.x, c.y + r.y, [&](V2 p) { return sdEllipse(p, c, r); },
            [&](V2 p) {
                // Height within the ellipse, 0 at its bottom and 1 at its top.
                const float up = std::clamp((c.y + r.y - p.y) / (2 * r.y), 0.f, 1.f);
                // Odd items lighten towards the top; even ones keep one colour.
                const Rgb top = n % 2 ? lighter(l.fill, 0.3f) : l.fill;
                // From 0.55 of the height upwards the colour gives way to skin, reaching 0.45 x
                // 1.6 = 0.72 skin at the top. The lower edge stays crisp against the eye.
                return mix(mix(l.fill, top, up), skin, std::max(0.f, up - 0.55f) * 1.6f);
            });
        // Items whose number divides by 3 also get a row of four glitter dots.
        if (n % 3 == 0)
            for (int k = 0; k < 4; ++k)
                disc(cv, c + V2{(k - 1.5f) * r.x * 0.4f, r.y * 0.2f}, 1.4f, kWhite, 0.9f);
    }
}

// One brow over the eye centred at c, hw half wide; `inner` points towards the nose.
void oneBrow(Canvas& cv, V2 c, float hw, float h, float inner, const Look& l, int n) {
    const int style = (n - 1 + 6) % 6;
    // Styles 1 and 4 are the thick brows. Below, style 2 has the highest arch and style 3 is
    // almost straight.
    const float thick = h * (style == 1 || style == 4 ? 0.7f : 0.56f);
    const float lift = style == 2 ? 0.42f : style == 3 ? 0.05f : 0.25f;
    // From the nose end a over the peak m to the outer end b. The peak is 0.2 hw beyond the middle
    // on the outer side, as y grows downwards and `lift` is subtracted.
    const V2 a = c + V2{inner * hw, 0.1f * h}, m = c + V2{-inner * hw * 0.2f, -lift * h * 1.4f},
             b = c + V2{-inner * hw, 0.2f * h};
    const std::vector<V2> path = curve(a, m, b, 12);
    for (size_t i = 0; i < path.size(); ++i) {
        const float t = static_cast<float>(i) / (path.size() - 1);
        // Overlapping discs that shrink to 0.55 of their size at the outer end: with h = 40 and a
        // thickness factor of 0.56 the radius goes from 11.2 to 6.16. The minimum of 1.5 keeps
        // small brows from breaking up.
        disc(cv, path[i], std::max(1.5f, thick * (1 - 0.45f * t) * 0.5f), l.fill);
    }
}

void brows(Canvas& cv, BoxF d, const Look& l, int n) {
    // The nose lies to the right of the left eye and to the left of the right one, hence the sign.
    for (float fx : {0.15f, 0.85f})
        oneBrow(cv, d.at(fx, 0.55f), d.w * 0.14f, d.h, fx < 0.5f ? 1.f : -1.f, l, n);
}

void eyeSketch(Canvas& cv, BoxF s, Rgb iris, Rgb lid, float lidAlpha) {
    const V2 c = s.at(0.5f, 0.6f);
    // The lid comes first, so the eye hides its lower part and a band remains above. An alpha of 0
    // leaves it out, and the colour passed is then unused.
    if (lidAlpha > 0) ellipse(cv, c + V2{0, -s.h * 0.16f}, {s.w * 0.5f, s.h * 0.36f}, lid, lidAlpha);
    ellipse(cv, c, {s.w * 0.47f, s.h * 0.3f}, rgb255(60, 40, 40));
    ellipse(cv, c, {s.w * 0.43f, s.h * 0.26f}, kWhite);
    disc(cv, c, s.h * 0.24f, iris);
    ring(cv, c, {s.h * 0.23f, s.h * 0.23f}, 1.5f, darker(iris, 0.4f));
    disc(cv, c, s.h * 0.11f, rgb255(20, 20, 30));
    disc(cv, c + V2{s.h * 0.08f, -s.h * 0.08f}, s.h * 0.05f, kWhite);
}

// The make-up buttons: an item in its own colour, a category in a colour of its kind.
Rgb makeupColour(const Look& l, Rgb usual) {
    return l.palette ? l.fill : usual;
}

void blushIcon(Canvas& cv, BoxF b, const Look& l, int) {
    // A little face with her cheeks in this colour.
    const BoxF s = fit(b, 1);
    const Rgb cheek = makeupColour(l, rgb255(246, 130, 160));
    const Rgb skin = makeupSkin();
    disc(cv, s.c(), s.w * 0.48f, darker(skin, 0.15f));
    disc(cv, s.c(), s.w * 0.45f, skin);
    for (float side : {-1.f, 1.f}) {
        ellipse(cv, s.at(0.5f + side * 0.24f, 0.6f), {s.w * 0.14f, s.h * 0.09f}, cheek);
        arc(cv, s.at(0.5f + side * 0.18f, 0.42f), {s.w * 0.07f, s.h * 0.05f}, 200, 340, 2.5f,
            rgb255(70, 40, 40));
    }
    arc(cv, s.at(0.5f, 0.66f), {s.w * 0.1f, s.h * 0.07f}, 20, 160, 3, rgb255(210, 80, 100));
}

void lensIcon(Canvas& cv, BoxF b, const Look& l, int) {
    eyeSketch(cv, fit(b, 1.4f), makeupColour(l, rgb255(70, 150, 220)), {}, 0);
}

void browIcon(Canvas& cv, BoxF b, const Look& l, int n) {
    const BoxF s = fit(b, 1.2f);
    // The eye fills the lower 0.7 of the button and stays the same; the brow above it shows the
    // item's shape and colour. The inner end of 1 puts the nose on the right, so this is a left
    // eye.
    eyeSketch(cv, s.part(0, 0.3f, 1, 0.7f), rgb255(90, 120, 160), {}, 0);
    oneBrow(cv, s.at(0.5f, 0.22f), s.w * 0.46f, s.h * 0.3f, 1.f, lookOf(makeupColour(l, rgb255(80, 50, 36))),
            n);
}

void shadeIcon(Canvas& cv, BoxF b, const Look& l, int) {
    // The iris stays neutral here, as the item's colour goes to the lid.
    eyeSketch(cv, fit(b, 1.4f), rgb255(90, 120, 160), makeupColour(l, rgb255(170, 110, 210)), 1);
}

void lens(Canvas& cv, BoxF d, const Look& l, int) {
    // Worn lenses: the whole eye, the iris in the lens's colour.
    for (float fx : {0.15f, 0.85f}) {
        const V2 c = d.at(fx, 0.5f);
        // Centres and half axes match those of paintEyes in Girls.cpp, so in an equal box this
        // covers the eye beneath.
        const V2 r{0.15f * d.w, d.h / 2};
        ellipse(cv, c, r, rgb255(60, 36, 30));
        ellipse(cv, c, {r.x - 2.5f, r.y - 2.5f}, kWhite);
        // Taken from the smaller half axis, so the iris stays round and inside the white whatever
        // the box's proportions.
        const float iris = 0.8f * std::min(r.x, r.y);
        disc(cv, c, iris, l.fill);
        ring(cv, c, {iris * 0.95f, iris * 0.95f}, 1.5f, darker(l.fill, 0.4f));
        disc(cv, c, iris * 0.45f, rgb255(16, 16, 24));
        disc(cv, c + V2{iris * 0.35f, -iris * 0.35f}, iris * 0.22f, kWhite);
    }
}

// ---------------------------------------------------------------------------------------
// The photo: curtains, frames, emoji, speech bubbles.

void oneCurtain(Canvas& cv, BoxF s, const Look& l, int style, bool left) {
    const Rgb fill = l.fill, fold = darker(l.fill, 0.22f);
    // Gathered at a tie-back two thirds down, flaring out below.
    const float tie = 0.62f;
    // The side facing the picture's middle, as a share of the width: right for the left curtain,
    // left for the right one. 1 - inner is then the straight outer side.
    const float inner = left ? 1.f : 0.f;
    std::vector<V2> outline;
    for (int i = 0; i <= 20; ++i) {
        const float t = static_cast<float>(i) / 20;
        // The width left at height t: full at the top, curving in to 0.45 at the tie, then
        // straight back out to full at the bottom. At t = 0.31 it is 1 - 0.55 x 0.25 = 0.8625, at
        // t = 0.81 it is 0.725. Both formulas give 0.45 at the tie, so the edge has no step.
        const float narrow =
            t < tie ? 1 - 0.55f * (t / tie) * (t / tie) : 0.45f + 0.55f * ((t - tie) / (1 - tie));
        outline.push_back({s.x + (left ? narrow * s.w : (1 - narrow) * s.w), s.y + t * s.h});
    }
    // Closes the outline along the outer side, bottom corner first because the loop ended at the
    // bottom.
    outline.push_back({s.x + (1 - inner) * s.w, s.y + s.h});
    outline.push_back({s.x + (1 - inner) * s.w, s.y});
    polygon(cv, outline, fill);
    for (int k = 1; k < 5; ++k) {
        // Folds start at 0.17, 0.34, 0.51 and 0.68 of the width from the outer side. At the tie
        // these distances are halved, to 0.34 at most, which stays within the 0.45 left there.
        const float fx = left ? k / 5.f * 0.85f : 1 - k / 5.f * 0.85f;
        stroke(cv,
               {{s.x + fx * s.w, s.y},
                {s.x + (left ? fx * 0.5f : 1 - (1 - fx) * 0.5f) * s.w, s.y + tie * s.h},
                {s.x + fx * s.w, s.y + s.h}},
               s.w * 0.025f, fold, 0.6f);
    }
    // The seed depends on style and side, so the worn curtain and its button share a pattern while
    // left and right differ.
    Lcg rng(static_cast<uint32_t>(style * 31 + (left ? 1 : 2)));
    if (style == 1 || style == 3 || style == 4)
        for (int i = 0; i < 40; ++i) {
            const V2 p{s.x + rng.next() * s.w, s.y + rng.next() * s.h};
            // Points are drawn over the whole box, so those on see-through canvas are passed over.
            // This needs the curtain to be painted already.
            if (cv.alphaAt(static_cast<int>(p.x), static_cast<int>(p.y)) < 0.9f) continue;
            if (style == 1)
                disc(cv, p, s.w * 0.04f, accentOf(l), 0.9f);
            else if (style == 3)
                star(cv, p, s.w * 0.06f, kGold, 0.9f);
            else
                heart(cv, p, s.w * 0.05f, accentOf(l), 0.9f);
        }
    if (style == 2)
        for (int k = 0; k < 6; ++k)
            roundBox(cv, s.part(left ? 0 : 1 - 0.9f, k / 6.f + 0.02f, 0.9f, 0.03f), 2, accentOf(l), 0.6f);
    // The valance along the top and a golden tie-back.
    roundBox(cv, s.part(0, 0, 1, 0.05f), 4, darker(fill, 0.3f));
    if (style == 5)
        for (int k = 0; k < 6; ++k)
            ellipse(cv, s.at((k + 0.5f) / 6, 0.06f), {s.w * 0.06f, s.h * 0.02f}, kGold);
    // Centred on the gathered cloth, 0.225 of the width from the outer side. Its half width of
    // 0.26 makes it stand out 0.035 past the cloth at both ends.
    roundBox(cv, {s.x + (left ? 0.45f * s.w * 0.5f : s.w - 0.45f * s.w * 0.5f), s.y + tie * s.h},
             {s.w * 0.26f, s.h * 0.012f}, 4, kGold);
}

void curtain(Canvas& cv, BoxF d, const Look& l, int n) {
    // Number 0 gives -1, which matches no pattern and leaves a plain curtain, as number 1 does.
    const int style = (n - 1) % 6;
    oneCurtain(cv, d.part(0, 0, 0.3f, 1), l, style, true);
    oneCurtain(cv, d.part(0.7f, 0, 0.3f, 1), l, style, false);
}

void curtainIcon(Canvas& cv, BoxF b, const Look& l, int n) {
    const BoxF s = fit(b, 1);
    // A pale pane behind the curtains, painted first so that it shows between them.
    roundBox(cv, s.part(0.1f, 0.1f, 0.8f, 0.8f), 4, lighter(l.fill, 0.85f));
    curtain(cv, s, l, n);
}

void photoFrame(Canvas& cv, BoxF d, const Look& l, int n) {
    const int style = (n - 1) % 6;
    const float t = std::max(6.f, d.m() * 0.065f);
    // Style 0 is plain wood and ignores the item's colour.
    const Rgb fill = style == 0 ? rgb255(190, 140, 90) : l.fill;
    cv.fill(
        d.x, d.y, d.x + d.w, d.y + d.h,
        [&](V2 p) {
            const float outer = sdRoundBox(p, d.c(), {d.w / 2, d.h / 2}, t * 0.6f);
            // Keeps a band of width t along the edge and leaves the middle open for the photo.
            // With t = 10, a point 4 deep gives max(-4, -6), which is inside; one 12 deep gives
            // max(-12, 2), which is outside.
            return std::max(outer, -(outer + t));
        },
        solid(darker(fill, 0.3f)));
    cv.fill(
        d.x, d.y, d.x + d.w, d.y + d.h,
        [&](V2 p) {
            const float outer = sdRoundBox(p, d.c(), {d.w / 2 - 2, d.h / 2 - 2}, t * 0.5f);
            // The coloured band starts 2 further in and is t - 5 wide, so the darker one shows 2
            // along the outside and 3 along the inside. With t at least 6, some colour remains.
            return std::max(outer, -(outer + t - 5));
        },
        solid(fill));
    // Ornaments along the border.
    const int across = 7, down = 8;
    // Paints one ornament centred at p. The running number i picks the colour in styles 3 and 5;
    // the other styles do not use it.
    auto place = [&](V2 p, int i) {
        const float r = t * 0.42f;
        switch (style) {
        case 1:
            heart(cv, p, r, accentOf(l));
            break;
        case 2:
            star(cv, p, r * 1.2f, kGold);
            break;
        case 3:
            disc(cv, p, r * 0.7f, i % 2 ? kWhite : accentOf(l));
            break;
        case 4:
            for (int k = 0; k < 5; ++k) disc(cv, polar(p, r * 0.5f, k * 72.f), r * 0.4f, kWhite);
            disc(cv, p, r * 0.3f, kGold);
            break;
        case 5:
            polygon(cv, {p + V2{0, -r}, p + V2{r * 0.8f, 0}, p + V2{0, r}, p + V2{-r * 0.8f, 0}},
                    hsl(static_cast<float>(i * 50), 0.7f, 0.65f));
            break;
        default:
            ring(cv, p, {r * 0.5f, r * 0.5f}, 2, darker(fill, 0.35f), 0.6f);
        }
    };
    // Opposite sides are filled in turn, so top and left get the even numbers and bottom and right
    // the odd ones.
    int i = 0;
    for (int k = 0; k < across; ++k) {
        // Ornaments sit in the middle of seven equal parts between the corners and halfway across
        // the border. With 700 between the corners, they stand at 50, 150 and so on up to 650.
        place({d.x + t + (d.w - 2 * t) * (k + 0.5f) / across, d.y + t / 2}, i++);
        place({d.x + t + (d.w - 2 * t) * (k + 0.5f) / across, d.y + d.h - t / 2}, i++);
    }
    for (int k = 0; k < down; ++k) {
        place({d.x + t / 2, d.y + t + (d.h - 2 * t) * (k + 0.5f) / down}, i++);
        place({d.x + d.w - t / 2, d.y + t + (d.h - 2 * t) * (k + 0.5f) / down}, i++);
    }
}

void frameIcon(Canvas& cv, BoxF b, const Look& l, int n) {
    const BoxF s = fit(b, 0.85f);
    roundBox(cv, inset(s, s.w * 0.12f), 2, rgb255(200, 230, 250));
    photoFrame(cv, s, l, n);
}

// The lower half of an ellipse: a laughing mouth.
void openMouth(Canvas& cv, V2 c, V2 r, Rgb col) {
    cv.fill(
        c.x - r.x, c.y, c.x + r.x, c.y + r.y, [&](V2 p) { return std::max(sdEllipse(p, c, r), c.y - p.y); },
        solid(col));
}

void emoji(Canvas& cv, BoxF b, const Look&, int n) {
    // The look's colours are not used: an emoji is the same in any palette. Its signature suits
    // both tables, so addItemShapes enters it as a shape and as an icon.
    const BoxF s = fit(b, 1);
    const V2 c = s.c();
    const float r = s.w / 2;
    const Rgb face = rgb255(255, 212, 70), edge = rgb255(226, 160, 30), dark = rgb255(90, 50, 30);
    disc(cv, c, r, edge);
    disc(cv, c, r * 0.93f, face);
    ellipse(cv, c + V2{-r * 0.3f, -r * 0.45f}, {r * 0.35f, r * 0.18f}, kWhite, 0.4f);
    // Centres of the left and right eye, shared by the faces below.
    const V2 le = c + V2{-r * 0.33f, -r * 0.15f}, re = c + V2{r * 0.33f, -r * 0.15f};
    const int style = (n - 1) % 6;
    // Arcs from about 20 to 160 degrees curve like a smile; those from 200 to 340 arch upwards and
    // read as closed eyes. Number 0 gives -1 and gets the plain smile.
    switch (style) {
    case 1: // heart eyes
        heart(cv, le, r * 0.24f, rgb255(235, 50, 80));
        heart(cv, re, r * 0.24f, rgb255(235, 50, 80));
        arc(cv, c + V2{0, r * 0.1f}, {r * 0.45f, r * 0.4f}, 20, 160, r * 0.1f, dark);
        break;
    case 2: // wink with a tongue
        disc(cv, le, r * 0.11f, dark);
        arc(cv, re + V2{0, r * 0.05f}, {r * 0.15f, r * 0.1f}, 200, 340, r * 0.08f, dark);
        arc(cv, c + V2{0, r * 0.15f}, {r * 0.4f, r * 0.3f}, 20, 160, r * 0.09f, dark);
        ellipse(cv, c + V2{r * 0.12f, r * 0.5f}, {r * 0.15f, r * 0.15f}, rgb255(240, 100, 120));
        break;
    case 3: // laughing with tears
        arc(cv, le, {r * 0.14f, r * 0.1f}, 200, 340, r * 0.08f, dark);
        arc(cv, re, {r * 0.14f, r * 0.1f}, 200, 340, r * 0.08f, dark);
        openMouth(cv, c + V2{0, r * 0.2f}, {r * 0.5f, r * 0.45f}, dark);
        // The tongue has to follow the mouth, or the dark fill would hide it.
        ellipse(cv, c + V2{0, r * 0.52f}, {r * 0.25f, r * 0.1f}, rgb255(240, 100, 120));
        ellipse(cv, le + V2{-r * 0.25f, r * 0.2f}, {r * 0.08f, r * 0.14f}, rgb255(100, 190, 250));
        ellipse(cv, re + V2{r * 0.25f, r * 0.2f}, {r * 0.08f, r * 0.14f}, rgb255(100, 190, 250));
        break;
    case 4: // star-struck
        star(cv, le, r * 0.24f, rgb255(250, 150, 30));
        star(cv, re, r * 0.24f, rgb255(250, 150, 30));
        openMouth(cv, c + V2{0, r * 0.25f}, {r * 0.38f, r * 0.35f}, dark);
        break;
    case 5: // a kiss
        disc(cv, le, r * 0.1f, dark);
        arc(cv, re, {r * 0.14f, r * 0.1f}, 200, 340, r * 0.08f, dark);
        // The right half of a small ellipse makes the pursed lips; the heart floats off beside
        // them.
        arc(cv, c + V2{r * 0.05f, r * 0.35f}, {r * 0.1f, r * 0.08f}, -90, 90, r * 0.07f, dark);
        heart(cv, c + V2{r * 0.55f, r * 0.35f}, r * 0.2f, rgb255(235, 50, 80));
        break;
    default: // a plain smile with rosy cheeks
        disc(cv, le, r * 0.11f, dark);
        disc(cv, re, r * 0.11f, dark);
        arc(cv, c + V2{0, r * 0.1f}, {r * 0.45f, r * 0.4f}, 25, 155, r * 0.1f, dark);
        ellipse(cv, c + V2{-r * 0.55f, r * 0.2f}, {r * 0.14f, r * 0.09f}, rgb255(250, 140, 120), 0.7f);
        ellipse(cv, c + V2{r * 0.55f, r * 0.2f}, {r * 0.14f, r * 0.09f}, rgb255(250, 140, 120), 0.7f);
    }
}

// Used by number when a spec gives no text of its own. The lookup in paintBubble takes the
// remainder by 6, so change it along with this list.
const char* const kBubbleWords[] = {"Hi!", "WOW!", "So cute!", "OMG!", "Love it!", "Smile!"};

void bubbleShape(Canvas& cv, BoxF s, const Look& l) {
    // The body takes the upper 0.78 of the box; the tail runs from it down to the lower left.
    const BoxF body = s.part(0, 0, 1, 0.78f);
    polygon(cv, {body.at(0.2f, 0.8f), body.at(0.42f, 0.9f), s.at(0.14f, 1.0f)}, l.rim);
    roundBox(cv, body, body.h * 0.45f, l.rim);
    // Both rim shapes come before both fills. The tail's fill then covers the rim where tail and
    // body meet, and the bubble reads as one shape.
    polygon(cv, {body.at(0.23f, 0.8f), body.at(0.4f, 0.88f), s.at(0.17f, 0.95f)}, lighter(l.fill, 0.55f));
    roundBox(cv, inset(body, 3), body.h * 0.42f, lighter(l.fill, 0.55f));
}

void bubbleIcon(Canvas& cv, BoxF b, const Look& l, int) {
    const BoxF s = fit(b, 1.3f);
    bubbleShape(cv, s, l);
    // Three dots stand for the words, which would be too small to read on a button.
    for (int k = 0; k < 3; ++k) disc(cv, s.at(0.3f + k * 0.2f, 0.38f), s.h * 0.07f, l.rim);
}

// Shapes: the worn pictures, painted in the picture's drawing box.
template <void (*Paint)(Canvas&, BoxF, const Look&, int)> void asShape(const PaintJob& j) {
    // Gives an item painter the signature the shape table needs. The painter is a template
    // argument, so each one yields its own plain function, and the item's number comes from the
    // spec.
    Paint(j.cv, j.d, j.look, j.spec.number());
}

void paintBubble(const PaintJob& j) {
    bubbleShape(j.cv, j.d, j.look);
    const int n = j.spec.number();
    // Numbers below 1 count as 1, so the index cannot turn negative: 0 gives "Hi!", and 8 gives 7
    // % 6 = 1, "WOW!".
    const std::string words = j.spec.attr("text", kBubbleWords[static_cast<size_t>(std::max(n - 1, 0)) % 6]);
    TextStyle st;
    st.fill = darker(j.look.fill, 0.75f);
    st.outline = kWhite;
    st.shadow = false;
    // The text's box ends at 0.66 of the height, inside the body and clear of the tail.
    j.text(words, j.d.part(0.1f, 0.1f, 0.8f, 0.56f), 1000.f, st);
}

} // namespace

// Fills both tables under the same names. The shapes paint into the picture's own box, while the
// icons first fit a box of the item's proportions into the button. Where both end in the same
// painter, worn item and button stay alike. The make-up buttons instead draw a small face or eye,
// since the worn patches alone would say little.
void addItemShapes(ShapeTable& shapes, IconTable& icons) {
    shapes["dress"] = asShape<dress>;
    shapes["necklace"] = asShape<necklace>;
    shapes["bag"] = asShape<bag>;
    shapes["shoes"] = asShape<shoes>;
    shapes["glasses"] = asShape<glasses>;
    shapes["blush"] = asShape<blush>;
    shapes["lens"] = asShape<lens>;
    shapes["brows"] = asShape<brows>;
    shapes["shade"] = asShape<shade>;
    shapes["curtain"] = asShape<curtain>;
    shapes["photoframe"] = asShape<photoFrame>;
    shapes["emoji"] = asShape<emoji>;
    shapes["bubble"] = paintBubble;
    icons["dress"] = [](Canvas& cv, BoxF b, const Look& l, int n) { dress(cv, fit(b, 0.68f), l, n); };
    icons["necklace"] = [](Canvas& cv, BoxF b, const Look& l, int n) { necklace(cv, fit(b, 1.6f), l, n); };
    icons["bag"] = [](Canvas& cv, BoxF b, const Look& l, int n) { bag(cv, fit(b, 0.82f), l, n); };
    icons["shoes"] = shoesIcon;
    icons["glasses"] = glassesIcon;
    icons["blush"] = blushIcon;
    icons["lens"] = lensIcon;
    icons["brows"] = browIcon;
    icons["shade"] = shadeIcon;
    icons["curtain"] = curtainIcon;
    icons["photoframe"] = frameIcon;
    icons["emoji"] = emoji;
    icons["bubble"] = bubbleIcon;
}

} // namespace art
