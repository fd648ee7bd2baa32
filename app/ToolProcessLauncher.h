#pragma once

#include "ToolLauncher.h"

#include <windows.h>

#include <map>

// Starts tool processes. A hidden run writes its output to a temporary file;
// a worker thread waits for the process, reads its exit code and output and
// posts them to a message-only window of the thread that made the launcher,
// which calls the run's `done` there. Create and use it on a thread with a
// message loop. Runs still going when the launcher is destroyed finish on
// their own and are not reported.
class ToolProcessLauncher : public ToolLauncher
{
public:
    ToolProcessLauncher();
    ~ToolProcessLauncher() override;
    ToolProcessLauncher(const ToolProcessLauncher&) = delete;
    ToolProcessLauncher& operator=(const ToolProcessLauncher&) = delete;

    bool StartHidden(const std::string& commandLine, const std::string& folder, Done done) override;
    bool StartShown(const std::string& commandLine, const std::string& folder) override;

    // Runs started and not yet reported.
    std::size_t RunningCount() const { return m_running.size(); }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnToolEnded(unsigned id, const ToolOutcome& outcome);

    HWND m_hWnd = nullptr;
    unsigned m_nNextId = 1;
    std::map<unsigned, Done> m_running;
};
