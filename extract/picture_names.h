#pragma once

#include "core/group_names.h"

#include <string>
#include <vector>

namespace spritel {

// File names for the pictures of a DEF's records, chosen so that a build of the extracted project
// gives each frame its stored name again wherever a file name can: the name's bytes back in UTF-8
// (blanks and every character a file name may hold kept), padded names from file names of the
// length that pads them, a name mask where the names were made with one, and names that clash
// (letter case ignored) in numbered subfolders ("2/stand01.bmp"), as a frame name takes only the
// file name after the last "/".
class PictureNames {
public:
    // `names`: the stored name of each picture; `extension`: ".bmp" or ".png", for pictures whose
    // name does not fix their extension.
    PictureNames(const std::vector<FrameNameField>& names, const std::string& extension);

    // The name mask the project needs (empty for none).
    const std::string& nameMask() const { return mask_; }
    // The picture's path relative to the extraction folder, "/" between folder and name.
    const std::string& file(std::size_t picture) const { return files_.at(picture); }
    // Whether a build names the picture's frame as stored.
    bool comesBack(std::size_t picture) const { return comesBack_.at(picture); }

private:
    std::string mask_;
    std::vector<std::string> files_;
    std::vector<bool> comesBack_;
};

// Whether a picture file is written as PNG: its extension says so, in any letter case.
bool isPngName(const std::string& file);

} // namespace spritel
