// Symbols drawn on buttons and boards: play, home, coin, star, the activities' signs...
#include "Shapes.h"

namespace art {

namespace {

// Shared by several icons so that their gold matches; these colours stay the same whatever ink the
// picture asks for.
const Rgb kGold = rgb255(250, 196, 46), kGoldRim = rgb255(196, 132, 20), kGoldLight = rgb255(255, 236, 150);

// An outlined shape: the body drawn grown by the outline in the rim colour first.
float outlineOf(BoxF b) {
    // The floor keeps the outline visible on small icons: a measure of 100 gives 5 pixels, while
    // 20 would give 1 and is raised to 1.5.
    return std::max(1.5f, b.m() * 0.05f);
}

// Painted back to front, each disc leaving a band of the one before. The first is shifted down to
// give the coin thickness: with r = 50 the rim shows 5 pixels above the gold face and 10 below it.
void coin(Canvas& cv, BoxF b, const Look&, int) {
    const BoxF s = fit(b, 1);
    const V2 c = s.c();
    const float r = s.w / 2;
    disc(cv, c + V2{0, r * 0.06f}, r, kGoldRim);
    disc(cv, c, r * 0.96f, kGoldRim);
    disc(cv, c, r * 0.86f, kGold);
    ring(cv, c, {r * 0.66f, r * 0.66f}, r * 0.06f, kGoldRim, 0.8f);
    star(cv, c, r * 0.44f, kGoldLight);
    ellipse(cv, c + V2{-r * 0.35f, -r * 0.45f}, {r * 0.28f, r * 0.14f}, kWhite, 0.55f);
}

// Only the rim follows the ink; the body is gold in any look. Both large stars share a centre, so
// the rim comes purely from their sizes: at a width of 100 they are 52 and 44.
void starIcon(Canvas& cv, BoxF b, const Look& ink, int) {
    const BoxF s = fit(b, 1);
    star(cv, s.c() + V2{0, s.h * 0.04f}, s.w * 0.52f, ink.rim);
    star(cv, s.c() + V2{0, s.h * 0.04f}, s.w * 0.44f, kGold);
    star(cv, s.c() + V2{-s.w * 0.04f, 0}, s.w * 0.2f, kGoldLight, 0.8f);
}

void play(Canvas& cv, BoxF b, const Look& ink, int) {
    const BoxF s = fit(b, 1);
    const float o = outlineOf(s);
    const std::vector<V2> tri = {s.at(0.28f, 0.14f), s.at(0.86f, 0.5f), s.at(0.28f, 0.86f)};
    // A corner has to move farther than the outline's width for its slanting sides to move by
    // about that width, hence the extra 1.4 at the right-hand point.
    polygon(cv, {tri[0] + V2{-o, -o}, tri[1] + V2{o * 1.4f, 0}, tri[2] + V2{-o, o}}, ink.rim);
    polygon(cv, tri, ink.fill);
}

void house(Canvas& cv, BoxF b, const Look& ink, int) {
    const BoxF s = fit(b, 1);
    const float o = outlineOf(s);
    // Both rims go down before either fill. The wall's rim starts at 0.4 of the height and the
    // filled roof ends at 0.46, so a wall rim painted later would cut across the roof.
    polygon(cv,
            {s.at(0.5f, 0.06f) + V2{0, -o}, s.at(0.96f, 0.48f) + V2{o, 0}, s.at(0.04f, 0.48f) + V2{-o, 0}},
            ink.rim);
    roundBox(cv, s.part(0.16f, 0.4f, 0.68f, 0.54f), 3, ink.rim);
    polygon(cv, {s.at(0.5f, 0.1f), s.at(0.9f, 0.46f), s.at(0.1f, 0.46f)}, ink.fill);
    roundBox(cv, inset(s.part(0.16f, 0.4f, 0.68f, 0.54f), o), 2, ink.fill);
    roundBox(cv, s.part(0.42f, 0.62f, 0.16f, 0.3f), 2, ink.rim);
}

void replay(Canvas& cv, BoxF b, const Look& ink, int) {
    const BoxF s = fit(b, 1);
    const float o = outlineOf(s), t = s.w * 0.13f;
    arc(cv, s.c(), {s.w * 0.33f, s.w * 0.33f}, -60, 220, t + 2 * o, ink.rim);
    arc(cv, s.c(), {s.w * 0.33f, s.w * 0.33f}, -60, 220, t, ink.fill);
    // The arrowhead sits at -60 degrees, the angle where both arcs begin, and on the same radius
    // of 0.33; change these together or the head comes off the ring.
    const V2 tip = polar(s.c(), s.w * 0.33f, -60);
    const std::vector<V2> head = {tip + V2{-s.w * 0.2f, -s.w * 0.05f}, tip + V2{s.w * 0.12f, -s.w * 0.16f},
                                  tip + V2{s.w * 0.06f, s.w * 0.18f}};
    polygon(cv, {head[0] + V2{-o, -o}, head[1] + V2{o, -o}, head[2] + V2{0, o}}, ink.rim);
    polygon(cv, head, ink.fill);
}

void arrow(Canvas& cv, BoxF b, const Look& ink, int) {
    const BoxF s = fit(b, 1.2f);
    const float o = outlineOf(s);
    const std::vector<V2> shape = {s.at(0.06f, 0.36f), s.at(0.52f, 0.36f), s.at(0.52f, 0.1f),
                                   s.at(0.96f, 0.5f),  s.at(0.52f, 0.9f),  s.at(0.52f, 0.64f),
                                   s.at(0.06f, 0.64f)};
    // The rim is the same outline with each corner pushed away from s.c() by 1.3 times the outline
    // width. With o = 5, a corner 30 pixels away is moved by 6.5 to 36.5.
    std::vector<V2> grown;
    for (const V2& p : shape) {
        const V2 d = p - s.c();
        // The lower limit keeps the division below from failing if a corner is ever placed exactly
        // on s.c().
        const float l = std::max(length(d), 1e-3f);
        grown.push_back(p + d * (o * 1.3f / l));
    }
    polygon(cv, grown, ink.rim);
    polygon(cv, shape, ink.fill);
}

void check(Canvas& cv, BoxF b, const Look& ink, int) {
    const BoxF s = fit(b, 1);
    const std::vector<V2> pts = {s.at(0.16f, 0.52f), s.at(0.42f, 0.78f), s.at(0.86f, 0.24f)};
    // The tick is an open path, so its rim is the same path stroked wider underneath; both strokes
    // must use the same points.
    stroke(cv, pts, s.w * 0.1f + outlineOf(s), ink.rim);
    stroke(cv, pts, s.w * 0.1f, ink.fill);
}

void gift(Canvas& cv, BoxF b, const Look&, int) {
    const BoxF s = fit(b, 1.15f);
    const Rgb box = rgb255(236, 84, 120), ribbon = rgb255(255, 214, 80), rim = rgb255(150, 40, 70);
    roundBox(cv, s.part(0.08f, 0.4f, 0.84f, 0.58f), 6, rim);
    roundBox(cv, s.part(0.11f, 0.43f, 0.78f, 0.52f), 5, box);
    roundBox(cv, s.part(0.02f, 0.26f, 0.96f, 0.2f), 6, rim);
    roundBox(cv, s.part(0.05f, 0.29f, 0.9f, 0.14f), 5, lighter(box, 0.15f));
    // The ribbon comes after the box and the lid, so that it runs unbroken over both, from 0.28 to
    // 0.96 of the height.
    roundBox(cv, s.part(0.43f, 0.28f, 0.14f, 0.68f), 2, ribbon);
    for (float side : {-1.f, 1.f}) {
        ellipse(cv, s.at(0.5f + side * 0.17f, 0.16f), {s.w * 0.16f, s.h * 0.1f}, rim);
        ellipse(cv, s.at(0.5f + side * 0.17f, 0.16f), {s.w * 0.13f, s.h * 0.07f}, ribbon);
    }
    // The knot is painted last to cover the inner ends of the two loops, which are centred at 0.33
    // and 0.67 of the width.
    disc(cv, s.at(0.5f, 0.22f), s.w * 0.07f, darker(ribbon, 0.15f));
}

void video(Canvas& cv, BoxF b, const Look& ink, int) {
    const BoxF s = fit(b, 1.3f);
    roundBox(cv, s.part(0, 0.1f, 0.8f, 0.8f), s.h * 0.14f, ink.rim);
    roundBox(cv, s.part(0.04f, 0.15f, 0.72f, 0.7f), s.h * 0.1f, ink.fill);
    // This part has no rim; the gap between the body's edge at 0.8 and its point at 0.82 is what
    // sets it apart.
    polygon(cv, {s.at(0.82f, 0.5f), s.at(1.0f, 0.22f), s.at(1.0f, 0.78f)}, ink.fill);
    polygon(cv, {s.at(0.3f, 0.32f), s.at(0.56f, 0.5f), s.at(0.3f, 0.68f)}, ink.rim);
}

void gamepad(Canvas& cv, BoxF b, const Look& ink, int) {
    const BoxF s = fit(b, 1.6f);
    const float o = outlineOf(s);
    roundBox(cv, s.part(0, 0.1f, 1, 0.8f), s.h * 0.38f, ink.rim);
    roundBox(cv, inset(s.part(0, 0.1f, 1, 0.8f), o), s.h * 0.36f, ink.fill);
    // Two bars make the direction cross. Both are centred on 0.28 across (0.17 + 0.11 and 0.24 +
    // 0.04) and 0.46 down, so moving one means moving the other.
    roundBox(cv, s.part(0.17f, 0.42f, 0.22f, 0.08f), 2, ink.rim);
    roundBox(cv, s.part(0.24f, 0.3f, 0.08f, 0.32f), 2, ink.rim);
    disc(cv, s.at(0.7f, 0.38f), s.h * 0.08f, rgb255(236, 84, 120));
    disc(cv, s.at(0.82f, 0.56f), s.h * 0.08f, rgb255(80, 170, 230));
}

void heartIcon(Canvas& cv, BoxF b, const Look& ink, int) {
    const BoxF s = fit(b, 1);
    heart(cv, s.c() + V2{0, s.h * 0.04f}, s.w * 0.5f, ink.rim);
    // The fill sits a little higher than the rim shape, which leaves a heavier border underneath
    // than an even shrink would.
    heart(cv, s.c() + V2{0, s.h * 0.02f}, s.w * 0.42f, rgb255(240, 80, 120));
    disc(cv, s.at(0.34f, 0.36f), s.w * 0.08f, kWhite, 0.7f);
}

void crown(Canvas& cv, BoxF b, const Look&, int) {
    const BoxF s = fit(b, 1.2f);
    const std::vector<V2> c = {s.at(0.06f, 0.85f), s.at(0.06f, 0.3f), s.at(0.3f, 0.55f), s.at(0.5f, 0.15f),
                               s.at(0.7f, 0.55f),  s.at(0.94f, 0.3f), s.at(0.94f, 0.85f)};
    polygon(cv, c, kGoldRim);
    std::vector<V2> in;
    // Shrinking toward s.c() makes the border in proportion to distance: a corner 50 pixels away
    // leaves 6, one 25 away leaves 3.
    for (const V2& p : c) in.push_back(s.c() + (p - s.c()) * 0.88f);
    polygon(cv, in, kGold);
    // The jewels sit on the three points of the outline above, so these numbers repeat its
    // corners. Comparing with 0.5f is exact because the value comes from the same literal.
    for (float fx : {0.06f, 0.5f, 0.94f})
        disc(cv, s.at(fx, fx == 0.5f ? 0.15f : 0.3f), s.w * 0.06f, rgb255(236, 84, 120));
}

void cake(Canvas& cv, BoxF b, const Look&, int) {
    const BoxF s = fit(b, 1);
    roundBox(cv, s.part(0.1f, 0.45f, 0.8f, 0.45f), 6, rgb255(170, 100, 70));
    roundBox(cv, s.part(0.1f, 0.45f, 0.8f, 0.16f), 6, rgb255(255, 240, 245));
    // Drips in the icing's own colour: the icing ends at 0.61 of the height and the discs hang to
    // about 0.66, so only their lower edges show.
    for (int i = 0; i < 4; ++i) disc(cv, s.at(0.2f + i * 0.2f, 0.6f), s.w * 0.06f, rgb255(255, 240, 245));
    // The candle reaches 0.46 of the height, just past the cake's top at 0.45, so that no gap
    // opens between them.
    roundBox(cv, s.part(0.46f, 0.2f, 0.08f, 0.26f), 2, rgb255(120, 190, 240));
    ellipse(cv, s.at(0.5f, 0.14f), {s.w * 0.05f, s.w * 0.08f}, rgb255(255, 180, 40));
    disc(cv, s.at(0.7f, 0.4f), s.w * 0.07f, rgb255(220, 40, 60));
}

void flower(Canvas& cv, BoxF b, const Look&, int variant) {
    const BoxF s = fit(b, 1);
    // The one painter here that uses the variant: the hue starts at 300 and moves 70 degrees for
    // each number, so variant 1 already hands hsl 370, past a full turn.
    const Rgb petal = hsl(static_cast<float>(variant * 70 + 300), 0.7f, 0.7f);
    // The petals' inner edges stop 0.07 of the width from the middle (0.24 - 0.17), leaving a hole
    // that the yellow disc of 0.15 covers.
    for (int i = 0; i < 6; ++i) disc(cv, polar(s.c(), s.w * 0.24f, i * 60.f), s.w * 0.17f, petal);
    disc(cv, s.c(), s.w * 0.15f, rgb255(255, 210, 70));
}

void cat(Canvas& cv, BoxF b, const Look&, int) {
    const BoxF s = fit(b, 1);
    const Rgb fur = rgb255(250, 170, 90), dark = rgb255(120, 70, 40);
    // The ears come before the head, which then hides their inner corners.
    polygon(cv, {s.at(0.14f, 0.12f), s.at(0.4f, 0.34f), s.at(0.16f, 0.5f)}, fur);
    polygon(cv, {s.at(0.86f, 0.12f), s.at(0.6f, 0.34f), s.at(0.84f, 0.5f)}, fur);
    ellipse(cv, s.at(0.5f, 0.58f), {s.w * 0.38f, s.h * 0.32f}, fur);
    disc(cv, s.at(0.36f, 0.54f), s.w * 0.06f, dark);
    disc(cv, s.at(0.64f, 0.54f), s.w * 0.06f, dark);
    polygon(cv, {s.at(0.46f, 0.64f), s.at(0.54f, 0.64f), s.at(0.5f, 0.69f)}, rgb255(230, 90, 110));
    // Doubling dy at the outer end spreads the whiskers: on each side they start 0.06 of the
    // height apart and end 0.12 apart. Their thickness is a fixed 1, not scaled with the icon.
    for (float side : {-1.f, 1.f})
        for (float dy : {-0.03f, 0.03f})
            capsule(cv, s.at(0.5f + side * 0.16f, 0.7f + dy), s.at(0.5f + side * 0.42f, 0.68f + dy * 2), 1,
                    dark);
}

void music(Canvas& cv, BoxF b, const Look& ink, int) {
    const BoxF s = fit(b, 1);
    disc(cv, s.at(0.3f, 0.76f), s.w * 0.14f, ink.fill);
    disc(cv, s.at(0.74f, 0.66f), s.w * 0.14f, ink.fill);
    capsule(cv, s.at(0.42f, 0.76f), s.at(0.42f, 0.2f), s.w * 0.04f, ink.fill);
    capsule(cv, s.at(0.86f, 0.66f), s.at(0.86f, 0.12f), s.w * 0.04f, ink.fill);
    // The beam is painted over the upper ends of both stems, so they need not end exactly on its
    // slope. The whole sign is in the fill colour, without a rim.
    polygon(cv, {s.at(0.4f, 0.16f), s.at(0.88f, 0.06f), s.at(0.88f, 0.2f), s.at(0.4f, 0.3f)}, ink.fill);
}

void clock(Canvas& cv, BoxF b, const Look&, int) {
    const BoxF s = fit(b, 1);
    disc(cv, s.c(), s.w * 0.48f, rgb255(60, 110, 190));
    disc(cv, s.c(), s.w * 0.4f, kWhite);
    for (int i = 0; i < 12; ++i)
        disc(cv, polar(s.c(), s.w * 0.33f, i * 30.f), s.w * 0.025f, rgb255(60, 60, 80));
    // Angles are in degrees from the right-hand side, so -90 points straight up and 20 falls
    // between the hour dots at 0 and 30.
    capsule(cv, s.c(), polar(s.c(), s.w * 0.26f, -90), s.w * 0.035f, rgb255(40, 40, 60));
    capsule(cv, s.c(), polar(s.c(), s.w * 0.2f, 20), s.w * 0.035f, rgb255(220, 60, 60));
}

void trophy(Canvas& cv, BoxF b, const Look&, int) {
    const BoxF s = fit(b, 1);
    // The handles are whole rings; the cup painted next hides their inner parts.
    for (float side : {-1.f, 1.f})
        ring(cv, s.at(0.5f + side * 0.3f, 0.3f), {s.w * 0.13f, s.h * 0.13f}, s.w * 0.06f, kGoldRim);
    // The cup is an ellipse with its top cut off flat. The larger of two signed distances is
    // negative only inside both shapes: in a box 100 high starting at 0, a point at y = 10 gives
    // 16 - 10 = 6 and is left out, while at y = 30 the second term is -14 and the ellipse decides.
    // Its lower end, at 0.6, overlaps the stem that starts at 0.55.
    cv.fill(
        s.x, s.y, s.x + s.w, s.y + s.h,
        [&](V2 p) {
            return std::max(sdEllipse(p, s.at(0.5f, 0.18f), {s.w * 0.3f, s.h * 0.42f}),
                            s.y + s.h * 0.16f - p.y);
        },
        solid(kGold));
    roundBox(cv, s.part(0.44f, 0.55f, 0.12f, 0.2f), 2, kGoldRim);
    roundBox(cv, s.part(0.26f, 0.75f, 0.48f, 0.16f), 4, kGoldRim);
    star(cv, s.at(0.5f, 0.34f), s.w * 0.12f, kGoldLight);
}

// The four girls' signs: what each one does.
void hanger(Canvas& cv, BoxF b, const Look&, int) {
    // A wooden hanger with a little striped dress on it.
    const BoxF s = fit(b, 1.0f);
    const Rgb wood = rgb255(150, 96, 56), hook = rgb255(120, 124, 140);
    arc(cv, s.at(0.5f, 0.12f), {s.w * 0.08f, s.h * 0.08f}, 180, 400, s.w * 0.05f, hook);
    stroke(cv, {s.at(0.06f, 0.36f), s.at(0.5f, 0.2f), s.at(0.94f, 0.36f)}, s.w * 0.05f, wood);
    const std::vector<V2> dress = {s.at(0.3f, 0.3f),   s.at(0.7f, 0.3f),   s.at(0.64f, 0.52f),
                                   s.at(0.88f, 0.98f), s.at(0.12f, 0.98f), s.at(0.36f, 0.52f)};
    polygon(cv, dress, rgb255(200, 40, 110));
    std::vector<V2> in;
    // Shrinks about 0.64 of the height, halfway between the dress's top at 0.3 and hem at 0.98, so
    // the border is even at both ends.
    for (const V2& p : dress) in.push_back(s.at(0.5f, 0.64f) + (p - s.at(0.5f, 0.64f)) * 0.86f);
    polygon(cv, in, rgb255(250, 90, 150));
    for (int k = 0; k < 3; ++k)
        roundBox(cv, s.part(0.22f + k * 0.02f, 0.62f + k * 0.11f, 0.56f - k * 0.04f, 0.04f), 2, kWhite,
                 0.85f);
}

void lipstick(Canvas& cv, BoxF b, const Look&, int) {
    const BoxF s = fit(b, 0.5f);
    const Rgb red = rgb255(220, 40, 80);
    polygon(cv, {s.at(0.22f, 0.42f), s.at(0.22f, 0.16f), s.at(0.78f, 0.02f), s.at(0.78f, 0.42f)}, red);
    // Neighbouring parts overlap by 0.02 of the height, here from 0.4 to 0.42 and again at the
    // case from 0.52 to 0.54, so the background cannot show through the joins.
    roundBox(cv, s.part(0.12f, 0.4f, 0.76f, 0.14f), 2, rgb255(240, 200, 90));
    roundBox(cv, s.part(0.06f, 0.52f, 0.88f, 0.46f), 4, rgb255(60, 40, 70));
    roundBox(cv, s.part(0.16f, 0.58f, 0.14f, 0.34f), 2, rgb255(120, 100, 130), 0.8f);
}

void towel(Canvas& cv, BoxF b, const Look&, int) {
    const BoxF s = fit(b, 1.3f);
    const Rgb cloth = rgb255(250, 250, 255), stripe = rgb255(100, 190, 220);
    // A folded towel: a stack of three rolls.
    for (int i = 2; i >= 0; --i) {
        const BoxF roll = s.part(0.04f + 0.04f * i, 0.62f - 0.28f * i, 0.92f - 0.08f * i, 0.34f);
        roundBox(cv, roll, roll.h * 0.45f, rgb255(190, 200, 215));
        roundBox(cv, inset(roll, 2), roll.h * 0.42f, cloth);
        roundBox(cv, roll.part(0.7f, 0.1f, 0.1f, 0.8f), 2, stripe);
    }
}

void camera(Canvas& cv, BoxF b, const Look&, int) {
    const BoxF s = fit(b, 1.3f);
    const Rgb body = rgb255(70, 70, 90), trim = rgb255(230, 230, 240);
    roundBox(cv, s.part(0.3f, 0.06f, 0.3f, 0.2f), 4, body);
    // The body starts at 0.18 of the height, above the lower end of the hump at 0.26; sharing one
    // colour, the two read as a single piece.
    roundBox(cv, s.part(0, 0.18f, 1, 0.78f), s.h * 0.14f, body);
    roundBox(cv, s.part(0.04f, 0.3f, 0.92f, 0.14f), 2, trim, 0.5f);
    disc(cv, s.at(0.5f, 0.58f), s.h * 0.3f, trim);
    disc(cv, s.at(0.5f, 0.58f), s.h * 0.23f, rgb255(60, 130, 200));
    disc(cv, s.at(0.44f, 0.5f), s.h * 0.07f, kWhite, 0.8f);
    disc(cv, s.at(0.84f, 0.3f), s.h * 0.06f, rgb255(255, 210, 80));
}

void mirror(Canvas& cv, BoxF b, const Look&, int) {
    // A vanity hand mirror: pearls round a pink frame, a curved handle with a bow.
    const BoxF s = fit(b, 0.72f);
    const Rgb frame = rgb255(240, 150, 190), dark = rgb255(200, 100, 150), glass = rgb255(206, 234, 252);
    const V2 c = s.at(0.5f, 0.36f);
    const V2 r{s.w * 0.44f, s.h * 0.33f};
    // The handle is painted before the frame because it begins at 0.64 of the height, inside the
    // frame's lower edge at 0.69, which hides the join.
    polygon(cv, {s.at(0.42f, 0.64f), s.at(0.58f, 0.64f), s.at(0.56f, 0.97f), s.at(0.44f, 0.97f)}, dark);
    polygon(cv, {s.at(0.44f, 0.64f), s.at(0.56f, 0.64f), s.at(0.545f, 0.95f), s.at(0.455f, 0.95f)}, frame);
    ellipse(cv, s.at(0.5f, 0.98f), {s.w * 0.1f, s.h * 0.025f}, dark);
    for (float side : {-1.f, 1.f})
        ellipse(cv, s.at(0.5f + side * 0.09f, 0.7f), {s.w * 0.09f, s.h * 0.035f}, rgb255(250, 110, 160));
    ellipse(cv, c, r, dark);
    ellipse(cv, c, r * 0.93f, frame);
    // Pearls every 15 degrees, 24 to the full turn. Each axis needs its own radius, so the points
    // are worked out here in radians; 0.965 is midway between the rim at 1 and the pink frame at
    // 0.93.
    for (int k = 0; k < 24; ++k) {
        const float a = k * 15.f * 3.14159265f / 180;
        const V2 p{c.x + r.x * 0.965f * std::cos(a), c.y + r.y * 0.965f * std::sin(a)};
        disc(cv, p, s.w * 0.03f, rgb255(255, 250, 240));
    }
    ellipse(cv, c, r * 0.8f, glass);
    capsule(cv, c + V2{-r.x * 0.45f, -r.y * 0.05f}, c + V2{-r.x * 0.15f, -r.y * 0.45f}, s.w * 0.035f, kWhite,
            0.85f);
    star(cv, c + V2{r.x * 0.35f, r.y * 0.3f}, s.w * 0.1f, kWhite, 0.9f);
}

void sparkle(Canvas& cv, BoxF b, const Look&, int) {
    const BoxF s = fit(b, 1);
    star(cv, s.at(0.4f, 0.55f), s.w * 0.36f, kWhite, 1, 0.3f);
    star(cv, s.at(0.78f, 0.24f), s.w * 0.16f, kGoldLight, 1, 0.3f);
}

void tools(Canvas& cv, BoxF b, const Look&, int) {
    // A comb and a pair of scissors: the tools game.
    const BoxF s = fit(b, 1);
    const Rgb comb = rgb255(240, 110, 160), steel = rgb255(200, 210, 225), handle = rgb255(80, 150, 230);
    roundBox(cv, s.part(0.06f, 0.1f, 0.3f, 0.14f), 4, comb);
    // Nine teeth 0.018 wide at steps of 0.032. The last one starts at 0.336 and ends at 0.354,
    // still under the comb's back, which ends at 0.36; all begin at 0.2, inside the back, so they
    // join it.
    for (int i = 0; i < 9; ++i) roundBox(cv, s.part(0.08f + i * 0.032f, 0.2f, 0.018f, 0.28f), 1, comb);
    // The blades mirror each other about 0.71 of the width (0.5 and 0.92, 0.8 and 0.62), as do the
    // two grips; the screw sits on that line and is painted last, over the crossing.
    polygon(cv, {s.at(0.5f, 0.18f), s.at(0.58f, 0.14f), s.at(0.8f, 0.62f), s.at(0.74f, 0.66f)}, steel);
    polygon(cv, {s.at(0.92f, 0.18f), s.at(0.84f, 0.14f), s.at(0.62f, 0.62f), s.at(0.68f, 0.66f)}, steel);
    ring(cv, s.at(0.58f, 0.8f), {s.w * 0.1f, s.w * 0.1f}, s.w * 0.05f, handle);
    ring(cv, s.at(0.84f, 0.8f), {s.w * 0.1f, s.w * 0.1f}, s.w * 0.05f, handle);
    disc(cv, s.at(0.71f, 0.42f), s.w * 0.03f, rgb255(90, 90, 110));
}

void privacy(Canvas& cv, BoxF b, const Look& ink, int) {
    // A shield with a tick.
    const BoxF s = fit(b, 0.85f);
    const std::vector<V2> shield = {s.at(0.5f, 0.02f), s.at(0.96f, 0.16f), s.at(0.9f, 0.6f),
                                    s.at(0.5f, 0.98f), s.at(0.1f, 0.6f),   s.at(0.04f, 0.16f)};
    polygon(cv, shield, ink.rim);
    std::vector<V2> in;
    for (const V2& p : shield) in.push_back(s.c() + (p - s.c()) * 0.84f);
    polygon(cv, in, ink.fill);
    // The tick takes the rim colour because it lies on the fill, where the fill colour would not
    // show.
    stroke(cv, {s.at(0.28f, 0.5f), s.at(0.44f, 0.66f), s.at(0.74f, 0.32f)}, s.w * 0.07f, ink.rim);
}

void pellet(Canvas& cv, BoxF b, const Look&, int) {
    const BoxF s = fit(b, 1);
    const Rgb food = rgb255(230, 130, 60);
    for (int i = 0; i < 5; ++i)
        disc(cv, polar(s.c(), s.w * 0.24f, i * 72.f + 10), s.w * 0.18f, darker(food, 0.15f * (i % 2)));
    disc(cv, s.c(), s.w * 0.2f, lighter(food, 0.2f));
}

// Chevrons at the box's left and right edges: swipe this way or that.
void swipe(Canvas& cv, BoxF b, const Look& ink, int) {
    // Works on the given box itself, without fit, so that on a wide picture the chevrons still
    // stand near its two edges.
    const float h = b.h * 0.2f, w = b.w * 0.07f;
    for (float side : {-1.f, 1.f}) {
        const float x = side < 0 ? b.x + b.w * 0.06f : b.x + b.w * 0.94f;
        // Subtracting side * w puts the arms on the inner side of each tip, so the chevrons point
        // outward. For a box from 0 to 200, w is 14: the left tip is at 12 with arms at 26, the
        // right tip at 188 with arms at 174.
        const std::vector<V2> pts = {
            {x - side * w, b.cy() - h / 2}, {x, b.cy()}, {x - side * w, b.cy() + h / 2}};
        // The line is at least 2 pixels on narrow boxes, and the rim adds a fixed 1.5 whatever the
        // size.
        stroke(cv, pts, std::max(2.f, b.w * 0.025f) + 1.5f, ink.rim);
        stroke(cv, pts, std::max(2.f, b.w * 0.025f), ink.fill);
    }
}

// A cog wheel: the settings.
void gear(Canvas& cv, BoxF b, const Look& ink, int) {
    const BoxF s = fit(b, 1);
    const V2 c = s.c();
    const float r = s.w * 0.36f;
    // Eight teeth 45 degrees apart. Each starts at 0.7 of the radius, well inside the wheel, so
    // that the discs painted afterwards cover its root; the rim capsule reaches farther out than
    // the fill, which edges the tip too.
    for (int k = 0; k < 8; ++k) {
        const float a = k * 45.f;
        capsule(cv, polar(c, r * 0.7f, a), polar(c, r * 1.22f, a), s.w * 0.09f, ink.rim);
        capsule(cv, polar(c, r * 0.7f, a), polar(c, r * 1.15f, a), s.w * 0.065f, ink.fill);
    }
    // Coming after the teeth, this disc cuts across their fill and leaves an unbroken rim between
    // them and the wheel.
    disc(cv, c, r + outlineOf(s), ink.rim);
    disc(cv, c, r, ink.fill);
    disc(cv, c, r * 0.42f + outlineOf(s), ink.rim);
    disc(cv, c, r * 0.42f, ink.rim, 0.6f);
}

} // namespace

// Assigning by key means an entry already in the table under the same name is replaced. The names
// star and heart belong to drawing helpers that the painters call, so those two keys map to
// starIcon and heartIcon.
void addSymbolIcons(IconTable& t) {
    t["coin"] = coin;
    t["star"] = starIcon;
    t["play"] = play;
    t["house"] = house;
    t["replay"] = replay;
    t["arrow"] = arrow;
    t["check"] = check;
    t["gift"] = gift;
    t["video"] = video;
    t["gamepad"] = gamepad;
    t["heart"] = heartIcon;
    t["crown"] = crown;
    t["cake"] = cake;
    t["flower"] = flower;
    t["cat"] = cat;
    t["music"] = music;
    t["clock"] = clock;
    t["trophy"] = trophy;
    t["hanger"] = hanger;
    t["lipstick"] = lipstick;
    t["towel"] = towel;
    t["camera"] = camera;
    t["mirror"] = mirror;
    t["sparkle"] = sparkle;
    t["tools"] = tools;
    t["privacy"] = privacy;
    t["pellet"] = pellet;
    t["swipe"] = swipe;
    t["gear"] = gear;
}

} // namespace art
