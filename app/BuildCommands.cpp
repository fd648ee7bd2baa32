/*
 * Carries out the Build menu's commands through the frame's CommandHost, the file operations, the
 * output pane and the tool launcher. A compile checks the compiler path, clears the old outputs
 * and starts the tools hidden. m_bBuilding stays set until the launcher's completion callback
 * reports, and the pane text then comes from BuildOutcomeText. Makefile generation writes into the
 * shared g_MakefileBuffer, saves it beside the project and copies the rules file there.
 */
#include "BuildCommands.h"

#include "ApiGenerator.h"
#include "CommandHost.h"
#include "FileOperations.h"
#include "MakefileWriter.h"
#include "OutputPane.h"

const char kNoCompilerPathMessage[] = "vc++ file vcvars32.bat must be located before compile! ";

namespace {

const char kStartCompiling[] = "Start Compiling...\r\n";
const char kStartMakefile[] = "Start Generating Makefile...\r\n";

}  // namespace

std::string BuildOutcomeText(const ToolOutcome& outcome, const std::string& outputFile, bool outputMade)
{
    // The checks run in order: not started, then a non-zero exit, then a missing output file, so a
    // zero exit alone never counts as success.
    if (!outcome.started)
        return "Compile failed: the build tools could not be started.\r\n" + outcome.output;
    if (outcome.exitCode != 0)
        return "Compile failed: the build tools ended with exit code " + std::to_string(outcome.exitCode) +
               ".\r\n" + outcome.output;
    if (!outputMade)
        return "Compile failed: the build tools did not make " + outputFile + ".\r\n" + outcome.output;
    return "Successfully Compiled";
}

bool BuildCommands::CheckCompilerPath()
{
    if (!m_host.CompilerPath().empty())
        return true;
    m_host.ShowError(kNoCompilerPathMessage);
    return false;
}

bool BuildCommands::DeleteOldOutputs(const BuildJob& job)
{
    for (const std::string& path : job.deletes)
        if (!m_files.RemoveFile(path))
        {
            m_output.SetText("Compile failed: " + m_files.LastError() + "\r\n");
            return false;
        }
    return true;
}

void BuildCommands::StartBuild(const BuildJob& job, const std::string& folder)
{
    m_output.SetText(kStartCompiling);
    std::string outputFile = job.output;
    // The callback holds its own copy of the output path and clears m_bBuilding before reporting.
    // m_bBuilding is true only when the launcher accepted the job, which is what keeps a second
    // build from starting.
    m_bBuilding = m_tools.StartHidden(job.commandLine, folder, [this, outputFile](const ToolOutcome& outcome) {
        m_bBuilding = false;
        m_output.SetText(BuildOutcomeText(outcome, outputFile, m_files.FileExists(outputFile)));
    });
    // A launch that failed is reported at once as not started, using a default ToolOutcome.
    if (!m_bBuilding)
        m_output.SetText(BuildOutcomeText(ToolOutcome{}, outputFile, false));
}

void BuildCommands::OnBuildCompile()
{
    ProjectRecord* project = m_host.CurrentProject();
    if (!project || m_bBuilding || !CheckCompilerPath())
        return;
    m_host.SaveCurrentProject();
    BuildJob job = LibraryJob(m_host.CompilerPath(), *project);
    // Nothing starts if an old output couldn't be deleted; the pane already says why.
    if (DeleteOldOutputs(job))
        StartBuild(job, project->location);
}

void BuildCommands::OnBuildCompileDemo()
{
    ProjectRecord* project = m_host.CurrentProject();
    if (!project || m_bBuilding || !CheckCompilerPath())
        return;
    BuildJob job = DemoJob(m_host.CompilerPath(), *project);
    if (!DeleteOldOutputs(job))
        return;
    m_host.SaveCurrentProject();
    StartBuild(job, project->location);
}

void BuildCommands::OnBuildRunDemo()
{
    ProjectRecord* project = m_host.CurrentProject();
    if (!project || m_tools.StartShown(RunDemoCommandLine(*project), project->location))
        return;
    m_output.SetText("Run Demo failed: " + project->location + project->name.str() +
                     "_demo.exe could not be started.\r\n");
}

void BuildCommands::OnBuildGenerateMakefile()
{
    ProjectRecord* project = m_host.CurrentProject();
    if (!project)
        return;
    m_output.SetText(kStartMakefile);
    // The buffer is shared and cleared first, so no text from an earlier project can remain; an
    // overflowed buffer is reported and never written to disk.
    g_MakefileBuffer.Clear();
    WriteMakefileText(g_MakefileBuffer, *project);
    if (g_MakefileBuffer.Overflowed())
    {
        m_output.AppendText(GenerationResultText(GENERATION_BUFFER_FULL));
        return;
    }
    const std::string makefile = ChildPath(project->location, "Makefile");
    if (!m_files.WriteWholeFile(makefile, g_MakefileBuffer.View()))
    {
        m_host.ShowError(m_files.LastError());
        return;
    }
    m_output.SetText(std::string(kStartMakefile) + project->location + "Makefile Successfully be Generated.");
    const std::string rules = ChildPath(ChildPath(m_host.ProgramFolder(), "make"), "Make.rules");
    // A failed copy leaves the Makefile written and appends the error to the success text.
    if (!m_files.CopyFileOver(rules, ChildPath(project->location, "Make.rules")))
        m_output.AppendText("\r\nError:" + m_files.LastError() + "\r\n");
}

std::string CopySupportLibrary(FileOperations& files, const std::string& programFolder,
                               const std::string& projectFolder)
{
    if (files.CopyFolder(ChildPath(programFolder, "lib"), ChildPath(projectFolder, "lib")))
        return "";
    return files.LastError();
}
