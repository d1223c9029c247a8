#pragma once

#include "decode/def_reader.h"

#include <string>

namespace spritel::cli {

// A frame name as printable text (core/group_names.h).
using spritel::frameNameText;

// What `spritel inspect` prints about a checked DEF file called `name`: the header, then each
// group with its number and, per frame, name, record offset, format, canvas and box sizes,
// margins and data size, and under it a line "    note: TEXT" for each thing the record does
// otherwise than our encoders (decode/record_notes.h).
std::string defReportText(const DefOutline& info, const std::string& name);

// The same as one JSON object; frame names as cli/json_text.h's jsonNameString() writes them,
// each frame's notes as an array of those texts ("notes": [] for a record as ours).
std::string defReportJson(const DefOutline& info, const std::string& name);

} // namespace spritel::cli
