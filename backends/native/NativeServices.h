#pragma once

namespace eng {
struct Services;
}

namespace native {

// Fills the slots every native backend fills alike: pictures through libpng and
// libjpeg-turbo, property lists through pugixml. Sound, store, browser and the native
// side are each backend's own.
void addNativeReaders(eng::Services& services);

} // namespace native
