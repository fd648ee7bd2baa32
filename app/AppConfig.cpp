/*
 * Reads and writes the two settings of the configuration file through a ProfileStore, under one
 * section and two keys.
 */
#include "AppConfig.h"

#include "ProfileStore.h"

namespace {

constexpr std::string_view kSection = "Global";
constexpr std::string_view kCompilerPathKey = "compiler_path";
constexpr std::string_view kAutoFlagKey = "auto_flag";

}  // namespace

std::string ConfigFilePath(std::string_view programFolder)
{
    return std::string(programFolder) + "config\\config.ini";
}

void LoadConfig(AppConfig& config, ProfileStore& profile, const std::string& file)
{
    config.m_bAutoFlag = 0;
    (void)profile.ReadProfileValue(kSection, kAutoFlagKey, "0", file);
    config.m_bAutoFlag = 1;
    config.m_strCompilerPath = profile.ReadProfileValue(kSection, kCompilerPathKey, "", file);
}

bool SaveConfig(const AppConfig& config, ProfileStore& profile, const std::string& file)
{
    // Both keys are written even when the first write fails, so one failure doesn't skip the
    // other; the result is true only if both succeed.
    bool flagWritten = profile.WriteProfileValue(kSection, kAutoFlagKey, std::to_string(config.m_bAutoFlag), file);
    bool pathWritten = profile.WriteProfileValue(kSection, kCompilerPathKey, config.m_strCompilerPath, file);
    return flagWritten && pathWritten;
}
