// DefList text: kind detection and both parsers on the same text.
#include "core/error.h"
#include "deflist/deflist.h"
#include "tests/fuzz/fuzz_support.h"

#include <string_view>

using namespace spritel;

// Each kind is parsed in its own try, so an Error from the plain parser still lets the settings
// parser see the same text. A Settings parse that succeeds without settings aborts, which
// libFuzzer reports.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)detectDefListKind(text);
    for (const DefListKind kind : {DefListKind::Plain, DefListKind::Settings}) {
        try {
            const DefListContent content = parseDefList(text, kind, "fuzz.h3l");
            if (kind == DefListKind::Settings && !content.settings)
                std::abort();
        } catch (const Error&) {
        }
    }
    return 0;
}
