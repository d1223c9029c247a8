// DEF files from bytes: the container with every frame record it points at, and the same bytes
// as one frame record on their own.
#include "core/error.h"
#include "decode/def_reader.h"
#include "decode/frame_decode.h"
#include "tests/fuzz/fuzz_support.h"

using namespace spritel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::bytes(data, size);
    try {
        const DefFileInfo def = parseDef(file);
        (void)defPalette(def);
        for (const auto& group : def.groups)
            for (const auto offset : group.offsets)
                if (recordAt(def, offset) == nullptr)
                    std::abort(); // parseDef promises every offset starts a record
    } catch (const DecodeError&) {
    }
    try {
        const DecodedFrame frame = decodeFrameRecord(file);
        if (frame.recordSize > size)
            std::abort();
    } catch (const DecodeError&) {
    }
    return 0;
}
