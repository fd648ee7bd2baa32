#pragma once

#include "FileOperations.h"

#include <string>

// The file work of the commands through the system's ANSI file functions.
class Win32FileOperations : public FileOperations
{
public:
    bool FileExists(const std::string& path) override;
    bool RemoveFile(const std::string& path) override;
    bool CopyFileOver(const std::string& from, const std::string& to) override;
    bool CopyFolder(const std::string& from, const std::string& to) override;
    bool WriteWholeFile(const std::string& path, std::string_view text) override;
    std::string LastError() const override { return m_strError; }

private:
    // Records "<what> <path>: <the system's text of the last error>"; false.
    bool Fail(const char* what, const std::string& path);

    std::string m_strError;
};
