/*
 * Reads the value of the thread count option.
 */
#include "cli/build_options.h"

#include "core/integer_text.h"

#include <stdexcept>

namespace spritel::cli {

unsigned parseThreadCount(std::string_view text)
{
    const auto value = parseInteger(text);
    // 0 is refused here, although 0 in BuildCommandOptions::threads stands for one thread per
    // core.
    if (!value || *value < 1 || static_cast<unsigned>(*value) > kMaxThreads)
        throw std::invalid_argument("'" + std::string(text) + "' is not a thread count: give a whole number from 1 to "
                                    + std::to_string(kMaxThreads));
    return static_cast<unsigned>(*value);
}

} // namespace spritel::cli
