#pragma once

#include "ProtocolRecords.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct XcfgTree;

// The ".apb" solution file: one project as XML, written in one piece and read
// back through the XML tree reader. The format code is portable; the
// application reports, inserts and remembers through SolutionFileHost.

// The messages of a failed read, as the user sees them.
extern const char kInvalidProjectFile[];  // "invalid project file!"
std::string ProjectExistsMessage(std::string_view name);

// Project names compare without regard to letter case.
bool SameProjectName(std::string_view a, std::string_view b);

// The file's whole text: declaration, CR LF line ends, a blank after every
// attribute, no line end after the last element. Values are escaped, so any
// text that UnstorableTextMessage accepts reads back as it was written.
std::string FormatSolutionFile(const ProjectRecord& project);

// location + "\" + name + ".apb".
std::string SolutionFilePath(const ProjectRecord& project);

// "" when every text of the project can be stored; otherwise the message that
// names the first text holding a control character XML cannot carry (any
// byte below 0x20 but tab, line feed and carriage return).
std::string UnstorableTextMessage(const ProjectRecord& project);

// Writes the text to a temporary file beside `path` and renames it over the
// file, so that a failed save leaves the old file as it was. "" when saved;
// otherwise the message that says why nothing was saved: a text the file
// cannot store, or a file that cannot be written.
[[nodiscard]] std::string SaveSolutionFile(const ProjectRecord& project, const std::string& path);

// The folder of a solution file's path, up to and including its last
// separator; empty for a path without one.
std::string SolutionFolder(std::string_view path);

// What a read gives: every project read before any failure, in file order and
// with `location` set, and the message of the failure ("" when none).
struct SolutionLoad
{
    std::vector<std::unique_ptr<ProjectRecord>> projects;
    std::string error;
};

// Reads every project element of the file. A project whose name is already
// open, or was read earlier from the same file, stops the read.
SolutionLoad LoadSolutionFile(const std::string& path, const std::vector<std::string>& open_names);

// The same over a tree that has already been loaded.
SolutionLoad LoadSolutionTree(const XcfgTree& tree, const std::string& folder,
                              const std::vector<std::string>& open_names);
