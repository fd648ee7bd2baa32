/*
 * Drives the mask-edit engine with no real window: a subclass keeps the window's text, selection
 * and refusal counts in public fields, and the overridden window accessors read and write those
 * fields. Each test sets a mask and a literal, writes a text and a selection straight into the
 * fields, calls one engine entry point, and then checks the text, the caret and the refusals. The
 * tests cover character classes, case conversion, default text, slot search, typing and deletion,
 * caret placement, paste, copy, undo, and the cases where masking is off.
 */
#include "CXTMaskEditLogic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The engine over a text in memory: the window's text and selection, and
// the count of refusals it reported.
class CTestMaskEdit : public CXTMaskEditLogic
{
public:
    // HasTextWindow and IsTextWindowReadOnly return these two flags, so a test can switch either
    // one to turn masking off.
    BOOL m_bWindow = TRUE;
    BOOL m_bReadOnly = FALSE;
    // GetTextWindowText returns this field and SetTextWindowText overwrites it. Tests assign it
    // directly to set the shown text before a handler runs.
    CString m_strText;
    int m_nWindowStart = 0;
    int m_nWindowEnd = 0;
    int m_nInvalidKeys = 0;
    int m_nInvalidChars = 0;
    // Holds the mask character passed with the most recent OnInvalidChar call, and stays 0 until
    // one comes.
    char m_chLastRefusedMask = 0;

    // Collapses the selection so that start and end both equal nPos, which is what the tests read
    // as the caret.
    void Caret(int nPos) { Select(nPos, nPos); }
    void Select(int nStart, int nEnd)
    {
        m_nWindowStart = nStart;
        m_nWindowEnd = nEnd;
    }
    // A character as WM_CHAR brings it; FALSE when the edit's own handling is wanted.
    BOOL Type(const char* lpsz)
    {
        // HandleChar is called before the && so that every character is typed, even after one
        // returned FALSE. The result is FALSE if any character was left to the edit's own
        // handling.
        BOOL bHandled = TRUE;
        for (; *lpsz; ++lpsz)
            bHandled = HandleChar(*lpsz) && bHandled;
        return bHandled;
    }

    // The editing cases compare the sum of this count and m_nInvalidChars with the number of
    // refusals they expect.
    void OnInvalidKey() override { ++m_nInvalidKeys; }
    void OnInvalidChar(char, char chMask) override
    {
        ++m_nInvalidChars;
        m_chLastRefusedMask = chMask;
    }

protected:
    BOOL HasTextWindow() const override { return m_bWindow; }
    BOOL IsTextWindowReadOnly() const override { return m_bReadOnly; }
    CString GetTextWindowText() const override { return m_strText; }
    void SetTextWindowText(const CString& strText) override { m_strText = strText; }
    void GetTextWindowSel(int& nStart, int& nEnd) const override
    {
        nStart = m_nWindowStart;
        nEnd = m_nWindowEnd;
    }
    // Goes through Select, so a caret set by the engine lands in the same two fields the tests
    // check.
    void SetTextWindowSel(int nStart, int nEnd) override { Select(nStart, nEnd); }
};

// The tests expect 0 and x to stay fixed in the first two positions and the first editable slot to
// be at 2; the literal shows an underscore in each of the eight slots.
const char* const kHexMask = "0xHHHHHHHH";
const char* const kHexLiteral = "0x________";

} // namespace

TEST(CXTMaskEditLogic, EachMaskCharacterAcceptsItsClass)
{
    struct Case
    {
        char chMask;
        const char* accepted;
        const char* refused;
    };
    // The '&' row refuses the control characters 1 and 127. The 'Q' row expects a character
    // missing from this table to accept nothing.
    const Case cases[] = {
        {'0', "0123456789", " a+-.,#$"},
        {'9', "09 \t", "a+-"},
        {'#', "09 +-", "a.,"},
        {'d', "09 +-.,", "a#"},
        {'H', "09afAF", "gG x"},
        {'X', "09afAF ", "gG"},
        {'L', "azAZ", "0 _#"},
        {'?', "azAZ ", "0_#"},
        {'A', "azAZ09", " _#"},
        {'a', "azAZ09 ", "_#"},
        {'&', "aZ0 #$%&'(.~", "\x01\x7f"},
        {'Q', "", "aZ0 #"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(1, c.chMask));
        CTestMaskEdit edit;
        // A one-character mask, so position 0 is its only slot and positions 1 and -1 lie outside
        // it.
        const char mask[2] = {c.chMask, 0};
        ASSERT_TRUE(edit.SetMask(mask, "_", nullptr));
        for (const char* p = c.accepted; *p; ++p)
        {
            char ch = *p;
            EXPECT_TRUE(edit.MatchMaskChar(ch, 0)) << *p;
            // Only the case masks change the character, so an accepted character must come back
            // unchanged.
            EXPECT_EQ(ch, *p);
        }
        for (const char* p = c.refused; *p; ++p)
        {
            char ch = *p;
            EXPECT_FALSE(edit.MatchMaskChar(ch, 0)) << static_cast<int>(*p);
        }
        char ch = '1';
        EXPECT_FALSE(edit.MatchMaskChar(ch, 1));  // outside the mask
        EXPECT_FALSE(edit.MatchMaskChar(ch, -1));
    }
}

// '>' turns a letter to upper case and '<' to lower case, and '>' refuses the digit 5. Typing "ab"
// from position 0 therefore gives "Ab".
TEST(CXTMaskEditLogic, CaseMasksConvertLetters)
{
    CTestMaskEdit edit;
    ASSERT_TRUE(edit.SetMask("><", "__", nullptr));
    char ch = 'q';
    EXPECT_TRUE(edit.MatchMaskChar(ch, 0));
    EXPECT_EQ(ch, 'Q');
    ch = 'Q';
    EXPECT_TRUE(edit.MatchMaskChar(ch, 1));
    EXPECT_EQ(ch, 'q');
    ch = '5';
    EXPECT_FALSE(edit.MatchMaskChar(ch, 0));
    edit.Caret(0);
    edit.Type("ab");
    EXPECT_STREQ(edit.m_strText, "Ab");
}

TEST(CXTMaskEditLogic, SetMaskShowsTheDefaultLaidOverTheLiteral)
{
    struct Case
    {
        const char* mask;
        const char* literal;
        const char* defaultText;
        BOOL bResult;
        const char* shown;
    };
    // A default shorter than the mask fills the first slots and leaves the literal in the rest, so
    // "7" gives "7_". A mask longer than its literal makes SetMask return FALSE and leaves the
    // text empty.
    const Case cases[] = {
        {kHexMask, kHexLiteral, "0x00000000", TRUE, "0x00000000"},
        {kHexMask, kHexLiteral, nullptr, TRUE, "0x________"},
        // The fixed 0 and x consume nothing, 0 fills slot 2, x is refused
        // at every later slot and 1 is never reached.
        {kHexMask, kHexLiteral, "0x1", TRUE, "0x0_______"},
        {"00", "__", "7", TRUE, "7_"},
        {"000", "__", "12", FALSE, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.defaultText ? c.defaultText : "(none)");
        CTestMaskEdit edit;
        EXPECT_EQ(edit.SetMask(c.mask, c.literal, c.defaultText), c.bResult);
        EXPECT_STREQ(edit.m_strText, c.shown);
        if (c.bResult)
        {
            // After a successful SetMask, the default text and the undo text both equal the shown
            // text, and the text does not count as modified.
            EXPECT_STREQ(edit.m_strDefault, c.shown);
            EXPECT_STREQ(edit.m_strUndo, c.shown);
            EXPECT_FALSE(edit.m_bModified);
        }
    }
}

TEST(CXTMaskEditLogic, CorrectPositionFindsSlotsInBothDirections)
{
    CTestMaskEdit edit;
    ASSERT_TRUE(edit.SetMask("(000)", "(___)", nullptr));
    struct Case
    {
        int nPos;
        BOOL bForward;
        BOOL bResult;
        int nExpected;
    };
    // With "(000)" the slots are positions 1 to 3. Forward from 0 or -1 gives 1. Forward from 4
    // finds nothing and returns FALSE with 4, and from 5 it also gives 4. Backward from 4 gives 3.
    // Backward from 0 returns FALSE with 1.
    const Case cases[] = {
        {0, TRUE, TRUE, 1},  {2, TRUE, TRUE, 2},   {4, TRUE, FALSE, 4},  {5, TRUE, FALSE, 4},
        {4, FALSE, TRUE, 3}, {0, FALSE, FALSE, 1}, {-1, TRUE, TRUE, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nPos << (c.bForward ? " forward" : " backward"));
        int nPos = c.nPos;
        EXPECT_EQ(edit.CorrectPosition(nPos, c.bForward), c.bResult);
        EXPECT_EQ(nPos, c.nExpected);
    }
    // A mask whose literal holds no prompt has no slots at all: forward search leaves -1 and
    // backward search leaves 2, the text length, both returning FALSE.
    CTestMaskEdit none;
    ASSERT_TRUE(none.SetMask("ab", "ab", nullptr));
    int nPos = 0;
    EXPECT_FALSE(none.CorrectPosition(nPos, TRUE));
    EXPECT_EQ(nPos, -1);
    nPos = 1;
    EXPECT_FALSE(none.CorrectPosition(nPos, FALSE));
    EXPECT_EQ(nPos, 2);
}

// Typing, keys and deletion, each from a mask, a text and a selection.
TEST(CXTMaskEditLogic, EditingKeepsLiteralsAndMovesSlots)
{
    // Chooses which handler a case runs: typed characters, or one of the four key operations.
    enum Op
    {
        kType,
        kBackspace,
        kDelete,
        kSpace,
        kClear,
    };
    struct Case
    {
        const char* name;
        const char* mask;
        const char* literal;
        const char* text;
        int nStart;
        int nEnd;
        BOOL bOvertype;
        Op op;
        const char* typed;
        const char* expected;
        int nCaret;
        int nInvalid;  // keys and characters refused
    };
    // Example: in "123-456" with selection 1 to 5, the digits 2, 3 and 4 are dropped, 9 goes into
    // slot 1, and 5 and 6 move left across the hyphen, giving "195-6__" with the caret at 2.
    // Deleting from 1 to 6 keeps only 1 and 6, giving "16_-___".
    const Case cases[] = {
        {"insert shifts the slots right", kHexMask, kHexLiteral, "0x00000000", 2, 2, FALSE, kType, "f",
         "0xf0000000", 3, 0},
        {"overtype replaces", kHexMask, kHexLiteral, "0x12345678", 2, 2, TRUE, kType, "f", "0xf2345678", 3, 0},
        {"typing on a literal goes to the next slot", "(000)", "(___)", "(___)", 0, 0, FALSE, kType, "7",
         "(7__)", 2, 0},
        {"a refused character beeps", kHexMask, kHexLiteral, "0x00000000", 2, 2, FALSE, kType, "g", "0x00000000",
         2, 1},
        {"typing at the end beeps", "(000)", "(___)", "(123)", 4, 4, FALSE, kType, "4", "(123)", 4, 1},
        {"a moved character refused by its new slot empties it", "0L", "__", "5A", 0, 0, FALSE, kType, "7",
         "7_", 1, 0},
        {"characters #$%&'(. are typed where the mask takes them", "&&&&&&&", "_______", "_______", 0, 0, FALSE,
         kType, "#$%&'(.", "#$%&'(.", 7, 0},
        {"a typed run replaces the selection", "000-000", "___-___", "123-456", 1, 5, FALSE, kType, "9",
         "195-6__", 2, 0},
        {"backspace removes the slot before the caret", "000-000", "___-___", "123-456", 4, 4, FALSE, kBackspace,
         "", "124-56_", 2, 0},
        {"backspace at position 0 beeps", "000", "___", "123", 0, 0, FALSE, kBackspace, "", "123", 0, 1},
        {"backspace in overtype restores the default slot", kHexMask, kHexLiteral, "0xf0000000", 3, 3, TRUE,
         kBackspace, "", "0x_0000000", 2, 0},
        {"delete across a literal pulls the later slots left", "000-000", "___-___", "123-456", 1, 6, FALSE,
         kDelete, "", "16_-___", 1, 0},
        {"delete at the caret", "000-000", "___-___", "123-456", 2, 2, FALSE, kDelete, "", "124-56_", 2, 0},
        {"space clears a slot that refuses blanks", "000", "___", "123", 1, 1, TRUE, kSpace, "", "1_3", 2, 0},
        {"space types a blank where the mask takes one", "999", "___", "123", 1, 1, TRUE, kSpace, "", "1 3", 2, 0},
        {"space on a literal beeps", "(0)", "(_)", "(1)", 2, 2, FALSE, kSpace, "", "(1)", 2, 1},
        {"clear empties the selected slots", "000-000", "___-___", "123-456", 0, 7, FALSE, kClear, "",
         "___-___", 0, 0},
        {"the prompt character is typed into a name's slot", "LAAAAAAA", "________", "pk______", 2, 2, FALSE,
         kType, "_type", "pk_type_", 7, 0},
        {"the prompt character is typed where the mask refuses it", kHexMask, kHexLiteral, "0x12______", 4, 4,
         FALSE, kType, "_3", "0x12_3____", 6, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestMaskEdit edit;
        ASSERT_TRUE(edit.SetMask(c.mask, c.literal, nullptr));
        // Written after SetMask, because SetMask puts its own text into this field.
        edit.m_strText = c.text;
        edit.Select(c.nStart, c.nEnd);
        // TRUE makes typing replace the character in the slot; FALSE inserts it and moves the
        // later slots right.
        edit.m_bOvertype = c.bOvertype;
        switch (c.op)
        {
        case kType:
            edit.Type(c.typed);
            break;
        case kBackspace:
            edit.HandleBackspace();
            break;
        case kDelete:
            edit.HandleDelete();
            break;
        case kSpace:
            edit.HandleSpace();
            break;
        case kClear:
            edit.HandleClear();
            break;
        }
        EXPECT_STREQ(edit.m_strText, c.expected);
        // Both ends are checked, so every operation must leave a collapsed caret rather than a
        // selection.
        EXPECT_EQ(edit.m_nWindowStart, c.nCaret);
        EXPECT_EQ(edit.m_nWindowEnd, c.nCaret);
        EXPECT_EQ(edit.m_nInvalidKeys + edit.m_nInvalidChars, c.nInvalid);
    }
}

// With a default text given, backspace in overtype restores the default's 0; the editing case
// without a default restores the underscore instead.
TEST(CXTMaskEditLogic, OvertypeTypesAndBackspaceRestoresTheDefaultText)
{
    CTestMaskEdit edit;
    ASSERT_TRUE(edit.SetMask(kHexMask, kHexLiteral, "0x00000000"));
    edit.m_bOvertype = TRUE;
    edit.Caret(2);
    edit.Type("f");
    EXPECT_STREQ(edit.m_strText, "0xf0000000");
    EXPECT_EQ(edit.m_nWindowStart, 3);
    edit.HandleBackspace();
    EXPECT_STREQ(edit.m_strText, "0x00000000");
    EXPECT_EQ(edit.m_nWindowStart, 2);
}

TEST(CXTMaskEditLogic, RefusedCharacterReportsTheMaskCharacter)
{
    CTestMaskEdit edit;
    // Slot 1 has mask character 0, so typing x there is refused, and the refusal carries '0'
    // rather than the 'L' of slot 0.
    ASSERT_TRUE(edit.SetMask("L0", "__", nullptr));
    edit.Caret(1);
    edit.Type("x");
    EXPECT_EQ(edit.m_nInvalidChars, 1);
    EXPECT_EQ(edit.m_chLastRefusedMask, '0');
}

TEST(CXTMaskEditLogic, ControlCharactersGoToTheEdit)
{
    CTestMaskEdit edit;
    ASSERT_TRUE(edit.SetMask("000", "___", nullptr));
    edit.Caret(0);
    // FALSE hands the carriage return back to the edit's own handling.
    EXPECT_FALSE(edit.HandleChar('\r'));
    EXPECT_TRUE(edit.HandleChar(127));  // Ctrl+Backspace is dropped
    EXPECT_TRUE(edit.HandleChar(' '));  // handled on key-down
    EXPECT_STREQ(edit.m_strText, "___");
}

TEST(CXTMaskEditLogic, CaretKeysStayOnEditableSlots)
{
    CTestMaskEdit edit;
    ASSERT_TRUE(edit.SetMask(kHexMask, kHexLiteral, "0x00000000"));
    // The edit's own handling moved the caret to 1 (Left from 2) or 0 (Home).
    for (int nMoved : {0, 1})
    {
        edit.Caret(nMoved);
        edit.HandleCaretBackward(FALSE);
        EXPECT_EQ(edit.m_nWindowStart, 2);
        EXPECT_EQ(edit.m_nWindowEnd, 2);
    }
    CTestMaskEdit paren;
    ASSERT_TRUE(paren.SetMask("(000)", "(___)", nullptr));
    paren.m_strText = "(12_)";
    paren.Caret(5);  // End
    // In "(12_)" the entered text ends at 3, so End from position 5 comes back to 3.
    paren.HandleCaretForward(FALSE);
    EXPECT_EQ(paren.m_nWindowStart, 3);
    paren.Select(1, 5);  // Shift+End keeps the anchor
    paren.HandleCaretForward(TRUE);
    EXPECT_EQ(paren.m_nWindowStart, 1);
    EXPECT_EQ(paren.m_nWindowEnd, 4);
}

// A click (or End, Right, Down) past the entered text puts the caret at its
// end, so typed text never follows empty slots; within the text, or with a
// selection, the caret stays where the edit put it.
TEST(CXTMaskEditLogic, ACaretPastTheEnteredTextGoesToItsEnd)
{
    // Each case runs once through HandleClick and once through HandleCaretForward, and both must
    // give the same selection.
    struct Case
    {
        const char* name;
        const char* mask;
        const char* literal;
        const char* text;
        int nStart;  // where the edit's own handling put the selection
        int nEnd;
        int nCaretStart;
        int nCaretEnd;
    };
    // In "a_b_____" the underscore at 1 counts as entered text because b follows it, so the end is
    // 3. In "(123)-___" the caret skips the fixed ")-" to slot 6.
    const Case cases[] = {
        {"past a name", "LAAAAAAA", "________", "kind____", 6, 6, 4, 4},
        {"in an empty name", "LAAAAAAA", "________", "________", 5, 5, 0, 0},
        {"within a name", "LAAAAAAA", "________", "kind____", 2, 2, 2, 2},
        {"right behind a name", "LAAAAAAA", "________", "kind____", 4, 4, 4, 4},
        {"past the digits of a hex number", kHexMask, kHexLiteral, "0x12______", 8, 8, 4, 4},
        {"in an empty hex number: the first slot behind 0x", kHexMask, kHexLiteral, "0x________", 6, 6, 2, 2},
        {"a full hex number", kHexMask, kHexLiteral, "0x00000000", 10, 10, 10, 10},
        {"behind a typed prompt character", "LAAAAAAA", "________", "a_b_____", 6, 6, 3, 3},
        {"a selection stays", "LAAAAAAA", "________", "kind____", 2, 7, 2, 7},
        {"to the next slot behind a literal", "(000)-000", "(___)-___", "(123)-___", 8, 8, 6, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (BOOL bClick : {TRUE, FALSE})
        {
            CTestMaskEdit edit;
            ASSERT_TRUE(edit.SetMask(c.mask, c.literal, nullptr));
            edit.m_strText = c.text;
            edit.Select(c.nStart, c.nEnd);
            if (bClick)
                edit.HandleClick();
            else
                edit.HandleCaretForward(FALSE);
            EXPECT_EQ(edit.m_nWindowStart, c.nCaretStart) << (bClick ? "click" : "End");
            EXPECT_EQ(edit.m_nWindowEnd, c.nCaretEnd) << (bClick ? "click" : "End");
            // Neither path may change the text, only the selection.
            EXPECT_STREQ(edit.m_strText, c.text);
        }
    }
}

TEST(CXTMaskEditLogic, SetFocusPutsTheCaretOnTheFirstSlot)
{
    CTestMaskEdit edit;
    ASSERT_TRUE(edit.SetMask(kHexMask, kHexLiteral, "0x00000000"));
    edit.Caret(0);
    edit.HandleSetFocus();
    EXPECT_EQ(edit.m_nWindowStart, 2);
    EXPECT_EQ(edit.m_nWindowEnd, 2);
    // Select-all also starts at the first slot instead of at the fixed 0x.
    EXPECT_EQ(edit.GetSelectAllStart(), 2);
}

TEST(CXTMaskEditLogic, PasteLaysValidCharactersIntoTheSlots)
{
    struct Case
    {
        const char* name;
        const char* mask;
        const char* literal;
        const char* text;
        int nStart;
        int nEnd;
        const char* pasted;
        const char* expected;
        int nCaret;
    };
    // In the line-end case, only 7 is pasted into "123-456" at 0. The carriage return and line
    // feed are skipped, so 6 falls off the end, giving "712-345".
    const Case cases[] = {
        {"into empty slots", kHexMask, kHexLiteral, kHexLiteral, 2, 2, "1f", "0x1f______", 4},
        {"longer text is cut at the end", "000", "___", "___", 0, 0, "123456", "123", 3},
        {"invalid characters are skipped", kHexMask, kHexLiteral, kHexLiteral, 2, 2, "1-z-2", "0x12______", 4},
        {"over a selection", "000-000", "___-___", "123-456", 1, 2, "9", "193-456", 2},
        {"insertion shifts the later slots", "000-000", "___-___", "123-4__", 0, 0, "9", "912-34_", 1},
        {"line ends of foreign text do not wipe the tail", "000-000", "___-___", "123-456", 0, 0, "7\r\n",
         "712-345", 1},
        {"at the end nothing happens", "000", "___", "123", 3, 3, "4", "123", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestMaskEdit edit;
        ASSERT_TRUE(edit.SetMask(c.mask, c.literal, nullptr));
        edit.m_strText = c.text;
        edit.Select(c.nStart, c.nEnd);
        // Each paste runs between a read of the window's text and selection into the engine and a
        // write of the result back to the fields.
        edit.SyncFromWindow(TRUE);
        edit.PasteText(c.pasted);
        edit.UpdateWindowText(TRUE);
        EXPECT_STREQ(edit.m_strText, c.expected);
        EXPECT_EQ(edit.m_nWindowStart, c.nCaret);
    }
}

TEST(CXTMaskEditLogic, CopyTakesOnlyEditableCharacters)
{
    CTestMaskEdit edit;
    ASSERT_TRUE(edit.SetMask(kHexMask, kHexLiteral, nullptr));
    edit.m_strText = "0x12______";
    // The selection 0 to 4 covers 0x12, but only the two slot characters, 12, are expected.
    edit.Select(0, 4);
    EXPECT_STREQ(edit.GetSelectedEditableText(), "12");
    // An end of -1 reaches the end of the text, and an end of 99 past the text gives the same
    // tail; a start of 3 begins inside the slots.
    EXPECT_STREQ(edit.GetEditableText(0, -1), "12______");
    EXPECT_STREQ(edit.GetEditableText(3, 99), "2______");
}

TEST(CXTMaskEditLogic, UndoAlternatesAndTypingRunsAreOneStep)
{
    CTestMaskEdit edit;
    ASSERT_TRUE(edit.SetMask("0000", "____", nullptr));
    edit.Caret(0);
    // The three characters form one typing run, so a single undo takes all three back.
    edit.Type("123");
    EXPECT_STREQ(edit.m_strText, "123_");
    edit.HandleUndo();
    EXPECT_STREQ(edit.m_strText, "____");  // the text from before the first character
    // Undo swaps the current text with the saved one, and the text stays marked as modified
    // afterwards.
    EXPECT_TRUE(edit.m_bModified);
    edit.HandleUndo();
    EXPECT_STREQ(edit.m_strText, "123_");
    edit.HandleUndo();
    EXPECT_STREQ(edit.m_strText, "____");

    // A key operation between two runs makes the second run its own step.
    edit.m_strText = "123_";
    edit.Caret(3);
    edit.HandleBackspace();
    EXPECT_STREQ(edit.m_strText, "12__");
    edit.Type("9");
    edit.HandleUndo();
    EXPECT_STREQ(edit.m_strText, "12__");
}

TEST(CXTMaskEditLogic, MaskingIsOffWithoutWindowMaskOrWriteAccess)
{
    struct Case
    {
        const char* name;
        BOOL bWindow;
        BOOL bReadOnly;
        BOOL bEnabled;
        const char* mask;
    };
    // Each case removes exactly one condition that masking needs, and each must still turn masking
    // off.
    const Case cases[] = {
        {"no window", FALSE, FALSE, TRUE, "0"},
        {"read-only", TRUE, TRUE, TRUE, "0"},
        {"switched off", TRUE, FALSE, FALSE, "0"},
        {"no mask", TRUE, FALSE, TRUE, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestMaskEdit edit;
        // An empty mask gets an empty literal. SetMask's result is not checked, since the test
        // only needs masking to be inactive.
        edit.SetMask(c.mask, c.mask[0] ? "_" : "", nullptr);
        edit.m_bWindow = c.bWindow;
        edit.m_bReadOnly = c.bReadOnly;
        edit.m_bMaskEnabled = c.bEnabled;
        EXPECT_FALSE(edit.IsMaskActive());
        char ch = '1';
        EXPECT_FALSE(edit.IsCharAllowed(ch, 0));
        // With masking off, select-all starts at 0 rather than at a slot.
        EXPECT_EQ(edit.GetSelectAllStart(), 0);
    }
}
