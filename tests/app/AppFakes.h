#pragma once

#include "CommandHost.h"
#include "EditorTabs.h"
#include "FileOperations.h"
#include "OutputPane.h"
#include "ToolLauncher.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Stand-ins of the main frame's parts for the command tests. They share one
// journal, so a test compares the whole sequence of calls with a table.
using Journal = std::vector<std::string>;

class FakeOutput : public OutputPane
{
public:
    void SetText(std::string_view text) override { m_text = text; }
    void AppendText(std::string_view text) override { m_text += text; }
    std::string m_text;
};

class FakeHost : public CommandHost
{
public:
    explicit FakeHost(Journal& journal) : m_journal(journal) {}

    ProjectRecord* CurrentProject() override { return m_pCurrent; }
    std::vector<ProjectRecord*> Projects() override;
    void SaveCurrentProject() override { m_journal.push_back("save " + m_pCurrent->name.str()); }
    void WriteSolutionFile(const ProjectRecord& project) override
    {
        m_journal.push_back("write solution " + project.name.str());
    }
    void ShowError(const std::string& message) override { m_journal.push_back("error box: " + message); }
    std::string ProgramFolder() const override { return m_programFolder; }
    std::string CompilerPath() const override { return m_compilerPath; }

    // Adds a project to the solution; the first one becomes current.
    ProjectRecord& Add(const ProjectRecord& project);

    ProjectRecord* m_pCurrent = nullptr;
    std::string m_programFolder = "C:\\Program\\";
    std::string m_compilerPath = "C:\\VC\\bin\\vcvars32.bat";

private:
    Journal& m_journal;
    std::vector<std::unique_ptr<ProjectRecord>> m_projects;
};

// Records the edit control's operations with the tab's caption.
class FakeEditor : public EditorText
{
public:
    FakeEditor(Journal& journal, std::string caption) : m_journal(journal), m_caption(std::move(caption)) {}

    void SelectAll() override { m_journal.push_back(m_caption + ": select all"); }
    void DeleteSelection() override
    {
        m_journal.push_back(m_caption + ": delete selection");
        m_text.clear();
    }
    void InsertString(std::string_view text, int row, int column) override;
    void SetCurPos(int row, int column) override;
    void SetRedraw(bool redraw) override { m_journal.push_back(m_caption + (redraw ? ": redraw" : ": hold redraw")); }

    std::string m_text;

private:
    Journal& m_journal;
    std::string m_caption;
};

class FakeTabs : public EditorTabs
{
public:
    explicit FakeTabs(Journal& journal) : m_journal(journal) {}

    int GetItemCount() const override;
    std::string GetItemCaption(int index) const override;
    void SelectItem(int index) override;
    EditorText* GetItemEditor(int index) override;
    void RefreshItems() override { m_journal.push_back("refresh tabs"); }

    // Opens a tab; its editor starts with the text.
    FakeEditor& Open(const std::string& caption, const std::string& text = "old text");
    FakeEditor& Editor(int index) { return *m_editors[index]; }

private:
    Journal& m_journal;
    std::vector<std::string> m_captions;
    std::vector<std::unique_ptr<FakeEditor>> m_editors;
};

// Files as a map of path to content; paths listed in m_failing refuse every operation.
class FakeFiles : public FileOperations
{
public:
    explicit FakeFiles(Journal& journal) : m_journal(journal) {}

    bool FileExists(const std::string& path) override { return m_files.count(path) != 0; }
    bool RemoveFile(const std::string& path) override;
    bool CopyFileOver(const std::string& from, const std::string& to) override;
    bool CopyFolder(const std::string& from, const std::string& to) override;
    bool WriteWholeFile(const std::string& path, std::string_view text) override;
    std::string LastError() const override { return m_error; }

    std::map<std::string, std::string> m_files;
    std::set<std::string> m_failing;

private:
    bool Refuse(const std::string& path);

    Journal& m_journal;
    std::string m_error;
};

// Keeps each hidden run until the test ends it with an outcome.
class FakeLauncher : public ToolLauncher
{
public:
    explicit FakeLauncher(Journal& journal) : m_journal(journal) {}

    bool StartHidden(const std::string& commandLine, const std::string& folder, Done done) override;
    bool StartShown(const std::string& commandLine, const std::string& folder) override;
    // Ends the oldest running tool.
    void Finish(const ToolOutcome& outcome);

    std::vector<std::string> m_commandLines;
    bool m_bRefuse = false;

private:
    Journal& m_journal;
    std::vector<Done> m_running;
};
