#include "AppConfig.h"

#include "IniFile.h"
#include "ModelFixtures.h"

#include <gtest/gtest.h>

#include <string>

TEST(AppConfig, FileOfTheProgramFolder)
{
    EXPECT_EQ(ConfigFilePath("C:\\Lantrove\\"), "C:\\Lantrove\\config\\config.ini");
}

TEST(AppConfig, MissingFileGivesTheDefaults)
{
    TempFolder folder;
    IniFile ini;
    AppConfig config;
    config.m_strCompilerPath = "stale";
    LoadConfig(config, ini, folder.File("config.ini"));
    EXPECT_EQ(config.m_strCompilerPath, "");
    EXPECT_EQ(config.m_bAutoFlag, 1);
}

// A path far longer than 79 characters comes back whole after a restart.
TEST(AppConfig, LongPathSurvivesTheRoundTrip)
{
    TempFolder folder;
    const std::string file = folder.File("config.ini");
    IniFile ini;
    AppConfig saved;
    saved.m_bAutoFlag = 1;
    saved.m_strCompilerPath = "C:\\Program Files\\" + std::string(300, 'v') + "\\VC98\\Bin\\VCVARS32.BAT";
    ASSERT_TRUE(SaveConfig(saved, ini, file));
    EXPECT_EQ(ReadBytes(file), "[Global]\r\nauto_flag=1\r\ncompiler_path=" + saved.m_strCompilerPath + "\r\n");

    AppConfig loaded;
    LoadConfig(loaded, ini, file);
    EXPECT_EQ(loaded.m_strCompilerPath, saved.m_strCompilerPath);
    EXPECT_EQ(loaded.m_bAutoFlag, 1);
}

TEST(AppConfig, AutoFlagIsStoredButReadsBackAsOne)
{
    TempFolder folder;
    const std::string file = folder.File("config.ini");
    WriteBytes(file, "[Global]\r\nauto_flag=0\r\ncompiler_path=C:\\vc\\vcvars32.bat\r\n");
    IniFile ini;
    AppConfig config;
    LoadConfig(config, ini, file);
    EXPECT_EQ(config.m_bAutoFlag, 1);
    EXPECT_EQ(config.m_strCompilerPath, "C:\\vc\\vcvars32.bat");
}

TEST(AppConfig, UnwritableFileIsReported)
{
    TempFolder folder;
    IniFile ini;
    AppConfig config;
    config.m_strCompilerPath = "C:\\vc\\vcvars32.bat";
    EXPECT_FALSE(SaveConfig(config, ini, folder.File("missing/config.ini")));
    EXPECT_EQ(config.m_strCompilerPath, "C:\\vc\\vcvars32.bat");
}
