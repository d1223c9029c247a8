#pragma once

#include "cli/console.h"
#include "preview/contact_sheet.h"

#include <cstdint>
#include <filesystem>

namespace spritel::cli {

struct PreviewCommandOptions {
    std::filesystem::path def;
    std::uint32_t group = 0;       // the group's number, as `spritel inspect` shows it
    bool sheet = false;            // every group on one PNG instead of one group as a GIF
    std::int32_t sheetWidth = kDefaultSheetWidth; // the sheet's rows wrap before they pass this
    std::filesystem::path output;
    double fps = 10;
};

// `spritel preview`: writes one group of a DEF file as an animated GIF on the DEF's canvas, so
// that an animation can be watched before it goes into the game, or a contact sheet of every
// group as a PNG.
int runPreviewCommand(const PreviewCommandOptions& options, Console& console);

} // namespace spritel::cli
