/*
 * Table-driven tests check how the syntax-edit document saves, closes and opens files. A save must
 * replace the target only when it fully succeeds. Otherwise the old bytes stay, exactly one
 * message names the path and the document stays modified. Closing a modified document must ask
 * first, and a failed open must keep the buffer's earlier rows. The helpers empty a temporary
 * folder for each run, count the files left in it, fake a disk-full error partway through a write,
 * and hook message boxes to record their text and give a fixed answer.
 */
#include "CArchive.h"
#include "CException.h"
#include "CWinThread.h"
#include "CXTPSyntaxEditDoc.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Writes the first n bytes of the text, then fails as a full disk would.
class CFailingDoc : public CXTPSyntaxEditDoc
{
public:
    // With m_nFailAfter negative, or when loading, this defers to the base class. Otherwise it
    // writes that many leading bytes of a fixed string and then throws the MFC disk-full file
    // exception, so the save sees a partial write and then a failure; with 5 the bytes written are
    // "parti".
    void Serialize(CArchive& ar) override
    {
        if (m_nFailAfter < 0 || !ar.IsStoring())
        {
            CXTPSyntaxEditDoc::Serialize(ar);
            return;
        }
        ar.Write("partial text", static_cast<UINT>(m_nFailAfter));
        AfxThrowFileException(CFileException::diskFull);
    }
    // A negative value turns the failure off; the tests set 5 or 1.
    int m_nFailAfter = -1;
};

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, because
// the stream iterators then yield nothing.
std::string FileText(const CString& path)
{
    std::ifstream file(static_cast<LPCTSTR>(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const CString& path, const std::string& bytes)
{
    // Binary mode writes "\r\n" unchanged, so later byte-for-byte comparisons match what was
    // written.
    std::ofstream file(static_cast<LPCTSTR>(path), std::ios::binary);
    file << bytes;
}

// A fresh folder under the temporary folder, emptied of earlier runs.
CString MakeFolder(const char* lpszName)
{
    char szTemp[MAX_PATH];
    ::GetTempPathA(sizeof(szTemp), szTemp);
    CString folder = CString(szTemp) + lpszName;
    ::CreateDirectoryA(folder, nullptr);
    WIN32_FIND_DATAA data;
    // Deletes files left by earlier runs, clearing the read-only attribute first so that a
    // read-only target from the previous case can be removed.
    HANDLE hFind = ::FindFirstFileA(folder + "\\*", &data);
    if (hFind != INVALID_HANDLE_VALUE)
    {
        do
        {
            CString file = folder + "\\" + data.cFileName;
            ::SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileA(file);
        } while (::FindNextFileA(hFind, &data));
        ::FindClose(hFind);
    }
    // The trailing backslash lets callers append a file name directly, as in folder + "file.c".
    return folder + "\\";
}

int CountFiles(const CString& folder)
{
    int nFiles = 0;
    WIN32_FIND_DATAA data;
    // The folder already ends in a backslash, so "*" matches every entry in it; directories,
    // including "." and "..", are not counted.
    HANDLE hFind = ::FindFirstFileA(folder + "*", &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    do
    {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++nFiles;
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return nFiles;
}

// Collects the message boxes and answers them.
struct MessageBoxes
{
    explicit MessageBoxes(int nAnswer = IDOK)
    {
        // The hook stays installed for the object's lifetime; each box's text is recorded and
        // nAnswer is returned, so IDYES answers a save prompt with Yes. The destructor removes the
        // hook, so this object must outlive every call that may show a box.
        AfxSetMessageBoxAnswer([this, nAnswer](LPCTSTR lpszText, UINT) {
            texts.push_back(lpszText);
            return nAnswer;
        });
    }
    ~MessageBoxes() { AfxSetMessageBoxAnswer(nullptr); }
    std::vector<std::string> texts;
};

}  // namespace

TEST(CXTPSyntaxEditDoc, SavesReplaceTheTargetOnlyWhenEverythingWorked)
{
    enum Setup
    {
        kNewPath,
        kExisting,
        kReadOnly,
        kHeldOpen,
        kMissingFolder,
        kFailAfterBytes,
        kRefusedText
    };
    struct Case
    {
        const char* name;
        Setup setup;
        BOOL result;
        // targetAfter holds the exact bytes expected in the target afterwards; it is read only
        // when exists is true.
        std::string targetAfter;  // "" with !exists: no file
        bool exists;
    };
    const Case cases[] = {
        {"new path", kNewPath, TRUE, "a\r\nb", true},
        {"existing file", kExisting, TRUE, "a\r\nb", true},
        {"read-only target", kReadOnly, FALSE, "old bytes", true},
        {"target held open without delete sharing", kHeldOpen, FALSE, "old bytes", true},
        {"missing folder", kMissingFolder, FALSE, "", false},
        {"write failure after 5 bytes", kFailAfterBytes, FALSE, "old bytes", true},
        {"text the buffer refuses", kRefusedText, FALSE, "old bytes", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CString folder = MakeFolder("lantrove-editor-save");
        CString target = folder + "file.c";
        // Every case except a new path and a missing folder starts with "old bytes" on disk, which
        // a failed save must leave untouched.
        if (c.setup != kNewPath && c.setup != kMissingFolder)
            WriteFile(target, "old bytes");
        if (c.setup == kMissingFolder)
            target = folder + "no-such-folder\\file.c";
        if (c.setup == kReadOnly)
            ::SetFileAttributesA(target, FILE_ATTRIBUTE_READONLY);
        HANDLE hHeld = INVALID_HANDLE_VALUE;
        // The sharing mode leaves out FILE_SHARE_DELETE, so while this handle is open the file
        // cannot be deleted or replaced.
        if (c.setup == kHeldOpen)
            hHeld = ::CreateFileA(target, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                  nullptr);

        CFailingDoc doc;
        // Stops the document from deleting itself when it closes, since it lives on the stack.
        doc.m_bAutoDelete = FALSE;
        BufferPtr buffer = MakeBuffer({"a", ""});
        if (c.setup == kRefusedText)
            LoadBytes(*buffer, std::string("\xFF\xFE\x16\x04", 4));  // a letter code page 1252 cannot hold
        // Filling the empty second row at column 1 gives rows "a" and "b", which a successful save
        // writes as "a\r\nb".
        buffer->InsertText("b", 2, 1);                                // modified since its last save
        doc.SetBufferManager(buffer.get());
        doc.SetTitle("file.c *");
        doc.SetModifiedFlag(TRUE);
        if (c.setup == kFailAfterBytes)
            doc.m_nFailAfter = 5;
        // Recorded so a failed save can be checked to leave the buffer's flag as it was.
        BOOL bWasModified = buffer->IsModified();

        MessageBoxes boxes;
        EXPECT_EQ(doc.OnSaveDocument(target), c.result);
        // The handle and the read-only attribute are released only after the save, so the target
        // can be read and the next case's MakeFolder can delete it.
        if (hHeld != INVALID_HANDLE_VALUE)
            ::CloseHandle(hHeld);
        ::SetFileAttributesA(target, FILE_ATTRIBUTE_NORMAL);

        EXPECT_EQ(::GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES, c.exists);
        if (c.exists)
        {
            EXPECT_EQ(FileText(target), c.targetAfter);
        }
        // Nothing but the target is left in the folder.
        EXPECT_EQ(CountFiles(folder), ::GetFileAttributesA(folder + "file.c") != INVALID_FILE_ATTRIBUTES ? 1 : 0);
        if (c.result)
        {
            // On success no box appears, both modified flags clear, the title loses its " *" and
            // the stored file size is not zero.
            EXPECT_TRUE(boxes.texts.empty());
            EXPECT_FALSE(doc.IsModified());
            EXPECT_FALSE(buffer->IsModified());
            EXPECT_EQ(std::string(doc.GetTitle()), "file.c");
            EXPECT_EQ(std::string(buffer->GetFileName()), ".c");
            EXPECT_NE(doc.GetFileInfo().nFileSizeLow, 0u);
        }
        else
        {
            // On failure exactly one box appears, and its text must contain both the target path
            // and the error the document recorded.
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_NE(boxes.texts[0].find(static_cast<LPCTSTR>(target)), std::string::npos) << boxes.texts[0];
            EXPECT_FALSE(doc.GetLastFileError().IsEmpty());
            EXPECT_NE(boxes.texts[0].find(static_cast<LPCTSTR>(doc.GetLastFileError())), std::string::npos);
            EXPECT_TRUE(doc.IsModified());
            EXPECT_EQ(buffer->IsModified(), bWasModified);
            EXPECT_EQ(std::string(doc.GetTitle()), "file.c *");
        }
        doc.SetBufferManager(nullptr);
    }
}

TEST(CXTPSyntaxEditDoc, AFailedSaveCanBeGatheredQuietly)
{
    CString folder = MakeFolder("lantrove-editor-quiet");
    CXTPSyntaxEditDoc doc;
    doc.m_bAutoDelete = FALSE;
    BufferPtr buffer = MakeBuffer({"a"});
    doc.SetBufferManager(buffer.get());
    // Turning reporting off suppresses the box, but the error text is still kept for the caller to
    // read.
    doc.SetReportFileErrors(FALSE);
    MessageBoxes boxes;
    EXPECT_FALSE(doc.OnSaveDocument(folder + "missing\\x.c"));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(doc.GetLastFileError().IsEmpty());
    doc.SetBufferManager(nullptr);
}

TEST(CXTPSyntaxEditDoc, ClosingAModifiedDocumentAsksFirst)
{
    struct Case
    {
        const char* name;
        int nAnswer;
        bool bFailingSave;
        BOOL bMayClose;
        std::string fileAfter;
    };
    // Yes writes the buffer's "new" over the file, No and Cancel leave "old", and a save that
    // fails after one byte must also leave "old" and keep the window open.
    const Case cases[] = {
        {"Yes saves", IDYES, false, TRUE, "new"},
        {"No discards", IDNO, false, TRUE, "old"},
        {"Cancel keeps the window", IDCANCEL, false, FALSE, "old"},
        {"a failing Yes keeps the window", IDYES, true, FALSE, "old"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CString folder = MakeFolder("lantrove-editor-close");
        CString path = folder + "f.c";
        WriteFile(path, "old");
        CFailingDoc doc;
        doc.m_bAutoDelete = FALSE;
        BufferPtr buffer = MakeBuffer({"new"});
        doc.SetBufferManager(buffer.get());
        // Gives the document a path so a Yes answer has somewhere to save; FALSE keeps it out of
        // the recent-file list.
        doc.SetPathName(path, FALSE);
        doc.SetModifiedFlag(TRUE);
        if (c.bFailingSave)
            doc.m_nFailAfter = 1;
        MessageBoxes boxes(c.nAnswer);
        EXPECT_EQ(doc.SaveModified(), c.bMayClose);
        EXPECT_EQ(FileText(path), c.fileAfter);
        // Exactly one file must remain, so neither a finished nor a failed save may leave extra
        // files in the folder.
        EXPECT_EQ(CountFiles(folder), 1);
        doc.SetBufferManager(nullptr);
    }
}

TEST(CXTPSyntaxEditDoc, NewAndOpenedDocuments)
{
    {
        CXTPSyntaxEditDoc doc;
        doc.m_bAutoDelete = FALSE;
        BufferPtr buffer = MakeBuffer();
        doc.SetBufferManager(buffer.get());
        // A new document is expected to reset the buffer to a single row, with both flags clear.
        EXPECT_TRUE(doc.OnNewDocument());
        EXPECT_TRUE(doc.IsNewDocument());
        EXPECT_EQ(buffer->GetRowCount(), 1);
        EXPECT_FALSE(buffer->IsModified());
        EXPECT_FALSE(doc.IsModified());
        doc.SetBufferManager(nullptr);
    }
    CString folder = MakeFolder("lantrove-editor-open");
    WriteFile(folder + "empty.c", "");
    WriteFile(folder + "rows.c", "int a;\r\nint b;\r\nint c;");
    WriteFile(folder + "locked.c", "x");
    // Opened with no sharing, so every other attempt to open locked.c fails until this handle
    // closes.
    HANDLE hLock = ::CreateFileA(folder + "locked.c", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    struct Case
    {
        const char* name;
        const char* file;
        BOOL result;
        int nRows;
        size_t nMessages;
    };
    // An nRows of -1 marks a failing open, where the earlier "kept" row must remain; an empty file
    // gives zero rows, not one empty row.
    const Case cases[] = {
        {"empty file", "empty.c", TRUE, 0, 0},
        {"short ASCII rows", "rows.c", TRUE, 3, 0},
        {"missing file", "missing.c", FALSE, -1, 1},
        {"locked file", "locked.c", FALSE, -1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CXTPSyntaxEditDoc doc;
        doc.m_bAutoDelete = FALSE;
        BufferPtr buffer = MakeBuffer({"kept"});
        doc.SetBufferManager(buffer.get());
        MessageBoxes boxes;
        EXPECT_EQ(doc.OnOpenDocument(folder + c.file), c.result);
        EXPECT_EQ(boxes.texts.size(), c.nMessages);
        if (c.nRows >= 0)
        {
            EXPECT_EQ(buffer->GetRowCount(), c.nRows);
            EXPECT_FALSE(doc.IsModified());
            EXPECT_FALSE(doc.IsNewDocument());
        }
        else
        {
            // What was loaded before stays.
            EXPECT_EQ(RowsOf(*buffer), std::vector<std::string>{"kept"});
        }
        doc.SetBufferManager(nullptr);
    }
    // Released only after all cases, so the locked-file case runs while the lock is still held.
    if (hLock != INVALID_HANDLE_VALUE)
        ::CloseHandle(hLock);
}
