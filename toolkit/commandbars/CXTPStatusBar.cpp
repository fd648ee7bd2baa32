/*
 * Wraps the common-control status window with a list of pane objects that the bar holds by
 * reference count. SetIndicators builds and measures the panes. UpdateAllPanes turns their widths
 * and stretch styles into the control's part edges and pushes pending text. SetPaneText either
 * sends a pane's text at once or marks it pending with kTextChanged. A pane's m_nVisibleIndex
 * links it to its control part and is -1 while it is hidden; GetItemRect, HitTest and painting all
 * go through it. With m_bDrawThroughTheme set, the theme paints the bar through a memory bitmap;
 * otherwise painting falls to the base control bar.
 */
#include "CXTPStatusBar.h"
#include "CXTPRibbonFrameHelper.h"

#include "CXTPToolTipController.h"

#include "CCmdUI.h"
#include "CDC.h"
#include "CXTPCommandBars.h"
#include "CXTPFontGuard.h"
#include "CXTPImageManager.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPPaintManager.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CXTPStatusBar, CControlBar)

namespace
{
// Pane flag: the pane's text has not yet been sent to the control.
const UINT kTextChanged = 0x01;
// Minimum bar height in pixels; it is sent as SB_SETMINHEIGHT and is the floor of CalcFixedLayout.
const int kMinHeight = 20;

// The command-UI object of a pane: enabling clears the disabled style,
// checking pops the pane out, the text is set at once.
class CXTPStatusCmdUI : public CCmdUI
{
public:
    // nIndex must name an existing pane, since GetPane's result is used without a check.
    CXTPStatusCmdUI(CXTPStatusBar* pBar, int nIndex) : m_pBar(pBar)
    {
        m_nIndex = static_cast<UINT>(nIndex);
        m_nID = pBar->GetPane(nIndex)->GetID();
    }
    void Enable(BOOL bOn) override
    {
        // Records that a handler enabled or disabled the pane; the style reaches the control
        // through SetPaneStyle, which re-sends the text.
        m_bEnableChanged = TRUE;
        const UINT nStyle = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex));
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), bOn ? (nStyle & ~SBPS_DISABLED) : (nStyle | SBPS_DISABLED));
    }
    void SetCheck(int nCheck) override
    {
        const UINT nStyle = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex));
        m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), nCheck ? (nStyle | SBPS_POPOUT) : (nStyle & ~SBPS_POPOUT));
    }
    void SetText(LPCTSTR lpszText) override { m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }

private:
    CXTPStatusBar* m_pBar;
};
} // namespace

// A pane's own font wins; without one it uses the bar's font, and a pane with no bar has none.
CFont* CXTPStatusBarPane::GetFont()
{
    if (m_font.GetSafeHandle())
        return &m_font;
    return m_pStatusBar ? m_pStatusBar->GetBarFont() : nullptr;
}

CXTPImageManagerIcon* CXTPStatusBarPane::GetImage()
{
    // -1 means no icon. The image comes from the command bars' image manager when the bar has one,
    // else from the global one.
    if (m_nIconIndex == -1)
        return nullptr;
    CXTPCommandBars* pCommandBars = m_pStatusBar ? m_pStatusBar->GetCommandBars() : nullptr;
    CXTPImageManager* pImageManager = pCommandBars ? pCommandBars->GetImageManager() : ::GetImageManager();
    return pImageManager ? pImageManager->GetImage(static_cast<UINT>(m_nIconIndex), 0) : nullptr;
}

// The bar font is the system status font from the non-client metrics. The tooltip controller made
// here is released in the destructor.
CXTPStatusBar::CXTPStatusBar()
{
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    m_font.CreateFontIndirect(&ncm.lfStatusFont);
    m_pToolTipContext = new CXTPToolTipController;
}

CXTPStatusBar::~CXTPStatusBar()
{
    // Panes are released, not deleted, because the bar holds them by reference count.
    m_pToolTipContext->InternalRelease();
    for (CXTPStatusBarPane* pPane : m_arrPanes)
        pPane->InternalRelease();
    m_arrPanes.clear();
}

BOOL CXTPStatusBar::Create(CWnd* pParent, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParent, 0, dwStyle, nID);
}

BOOL CXTPStatusBar::CreateEx(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    m_dwStyle = dwStyle & 0x40FFFF;
    // A bottom bar with a top border only loses it.
    if ((m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) == CBRS_BOTTOM)
        m_dwStyle &= ~(CBRS_BORDER_ANY | CBRS_BORDER_3D);
    DWORD dwWindowStyle = (dwStyle & 0xFFBF004E) | 0x4E | dwCtrlStyle;
    // A parent with a sizing frame gives the bar a size grip.
    if (pParent && (pParent->GetStyle() & WS_THICKFRAME))
        dwWindowStyle |= SBARS_SIZEGRIP;
    if (!CWnd::CreateEx(0, STATUSCLASSNAMEA, nullptr, dwWindowStyle, CRect(0, 0, 0, 0), pParent, nID))
        return FALSE;
    ::SendMessageA(GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_font)), FALSE);
    ::SendMessageA(GetSafeHwnd(), SB_SETMINHEIGHT, kMinHeight, 0);
    // Mirrors the control's minimum height; a later SB_SETMINHEIGHT is tracked in OnWndMsg.
    m_nMinHeight = kMinHeight;
    return TRUE;
}

CXTPStatusBarPane* CXTPStatusBar::GetPane(int nIndex) const
{
    // An out-of-range index, negative ones included, gives null, and the getters and setters below
    // rely on that.
    return nIndex >= 0 && nIndex < GetPaneCount() ? m_arrPanes[static_cast<size_t>(nIndex)] : nullptr;
}

// Returns the first pane with the id; GetPromptPane uses it with id 0.
int CXTPStatusBar::CommandToIndex(UINT nID) const
{
    for (int i = 0; i < GetPaneCount(); ++i)
        if (m_arrPanes[static_cast<size_t>(i)]->GetID() == nID)
            return i;
    return -1;
}

void CXTPStatusBar::RemoveAll()
{
    for (CXTPStatusBarPane* pPane : m_arrPanes)
        pPane->InternalRelease();
    m_arrPanes.clear();
    // With the list empty, this sends the control zero parts.
    UpdateAllPanes(TRUE, TRUE);
}

void CXTPStatusBar::BestFit(CXTPStatusBarPane* pPane)
{
    HDC hDC = ::GetDC(GetSafeHwnd());
    CDC* pDC = CDC::FromHandle(hDC);
    CXTPFontGuard font(pDC, pPane->GetFont());
    SIZE szText = {};
    ::GetTextExtentPoint32A(hDC, pPane->m_strText, pPane->m_strText.GetLength(), &szText);
    ::ReleaseDC(GetSafeHwnd(), hDC);
    // The width is the text extent in the pane's font plus both margins, then the icon width, plus
    // a 2-pixel gap when there is text as well. E.g. text 50, margins 2 and 2, 16-pixel icon:
    // 2+2+50+16+2 = 72.
    pPane->m_cxText = pPane->m_rcMargins.left + pPane->m_rcMargins.right + szText.cx;
    if (CXTPImageManagerIcon* pIcon = pPane->GetImage())
        pPane->m_cxText += pIcon->GetWidth() + (pPane->m_strText.IsEmpty() ? 0 : 2);
}

// Replaces all panes. Id 0 gives a pane a quarter of the screen wide, and if it is the first pane
// it also stretches and loses its border. A nonzero id loads its string resource as the text. If a
// load fails, the loop stops and returns FALSE, but that pane stays in the list unmeasured, and
// the panes made so far are still laid out.
BOOL CXTPStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    for (CXTPStatusBarPane* pPane : m_arrPanes)
        pPane->InternalRelease();
    m_arrPanes.clear();
    BOOL bResult = TRUE;
    for (int i = 0; i < nIDCount; ++i)
    {
        CXTPStatusBarPane* pPane = new CXTPStatusBarPane;
        pPane->m_pStatusBar = this;
        pPane->m_nID = lpIDArray[i];
        // Every new pane starts as pending, so UpdateAllPanes sends its text.
        pPane->m_nFlags |= kTextChanged;
        m_arrPanes.push_back(pPane);
        if (pPane->m_nID != 0)
        {
            if (!pPane->m_strText.LoadString(pPane->m_nID))
            {
                bResult = FALSE;
                break;
            }
            BestFit(pPane);
        }
        else
        {
            pPane->m_cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            if (i == 0)
                pPane->m_nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
        }
    }
    UpdateAllPanes(TRUE, TRUE);
    return bResult;
}

// Stores the text and returns. Unchanged text with nothing pending returns TRUE at once. A hidden
// pane keeps the text but returns FALSE. With bUpdate FALSE the text is only marked pending.
// Otherwise it goes to the pane's control part now.
BOOL CXTPStatusBar::SetPaneText(int nIndex, LPCTSTR lpszText, BOOL bUpdate)
{
    CXTPStatusBarPane* pPane = GetPane(nIndex);
    if (!pPane)
        return FALSE;
    const CString strText(lpszText ? lpszText : "");
    if (strText == pPane->m_strText && !(pPane->m_nFlags & kTextChanged))
        return TRUE;
    pPane->m_strText = strText;
    if (!pPane->m_bVisible)
        return FALSE;
    if (!bUpdate)
    {
        pPane->m_nFlags |= kTextChanged;
        return TRUE;
    }
    pPane->m_nFlags &= ~kTextChanged;
    if (GetSafeHwnd() && pPane->m_nVisibleIndex >= 0)
    {
        // The low word of the pane style rides in wParam beside the part index, so the style bits
        // kept there reach the control with the text.
        const WPARAM wParam = static_cast<WPARAM>(pPane->m_nVisibleIndex) | (pPane->m_nStyle & 0xFFFF);
        // A disabled pane shows empty text but keeps its stored text.
        const LPCTSTR lpszShown = (pPane->m_nStyle & SBPS_DISABLED) ? "" : static_cast<LPCTSTR>(pPane->m_strText);
        ::SendMessageA(GetSafeHwnd(), SB_SETTEXTA, wParam, reinterpret_cast<LPARAM>(lpszShown));
        ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
    }
    return TRUE;
}

CString CXTPStatusBar::GetPaneText(int nIndex) const
{
    CXTPStatusBarPane* pPane = GetPane(nIndex);
    return pPane ? pPane->m_strText : CString();
}

UINT CXTPStatusBar::GetPaneStyle(int nIndex) const
{
    CXTPStatusBarPane* pPane = GetPane(nIndex);
    return pPane ? pPane->m_nStyle : 0;
}

void CXTPStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    CXTPStatusBarPane* pPane = GetPane(nIndex);
    if (!pPane || pPane->m_nStyle == nStyle)
        return;
    // A changed SBPS_STRETCH alters the slack split, so the part edges are computed again before
    // the text is re-sent.
    const BOOL bStretchChanged = ((pPane->m_nStyle ^ nStyle) & SBPS_STRETCH) != 0;
    pPane->m_nStyle = nStyle;
    if (bStretchChanged)
        UpdateAllPanes(TRUE, FALSE);
    // Forcing the pending flag stops SetPaneText from skipping the unchanged text, so the new
    // style bits are sent.
    pPane->m_nFlags |= kTextChanged;
    // SetPaneText is given a copy rather than a pointer into the string it assigns to.
    const CString strText = pPane->m_strText;
    SetPaneText(nIndex, strText);
}

BOOL CXTPStatusBar::HasGrip() const
{
    if (!GetSafeHwnd() || !(GetStyle() & SBARS_SIZEGRIP))
        return FALSE;
    HWND hParent = ::GetParent(GetSafeHwnd());
    // A maximised parent hides the grip, so it takes no room and is not drawn.
    return hParent && !::IsZoomed(hParent);
}

void CXTPStatusBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    CControlBar::CalcInsideRect(rect, bHorz);
    if (HasGrip())
        rect.right -= 2 * ::GetSystemMetrics(SM_CXBORDER) + m_cxRightBorder + ::GetSystemMetrics(SM_CXVSCROLL);
}

void CXTPStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText)
{
    if (!GetSafeHwnd())
        return;
    if (bUpdateRects)
    {
        CRect rcInside;
        ::GetClientRect(GetSafeHwnd(), &rcInside);
        CalcInsideRect(rcInside, TRUE);
        int borders[3] = {};
        ::SendMessageA(GetSafeHwnd(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
        // borders[2] is the control's gap between parts. nFree starts at the inside width plus one
        // gap, and each visible pane takes away its width plus 6 and a gap. What is left is the
        // slack for stretched panes. E.g. inside 400, gap 2, panes of 100 (stretch) and 50: 402 -
        // 108 - 58 = 236.
        int nFree = rcInside.Width() + borders[2];
        int nStretch = 0;
        int nVisible = 0;
        for (size_t i = 0; i < m_arrPanes.size(); ++i)
        {
            CXTPStatusBarPane* pPane = m_arrPanes[i];
            // Every pane gets its list index; a hidden one gets -1, so no control part points to
            // it.
            pPane->m_nIndex = static_cast<int>(i);
            pPane->m_nVisibleIndex = -1;
            if (!pPane->m_bVisible)
                continue;
            pPane->m_nVisibleIndex = nVisible++;
            nFree -= pPane->m_cxText + borders[2] + 6;
            if (pPane->m_nStyle & SBPS_STRETCH)
                ++nStretch;
        }
        std::vector<int> edges;
        // Edges are cumulative right coordinates from the left border. With the numbers above and
        // a left border of 0: 106 + 236 = 342, then 344 + 56 = 400, which meets the inside width.
        int nRight = borders[0];
        for (CXTPStatusBarPane* pPane : m_arrPanes)
        {
            if (!pPane->m_bVisible)
                continue;
            nRight += pPane->m_cxText + 6;
            if ((pPane->m_nStyle & SBPS_STRETCH) && nFree > 0 && nStretch > 0)
            {
                // Each stretched pane takes the remaining slack divided by the stretched panes
                // left, so rounding leftovers go to later panes and all the slack is used. E.g. 7
                // over 2 gives 3, then 4.
                const int nShare = nFree / nStretch--;
                nRight += nShare;
                nFree -= nShare;
            }
            edges.push_back(nRight);
            nRight += borders[2];
        }
        ::SendMessageA(GetSafeHwnd(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
        // Windows the panes host take their places.
        for (CXTPStatusBarPane* pPane : m_arrPanes)
        {
            if (!pPane->m_hWndChild || !pPane->m_bVisible)
                continue;
            CRect rc;
            GetItemRect(pPane->m_nIndex, &rc);
            // A bordered pane keeps its hosted window inside the edge lines.
            if (!(pPane->m_nStyle & SBPS_NOBORDERS))
                rc.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
            ::MoveWindow(pPane->m_hWndChild, rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
        }
    }
    if (bUpdateText)
    {
        // Only visible panes with pending text are sent again.
        for (int i = 0; i < GetPaneCount(); ++i)
        {
            CXTPStatusBarPane* pPane = m_arrPanes[static_cast<size_t>(i)];
            if (pPane->m_bVisible && (pPane->m_nFlags & kTextChanged))
            {
                const CString strText = pPane->m_strText;
                SetPaneText(i, strText);
            }
        }
    }
}

void CXTPStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    CXTPStatusBarPane* pPane = GetPane(nIndex);
    // The rectangle is empty for an unknown or hidden pane, no window, or a failed SB_GETRECT.
    if (!pPane || pPane->m_nVisibleIndex < 0 || !GetSafeHwnd())
        return;
    if (!::SendMessageA(GetSafeHwnd(), SB_GETRECT, static_cast<WPARAM>(pPane->m_nVisibleIndex),
                        reinterpret_cast<LPARAM>(lpRect)))
    {
        ::SetRectEmpty(lpRect);
        return;
    }
    // The last visible pane is widened.
    int nLastVisible = -1;
    // Scans from the end and stops at the first visible pane.
    for (int i = GetPaneCount() - 1; i >= 0 && nLastVisible == -1; --i)
        if (m_arrPanes[static_cast<size_t>(i)]->m_bVisible)
            nLastVisible = i;
    if (nIndex != nLastVisible)
        return;
    // A stretched last pane reaches the client's right edge, less the grip area when the style has
    // one. Any other last pane is cut to its text width plus three edges.
    if (pPane->m_nStyle & SBPS_STRETCH)
    {
        CRect rcClient;
        ::GetClientRect(GetSafeHwnd(), &rcClient);
        lpRect->right = rcClient.right;
        if (GetStyle() & SBARS_SIZEGRIP)
            lpRect->right -= ::GetSystemMetrics(SM_CXSMICON) + ::GetSystemMetrics(SM_CXEDGE);
    }
    else
    {
        lpRect->right = lpRect->left + pPane->m_cxText + 3 * ::GetSystemMetrics(SM_CXEDGE);
    }
}

// Returns the first visible pane whose rectangle holds the point, and copies that rectangle to
// pRect when one is given.
CXTPStatusBarPane* CXTPStatusBar::HitTest(CPoint point, CRect* pRect) const
{
    for (int i = 0; i < GetPaneCount(); ++i)
    {
        if (!m_arrPanes[static_cast<size_t>(i)]->m_bVisible)
            continue;
        CRect rc;
        GetItemRect(i, &rc);
        if (rc.PtInRect(point))
        {
            if (pRect)
                *pRect = rc;
            return m_arrPanes[static_cast<size_t>(i)];
        }
    }
    return nullptr;
}

CSize CXTPStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    // CalcInsideRect shrinks an empty rectangle, so its top is the top inset and its negative
    // bottom the bottom inset.
    CRect rcInside(0, 0, 0, 0);
    CalcInsideRect(rcInside, TRUE);
    int borders[3] = {};
    // Before the window exists, the control's borders count as zero.
    if (GetSafeHwnd())
        ::SendMessageA(GetSafeHwnd(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, static_cast<HFONT>(m_font));
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    // Font height less internal leading, plus twice the border and vertical gap, plus both insets,
    // minus one. E.g. height 16, leading 3, border 1, gap 2, insets 2 and 2: 6 + 4 + 16 - 3 - 1 =
    // 22, above the floor of 20.
    const int nHeight = (::GetSystemMetrics(SM_CYBORDER) + borders[1]) * 2 + rcInside.top + tm.tmHeight -
                        rcInside.bottom - tm.tmInternalLeading - 1;
    // The width is always 32767; the height never drops below m_nMinHeight.
    return CSize(32767, std::max(m_nMinHeight, nHeight));
}

void CXTPStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    for (int i = 0; i < GetPaneCount(); ++i)
    {
        CXTPStatusCmdUI state(this, i);
        state.m_pOther = this;
        // The bar's own command routing may handle the pane first. Otherwise DoUpdate routes to
        // the frame with FALSE, so a pane with no handler is not disabled.
        if (OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        state.DoUpdate(pTarget, FALSE);
    }
    UpdateDialogControls(pTarget, FALSE);
}

CXTPStatusBarPane* CXTPStatusBar::GetPromptPane() const
{
    const int nIndex = CommandToIndex(0);
    // The prompt pane is the first pane with id 0; with none, the result is null.
    return nIndex == -1 ? nullptr : m_arrPanes[static_cast<size_t>(nIndex)];
}

CXTPPaintManager* CXTPStatusBar::GetTheme() const
{
    // The command bars' theme when the bar has them, else the current global theme.
    return m_pCommandBars ? m_pCommandBars->GetPaintManager() : CXTPPaintManager::GetCurrentTheme();
}

void CXTPStatusBar::SetBarStyle(DWORD dwStyle)
{
    const DWORD dwOld = m_dwStyle;
    CControlBar::SetBarStyle(dwStyle);
    // Border bits change the non-client size, so SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE
    // again.
    if (((dwOld ^ dwStyle) & CBRS_BORDER_ANY) && GetSafeHwnd())
        ::SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The client loses the border edges and widths; its top edge keeps 2
// pixels of them (never more than it has).
void CXTPStatusBar::NcCalcSize(NCCALCSIZE_PARAMS* pParams) const
{
    CRect rcInside(0, 0, 0, 0);
    CControlBar::CalcInsideRect(rcInside, TRUE);
    RECT& rc = pParams->rgrc[0];
    rc.left += rcInside.left;
    // E.g. a top inset of 5 moves the client top down by 3, and an inset of 1 moves it by 0.
    rc.top += std::max(0, static_cast<int>(rcInside.top) - 2);
    rc.right += rcInside.right;
    rc.bottom += rcInside.bottom;
}

void CXTPStatusBar::NcPaint()
{
    CRect rcWindow, rcClient;
    ::GetWindowRect(GetSafeHwnd(), &rcWindow);
    ::GetClientRect(GetSafeHwnd(), &rcClient);
    ::MapWindowPoints(GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    // Both rectangles are moved into window-DC coordinates, with the window's top-left at 0,0. The
    // client is then clipped out so drawing only touches the frame strip.
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
    HDC hDC = ::GetWindowDC(GetSafeHwnd());
    ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    CDC* pDC = CDC::FromHandle(hDC);
    DrawBorders(pDC, rcWindow);
    pDC->FillSolidRect(rcWindow, GetTheme()->GetColor(COLOR_BTNFACE));
    ::ReleaseDC(GetSafeHwnd(), hDC);
}

void CXTPStatusBar::Paint(HDC hDC)
{
    // Pending text is pushed first, so the control and the drawn panes hold the same strings.
    UpdateAllPanes(FALSE, TRUE);
    CRect rcClient;
    ::GetClientRect(GetSafeHwnd(), &rcClient);
    CXTPPaintManager* pPaintManager = GetTheme();
    // The whole client is drawn into a memory bitmap and copied to hDC in one blit.
    HDC hMemDC = ::CreateCompatibleDC(hDC);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, std::max(1, rcClient.Width()), std::max(1, rcClient.Height()));
    HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
    CDC* pDC = CDC::FromHandle(hMemDC);
    pPaintManager->FillStatusBar(pDC, this);
    int nLastVisible = -1;
    for (int i = 0; i < GetPaneCount(); ++i)
        if (m_arrPanes[static_cast<size_t>(i)]->m_bVisible)
            nLastVisible = i;
    for (int i = 0; i < GetPaneCount(); ++i)
    {
        CXTPStatusBarPane* pPane = m_arrPanes[static_cast<size_t>(i)];
        if (!pPane->m_bVisible)
            continue;
        CRect rc;
        GetItemRect(i, &rc);
        if (!(pPane->m_nStyle & SBPS_NOBORDERS))
            pPaintManager->DrawStatusBarPaneBorder(pDC, rc, i == nLastVisible);
        CXTPFontGuard font(pDC, pPane->GetFont());
        pPaintManager->DrawStatusBarPane(pDC, rc, pPane);
    }
    // The grip is drawn only when the bar has one and its parent still has a sizing frame.
    if (HasGrip() && (::GetWindowLongA(::GetParent(GetSafeHwnd()), GWL_STYLE) & WS_THICKFRAME))
        pPaintManager->DrawStatusBarGripper(pDC, rcClient);
    ::BitBlt(hDC, 0, 0, rcClient.Width(), rcClient.Height(), hMemDC, 0, 0, SRCCOPY);
    ::SelectObject(hMemDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMemDC);
}

INT_PTR CXTPStatusBar::OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const
{
    // Base control-bar tools win. Otherwise the tool is a visible pane under the point that has
    // tooltip text, identified by the pane's id.
    const INT_PTR nHit = CControlBar::OnToolHitTest(point, pTI);
    if (nHit != -1)
        return nHit;
    CRect rcPane;
    CXTPStatusBarPane* pPane = HitTest(point, &rcPane);
    if (!pPane || pPane->m_strToolTip.IsEmpty())
        return -1;
    if (pTI)
        FillToolInfoEx(pTI, GetSafeHwnd(), rcPane, pPane->m_nID, pPane->m_strToolTip, nullptr, nullptr, nullptr);
    return static_cast<INT_PTR>(pPane->m_nID);
}

BOOL CXTPStatusBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Every message is shown to the tooltip controller before any other handling.
    if (m_pToolTipContext && GetSafeHwnd())
        m_pToolTipContext->FilterToolTipMessage(this, message, wParam, lParam);
    switch (message)
    {
    case WM_SETTEXT:
    {
        // Text set on the bar goes to the prompt pane; if it is missing or hidden, the message
        // returns -1.
        CXTPStatusBarPane* pPane = GetPromptPane();
        if (!pPane || !pPane->m_bVisible)
        {
            *pResult = -1;
            return TRUE;
        }
        SetPaneText(pPane->m_nIndex, reinterpret_cast<LPCTSTR>(lParam));
        *pResult = 0;
        return TRUE;
    }
    case WM_GETTEXT:
    {
        // Copies at most nSize - 1 characters of the prompt text and ends them with a terminator.
        // A zero size or a null buffer copies nothing.
        const size_t nSize = static_cast<size_t>(wParam);
        LPSTR lpszBuffer = reinterpret_cast<LPSTR>(lParam);
        if (nSize == 0 || !lpszBuffer)
        {
            *pResult = 0;
            return TRUE;
        }
        CXTPStatusBarPane* pPane = GetPromptPane();
        const CString strText = pPane ? pPane->m_strText : CString();
        const size_t nCopy = std::min(static_cast<size_t>(strText.GetLength()), nSize - 1);
        std::memcpy(lpszBuffer, static_cast<LPCTSTR>(strText), nCopy);
        lpszBuffer[nCopy] = '\0';
        *pResult = static_cast<LRESULT>(nCopy + 1);
        return TRUE;
    }
    case WM_GETTEXTLENGTH:
    {
        CXTPStatusBarPane* pPane = GetPromptPane();
        *pResult = pPane ? pPane->m_strText.GetLength() : 0;
        return TRUE;
    }
    case SB_SETMINHEIGHT:
        // The new minimum is tracked, then the base passes it on to the control.
        m_nMinHeight = static_cast<int>(wParam);
        break;
    case WM_XTP_STATUSBARQUERY:
        // Whether the theme draws the status bar with visual styles.
        *pResult = m_bDrawThroughTheme ? GetTheme()->useStatusStyle : 0;
        return TRUE;
    case WM_NCCALCSIZE:
        NcCalcSize(reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        *pResult = 0;
        return TRUE;
    case WM_NCPAINT:
        NcPaint();
        *pResult = 0;
        return TRUE;
    case WM_NCHITTEST:
        // Only the size grip is non-client.
        *pResult = Default() == HTBOTTOMRIGHT ? HTBOTTOMRIGHT : HTCLIENT;
        return TRUE;
    case WM_WINDOWPOSCHANGING:
    {
        // The status window's own handling must not see the border bits.
        const DWORD dwStyle = m_dwStyle;
        m_dwStyle &= ~CBRS_BORDER_ANY;
        *pResult = Default();
        m_dwStyle = dwStyle;
        return TRUE;
    }
    case WM_WINDOWPOSCHANGED:
    {
        *pResult = Default();
        // A frame whose skin draws the status bar in its frame lays its
        // non-client area out again when the bar shows or hides.
        const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (m_bDrawThroughTheme && GetTheme()->themeId == xtpThemeRibbon &&
            (pPos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)))
            if (HWND hParent = ::GetParent(GetSafeHwnd()))
                ::SetWindowPos(hParent, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        return TRUE;
    }
    case WM_SIZE:
        // The base handles the size first, then the parts are laid out for the new width and the
        // bar is repainted.
        CControlBar::OnWndMsg(message, wParam, lParam, pResult);
        UpdateAllPanes(TRUE, FALSE);
        ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
        return TRUE;
    case WM_PAINT:
        // Without theme drawing, WM_PAINT, WM_PRINTCLIENT and WM_ERASEBKGND go to the base.
        if (m_bDrawThroughTheme)
        {
            PAINTSTRUCT ps;
            HDC hDC = ::BeginPaint(GetSafeHwnd(), &ps);
            Paint(hDC);
            ::EndPaint(GetSafeHwnd(), &ps);
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_PRINTCLIENT:
        if (m_bDrawThroughTheme)
        {
            Paint(reinterpret_cast<HDC>(wParam));
            *pResult = 0;
            return TRUE;
        }
        break;
    // Erasing is skipped while theme drawing is on, since Paint covers the whole client from its
    // bitmap.
    case WM_ERASEBKGND:
        if (m_bDrawThroughTheme)
        {
            *pResult = TRUE;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CControlBar::OnWndMsg(message, wParam, lParam, pResult);
}
