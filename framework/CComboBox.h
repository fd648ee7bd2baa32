/*
 * Wraps the system's combo box: each accessor sends one CB_ message to the control and casts the
 * reply, most through the private Send, which narrows the result to int. Owner-draw messages that
 * the parent reflects back reach the four virtual hooks through OnChildNotify, whose defaults do
 * nothing.
 */
#pragma once

#include "CWnd.h"

// The system's combo box; owner drawn like CListBox.
class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)

public:
    CComboBox() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Each returns the item's index, CB_ERR or CB_ERRSPACE.
    int AddString(LPCTSTR lpszString) { return Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)); }
    // An index of -1 adds at the end; this call does not sort, even with CBS_SORT.
    int InsertString(int nIndex, LPCTSTR lpszString)
    {
        return Send(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString));
    }
    // Returns the count of items left, or CB_ERR.
    int DeleteString(UINT nIndex) { return Send(CB_DELETESTRING, nIndex, 0); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return Send(CB_GETCOUNT, 0, 0); }
    // -1 if none.
    int GetCurSel() const { return Send(CB_GETCURSEL, 0, 0); }
    // -1 clears the selection, and then CB_ERR is returned even though nothing failed.
    int SetCurSel(int nSelect) { return Send(CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0); }
    // The buffer must hold GetLBTextLen(nIndex) + 1 characters; returns the length without the
    // terminator.
    int GetLBText(int nIndex, LPTSTR lpszText) const
    {
        return Send(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText));
    }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0); }
    // Uses SendMessage directly because Send would cut a pointer-sized value to int.
    DWORD_PTR GetItemData(int nIndex) const
    {
        return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
    }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return Send(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData));
    }
    // An index of -1 asks for the height of the selection field instead of the list items.
    int GetItemHeight(int nIndex) const { return Send(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0); }
    int SetItemHeight(int nIndex, UINT cyItemHeight)
    {
        return Send(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(cyItemHeight));
    }
    // The first item from nStartAfter + 1 whose text begins with (FindString)
    // or equals (FindStringExact) the text, case-insensitively; CB_ERR if none.
    int FindString(int nStartAfter, LPCTSTR lpszString) const
    {
        return Send(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString));
    }
    int FindStringExact(int nStartAfter, LPCTSTR lpszString) const
    {
        return Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString));
    }
    // Selects the first item that begins with the text and returns its index; on CB_ERR the
    // selection is unchanged.
    int SelectString(int nStartAfter, LPCTSTR lpszString)
    {
        return Send(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString));
    }
    void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt); }
    BOOL GetDroppedState() const { return Send(CB_GETDROPPEDSTATE, 0, 0); }
    // Returns the width now in effect, or CB_ERR.
    int SetDroppedWidth(UINT nWidth) { return Send(CB_SETDROPPEDWIDTH, nWidth, 0); }
    // A limit of 0 sets the largest limit the control allows.
    BOOL LimitText(int nMaxChars) { return Send(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars), 0); }
    // Start goes in the low word and end in the high word; a start of -1 removes the selection and
    // an end of -1 selects to the end.
    BOOL SetEditSel(int nStartChar, int nEndChar) { return Send(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar)); }

    // Owner draw; the defaults do nothing (CompareItem: equal).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    // Narrows the LRESULT to int, which the CB_ replies fit.
    int Send(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return static_cast<int>(SendMessage(message, wParam, lParam));
    }
};
