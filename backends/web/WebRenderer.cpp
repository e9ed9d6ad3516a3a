/*
 * Joins driver, pictures and front, and sets the driver's target size before the front draws each
 * list.
 */
#include "backends/web/WebRenderer.h"

namespace web {

WebRenderer::WebRenderer(eng::Assets& assets, eng::Size design)
    : pictures_(assets, driver_), front_(driver_, pictures_, design, kTextureBudget) {}

bool WebRenderer::render(const eng::DrawList& list, int width, int height) {
    driver_.setTargetSize(width, height);
    return front_.render(list);
}

} // namespace web
