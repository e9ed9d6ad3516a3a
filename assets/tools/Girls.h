// The four girls, one per activity, told apart by hair, skin and the sign of what she
// does; the figures keep the face where the scenes lay their eye, lip and hair pictures.
#pragma once

#include "Canvas.h"

namespace art {

struct GirlLook {
    Rgb skin, hair, iris;
    int hairStyle = 0; // 0 long straight, 1 ponytail with a bow, 2 curls, 3 bob with a band
};

// Girl n = 1..4 (dress-up, make-up, spa, photo); other numbers wrap around.
GirlLook girlLook(int n);

} // namespace art
