#pragma once

#include "ProtocolRecords.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The ".apb" solution file: one project as XML, written in one piece and read
// back through the XML reader, element by element. The format code is portable; the
// application reports, inserts and remembers through SolutionFileHost.

// The messages of a failed read, as the user sees them.
extern const char kInvalidProjectFile[];   // "invalid project file!"
extern const char kInvalidProtocolName[];  // "invalid protocol name, please reenter again!"
std::string ProjectExistsMessage(std::string_view name);

// A protocol name as the New Project dialog takes it: an ASCII letter
// followed by up to 14 letters or digits. Only such a name is made into
// paths (the project's folder holds its files under the name).
constexpr std::size_t kProtocolNameMaxLength = 15;
bool IsProtocolName(std::string_view name);

// Project names compare without regard to letter case.
bool SameProjectName(std::string_view a, std::string_view b);

// The file's whole text: declaration, CR LF line ends, a blank after every
// attribute, no line end after the last element. Values are escaped, so any
// text that UnstorableTextMessage accepts reads back as it was written.
std::string FormatSolutionFile(const ProjectRecord& project);

// location + "\" + name + ".apb".
std::string SolutionFilePath(const ProjectRecord& project);

// "" when the project can be stored so that the reader takes it back;
// otherwise the message that names the first value it could not: a name that
// is no protocol name, a text holding a control character XML cannot carry
// (any byte below 0x20 but tab, line feed and carriage return), or a code
// outside the values of its kind.
std::string UnstorableProjectMessage(const ProjectRecord& project);

// Writes the text to a temporary file beside `path` and renames it over the
// file, so that a failed save leaves the old file as it was. "" when saved;
// otherwise the message that says why nothing was saved: a value the file
// cannot store, or a file that cannot be written.
[[nodiscard]] std::string SaveSolutionFile(const ProjectRecord& project, const std::string& path);

// The temporary a save writes beside the file: the path with ".tmp". A
// save cut short leaves it; the next save replaces it and the next load
// removes it.
std::string SolutionTemporaryPath(const std::string& path);

// The folder of a solution file's path, up to and including its last
// separator; empty for a path without one.
std::string SolutionFolder(std::string_view path);

// What a read gives: every project read before any failure, in file order and
// with `location` set, the message of the failure ("" when none) and what
// was wrong, naming the value and where it stands ("" when the message says
// it all).
struct SolutionLoad
{
    std::vector<std::unique_ptr<ProjectRecord>> projects;
    std::string error;
    std::string reason;
};

// Reads every project element of the file. A project whose name is already
// open, or was read earlier from the same file, stops the read. A failure's
// message has a second line: the path and the reason (no such file, not a
// file, not readable, the line and column of an XML error, the value that is
// missing or wrong). A temporary that a save cut short left is removed.
SolutionLoad LoadSolutionFile(const std::string& path, const std::vector<std::string>& open_names);

// The same over a file's text in memory; the failure's reason, the second
// line of a file's message without the path, is left in `reason`.
SolutionLoad LoadSolutionText(std::string_view text, const std::string& folder,
                              const std::vector<std::string>& open_names);
