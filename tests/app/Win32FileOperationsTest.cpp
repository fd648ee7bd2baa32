/*
 * Tests Win32FileOperations on real files in a temporary folder that is removed when each test
 * ends. Folder copies are checked twice over the same target, then from a missing source.
 * Single-file writing, copying, existence checks and removal are checked on both present and
 * missing paths, and failures must name the path in LastError.
 */
#include "Win32FileOperations.h"

#include "Win32TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A failed ASSERT here leaves only this helper; the calling test goes on with the failure
// recorded.
void Write(const std::string& path, const std::string& text)
{
    Win32FileOperations files;
    ASSERT_TRUE(files.WriteWholeFile(path, text)) << files.LastError();
}

}  // namespace

TEST(Win32FileOperations, CopyFolderCopiesTheTreeOverExistingFiles)
{
    TempProjectFolder folder;
    const std::string from = folder.Path() + "lib";
    const std::string to = folder.Path() + "copy of lib";
    ASSERT_TRUE(CreateDirectoryA(from.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((from + "\\include").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((from + "\\bin").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((from + "\\bin\\win32").c_str(), nullptr));
    Write(from + "\\include\\a.h", "header");
    Write(from + "\\bin\\win32\\x.lib", "library");

    Win32FileOperations files;
    // The second run copies over the files of the first, including a.h, which the first run
    // rewrote to "changed", so reading "header" again shows existing files are overwritten.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        ASSERT_TRUE(files.CopyFolder(from, to)) << files.LastError();
        EXPECT_EQ(ReadFileText(to + "\\include\\a.h"), "header");
        EXPECT_EQ(ReadFileText(to + "\\bin\\win32\\x.lib"), "library");
        Write(to + "\\include\\a.h", "changed");
    }
    // A missing source fails, and the error text must name that source.
    EXPECT_FALSE(files.CopyFolder(folder.Path() + "missing", to));
    EXPECT_NE(files.LastError().find("missing"), std::string::npos) << files.LastError();
}

TEST(Win32FileOperations, SingleFiles)
{
    TempProjectFolder folder;
    Win32FileOperations files;
    const std::string path = folder.Path() + "Make.rules";
    EXPECT_FALSE(files.FileExists(path));
    // Removing a file that is not there counts as success.
    EXPECT_TRUE(files.RemoveFile(path));  // missing is no error
    Write(path, "first");
    Write(path, "second");
    EXPECT_EQ(ReadFileText(path), "second");
    // The two writes must leave no file named path plus ".new" beside the target.
    EXPECT_FALSE(PathExists(path + ".new"));
    EXPECT_TRUE(files.FileExists(path));
    // FileExists is false for a folder, even one that exists.
    EXPECT_FALSE(files.FileExists(folder.Path()));

    ASSERT_TRUE(files.CopyFileOver(path, folder.Path() + "copy"));
    // Copying again over the existing copy must also succeed.
    ASSERT_TRUE(files.CopyFileOver(path, folder.Path() + "copy"));
    EXPECT_EQ(ReadFileText(folder.Path() + "copy"), "second");
    EXPECT_FALSE(files.CopyFileOver(folder.Path() + "missing", folder.Path() + "copy"));
    EXPECT_FALSE(files.WriteWholeFile(folder.Path() + "no folder\\Makefile", "x"));
    EXPECT_NE(files.LastError().find("no folder"), std::string::npos);

    EXPECT_TRUE(files.RemoveFile(path));
    EXPECT_FALSE(files.FileExists(path));
}
