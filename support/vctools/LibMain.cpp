// lib.exe: the stand-in of the command-line librarian for the build commands.
#include "VcToolArguments.h"
#include "WineHost.h"

#include <windows.h>

int _dowildcard = 0;

int main(int argc, char** argv)
{
    WineToolPaths paths;
    ToolSettings settings{LANTROVE_HOST_COMPILER, LANTROVE_HOST_ARCHIVER};
    HostCommand command = LibrarianCommand({argv + 1, argv + argc}, paths, settings);
    // A fresh library: the archiver would keep the members of an old one.
    if (command.error.empty() && !DeleteFileA(command.output.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        command.error = "can not replace " + command.output;
    return RunToolCommand("lib", command);
}
