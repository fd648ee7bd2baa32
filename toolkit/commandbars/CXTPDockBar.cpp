/*
 * Keeps the toolbars docked on one edge of the frame as rows of bar pointers and lays them out
 * when the frame sends WM_SIZEPARENT. DockCommandBar places a bar by its drop point, then
 * NormalizeRows moves whole-row bars into rows of their own. OnSizeParentDock measures through
 * CalcDockBarSize, which runs LayoutRow over the visible bars of each stored row. LayoutRow asks
 * XTPLayoutDockRow for the spans, and PlaceRow then moves the windows. Painting goes through the
 * container's paint manager, or the current theme when there is no container.
 */
#include "CXTPDockBar.h"

#include "CDC.h"
#include "CModuleState.h"
#include "CXTPCommandBars.h"
#include "CXTPMenuBar.h"
#include "CXTPPaintManager.h"
#include "CXTPToolBar.h"
#include "CXTPToolBarDragContext.h"
#include "XTPControlLayout.h"
#include "XTPDockRowLayout.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTPDockBar, CControlBar)

namespace
{
const char kDockBarClass[] = "XTPDockBar";
const DWORD kFlagWholeRow = 0x40;     // a bar that stands alone in its row
const DWORD kFlagHideWrap = 0x20;     // a bar that hides the controls that do not fit
const DWORD kFlagFillRow = 0x100000;  // a bar that fills the space up to its neighbours

// The class is registered only when GetClassInfoA finds none for this module, so every
// construction after the first returns early; the window procedure is the default one.
void RegisterDockBarClass()
{
    WNDCLASSA wc = {};
    if (::GetClassInfoA(AfxGetInstanceHandle(), kDockBarClass, &wc))
        return;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.lpszClassName = kDockBarClass;
    AfxRegisterClass(&wc);
}

// Along and Across pick a size's extent along the edge and across it: for a vertical dock bar,
// CSize(30, 120) is 120 along and 30 across; for a horizontal one the same size is 30 along.
int Along(const CSize& size, BOOL bVert)
{
    return bVert ? size.cy : size.cx;
}

int Across(const CSize& size, BOOL bVert)
{
    return bVert ? size.cx : size.cy;
}
} // namespace

CXTPDockBar::CXTPDockBar(CXTPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars)
{
    RegisterDockBarClass();
}

// The checks run top, bottom, left in that order, so a style with CBRS_ALIGN_LEFT and
// CBRS_BORDER_BOTTOM counts as top, and a style with none of these bits counts as right.
int CXTPDockBar::SideOfStyle(DWORD dwStyle)
{
    if (dwStyle & (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM))
        return xtpBarTop;
    if (dwStyle & (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP))
        return xtpBarBottom;
    if (dwStyle & (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT))
        return xtpBarLeft;
    return xtpBarRight;
}

// The bar style (side and border) is also the window's own style, where
// the themes read which side the dock bar holds.
BOOL CXTPDockBar::Create(CWnd* pParent, DWORD dwBarStyle, UINT nID)
{
    static const char* const kNames[4] = {"xtpBarTop", "xtpBarBottom", "xtpBarLeft", "xtpBarRight"};
    m_dwStyle = dwBarStyle;
    // Only the low 16 bits of the bar style join the child window bits; GetPosition reads the side
    // back from the window style once the window exists.
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (dwBarStyle & 0xFFFF);
    return CreateEx(0, kDockBarClass, kNames[SideOfStyle(dwBarStyle)], dwStyle, CRect(0, 0, 0, 0), pParent, nID);
}

int CXTPDockBar::GetPosition() const
{
    // Before the window exists, the stored bar style answers instead.
    return SideOfStyle(GetSafeHwnd() ? static_cast<DWORD>(::GetWindowLongA(GetSafeHwnd(), GWL_STYLE)) : m_dwStyle);
}

void CXTPDockBar::DockCommandBar(CXTPToolBar* pBar, const POINT* lpPoint)
{
    InsertBar(pBar, lpPoint);
    // This must follow every insert, because InsertBar can put a whole-row bar at the start of a
    // row that already holds other bars.
    NormalizeRows();
}

void CXTPDockBar::NormalizeRows()
{
    // The rows are rebuilt in order: a row [A, M, B] with M claiming the whole row becomes [A],
    // [M], [B], and rows without such a bar come through unchanged.
    std::vector<std::vector<CXTPToolBar*>> rows;
    for (const auto& row : m_arrRows)
    {
        std::vector<CXTPToolBar*> current;
        for (CXTPToolBar* pBar : row)
        {
            if (!(pBar->GetFlags() & kFlagWholeRow))
            {
                current.push_back(pBar);
                continue;
            }
            if (!current.empty())
                rows.push_back(current);
            rows.push_back({pBar});
            current.clear();
        }
        if (!current.empty())
            rows.push_back(current);
    }
    m_arrRows.swap(rows);
}

// The row across the bar whose far edge first lies beyond the point takes
// the bar at its start; a point exactly on the edge between two rows, or
// before the first row, opens a new row there; a row of a menu bar that
// takes the whole row refuses it; no row: a new last row.
void CXTPDockBar::InsertBar(CXTPToolBar* pBar, const POINT* lpPoint)
{
    // Removing first means that docking a bar that is already here moves it instead of listing it
    // twice.
    RemoveCommandBar(pBar);
    pBar->SetDockBar(this);
    if (!lpPoint)
    {
        m_arrRows.push_back({pBar});
        return;
    }
    const BOOL bVert = IsVerticalDock();
    // Only the coordinate across the rows matters: x for a vertical dock bar, y otherwise.
    const int nAt = bVert ? lpPoint->x : lpPoint->y;
    CXTPMenuBar* pMenuBar = m_pCommandBars ? m_pCommandBars->GetMenuBar() : nullptr;
    int nPreviousEdge = 0;
    // Example with rows ending at 26 and 52: a point at 30 goes to the start of the second row (52
    // > 30, 30 != 26), while a point at 26 opens a new row before the second. A row with no
    // visible bar keeps the previous edge, so it never takes the bar.
    for (size_t r = 0; r < m_arrRows.size(); ++r)
    {
        int nFarEdge = nPreviousEdge;
        for (CXTPToolBar* pRowBar : m_arrRows[r])
        {
            if (!pRowBar->IsVisible() || !pRowBar->GetSafeHwnd())
                continue;
            CRect rc;
            ::GetWindowRect(pRowBar->GetSafeHwnd(), &rc);
            ::MapWindowPoints(nullptr, GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
            nFarEdge = std::max(nFarEdge, static_cast<int>(bVert ? rc.right : rc.bottom));
        }
        // A row holding the container's whole-row menu bar is passed over, so the drop falls to a
        // later row or a new last row.
        const BOOL bMenuRow = pMenuBar && (pMenuBar->GetFlags() & kFlagWholeRow) &&
                              std::find(m_arrRows[r].begin(), m_arrRows[r].end(), pMenuBar) != m_arrRows[r].end();
        if (nFarEdge > nAt && !bMenuRow)
        {
            const auto at = m_arrRows.begin() + static_cast<std::ptrdiff_t>(r);
            if (nAt == nPreviousEdge || nAt < 0)
                m_arrRows.insert(at, {pBar});
            else
                at->insert(at->begin(), pBar);
            return;
        }
        nPreviousEdge = nFarEdge;
    }
    m_arrRows.push_back({pBar});
}

BOOL CXTPDockBar::RemoveCommandBar(CXTPToolBar* pBar)
{
    for (size_t r = 0; r < m_arrRows.size(); ++r)
    {
        auto& row = m_arrRows[r];
        auto it = std::find(row.begin(), row.end(), pBar);
        if (it == row.end())
            continue;
        row.erase(it);
        // An emptied row is dropped at once, so the indices of the rows after it shift down by
        // one.
        if (row.empty())
            m_arrRows.erase(m_arrRows.begin() + static_cast<std::ptrdiff_t>(r));
        // A bar that points to another dock bar keeps that pointer.
        if (pBar->GetDockBar() == this)
            pBar->SetDockBar(nullptr);
        return TRUE;
    }
    return FALSE;
}

BOOL CXTPDockBar::Contains(const CXTPToolBar* pBar) const
{
    return FindRow(pBar) != -1;
}

int CXTPDockBar::FindRow(const CXTPToolBar* pBar) const
{
    for (size_t r = 0; r < m_arrRows.size(); ++r)
        if (std::find(m_arrRows[r].begin(), m_arrRows[r].end(), pBar) != m_arrRows[r].end())
            return static_cast<int>(r);
    return -1;
}

CSize CXTPDockBar::CalcDockBarSize(int nLength, BOOL bCommit)
{
    const BOOL bVert = IsVerticalDock();
    int nTotal = 0;
    for (const auto& row : m_arrRows)
    {
        std::vector<CXTPToolBar*> bars;
        for (CXTPToolBar* pBar : row)
            if (pBar->IsVisible() && pBar->GetSafeHwnd())
                bars.push_back(pBar);
        // Each row is laid out at the running offset, so rows stack outward from the edge; with no
        // rows the dock bar is zero thick.
        nTotal += LayoutRow(bars, nTotal, nLength, bCommit);
    }
    return bVert ? CSize(nTotal, nLength) : CSize(nLength, nTotal);
}

DWORD CXTPDockBar::RowMode(const CXTPToolBar* pBar) const
{
    // Whole-row bars are stretched to the row's length, and hide-wrap bars may drop the controls
    // that do not fit.
    DWORD dwMode = IsVerticalDock() ? LM_VERTDOCK : (LM_HORZ | LM_HORZDOCK);
    if (pBar->GetFlags() & kFlagWholeRow)
        dwMode |= LM_STRETCH;
    if (pBar->GetFlags() & kFlagHideWrap)
        dwMode |= LM_HIDEWRAP;
    return dwMode;
}

// One row at the offset across the bar: the bars that the row cannot hold
// even at their minima go, last first, to a further line below it (the
// stored rows stay as they are). Returns the thickness of the row and its
// further lines.
int CXTPDockBar::LayoutRow(std::vector<CXTPToolBar*> bars, int nOffset, int nLength, BOOL bCommit)
{
    const BOOL bVert = IsVerticalDock();
    int nTotal = 0;
    // Each outer pass lays out one line. The inner loop removes the bar that XTPLayoutDockRow
    // names as leaving and measures again, until the answer is negative; the removed bars make up
    // the next line.
    while (!bars.empty())
    {
        std::vector<CXTPToolBar*> overflow;
        std::vector<XTPDockRowItem> items;
        for (;;)
        {
            // The items are rebuilt on every pass, because nStored indexes into bars, which
            // shrinks each time a bar leaves.
            items.assign(bars.size(), XTPDockRowItem());
            for (size_t i = 0; i < bars.size(); ++i)
            {
                CXTPToolBar* pBar = bars[i];
                const DWORD dwMode = RowMode(pBar);
                items[i].nStored = static_cast<int>(i);
                if (CXTPToolBarDragContext* pContext = pBar->GetDragContext())
                    items[i].nWanted = bVert ? pContext->GetDockedRect().top : pContext->GetDockedRect().left;
                items[i].nExtent = Along(pBar->CalcDockingLayout(nLength, dwMode), bVert);
                // A hide-wrap bar's minimum is the length it measures when offered 1 pixel.
                items[i].nMinExtent =
                    (dwMode & LM_HIDEWRAP) ? Along(pBar->CalcDockingLayout(1, dwMode), bVert) : nLength;
            }
            const int nLeaving = XTPLayoutDockRow(items, nLength);
            if (nLeaving < 0)
                break;
            // The returned index is into items; its nStored maps back to the bar.
            CXTPToolBar* pLeaving = bars[static_cast<size_t>(items[static_cast<size_t>(nLeaving)].nStored)];
            overflow.push_back(pLeaving);
            bars.erase(std::find(bars.begin(), bars.end(), pLeaving));
        }

        // The line is as thick as its thickest bar, each measured at the span it was given;
        // PlaceRow then lays every bar out at that thickness.
        int nThickness = 0;
        for (const XTPDockRowItem& item : items)
        {
            CXTPToolBar* pBar = bars[static_cast<size_t>(item.nStored)];
            nThickness = std::max(nThickness, Across(pBar->CalcDockingLayout(item.nEnd - item.nStart, RowMode(pBar)), bVert));
        }
        if (bCommit)
            PlaceRow(bars, items, nOffset, nLength, nThickness);
        nOffset += nThickness;
        nTotal += nThickness;
        // The overflow, in the order its bars left, becomes the next line; an empty overflow ends
        // the loop.
        bars.swap(overflow);
    }
    return nTotal;
}

void CXTPDockBar::PlaceRow(const std::vector<CXTPToolBar*>& bars, const std::vector<XTPDockRowItem>& items, int nOffset,
                           int nLength, int nThickness)
{
    const BOOL bVert = IsVerticalDock();
    for (size_t i = 0; i < items.size(); ++i)
    {
        CXTPToolBar* pBar = bars[static_cast<size_t>(items[i].nStored)];
        DWORD dwMode = RowMode(pBar) | LM_COMMIT;
        int nStart = items[i].nStart;
        int nEnd = items[i].nEnd;
        // A bar that fills its space reaches to its neighbours.
        if (pBar->GetFlags() & kFlagFillRow)
        {
            // The span runs from the previous item's end (or 0) to the next item's start (or
            // nLength). Example: with neighbours at 0..80 and 200..260 in a 300-pixel row, the bar
            // gets 80..200, 120 pixels, stretched.
            nStart = i > 0 ? items[i - 1].nEnd : 0;
            nEnd = i + 1 < items.size() ? items[i + 1].nStart : nLength;
            dwMode |= LM_STRETCH;
        }
        const CSize size = pBar->CalcDockingLayout(nEnd - nStart, dwMode, nThickness);
        const int nAlong = Along(size, bVert);
        const CRect rc = bVert ? CRect(nOffset, nStart, nOffset + nThickness, nStart + nAlong)
                               : CRect(nStart, nOffset, nStart + nAlong, nOffset + nThickness);
        // The bar keeps the place it was dropped at; only its edge is noted.
        if (CXTPToolBarDragContext* pContext = pBar->GetDragContext())
            pContext->SetDocked(GetPosition(), pContext->GetDockedRect());
        CRect rcWindow;
        ::GetWindowRect(pBar->GetSafeHwnd(), &rcWindow);
        ::MapWindowPoints(nullptr, GetSafeHwnd(), reinterpret_cast<POINT*>(&rcWindow), 2);
        // A window is moved and invalidated only when its rectangle changed, so a pass that
        // changes nothing repaints nothing.
        if (rcWindow != rc)
        {
            ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
            ::InvalidateRect(pBar->GetSafeHwnd(), nullptr, FALSE);
        }
    }
}

// Takes its slice from the free rectangle the frame passes and shrinks that rectangle for the next
// child, after clipping the measured size to the free space. Example: a top dock bar with free
// rectangle 0,0,800,600 and rows 52 thick gets 0,0,800,52, and the free rectangle becomes
// 0,52,800,600.
LRESULT CXTPDockBar::OnSizeParentDock(LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    CRect rcFree(lpLayout->rect);
    const BOOL bVert = IsVerticalDock();
    const int nLength = bVert ? rcFree.Height() : rcFree.Width();
    CSize size = CalcDockBarSize(nLength, TRUE);
    size.cx = std::min(size.cx, static_cast<LONG>(rcFree.Width()));
    size.cy = std::min(size.cy, static_cast<LONG>(rcFree.Height()));
    CRect rc = rcFree;
    switch (GetPosition())
    {
    case xtpBarTop:
        rc.bottom = rc.top + size.cy;
        lpLayout->rect.top += size.cy;
        break;
    case xtpBarBottom:
        rc.top = rc.bottom - size.cy;
        lpLayout->rect.bottom -= size.cy;
        break;
    case xtpBarLeft:
        rc.right = rc.left + size.cx;
        lpLayout->rect.left += size.cx;
        break;
    default:
        rc.left = rc.right - size.cx;
        lpLayout->rect.right -= size.cx;
        break;
    }
    // The total grows only by the thickness across the edge.
    if (bVert)
        lpLayout->sizeTotal.cx += size.cx;
    else
        lpLayout->sizeTotal.cy += size.cy;
    AfxRepositionWindow(lpLayout, GetSafeHwnd(), &rc);
    ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
    return 0;
}

void CXTPDockBar::PaintDockBar(HDC hDC)
{
    // Without a container, the current theme paints.
    CXTPPaintManager* pPaintManager = m_pCommandBars ? m_pCommandBars->GetPaintManager() : CXTPPaintManager::GetCurrentTheme();
    pPaintManager->FillDockBar(CDC::FromHandle(hDC), this);
}

BOOL CXTPDockBar::HoldsWholeRowMenuBar() const
{
    // Only the top dock bar can qualify.
    if (GetPosition() != xtpBarTop || !m_pCommandBars)
        return FALSE;
    CXTPMenuBar* pMenuBar = m_pCommandBars->GetMenuBar();
    return pMenuBar && Contains(pMenuBar) && (pMenuBar->GetFlags() & kFlagWholeRow);
}

// The theme's fill and, with PRF_CHILDREN, every visible bar printed at its
// place.
void CXTPDockBar::PrintDockBar(HDC hDC, DWORD dwFlags)
{
    PaintDockBar(hDC);
    if (!(dwFlags & PRF_CHILDREN))
        return;
    // Each visible child is printed with the viewport moved to its place and the clip limited to
    // its size. SaveDC and RestoreDC wrap each child, so every child starts from the caller's DC
    // state.
    for (HWND hChild = ::GetWindow(GetSafeHwnd(), GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        if (!::IsWindowVisible(hChild))
            continue;
        CRect rc;
        ::GetWindowRect(hChild, &rc);
        ::MapWindowPoints(nullptr, GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
        const int nSaved = ::SaveDC(hDC);
        ::OffsetViewportOrgEx(hDC, rc.left, rc.top, nullptr);
        ::IntersectClipRect(hDC, 0, 0, rc.Width(), rc.Height());
        ::SendMessageA(hChild, WM_PRINT, reinterpret_cast<WPARAM>(hDC), dwFlags);
        ::RestoreDC(hDC, nSaved);
    }
}

BOOL CXTPDockBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_SIZEPARENT:
        *pResult = OnSizeParentDock(lParam);
        return TRUE;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(GetSafeHwnd(), &ps);
        PaintDockBar(hDC);
        ::EndPaint(GetSafeHwnd(), &ps);
        *pResult = 0;
        return TRUE;
    }
    case WM_PRINTCLIENT:
        PaintDockBar(reinterpret_cast<HDC>(wParam));
        *pResult = 0;
        return TRUE;
    case WM_PRINT:
        PrintDockBar(reinterpret_cast<HDC>(wParam), static_cast<DWORD>(lParam));
        *pResult = 0;
        return TRUE;
    case WM_NCHITTEST:
        // Beside a menu bar that takes the whole top row, the empty dock bar
        // belongs to the frame.
        if (HoldsWholeRowMenuBar())
        {
            *pResult = HTTRANSPARENT;
            return TRUE;
        }
        break;
    // Erasing is reported as done and skipped; the background is left to the paint.
    case WM_ERASEBKGND:
        *pResult = TRUE;
        return TRUE;
    case WM_RBUTTONDOWN:
        if (m_pCommandBars)
        {
            // The coordinates go through short so that negative client points keep their sign
            // before conversion to the screen.
            CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            ::ClientToScreen(GetSafeHwnd(), &point);
            m_pCommandBars->ShowToolBarsContextMenu(nullptr, point.x, point.y);
        }
        *pResult = 0;
        return TRUE;
    default:
        break;
    }
    return CControlBar::OnWndMsg(message, wParam, lParam, pResult);
}
