/*
 * Paints the girls: full figures with open or closed eyes, a faceless body and bust for the scenes
 * to dress and make up, and the hair, eyes and lips laid over them. addGirlShapes enters the
 * painters in the shape table under the names picture specs use. The spec's "girl" attribute picks
 * a look, and nearly every measure of a figure is a multiple of the head's radius r, so figures
 * scale with the picture's width. Painting runs from back to front, so the order of calls decides
 * what hides what. The figures and the separate hair picture share capHair, which keeps the two
 * alike.
 */
#include "Girls.h"

#include "Shapes.h"

#include <cstdlib>

namespace art {

GirlLook girlLook(int n) {
    // In the order skin, hair, iris, hair style.
    static const GirlLook looks[4] = {
        {rgb255(252, 222, 200), rgb255(246, 206, 110), rgb255(70, 140, 210), 0},
        {rgb255(240, 200, 170), rgb255(44, 34, 44), rgb255(110, 70, 40), 1},
        {rgb255(226, 176, 140), rgb255(196, 90, 50), rgb255(80, 150, 90), 2},
        {rgb255(170, 112, 80), rgb255(70, 42, 30), rgb255(90, 50, 30), 3},
    };
    // Adding 4 before the second remainder keeps the index positive, since % keeps the sign in
    // C++: n = 5 gives 0, and n = 0 gives -1, then 3, the fourth girl.
    return looks[static_cast<size_t>(((n - 1) % 4 + 4) % 4)];
}

namespace {

// Girl and GirlClosed are finished pictures with a face. Body and Bust leave out eyes and mouth,
// and have the top hair only on request, so that other pictures can be laid there.
enum class Figure { Girl, GirlClosed, Body, Bust };

// A value that is no number reads as 0, which girlLook turns into the fourth girl.
int girlOf(const PictureSpec& spec) {
    return std::atoi(spec.attr("girl", "1").c_str());
}

// Hair behind the head and shoulders, by style.
void backHair(Canvas& cv, const GirlLook& g, float cx, float cy, float r, float limit) {
    // Must be painted before the body and head, which cover its middle. `limit` is the lowest y
    // for the ends of hanging hair; it bounds the points, not the thickness painted round them.
    const Rgb hair = g.hair, shade = darker(g.hair, 0.12f);
    switch (g.hairStyle) {
    case 0: // long and straight, falling in two locks past the shoulders
        ellipse(cv, {cx, cy - 0.02f * r}, {1.18f * r, 1.25f * r}, hair);
        roundBox(cv, {cx, cy + 0.8f * r}, {1.05f * r, 0.8f * r}, 0.3f * r, hair);
        for (float side : {-1.f, 1.f}) {
            const V2 a{cx + side * 0.9f * r, cy + 0.2f * r},
                b{cx + side * 1.02f * r, std::min(limit, cy + 2.25f * r)};
            capsule(cv, a, b, 0.36f * r, hair);
            capsule(cv, a + V2{side * 0.12f * r, 0}, b + V2{side * 0.1f * r, -0.1f * r}, 0.05f * r, shade,
                    0.5f);
        }
        break;
    case 1: // a high ponytail swinging behind, tied with a bow
        ellipse(cv, {cx, cy - 0.05f * r}, {1.12f * r, 1.2f * r}, hair);
        stroke(cv,
               curve({cx + 0.7f * r, cy - 0.9f * r}, {cx + 1.9f * r, cy - 0.6f * r},
                     {cx + 1.35f * r, std::min(limit, cy + 1.6f * r)}),
               0.32f * r, hair);
        break;
    case 2: // big curls all round
        for (int i = 0; i < 14; ++i) {
            // Fourteen curls about 26 degrees apart, starting at the top. The count is even, so
            // the two shades still alternate where the ring closes.
            const float a = -90 + i * 360.f / 14;
            disc(cv, polar({cx, cy + 0.1f * r}, 1.12f * r, a), 0.42f * r, i % 2 ? hair : shade);
        }
        // Three more curls down each side, 0.6, 1.05 and 1.5 r below the head's centre, held above
        // the limit on short pictures.
        for (float side : {-1.f, 1.f})
            for (int k = 0; k < 3; ++k)
                disc(cv, {cx + side * 1.05f * r, std::min(limit, cy + (0.6f + 0.45f * k) * r)}, 0.38f * r,
                     k % 2 ? hair : shade);
        break;
    default: // a chin-length bob
        roundBox(cv, {cx, cy + 0.15f * r}, {1.2f * r, 1.05f * r}, 0.8f * r, hair);
    }
}

// The hair on top of the head and the fringe, kept above 0.66 r over the head's centre:
// the hair pictures laid over a face end there (see the manifest's notes).
void capHair(Canvas& cv, const GirlLook& g, float cx, float cy, float r) {
    const Rgb hair = g.hair, light = lighter(g.hair, 0.3f), shade = darker(g.hair, 0.1f);
    const V2 top{cx, cy - 0.05f * r};
    const V2 head{1.1f * r, 1.2f * r};
    // Fills the part of the head's ellipse that lies above a hairline; the larger of the two
    // distances is their overlap. `hairline` takes the offset from the middle in head radii and
    // returns a y. The painted box stops 0.6 r above the centre, so a hairline lower than that
    // would be cut off flat.
    auto capAbove = [&](auto hairline) {
        cv.fill(
            cx - 1.2f * r, cy - 1.3f * r, cx + 1.2f * r, cy - 0.6f * r,
            [&](V2 p) { return std::max(sdEllipse(p, top, head), p.y - hairline((p.x - cx) / r)); },
            solid(hair));
    };
    switch (g.hairStyle) {
    case 0: // a fringe swept to one side
        // Climbs from left to right: 0.78 r above the centre at u = -1, 0.86 r at 0 and 1.1 r at
        // 1.
        capAbove([&](float u) { return cy - 0.7f * r - 0.16f * r * (u + 1) - 0.08f * r * u * u; });
        stroke(cv,
               curve({cx - 0.9f * r, cy - 0.72f * r}, {cx - 0.1f * r, cy - 0.95f * r},
                     {cx + 0.7f * r, cy - 1.05f * r}),
               0.05f * r, shade, 0.6f);
        break;
    case 1: // pulled back smooth, a bow on top
        // Symmetrical: 0.74 r above the centre in the middle, 0.96 r at u = 1 or -1.
        capAbove([&](float u) { return cy - 0.74f * r - 0.22f * r * u * u; });
        for (float side : {-1.f, 1.f})
            ellipse(cv, {cx + 0.55f * r + side * 0.22f * r, cy - 1.0f * r}, {0.24f * r, 0.15f * r},
                    rgb255(240, 80, 140));
        disc(cv, {cx + 0.55f * r, cy - 1.0f * r}, 0.09f * r, rgb255(250, 150, 190));
        break;
    case 2: // curls all along the hairline
        capAbove([&](float u) { return cy - 0.86f * r - 0.1f * r * u * u; });
        for (int k = 0; k < 7; ++k) {
            // u runs from -0.88 to 0.88. The middle curl hangs lowest: centred 0.88 r up with a
            // radius of 0.2 r, it ends at 0.68 r, just clear of the 0.66 r limit.
            const float u = (k - 3) / 3.4f;
            disc(cv, {cx + u * 0.95f * r, cy - 0.88f * r - 0.12f * r * u * u}, 0.2f * r,
                 k % 2 ? hair : shade);
        }
        break;
    default: // straight bangs and a headband
        // A level fringe at 0.68 r, close to the limit; lowering it would break the fit of the
        // hair pictures.
        capAbove([&](float) { return cy - 0.68f * r; });
        for (int k = 0; k < 6; ++k)
            capsule(cv, {cx + (k - 2.5f) * 0.3f * r, cy - 0.95f * r},
                    {cx + (k - 2.5f) * 0.3f * r, cy - 0.72f * r}, 0.02f * r, shade, 0.5f);
        arc(cv, {cx, cy - 0.1f * r}, {1.02f * r, 1.0f * r}, 205, 335, 0.16f * r, rgb255(250, 210, 60));
    }
    // A highlight at the upper left, shared by the styles and painted last so that it lies on top
    // of the hair.
    arc(cv, {cx - 0.1f * r, cy - 0.1f * r}, {0.75f * r, 0.85f * r}, 225, 255, 0.07f * r, light, 0.5f);
}

// What the face shows besides the eyes and lips the scenes lay on it.
void faceDetails(Canvas& cv, const GirlLook& g, float cx, float cy, float r, bool brows, bool cheeks) {
    const Rgb shade = darker(g.skin, 0.18f);
    // The nose, a small curve open at the top. The minimum width keeps it visible on small heads:
    // below r = 43 or so the line stays 1.5 wide.
    arc(cv, {cx, cy + 0.2f * r}, {0.07f * r, 0.06f * r}, 20, 160, std::max(1.5f, 0.035f * r), shade);
    if (cheeks)
        for (float side : {-1.f, 1.f})
            ellipse(cv, {cx + side * 0.58f * r, cy + 0.24f * r}, {0.15f * r, 0.08f * r},
                    rgb255(246, 150, 160), 0.45f);
    // Style 0 goes with the palest hair, so its brows are darkened by 0.45 instead of 0.2 to stand
    // out from the skin.
    if (brows)
        for (float side : {-1.f, 1.f})
            arc(cv, {cx + side * 0.4f * r, cy - 0.3f * r}, {0.17f * r, 0.1f * r}, 205, 335,
                std::max(2.f, 0.055f * r), darker(g.hair, g.hairStyle == 0 ? 0.45f : 0.2f));
}

// Painted from the outside in: dark rim, white, iris, pupil, glint. The iris radius of 0.1 r fits
// inside the white's half height of 0.115 r.
void openEye(Canvas& cv, V2 eye, float r, Rgb iris) {
    ellipse(cv, eye, {0.21f * r, 0.14f * r}, rgb255(50, 30, 30));
    ellipse(cv, eye, {0.18f * r, 0.115f * r}, kWhite);
    disc(cv, eye, 0.1f * r, iris);
    disc(cv, eye, 0.05f * r, rgb255(16, 14, 20));
    disc(cv, eye + V2{0.04f * r, -0.04f * r}, 0.025f * r, kWhite);
}

void paintFigure(const PaintJob& j, Figure kind) {
    const BoxF d = j.d;
    Canvas& cv = j.cv;
    const GirlLook g = girlLook(girlOf(j.spec));
    const bool bust = kind == Figure::Bust;
    const bool face = kind == Figure::Girl || kind == Figure::GirlClosed;
    const float r = (bust ? 0.36f : 0.25f) * d.w;
    // For a full figure 400 wide, r is 100, so the head's centre lies 135 below the top and the
    // shoulders 260 below it.
    const float cx = d.cx(), cy = d.y + 1.35f * r, shoulder = cy + 1.25f * r, bottom = d.y + d.h;
    const Rgb skin = g.skin, skinShade = darker(skin, 0.1f);
    const Rgb cloth = j.look.fill, clothDark = j.look.rim;

    // First of the layers, so that limbs, clothes and head cover it.
    backHair(cv, g, cx, cy, r, bottom - 0.2f * r);
    if (!bust) {
        // Waist and hem divide the height left under the shoulders. With 600 left, the waist is
        // 198 and the hem 372 below the shoulders, so a taller picture lengthens the figure
        // without changing the head.
        const float rest = bottom - shoulder;
        const float waist = shoulder + 0.33f * rest, hem = shoulder + 0.62f * rest;
        // Limbs go before the clothes: the legs start 0.2 r above the hem, where the skirt then
        // hides their tops. Feet are shoes in the rim colour on the finished girls and bare on the
        // body.
        for (float side : {-1.f, 1.f}) {
            capsule(cv, {cx + side * 0.42f * r, hem - 0.2f * r}, {cx + side * 0.5f * r, bottom - 0.35f * r},
                    0.19f * r, skin);
            ellipse(cv, {cx + side * 0.55f * r, bottom - 0.2f * r}, {0.3f * r, 0.18f * r},
                    face ? clothDark : skinShade);
            capsule(cv, {cx + side * 1.0f * r, shoulder + 0.25f * r},
                    {cx + side * 1.32f * r, shoulder + 0.45f * rest}, 0.17f * r, skin);
            disc(cv, {cx + side * 1.32f * r, shoulder + 0.45f * rest}, 0.2f * r, skin);
        }
        // A fitted top and a flared skirt; the dress-up girl's own top shows above her dress.
        polygon(cv,
                {{cx - 1.0f * r, shoulder},
                 {cx + 1.0f * r, shoulder},
                 {cx + 0.68f * r, waist},
                 {cx - 0.68f * r, waist}},
                cloth);
        roundBox(cv, {cx, shoulder + 0.05f * r}, {0.98f * r, 0.12f * r}, 0.1f * r, lighter(cloth, 0.35f));
        // Starts 1 above the waist so that the top and the skirt overlap and no seam shows between
        // them.
        polygon(cv,
                {{cx - 0.68f * r, waist - 1},
                 {cx + 0.68f * r, waist - 1},
                 {cx + 1.35f * r, hem},
                 {cx - 1.35f * r, hem}},
                face ? lighter(cloth, 0.12f) : cloth);
        polygon(cv,
                {{cx - 1.3f * r, hem - 0.12f * r},
                 {cx + 1.3f * r, hem - 0.12f * r},
                 {cx + 1.35f * r, hem},
                 {cx - 1.35f * r, hem}},
                clothDark);
        if (face)
            for (int k = 0; k < 5; ++k)
                disc(cv, {cx - 0.9f * r + k * 0.45f * r, hem - 0.4f * r}, 0.09f * r, kWhite, 0.8f);
    } else {
        const float half = d.w / 2 - 1;
        // The box runs from the shoulders to r below the picture. Its lower rounded corners fall
        // outside, so just the shoulders look round.
        roundBox(cv, {cx, (shoulder + bottom + r) / 2}, {half, (bottom + r - shoulder) / 2}, 0.7f * r, cloth);
        // A neckline.
        ellipse(cv, {cx, shoulder + 0.05f * r}, {0.55f * r, 0.4f * r}, skin);
        arc(cv, {cx, shoulder + 0.05f * r}, {0.55f * r, 0.4f * r}, 0, 180, 0.08f * r, clothDark);
    }
    // Comes after the clothes, so the neck lies over the collar, and before the head, which hides
    // its upper end.
    const float neckTop = cy + 0.75f * r, neckBottom = shoulder + 0.2f * r;
    roundBox(cv, {cx, (neckTop + neckBottom) / 2}, {0.3f * r, (neckBottom - neckTop) / 2}, 0.1f * r,
             skinShade);
    // Ears, half covered by the head painted next.
    for (float side : {-1.f, 1.f}) disc(cv, {cx + side * 0.98f * r, cy + 0.05f * r}, 0.16f * r, skinShade);
    ellipse(cv, {cx, cy}, {r, 1.08f * r}, skin);
    // Brows and cheeks stay unless the spec says "no", while a body or bust gets top hair only for
    // "yes". The finished girls keep their cheeks and hair whatever it says.
    const bool brows = j.spec.attr("brows", "yes") != "no";
    faceDetails(cv, g, cx, cy, r, brows, face || j.spec.attr("cheeks", "yes") != "no");
    if (face || j.spec.attr("cap") == "yes") capHair(cv, g, cx, cy, r);
    if (face) {
        for (float side : {-1.f, 1.f}) {
            const V2 eye{cx + side * 0.4f * r, cy - 0.15f * r};
            if (kind == Figure::Girl)
                openEye(cv, eye, r, g.iris);
            else
                arc(cv, eye + V2{0, -0.05f * r}, {0.18f * r, 0.09f * r}, 20, 160, 0.04f * r,
                    rgb255(50, 30, 30));
        }
        // A smile.
        cv.fill(
            cx - 0.3f * r, cy + 0.3f * r, cx + 0.3f * r, cy + 0.7f * r,
            [&](V2 p) {
                // Keeps the part of the ellipse below its middle, which gives an open smile with a
                // flat upper edge.
                return std::max(sdEllipse(p, {cx, cy + 0.45f * r}, {0.2f * r, 0.14f * r}),
                                cy + 0.45f * r - p.y);
            },
            solid(rgb255(214, 72, 104)));
    }
    if (kind == Figure::Girl || kind == Figure::GirlClosed) {
        const std::string sign = j.spec.attr("sign");
        if (!sign.empty()) {
            // Her sign, held up beside her.
            const float hand = shoulder + 0.45f * (bottom - shoulder);
            // The icon reaches from 0.91 r to about 1.96 r right of the middle. Half the picture
            // is 2 r wide, so it just fits.
            const float s = 1.05f * r;
            paintIcon(cv, sign, {cx + 1.35f * r - s * 0.42f, hand - s * 0.95f, s, s}, lookOf(cloth), 1);
        }
    }
}

// The hair picture laid over a face: region width 2.3 r, from 1.4 r above the head's
// centre (see the manifest's notes).
void paintHair(const PaintJob& j) {
    const BoxF d = j.d;
    // Both r and the head's centre follow from the width; the height is not read. A region 230
    // wide gives r = 100 and a centre 140 below its top.
    const float r = d.w / 2.3f;
    capHair(j.cv, girlLook(girlOf(j.spec)), d.cx(), d.y + 1.4f * r, r);
}

// Eyes: a pair at 0.15 and 0.85 of the region, iris in the family colour, with lashes.
void paintEyes(const PaintJob& j) {
    const BoxF d = j.d;
    // Half axes: with centres at 0.15 and 0.85, the two eyes touch the region's sides, top and
    // bottom.
    const V2 r{0.15f * d.w, d.h / 2};
    for (float fx : {0.15f, 0.85f}) {
        const V2 c{d.x + fx * d.w, d.cy()};
        // Points away from the nose, so the lash at the end of the loop leans outwards on both
        // eyes.
        const float out = fx < 0.5f ? -1.f : 1.f;
        ellipse(j.cv, c, r, rgb255(50, 30, 30));
        const float rim = std::max(1.f, 0.1f * std::min(r.x, r.y));
        ellipse(j.cv, c, {r.x - rim, r.y - rim}, kWhite);
        const float iris = 0.8f * std::min(r.x, r.y);
        disc(j.cv, c, iris, j.look.fill);
        ring(j.cv, c, {iris * 0.95f, iris * 0.95f}, std::max(1.f, iris * 0.12f), darker(j.look.fill, 0.4f));
        disc(j.cv, c, iris * 0.5f, rgb255(16, 14, 20));
        disc(j.cv, c + V2{iris * 0.35f, -iris * 0.35f}, iris * 0.22f, kWhite);
        // The upper lid's line, thicker towards the outer corner.
        arc(j.cv, c + V2{0, r.y * 0.05f}, {r.x * 0.98f, r.y * 0.95f}, 190, 350, std::max(1.5f, r.y * 0.22f),
            rgb255(40, 24, 24));
        capsule(j.cv, c + V2{out * r.x * 0.85f, -r.y * 0.35f}, c + V2{out * r.x * 1.0f, -r.y * 0.7f},
                std::max(1.f, r.y * 0.1f), rgb255(40, 24, 24));
    }
}

void paintLips(const PaintJob& j) {
    const BoxF d = j.d;
    // A region 100 by 40 has a ratio of 2.5 and gets the smiling line; one of 100 by 50 gets the
    // straight line unless its name contains "smile".
    const Rgb lip = j.look.fill, dark = darker(lip, 0.3f);
    // Upper lip: two bumps; lower lip: a fuller curve; a smile when the lips are wider.
    const bool smile = d.w / d.h > 2.45f || baseName(j.spec.name).find("smile") != std::string::npos;
    ellipse(j.cv, d.at(0.5f, 0.62f), {d.w * 0.42f, d.h * 0.38f}, lip);
    ellipse(j.cv, d.at(0.3f, 0.4f), {d.w * 0.24f, d.h * 0.32f}, lip);
    ellipse(j.cv, d.at(0.7f, 0.4f), {d.w * 0.24f, d.h * 0.32f}, lip);
    // The line between the lips must follow the three ellipses of colour, which would cover it.
    if (smile)
        arc(j.cv, d.at(0.5f, 0.25f), {d.w * 0.42f, d.h * 0.35f}, 20, 160, std::max(1.2f, d.h * 0.12f), dark);
    else
        capsule(j.cv, d.at(0.14f, 0.52f), d.at(0.86f, 0.52f), std::max(0.8f, d.h * 0.06f), dark);
    ellipse(j.cv, d.at(0.58f, 0.72f), {d.w * 0.12f, d.h * 0.1f}, lighter(lip, 0.5f), 0.7f);
}

} // namespace

void addGirlShapes(ShapeTable& t) {
    t["girl"] = [](const PaintJob& j) { paintFigure(j, Figure::Girl); };
    t["girl_closed"] = [](const PaintJob& j) { paintFigure(j, Figure::GirlClosed); };
    t["body"] = [](const PaintJob& j) { paintFigure(j, Figure::Body); };
    t["bust"] = [](const PaintJob& j) { paintFigure(j, Figure::Bust); };
    t["hair"] = paintHair;
    t["eyes"] = paintEyes;
    t["lips"] = paintLips;
}

} // namespace art
