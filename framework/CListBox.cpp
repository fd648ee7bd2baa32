/*
 * Wraps the system list box: it is created from the "LISTBOX" class, item text is read into a
 * CString, points are hit-tested, and owner-draw messages reflected back from the parent reach the
 * virtual functions below.
 */
#include "CListBox.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    int nLength = GetTextLen(nIndex);
    if (nLength == LB_ERR)
    {
        rString.Empty();
        return;
    }
    // The text is read straight into the string's buffer, sized by GetTextLen, and ReleaseBuffer
    // then fixes the string's length at that count.
    GetText(nIndex, rString.GetBufferSetLength(nLength));
    rString.ReleaseBuffer(nLength);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    // LB_ITEMFROMPOINT packs the item index into the low word and the outside flag into the high
    // word.
    DWORD dwResult = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    bOutside = HIWORD(dwResult);
    return LOWORD(dwResult);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT)
{
}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT)
{
}

int CListBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 0;
}

void CListBox::DeleteItem(LPDELETEITEMSTRUCT)
{
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // When AfxReflectOwnerDraw reports the message handled, CWnd's handling is skipped.
    return AfxReflectOwnerDraw(this, message, lParam, pResult) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
