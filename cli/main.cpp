#include "cli/command_line.h"

int main(int argc, char** argv)
{
    auto console = spritel::cli::processConsole();
    return spritel::cli::runSpritel(argc, argv, console);
}
