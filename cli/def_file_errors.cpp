/*
 * Rethrows the exception being handled to sort it by type; DecodeError is caught ahead of
 * std::exception, which would otherwise take it and lose the byte offset.
 */
#include "cli/def_file_errors.h"

#include "cli/diagnostics.h"
#include "cli/exit_codes.h"
#include "core/error.h"

namespace spritel::cli {

int reportDefFileError(Console& console, const std::string& name)
{
    try {
        // Outside a catch block this would end the program through std::terminate().
        throw;
    } catch (const DecodeError& e) {
        console.err << errorLine(name + ": byte offset " + std::to_string(e.offset()) + ": " + e.what(), console.errColour);
    } catch (const std::exception& e) {
        console.err << errorLine(failureMessage(e, name), console.errColour);
    }
    return kExitError;
}

} // namespace spritel::cli
