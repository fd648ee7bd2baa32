/*
 * Checks how the settings file is named, read and written. A load from a missing file resets every
 * value to its default. A save writes the exact bytes of a [Global] section with CRLF line ends. A
 * long compiler path survives a save and a load through one PrivateProfile. A failed write leaves
 * the values in memory as they were.
 */
#include "AppConfig.h"

#include "ModelFixtures.h"
#include "PrivateProfile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

TEST(AppConfig, FileOfTheProgramFolder)
{
    // The program folder is passed with its trailing backslash, and the file goes in its config
    // subfolder.
    EXPECT_EQ(ConfigFilePath("C:\\Lantrove\\"), "C:\\Lantrove\\config\\config.ini");
}

TEST(AppConfig, MissingFileGivesTheDefaults)
{
    TempFolder folder;
    PrivateProfile profile;
    AppConfig config;
    // A value set before the load shows that the load overwrites fields rather than keeping what
    // is already there.
    config.m_strCompilerPath = "stale";
    LoadConfig(config, profile, folder.File("config.ini"));
    EXPECT_EQ(config.m_strCompilerPath, "");
    EXPECT_EQ(config.m_bAutoFlag, 1);
}

// A path far longer than 79 characters comes back whole after a restart.
TEST(AppConfig, LongPathSurvivesTheRoundTrip)
{
    TempFolder folder;
    const std::string file = folder.File("config.ini");
    PrivateProfile profile;
    AppConfig saved;
    saved.m_bAutoFlag = 1;
    saved.m_strCompilerPath = "C:\\Program Files\\" + std::string(300, 'v') + "\\VC98\\Bin\\VCVARS32.BAT";
    ASSERT_TRUE(SaveConfig(saved, profile, file));
    // Keys come out in this order, auto_flag before compiler_path, each line ending in CRLF, with
    // the 300-character path written whole.
    EXPECT_EQ(ReadBytes(file), "[Global]\r\nauto_flag=1\r\ncompiler_path=" + saved.m_strCompilerPath + "\r\n");

    AppConfig loaded;
    LoadConfig(loaded, profile, file);
    EXPECT_EQ(loaded.m_strCompilerPath, saved.m_strCompilerPath);
    EXPECT_EQ(loaded.m_bAutoFlag, 1);
}

TEST(AppConfig, AutoFlagIsStoredButReadsBackAsOne)
{
    TempFolder folder;
    const std::string file = folder.File("config.ini");
    // The file stores 0, yet the load below yields 1, so the stored flag is never taken over.
    WriteBytes(file, "[Global]\r\nauto_flag=0\r\ncompiler_path=C:\\vc\\vcvars32.bat\r\n");
    PrivateProfile profile;
    AppConfig config;
    LoadConfig(config, profile, file);
    EXPECT_EQ(config.m_bAutoFlag, 1);
    EXPECT_EQ(config.m_strCompilerPath, "C:\\vc\\vcvars32.bat");
}

// The file's missing folder is made; a file that cannot be written (a
// folder of its name) is reported and the values in memory stay.
TEST(AppConfig, AMissingFolderIsMadeAnUnwritableFileIsReported)
{
    TempFolder folder;
    PrivateProfile profile;
    AppConfig config;
    config.m_strCompilerPath = "C:\\vc\\vcvars32.bat";
    // The config subfolder of the fresh temporary folder does not exist yet, so this save has to
    // create it; a default AppConfig writes auto_flag=0.
    const std::string file = ConfigFilePath(folder.Path() + "\\");
    ASSERT_TRUE(SaveConfig(config, profile, file));
    EXPECT_EQ(ReadBytes(file), "[Global]\r\nauto_flag=0\r\ncompiler_path=C:\\vc\\vcvars32.bat\r\n");

    const std::string blocked = folder.File("blocked.ini");
    // A folder with the file's name makes the write fail.
    ASSERT_TRUE(CreateDirectoryA(blocked.c_str(), nullptr));
    EXPECT_FALSE(SaveConfig(config, profile, blocked));
    EXPECT_EQ(config.m_strCompilerPath, "C:\\vc\\vcvars32.bat");
}
