#include "engine/Services.h"

#include "engine/AudioDevice.h"
#include "engine/KeyValueStore.h"
#include "engine/NativeBridge.h"
#include "engine/PictureDecoder.h"
#include "engine/PictureSaver.h"
#include "engine/PropertyList.h"
#include "engine/UrlOpener.h"

namespace eng {
namespace {
// The null objects hold no state: one of each serves every record.
NullAudioDevice nullSound;
NullNativeBridge nullBridge;
NullUrlOpener nullOpener;
NullPictureDecoder nullPictures;
NullPropertyListReader nullPropertyLists;
NullPictureSaver nullPictureSaver;
} // namespace

Services::Services()
    : sound(&nullSound), bridge(&nullBridge), urlOpener(&nullOpener), pictures(&nullPictures),
      propertyLists(&nullPropertyLists), pictureSaver(&nullPictureSaver),
      memory_(std::make_shared<MemoryStore>()) {
    store = memory_.get();
}

} // namespace eng
