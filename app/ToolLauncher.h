#pragma once

#include <functional>
#include <string>

// How a tool run ended.
struct ToolOutcome
{
    bool started = false;        // false: the process could not be started
    unsigned long exitCode = 0;  // the process's exit code
    std::string output;          // what it wrote to its standard output and error
};

// Starts the processes of the build commands. A hidden run is not waited
// for: the caller's thread goes on, and `done` is called later on that same
// thread (through its message loop) with the outcome.
class ToolLauncher
{
public:
    using Done = std::function<void(const ToolOutcome&)>;

    virtual ~ToolLauncher() = default;

    // Runs the command line hidden in the folder, with no input and its
    // output caught. false when it could not be started; `done` is then not
    // called.
    virtual bool StartHidden(const std::string& commandLine, const std::string& folder, Done done) = 0;
    // Starts the command line shown, in the folder, and forgets it.
    virtual bool StartShown(const std::string& commandLine, const std::string& folder) = 0;
};
