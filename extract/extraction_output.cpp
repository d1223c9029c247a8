/*
 * Stages an extraction's files and puts them in place in one commit. The constructor lists the
 * output paths, checks them and makes the folders; pictures must then be added in the order of
 * their names, because the number of staged files picks the next path. commit() adds the text file
 * and finishes, while destruction without it discards what was staged and removes the subfolders
 * made.
 */
#include "extract/extraction_output.h"

#include "core/error.h"
#include "core/file_io.h"
#include "core/png_writer.h"
#include "extract/picture_names.h"

#include <set>
#include <system_error>

namespace spritel {

namespace {

// The subfolders the pictures' names lead into ("2" of "2/stand01.bmp").
std::set<std::filesystem::path> subfoldersOf(const std::vector<std::string>& pictures)
{
    std::set<std::filesystem::path> folders;
    for (const auto& picture : pictures) {
        const auto cut = picture.rfind('/');
        if (cut != std::string::npos)
            folders.insert(pathFromText(picture.substr(0, cut)));
    }
    return folders;
}

} // namespace

ExtractionOutput::ExtractionOutput(const std::filesystem::path& folder, const std::filesystem::path& def,
                                   ExistingFile existing, const std::vector<std::string>& pictures,
                                   const std::filesystem::path& text)
    : folder_(folder)
    , existing_(existing)
    , staged_(pictures.size() + 1)
{
    const auto subfolders = subfoldersOf(pictures);
    for (const auto& subfolder : subfolders) {
        std::error_code error;
        // symlink_status does not follow a link, so a link that leads to a folder is refused too.
        const auto status = std::filesystem::symlink_status(folder / subfolder, error);
        if (!error && status.type() != std::filesystem::file_type::directory)
            throw Error(displayPath(folder / subfolder) + ": is not a folder; extraction puts pictures whose names "
                        "clash into it (move it away or choose another output folder)");
    }
    for (const auto& picture : pictures)
        outputs_.push_back(folder / pathFromText(picture));
    // The text must stay last: commit() takes it from the back.
    outputs_.push_back(text);
    const CommandFile read[] = {{def, "the DEF file it reads"}};
    // Runs over all outputs before the first folder is made, so a refused name leaves the disk
    // unchanged.
    for (const auto& output : outputs_)
        refuseOutputNamedAfterInput({output, "an extracted file"}, read, existing);

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw Error(displayPath(folder) + ": cannot create the folder: " + error.message());
    for (const auto& subfolder : subfolders) {
        // Returns false without an error for a folder that already stands, so only those made here
        // are remembered for removal.
        if (std::filesystem::create_directory(folder / subfolder, error))
            madeFolders_.push_back(folder / subfolder);
        if (error)
            throw Error(displayPath(folder / subfolder) + ": cannot create the folder: " + error.message());
    }
}

ExtractionOutput::~ExtractionOutput()
{
    if (committed_)
        return;
    staged_.discard(); // temporary files go before their folders
    std::error_code ignored;
    for (const auto& made : madeFolders_)
        std::filesystem::remove(made, ignored); // only when empty
}

Bytes ExtractionOutput::pictureFile(std::size_t index, const Bitmap& picture) const
{
    // Reads only outputs_, which stays as the constructor left it, so other threads may call this
    // while files are being staged.
    return isPngName(displayPath(outputs_.at(index).filename())) ? encodePng(picture) : encodeBitmap(picture);
}

void ExtractionOutput::addPictureFile(std::span<const std::uint8_t> file)
{
    // With two files staged, the next goes to outputs_[2]. Adding more pictures than names would
    // reach the text file's path.
    staged_.add(outputs_.at(staged_.size()), existing_, file);
}

void ExtractionOutput::commit(const std::string& text)
{
    staged_.add(outputs_.back(), existing_, text);
    staged_.commit();
    // Set only once both steps have succeeded, so that a throw from either leaves the cleanup to
    // the destructor.
    committed_ = true;
}

} // namespace spritel
