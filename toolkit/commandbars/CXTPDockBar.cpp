#include "CXTPDockBar.h"

#include "CDC.h"
#include "CModuleState.h"
#include "CXTPCommandBars.h"
#include "CXTPPaintManager.h"
#include "CXTPToolBar.h"
#include "CXTPToolBarDragContext.h"
#include "XTPControlLayout.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTPDockBar, CControlBar)

namespace
{
const char kDockBarClass[] = "XTPDockBar";
const DWORD kFlagWholeRow = 0x40;  // a bar that stands alone in its row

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

BOOL CXTPDockBar::Create(CWnd* pParent, DWORD dwBarStyle, UINT nID)
{
    m_dwStyle = dwBarStyle;
    return CreateEx(0, kDockBarClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                    pParent, nID);
}

int CXTPDockBar::GetPosition() const
{
    if (m_dwStyle & CBRS_ALIGN_TOP)
        return xtpBarTop;
    if (m_dwStyle & CBRS_ALIGN_BOTTOM)
        return xtpBarBottom;
    if (m_dwStyle & CBRS_ALIGN_LEFT)
        return xtpBarLeft;
    return xtpBarRight;
}

void CXTPDockBar::DockCommandBar(CXTPToolBar* pBar, const POINT* lpPoint)
{
    InsertBar(pBar, lpPoint);
    NormalizeRows();
}

void CXTPDockBar::NormalizeRows()
{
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

void CXTPDockBar::InsertBar(CXTPToolBar* pBar, const POINT* lpPoint)
{
    RemoveCommandBar(pBar);
    pBar->SetDockBar(this);
    if (lpPoint)
    {
        // The row whose band holds the point along the thickness.
        const BOOL bVert = IsVerticalDock();
        if ((bVert ? lpPoint->x : lpPoint->y) < 0)
        {
            // Before the first row: a new row there.
            m_arrRows.insert(m_arrRows.begin(), {pBar});
            return;
        }
        int nOffset = 0;
        for (auto& row : m_arrRows)
        {
            int nThickness = 0;
            for (CXTPToolBar* pRowBar : row)
                if (pRowBar->GetSafeHwnd())
                {
                    CRect rc;
                    ::GetWindowRect(pRowBar->GetSafeHwnd(), &rc);
                    nThickness = std::max(nThickness, bVert ? rc.Width() : rc.Height());
                }
            const int nAt = bVert ? lpPoint->x : lpPoint->y;
            if (nAt >= nOffset && nAt < nOffset + nThickness)
            {
                row.push_back(pBar);
                return;
            }
            nOffset += nThickness;
        }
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
        if (row.empty())
            m_arrRows.erase(m_arrRows.begin() + static_cast<std::ptrdiff_t>(r));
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

// Three passes per row: every bar's wanted size for the whole length; then,
// when the row is too long, the bars are squeezed from the last towards the
// first down to their shortest; then the bars are committed at their
// lengths one after the other (what still does not fit runs over).
CSize CXTPDockBar::CalcDockBarSize(int nLength, BOOL bCommit)
{
    const BOOL bVert = IsVerticalDock();
    const DWORD dwMode = bVert ? LM_VERTDOCK : (LM_HORZ | LM_HORZDOCK);
    int nTotal = 0;
    for (auto& row : m_arrRows)
    {
        std::vector<CXTPToolBar*> bars;
        for (CXTPToolBar* pBar : row)
            if (pBar->IsVisible() && pBar->GetSafeHwnd())
                bars.push_back(pBar);
        if (bars.empty())
            continue;

        // A bar that claims a whole row (flag 0x40) stretches over it.
        auto modeOf = [dwMode](const CXTPToolBar* pBar) {
            return dwMode | ((pBar->GetFlags() & kFlagWholeRow) ? static_cast<DWORD>(LM_STRETCH) : 0);
        };
        std::vector<int> lengths(bars.size());
        int nSum = 0;
        for (size_t i = 0; i < bars.size(); ++i)
        {
            lengths[i] = Along(bars[i]->CalcDockingLayout(nLength, modeOf(bars[i])), bVert);
            nSum += lengths[i];
        }
        for (size_t i = bars.size(); i-- > 0 && nSum > nLength;)
        {
            const int nShortest = Along(bars[i]->CalcDockingLayout(1, modeOf(bars[i])), bVert);
            const int nNew = std::max(nShortest, lengths[i] - (nSum - nLength));
            nSum -= lengths[i] - nNew;
            lengths[i] = nNew;
        }

        int nThickness = 0;
        std::vector<CSize> sizes(bars.size());
        for (size_t i = 0; i < bars.size(); ++i)
        {
            sizes[i] = bars[i]->CalcDockingLayout(lengths[i], modeOf(bars[i]));
            nThickness = std::max(nThickness, Across(sizes[i], bVert));
        }
        if (bCommit)
        {
            int nPos = 0;
            for (size_t i = 0; i < bars.size(); ++i)
            {
                const int nAlong = std::min(Along(sizes[i], bVert), lengths[i]);
                const CRect rc = bVert ? CRect(nTotal, nPos, nTotal + nThickness, nPos + nAlong)
                                       : CRect(nPos, nTotal, nPos + nAlong, nTotal + nThickness);
                bars[i]->CalcDockingLayout(lengths[i], modeOf(bars[i]) | LM_COMMIT, nThickness);
                // Where the bar is docked now: a double click on it floating
                // brings it back here.
                if (CXTPToolBarDragContext* pContext = bars[i]->GetDragContext())
                    pContext->SetDocked(GetPosition(), rc);
                ::SetWindowPos(bars[i]->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
                ::InvalidateRect(bars[i]->GetSafeHwnd(), nullptr, FALSE);
                nPos += nAlong;
            }
        }
        nTotal += nThickness;
    }
    return bVert ? CSize(nTotal, nLength) : CSize(nLength, nTotal);
}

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
    CXTPPaintManager* pPaintManager = m_pCommandBars ? m_pCommandBars->GetPaintManager() : CXTPPaintManager::GetCurrentTheme();
    pPaintManager->FillDockBar(CDC::FromHandle(hDC), this);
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
    case WM_ERASEBKGND:
        *pResult = TRUE;
        return TRUE;
    case WM_RBUTTONDOWN:
        if (m_pCommandBars)
        {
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
