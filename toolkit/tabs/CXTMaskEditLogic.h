#pragma once

#include "CString.h"

// The masked-edit engine, without a window: a pattern of three strings of
// equal length (literal text, mask and working text), the selection, the
// overtype mode and the two-text undo. A position is an editable slot when
// the literal holds the prompt character there; the mask character at a
// slot says which characters it accepts:
//   0 digit   9 digit or blank   # digit, blank, + or -   d digit, blank, + - . ,
//   H hex digit   X hex digit or blank   L letter   ? letter or blank
//   A letter or digit   a letter, digit or blank   & any printable character
//   > letter stored upper case   < letter stored lower case
// The window that shows the text is reached through the protected hooks
// below; the edit control implements them with its messages, tests with a
// text in memory. Positions are byte indexes.
class CXTMaskEditLogic
{
public:
    CXTMaskEditLogic() = default;
    virtual ~CXTMaskEditLogic() = default;
    CXTMaskEditLogic(const CXTMaskEditLogic&) = delete;
    CXTMaskEditLogic& operator=(const CXTMaskEditLogic&) = delete;

    // FALSE when mask and literal differ in length (both stay stored).
    // A default text of another length is laid over the literal first.
    virtual BOOL SetMask(LPCSTR lpszMask, LPCSTR lpszLiteral, LPCSTR lpszDefault);
    // ch may be converted in place (mask characters > and <).
    virtual BOOL IsCharAllowed(char& ch, int nPos);
    virtual BOOL MatchMaskChar(char& ch, int nPos);
    virtual BOOL IsPrintableChar(char ch);
    virtual BOOL IsLetterChar(char ch);
    // A refused key or caret position, and a refused character.
    virtual void OnInvalidKey() {}
    virtual void OnInvalidChar(char /*ch*/, char /*chMask*/) {}
    virtual char ConvertCase(char ch, BOOL bUpper);

    // Masking is on, the window exists and is writable, and a mask is set.
    BOOL IsMaskActive() const;
    BOOL IsInLiteral(int nPos) const { return nPos >= 0 && nPos < m_strLiteral.GetLength(); }
    BOOL IsEditableSlot(int nPos) const { return IsInLiteral(nPos) && m_strLiteral[nPos] == m_chPrompt; }
    // Moves nPos onto an editable slot in the direction; FALSE when none lies that way.
    BOOL CorrectPosition(int& nPos, BOOL bForward = TRUE) const;
    void FitTextToTemplate();
    // The characters of the editable slots in [nFrom, nTo); -1 for the end.
    CString GetEditableText(int nFrom, int nTo) const;
    void PutText(LPCSTR lpszText, int nPos, BOOL bUpdate);
    void InsertCharAt(int nPos, char ch);
    void DeleteSelection();
    void TypeChar(char ch);
    void SyncFromWindow(BOOL bCorrect);
    void UpdateWindowText(BOOL bSaveUndo);

    // The masked handling of the edit's messages; each expects masking active.
    // FALSE when the character wants the ordinary edit handling.
    BOOL HandleChar(char ch);
    void HandleBackspace();
    void HandleSpace();
    // After the ordinary handling moved the caret (Home, Left, Up / End, Right, Down).
    // Without Shift, a caret moved forward stops at the end of the entered text.
    void HandleCaretBackward(BOOL bShift);
    void HandleCaretForward(BOOL bShift);
    // Shift+Delete on a selection copies it first: the caller's job, before this.
    void HandleDelete();
    void HandleClear();
    void HandleUndo();
    void HandleSetFocus();
    // After the ordinary handling put the caret where a click landed: a
    // caret past the entered text goes back to its end (the first editable
    // slot when nothing was entered), so typing never leaves empty slots
    // inside the text.
    void HandleClick();
    // Behind the last editable slot that holds a character, or the first
    // editable slot when none does.
    int GetEnteredTextEnd() const;
    // Moves a caret (an empty selection) past the entered text to its end;
    // FALSE when it stays.
    BOOL ClampCaretToEnteredText();
    // Lays clipboard text over the selection, skipping refused characters.
    void PasteText(LPCSTR lpszText);
    // The editable characters of the selection, after synchronising.
    CString GetSelectedEditableText();
    // Where Select All starts: the first editable slot.
    int GetSelectAllStart() const;

    int m_nSelStart = 0;
    int m_nSelEnd = 0;
    BOOL m_bMaskEnabled = TRUE;
    BOOL m_bOvertype = FALSE;
    BOOL m_bRedoPending = FALSE;
    BOOL m_bModified = FALSE;
    char m_chPrompt = '_';
    CString m_strMask;
    CString m_strDefault;
    CString m_strUndo;
    CString m_strRedo;
    CString m_strWorking;
    CString m_strLiteral;
    BOOL m_bSaveUndoOnNextChange = TRUE;

protected:
    // The window the text is shown in.
    virtual BOOL HasTextWindow() const = 0;
    virtual BOOL IsTextWindowReadOnly() const = 0;
    virtual CString GetTextWindowText() const = 0;
    virtual void SetTextWindowText(const CString& strText) = 0;
    virtual void GetTextWindowSel(int& nStart, int& nEnd) const = 0;
    // Sets the selection and scrolls the caret into view.
    virtual void SetTextWindowSel(int nStart, int nEnd) = 0;
    // The caret is hidden while the text is rewritten.
    virtual void ShowTextWindowCaret(BOOL /*bShow*/) {}
};
