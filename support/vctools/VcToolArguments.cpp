/*
 * Translates a Microsoft compiler or librarian command line into one gcc-style command for a host
 * compiler or archiver. CompilerCommand runs ReadCompilerOptions, which fills a CompilerOptions
 * and passes every argument after /link to ReadLinkerOption. It then chooses the output name and
 * builds argv in fixed groups: flags, includes, -o and output, inputs, and for a link the DLL or
 * subsystem flags, library folders and libraries. Every Windows path goes through
 * ToolPaths::HostPath by way of AddHostPath, and the first path that cannot be reached makes the
 * whole result a Failed command that carries only the error. LibrarianCommand builds an archiver
 * call the same way.
 */
#include "VcToolArguments.h"

#include <algorithm>
#include <cctype>

namespace {

// Lowers letters byte by byte; the unsigned char cast keeps tolower defined for bytes above 127.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Only the text is lowered, so the prefix must already be lower case, as in every call here;
// EndsWith has the same rule for its suffix.
bool StartsWith(const std::string& text, const char* prefix)
{
    return Lower(text).rfind(prefix, 0) == 0;
}

bool EndsWith(const std::string& text, const char* suffix)
{
    std::string lower = Lower(text);
    std::string end = suffix;
    return lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
}

// Both / and - start an option.
bool IsOption(const std::string& arg) { return !arg.empty() && (arg[0] == '/' || arg[0] == '-'); }

// The path with its extension replaced.
std::string WithExtension(const std::string& path, const char* extension)
{
    // A dot before the last separator belongs to a folder name: for C:\a.b\file the extension is
    // appended, giving C:\a.b\file.obj, instead of cutting at a.b.
    std::size_t slash = path.find_last_of("\\/:");
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = path.size();
    return path.substr(0, dot) + extension;
}

// The file name of a path with its extension replaced: in the current folder.
std::string FileNameWithExtension(const std::string& path, const char* extension)
{
    // For src\main.c with .obj this gives main.obj, so a default output lands in the current
    // folder.
    std::size_t slash = path.find_last_of("\\/:");
    return WithExtension(slash == std::string::npos ? path : path.substr(slash + 1), extension);
}

std::string JoinWindows(const std::string& folder, const std::string& name)
{
    // Adds a backslash only when the folder does not already end in a separator; an empty folder
    // leaves the name relative.
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/')
        return folder + name;
    return folder + "\\" + name;
}

// Everything the compiler arguments select, gathered before any command is built, so that the host
// command is built in a fixed order of groups whatever the order of the options.
struct CompilerOptions
{
    // Set by /c: compile to an object and skip the link.
    bool compileOnly = false;
    bool dll = false;
    bool windowsSubsystem = false;
    std::vector<std::string> flags;  // -O2, -Wall, -D...
    std::vector<std::string> includes;
    std::vector<std::string> inputs;
    // Folders from /LIBPATH:, passed on as -L and also searched by InLibraryPath.
    std::vector<std::string> libraryPaths;
    // Library file names, each ending in .lib.
    std::vector<std::string> libraries;
    std::string objectOutput;  // /Fo
    std::string linkOutput;    // /Fe or /OUT:
};

// Reads the value of an option that takes one: the rest of the argument, or
// the next argument when the rest is empty.
bool OptionValue(const std::vector<std::string>& args, std::size_t& i, std::size_t nameLength, std::string& value)
{
    // Attached form: for /Iinc with nameLength 2 the value is inc. For /I inc the next argument is
    // taken and i moves past it.
    if (args[i].size() > nameLength)
    {
        value = args[i].substr(nameLength);
        return true;
    }
    // A value missing at the end of the arguments is reported as an error by the caller.
    if (i + 1 >= args.size())
        return false;
    value = args[++i];
    return true;
}

// Reads one argument after /link. Plain arguments are sorted by extension into libraries or link
// inputs, and option names match in any case. Returns an error text, or an empty one when the
// argument was understood.
std::string ReadLinkerOption(const std::string& arg, CompilerOptions& options)
{
    std::string lower = Lower(arg);
    if (!IsOption(arg))
    {
        if (EndsWith(arg, ".lib"))
            options.libraries.push_back(arg);
        else if (EndsWith(arg, ".obj") || EndsWith(arg, ".o"))
            options.inputs.push_back(arg);
        else
            return "unknown linker input " + arg;
        return "";
    }
    // name drops the option character. The offsets 5 and 9 skip /out: and /libpath: in arg, so the
    // value keeps its case; 10 skips subsystem: in name.
    std::string name = lower.substr(1);
    if (name == "dll")
        options.dll = true;
    else if (StartsWith(name, "out:"))
        options.linkOutput = arg.substr(5);
    else if (StartsWith(name, "libpath:"))
        options.libraryPaths.push_back(arg.substr(9));
    else if (StartsWith(name, "subsystem:"))
        options.windowsSubsystem = StartsWith(name.substr(10), "windows");
    else if (name != "nologo" && name != "debug" && !StartsWith(name, "incremental:") && !StartsWith(name, "machine:"))
        return "unknown linker option " + arg;
    return "";
}

// Walks the compiler arguments once; after /link, every remaining argument is a linker argument.
// Compiler option names are case-sensitive except /link, /Fo and /Fe. Returns the first error
// text, or an empty one.
std::string ReadCompilerOptions(const std::vector<std::string>& args, CompilerOptions& options)
{
    bool linking = false;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if (linking)
        {
            std::string error = ReadLinkerOption(arg, options);
            if (!error.empty())
                return error;
            continue;
        }
        // Plain arguments before /link are inputs whatever their extension, so sources and objects
        // both go to the compiler.
        if (!IsOption(arg))
        {
            options.inputs.push_back(arg);
            continue;
        }
        // name keeps its case. arg.substr(3) below skips the option character and Fo or Fe, and
        // only the attached form is read: /Foout\x.obj gives out\x.obj.
        std::string name = arg.substr(1);
        std::string value;
        if (name == "c")
            options.compileOnly = true;
        else if (Lower(name) == "link")
            linking = true;
        else if (name == "MD" || name == "MT" || name == "MDd" || name == "MTd" || name == "nologo")
            continue;
        else if (name == "O1" || name == "O2" || name == "Ox")
            options.flags.push_back("-O2");
        else if (name == "Od")
            options.flags.push_back("-O0");
        else if (name.size() == 2 && name[0] == 'W' && name[1] >= '0' && name[1] <= '4')
        {
            // /W3 and /W4 become -Wall; /W0 to /W2 add nothing.
            if (name[1] >= '3')
                options.flags.push_back("-Wall");
        }
        else if (name[0] == 'I')
        {
            // Both /Iinc and /I inc are accepted; the length 2 counts the option character and the
            // I.
            if (!OptionValue(args, i, 2, value))
                return "/I needs a folder";
            options.includes.push_back(value);
        }
        else if (name[0] == 'D')
        {
            if (!OptionValue(args, i, 2, value))
                return "/D needs a name";
            options.flags.push_back("-D" + value);
        }
        else if (StartsWith(name, "fo"))
            options.objectOutput = arg.substr(3);
        else if (StartsWith(name, "fe"))
            options.linkOutput = arg.substr(3);
        else
            return "unknown option " + arg;
    }
    return "";
}

// Adds the host form of a path, or records why it cannot be reached.
bool AddHostPath(ToolPaths& paths, const std::string& prefix, const std::string& path, HostCommand& command)
{
    std::string host = paths.HostPath(path);
    if (host.empty())
    {
        command.error = "can not reach " + path;
        return false;
    }
    command.argv.push_back(prefix + host);
    return true;
}

// Looks for the library file itself in each /LIBPATH: folder in turn, checking on the Windows side
// through ToolPaths.
bool InLibraryPath(ToolPaths& paths, const CompilerOptions& options, const std::string& library)
{
    for (const std::string& folder : options.libraryPaths)
        if (paths.FileExists(JoinWindows(folder, library)))
            return true;
    return false;
}

// An error result with an empty argv, as HostCommand requires.
HostCommand Failed(std::string error)
{
    HostCommand command;
    command.error = std::move(error);
    return command;
}

}  // namespace

// Checks come first: the options must parse, there must be an input, and /Fo with /c is allowed
// only for a single source, since one object name cannot serve several.
HostCommand CompilerCommand(const std::vector<std::string>& args, ToolPaths& paths, const ToolSettings& settings)
{
    CompilerOptions options;
    std::string error = ReadCompilerOptions(args, options);
    if (!error.empty())
        return Failed(error);
    if (options.inputs.empty())
        return Failed("no source file");
    if (options.compileOnly && options.inputs.size() != 1 && !options.objectOutput.empty())
        return Failed("/Fo names one object for one source file");

    HostCommand command;
    command.argv.push_back(settings.compiler);
    // With /c the output is /Fo, or else the first input's file name with .obj, so /c src\a.c
    // gives a.obj. When linking it is whichever of /Fe or /OUT: came last, or else the first
    // input's file name with .dll or .exe.
    if (options.compileOnly)
        command.output = options.objectOutput.empty() ? FileNameWithExtension(options.inputs.front(), ".obj")
                                                      : options.objectOutput;
    else if (!options.linkOutput.empty())
        command.output = options.linkOutput;
    else
        command.output = FileNameWithExtension(options.inputs.front(), options.dll ? ".dll" : ".exe");

    if (options.compileOnly)
        command.argv.push_back("-c");
    command.argv.insert(command.argv.end(), options.flags.begin(), options.flags.end());
    for (const std::string& folder : options.includes)
        if (!AddHostPath(paths, "-I", folder, command))
            return Failed(command.error);
    command.argv.push_back("-o");
    if (!AddHostPath(paths, "", command.output, command))
        return Failed(command.error);
    for (const std::string& input : options.inputs)
        if (!AddHostPath(paths, "", input, command))
            return Failed(command.error);
    // A compile stops here, with no link flags or libraries.
    if (options.compileOnly)
        return command;

    if (options.dll)
    {
        command.argv.push_back("-shared");
        // The import library is the DLL's path with .lib: out\x.dll gives out\x.lib.
        if (!AddHostPath(paths, "-Wl,--out-implib,", WithExtension(command.output, ".lib"), command))
            return Failed(command.error);
    }
    else if (options.windowsSubsystem)
        command.argv.push_back("-mwindows");
    for (const std::string& folder : options.libraryPaths)
        if (!AddHostPath(paths, "-L", folder, command))
            return Failed(command.error);
    for (const std::string& library : options.libraries)
    {
        // A library file found in a /LIBPATH: folder is linked by its exact file name with -l:.
        // Otherwise its .lib ending is cut off, so ws2_32.lib becomes -lws2_32 and the linker's
        // own search finds it.
        if (InLibraryPath(paths, options, library))
            command.argv.push_back("-l:" + library);
        else
            command.argv.push_back("-l" + library.substr(0, library.size() - 4));
        // wsock32 forwards to ws2_32 on Windows; the cross compiler's
        // wsock32 lacks the newer socket calls.
        if (Lower(library) == "wsock32.lib")
            command.argv.push_back("-lws2_32");
    }
    // Programs that need no runtime DLLs beside them.
    command.argv.push_back("-static");
    return command;
}

HostCommand LibrarianCommand(const std::vector<std::string>& args, ToolPaths& paths, const ToolSettings& settings)
{
    std::vector<std::string> objects;
    std::string output;
    for (const std::string& arg : args)
    {
        std::string lower = Lower(arg);
        if (!IsOption(arg))
            objects.push_back(arg);
        else if (StartsWith(lower, "/out:") || StartsWith(lower, "-out:"))
            output = arg.substr(5);
        else if (lower.substr(1) != "nologo" && !StartsWith(lower.substr(1), "machine:"))
            return Failed("unknown option " + arg);
    }
    if (objects.empty())
        return Failed("no object file");
    HostCommand command;
    command.output = output.empty() ? WithExtension(objects.front(), ".lib") : output;
    // rcs makes ar replace or insert the members, create the archive if it is missing, and write
    // its symbol index.
    command.argv = {settings.archiver, "rcs"};
    if (!AddHostPath(paths, "", command.output, command))
        return Failed(command.error);
    for (const std::string& object : objects)
        if (!AddHostPath(paths, "", object, command))
            return Failed(command.error);
    return command;
}
