#pragma once

#include <memory>

namespace eng {

class AudioDevice;
class KeyValueStore;
class MemoryStore;
class NativeBridge;
class PictureDecoder;
class PictureSaver;
class PropertyListReader;
class UrlOpener;

// The platform's pieces the engine calls out to, one slot each, filled by the backend
// before it makes the engine: the one way a platform plugs in. A slot left alone holds
// its named null object, so nothing in the engine asks whether a piece is there; a
// slot is never null. The engine does not own what a backend puts in; the record owns
// its own memory store (copies of the record share it).
struct Services {
    Services();
    AudioDevice* sound;                // NullAudioDevice: silence
    NativeBridge* bridge;              // NullNativeBridge: no native classes
    UrlOpener* urlOpener;              // NullUrlOpener: addresses are only recorded
    KeyValueStore* store;              // a MemoryStore: the settings live as long as the process
    PictureDecoder* pictures;          // NullPictureDecoder: no picture decodes
    PropertyListReader* propertyLists; // NullPropertyListReader: no property list reads
    PictureSaver* pictureSaver;        // NullPictureSaver: pictures of the game are not kept

  private:
    std::shared_ptr<MemoryStore> memory_;
};

} // namespace eng
