/*
 * Exercises the file classes through their public calls: a memory file that grows, a memory file
 * over a caller's buffer, a file on disk in the temporary directory, and line reading from a text
 * file. Errors are checked with FileCause, which runs a lambda and yields the CFileException cause
 * it raised. Each disk file is written in its own scope, so it is closed before it is opened
 * again, and it is removed at the end.
 */
#include "CException.h"
#include "CMemFile.h"
#include "CStdioFile.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

CString TempPath(const char* name)
{
    // Gives each test its own file name under the system temporary directory, with a fixed prefix.
    return (std::filesystem::temp_directory_path() / ("lantrove-framework-" + std::string(name))).string().c_str();
}

} // namespace

TEST(CMemFile, GrowsReadsAndSeeks)
{
    // A growth step of only 4 bytes, so the single 1000-byte write must still make the buffer grow
    // well past one step.
    CMemFile file(4);
    std::string text(1000, 'x');
    file.Write(text.data(), 1000);
    file.Write("end", 3);
    EXPECT_EQ(file.GetLength(), 1003u);
    EXPECT_EQ(file.GetPosition(), 1003u);

    char buffer[8] = {};
    // 3 back from the end of 1003 bytes is offset 1000, so asking for 8 bytes reads only "end" and
    // leaves the rest of the zeroed buffer as its terminator.
    file.Seek(-3, CFile::end);
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 3u);
    EXPECT_STREQ(buffer, "end");
    // At the end of the data a read returns 0 rather than raising.
    EXPECT_EQ(file.Read(buffer, 1), 0u);

    file.Seek(1010, CFile::begin);
    file.Write("!", 1);  // past the end: the gap reads as zeros
    // The write at 1010 plus its one byte gives a length of 1011.
    EXPECT_EQ(file.GetLength(), 1011u);
    file.Seek(1005, CFile::begin);
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    // Offset 1005 lies in the gap between the old end at 1003 and the write at 1010.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(FileCause([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);

    file.SetLength(2);
    EXPECT_EQ(file.GetLength(), 2u);
    // SetLength(2) kept two of the 1000 'x' bytes. Detach gives the buffer to the caller, who
    // releases it with free, and leaves the file empty.
    BYTE* lpData = file.Detach();
    EXPECT_EQ(std::memcmp(lpData, "xx", 2), 0);
    std::free(lpData);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(CMemFile, AttachedBuffer)
{
    BYTE data[4] = {1, 2, 3, 4};
    CMemFile fixed(data, sizeof(data));
    EXPECT_EQ(fixed.GetLength(), 4u);
    // The write goes straight into the caller's array.
    fixed.Write("\x09", 1);
    EXPECT_EQ(data[0], 9);
    fixed.SeekToEnd();
    // With no growth step the 4-byte buffer cannot grow, so a write at its end raises diskFull.
    EXPECT_EQ(FileCause([&] { fixed.Write("\x05", 1); }), CFileException::diskFull);

    // With a growth step, writing starts empty and moves to a buffer of its own.
    CMemFile growing(data, sizeof(data), 16);
    EXPECT_EQ(growing.GetLength(), 0u);
    growing.Write("ab", 2);
    // While the data fits, writes still land in the caller's array.
    EXPECT_EQ(data[0], 'a');
    growing.Write("cdef", 4);
    EXPECT_EQ(growing.GetLength(), 6u);
    BYTE* lpData = growing.Detach();
    // Growing past 4 bytes moved the data into a new buffer, and that buffer is the one Detach
    // returns.
    EXPECT_NE(lpData, data);
    EXPECT_EQ(std::memcmp(lpData, "abcdef", 6), 0);
    std::free(lpData);
}

TEST(CFile, WritesReadsAndReportsMissingFiles)
{
    CString path = TempPath("file.bin");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write("0123456789", 10);
    }
    {
        // modeNoTruncate keeps the 10 bytes written above, even with modeCreate.
        CFile file(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(file.GetLength(), 10u);
        file.Seek(2, CFile::begin);
        file.Write("ab", 2);
        char buffer[16] = {};
        file.SeekToBegin();
        EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 10u);
        EXPECT_STREQ(buffer, "01ab456789");
        file.Close();
        // Once the file is closed, a read raises invalidFile.
        EXPECT_EQ(FileCause([&] { file.Read(buffer, 1); }), CFileException::invalidFile);
    }
    std::remove(path);

    CFile missing;
    CFileException error;
    // Open reports failure through its return value and the exception it is given, while the
    // constructor below throws instead.
    EXPECT_FALSE(missing.Open(path, CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(FileCause([&] { CFile(path, CFile::modeRead); }), CFileException::fileNotFound);
}

TEST(CStdioFile, ReadsLinesWithEitherLineEnd)
{
    CString path = TempPath("lines.txt");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        std::string longLine(600, 'L');
        // Mixes CRLF and LF line ends, a 600-character line and a last line with no line end.
        std::string text = "first\r\nsecond\n" + longLine + "\nlast";
        file.Write(text.data(), static_cast<UINT>(text.size()));
    }
    CStdioFile file(path, CFile::modeRead);
    CString line;
    const char* expected[] = {"first", "second"};
    for (const char* text : expected)
    {
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(line, text);
    }
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line.GetLength(), 600);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "last");
    // At the end ReadString returns false and leaves the line empty.
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
    file.Close();
    std::remove(path);
}
