#pragma once

#include "CEdit.h"
#include "CXTMaskEditLogic.h"

// The masked edit control: the masked-edit engine on a system edit window.
// Construct, create or subclass the window, give it a mask with SetMask;
// until then (and while masking is off, without a mask or with
// ES_READONLY) it is a plain edit control. Cut, copy, paste, clear, undo,
// focus, keys and characters pass through the mask; only the characters
// of the editable slots reach the clipboard.
class CXTMaskEditBase : public CEdit, public CXTMaskEditLogic
{
    DECLARE_DYNAMIC(CXTMaskEditBase)

public:
    CXTMaskEditBase() = default;
    ~CXTMaskEditBase() override;

    BOOL IsLetterChar(char ch) override;
    BOOL IsPrintableChar(char ch) override;
    char ConvertCase(char ch, BOOL bUpper) override;
    // Both sound the simple beep.
    void OnInvalidKey() override;
    void OnInvalidChar(char ch, char chMask) override;

    // Selects from the first editable slot to the end.
    void SelectAll();
    // FALSE when the memory cannot be had, the clipboard cannot be opened
    // or the text not handed over; the clipboard is closed on every path
    // and keeps its previous text when the copy failed.
    BOOL CopyTextToClipboard(const CString& strText);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    LRESULT OnCut(WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT OnCopy(WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT OnPaste(WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT OnClear(WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT OnUndo(WPARAM wParam = 0, LPARAM lParam = 0);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonUp(UINT nFlags, CPoint point);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The clipboard calls that can fail, separate so that tests can make them fail.
    virtual HANDLE SetClipboardHandle(UINT nFormat, HANDLE hData);
    virtual HANDLE GetClipboardHandle(UINT nFormat);
    // The text on the open clipboard, read no further than its memory.
    BOOL ReadClipboardText(CString& strText);

    BOOL HasTextWindow() const override;
    BOOL IsTextWindowReadOnly() const override;
    CString GetTextWindowText() const override;
    void SetTextWindowText(const CString& strText) override;
    void GetTextWindowSel(int& nStart, int& nEnd) const override;
    void SetTextWindowSel(int nStart, int nEnd) override;
    void ShowTextWindowCaret(BOOL bShow) override;

    DECLARE_MESSAGE_MAP()
};

// The masked edit of the application's dialogs.
class CXTMaskEdit : public CXTMaskEditBase
{
    DECLARE_DYNAMIC(CXTMaskEdit)

public:
    CXTMaskEdit() = default;
    ~CXTMaskEdit() override;

    // Gives the window the toolkit's regular font; the parent is not used.
    virtual BOOL InitFont(CWnd* pParent);
};
