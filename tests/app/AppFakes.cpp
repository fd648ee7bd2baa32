/*
 * Gives the bodies of the test doubles. Each operation first appends a line to the shared journal
 * and only then acts on in-memory state. Refused or failed calls therefore still show up in the
 * recorded sequence that a test compares.
 */
#include "AppFakes.h"

std::vector<ProjectRecord*> FakeHost::Projects()
{
    std::vector<ProjectRecord*> projects;
    // Records are held by unique_ptr, so these raw pointers stay valid while more projects are
    // added.
    for (auto& project : m_projects)
        projects.push_back(project.get());
    return projects;
}

ProjectRecord& FakeHost::Add(const ProjectRecord& project)
{
    std::string location = project.location;
    m_projects.push_back(std::make_unique<ProjectRecord>(project));
    // The stored copy gets the argument's location again after the copy is made.
    m_projects.back()->location = location;
    // Only the first project added becomes current; later ones leave m_pCurrent as it is.
    if (!m_pCurrent)
        m_pCurrent = m_projects.back().get();
    return *m_projects.back();
}

void FakeEditor::InsertString(std::string_view text, int row, int column)
{
    m_journal.push_back(m_caption + ": insert at " + std::to_string(row) + "," + std::to_string(column));
    // The text always goes to the front of the buffer, and row and column reach only the journal.
    // After DeleteSelection empties the buffer, an insert leaves exactly the new text.
    m_text.insert(0, text);
}

void FakeEditor::SetCurPos(int row, int column)
{
    m_journal.push_back(m_caption + ": caret " + std::to_string(row) + "," + std::to_string(column));
}

int FakeTabs::GetItemCount() const { return static_cast<int>(m_captions.size()); }

// at() throws std::out_of_range for a bad index instead of reading past the end.
std::string FakeTabs::GetItemCaption(int index) const { return m_captions.at(index); }

void FakeTabs::SelectItem(int index) { m_journal.push_back("select tab " + m_captions.at(index)); }

EditorText* FakeTabs::GetItemEditor(int index) { return m_editors.at(index).get(); }

FakeEditor& FakeTabs::Open(const std::string& caption, const std::string& text)
{
    m_captions.push_back(caption);
    m_editors.push_back(std::make_unique<FakeEditor>(m_journal, caption));
    m_editors.back()->m_text = text;
    return *m_editors.back();
}

bool FakeFiles::Refuse(const std::string& path)
{
    // A refusal sets m_error, which LastError returns, and leaves m_files untouched.
    if (!m_failing.count(path))
        return false;
    m_error = "can not use " + path;
    return true;
}

bool FakeFiles::RemoveFile(const std::string& path)
{
    m_journal.push_back("delete " + path);
    if (Refuse(path))
        return false;
    m_files.erase(path);
    return true;
}

bool FakeFiles::CopyFileOver(const std::string& from, const std::string& to)
{
    m_journal.push_back("copy " + from + " to " + to);
    // The source is tested first, so when both paths are refused m_error names the source.
    if (Refuse(from) || Refuse(to))
        return false;
    auto source = m_files.find(from);
    if (source == m_files.end())
    {
        m_error = "no file " + from;
        return false;
    }
    m_files[to] = source->second;
    return true;
}

bool FakeFiles::CopyFolder(const std::string& from, const std::string& to)
{
    m_journal.push_back("copy folder " + from + " to " + to);
    // No files in the map are copied; the call is only journalled and checked against refusals.
    return !Refuse(from) && !Refuse(to);
}

bool FakeFiles::WriteWholeFile(const std::string& path, std::string_view text)
{
    m_journal.push_back("write " + path);
    if (Refuse(path))
        return false;
    m_files[path] = std::string(text);
    return true;
}

bool FakeLauncher::StartHidden(const std::string& commandLine, const std::string& folder, Done done)
{
    m_journal.push_back("start hidden in " + folder);
    m_commandLines.push_back(commandLine);
    // The command line is kept even for a refused start, and a refused run's callback is dropped
    // and never called.
    if (m_bRefuse)
        return false;
    m_running.push_back(std::move(done));
    return true;
}

bool FakeLauncher::StartShown(const std::string& commandLine, const std::string& folder)
{
    m_journal.push_back("start shown in " + folder);
    m_commandLines.push_back(commandLine);
    return !m_bRefuse;
}

void FakeLauncher::Finish(const ToolOutcome& outcome)
{
    // Takes the oldest run, so m_running must not be empty. The callback is moved out and erased
    // before it runs, so a callback that starts another hidden tool appends to a list that no
    // longer holds it.
    Done done = std::move(m_running.front());
    m_running.erase(m_running.begin());
    done(outcome);
}
