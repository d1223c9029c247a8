#pragma once

#include "core/frame_list.h"
#include "core/settings.h"

#include <string>

namespace spritel::test {

// The example project of the DefList format: walk1, walk2 | stand1 |, numbers 0 and 1, the
// settings of a creature build with a fixed 450 x 400 canvas.
inline FrameList exampleList()
{
    FrameList list;
    list.setEntries({"C:\\art\\walk1.bmp", "C:\\art\\walk2.bmp", kSeparatorText, "C:\\art\\stand1.bmp",
                     kSeparatorText});
    list.setGroupNumber(0, 0);
    list.setGroupNumber(1, 1);
    return list;
}

inline BuildSettings exampleSettings()
{
    BuildSettings s;
    s.frameType = 0;
    s.defType = 7;
    s.defPath = "Temp.def";
    s.shadow = true;
    s.border = true;
    s.fixedSize = true;
    s.width = "450";
    s.height = "400";
    s.nameMask = "";
    s.creatureType = 14;
    return s;
}

inline const std::string kExampleText =
    "0\r\n7\r\nTemp.def\r\nTRUE\r\nTRUE\r\nTRUE\r\n450\r\n400\r\n\r\n14\r\nFALSE\r\nFALSE\r\nFALSE\r\n"
    "Auto\r\nAuto\r\n"
    "C:\\art\\walk1.bmp\r\n"
    "C:\\art\\walk2.bmp  0+\r\n"
    "C:\\art\\stand1.bmp  1+\r\n";

} // namespace spritel::test
