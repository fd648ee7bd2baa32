/*
 * Builds, for each build, the command line, the old outputs to delete and the expected output,
 * from the compiler path and the project record. Every cl.exe line has the same start (the quoted
 * script, then " & cl.exe") and the same include options. The DLL and demo lines add link options
 * naming the support library's folder inside the project. Paths inside the lines are built with
 * InFolder, while the delete list and the output join location and name directly.
 */
#include "BuildCommandLines.h"

#include "ProtocolCodes.h"

namespace {

std::string Quoted(std::string_view path) { return "\"" + std::string(path) + "\""; }

// L, "\" and the file name: the path the command lines name.
std::string InFolder(const ProjectRecord& project, std::string_view file)
{
    return project.location + "\\" + std::string(file);
}

// What every cl.exe line starts with: the environment script, the compiler
// and the include folders.
std::string CompilerStart(std::string_view compilerPath)
{
    return Quoted(compilerPath) + " & cl.exe  ";
}

std::string IncludeOptions(const ProjectRecord& project)
{
    return "/MD /W3 /I \"./\" /I " + QuotedFolder(InFolder(project, "lib\\include\\")) + " /O2 ";
}

std::string LinkOptions(const ProjectRecord& project, std::string_view subsystem)
{
    return "  /link /nologo " + std::string(subsystem) + " /incremental:no /machine:I386  /LIBPATH:" +
           QuotedFolder(InFolder(project, "lib\\bin\\win32\\")) + " wendrelMTD.lib wsock32.lib";
}

}  // namespace

std::string QuotedFolder(std::string_view folder)
{
    // Trailing backslashes are dropped so that none stands before the closing quote, where the
    // argument rules would read it as escaping the quote. For location C:\P\, InFolder gives
    // C:\P\\lib\include\, which becomes "C:\P\\lib\include".
    while (!folder.empty() && folder.back() == '\\')
        folder.remove_suffix(1);
    return Quoted(folder);
}

BuildJob StaticLibraryJob(std::string_view compilerPath, const ProjectRecord& project)
{
    // One cl.exe /c compiles N_api.c to NS.obj, then lib.exe in the same chained line makes the
    // library from that object; the object is deleted beforehand along with the library.
    const std::string name = project.name.str();
    const std::string object = InFolder(project, name + "S.obj");
    BuildJob job;
    job.commandLine = CompilerStart(compilerPath) + "/c " + IncludeOptions(project) +
                      "/D \"WIN32\" /D\"_DEBUG\" /D\"_WINDOWS\" /D\"_LIB\"  /D\"MBCS\" /Fo" + Quoted(object) + " " +
                      Quoted(InFolder(project, name + "_api.c")) + "  & lib.exe " + Quoted(object) + " ";
    job.deletes = {project.location + name + "S.lib", project.location + name + "S.obj"};
    job.output = project.location + name + "S.lib";
    return job;
}

BuildJob DllJob(std::string_view compilerPath, const ProjectRecord& project)
{
    const std::string name = project.name.str();
    BuildJob job;
    job.commandLine = CompilerStart(compilerPath) + IncludeOptions(project) +
                      "/D \"WIN32\" /D\"_DEBUG\" /D\"_WINDOWS\" /D \"_USRDLL\" /D \"API_EXPORTS\"  /D\"MBCS\" /Fe" +
                      Quoted(InFolder(project, name + ".dll")) + " " + Quoted(InFolder(project, name + "_api.c")) +
                      LinkOptions(project, "/DLL /subsystem:windows");
    // The DLL build leaves the import library, the export file and the object beside the DLL, so
    // all four are cleared first.
    for (const char* extension : {".dll", ".lib", ".exp", "_api.obj"})
        job.deletes.push_back(project.location + name + extension);
    job.output = project.location + name + ".dll";
    return job;
}

BuildJob LibraryJob(std::string_view compilerPath, const ProjectRecord& project)
{
    // Any library_type other than LIBRARY_STATIC builds a DLL.
    return project.library_type == LIBRARY_STATIC ? StaticLibraryJob(compilerPath, project)
                                                  : DllJob(compilerPath, project);
}

BuildJob DemoJob(std::string_view compilerPath, const ProjectRecord& project)
{
    const std::string name = project.name.str();
    BuildJob job;
    job.commandLine = CompilerStart(compilerPath) + IncludeOptions(project) +
                      "/D \"WIN32\" /D\"_DEBUG\" /D\"_CONSOLE\"  /D\"MBCS\" /Fe" +
                      Quoted(InFolder(project, name + "_demo.exe")) + " " +
                      Quoted(InFolder(project, name + "_api.c")) + " " +
                      Quoted(InFolder(project, name + "_api_demo.c")) + LinkOptions(project, "/subsystem:console");
    job.deletes = {project.location + name + "_demo.exe"};
    job.output = project.location + name + "_demo.exe";
    return job;
}

std::string RunDemoCommandLine(const ProjectRecord& project)
{
    return Quoted(InFolder(project, project.name.str() + "_demo.exe"));
}
