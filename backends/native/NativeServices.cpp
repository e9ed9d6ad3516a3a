#include "backends/native/NativeServices.h"

#include "backends/native/NativePictureDecoder.h"
#include "backends/native/XmlPropertyList.h"
#include "engine/Services.h"

namespace native {
namespace {
// Both hold no state: one of each serves every engine of the process.
NativePictureDecoder pictures;
XmlPropertyListReader propertyLists;
} // namespace

void addNativeReaders(eng::Services& services) {
    services.pictures = &pictures;
    services.propertyLists = &propertyLists;
}

} // namespace native
