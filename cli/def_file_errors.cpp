#include "cli/def_file_errors.h"

#include "cli/exit_codes.h"
#include "core/error.h"

namespace spritel::cli {

int reportDefFileError(Console& console, const std::string& name)
{
    try {
        throw;
    } catch (const DecodeError& e) {
        console.err << "spritel: error: " << name << ": byte offset " << e.offset() << ": " << e.what() << '\n';
    } catch (const Error& e) { // names the file already
        console.err << "spritel: error: " << e.what() << '\n';
    } catch (const std::exception& e) {
        console.err << "spritel: error: " << name << ": " << e.what() << '\n';
    }
    return kExitError;
}

} // namespace spritel::cli
