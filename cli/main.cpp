#include "cli/command_line.h"
#include "core/output_file.h"

int main(int argc, char** argv)
{
    // An interrupted build leaves no temporary file behind.
    spritel::removeStagedFilesOnSignals();
    auto console = spritel::cli::processConsole();
    return spritel::cli::runSpritel(argc, argv, console);
}
