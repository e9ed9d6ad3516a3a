#pragma once

#include "engine/PictureSaver.h"

#include <filesystem>
#include <memory>
#include <string>

namespace eng {
class SoftwareCanvas;
}

namespace headless {

// Keeps pictures of the game as PNG files in a folder, drawn in software at the
// design size: "makeover-YYYY-MM-DD-HHMMSS.png" by the local clock, "-2", "-3"... when
// that name is taken; never over a file. The folder is made when the first picture
// is kept. The desktop keeps them in the player's pictures folder, the headless
// runner in the folder of --pictures. Pictures come from the running engine's textures.
class PictureFolder : public eng::PictureSaver {
  public:
    explicit PictureFolder(std::filesystem::path folder);
    ~PictureFolder() override;
    bool save(const eng::DrawList& list, std::string& said) override;
    const std::filesystem::path& folder() const { return folder_; }

    // $XDG_PICTURES_DIR (when it is an absolute path), else ~/Pictures; then "Makeover".
    static std::filesystem::path playersFolder();

  private:
    std::filesystem::path folder_;
    std::unique_ptr<eng::SoftwareCanvas> canvas_;
};

} // namespace headless
