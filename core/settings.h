#pragma once

#include "core/error.h"
#include "core/type_items.h"

#include <cstddef>
#include <string>

namespace spritel {

// Every setting a build reads. Each field stands for one control of the main window, so the
// window, a DefList file and the command line fill the same value. Texts stay texts: they are
// checked only where the build reads them.
struct BuildSettings {
    int frameType = itemNumber(FrameType::Interface); // FrameType item; -1 none chosen
    int defType = itemNumber(DefType::Interface);     // DefType item; -1 none chosen
    int creatureType = itemNumber(CreatureType::None); // CreatureType item
    std::string defPath = "Temp.def"; // the DEF file to write
    bool shadow = false;            // generate shadows
    bool border = false;            // border around checked frames (row-segment only)
    bool fixedSize = false;         // canvas size from width x height
    std::string width = "0";        // canvas width
    std::string height = "0";       // canvas height
    std::string nameMask;           // frame name mask
    bool paletteCheck = false;      // warn about frames with another palette
    bool offsetXOn = false;         // manual X offset on
    bool offsetYOn = false;         // manual Y offset on
    std::string offsetX = "Auto";   // manual X offset
    std::string offsetY = "Auto";   // manual Y offset

    bool operator==(const BuildSettings&) const = default;
};


// The settings one by one, in the order a DefList's settings block stores them.
enum class Setting {
    FrameType,
    DefType,
    DefPath,
    Shadow,
    Border,
    FixedSize,
    Width,
    Height,
    NameMask,
    CreatureType,
    PaletteCheck,
    OffsetXOn,
    OffsetYOn,
    OffsetX,
    OffsetY,
};
inline constexpr std::size_t kSettingCount = 15;

// A setting that a build cannot use; the message says what is wrong with it, and whoever shows
// it adds where the setting came from (a DefList line, an option, a control).
class SettingError : public Error {
public:
    SettingError(Setting setting, const std::string& what) : Error(what), setting_(setting) {}
    Setting setting() const { return setting_; }

private:
    Setting setting_;
};

} // namespace spritel
