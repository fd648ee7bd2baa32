/*
 * Implements the drop-down list of an item's constraints. Create destroys any earlier list and
 * fills an owner-drawn list box with the constraints. It sizes the box from the widest and tallest
 * entry and shows it as a topmost pop-up below the row, or above it near the bottom of the work
 * area. The list never activates; it holds the focus and closes on a click, a key or focus loss.
 * Apply writes the chosen constraint back through the item and Cancel reports a cancel. Both clear
 * m_pItem first, so the destruction that follows reports nothing more.
 */
#include "CXTPPropertyGridInplaceList.h"

#include "AfxWindowMessages.h"
#include "CXTPMonitorHelper.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridView.h"
#include "XTPMouseMonitor.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTPPropertyGridInplaceList, CListBox)

BEGIN_MESSAGE_MAP(CXTPPropertyGridInplaceList, CListBox)
    ON_WM_MOUSEACTIVATE()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
END_MESSAGE_MAP()

CXTPPropertyGridInplaceList::~CXTPPropertyGridInplaceList()
{
    // Clearing the item first keeps the focus loss during destruction from reporting a cancel.
    m_pItem = nullptr;
    DestroyWindow();
}

BOOL CXTPPropertyGridInplaceList::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CXTPPropertyGridInplaceList::Create(CXTPPropertyGridItem* pItem, const RECT& rcRow)
{
    CXTPPropertyGridView* pView = pItem ? pItem->GetGridView() : nullptr;
    if (!pView)
        return;
    m_pItem = nullptr;  // an old window closes without reporting for the new item
    if (GetSafeHwnd())
        DestroyWindow();
    m_pItem = pItem;

    // Only the view's right-to-left layout is inherited.
    DWORD dwExStyle = WS_EX_TOOLWINDOW | (pView->GetExStyle() & WS_EX_LAYOUTRTL);
    // Rows are owner-drawn at a fixed height with their strings kept, and DrawItem reaches each
    // constraint through the item data.
    DWORD dwStyle = WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    if (!CreateEx(dwExStyle, "LISTBOX", "", dwStyle, CRect(0, 0, 0, 0), pView, 0))
    {
        m_pItem = nullptr;
        return;
    }
    SetOwner(pView);
    SetFont(pView->GetFont(), FALSE);
    ResetContent();

    // Entry sizes in the list's font.
    CClientDC dc(this);
    CFont* pOldFont = dc.SelectObject(pView->GetFont());
    // The minimum entry height is one line of text plus 3 pixels; measured entries can only raise
    // it.
    int nHeight = dc.GetTextExtent(" ", 1).cy + 3;
    CRect rcValue(rcRow);
    // The starting width is the value column, from one pixel right of the divider to the row's
    // right edge.
    rcValue.left = pView->GetDividerPos() + 1;
    int nWidth = rcValue.Width();
    CXTPPropertyGridItemConstraints* pConstraints = pItem->GetConstraints();
    for (int i = 0; i < pConstraints->GetCount(); ++i)
    {
        CXTPPropertyGridItemConstraint* pConstraint = pConstraints->GetConstraintAt(i);
        int nIndex = AddString(pConstraint->m_strConstraint);
        // Each entry's data points at its constraint, which DrawItem and Apply read back.
        SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pConstraint));
        CSize size = pItem->OnMeasureItemConstraint(&dc, pConstraint);
        nWidth = std::max(nWidth, static_cast<int>(size.cx));
        nHeight = std::max(nHeight, static_cast<int>(size.cy));
        // The entry equal to the current value starts selected; if several match, the last one
        // wins.
        if (pConstraint->m_strConstraint == pItem->GetValue())
            SetCurSel(nIndex);
    }
    if (pOldFont)
        dc.SelectObject(pOldFont);
    SetItemHeight(0, static_cast<UINT>(nHeight));

    // Example: a limit of 8 with 20 constraints shows 8 rows and scrolls, while 3 constraints show
    // 3 rows; the height is nRows * nHeight + 2.
    int nRows = std::min(pItem->GetDropDownItemCount(), pConstraints->GetCount());
    CRect rcRowScreen(rcRow);
    pView->ClientToScreen(&rcRowScreen);
    // Example: for a row 300 pixels wide and a widest entry of 350, the width becomes 286, and the
    // list spans from 286 pixels left of the row's right edge to that edge.
    nWidth = std::min(nWidth, static_cast<int>(rcRowScreen.Width()) - 14);
    CRect rc(rcRowScreen.right - nWidth, rcRowScreen.bottom, rcRowScreen.right, rcRowScreen.bottom + nRows * nHeight + 2);

    // Inside the work area of its monitor; above the row near the bottom.
    CRect rcWork = GetMonitorHelper()->GetWorkRect(&rc);
    // The list flips above the row only when it would cross the bottom of the work area and the
    // row lies in the lower half; otherwise it stays below, even if clipped.
    if (rc.bottom > rcWork.bottom && rcRowScreen.bottom > rcWork.CenterPoint().y)
        rc.OffsetRect(0, rcRowScreen.top - rc.bottom);
    // Shifted sideways to stay within the left or right edge of the work area.
    if (rc.left < rcWork.left)
        rc.OffsetRect(rcWork.left - rc.left, 0);
    else if (rc.right > rcWork.right)
        rc.OffsetRect(rcWork.right - rc.right, 0);

    // The list takes the focus while it is still a child, before it becomes a pop-up.
    SetFocus();
    // A pop-up owned by the view; its drawing still goes to the view, which
    // was its parent when it was made.
    ModifyStyle(WS_CHILD, WS_POPUP);
    ::SetParent(m_hWnd, nullptr);
    ::SetWindowLongPtrA(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pView->GetSafeHwnd()));
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // If the focus is no longer on the list after the change of parent, it is set again.
    if (::GetFocus() != m_hWnd)
        SetFocus();
    // Registered with the mouse monitor while shown; Hide, focus loss and PostNcDestroy unregister
    // it.
    SetMouseMonitor(this);
}

void CXTPPropertyGridInplaceList::Hide()
{
    // No cancel is reported, because the item is cleared before the window is destroyed.
    m_pItem = nullptr;
    SetMouseMonitor(nullptr);
    DestroyWindow();
}

void CXTPPropertyGridInplaceList::Cancel()
{
    // The item is cleared before OnCancelEdit, so a focus change during it cannot report a second
    // cancel.
    if (CXTPPropertyGridItem* pItem = m_pItem)
    {
        m_pItem = nullptr;
        pItem->OnCancelEdit();
    }
    ReturnFocus();
}

void CXTPPropertyGridInplaceList::Apply()
{
    // With no window or no selection nothing is written, but the focus is still handed back.
    int nSelected = GetSafeHwnd() ? GetCurSel() : -1;
    if (nSelected != LB_ERR && m_pItem)
    {
        CXTPPropertyGridItem* pItem = m_pItem;
        m_pItem = nullptr;
        // The constraints' current index is set before the edit hooks run.
        pItem->GetConstraints()->SetCurrent(nSelected);
        auto* pConstraint = reinterpret_cast<CXTPPropertyGridItemConstraint*>(GetItemData(nSelected));
        CString strValue = pConstraint ? pConstraint->m_strConstraint : CString();
        // OnValueChanged runs only when OnAfterEdit accepts the text and the text differs from the
        // current value.
        if (pItem->OnAfterEdit(strValue) && strValue != pItem->GetValue())
            pItem->OnValueChanged(strValue);
    }
    ReturnFocus();
}

void CXTPPropertyGridInplaceList::ReturnFocus()
{
    // The focus is handed back only if the list still has it; otherwise another window has already
    // taken it.
    if (!GetSafeHwnd() || ::GetFocus() != m_hWnd)
        return;
    // The focus goes back to the owner window, or else to the parent.
    HWND hWndBack = m_hWndOwner ? m_hWndOwner : ::GetParent(m_hWnd);
    ::SetFocus(hWndBack);
}

void CXTPPropertyGridInplaceList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    auto* pConstraint = reinterpret_cast<CXTPPropertyGridItemConstraint*>(lpDrawItemStruct->itemData);
    // An item id of -1 comes with an empty list, and nothing is drawn then.
    if (lpDrawItemStruct->itemID == static_cast<UINT>(-1) || !pConstraint)
        return;
    // Once m_pItem is cleared, drawing falls back to the item stored in the constraint.
    CXTPPropertyGridItem* pItem = m_pItem ? m_pItem : pConstraint->m_pItem;
    if (!pItem)
        return;
    pItem->OnDrawItemConstraint(CDC::FromHandle(lpDrawItemStruct->hDC), pConstraint, lpDrawItemStruct->rcItem,
                                (lpDrawItemStruct->itemState & ODS_SELECTED) != 0);
}

// Heights come from SetItemHeight in Create, so nothing is measured here.
void CXTPPropertyGridInplaceList::MeasureItem(LPMEASUREITEMSTRUCT)
{
}

void CXTPPropertyGridInplaceList::PostNcDestroy()
{
    // Unregisters from the mouse monitor however the window is destroyed.
    SetMouseMonitor(nullptr);
}

int CXTPPropertyGridInplaceList::OnMouseActivate(CWnd*, UINT, UINT)
{
    // Clicks do not activate the pop-up, so the top-level window keeps its active state.
    return MA_NOACTIVATE;
}

void CXTPPropertyGridInplaceList::OnKillFocus(CWnd*)
{
    // After default processing, any focus loss cancels and destroys the list; after Apply, m_pItem
    // is already null, so no cancel is reported.
    Default();
    SetMouseMonitor(nullptr);
    Cancel();
    DestroyWindow();
}

void CXTPPropertyGridInplaceList::OnLButtonUp(UINT, CPoint point)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // A release outside the client area, such as after dragging off the list, cancels.
    if (rcClient.PtInRect(point))
        Apply();
    else
        Cancel();
}

void CXTPPropertyGridInplaceList::OnKeyDown(UINT nChar, UINT, UINT)
{
    switch (nChar)
    {
    case VK_ESCAPE:
        Cancel();
        break;
    // Enter and F4 accept the selection; other keys move it as in a normal list box.
    case VK_RETURN:
    case VK_F4:
        Apply();
        break;
    default:
        Default();
        break;
    }
}

void CXTPPropertyGridInplaceList::OnSysKeyDown(UINT nChar, UINT, UINT)
{
    // Alt+Up and Alt+Down close the list with its selection, the same keys that open it from the
    // edit.
    if (nChar == VK_DOWN || nChar == VK_UP)
        Apply();
    else
        Default();
}
