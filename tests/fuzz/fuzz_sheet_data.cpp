// Sheet data (JSON) and frame references from text: whatever the text, the reader gives frames
// that are rectangles of at least one pixel and tags that stay among them, or an Error.
#include "core/error.h"
#include "core/frame_reference.h"
#include "core/sheet_data.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

using namespace spritel;

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto reference = parseFrameReference(text)) {
        check(!reference->file.empty() && reference->frame.has_value() != reference->cell.has_value());
        const std::string again = reference->frame ? frameReferenceText(reference->file, *reference->frame)
                                                   : frameReferenceText(reference->file, *reference->cell);
        check(parseFrameReference(again).has_value());
    }
    try {
        const SheetData sheet = parseSheetData(text, "fuzz");
        check(std::all_of(sheet.frames.begin(), sheet.frames.end(),
                          [](const PixelRect& r) { return r.x >= 0 && r.y >= 0 && r.width >= 1 && r.height >= 1; }));
        for (const auto& tag : sheet.tags)
            check(tag.from <= tag.to && tag.to < sheet.frames.size());
    } catch (const Error&) {
    }
    return 0;
}
