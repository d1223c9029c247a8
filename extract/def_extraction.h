#pragma once

#include "core/limits.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace spritel {

enum class PictureFormat { Bmp, Png };

struct ExtractionOptions {
    PictureFormat format = PictureFormat::Bmp;
    bool replaceExisting = false; // replace files already standing under the outputs' names
    bool picturesOnly = false;    // pictures and a listing, no project, whatever the DEF is
    // Pictures of more pixels are refused before anything is written (as past the readers'
    // limit, which a larger value does not lift): for a caller that takes less, a fuzzer say.
    std::uint64_t maxPicturePixels = kMaxPicturePixels;
};

struct ExtractionResult {
    std::filesystem::path project;    // FOLDER/NAME.h3l, the DefList that rebuilds the DEF
    std::size_t pictures = 0;         // frame pictures written (shared records once)
    std::size_t entries = 0;          // frame entries listed in the project
    bool sharesRecords = false;       // some entries point at one record
    std::string rebuildCommand;       // the `spritel build` command that rebuilds the DEF
    // Frame names (as stored, up to their first zero byte) that a rebuild cannot give back: the
    // picture's file name does not lead to them (unsafe characters, a clash, a name that is not
    // "<file name stem>.pcx").
    std::vector<std::string> changedNames;
    // Why building the project gives other bytes than the DEF ("frame 3 (walk01.bmp): ..."); empty
    // when it gives the same file byte for byte (with --share-frames where sharesRecords).
    std::vector<std::string> rebuildDifferences;

    // Pictures only: a DEF that no project can express (or when asked for) is written as its
    // records' pictures and FOLDER/NAME.txt, a listing of its groups, numbers, names and offsets.
    bool picturesOnly = false;
    std::string picturesOnlyReason;   // what a project cannot express; empty when asked for
    std::filesystem::path listing;    // FOLDER/NAME.txt
};

// Takes the DEF file `def` apart into `folder`: every distinct frame record as an 8-bit picture on
// its full canvas (the DEF's palette, index 0 where nothing is stored, the record's margins
// restored), named after its frame name (made safe for file systems, clashes get a suffix), and
// FOLDER/NAME.h3l, a DefList with a settings block whose settings rebuild the DEF. All files
// appear together or none does. A damaged DEF throws DecodeError with the byte offset of its
// first fault; other failures throw Error naming the file.
//
// The names come from the DEF, so a file already standing under one of them is not the
// extraction's: unless `replaceExisting`, it is refused with OutputExistsError before anything is
// written; with it, a regular file is replaced and a symbolic link is replaced itself, never its
// target. No output may be the DEF file itself. Pictures are decoded, written and closed one at
// a time, so memory holds one picture whatever the DEF's size.
//
// Each picture is the record's full canvas (fullWidth x fullHeight) with the stored box at its
// margins. Box pixels left of or above the canvas (negative margins) are cut off; when box pixels
// other than index 0 lie right of or below the canvas, the picture grows to hold them. Entries
// that point at one record under one name share one picture; one record listed under several
// names gets a picture per name, so that the names come back.
ExtractionResult extractDef(const std::filesystem::path& def, const std::filesystem::path& folder,
                            const ExtractionOptions& options = {});

} // namespace spritel
