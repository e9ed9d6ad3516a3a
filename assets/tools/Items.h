// What the girls wear and what decorates the photo, shared by the worn pictures and the
// buttons that put them on.
#pragma once

#include "Canvas.h"

namespace art {

// The skin of the girl whose face the make-up lies on: make-up fades into it.
Rgb makeupSkin();

} // namespace art
