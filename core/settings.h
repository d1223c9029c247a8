#pragma once

#include <string>

namespace spritel {

// Every setting a build reads. Each field stands for one control of the main window (named in
// its comment), so the window, a DefList file and the command line fill the same value.
// Texts stay texts: they are checked only where the build reads them.
struct BuildSettings {
    int frameType = 0;              // ComboBox2 item: 0 row-segment, 1 and 3 raw, 2 block-segment; -1 none
    int defType = 2;                // ComboBox1 item: DEF type code 0x49 - item; -1 none
    int creatureType = -1;          // ComboBox3 item: -1 none .. 14 "own numbers"
    std::string defPath = "Temp.def"; // Edit3: the DEF file to write
    bool shadow = false;            // CB2: generate shadows
    bool border = false;            // CB3: border around checked frames (row-segment only)
    bool fixedSize = false;         // CB4: canvas size from width x height
    std::string width = "0";        // Edit1
    std::string height = "0";       // Edit2
    std::string nameMask;           // Edit4: frame name mask
    bool paletteCheck = false;      // CheckBox2: warn about frames with another palette
    bool offsetXOn = false;         // CB5
    bool offsetYOn = false;         // CB6
    std::string offsetX = "Auto";   // Edit5: manual X offset
    std::string offsetY = "Auto";   // Edit6: manual Y offset

    bool operator==(const BuildSettings&) const = default;
};

// Frame types (ComboBox2 items) and what they encode to.
enum class FrameFormat { Raw = 0, RowSegment = 1, BlockSegment = 3 };
inline constexpr int kFrameTypeCount = 4;
inline constexpr int kDefTypeCount = 10;
inline constexpr int kCreatureTypeMin = -1;
inline constexpr int kCreatureTypeMax = 14;

} // namespace spritel
