/*
 * Checks the INI helpers on text in memory and on files. FindIniValue looks up a key in a section
 * and falls back to a default. SetIniValue rewrites one key and keeps every other byte. IniFile's
 * profile calls refuse a value that holds a line break, and refuse a file that is too large.
 */
#include "IniFile.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

#include <string>

TEST(IniFile, FindValue)
{
    // Mixes CRLF and LF endings, a section name padded with spaces, and a key with spaces around
    // it in another case, so a lookup must trim and ignore case.
    const std::string text =
        "; settings\r\n"
        "[Other]\r\n"
        "compiler_path=wrong\r\n"
        "[ global ]\r\n"
        "  Compiler_Path =  C:\\Program Files\\vc.bat  \r\n"
        "quoted=\"a b\"\r\n"
        "empty=\r\n"
        "[Later]\n"
        "key=later\n";
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    };
    // The compiler_path under Other must not be returned for Global; a missing key or a missing
    // section yields the default.
    const Case cases[] = {
        {"Global", "compiler_path", "C:\\Program Files\\vc.bat"},
        {"GLOBAL", "COMPILER_PATH", "C:\\Program Files\\vc.bat"},
        {"Global", "quoted", "a b"},
        {"Global", "empty", ""},
        {"Global", "missing", "default"},
        {"Missing", "compiler_path", "default"},
        {"Later", "key", "later"},
        {"Other", "compiler_path", "wrong"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(FindIniValue(text, c.section, c.key, "default"), c.expected);
    }
}

TEST(IniFile, SetValueKeepsTheRestOfTheFile)
{
    struct Case
    {
        const char* label;
        const char* before;
        const char* after;
    };
    // A new key goes after the section's last entry and before any blank line; a missing section
    // is added at the end, and an unterminated last line first gets CRLF.
    const Case cases[] = {
        {"empty file", "", "[Global]\r\nk=v\r\n"},
        {"replace", "; c\r\n[Global]\r\nk=old\r\nx=1\r\n", "; c\r\n[Global]\r\nk=v\r\nx=1\r\n"},
        {"replace, other case", "[GLOBAL]\r\nK=old\r\n", "[GLOBAL]\r\nk=v\r\n"},
        {"add to section", "[Global]\r\nx=1\r\n\r\n[Next]\r\ny=2\r\n", "[Global]\r\nx=1\r\nk=v\r\n\r\n[Next]\r\ny=2\r\n"},
        {"add to last line without end", "[Global]\r\nx=1", "[Global]\r\nx=1\r\nk=v\r\n"},
        {"new section", "[Other]\r\nk=o\r\n", "[Other]\r\nk=o\r\n[Global]\r\nk=v\r\n"},
        {"new section after open line", "[Other]\r\nk=o", "[Other]\r\nk=o\r\n[Global]\r\nk=v\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SetIniValue(c.before, "Global", "k", "v"), c.after);
    }
}

TEST(IniFile, ValueWithLineEndIsRefused)
{
    IniFile ini;
    EXPECT_FALSE(ini.WriteProfileValue("Global", "k", "a\r\n[Evil]", testing::TempDir() + "never.ini"));
}

// A file far larger than any configuration reads as missing and is not
// overwritten.
TEST(IniFile, OversizedFileIsLeftAlone)
{
    TempFolder folder;
    const std::string file = folder.File("config.ini");
    // 2 << 20 is 2,097,152 semicolons, about 2 MiB after a valid entry.
    const std::string damaged = "[Global]\r\ncompiler_path=x\r\n" + std::string(2 << 20, ';');
    WriteBytes(file, damaged);
    IniFile ini;
    EXPECT_EQ(ini.ReadProfileValue("Global", "compiler_path", "default", file), "default");
    EXPECT_FALSE(ini.WriteProfileValue("Global", "compiler_path", "y", file));
    EXPECT_EQ(ReadBytes(file), damaged);
}
