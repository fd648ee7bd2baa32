/*
 * Checks that saving a document replaces its file only when the whole save succeeds and leaves no
 * temporary file beside it, and that an open or save removes a temporary left by an earlier save.
 * CTextDoc stores its text as raw bytes and, when asked, throws an archive exception after writing
 * them, so the failure comes in the middle of a save. FileText reads a file back whole for
 * comparison. Message boxes are captured rather than shown, so a failed save's single prompt can
 * be counted.
 */
#include "CArchive.h"
#include "CDocument.h"
#include "CException.h"
#include "FrameworkTestHelpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Writes its text, or fails half-way through writing when asked to.
class CTextDoc : public CDocument
{
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            // The bytes are written before the exception, so a failing save has already written
            // part of its output.
            ar.Write(m_strText, static_cast<UINT>(m_strText.GetLength()));
            if (m_bFailWriting)
                AfxThrowArchiveException(CArchiveException::genericException);
            return;
        }
        char szBuffer[64] = "";
        // Reads at most 63 bytes, leaving the buffer's last zero in place; nRead sets the string's
        // length.
        UINT nRead = ar.Read(szBuffer, sizeof(szBuffer) - 1);
        m_strText = CString(szBuffer, static_cast<int>(nRead));
    }

    CString m_strText;
    BOOL m_bFailWriting = FALSE;
};

std::string FileText(const char* lpszPath)
{
    std::ifstream file(lpszPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

TEST(CDocument, SavingReplacesTheFileInOneStepAndAFailedSaveKeepsTheOldOne)
{
    char szFolder[MAX_PATH];
    ::GetTempPathA(sizeof(szFolder), szFolder);
    CString path = CString(szFolder) + "lantrove-save.tst";
    {
        std::ofstream old(static_cast<LPCTSTR>(path), std::ios::binary);
        old << "old contents";
    }
    std::vector<std::string> prompts;
    AfxSetMessageBoxAnswer([&](LPCTSTR lpszText, UINT) {
        prompts.push_back(lpszText);
        return IDOK;
    });
    struct Case
    {
        const char* name;
        BOOL bFail;
        BOOL bSaved;
        const char* contents;
    };
    // The failed write runs first, while the file still holds its old contents, and the good write
    // then replaces them.
    const Case cases[] = {
        {"a failed write", TRUE, FALSE, "old contents"},
        {"a good write", FALSE, TRUE, "new"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        prompts.clear();
        CTextDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.m_strText = "new";
        doc.m_bFailWriting = test.bFail;
        doc.SetModifiedFlag(TRUE);
        EXPECT_EQ(doc.OnSaveDocument(path), test.bSaved);
        EXPECT_EQ(FileText(path), test.contents);
        EXPECT_EQ(::GetFileAttributesA(path + ".tmp"), INVALID_FILE_ATTRIBUTES);  // nothing left beside it
        // Only a successful save clears the modified flag, and only a failed one shows a prompt.
        EXPECT_EQ(doc.IsModified(), !test.bSaved);
        EXPECT_EQ(prompts.size(), test.bSaved ? 0u : 1u);
    }

    CTextDoc reader;
    reader.m_bAutoDelete = FALSE;
    EXPECT_TRUE(reader.OnOpenDocument(path));
    EXPECT_STREQ(reader.m_strText, "new");
    reader.SetPathName(path, FALSE);
    // The title is the file's name without its folder.
    EXPECT_STREQ(reader.GetTitle(), "lantrove-save.tst");
    AfxSetMessageBoxAnswer(nullptr);
    ::DeleteFileA(path);
}

// A save cut short (the program killed between writing and renaming) leaves
// its temporary beside the file, named after it: the next open or save of
// the file removes it, read-only or not.
TEST(CDocument, ATemporaryLeftBesideTheFileGoesWithTheNextOpenOrSave)
{
    char szFolder[MAX_PATH];
    ::GetTempPathA(sizeof(szFolder), szFolder);
    const CString path = CString(szFolder) + "lantrove-stale.tst";
    const CString temporary = path + ".tmp";
    auto leave = [&](const char* text, BOOL bReadOnly) {
        // The temporary is named after the file with .tmp added, which is where a save's temporary
        // is expected.
        std::ofstream(static_cast<LPCTSTR>(temporary), std::ios::binary) << text;
        if (bReadOnly)
            ::SetFileAttributesA(temporary, FILE_ATTRIBUTE_READONLY);
    };
    std::ofstream(static_cast<LPCTSTR>(path), std::ios::binary) << "whole";
    leave("half", FALSE);
    CTextDoc doc;
    doc.m_bAutoDelete = FALSE;
    EXPECT_TRUE(doc.OnOpenDocument(path));
    EXPECT_STREQ("whole", doc.m_strText);
    EXPECT_EQ(::GetFileAttributesA(temporary), INVALID_FILE_ATTRIBUTES);

    // This time the temporary is read-only, yet the save must still succeed and leave it gone.
    leave("half", TRUE);
    doc.m_strText = "saved";
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ("saved", FileText(path));
    EXPECT_EQ(::GetFileAttributesA(temporary), INVALID_FILE_ATTRIBUTES);
    ::DeleteFileA(path);
}
