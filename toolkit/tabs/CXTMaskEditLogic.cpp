/*
 * Implements the masked-edit engine apart from any window. m_strMask holds one pattern character
 * per position, m_strLiteral the text shown at each position, and m_strWorking the current text,
 * kept at the literal's length. Each user action syncs the window's text and selection in
 * (SyncFromWindow), edits m_strWorking and m_nSelStart/m_nSelEnd through PutText, InsertCharAt,
 * DeleteSelection and TypeChar, then writes back with UpdateWindowText, which records undo text
 * and the modified flag. Editing treats the characters of editable slots as one stream that shifts
 * through the slots. The window is reached only through virtual hooks.
 */
#include "CXTMaskEditLogic.h"

#include <cctype>

namespace {

// Converts through unsigned char so bytes above 127 are valid arguments for the <cctype> tests,
// which take values in unsigned char range or EOF.
int Classify(char ch)
{
    return static_cast<unsigned char>(ch);
}

BOOL IsDigitChar(char ch) { return std::isdigit(Classify(ch)) != 0; }
BOOL IsBlankChar(char ch) { return std::isspace(Classify(ch)) != 0; }
BOOL IsHexChar(char ch) { return std::isxdigit(Classify(ch)) != 0; }
BOOL IsAlnumChar(char ch) { return std::isalnum(Classify(ch)) != 0; }

} // namespace

// Fails when the mask and literal differ in length, although both are stored by then. A default of
// the literal's exact length is used as given; any other length is laid into the template by
// PutText. Example: if positions 1 to 3 of literal "(___)" are the editable slots, default "12"
// becomes "(12_)". Undo, redo and the modified flag start fresh.
BOOL CXTMaskEditLogic::SetMask(LPCSTR lpszMask, LPCSTR lpszLiteral, LPCSTR lpszDefault)
{
    m_strMask = lpszMask;
    m_strLiteral = lpszLiteral;
    if (m_strMask.GetLength() != m_strLiteral.GetLength())
        return FALSE;
    if (lpszDefault)
    {
        m_strDefault = lpszDefault;
        m_strWorking = m_strDefault;
        if (m_strDefault.GetLength() != m_strLiteral.GetLength())
        {
            PutText(lpszDefault, 0, FALSE);
            m_strDefault = m_strWorking;
        }
    }
    else
    {
        m_strDefault = m_strLiteral;
        m_strWorking = m_strLiteral;
    }
    m_bRedoPending = FALSE;
    m_bModified = FALSE;
    if (HasTextWindow())
        SetTextWindowText(m_strWorking);
    m_strUndo = m_strWorking;
    return TRUE;
}

// Masking needs all four: enabled, a live window, not read-only, and a non-empty mask.
BOOL CXTMaskEditLogic::IsMaskActive() const
{
    return m_bMaskEnabled && HasTextWindow() && !IsTextWindowReadOnly() && !m_strMask.IsEmpty();
}

// Non-printable characters report TRUE without a slot check, so callers that want only printable
// input test that separately. ch may come back case-converted.
BOOL CXTMaskEditLogic::IsCharAllowed(char& ch, int nPos)
{
    if (!IsMaskActive())
        return FALSE;
    if (!IsPrintableChar(ch))
        return TRUE;
    if (nPos < 0 || nPos >= m_strMask.GetLength())
        return FALSE;
    return IsEditableSlot(nPos) && MatchMaskChar(ch, nPos);
}

// ch is taken by reference because '>' and '<' slots rewrite it to upper or lower case. Any mask
// character not listed matches nothing.
BOOL CXTMaskEditLogic::MatchMaskChar(char& ch, int nPos)
{
    if (nPos < 0 || nPos >= m_strMask.GetLength())
        return FALSE;
    switch (m_strMask[nPos])
    {
    case '0':
        return IsDigitChar(ch);
    case '9':
        return IsDigitChar(ch) || IsBlankChar(ch);
    case '#':
        return IsDigitChar(ch) || IsBlankChar(ch) || ch == '+' || ch == '-';
    case 'd':
        return IsDigitChar(ch) || IsBlankChar(ch) || ch == '+' || ch == '-' || ch == '.' || ch == ',';
    case 'H':
        return IsHexChar(ch);
    case 'X':
        return IsHexChar(ch) || IsBlankChar(ch);
    case 'L':
        return IsLetterChar(ch);
    case '?':
        return IsLetterChar(ch) || IsBlankChar(ch);
    case 'A':
        return IsAlnumChar(ch) || IsLetterChar(ch);
    case 'a':
        return IsAlnumChar(ch) || IsLetterChar(ch) || IsBlankChar(ch);
    case '&':
        return IsPrintableChar(ch);
    case '>':
    case '<':
        if (!IsLetterChar(ch))
            return FALSE;
        ch = ConvertCase(ch, m_strMask[nPos] == '>');
        return TRUE;
    default:
        return FALSE;
    }
}

// Printable in the C locale, or a letter by IsLetterChar, so letters above 127 count too.
BOOL CXTMaskEditLogic::IsPrintableChar(char ch)
{
    return std::isprint(Classify(ch)) != 0 || IsLetterChar(ch);
}

// A character that changes under either case conversion counts as a letter, so an override of
// ConvertCase also widens the letter set.
BOOL CXTMaskEditLogic::IsLetterChar(char ch)
{
    return std::isalpha(Classify(ch)) != 0 || ConvertCase(ch, TRUE) != ch || ConvertCase(ch, FALSE) != ch;
}

char CXTMaskEditLogic::ConvertCase(char ch, BOOL bUpper)
{
    int n = bUpper ? std::toupper(Classify(ch)) : std::tolower(Classify(ch));
    return static_cast<char>(n);
}

// An editable position is left alone. Forward: the next editable slot after nPos; when there is
// none, nPos becomes one past the last editable slot, or -1 with no slot at all, and FALSE is
// returned. Example: with slots at 1 and 2 of a five-character literal, forward from 3 gives 3.
// Backward: the previous editable slot, else the first one, or the literal length with no slot,
// and FALSE.
BOOL CXTMaskEditLogic::CorrectPosition(int& nPos, BOOL bForward) const
{
    if (IsEditableSlot(nPos))
        return TRUE;
    int nLength = m_strLiteral.GetLength();
    if (bForward)
    {
        for (int p = nPos < 0 ? 0 : nPos + 1; p < nLength; ++p)
        {
            if (IsEditableSlot(p))
            {
                nPos = p;
                return TRUE;
            }
        }
        int nLast = nLength - 1;
        while (nLast >= 0 && !IsEditableSlot(nLast))
            --nLast;
        nPos = nLast < 0 ? -1 : nLast + 1;
        return FALSE;
    }
    for (int p = nPos >= nLength ? nLength - 1 : nPos - 1; p >= 0; --p)
    {
        if (IsEditableSlot(p))
        {
            nPos = p;
            return TRUE;
        }
    }
    int nFirst = 0;
    while (nFirst < nLength && !IsEditableSlot(nFirst))
        ++nFirst;
    nPos = nFirst;
    return FALSE;
}

// Truncates to the literal's length or pads with the literal's own tail, so m_strWorking matches
// the template length afterwards.
void CXTMaskEditLogic::FitTextToTemplate()
{
    int nLength = m_strLiteral.GetLength();
    if (m_strWorking.GetLength() > nLength)
        m_strWorking = m_strWorking.Left(nLength);
    else if (m_strWorking.GetLength() < nLength)
        m_strWorking += m_strLiteral.Mid(m_strWorking.GetLength());
}

// Collects only editable-slot characters from nFrom up to but not including nTo; -1 or an nTo past
// the text means to the end.
CString CXTMaskEditLogic::GetEditableText(int nFrom, int nTo) const
{
    int nLength = m_strWorking.GetLength();
    if (nTo == -1 || nTo > nLength)
        nTo = nLength;
    CString strText;
    for (int i = nFrom < 0 ? 0 : nFrom; i < nTo; ++i)
    {
        if (IsEditableSlot(i))
            strText += m_strWorking[i];
    }
    return strText;
}

// Keeps m_strWorking up to nPos, then walks the template. Each editable slot takes the next text
// character if it is the prompt or matches the mask; every other position takes the literal's
// character. A character that fits no slot stays pending and is tried at each later position, so
// one that never fits leaves literal text after it. bUpdate writes to the window; otherwise the
// rest is padded with the literal.
void CXTMaskEditLogic::PutText(LPCSTR lpszText, int nPos, BOOL bUpdate)
{
    if (nPos < 0)
        nPos = 0;
    m_strWorking = m_strWorking.Left(nPos);
    if (m_strWorking.GetLength() < nPos)  // a short text is completed up to the position
        m_strWorking += m_strLiteral.Mid(m_strWorking.GetLength(), nPos - m_strWorking.GetLength());
    CString strText(lpszText);
    int nLength = m_strLiteral.GetLength();
    for (int i = nPos, k = 0; k < strText.GetLength() && i < nLength; ++i)
    {
        char ch = strText[k];
        if (IsEditableSlot(i) && (ch == m_chPrompt || MatchMaskChar(ch, i)))
        {
            m_strWorking += ch;
            ++k;
        }
        else
        {
            m_strWorking += m_strLiteral[i];
        }
    }
    if (bUpdate)
        UpdateWindowText(FALSE);
    else
        FitTextToTemplate();
}

// The new character followed by every editable character from nPos on is laid back from nPos, so
// each shifts one slot right and any that no longer fit fall off the end.
void CXTMaskEditLogic::InsertCharAt(int nPos, char ch)
{
    if (!IsInLiteral(nPos))
        return;
    CString strText(ch);
    strText += GetEditableText(nPos, -1);
    PutText(strText, nPos, FALSE);
}

// The editable characters after the selection are laid back from its start, so later text moves
// left and freed slots at the end take the literal.
void CXTMaskEditLogic::DeleteSelection()
{
    if (m_nSelStart == m_nSelEnd)
        return;
    PutText(GetEditableText(m_nSelEnd, -1), m_nSelStart, FALSE);
    m_nSelEnd = m_nSelStart;
}

// Order matters: the selection is removed first, then the caret is moved forward onto an editable
// slot, and only then is the character placed, replacing in overtype mode or shifting the rest
// right otherwise. The caret then advances to the next editable slot, or past the last one.
void CXTMaskEditLogic::TypeChar(char ch)
{
    int nLength = m_strLiteral.GetLength();
    if (m_nSelStart >= nLength)
    {
        OnInvalidKey();
        return;
    }
    if (m_nSelStart != m_nSelEnd)
        DeleteSelection();
    CorrectPosition(m_nSelStart, TRUE);
    if (!IsInLiteral(m_nSelStart))
    {
        OnInvalidKey();
        return;
    }
    if (m_bOvertype)
        m_strWorking.SetAt(m_nSelStart, ch);
    else
        InsertCharAt(m_nSelStart, ch);
    if (m_nSelStart < nLength)
    {
        ++m_nSelStart;
        CorrectPosition(m_nSelStart, TRUE);
    }
    m_nSelEnd = m_nSelStart;
}

// With bCorrect, both selection ends move forward onto editable slots, and an inverted result
// collapses to the start.
void CXTMaskEditLogic::SyncFromWindow(BOOL bCorrect)
{
    GetTextWindowSel(m_nSelStart, m_nSelEnd);
    m_strWorking = GetTextWindowText();
    FitTextToTemplate();
    if (!bCorrect)
        return;
    CorrectPosition(m_nSelStart, TRUE);
    CorrectPosition(m_nSelEnd, TRUE);
    if (m_nSelEnd < m_nSelStart)
        m_nSelEnd = m_nSelStart;
}

// The window text is replaced only when it differs, which sets the modified flag and clears a
// pending redo. Undo text is saved when this call or the previous one asked for it, so a run of
// typed characters keeps the text from before its first character. The selection is reapplied
// every time.
void CXTMaskEditLogic::UpdateWindowText(BOOL bSaveUndo)
{
    if (!HasTextWindow())
        return;
    CString strOld = GetTextWindowText();
    FitTextToTemplate();
    ShowTextWindowCaret(FALSE);
    if (strOld != m_strWorking)
    {
        SetTextWindowText(m_strWorking);
        if (bSaveUndo || m_bSaveUndoOnNextChange)
            m_strUndo = strOld;
        m_bRedoPending = FALSE;
        m_bModified = TRUE;
    }
    m_bSaveUndoOnNextChange = bSaveUndo;
    SetTextWindowSel(m_nSelStart, m_nSelEnd);
    ShowTextWindowCaret(TRUE);
}

// TRUE means consumed, including rejected characters, which only beep; FALSE lets the edit handle
// the character.
BOOL CXTMaskEditLogic::HandleChar(char ch)
{
    // Backspace and Space are handled on key-down.
    if (ch == 8 || ch == ' ')
        return TRUE;
    SyncFromWindow(TRUE);
    if (!IsEditableSlot(m_nSelStart))
    {
        OnInvalidKey();
        return TRUE;
    }
    char chAllowed = ch;
    // The prompt character holds a slot as it does when pasted, so a mask
    // whose slots refuse it still takes it where the user types it.
    if (ch != m_chPrompt && !IsCharAllowed(chAllowed, m_nSelStart))
    {
        OnInvalidChar(ch, m_strMask[m_nSelStart]);
        return TRUE;
    }
    // IsCharAllowed lets non-printables through unchecked; only printable characters are typed.
    if (IsPrintableChar(chAllowed))
    {
        TypeChar(chAllowed);
        UpdateWindowText(FALSE);
        return TRUE;
    }
    // Ctrl+Backspace types 127; other control characters are the edit's.
    return ch == 127;
}

// Works on the raw selection. At position 0 or beyond the template it only beeps. With no
// selection it steps back to the previous editable slot. In overtype mode that slot gets its
// default character back and nothing shifts, because the empty selection makes DeleteSelection a
// no-op; in insert mode the one-slot selection is deleted and later text shifts left.
void CXTMaskEditLogic::HandleBackspace()
{
    SyncFromWindow(FALSE);
    if (m_nSelStart <= 0 || m_nSelStart > m_strLiteral.GetLength())
    {
        OnInvalidKey();
        return;
    }
    if (m_nSelStart == m_nSelEnd)
    {
        --m_nSelStart;
        CorrectPosition(m_nSelStart, FALSE);
        if (m_bOvertype && IsInLiteral(m_nSelStart))
        {
            if (m_nSelStart < m_strDefault.GetLength())
                m_strWorking.SetAt(m_nSelStart, m_strDefault[m_nSelStart]);
            m_nSelEnd = m_nSelStart;
        }
    }
    DeleteSelection();
    UpdateWindowText(TRUE);
}

// A space is typed where the slot accepts one; otherwise the prompt character fills the slot.
void CXTMaskEditLogic::HandleSpace()
{
    SyncFromWindow(TRUE);
    if (!IsEditableSlot(m_nSelStart))
    {
        OnInvalidKey();
        return;
    }
    char ch = ' ';
    if (!MatchMaskChar(ch, m_nSelStart))
        ch = m_chPrompt;
    TypeChar(ch);
    UpdateWindowText(TRUE);
}

// The edit has already moved the caret. Only when no editable slot lies behind it is the caret
// pushed forward to the first slot; with Shift the other end stays, so the selection grows.
void CXTMaskEditLogic::HandleCaretBackward(BOOL bShift)
{
    SyncFromWindow(FALSE);
    int nPos = m_nSelStart;
    CorrectPosition(nPos, FALSE);
    if (nPos > m_nSelStart)
    {
        m_nSelStart = nPos;
        if (!bShift)
            m_nSelEnd = nPos;
    }
    UpdateWindowText(TRUE);
}

// Without Shift, the caret also may not rest beyond the end of the entered text.
void CXTMaskEditLogic::HandleCaretForward(BOOL bShift)
{
    SyncFromWindow(FALSE);
    int nPos = m_nSelEnd;
    CorrectPosition(nPos, TRUE);
    if (nPos < m_nSelEnd)
    {
        m_nSelEnd = nPos;
        if (!bShift)
            m_nSelStart = nPos;
    }
    if (!bShift)
        ClampCaretToEnteredText();
    UpdateWindowText(TRUE);
}

// With no selection, the one position after the caret is deleted, shifting later slot text left.
void CXTMaskEditLogic::HandleDelete()
{
    SyncFromWindow(TRUE);
    if (m_nSelStart == m_nSelEnd)
        m_nSelEnd = m_nSelStart + 1;
    DeleteSelection();
    UpdateWindowText(TRUE);
}

void CXTMaskEditLogic::HandleClear()
{
    SyncFromWindow(TRUE);
    DeleteSelection();
    UpdateWindowText(TRUE);
}

// Toggles between two texts: the first call stores the current text as redo and shows the undo
// text, the next shows the redo text again. The caret collapses to the previous selection start.
void CXTMaskEditLogic::HandleUndo()
{
    GetTextWindowSel(m_nSelStart, m_nSelEnd);
    if (m_bRedoPending)
    {
        SetTextWindowText(m_strRedo);
    }
    else
    {
        m_strRedo = GetTextWindowText();
        SetTextWindowText(m_strUndo);
    }
    m_bModified = TRUE;
    m_bRedoPending = !m_bRedoPending;
    SetTextWindowSel(m_nSelStart, m_nSelStart);
}

// Focus collapses the selection to a caret on the first editable slot at or after where the edit
// put it.
void CXTMaskEditLogic::HandleSetFocus()
{
    GetTextWindowSel(m_nSelStart, m_nSelEnd);
    CorrectPosition(m_nSelStart, TRUE);
    m_nSelEnd = m_nSelStart;
    SetTextWindowSel(m_nSelStart, m_nSelEnd);
}

// A click past the entered text moves the caret to just after the last entered character; drag
// selections are kept.
void CXTMaskEditLogic::HandleClick()
{
    SyncFromWindow(FALSE);
    if (ClampCaretToEnteredText())
        SetTextWindowSel(m_nSelStart, m_nSelEnd);
}

// Only an empty selection beyond the entered end moves; TRUE tells the caller to push the new
// caret to the window.
BOOL CXTMaskEditLogic::ClampCaretToEnteredText()
{
    const int nEnd = GetEnteredTextEnd();
    if (m_nSelStart != m_nSelEnd || m_nSelStart <= nEnd)
        return FALSE;
    m_nSelStart = nEnd;
    CorrectPosition(m_nSelStart, TRUE);
    m_nSelEnd = m_nSelStart;
    return TRUE;
}

// One past the last editable slot holding something other than the prompt, or the first editable
// slot when nothing is entered. Example: with slots 1 to 3 and text "(12_)", the result is 3.
int CXTMaskEditLogic::GetEnteredTextEnd() const
{
    int nEnd = -1;
    for (int i = 0; i < m_strWorking.GetLength(); ++i)
        if (IsEditableSlot(i) && m_strWorking[i] != m_chPrompt)
            nEnd = i + 1;
    if (nEnd < 0)
    {
        nEnd = 0;
        CorrectPosition(nEnd, TRUE);
    }
    return nEnd < 0 ? 0 : nEnd;
}

// After the selection is deleted, each usable character is inserted at the running position, which
// then steps to the next editable slot; pasting stops when positions run out. The caret ends after
// the last pasted character.
void CXTMaskEditLogic::PasteText(LPCSTR lpszText)
{
    if (m_nSelStart != m_nSelEnd)
        DeleteSelection();
    int i = m_nSelStart;
    if (i < 0 || i >= m_strWorking.GetLength())
        return;
    CString strText(lpszText);
    for (int k = 0; k < strText.GetLength(); ++k)
    {
        char ch = strText[k];
        // Control characters (the line ends of text from other programs)
        // would pass IsCharAllowed yet fit no slot, and laying one over the
        // pattern would empty every slot behind it: they are skipped.
        BOOL bAllowed = ch == m_chPrompt || (IsPrintableChar(ch) && IsCharAllowed(ch, i));
        if (!bAllowed)
            continue;
        InsertCharAt(i, ch);
        ++i;
        CorrectPosition(i, TRUE);
        if (i < 0 || i >= m_strWorking.GetLength())
            break;
    }
    CorrectPosition(i, TRUE);
    m_nSelStart = i;
    m_nSelEnd = i;
}

// Syncs first so the selection the user sees now is the one used.
CString CXTMaskEditLogic::GetSelectedEditableText()
{
    SyncFromWindow(TRUE);
    return GetEditableText(m_nSelStart, m_nSelEnd);
}

// 0 when the mask is off; otherwise the first editable slot, or 0 when there is none.
int CXTMaskEditLogic::GetSelectAllStart() const
{
    int nPos = 0;
    if (IsMaskActive())
        CorrectPosition(nPos, TRUE);
    return nPos < 0 ? 0 : nPos;
}
