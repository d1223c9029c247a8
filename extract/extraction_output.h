#pragma once

#include "core/bitmap.h"
#include "core/bytes.h"
#include "core/output_file.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace spritel {

// The files one extraction writes into its folder, changed together: the pictures (some in
// numbered subfolders) and one text file last. Every name is checked before anything is written:
// none may be the DEF it reads, none may stand in the folder unless `existing` allows replacing,
// and a subfolder must be a folder of its own, never a link that would lead the pictures
// elsewhere. Subfolders it made are removed again when the extraction fails.
class ExtractionOutput {
public:
    ExtractionOutput(const std::filesystem::path& folder, const std::filesystem::path& def, ExistingFile existing,
                     const std::vector<std::string>& pictures, const std::filesystem::path& text);
    ExtractionOutput(const ExtractionOutput&) = delete;
    ExtractionOutput& operator=(const ExtractionOutput&) = delete;
    ~ExtractionOutput();

    // The next picture, in the order of the names given: written and closed at once, so memory
    // holds one picture at a time. The file's extension chooses PNG or BMP.
    void addPicture(const Bitmap& picture) { addPictureFile(pictureFile(staged_.size(), picture)); }
    // What addPicture() does in two steps, for pictures made on other threads: the file's bytes of
    // picture `index` (safe on any thread), then the next picture's file from them.
    Bytes pictureFile(std::size_t index, const Bitmap& picture) const;
    void addPictureFile(std::span<const std::uint8_t> file);
    // Writes the text file and puts every file in place together.
    void commit(const std::string& text);

private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> outputs_; // the pictures, then the text file
    ExistingFile existing_;
    StagedFiles staged_;
    std::vector<std::filesystem::path> madeFolders_;
    bool committed_ = false;
};

} // namespace spritel
