// cl.exe: the stand-in of the command-line compiler for the build commands.
#include "VcToolArguments.h"
#include "WineHost.h"

// The command line is split by the standard rules, with no wildcard expansion.
int _dowildcard = 0;

int main(int argc, char** argv)
{
    WineToolPaths paths;
    ToolSettings settings{LANTROVE_HOST_COMPILER, LANTROVE_HOST_ARCHIVER};
    return RunToolCommand("cl", CompilerCommand({argv + 1, argv + argc}, paths, settings));
}
