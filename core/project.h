#pragma once

#include "core/file_io.h"
#include "core/frame_list.h"
#include "core/settings.h"

#include <filesystem>
#include <string>

namespace spritel {

// How frames that are not 8-bit pictures come to the project's palette, and how palettes that
// differ are reported. None of it is saved in a DefList.
struct ColourSettings {
    std::filesystem::path paletteFile; // true-colour frames are mapped onto this file's palette
    bool quantize = false;             // ... or onto one made from all of them together
    bool dither = false;               // error diffusion while mapping
    bool shadowFromAlpha = false;      // dark half-transparent pixels become the shadow index
    bool warnAboutPalettes = false;    // report frames whose palette differs, without stopping
    // Aseprite layers named `shadow` and `border` give the shadow and the border mark instead of
    // being drawn.
    bool roleLayers = true;
};

// How the DEF file is laid out, beyond what the settings say. Not saved in a DefList.
struct BuildOptions {
    // Frames whose encoded records are byte for byte the same share one record: the group
    // blocks point at its first copy. Off, every frame entry gets a record of its own.
    bool shareIdenticalRecords = false;
    // Threads that read and encode frames; 0 takes one per core. The DEF is the same for any count.
    unsigned threads = 0;
};

// How a DefList file's text is written: UTF-8, or Windows-1250 (the single-byte code page of the
// system DefLists come from).
enum class TextEncoding { Utf8, Windows1250 };

// What a build compiles and what a DefList file saves: the frame list (with its check marks and
// group-number table), the settings, and the folder that relative paths are taken from.
struct Project {
    FrameList frames;
    BuildSettings settings;
    ColourSettings colours;
    BuildOptions options;
    // Relative frame entries and a relative DEF path resolve against this folder: the DefList's
    // folder once the project has one, else empty (the current directory).
    std::filesystem::path folder;
    // The DefList file the project was loaded from or saved to; empty when it has none.
    std::filesystem::path file;
    // The encoding that file was read in: a save writes it back the same way where it can.
    TextEncoding fileEncoding = TextEncoding::Utf8;

    // The file an entry's text or the DEF path names.
    std::filesystem::path resolve(const std::string& text) const { return folder / pathFromText(text); }
};

// Gives the project a new folder while its relative frame entries and relative DEF path keep
// naming the same files: each is rewritten relative to `newFolder` (absolute when the two share
// no root). Absolute paths and separator entries stay as they are; nothing changes when the
// folder stays the same.
void moveProjectFolder(Project& project, const std::filesystem::path& newFolder);

// The entry text for a frame file added to the project: relative to the project's folder once the
// project has a DefList, so that the DefList and its frames can be moved and shared together
// (absolute when the two share no root); the path as given while there is no DefList.
std::string frameEntryText(const Project& project, const std::filesystem::path& file);

} // namespace spritel
