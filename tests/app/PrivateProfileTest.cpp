/*
 * Checks that an AppConfig saved by SaveConfig through PrivateProfile comes back unchanged from
 * LoadConfig on the same file, and that loading with no config file leaves the defaults.
 */
#include "PrivateProfile.h"

#include "AppConfig.h"
#include "Win32TestSupport.h"

#include <gtest/gtest.h>

// Through the system's private-profile functions a path far past 79
// characters, and past MAX_PATH, comes back whole.
TEST(PrivateProfile, LongCompilerPathSurvivesARestart)
{
    TempProjectFolder folder;
    // ConfigFilePath points into this "config" subfolder, which is created before anything is
    // saved into it.
    ASSERT_TRUE(CreateDirectoryA((folder.Path() + "config").c_str(), nullptr));
    const std::string file = ConfigFilePath(folder.Path());
    PrivateProfile profile;
    // 259 and 260 sit on either side of MAX_PATH (260). The prefix "C:\Program Files\" and the
    // suffix "\vcvars32.bat" add 30 characters, so the saved paths run from 130 to 730 characters.
    for (std::size_t length : {100u, 259u, 260u, 700u})
    {
        SCOPED_TRACE(length);
        AppConfig saved;
        saved.m_bAutoFlag = 1;
        saved.m_strCompilerPath = "C:\\Program Files\\" + std::string(length, 'x') + "\\vcvars32.bat";
        ASSERT_TRUE(SaveConfig(saved, profile, file));
        AppConfig loaded;
        LoadConfig(loaded, profile, file);
        EXPECT_EQ(loaded.m_strCompilerPath, saved.m_strCompilerPath);
        EXPECT_EQ(loaded.m_bAutoFlag, 1);
    }
    // After the last save, the file text holds the flag as a plain "auto_flag=1" entry.
    EXPECT_NE(ReadFileText(file).find("auto_flag=1"), std::string::npos);
}

TEST(PrivateProfile, MissingFileGivesDefaults)
{
    TempProjectFolder folder;
    PrivateProfile profile;
    AppConfig config;
    LoadConfig(config, profile, ConfigFilePath(folder.Path()));
    EXPECT_EQ(config.m_strCompilerPath, "");
    // With no file to read, the call returns the default it was given, "0".
    EXPECT_EQ(profile.ReadProfileValue("Global", "auto_flag", "0", ConfigFilePath(folder.Path())), "0");
}
