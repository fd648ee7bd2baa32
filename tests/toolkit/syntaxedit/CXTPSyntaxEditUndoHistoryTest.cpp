#include "CXTPSyntaxEditUndoHistory.h"
#include "SyntaxEditTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
typedef std::vector<std::string> Rows;

// A buffer with the history's steps driven by short scripts, one letter per
// operation: t types a character at the end of row 1 (joined to the typing
// before it when the script says j), u undoes, r redoes, s saves, c clears,
// g/G open and close a group.
class UndoScript : public ::testing::Test
{
protected:
    void Run(const std::string& script)
    {
        CXTPSyntaxEditUndoHistory* pHistory = m_pBuffer->GetUndoHistory();
        char chNext = 'a';
        for (char op : script)
        {
            CXTPSyntaxEditRowCol first, last;
            switch (op)
            {
            case 't':
            {
                char text[2] = {chNext++, 0};
                m_pBuffer->InsertText(text, 1, m_pBuffer->GetLineTextLength(1) + 1);
                break;
            }
            case 'j':
                pHistory->JoinLastCommand();
                break;
            case 'u':
                pHistory->Undo(first, last);
                break;
            case 'r':
                pHistory->Redo(first, last);
                break;
            case 's':
                SaveBytes(*m_pBuffer);
                break;
            case 'c':
                pHistory->Clear();
                break;
            case 'g':
                pHistory->SetGroupMode(TRUE);
                break;
            case 'G':
                pHistory->SetGroupMode(FALSE);
                break;
            }
        }
    }

    BufferPtr m_pBuffer = MakeBuffer({""});
};

struct SavePointCase
{
    const char* script;
    const char* text;   // row 1 afterwards
    BOOL modified;
};

TEST_F(UndoScript, SavePointFollowsTheText)
{
    const SavePointCase cases[] = {
        {"", "", FALSE},
        {"t", "a", TRUE},
        {"ts", "a", FALSE},
        {"tstu", "a", FALSE},          // undo after a save and one edit
        {"tstuu", "", TRUE},
        {"tsur", "a", FALSE},
        // The save point's step is dropped by a new edit; a later step must
        // not pass for it even when it lives where the dropped one did.
        {"tsutur", "b", TRUE},
        {"tsutu", "", TRUE},
        {"tsututur", "c", TRUE},
        // Joining moves a save point at the joined step into the batch.
        {"tts", "ab", FALSE},
        {"ttsj", "ab", FALSE},
        {"ttstj", "abc", TRUE},        // the saved step got longer
        {"ttstju", "a", TRUE},
        // Clear leaves a saved text modified until the next save; a text
        // never saved stays unmodified.
        {"tsc", "a", TRUE},
        {"tc", "a", FALSE},
        {"tscs", "a", FALSE},
        // Grouping without an edit leaves no step.
        {"tsgG", "a", FALSE},
        {"tsgtG", "ab", TRUE},
        {"tsgtGu", "a", FALSE},
    };
    for (const SavePointCase& c : cases)
    {
        SCOPED_TRACE(c.script);
        m_pBuffer = MakeBuffer({""});
        Run(c.script);
        EXPECT_EQ(TextOf(*m_pBuffer), c.text);
        EXPECT_EQ(m_pBuffer->IsModified(), c.modified);
    }
}

TEST_F(UndoScript, JoinedTypingIsOneStep)
{
    m_pBuffer = MakeBuffer({"xy"});
    m_pBuffer->InsertText("a", 1, 2);
    m_pBuffer->InsertText("b", 1, 3);
    m_pBuffer->GetUndoHistory()->JoinLastCommand();
    m_pBuffer->InsertText("c", 1, 4);
    m_pBuffer->GetUndoHistory()->JoinLastCommand();
    EXPECT_EQ(m_pBuffer->GetUndoHistory()->GetStepCount(), 1);

    struct Caret : CXTPSyntaxEditCaretTarget
    {
        void SetCaretPos(int nRow, int nCharPos) override { pos = CXTPSyntaxEditRowCol(nRow, nCharPos); }
        CXTPSyntaxEditRowCol pos;
    } caret;
    CXTPSyntaxEditRowCol first, last;
    EXPECT_EQ(m_pBuffer->GetUndoHistory()->Undo(first, last, &caret), 0x204);
    EXPECT_EQ(RowsOf(*m_pBuffer), Rows({"xy"}));
    EXPECT_EQ(caret.pos, CXTPSyntaxEditRowCol(1, 2)) << "caret at the start";
    EXPECT_EQ(first, CXTPSyntaxEditRowCol(1, 2));
    EXPECT_EQ(last, CXTPSyntaxEditRowCol(1, 5));
    EXPECT_FALSE(m_pBuffer->GetUndoHistory()->CanUndo());
}

TEST_F(UndoScript, NewEditDropsUndoneSteps)
{
    Run("tttuu");
    EXPECT_TRUE(m_pBuffer->GetUndoHistory()->CanRedo());
    Run("t");  // types "a" again
    EXPECT_FALSE(m_pBuffer->GetUndoHistory()->CanRedo());
    EXPECT_EQ(m_pBuffer->GetUndoHistory()->GetStepCount(), 2);
    EXPECT_EQ(TextOf(*m_pBuffer), "aa");
}

struct FlagsCase
{
    const char* name;
    const char* text;
    int undoFlags;
    int redoFlags;
};

TEST(CXTPSyntaxEditUndoHistory, ResultFlagsNameTheChange)
{
    const FlagsCase cases[] = {
        {"one row", "xy", 0x204, 0x104},
        {"several rows", "x\r\ny", 0x206, 0x105},
    };
    for (const FlagsCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BufferPtr pBuffer = MakeBuffer({"ab"});
        pBuffer->InsertText(c.text, 1, 2);
        CXTPSyntaxEditRowCol first, last;
        EXPECT_EQ(pBuffer->GetUndoHistory()->Undo(first, last), c.undoFlags);
        EXPECT_EQ(pBuffer->GetUndoHistory()->Redo(first, last), c.redoFlags);
    }
    BufferPtr pBuffer = MakeBuffer({"abc", "def"});
    pBuffer->SetOverwriteFlag(TRUE);
    pBuffer->InsertText("X", 1, 1);
    CXTPSyntaxEditRowCol first, last;
    EXPECT_EQ(pBuffer->GetUndoHistory()->Undo(first, last), 0x304);
    EXPECT_EQ(RowsOf(*pBuffer), Rows({"abc", "def"}));
    EXPECT_TRUE(pBuffer->GetOverwriteFlag()) << "the flag is restored";
}

TEST(CXTPSyntaxEditUndoHistory, UndoWithNothingToUndoReturnsZero)
{
    CXTPSyntaxEditUndoHistory history;
    CXTPSyntaxEditRowCol first, last;
    EXPECT_EQ(history.Undo(first, last), 0);
    EXPECT_EQ(history.Redo(first, last), 0);
    EXPECT_FALSE(history.IsModified());
    history.SetLastCommandText("ignored");
    EXPECT_EQ(history.GetUndoText(), "");
}

TEST(CXTPSyntaxEditUndoHistory, CommandTextsNameTheSteps)
{
    BufferPtr pBuffer = MakeBuffer({"ab"});
    CXTPSyntaxEditUndoHistory* pHistory = pBuffer->GetUndoHistory();
    pBuffer->InsertText("x", 1, 1);
    EXPECT_EQ(pHistory->GetUndoText(), "Insert: x");
    pHistory->SetLastCommandText(9718u);
    EXPECT_EQ(pHistory->GetUndoText(), "Typing");
    pBuffer->DeleteText(1, 1, 1, 2);
    EXPECT_EQ(pHistory->GetUndoText(), "Delete: x");
    CXTPSyntaxEditRowCol first, last;
    pHistory->Undo(first, last);
    EXPECT_EQ(pHistory->GetRedoText(), "Delete: x");
}
}  // namespace
