/*
 * Shows property-grid items as owner-drawn rows of a list box, where each row's item-data is the
 * item pointer and each item's m_nIndex mirrors its row. Categories live in m_pCategories; rows
 * are built by InsertItemRow, which recurses into expanded children, and RenumberRows resyncs
 * indexes after rows move. Painting is delegated to the grid's paint manager and double-buffered
 * in OnPaint. Mouse and key handlers route to divider dragging, in-place buttons, the selected
 * item or the item under the cursor, and a popup tip shows clipped captions and values. LockUpdate
 * and UnlockUpdate nest; while locked, no rows are inserted, and the final unlock rebuilds them.
 */
#include "CXTPPropertyGridView.h"

#include "AfxWindowMessages.h"
#include "CXTPColorTable.h"
#include "CXTPDrawKit.h"
#include "CXTPMonitorHelper.h"
#include "CXTPPropertyGrid.h"
#include "CXTPPropertyGridInplaceButton.h"
#include "CXTPPropertyGridInplaceEdit.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridPaintManager.h"
#include "CXTPResourceLoader.h"
#include "XTPMouseMonitor.h"
#include "XTPResourceIds.h"

#include <algorithm>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CXTPPropertyGridView, CListBox)

namespace {

// Pixels per indent level when the tooltip finds a caption's left edge: an item with indent 2
// starts 28 pixels into its row.
const int kIndent = 14;
const char kToolTipClass[] = "XTPPropertyGridToolTip";

// GetKeyState sets the high bit of its SHORT result while the key is held, so a held key reads as
// negative.
BOOL IsShiftDown()
{
    return ::GetKeyState(VK_SHIFT) < 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Tooltip window

BEGIN_MESSAGE_MAP(CXTPPropertyGridToolTip, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

BOOL CXTPPropertyGridToolTip::Create(CWnd* pOwner)
{
    // Registration failing makes Create return FALSE, and ShowToolTip then gives up without
    // showing anything.
    if (!CXTPDrawKit::RegisterToolkitWindowClass(nullptr, kToolTipClass, CS_SAVEBITS, nullptr))
        return FALSE;
    // Starts as a zero-size popup owned by the view; Show sizes and places it each time.
    return CreateEx(WS_EX_TOOLWINDOW, kToolTipClass, "", WS_POPUP, 0, 0, 0, 0, CWnd::SafeHwnd(pOwner), nullptr);
}

// Copies the caller's font into m_font, so the tip keeps working after that CFont goes away. Width
// is the text extent plus 6, which leaves the 3-pixel margin OnPaint deflates on each side. Height
// is taken from rcScreen. The tip is shown without activation, so focus stays where it was.
void CXTPPropertyGridToolTip::Show(const CString& strText, CRect rcScreen, CFont* pFont)
{
    LOGFONTA lf = {};
    // With a null font or a failed GetLogFont, the previous m_font stays; if there never was one,
    // DEFAULT_GUI_FONT is used below.
    if (pFont && pFont->GetLogFont(&lf))
    {
        m_font.DeleteObject();
        m_font.CreateFontIndirect(&lf);
    }
    SetWindowText(strText);
    CSize size;
    {
        CClientDC dc(this);
        HGDIOBJ hOld = dc.SelectObject(m_font.GetSafeHandle() ? m_font.GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
        size = dc.GetTextExtent(strText);
        dc.SelectObject(hOld);
    }
    // Under a right-to-left owner the tip is anchored on the rectangle's right edge and grows
    // leftward.
    BOOL bRightToLeft = (GetOwner() && (GetOwner()->GetExStyle() & WS_EX_LAYOUTRTL));
    CRect rc(rcScreen.left, rcScreen.top, rcScreen.left + size.cx + 6, rcScreen.bottom);
    if (bRightToLeft)
        rc = CRect(rcScreen.right - (size.cx + 6), rcScreen.top, rcScreen.right, rcScreen.bottom);
    // Clamps into the monitor's work area. Example: right 1930 with work right 1920 shifts 10
    // left. The left clamp runs second, so a tip wider than the work area keeps its left edge
    // visible.
    CRect rcWork = GetMonitorHelper()->GetWorkRect(&rc);
    if (rc.right > rcWork.right)
        rc.OffsetRect(rcWork.right - rc.right, 0);
    if (rc.left < rcWork.left)
        rc.OffsetRect(rcWork.left - rc.left, 0);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE);
    // SW_SHOWNOACTIVATE keeps keyboard focus in the view or its in-place editor.
    ShowWindow(SW_SHOWNOACTIVATE);
    Invalidate(FALSE);
}

// Can be called before Create or after destruction; it only acts on a visible window.
void CXTPPropertyGridToolTip::Hide()
{
    if (GetSafeHwnd() && IsWindowVisible())
        ShowWindow(SW_HIDE);
}

// Info-tip colours, a one-pixel border in the text colour, and text inset 3 pixels to match the
// width Show reserved.
void CXTPPropertyGridToolTip::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetColorTable()->GetColor(COLOR_INFOBK));
    COLORREF clrText = GetColorTable()->GetColor(COLOR_INFOTEXT);
    dc.Draw3dRect(&rc, clrText, clrText);
    CString strText;
    GetWindowText(strText);
    HGDIOBJ hOld = dc.SelectObject(m_font.GetSafeHandle() ? m_font.GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clrText);
    rc.DeflateRect(3, 0);
    dc.DrawText(strText, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc.SelectObject(hOld);
}

// OnPaint fills the whole client area, so erasing first would only flicker.
BOOL CXTPPropertyGridToolTip::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// HTTRANSPARENT sends mouse input to the window underneath, so the tip lying over a row does not
// block clicks or moves on the view.
LRESULT CXTPPropertyGridToolTip::OnNcHitTest(CPoint)
{
    return HTTRANSPARENT;
}

// ---------------------------------------------------------------------------
// View

BEGIN_MESSAGE_MAP(CXTPPropertyGridView, CListBox)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSize)
    ON_MESSAGE(WM_NCPAINT, OnNcPaint)
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_CHAR()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_VSCROLL, OnScroll)
    ON_MESSAGE(WM_MOUSEWHEEL, OnScroll)
    ON_CONTROL_REFLECT(LBN_SELCHANGE, OnSelChange)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(CXTPPropertyGridView, CListBox)
    INTERFACE_PART(CXTPPropertyGridView, IID_IAccessible, m_xAccessible)
    INTERFACE_PART(CXTPPropertyGridView, IID_IDispatch, m_xAccessible)
END_INTERFACE_MAP()

CXTPPropertyGridView::CXTPPropertyGridView() : m_pCategories(new CXTPPropertyGridItems)
{
    // The split cursor shown near the divider; falls back to the system east-west sizing cursor
    // when the resource is missing.
    m_hCursor = GetResourceLoader()->LoadCursor(XTP_IDC_SPLITH);
    if (!m_hCursor)
        m_hCursor = ::LoadCursor(nullptr, IDC_SIZEWE);
}

// Hides and destroys the tip first, then empties the category list before dropping the view's own
// reference to it.
CXTPPropertyGridView::~CXTPPropertyGridView()
{
    HideToolTip();
    m_wndTip.DestroyWindow();
    m_pCategories->RemoveAll();
    m_pCategories->InternalRelease();
    DestroyWindow();
}

// Null while no grid is attached; every caller checks for that before drawing or measuring.
CXTPPropertyGridPaintManager* CXTPPropertyGridView::GetPaintManager() const
{
    return m_pGrid ? m_pGrid->GetPaintManager() : nullptr;
}

CXTPImageManager* CXTPPropertyGridView::GetImageManager() const
{
    return m_pGrid ? m_pGrid->GetImageManager() : nullptr;
}

// Appends by passing the current count as the index.
CXTPPropertyGridItem* CXTPPropertyGridView::AddCategory(LPCTSTR lpszCaption, CXTPPropertyGridItem* pCategory)
{
    return InsertCategory(m_pCategories->GetCount(), lpszCaption, pCategory);
}

CXTPPropertyGridItem* CXTPPropertyGridView::InsertCategory(int nIndex, LPCTSTR lpszCaption,
                                                           CXTPPropertyGridItem* pCategory)
{
    if (nIndex < 0 || nIndex > m_pCategories->GetCount())
        nIndex = m_pCategories->GetCount();
    if (!pCategory)
        pCategory = new CXTPPropertyGridItem(lpszCaption);

    if (m_nSortOrder != xtpGridSortCategorized)
    {
        if (m_nLockUpdate == 0 && GetSafeHwnd())
        {
            SendMessage(WM_SETREDRAW, FALSE);
            CXTPPropertyGridItem* pSelected = GetSelectedItem();
            ResetContent();
            InsertRowsInOrder(xtpGridSortCategorized);
            RenumberRows();
            if (pSelected)
                pSelected->Select();
            OnSelectionChanged();
            SendMessage(WM_SETREDRAW, TRUE);
            Invalidate(FALSE);
            m_nSortOrder = xtpGridSortCategorized;
            if (m_pGrid)
                m_pGrid->OnSortOrderChanged();
        }
        m_nSortOrder = xtpGridSortCategorized;
    }

    // Category flags are cleared, and the item is bound to this view before its row exists.
    pCategory->m_pView = this;
    pCategory->m_bCategory = TRUE;
    pCategory->m_nFlags = 0;
    m_pCategories->InsertAt(nIndex, pCategory);
    if (GetSafeHwnd())
    {
        // The new row goes right before the next category's row when that category is visible.
        // Example: categories A and B, insert at 1, B at row 5: the new row goes at 5. Without a
        // visible next category it goes at the end.
        CXTPPropertyGridItem* pNext = m_pCategories->GetAt(nIndex + 1);
        int nRow = pNext && pNext->IsVisible() ? pNext->GetIndex() : GetCount();
        InsertItemRow(pCategory, nRow);
        RenumberRows();
    }
    return pCategory;
}

// With no selection, GetCurSel gives LB_ERR (-1), which GetItem's range check turns into null.
CXTPPropertyGridItem* CXTPPropertyGridView::GetSelectedItem() const
{
    return GetSafeHwnd() ? GetItem(GetCurSel()) : nullptr;
}

CXTPPropertyGridItem* CXTPPropertyGridView::GetItem(int nIndex) const
{
    // Null for rows out of range or with no window, so callers can pass GetCurSel or a computed
    // index directly.
    if (!GetSafeHwnd() || nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    DWORD_PTR dwData = GetItemData(nIndex);
    if (dwData == static_cast<DWORD_PTR>(LB_ERR))
        return nullptr;
    return reinterpret_cast<CXTPPropertyGridItem*>(dwData);
}

// ItemFromPoint returns the nearest row even for points below the last one; the bOutside flag and
// the rectangle test make such points give null.
CXTPPropertyGridItem* CXTPPropertyGridView::GetItemFromPoint(CPoint point) const
{
    if (!GetSafeHwnd() || GetCount() == 0)
        return nullptr;
    BOOL bOutside = FALSE;
    UINT nIndex = ItemFromPoint(point, bOutside);
    if (bOutside)
        return nullptr;
    CRect rc;
    GetItemRect(static_cast<int>(nIndex), &rc);
    if (!rc.PtInRect(point))
        return nullptr;
    return GetItem(static_cast<int>(nIndex));
}

// Returns how many rows were inserted: one for the item plus its expanded descendants. It returns
// 0 while locked, with no window, or when the list box refuses the insert. OnBeforeInsert runs
// before the row exists.
int CXTPPropertyGridView::InsertItemRow(CXTPPropertyGridItem* pItem, int nIndex)
{
    if (m_nLockUpdate > 0 || !GetSafeHwnd())
        return 0;
    pItem->OnBeforeInsert();
    // Without LBS_HASSTRINGS the "string" is the item-data.
    int nRow = InsertString(nIndex, reinterpret_cast<LPCTSTR>(pItem));
    if (nRow < 0)
        return 0;
    SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pItem));
    if (GetStyle() & LBS_OWNERDRAWVARIABLE)
    {
        // Variable-height lists ask MeasureItem, starting from the default m_nItemHeight, and take
        // whatever height the paint manager leaves in itemHeight.
        MEASUREITEMSTRUCT mis = {ODT_LISTBOX, 0, static_cast<UINT>(nRow), 0, static_cast<UINT>(m_nItemHeight),
                                 reinterpret_cast<ULONG_PTR>(pItem)};
        MeasureItem(&mis);
        SetItemHeight(nRow, mis.itemHeight);
    }
    // Visibility and m_nIndex are set before the children go in, so each child's own insert sees
    // its parent's row.
    pItem->SetVisible(TRUE);
    pItem->m_nIndex = nRow;
    int nCount = 1;
    if (pItem->IsExpanded())
        nCount += InsertChildRows(pItem, nRow + 1);
    return nCount;
}

// Each child goes after the previous child's whole inserted subtree. Example: if child 0 is
// expanded with two children, it returns 3, so child 1 lands at nIndex + 3.
int CXTPPropertyGridView::InsertChildRows(CXTPPropertyGridItem* pItem, int nIndex)
{
    int nCount = 0;
    CXTPPropertyGridItems* pChilds = pItem->GetChilds();
    for (int i = 0; i < pChilds->GetCount(); ++i)
        nCount += InsertItemRow(pChilds->GetAt(i), nIndex + nCount);
    return nCount;
}

// Deletes the run of rows after the item whose items report IsChildOf it, and stops at the first
// row that does not. nRow is never advanced, because each deletion pulls the next row up into it.
void CXTPPropertyGridView::RemoveChildRows(CXTPPropertyGridItem* pItem)
{
    int nRow = pItem->GetIndex() + 1;
    while (nRow < GetCount())
    {
        CXTPPropertyGridItem* pRowItem = GetItem(nRow);
        if (!pRowItem || !pRowItem->IsChildOf(pItem))
            break;
        pRowItem->SetVisible(FALSE);
        DeleteString(static_cast<UINT>(nRow));
    }
    RenumberRows();
}

// Only items whose row actually changed get the new index and an OnIndexChanged call.
void CXTPPropertyGridView::RenumberRows()
{
    for (int i = 0; i < GetCount(); ++i)
    {
        CXTPPropertyGridItem* pItem = GetItem(i);
        if (pItem && pItem->GetIndex() != i)
        {
            pItem->m_nIndex = i;
            pItem->OnIndexChanged();
        }
    }
}

// The old selection is deselected and the grid notified with null before the rows vanish, even
// with no window. All items are marked invisible, then the base row height is remeasured from the
// normal font.
void CXTPPropertyGridView::ResetContent()
{
    if (CXTPPropertyGridItem* pSelected = m_pSelected)
    {
        pSelected->OnDeselect();
        m_pSelected = nullptr;
        if (m_pGrid)
            m_pGrid->OnSelectionChanged(nullptr);
    }
    if (!GetSafeHwnd())
        return;
    for (int i = 0; i < GetCount(); ++i)
    {
        if (CXTPPropertyGridItem* pItem = GetItem(i))
            pItem->SetVisible(FALSE);
    }
    CListBox::ResetContent();
    CXTPPropertyGridPaintManager* pPaintManager = GetPaintManager();
    if (!pPaintManager)
        return;
    CFont* pFont = &pPaintManager->GetItemMetrics()->m_fontNormal;
    SetFont(pFont, FALSE);
    CClientDC dc(this);
    HGDIOBJ hOld = dc.SelectObject(pFont->GetSafeHandle());
    // Base row height is the height of a space in the normal font plus 4. Example: a 16-pixel font
    // gives 20.
    m_nItemHeight = dc.GetTextExtent(" ", 1).cy + 4;
    dc.SelectObject(hOld);
    SetItemHeight(0, static_cast<UINT>(m_nItemHeight));
}

// Categorized order inserts each category row, which pulls in its expanded children. Other orders
// flatten only the direct children of every category, with no category rows. Alphabetical order
// stable-sorts them by caption, so equal captions keep category order; any other order keeps
// category order as is.
void CXTPPropertyGridView::InsertRowsInOrder(int nOrder)
{
    if (nOrder == xtpGridSortCategorized)
    {
        for (int i = 0; i < m_pCategories->GetCount(); ++i)
            InsertItemRow(m_pCategories->GetAt(i), GetCount());
        return;
    }
    std::vector<CXTPPropertyGridItem*> arrItems;
    for (int i = 0; i < m_pCategories->GetCount(); ++i)
    {
        CXTPPropertyGridItems* pChilds = m_pCategories->GetAt(i)->GetChilds();
        for (int j = 0; j < pChilds->GetCount(); ++j)
            arrItems.push_back(pChilds->GetAt(j));
    }
    if (nOrder == xtpGridSortAlphabetical)
    {
        std::stable_sort(arrItems.begin(), arrItems.end(),
                         [](const CXTPPropertyGridItem* a, const CXTPPropertyGridItem* b) {
                             // CString::Compare is case-sensitive, so "Zoom" sorts before "alpha".
                             return a->GetCaption().Compare(b->GetCaption()) < 0;
                         });
    }
    for (CXTPPropertyGridItem* pItem : arrItems)
        InsertItemRow(pItem, GetCount());
}

// While locked, only the order is recorded, and UnlockUpdate applies it later. An unchanged order
// is a no-op unless bKeepTopRow is set, which forces a full rebuild. After the rebuild, the old
// top row and selection are restored when their items are still visible.
void CXTPPropertyGridView::Refresh(int nOrder, BOOL bKeepTopRow, BOOL bRedrawOff)
{
    if (m_nLockUpdate > 0)
    {
        m_nSortOrder = nOrder;
        return;
    }
    if (!GetSafeHwnd() || (nOrder == m_nSortOrder && !bKeepTopRow))
        return;
    if (bRedrawOff)
        SendMessage(WM_SETREDRAW, FALSE);
    CXTPPropertyGridItem* pTop = bKeepTopRow ? GetItem(GetTopIndex()) : nullptr;
    CXTPPropertyGridItem* pSelected = GetSelectedItem();
    ResetContent();
    InsertRowsInOrder(nOrder);
    RenumberRows();
    if (pTop && pTop->IsVisible())
        SetTopIndex(pTop->GetIndex());
    if (pSelected && pSelected->IsVisible())
        pSelected->Select();
    else
        OnSelectionChanged();
    if (bRedrawOff)
    {
        SendMessage(WM_SETREDRAW, TRUE);
        Invalidate(FALSE);
    }
    // The grid hears about the order only when it really changed.
    if (nOrder != m_nSortOrder)
    {
        m_nSortOrder = nOrder;
        if (m_pGrid)
            m_pGrid->OnSortOrderChanged();
    }
}

// Giving a button focus also focuses the view, so that OnKeyDown and OnChar receive the keys meant
// for the button.
void CXTPPropertyGridView::SetFocusedButton(CXTPPropertyGridInplaceButton* pButton)
{
    if (pButton == m_pFocusedButton)
        return;
    if (pButton && ::GetFocus() != m_hWnd)
        SetFocus();
    m_pFocusedButton = pButton;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CXTPPropertyGridView::SetHotButton(CXTPPropertyGridInplaceButton* pButton)
{
    if (pButton == m_pHotButton)
        return;
    m_pHotButton = pButton;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// The divider is stored as a fraction of client width. Example: 0.4 at width 300 gives 120.
// Without a window the width is 0, so the result is 0.
int CXTPPropertyGridView::GetDividerPos() const
{
    CRect rc;
    if (GetSafeHwnd())
        GetClientRect(&rc);
    return static_cast<int>(m_dDivider * rc.Width());
}

// Stores x as a fraction clamped to 0.1–0.85. Example: x 290 at width 300 gives 0.967, clamped to
// 0.85, or 255 pixels. A zero width stores 0.5.
void CXTPPropertyGridView::SetDividerPos(int x)
{
    CRect rc;
    if (GetSafeHwnd())
        GetClientRect(&rc);
    m_dDivider = rc.Width() == 0 ? 0.5 : static_cast<double>(x) / rc.Width();
    m_dDivider = std::min(0.85, std::max(0.1, m_dDivider));
}

void CXTPPropertyGridView::ToggleRow(int nIndex)
{
    CXTPPropertyGridItem* pItem = GetItem(nIndex);
    if (!pItem)
        return;
    if (pItem->IsExpanded())
        pItem->Collapse();
    else
        pItem->Expand();
}

// Runs OnDeselect on the previous item and OnSelect on the current one with no equality check, so
// it can also re-run OnSelect for an unchanged selection, as OnSize does. The grid is notified
// only for a non-null selection.
void CXTPPropertyGridView::OnSelectionChanged()
{
    CXTPPropertyGridItem* pItem = GetSelectedItem();
    if (CXTPPropertyGridItem* pOld = m_pSelected)
        pOld->OnDeselect();
    if (pItem)
        pItem->OnSelect();
    m_pSelected = pItem;
    if (pItem && m_pGrid)
        m_pGrid->OnSelectionChanged(pItem);
}

// Only the first lock clears the rows; nested locks only count. InsertItemRow refuses to insert
// while the count is above zero.
void CXTPPropertyGridView::LockUpdate()
{
    if (m_nLockUpdate++ == 0 && GetSafeHwnd())
        ResetContent();
}

// Only the outermost unlock rebuilds. Passing bKeepTopRow TRUE forces Refresh to rebuild even
// though the order is unchanged, and the redraw is switched off meanwhile.
void CXTPPropertyGridView::UnlockUpdate()
{
    if (--m_nLockUpdate != 0)
        return;
    RenumberRows();
    Refresh(m_nSortOrder, TRUE, TRUE);
    if (m_pGrid && m_pGrid->GetSafeHwnd())
        m_pGrid->Invalidate(FALSE);
}

void CXTPPropertyGridView::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    auto* pItem = reinterpret_cast<CXTPPropertyGridItem*>(lpDrawItemStruct->itemData);
    CXTPPropertyGridPaintManager* pPaintManager = GetPaintManager();
    // itemID -1 is the focus-only draw of an empty list; there is no item to paint.
    if (lpDrawItemStruct->itemID == static_cast<UINT>(-1) || !pItem || !pPaintManager)
        return;
    // The area below the last row belongs to no row, so it is painted with the view background
    // when the last row is drawn.
    if (static_cast<int>(lpDrawItemStruct->itemID) == GetCount() - 1)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        CRect rcRest(rcClient.left, lpDrawItemStruct->rcItem.bottom, rcClient.right, rcClient.bottom);
        if (!rcRest.IsRectEmpty())
            ::FillRect(lpDrawItemStruct->hDC, &rcRest, CBrush(pPaintManager->GetBackColor()));
    }
    pPaintManager->DrawItem(lpDrawItemStruct);
}

void CXTPPropertyGridView::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Sets the default first, so a paint manager that leaves the height alone still gets
    // m_nItemHeight.
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(m_nItemHeight);
    if (CXTPPropertyGridPaintManager* pPaintManager = GetPaintManager())
        pPaintManager->MeasureItem(lpMeasureItemStruct);
}

// While the tip is visible, every message first passes through the filter, which may hide it.
// WM_MOUSELEAVE, requested through TrackMouseEvent, clears the hot button.
LRESULT CXTPPropertyGridView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_wndTip.GetSafeHwnd() && m_wndTip.IsWindowVisible())
        FilterToolTipMessage(message);
    if (message == WM_MOUSELEAVE)
        SetHotButton(nullptr);
    return CListBox::WindowProc(message, wParam, lParam);
}

void CXTPPropertyGridView::FilterToolTipMessage(UINT message)
{
    // The static flag makes nested calls return at once, so a message arriving while the filter
    // runs is not filtered again; the flag is shared by every view.
    static BOOL s_bFiltering = FALSE;
    if (s_bFiltering)
        return;
    s_bFiltering = TRUE;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // The tip goes when the cursor leaves the clipped text's rectangle or hovers an in-place
    // button; the listed input messages hide it in any case.
    if (!m_rcToolTip.PtInRect(point) || m_pHotButton)
        HideToolTip();
    switch (message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
        HideToolTip();
        break;
    default:
        break;
    }
    s_bFiltering = FALSE;
}

void CXTPPropertyGridView::HideToolTip()
{
    // Clearing the remembered text lets the same text show again later; ShowToolTip skips text
    // equal to it.
    m_strTipText.Empty();
    m_wndTip.Hide();
}

// Shows the full value right of the divider, or the full caption left of it, only when it is
// clipped. It does nothing while a mouse monitor is active, over category rows or a hot button, or
// for the value being edited in a focused in-place edit.
void CXTPPropertyGridView::ShowToolTip(CPoint point)
{
    if (IsMouseMonitorActive())
        return;
    if (!m_wndTip.GetSafeHwnd() && !m_wndTip.Create(this))
        return;
    CXTPPropertyGridPaintManager* pPaintManager = GetPaintManager();
    CXTPPropertyGridItem* pItem = GetItemFromPoint(point);
    if (m_pHotButton || !pItem || pItem->IsCategory() || !pPaintManager)
        return;
    CRect rcRow;
    GetItemRect(pItem->GetIndex(), &rcRow);
    int nDivider = GetDividerPos();
    CString strText;
    CRect rcText;
    CFont* pFont = nullptr;
    if (point.x > nDivider)
    {
        strText = pItem->GetViewValue();
        if (strText == m_strTipText)
            return;
        if (m_pGrid && ::GetFocus() == m_pGrid->GetInplaceEdit().GetSafeHwnd() &&
            m_pGrid->GetInplaceEdit().GetItem() == pItem)
            return;
        rcText = pItem->GetValueRect();
        // Grows the value rectangle by 1 on the left, 2 on top and 1 at the bottom, so the tip
        // covers the drawn value.
        rcText.InflateRect(1, 2, 0, 1);
        pFont = pPaintManager->GetItemFont(pItem, TRUE);
    }
    else
    {
        strText = pItem->GetCaption();
        if (strText == m_strTipText)
            return;
        // The caption starts after the indent and ends one pixel before the divider, then the
        // theme may adjust it as it does when drawing.
        rcText = CRect(rcRow.left + kIndent * pItem->GetIndent() - 1, rcRow.top, nDivider - 1, rcRow.bottom);
        pPaintManager->AdjustItemCaptionRect(pItem, rcText);
        pFont = pPaintManager->GetItemFont(pItem, FALSE);
    }
    CSize size;
    {
        CClientDC dc(this);
        HGDIOBJ hOld = dc.SelectObject(pFont->GetSafeHandle());
        size = dc.GetTextExtent(strText);
        dc.SelectObject(hOld);
    }
    // Text is clipped when its width plus 3 exceeds the rectangle. Example: width 100 with text 98
    // gives 101, so the tip shows.
    if (size.cx + 3 <= rcText.Width())
        return;
    m_strTipText = strText;
    m_rcToolTip = rcText;
    CRect rcScreen(rcText);
    ClientToScreen(&rcScreen);
    m_wndTip.Show(strText, rcScreen, pFont);
    // Asks for WM_MOUSELEAVE so the tip hides when the cursor leaves the view.
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
}

// Every pixel is painted in OnPaint through the memory bitmap, so erasing first would only
// flicker.
BOOL CXTPPropertyGridView::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// Double-buffers the view: the paint manager fills the background, the list box's default painting
// draws the rows into the memory DC passed as wParam, then the result is copied in one blit. An
// empty client area or a failed DC or bitmap leaves the view unpainted.
void CXTPPropertyGridView::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CDC memDC;
    CBitmap bitmap;
    if (rc.IsRectEmpty() || !memDC.CreateCompatibleDC(&dc) ||
        !bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height()))
        return;
    HGDIOBJ hOldBitmap = memDC.SelectObject(bitmap.GetSafeHandle());
    if (CXTPPropertyGridPaintManager* pPaintManager = GetPaintManager())
        pPaintManager->FillView(&memDC);
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memDC.GetSafeHdc()), 0);
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(hOldBitmap);
}

LRESULT CXTPPropertyGridView::OnNcCalcSize(WPARAM wParam, LPARAM lParam)
{
    if (CXTPPropertyGridPaintManager* pPaintManager = GetPaintManager())
    {
        // With wParam TRUE, rgrc[0] holds the proposed window rectangle to shrink; otherwise
        // lParam is the rectangle itself. The paint manager shrinks it by the theme border before
        // the default handling subtracts the list box's own frame.
        RECT* pRect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        pPaintManager->DrawViewBorder(nullptr, *pRect, TRUE);
    }
    return Default();
}

LRESULT CXTPPropertyGridView::OnNcPaint(WPARAM, LPARAM)
{
    // Default paints the standard non-client parts first; the theme border is drawn over them in
    // window coordinates.
    LRESULT lResult = Default();
    if (CXTPPropertyGridPaintManager* pPaintManager = GetPaintManager())
    {
        CWindowDC dc(this);
        CRect rc;
        GetWindowRect(&rc);
        rc.OffsetRect(-rc.left, -rc.top);
        pPaintManager->DrawViewBorder(&dc, rc, FALSE);
    }
    return lResult;
}

void CXTPPropertyGridView::OnSize(UINT, int, int)
{
    // After the default resize, re-running OnSelectionChanged gives the selected item OnSelect
    // again at the new width.
    Default();
    OnSelectionChanged();
    Invalidate(FALSE);
}

// A hit band from divider - 3 to divider + 2. Example: divider 120 accepts x 117 to 122. It never
// hits in an empty list.
BOOL CXTPPropertyGridView::IsNearDivider(CPoint point) const
{
    int nDivider = GetDividerPos();
    return point.x > nDivider - 4 && point.x <= nDivider + 2 && GetCount() > 0;
}

BOOL CXTPPropertyGridView::OnSetCursor(CWnd*, UINT nHitTest, UINT)
{
    if (nHitTest == HTCLIENT)
    {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        if (IsNearDivider(point))
        {
            ::SetCursor(m_hCursor);
            return TRUE;
        }
    }
    // Away from the divider, or outside the client area, the list box picks the cursor.
    return static_cast<BOOL>(Default());
}

// Near the divider, this starts a drag: focus, capture, and validation of the current edit before
// the divider moves. Elsewhere it focuses the view first and stops if focus did not arrive. The
// item is looked up again, because focus changes can run other code that changes the rows.
void CXTPPropertyGridView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (IsNearDivider(point))
    {
        SetFocus();
        SetCapture();
        if (m_pSelected)
            m_pSelected->OnValidateEdit();
        m_bTracking = TRUE;
        return;
    }
    CXTPPropertyGridItem* pItem = GetItemFromPoint(point);
    if (pItem)
    {
        SetFocus();
        if (::GetFocus() != m_hWnd)
            return;
        if (GetItemFromPoint(point) == pItem && pItem->OnLButtonDown(nFlags, point))
            return;
    }
    // Default does the list box's own selection handling unless the item consumed the click.
    Default();
}

void CXTPPropertyGridView::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Ends a divider drag; ReleaseCapture also triggers OnCaptureChanged, which clears the flag
    // too.
    if (m_bTracking)
    {
        m_bTracking = FALSE;
        ::ReleaseCapture();
    }
    if (CXTPPropertyGridItem* pItem = GetItemFromPoint(point))
        pItem->OnLButtonUp(nFlags, point);
    Default();
}

LRESULT CXTPPropertyGridView::OnCaptureChanged(WPARAM, LPARAM)
{
    // Losing capture by any route ends the drag, so a later mouse move cannot keep moving the
    // divider.
    m_bTracking = FALSE;
    return Default();
}

void CXTPPropertyGridView::OnMouseMove(UINT, CPoint point)
{
    // While dragging, the divider follows the cursor, and the selected item's OnSelect runs again
    // so it follows the new divider.
    if (m_bTracking)
    {
        SetDividerPos(point.x);
        if (m_pSelected)
            m_pSelected->OnSelect();
        Invalidate(FALSE);
        return;
    }
    CXTPPropertyGridItem* pItem = GetItemFromPoint(point);
    // The hot button is the in-place button of the row under the cursor; a leave event is
    // requested whenever it changes, so WindowProc can clear it.
    CXTPPropertyGridInplaceButton* pButton = pItem ? pItem->GetInplaceButtons()->HitTest(point) : nullptr;
    if (pButton != m_pHotButton)
    {
        SetHotButton(pButton);
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
    }
    ShowToolTip(point);
    Default();
}

void CXTPPropertyGridView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Default runs first so the list box selects the clicked row. The owner is notified only when
    // the item's own handler left the same item under the point.
    Default();
    CXTPPropertyGridItem* pItem = GetItemFromPoint(point);
    if (!pItem)
        return;
    pItem->OnLButtonDblClk(nFlags, point);
    if (GetItemFromPoint(point) == pItem && m_pGrid)
        m_pGrid->NotifyOwner(XTP_PGN_DBLCLICK, reinterpret_cast<LPARAM>(pItem));
}

void CXTPPropertyGridView::OnRButtonDown(UINT nFlags, CPoint point)
{
    // The same order as a double-click: default selection first, then the item, then an owner
    // notice if the row is unchanged.
    Default();
    CXTPPropertyGridItem* pItem = GetItemFromPoint(point);
    if (!pItem)
        return;
    pItem->OnRButtonDown(nFlags, point);
    if (GetItemFromPoint(point) == pItem && m_pGrid)
        m_pGrid->NotifyOwner(XTP_PGN_RCLICK, reinterpret_cast<LPARAM>(pItem));
}

void CXTPPropertyGridView::PressComboButton(CXTPPropertyGridItem* pItem)
{
    if (!pItem)
        return;
    // Opens the item's combo button by its id when the item has one; otherwise nothing happens.
    if (CXTPPropertyGridInplaceButton* pButton = pItem->GetInplaceButtons()->Find(XTP_ID_PROPERTYGRID_COMBOBUTTON))
        pItem->OnInplaceButtonDown(pButton);
}

// A focused in-place button of the selected item takes every key. Ctrl+Right/Left moves the
// divider 3 pixels. Right and Left expand or collapse parents, and Enter toggles the row. F4 opens
// the combo and still lets the item see the key. Anything unhandled goes to the list box's default
// navigation.
void CXTPPropertyGridView::OnKeyDown(UINT nChar, UINT, UINT)
{
    CXTPPropertyGridItem* pItem = GetSelectedItem();
    if (m_pFocusedButton && pItem && m_pFocusedButton->GetItem() == pItem)
    {
        m_pFocusedButton->OnKeyDown(nChar);
        return;
    }
    if (::GetKeyState(VK_CONTROL) < 0 && (nChar == VK_RIGHT || nChar == VK_LEFT))
    {
        SetDividerPos(GetDividerPos() + (nChar == VK_RIGHT ? 3 : -3));
        if (m_pSelected)
            m_pSelected->OnSelect();
        Invalidate(FALSE);
        return;
    }
    if (pItem)
    {
        if (pItem->HasChildren() && nChar == VK_RIGHT)
        {
            pItem->Expand();
            return;
        }
        if (pItem->HasChildren() && nChar == VK_LEFT)
        {
            pItem->Collapse();
            return;
        }
        if (nChar == VK_RETURN)
        {
            ToggleRow(GetCurSel());
            return;
        }
        if (nChar == VK_F4)
            PressComboButton(pItem);
        if (pItem->OnKeyDown(nChar))
            return;
    }
    Default();
}

void CXTPPropertyGridView::OnSysKeyDown(UINT nChar, UINT, UINT)
{
    // Alt+Down or Alt+Up opens the combo, and the default handling still runs.
    if (nChar == VK_DOWN || nChar == VK_UP)
        PressComboButton(GetSelectedItem());
    Default();
}

void CXTPPropertyGridView::OnChar(UINT nChar, UINT, UINT)
{
    // Characters are ignored during a divider drag, while a button has focus (except Tab), and
    // when focus is elsewhere.
    if (m_bTracking || (m_pFocusedButton && nChar != VK_TAB) || ::GetFocus() != m_hWnd)
        return;
    CXTPPropertyGridItem* pItem = GetSelectedItem();
    if (!pItem)
    {
        Default();
        return;
    }
    if (nChar == '+' && pItem->HasChildren())
    {
        pItem->Expand();
        return;
    }
    if (nChar == '-' && pItem->HasChildren())
    {
        pItem->Collapse();
        return;
    }
    if (nChar == VK_TAB)
    {
        BOOL bShift = IsShiftDown();
        // The start value passed to OnNavigate is 0 with no focused button; from a button it is 1
        // going forward and 4 going back.
        int nStart = m_pFocusedButton ? (bShift ? 4 : 1) : 0;
        if (m_pGrid)
            m_pGrid->OnNavigate(nStart, !bShift, pItem);
        return;
    }
    // Enter on a parent skips the item and goes to the default handler.
    if ((nChar != VK_RETURN || !pItem->HasChildren()) && pItem->OnChar(nChar))
        return;
    Default();
}

LRESULT CXTPPropertyGridView::OnGetDlgCode(WPARAM, LPARAM)
{
    // Asks a dialog to pass arrows, Tab and characters here instead of using them for dialog
    // navigation.
    return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
}

void CXTPPropertyGridView::OnSetFocus(CWnd*)
{
    // Focus moving in or out drops the focused button and repaints, since selection colours depend
    // on whether the view is focused.
    m_pFocusedButton = nullptr;
    Default();
    Invalidate(FALSE);
}

void CXTPPropertyGridView::OnKillFocus(CWnd*)
{
    m_pFocusedButton = nullptr;
    Default();
    Invalidate(FALSE);
}

// In-place editors are child windows that the list box does not move when it scrolls. Their
// positions are recorded, the scroll runs with redraw off, and each child is shifted by how far
// row 0 moved. Example: scrolling two 20-pixel rows moves row 0's top from 0 to -40, so an editor
// at y 100 goes to 60.
LRESULT CXTPPropertyGridView::OnScroll(WPARAM, LPARAM)
{
    if (GetCount() == 0)
        return Default();
    // The in-place editors are children: they move with the rows.
    std::vector<std::pair<HWND, CRect>> children;
    for (HWND hWndChild = ::GetWindow(m_hWnd, GW_CHILD); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        if (!::IsWindowVisible(hWndChild))
            continue;
        CRect rc;
        ::GetWindowRect(hWndChild, &rc);
        ScreenToClient(&rc);
        children.emplace_back(hWndChild, rc);
    }
    CRect rcBefore;
    GetItemRect(0, &rcBefore);
    SendMessage(WM_SETREDRAW, FALSE);
    LRESULT lResult = Default();
    SendMessage(WM_SETREDRAW, TRUE);
    CRect rcAfter;
    GetItemRect(0, &rcAfter);
    int dy = rcAfter.top - rcBefore.top;
    for (const auto& child : children)
    {
        ::SetWindowPos(child.first, nullptr, child.second.left, child.second.top + dy, 0, 0,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    }
    // One redraw of the view, its frame and its children after everything has moved.
    RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
    return lResult;
}

void CXTPPropertyGridView::OnSelChange()
{
    OnSelectionChanged();
}

// ---------------------------------------------------------------------------
// Accessibility

LRESULT CXTPPropertyGridView::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    // Only the client object is served by this view; other object ids get default handling.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return Default();
    LRESULT lResult = LresultFromObject(IID_IAccessible, wParam, &m_xAccessible);
    return SUCCEEDED(lResult) ? lResult : Default();
}

// The parent is the standard accessible object for this same window.
HRESULT CXTPPropertyGridView::GetAccessibleParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_POINTER;
    *ppdispParent = nullptr;
    return AccessibleObjectFromWindow(m_hWnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(ppdispParent));
}

HRESULT CXTPPropertyGridView::GetAccessibleChildCount(long* pcountChildren)
{
    // Children are the rows, counted 0 when there is no window.
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = GetSafeHwnd() ? GetCount() : 0;
    return S_OK;
}

HRESULT CXTPPropertyGridView::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_POINTER;
    *ppdispChild = nullptr;
    // Accessible child ids are 1-based rows: id 1 is row 0. CHILDID_SELF (0) maps to row -1, and
    // GetItem turns that into null.
    CXTPPropertyGridItem* pItem = GetItem(GetAccessibleChildId(&varChild) - 1);
    if (!pItem)
        return E_INVALIDARG;
    return pItem->ExternalQueryInterface(IID_IDispatch, reinterpret_cast<void**>(ppdispChild));
}

HRESULT CXTPPropertyGridView::GetAccessibleName(VARIANT varChild, BSTR* pszName)
{
    // Name, role and state are answered only for the view itself, never for a child id.
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszName = XTPAllocAccessibleString("Properties Window");
    return S_OK;
}

HRESULT CXTPPropertyGridView::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = ROLE_SYSTEM_TABLE;
    return S_OK;
}

HRESULT CXTPPropertyGridView::GetAccessibleState(VARIANT varChild, VARIANT* pvarState)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarState->vt = VT_I4;
    pvarState->lVal = STATE_SYSTEM_FOCUSABLE;
    return S_OK;
}

HRESULT CXTPPropertyGridView::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                                 VARIANT varChild)
{
    // The window rectangle in screen coordinates, and only for the view itself.
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF || !GetSafeHwnd())
        return E_INVALIDARG;
    CRect rc;
    GetWindowRect(&rc);
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

// Converts the screen point to client coordinates and returns the row's IDispatch, with the
// QueryInterface reference passed to the caller. Anything else is S_FALSE with VT_EMPTY.
HRESULT CXTPPropertyGridView::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    pvarChild->vt = VT_EMPTY;
    if (!GetSafeHwnd())
        return S_FALSE;
    CPoint pt(xLeft, yTop);
    ScreenToClient(&pt);
    CXTPPropertyGridItem* pItem = GetItemFromPoint(pt);
    if (!pItem)
        return S_FALSE;
    IDispatch* pDispatch = nullptr;
    if (FAILED(pItem->ExternalQueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch))))
        return S_FALSE;
    pvarChild->vt = VT_DISPATCH;
    pvarChild->pdispVal = pDispatch;
    return S_OK;
}
