#pragma once

#include <string>
#include <string_view>

// The file work of the build and solution commands, done in-process (no
// shell copy that could stop and ask). Every operation reports whether it
// succeeded; the message of the last failure says which file and why.
class FileOperations
{
public:
    virtual ~FileOperations() = default;

    [[nodiscard]] virtual bool FileExists(const std::string& path) = 0;
    // A missing file counts as deleted.
    [[nodiscard]] virtual bool RemoveFile(const std::string& path) = 0;
    // Copies one file over any existing one.
    [[nodiscard]] virtual bool CopyFileOver(const std::string& from, const std::string& to) = 0;
    // Copies a folder with everything below it, creating folders as needed
    // and replacing files that exist.
    [[nodiscard]] virtual bool CopyFolder(const std::string& from, const std::string& to) = 0;
    // Replaces the file's content in one step (a file beside it, then a rename).
    [[nodiscard]] virtual bool WriteWholeFile(const std::string& path, std::string_view text) = 0;
    virtual std::string LastError() const = 0;
};

// The path of a child in a folder, joined with the folder's own separator
// (a backslash unless the folder uses only slashes); a folder ending in a
// separator gets none added.
std::string ChildPath(std::string_view folder, std::string_view name);
