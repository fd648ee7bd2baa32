#pragma once

#include <string>
#include <string_view>

class ProfileStore;

// The application's configuration file: the program folder followed by
// "config\config.ini", section "Global", keys "compiler_path" (the full path
// of vcvars32.bat) and "auto_flag". Paths are kept and written whole,
// whatever their length.
struct AppConfig
{
    std::string m_strCompilerPath;
    // Stored only: nothing reads it. 1 unless the options page's hidden
    // "Auto" box was checked on OK.
    int m_bAutoFlag = 0;
};

// The configuration file of the program folder (which ends in its separator).
std::string ConfigFilePath(std::string_view programFolder);

// Reads the file as the main frame does at start-up: "auto_flag" is read but
// the flag becomes 1; a missing file, section or key gives the empty path.
void LoadConfig(AppConfig& config, ProfileStore& profile, const std::string& file);

// Writes both keys as the Options dialog's OK does; false when the file could
// not be written (the values in memory stay).
[[nodiscard]] bool SaveConfig(const AppConfig& config, ProfileStore& profile, const std::string& file);
