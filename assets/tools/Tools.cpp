// The spa's tools and treatments, the tools game's tools and boxes, the fish and their
// food. Working ends sit where the scenes test them (see the manifest's notes).
#include "Shapes.h"

namespace art {

namespace {

const Rgb kSteel = rgb255(206, 212, 224), kSteelDark = rgb255(120, 128, 146), kCotton = rgb255(252, 252, 255);

// The rim is a wider capsule painted first, so only its margin shows round the fill. The margin is
// a quarter of the radius but at least 1.5: r = 16 gets 4, r = 4 gets 1.5 and not 1.
void outlined(Canvas& cv, V2 a, V2 b, float r, Rgb fill, Rgb rim) {
    capsule(cv, a, b, r + std::max(1.5f, r * 0.25f), rim);
    capsule(cv, a, b, r, fill);
}

// ---------------------------------------------------------------------------------------
// Spa tools (each painted in its region; the points named are the working ends)

void shampoo(const PaintJob& j) {
    // Everything is placed by fractions of the region, so the bottle stretches with it. Only small
    // corner radii and the 3-unit rim are fixed sizes.
    const BoxF d = j.d;
    const Rgb fill = j.look.fill, rim = j.look.rim;
    roundBox(j.cv, d.part(0.36f, 0.0f, 0.28f, 0.08f), 3, rim);                // the pump's nozzle
    roundBox(j.cv, d.part(0.44f, 0.04f, 0.12f, 0.16f), 2, darker(rim, 0.2f)); // the stem
    roundBox(j.cv, d.part(0.22f, 0.16f, 0.56f, 0.1f), 5, rim);                // the cap
    const BoxF body = d.part(0.06f, 0.24f, 0.88f, 0.76f);
    roundBox(j.cv, body, body.w * 0.28f, rim);
    // Insetting by 3 leaves the rim box showing all round. The corner radius shrinks with it, from
    // 0.28 to 0.26 of the width, to keep that border even at the corners.
    gradientBox(j.cv, inset(body, 3), body.w * 0.26f, lighter(fill, 0.25f), fill);
    roundBox(j.cv, body.part(0.14f, 0.3f, 0.72f, 0.4f), 8, kWhite, 0.9f);
    disc(j.cv, body.at(0.4f, 0.46f), body.w * 0.12f, lighter(fill, 0.5f));
    disc(j.cv, body.at(0.62f, 0.56f), body.w * 0.08f, lighter(fill, 0.5f));
    capsule(j.cv, body.at(0.18f, 0.1f), body.at(0.18f, 0.25f), body.w * 0.05f, kWhite, 0.5f);
}

void soap(const PaintJob& j) {
    const BoxF d = j.d;
    const BoxF bar = d.part(0.04f, 0.25f, 0.92f, 0.72f);
    roundBox(j.cv, bar, bar.h * 0.4f, j.look.rim);
    gradientBox(j.cv, inset(bar, 3), bar.h * 0.38f, lighter(j.look.fill, 0.3f), j.look.fill);
    roundBox(j.cv, bar.part(0.2f, 0.3f, 0.6f, 0.3f), 8, lighter(j.look.fill, 0.45f));
    // Five bubbles from x = 0.2 to 0.84; odd ones sit 0.08 of the height further up. The k % 3
    // factor cycles the ring sizes through 0.06, 0.08 and 0.1. Each disc is 0.01 smaller than its
    // ring and is painted after it.
    for (int k = 0; k < 5; ++k) {
        const V2 p = d.at(0.2f + k * 0.16f, 0.2f - (k % 2) * 0.08f);
        ring(j.cv, p, V2{1, 1} * (d.h * (0.06f + 0.02f * (k % 3))), 2, rgb255(150, 200, 240));
        disc(j.cv, p, d.h * (0.05f + 0.02f * (k % 3)), kWhite, 0.8f);
    }
}

// Shower: the head around (20, 47) of the 200 x 220 picture, spraying down to the left.
void shower(const PaintJob& j) {
    // The points below are fixed picture coordinates and do not read j.d, so a picture of another
    // size needs every one of them moved, together with the scenes that rely on the head's place.
    Canvas& cv = j.cv;
    const Rgb chrome = kSteel, dark = kSteelDark;
    // The handle: a ribbed chrome tube down to the bottom right.
    const std::vector<V2> hose = curve({60, 74}, {120, 150}, {178, 200});
    stroke(cv, hose, 13, dark);
    stroke(cv, hose, 10, chrome);
    // Starting at 2 and testing k + 1 keeps both neighbours hose[k - 1] and hose[k + 1] in range.
    // Writing the test as a sum also avoids wrapping below zero on a short list, as size() is
    // unsigned.
    for (size_t k = 2; k + 1 < hose.size(); k += 2) {
        // The line between the two neighbours gives the tube's direction at this point. Turning it
        // a quarter, (x, y) to (-y, x), and scaling it to length 10 gives a rib square to the
        // tube; the 1e-3 floor prevents division by zero where the neighbours coincide.
        const V2 dir = hose[k + 1] - hose[k - 1];
        const V2 across = V2{-dir.y, dir.x} * (10.f / std::max(length(dir), 1e-3f));
        capsule(cv, hose[k] - across, hose[k] + across, 1.2f, dark, 0.7f);
    }
    disc(cv, {30, 52}, 29, dark);
    disc(cv, {30, 52}, 25, chrome);
    disc(cv, {24, 58}, 18, j.look.fill);
    // Seven holes 51 degrees apart cover 306 degrees, so the gap that closes the circle is 54, too
    // small a difference to notice. The eighth hole fills the middle.
    for (int k = 0; k < 7; ++k) disc(cv, polar({24, 58}, 10, k * 51.f), 2.2f, rgb255(60, 100, 150));
    disc(cv, {24, 58}, 2.2f, rgb255(60, 100, 150));
    capsule(cv, {38, 36}, {46, 30}, 3, kWhite, 0.7f);
}

// Dryer: the nozzle at (92, 42) of the 200 x 300 picture points up; the handle hangs below.
void dryer(const PaintJob& j) {
    Canvas& cv = j.cv;
    const Rgb fill = j.look.fill, rim = j.look.rim;
    // The handle goes first because its upper end at (120, 158) lies about 41 from the centre of
    // the round body, inside the radius of 46; painting the body later hides the joint.
    outlined(cv, {120, 158}, {142, 276}, 15, darker(fill, 0.1f), rim);
    roundBox(cv, {92, 70}, {26, 56}, 14, rim);
    roundBox(cv, {92, 72}, {22, 52}, 12, fill);
    ellipse(cv, {92, 22}, {24, 7}, darker(rim, 0.3f));
    disc(cv, {112, 118}, 46, rim);
    disc(cv, {112, 118}, 41, fill);
    disc(cv, {112, 118}, 24, lighter(fill, 0.4f));
    // Three vents at y = 108, 118 and 128, centred on the body's middle at 118.
    for (int k = 0; k < 3; ++k) capsule(cv, {100, 108 + k * 10.f}, {124, 108 + k * 10.f}, 2, rim);
    roundBox(cv, {134, 210}, {6, 12}, 3, kWhite);
    capsule(cv, {78, 34}, {78, 90}, 4, kWhite, 0.45f);
}

// Pimple pin and cotton bud: tip at (40, 50), handle towards the bottom right.
void pimplePin(const PaintJob& j) {
    Canvas& cv = j.cv;
    // The same line is drawn twice, radius 5 dark and then 3.5 light, which leaves a 1.5 edge. It
    // ends at (100, 146), exactly where the handle starts, so move both points together.
    capsule(cv, {34, 44}, {100, 146}, 5, kSteelDark);
    capsule(cv, {34, 44}, {100, 146}, 3.5f, kSteel);
    disc(cv, {40, 50}, 4.5f, kSteelDark);
    outlined(cv, {100, 146}, {158, 262}, 16, j.look.fill, j.look.rim);
    disc(cv, {160, 266}, 14, j.look.rim);
    disc(cv, {160, 266}, 10, lighter(j.look.fill, 0.3f));
    // The grip marks step by (9, 18), the same slope as the handle's (58, 116), so they stay on
    // it: the last, k = 3, is at (137, 222). Their own direction (11, -6) is nearly square to
    // that.
    for (int k = 0; k < 4; ++k) {
        const V2 p = V2{110, 168} + V2{9, 18} * static_cast<float>(k);
        capsule(cv, p + V2{-11, 6}, p + V2{11, -6}, 2.2f, j.look.rim);
    }
    // Painted last so that the collar covers the place where needle and handle meet.
    roundBox(cv, {100, 146}, {9, 9}, 3, kSteelDark);
}

void cottonBud(const PaintJob& j) {
    Canvas& cv = j.cv;
    capsule(cv, {40, 50}, {152, 256}, 9.5f, rgb255(150, 190, 230));
    capsule(cv, {40, 50}, {152, 256}, 7.5f, rgb255(200, 225, 250));
    // Both ends get the same three layers over the finished stick, hiding its round caps. The
    // first end is the working tip, so it must stay equal to the stick's starting point.
    for (const V2 end : {V2{40, 50}, V2{150, 254}}) {
        ellipse(cv, end, {24, 24}, rgb255(210, 215, 230));
        ellipse(cv, end, {21, 21}, kCotton);
        disc(cv, end + V2{-6, -6}, 6, kWhite);
    }
}

// Tweezers: jaws at the top, 30 points above the centre (80, 90); the arms meet below.
void tweezer(const PaintJob& j, bool open) {
    // One routine paints both states so that they share their colours and arm shape; only the end
    // points differ. The rim is derived from the fill here, and the look's own rim is not used.
    Canvas& cv = j.cv;
    const Rgb fill = j.look.fill, rim = darker(j.look.fill, 0.45f);
    auto arm = [&](V2 tip, V2 base) {
        capsule(cv, tip, base, 6.5f, rim);
        capsule(cv, tip, base, 5, fill);
        capsule(cv, tip + V2{-1.5f, 20}, base + V2{-1.5f, -20}, 1.3f, kWhite, 0.7f);
    };
    // Open, the tips are 21 apart and the bases 6. Closed, both are 6 apart, less than the two 6.5
    // radii together, so the arms overlap and the one painted second lies on top.
    if (open) {
        arm({101, 92}, {86, 224});
        arm({80, 86}, {80, 224});
    } else {
        arm({83, 86}, {83, 224});
        arm({77, 86}, {77, 224});
    }
    roundBox(cv, {open ? 82.f : 80.f, 222}, {10, 8}, 4, rim);
}

void brush(const PaintJob& j) {
    const BoxF d = j.d;
    Canvas& cv = j.cv;
    const float cx = d.cx();
    // The painting order builds the brush from the back: handle, metal band over its top end, then
    // bristles, then the green load on their ends.
    outlined(cv, {cx, d.y + 0.46f * d.h}, {cx, d.y + 0.95f * d.h}, d.w * 0.11f, j.look.fill, j.look.rim);
    roundBox(cv, d.part(0.27f, 0.3f, 0.46f, 0.16f), 3, kSteelDark);
    roundBox(cv, d.part(0.3f, 0.31f, 0.4f, 0.12f), 2, kSteel);
    // The bristles flare from 0.4 of the width at the band to 0.64 at the top. The green shape
    // reuses the same upper slant, so its top corners stay in line with theirs.
    polygon(cv, {d.at(0.3f, 0.31f), d.at(0.7f, 0.31f), d.at(0.82f, 0.04f), d.at(0.18f, 0.04f)},
            rgb255(250, 240, 220));
    polygon(cv, {d.at(0.22f, 0.12f), d.at(0.78f, 0.12f), d.at(0.82f, 0.02f), d.at(0.18f, 0.02f)},
            rgb255(140, 200, 90));
    // Six hairs fan out: the lower ends step by 0.08 and the upper by 0.104, so the last runs from
    // x = 0.7 to 0.76. They stop at y = 0.12, the green's lower edge, and so do not cross it.
    for (int k = 0; k < 6; ++k)
        capsule(cv, d.at(0.3f + k * 0.08f, 0.28f), d.at(0.24f + k * 0.104f, 0.12f), 0.8f,
                rgb255(220, 200, 170));
}

void bowl(const PaintJob& j) {
    const BoxF d = j.d;
    Canvas& cv = j.cv;
    // The slices come first so that the bowl painted over them hides their lower parts and they
    // seem to lie inside.
    for (int k = 0; k < 4; ++k) {
        const V2 c = d.at(0.25f + k * 0.17f, 0.3f + (k % 2) * 0.05f);
        disc(cv, c, d.h * 0.24f, rgb255(70, 140, 50));
        disc(cv, c, d.h * 0.2f, rgb255(200, 235, 150));
    }
    cv.fill(
        d.x, d.y, d.x + d.w, d.y + d.h,
        [&](V2 p) {
            // Taking the larger of two signed distances keeps only what is inside both shapes: the
            // ellipse and everything below y = 0.32. As the ellipse is centred there with a
            // half-height of 0.68, the bowl ends exactly at the region's bottom.
            return std::max(sdEllipse(p, d.at(0.5f, 0.32f), {d.w * 0.5f, d.h * 0.68f}),
                            d.y + d.h * 0.32f - p.y);
        },
        solid(j.look.rim));
    cv.fill(
        d.x, d.y, d.x + d.w, d.y + d.h,
        [&](V2 p) {
            // The inner shape is smaller and cut lower, at 0.36, which leaves a band of rim colour
            // round it; it ends at 0.92 of the height.
            return std::max(sdEllipse(p, d.at(0.5f, 0.32f), {d.w * 0.46f, d.h * 0.6f}),
                            d.y + d.h * 0.36f - p.y);
        },
        [&](V2 p) { return mix(lighter(j.look.fill, 0.3f), j.look.fill, (p.y - d.y) / d.h); });
    // This ellipse covers the straight cuts made by both fills, turning them into a round opening.
    ellipse(cv, d.at(0.5f, 0.34f), {d.w * 0.49f, d.h * 0.06f}, lighter(j.look.fill, 0.4f));
}

// The last two parameters are ignored, so the slice keeps its own greens whatever the look. They
// stay in the signature because the function is also stored in the icon table beside gameTool,
// which needs them.
void cucumberSlice(Canvas& cv, BoxF b, const Look&, int) {
    const BoxF s = fit(b, 1);
    const V2 c = s.c();
    const float r = s.w / 2;
    disc(cv, c, r, rgb255(60, 130, 40));
    disc(cv, c, r * 0.88f, rgb255(150, 206, 96));
    disc(cv, c, r * 0.78f, rgb255(214, 240, 170));
    disc(cv, c, r * 0.45f, rgb255(190, 226, 140));
    // Eight seeds 45 degrees apart close the circle evenly. Their radii follow r, so the slice
    // looks the same at any size.
    for (int k = 0; k < 8; ++k)
        ellipse(cv, polar(c, r * 0.3f, k * 45.f), {r * 0.07f, r * 0.04f}, rgb255(250, 250, 220));
}

void hand(const PaintJob& j) {
    const BoxF d = fit(j.d, 1);
    Canvas& cv = j.cv;
    const Rgb skin = j.look.fill, rim = darker(skin, 0.25f);
    // The tips step by 0.15 and the bases by 0.14, which spreads the fingers slightly. The
    // distance of k from 1.5 lowers the outer ones: fingers 0 and 3 end at y = 0.21, fingers 1 and
    // 2 at 0.15.
    for (int k = 0; k < 4; ++k) {
        const V2 base = d.at(0.3f + k * 0.14f, 0.5f),
                 tip = d.at(0.28f + k * 0.15f, 0.12f + std::abs(k - 1.5f) * 0.06f);
        outlined(cv, base, tip, d.w * 0.055f, skin, rim);
    }
    outlined(cv, d.at(0.28f, 0.66f), d.at(0.1f, 0.44f), d.w * 0.06f, skin, rim);
    // The palm is painted after the fingers and thumb to hide their lower ends. Its rim box must
    // also precede the skin box, which is 0.015 smaller on each side.
    roundBox(cv, d.part(0.22f, 0.42f, 0.56f, 0.5f), d.w * 0.16f, rim);
    roundBox(cv, d.part(0.235f, 0.435f, 0.53f, 0.47f), d.w * 0.15f, skin);
    for (int k = 0; k < 6; ++k)
        disc(cv, d.at(0.3f + k * 0.09f, 0.2f + (k % 2) * 0.06f), d.w * 0.06f, kWhite, 0.95f);
}

// The hint's pointing hand: the index finger points left, its tip at the middle of the
// picture's left edge (the scenes put that point beside what it shows). A white halo
// keeps it seen on any background.
void pointer(const PaintJob& j) {
    Canvas& cv = j.cv;
    const BoxF d = j.d;
    const Rgb skin = j.look.fill, rim = darker(skin, 0.35f);
    const float r = d.h * 0.11f;
    // The tip's centre sits r + 2 from the left edge and the rim grows by 2, so the rim touches
    // the edge exactly. Change one of these and the finger no longer ends at the point the scenes
    // use. The halo, growing by 5, reaches 3 beyond it.
    const V2 tip = d.at(0.0f, 0.5f) + V2{r + 2, 0}, knuckle = d.at(0.5f, 0.5f);
    // Each pass paints all three parts in one colour before the next begins. Painting part by part
    // instead would lay the white halo of one across the rim and skin of another.
    for (int pass = 0; pass < 2; ++pass) {
        const Rgb c = pass == 0 ? kWhite : rim;
        const float grow = pass == 0 ? 5.f : 2.f;
        capsule(cv, tip, knuckle, r + grow, c);
        roundBox(cv, d.part(0.42f, 0.3f, 0.52f, 0.62f), d.h * 0.18f + grow, c);
        capsule(cv, d.at(0.5f, 0.3f), d.at(0.72f, 0.14f), r * 0.9f + grow, c);
    }
    capsule(cv, tip, knuckle, r, skin);
    roundBox(cv, d.part(0.42f, 0.3f, 0.52f, 0.62f), d.h * 0.18f, skin);
    capsule(cv, d.at(0.5f, 0.3f), d.at(0.72f, 0.14f), r * 0.9f, skin); // the thumb
    // Drawn after the skin, since these are half-transparent creases on the palm, at y = 0.6, 0.71
    // and 0.82.
    for (int k = 0; k < 3; ++k)                                        // the folded fingers
        capsule(cv, d.at(0.46f, 0.6f + k * 0.11f), d.at(0.62f, 0.6f + k * 0.11f), r * 0.55f, rim, 0.5f);
    ellipse(cv, tip + V2{r * 0.3f, -r * 0.3f}, {r * 0.5f, r * 0.3f}, kWhite, 0.5f);
}

void scrub(const PaintJob& j) {
    const BoxF d = j.d;
    roundBox(j.cv, d.part(0.1f, 0.35f, 0.8f, 0.62f), d.h * 0.2f, j.look.rim);
    roundBox(j.cv, d.part(0.13f, 0.38f, 0.74f, 0.56f), d.h * 0.18f, lighter(j.look.fill, 0.3f));
    // The green ellipse is centred on the top edge of the inner box and so turns it into an open
    // surface. The dots and the stick follow, to lie on it.
    ellipse(j.cv, d.at(0.5f, 0.38f), {d.w * 0.4f, d.h * 0.12f}, rgb255(120, 190, 110));
    for (int k = 0; k < 7; ++k)
        disc(j.cv, d.at(0.2f + k * 0.1f, 0.36f + (k % 2) * 0.04f), 2.5f, rgb255(200, 240, 180));
    capsule(j.cv, d.at(0.6f, 0.36f), d.at(0.9f, 0.02f), d.w * 0.04f, rgb255(200, 160, 110));
}

void creamJar(const PaintJob& j) {
    const BoxF d = j.d;
    Canvas& cv = j.cv;
    roundBox(cv, d.part(0.05f, 0.4f, 0.9f, 0.58f), d.h * 0.14f, darker(j.look.fill, 0.3f));
    gradientBox(cv, d.part(0.08f, 0.43f, 0.84f, 0.52f), d.h * 0.12f, kWhite, j.look.fill);
    roundBox(cv, d.part(0.2f, 0.55f, 0.6f, 0.25f), 6, rgb255(250, 170, 190));
    heart(cv, d.at(0.5f, 0.67f), d.h * 0.1f, kWhite);
    // The open lid behind, and a swirl of cream on top.
    ellipse(cv, d.at(0.5f, 0.4f), {d.w * 0.42f, d.h * 0.1f}, kWhite);
    // Each layer is narrower and higher than the one before: half-widths 0.3, 0.22 and 0.14 at y =
    // 0.34, 0.25 and 0.16. Painting upwards lets each overlap the one below, and the small disc
    // closes the peak.
    for (int k = 0; k < 3; ++k)
        ellipse(cv, d.at(0.5f, 0.34f - k * 0.09f), {d.w * (0.3f - k * 0.08f), d.h * 0.08f},
                rgb255(255, 250, 245));
    disc(cv, d.at(0.5f, 0.1f), d.h * 0.05f, rgb255(255, 250, 245));
}

void creamDab(const PaintJob& j) {
    const BoxF d = j.d;
    // Three layers from the bottom up, with half-widths 0.46, 0.34 and 0.22. Only the middle one,
    // k = 1, is white, so the layers can be told apart.
    for (int k = 0; k < 3; ++k)
        ellipse(j.cv, d.at(0.5f, 0.78f - k * 0.24f), {d.w * (0.46f - k * 0.12f), d.h * 0.22f},
                k % 2 ? kWhite : lighter(j.look.fill, 0.3f));
    disc(j.cv, d.at(0.55f, 0.1f), d.h * 0.1f, kWhite);
}

void towelWrap(const PaintJob& j) {
    const BoxF d = j.d;
    Canvas& cv = j.cv;
    roundBox(cv, d, d.h * 0.3f, rgb255(200, 210, 225));
    gradientBox(cv, inset(d, 3), d.h * 0.28f, kWhite, rgb255(232, 238, 248));
    for (float fy : {0.22f, 0.74f}) roundBox(cv, d.part(0.02f, fy, 0.96f, 0.06f), 2, rgb255(120, 200, 220));
    // The tucked-in corner.
    polygon(cv, {d.at(0.62f, 0.1f), d.at(0.8f, 0.1f), d.at(0.72f, 0.9f)}, rgb255(220, 228, 240));
    // Twelve short threads from x = 0.05 to 0.93, placed between the two coloured bands. They come
    // after the folded corner and so run over it too.
    for (int k = 0; k < 12; ++k)
        capsule(cv, d.at(0.05f + k * 0.08f, 0.35f), d.at(0.05f + k * 0.08f, 0.65f), 0.8f,
                rgb255(215, 222, 235));
}

void foam(const PaintJob& j) {
    const BoxF d = j.d;
    // Seeding from the picture's name makes the bubbles fall the same way on each run, while
    // another name gives another pattern. Adding or reordering random draws below changes the
    // finished picture.
    Lcg rng(hashName(j.spec.name));
    const V2 c = d.c();
    ellipse(j.cv, c, {d.w * 0.44f, d.h * 0.44f}, j.look.fill, 0.9f);
    for (int i = 0; i < 90; ++i) {
        // The square root spreads the bubbles evenly over the area. A draw of 0.25 becomes radius
        // 0.5, so a quarter of them fall in the inner half-radius, which holds a quarter of the
        // area; without it they would crowd the middle.
        const float a = rng.next() * 6.2831853f, rr = std::sqrt(rng.next());
        const V2 p{c.x + std::cos(a) * rr * d.w * 0.42f, c.y + std::sin(a) * rr * d.h * 0.42f};
        const float s = rng.range(8, 22);
        // Each bubble is finished before the next starts, so later ones cover earlier ones as
        // whole bubbles with their edge and highlight.
        disc(j.cv, p, s, rgb255(200, 225, 245));
        disc(j.cv, p, s * 0.85f, kWhite);
        disc(j.cv, p + V2{-s * 0.3f, -s * 0.3f}, s * 0.22f, rgb255(220, 240, 255));
    }
}

void mask(const PaintJob& j) {
    const BoxF d = j.d;
    Lcg rng(hashName(j.spec.name));
    const V2 c = d.c();
    ellipse(j.cv, c, {d.w * 0.47f, d.h * 0.47f}, j.look.rim);
    ellipse(j.cv, c, {d.w * 0.45f, d.h * 0.45f}, j.look.fill);
    // Blob centres stay within 0.4 of the size from the middle, while the fill reaches 0.45. The
    // largest blob, radius 8, therefore stays inside the fill from a region of 160 units upwards.
    for (int i = 0; i < 60; ++i) {
        const float a = rng.next() * 6.2831853f, rr = std::sqrt(rng.next()) * 0.4f;
        disc(j.cv, {c.x + std::cos(a) * rr * d.w, c.y + std::sin(a) * rr * d.h}, rng.range(3, 8),
             lighter(j.look.fill, 0.3f), 0.7f);
    }
}

void drops(const PaintJob& j) {
    const BoxF d = j.d;
    Lcg rng(hashName(j.spec.name));
    for (int i = 0; i < 26; ++i) {
        const float a = rng.next() * 6.2831853f, rr = std::sqrt(rng.next()) * 0.42f;
        const V2 p{d.cx() + std::cos(a) * rr * d.w, d.cy() + std::sin(a) * rr * d.h};
        const float s = rng.range(7, 13);
        // The triangle makes the drop's point, 1.6 s above the centre. Its lower corners lie about
        // 0.82 s from the centre, inside the disc painted next, so the two join without a step.
        polygon(j.cv, {p + V2{0, -s * 1.6f}, p + V2{s * 0.8f, -s * 0.2f}, p + V2{-s * 0.8f, -s * 0.2f}},
                j.look.rim);
        disc(j.cv, p, s, j.look.rim);
        disc(j.cv, p, s * 0.82f, j.look.fill);
        disc(j.cv, p + V2{-s * 0.3f, -s * 0.3f}, s * 0.25f, kWhite, 0.9f);
    }
}

// Redness: soft pink blotches, see-through at their edges, that the rinse washes away.
void redness(const PaintJob& j) {
    const BoxF d = j.d;
    Lcg rng(hashName(j.spec.name));
    const Rgb pink = mix(j.look.fill, rgb255(250, 170, 160), 0.6f);
    for (int i = 0; i < 22; ++i) {
        const float a = rng.next() * 6.2831853f, rr = std::sqrt(rng.next()) * 0.4f;
        const V2 p{d.cx() + std::cos(a) * rr * d.w, d.cy() + std::sin(a) * rr * d.h};
        // Braces evaluate their entries from left to right, so the width is always drawn before
        // the height and the picture stays the same with any compiler.
        const V2 r{rng.range(10, 18), rng.range(7, 12)};
        // Three faint ellipses shrink from full size to a third, so their colour adds up inwards:
        // on an empty canvas about 0.22 cover at the edge, 0.39 further in and 0.53 in the middle.
        for (int k = 3; k >= 1; --k) ellipse(j.cv, p, r * (k / 3.f), pink, 0.22f);
    }
}

// A pimple: a pink bump with a pale head; the healed one (not red) is a faint mark.
void spot(const PaintJob& j) {
    const BoxF d = j.d;
    // Any family other than exactly "red" counts as healed. That choice lightens the colour, makes
    // both discs see-through at 0.6 and leaves out the pale head.
    const bool healed = j.spec.family != "red";
    const Rgb bump = healed ? lighter(j.look.fill, 0.3f) : mix(j.look.fill, rgb255(240, 140, 140), 0.5f);
    disc(j.cv, d.c(), d.w * 0.46f, darker(bump, 0.1f), healed ? 0.6f : 1.f);
    disc(j.cv, d.c(), d.w * 0.38f, bump, healed ? 0.6f : 1.f);
    if (!healed) disc(j.cv, d.c() + V2{0, -d.h * 0.04f}, d.w * 0.14f, rgb255(255, 244, 214));
    disc(j.cv, d.c() + V2{-d.w * 0.14f, -d.h * 0.16f}, d.w * 0.07f, kWhite, 0.7f);
}

void strayHair(const PaintJob& j) {
    const BoxF d = j.d;
    // The width follows the region but never drops under 1.6, the value reached at a region 10
    // wide, so the hair stays visible in very small pictures.
    stroke(j.cv, curve(d.at(0.3f, 0.02f), d.at(1.1f, 0.5f), d.at(0.4f, 0.98f), 16),
           std::max(1.6f, d.w * 0.16f), j.look.fill);
}

// ---------------------------------------------------------------------------------------
// The tools game: eight kinds of beauty tool (comb, lipstick, scissors, make-up brush,
// nail polish, mirror, hair dryer, perfume), and a box for each showing its tool.

void gameTool(Canvas& cv, BoxF b, const Look& l, int kind) {
    // The frame has the proportion 0.75 whatever box is given, so the tools are not distorted.
    // Radii below that are meant to be round use s.w for both directions.
    const BoxF s = fit(b, 0.75f);
    const Rgb fill = l.fill, rim = l.rim;
    // The double remainder maps any number, negative ones too, to 0..7: 8 becomes 0, and -1
    // becomes -1 + 8 = 7. The default case is therefore kind 7 alone.
    switch (((kind % 8) + 8) % 8) {
    case 0: // comb
        roundBox(cv, s.part(0.1f, 0.02f, 0.36f, 0.96f), 6, rim);
        roundBox(cv, s.part(0.13f, 0.04f, 0.3f, 0.92f), 5, fill);
        // Teeth 0.035 thick at steps of 0.07 leave gaps as wide as the teeth. They start at 0.42,
        // just inside the back's fill that ends at 0.43, so no rim shows between them.
        for (int k = 0; k < 12; ++k) roundBox(cv, s.part(0.42f, 0.08f + k * 0.07f, 0.46f, 0.035f), 2, fill);
        break;
    case 1: // lipstick
        polygon(cv, {s.at(0.3f, 0.4f), s.at(0.3f, 0.14f), s.at(0.7f, 0.02f), s.at(0.7f, 0.4f)},
                rgb255(220, 40, 80));
        // The gold band starts at 0.38, above the stick's lower edge at 0.4, and the case starts
        // above the band's end, so each part hides the joint of the one before.
        roundBox(cv, s.part(0.22f, 0.38f, 0.56f, 0.12f), 2, rgb255(240, 200, 90));
        roundBox(cv, s.part(0.16f, 0.48f, 0.68f, 0.5f), 5, rim);
        roundBox(cv, s.part(0.2f, 0.5f, 0.6f, 0.46f), 4, fill);
        break;
    case 2: // scissors
        polygon(cv, {s.at(0.42f, 0.02f), s.at(0.52f, 0.02f), s.at(0.62f, 0.56f), s.at(0.5f, 0.6f)}, kSteel);
        // The second blade mirrors the first, x becoming 1 - x, so the two cross. Change a corner
        // in both to keep the scissors even; the darker steel separates them where they overlap.
        polygon(cv, {s.at(0.58f, 0.02f), s.at(0.48f, 0.02f), s.at(0.38f, 0.56f), s.at(0.5f, 0.6f)},
                darker(kSteel, 0.1f));
        ring(cv, s.at(0.3f, 0.78f), {s.w * 0.17f, s.w * 0.17f}, s.w * 0.09f, fill);
        ring(cv, s.at(0.7f, 0.78f), {s.w * 0.17f, s.w * 0.17f}, s.w * 0.09f, fill);
        disc(cv, s.at(0.5f, 0.5f), s.w * 0.05f, kSteelDark);
        break;
    case 3: // make-up brush
        outlined(cv, s.at(0.5f, 0.5f), s.at(0.5f, 0.96f), s.w * 0.1f, fill, rim);
        roundBox(cv, s.part(0.36f, 0.38f, 0.28f, 0.14f), 2, kSteel);
        ellipse(cv, s.at(0.5f, 0.22f), {s.w * 0.26f, s.h * 0.2f}, rgb255(110, 70, 50));
        // The pink tip is smaller and higher than the dark bristles, and painted over them so that
        // they still show below it.
        ellipse(cv, s.at(0.5f, 0.16f), {s.w * 0.2f, s.h * 0.12f}, rgb255(240, 160, 170));
        break;
    case 4: // nail polish
        roundBox(cv, s.part(0.36f, 0.02f, 0.28f, 0.36f), 5, rgb255(50, 40, 60));
        roundBox(cv, s.part(0.1f, 0.36f, 0.8f, 0.62f), s.w * 0.2f, rim);
        roundBox(cv, s.part(0.14f, 0.4f, 0.72f, 0.54f), s.w * 0.18f, fill);
        capsule(cv, s.at(0.26f, 0.5f), s.at(0.26f, 0.8f), 3, kWhite, 0.6f);
        break;
    case 5: // hand mirror
        // The handle reaches up to 0.6, behind the mirror's disc, which is painted next and hides
        // its round end.
        outlined(cv, s.at(0.5f, 0.6f), s.at(0.5f, 0.97f), s.w * 0.1f, fill, rim);
        disc(cv, s.at(0.5f, 0.36f), s.w * 0.46f, rim);
        disc(cv, s.at(0.5f, 0.36f), s.w * 0.38f, rgb255(200, 232, 252));
        capsule(cv, s.at(0.34f, 0.3f), s.at(0.46f, 0.2f), 3, kWhite, 0.9f);
        break;
    case 6: // hair dryer
        outlined(cv, s.at(0.44f, 0.56f), s.at(0.56f, 0.95f), s.w * 0.11f, fill, rim);
        roundBox(cv, s.part(0.02f, 0.2f, 0.7f, 0.3f), s.h * 0.12f, rim);
        roundBox(cv, s.part(0.05f, 0.23f, 0.64f, 0.24f), s.h * 0.1f, fill);
        // The round motor housing covers the right end of the barrel, so it has to be painted
        // after both barrel boxes.
        disc(cv, s.at(0.64f, 0.35f), s.w * 0.3f, rim);
        disc(cv, s.at(0.64f, 0.35f), s.w * 0.24f, fill);
        disc(cv, s.at(0.64f, 0.35f), s.w * 0.12f, lighter(fill, 0.5f));
        break;
    default: // perfume
        roundBox(cv, s.part(0.4f, 0.02f, 0.2f, 0.16f), 3, rgb255(240, 200, 90));
        roundBox(cv, s.part(0.44f, 0.16f, 0.12f, 0.1f), 1, kSteelDark);
        roundBox(cv, s.part(0.08f, 0.26f, 0.84f, 0.72f), s.w * 0.3f, rim);
        roundBox(cv, s.part(0.12f, 0.3f, 0.76f, 0.64f), s.w * 0.27f, lighter(fill, 0.2f));
        heart(cv, s.at(0.5f, 0.62f), s.w * 0.2f, kWhite, 0.8f);
    }
}

// A crate with its tool on a round label, so the player matches tool and box by picture.
void toolBox(const PaintJob& j) {
    const BoxF d = j.d;
    Canvas& cv = j.cv;
    const Rgb card = lighter(j.look.fill, 0.55f), edge = j.look.rim;
    const BoxF box = d.part(0.04f, 0.06f, 0.92f, 0.9f);
    roundBox(cv, box, 12, edge);
    gradientBox(cv, inset(box, 4), 9, card, lighter(j.look.fill, 0.25f));
    roundBox(cv, box.part(0.03f, 0.04f, 0.94f, 0.14f), 6, lighter(j.look.fill, 0.7f));
    // Each fx is the middle of a slat 0.06 wide, hence the 0.03 taken off. The values 0.12 and
    // 0.88 mirror each other about the centre.
    for (float fx : {0.12f, 0.88f})
        roundBox(cv, box.part(fx - 0.03f, 0.22f, 0.06f, 0.7f), 3, darker(card, 0.12f));
    const BoxF badge = box.part(0.28f, 0.16f, 0.44f, 0.8f);
    disc(cv, badge.c(), badge.m() * 0.5f, edge);
    disc(cv, badge.c(), badge.m() * 0.46f, kWhite);
    // The label uses the same look, number and painter as the tool itself, so box and tool with
    // equal numbers and looks match by construction, wrapping past 8 included. The inset keeps the
    // tool clear of the label's edge.
    gameTool(cv, inset(badge, badge.m() * 0.1f), j.look, j.spec.number());
}

// ---------------------------------------------------------------------------------------
// Fish and food

void fish(const PaintJob& j, bool facingLeft) {
    const BoxF d = j.d;
    Canvas& cv = j.cv;
    // Mirrors positions only: for a fish facing left, x = 0.3 becomes 0.7. Offsets and angles do
    // not pass through here, so each of those below has to handle the direction itself.
    auto at = [&](float fx, float fy) {
        const float x = facingLeft ? 1 - fx : fx;
        return V2{d.x + x * d.w, d.y + fy * d.h};
    };
    const Rgb fill = j.look.fill, rim = j.look.rim, light = j.look.light;
    // Tail and back fin go first. The tail reaches x = 0.3 while the body starts at 0.2, so the
    // body covers the joint.
    polygon(cv, {at(0.3f, 0.5f), at(0.0f, 0.08f), at(0.08f, 0.5f), at(0.0f, 0.92f)}, rim);
    polygon(cv, {at(0.26f, 0.5f), at(0.03f, 0.16f), at(0.1f, 0.5f), at(0.03f, 0.84f)}, darker(fill, 0.08f));
    polygon(cv, {at(0.45f, 0.12f), at(0.6f, 0.0f), at(0.72f, 0.14f)}, rim);
    ellipse(cv, at(0.6f, 0.5f), {0.4f * d.w, 0.46f * d.h}, rim);
    ellipse(cv, at(0.6f, 0.5f), {0.37f * d.w, 0.42f * d.h}, fill);
    ellipse(cv, at(0.6f, 0.66f), {0.3f * d.w, 0.2f * d.h}, light, 0.7f);
    // Mirroring turns an angle into 180 minus itself, so -60..60 becomes 120..240 and the scales
    // keep curving the right way.
    for (int k = 0; k < 3; ++k)
        arc(cv, at(0.42f + k * 0.1f, 0.5f), {0.05f * d.w, 0.24f * d.h}, facingLeft ? 120.f : -60.f,
            facingLeft ? 240.f : 60.f, 2.5f, rim, 0.5f);
    polygon(cv, {at(0.52f, 0.6f), at(0.62f, 0.7f), at(0.48f, 0.82f)}, rim, 0.8f);
    const V2 eye = at(0.8f, 0.4f);
    // The eye is sized by the shorter side and used as one radius, so it stays round in a
    // stretched region. The pupil shifts towards the mouth, on the side the fish faces.
    const float er = 0.13f * std::min(d.w, d.h);
    disc(cv, eye, er, kWhite);
    disc(cv, eye + V2{facingLeft ? -er * 0.2f : er * 0.2f, 0}, er * 0.55f, rgb255(20, 20, 30));
    disc(cv, eye + V2{facingLeft ? -er * 0.35f : er * 0.35f, -er * 0.25f}, er * 0.2f, kWhite);
    // The angles 20..160 are symmetrical about 90, so the mouth needs no mirrored pair; only its
    // position changes.
    arc(cv, at(0.9f, 0.62f), {0.05f * d.w, 0.06f * d.h}, facingLeft ? 20.f : 20.f, 160, 2.5f,
        darker(rim, 0.3f));
}

// A little fish for buttons and logos.
void fishIcon(Canvas& cv, BoxF b, const Look&, int) {
    // The look is ignored, so the icon has the same orange on every button. Its parameters match
    // what the icon table needs.
    const BoxF s = fit(b, 1.5f);
    const Rgb body = rgb255(250, 160, 50), rim = rgb255(200, 100, 30);
    polygon(cv, {s.at(0.3f, 0.5f), s.at(0.02f, 0.15f), s.at(0.02f, 0.85f)}, rim);
    ellipse(cv, s.at(0.6f, 0.5f), {s.w * 0.38f, s.h * 0.42f}, rim);
    ellipse(cv, s.at(0.6f, 0.5f), {s.w * 0.35f, s.h * 0.38f}, body);
    for (int k = 0; k < 2; ++k) roundBox(cv, s.part(0.44f + k * 0.16f, 0.16f, 0.05f, 0.68f), 2, kWhite, 0.8f);
    disc(cv, s.at(0.8f, 0.4f), s.h * 0.1f, kWhite);
    disc(cv, s.at(0.82f, 0.4f), s.h * 0.05f, rgb255(20, 20, 30));
    // The bubbles rise from the mouth side, each 0.12 of the height above the last, with radii
    // growing from 0.04 to 0.08.
    for (int k = 0; k < 3; ++k)
        ring(cv, s.at(0.96f, 0.2f - k * 0.12f), V2{1, 1} * (s.h * (0.04f + k * 0.02f)), 2,
             rgb255(120, 200, 250));
}

void food(const PaintJob& j) {
    const BoxF d = j.d;
    Canvas& cv = j.cv;
    // Numbers count from 1 and repeat every three: 1 and 4 are cookies, 2 is flakes, 3 is the
    // berry. Number 0 gives -1, which matches no case and also falls to the berry.
    switch ((j.spec.number() - 1) % 3) {
    case 0: { // a cookie with chocolate chips
        ellipse(cv, d.c(), {d.w * 0.5f, d.h * 0.5f}, rgb255(170, 110, 50));
        ellipse(cv, d.c(), {d.w * 0.45f, d.h * 0.44f}, rgb255(220, 160, 90));
        // k % 3 picks the column and k / 3 the row, so chip 4 sits in column 1 of row 1, at (0.5,
        // 0.67).
        for (int k = 0; k < 6; ++k)
            disc(cv, d.at(0.25f + (k % 3) * 0.25f, 0.33f + (k / 3) * 0.34f), d.h * 0.08f, rgb255(90, 50, 30));
        break;
    }
    case 1: { // a bunch of fish-food flakes
        ellipse(cv, d.c(), {d.w * 0.5f, d.h * 0.5f}, rgb255(200, 80, 40));
        // The hue climbs by 12 per flake, from 20 to 92, so overlapping flakes stay distinct.
        for (int k = 0; k < 7; ++k)
            ellipse(cv, polar(d.c(), d.h * 0.2f, k * 51.f), {d.w * 0.2f, d.h * 0.2f},
                    hsl(static_cast<float>(20 + k * 12), 0.85f, 0.6f));
        break;
    }
    default: { // a red berry with a leaf
        ellipse(cv, d.c(), {d.w * 0.5f, d.h * 0.5f}, rgb255(170, 20, 50));
        ellipse(cv, d.c(), {d.w * 0.45f, d.h * 0.44f}, rgb255(230, 50, 80));
        // The same column and row split with four to a row: x from 0.2 to 0.8, y at 0.35 and 0.65.
        // The leaf comes last to lie over the berry's top.
        for (int k = 0; k < 8; ++k)
            disc(cv, d.at(0.2f + (k % 4) * 0.2f, 0.35f + (k / 4) * 0.3f), 1.6f, rgb255(255, 220, 120));
        ellipse(cv, d.at(0.5f, 0.08f), {d.w * 0.2f, d.h * 0.08f}, rgb255(70, 160, 60));
    }
    }
}

} // namespace

// Registers the painters above under the names that pictures and icons are looked up by, so
// renaming a key breaks whatever asks for it. A painter missing here cannot be reached from
// outside, since they all live in the unnamed namespace.
void addToolShapes(ShapeTable& shapes, IconTable& icons) {
    shapes["shampoo"] = shampoo;
    shapes["soap"] = soap;
    shapes["shower"] = shower;
    shapes["dryer"] = dryer;
    shapes["pimplepin"] = pimplePin;
    shapes["cottonbud"] = cottonBud;
    // Painters that take more than a PaintJob are wrapped in a lambda that fixes the extra
    // argument, giving two names to one routine.
    shapes["tweezer_open"] = [](const PaintJob& j) { tweezer(j, true); };
    shapes["tweezer_close"] = [](const PaintJob& j) { tweezer(j, false); };
    shapes["brush"] = brush;
    shapes["bowl"] = bowl;
    // The slice takes the icon form of arguments, so the job is unpacked for it; the 0 has no
    // effect.
    shapes["cucumber"] = [](const PaintJob& j) { cucumberSlice(j.cv, j.d, j.look, 0); };
    shapes["hand"] = hand;
    shapes["pointer"] = pointer;
    shapes["scrub"] = scrub;
    shapes["creamjar"] = creamJar;
    shapes["cream"] = creamDab;
    shapes["towel"] = towelWrap;
    shapes["foam"] = foam;
    shapes["mask"] = mask;
    shapes["drops"] = drops;
    shapes["redness"] = redness;
    shapes["spot"] = spot;
    shapes["strayhair"] = strayHair;
    // Here the number in the picture's spec selects the kind of tool, the same way toolBox does.
    shapes["gametool"] = [](const PaintJob& j) { gameTool(j.cv, j.d, j.look, j.spec.number()); };
    shapes["toolbox"] = toolBox;
    shapes["fish"] = [](const PaintJob& j) { fish(j, false); };
    shapes["fishleft"] = [](const PaintJob& j) { fish(j, true); };
    shapes["food"] = food;
    // These already have the icon signature and are stored directly. Note that "fish" here is the
    // simple fishIcon, while the shape of that name is the full fish.
    icons["cucumber"] = cucumberSlice;
    icons["fish"] = fishIcon;
    icons["gametool"] = gameTool;
}

} // namespace art
