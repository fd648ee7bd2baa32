/*
 * A floating tool-window frame whose MFS_ styles, split off at creation, decide its behaviour. It
 * can draw itself active in step with its owner through WM_FLOATSTATUS, and it can have a thick
 * frame. It can also block its system menu, so that clicks there and Alt-key menu access either
 * drag the window or do nothing.
 */
#include "CMiniFrameWnd.h"

#include "AfxWindowMessages.h"

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

namespace {

const DWORD kMiniStyles = MFS_SYNCACTIVE | MFS_4THICKFRAME | MFS_THICKFRAME | MFS_MOVEFRAME | MFS_BLOCKSYSMENU;

} // namespace

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
    ON_WM_NCACTIVATE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

BOOL CMiniFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID)
{
    // Example: WS_CAPTION | MFS_SYNCACTIVE | MFS_THICKFRAME keeps the two MFS_ bits here and
    // creates the window with WS_CAPTION | WS_POPUP | WS_THICKFRAME.
    m_dwMiniStyle = dwStyle & kMiniStyles;
    dwStyle &= ~kMiniStyles;
    dwStyle |= WS_POPUP;
    if (m_dwMiniStyle & (MFS_THICKFRAME | MFS_4THICKFRAME))
        dwStyle |= WS_THICKFRAME;
    m_strTitle = lpszWindowName;
    // nID names the frame for its owner (help, the bar it floats); a popup has no control id.
    m_nIDHelp = nID;
    return CFrameWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nullptr, WS_EX_TOOLWINDOW);
}

LRESULT CMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM)
{
    if (!(m_dwMiniStyle & MFS_SYNCACTIVE))
        return 0;
    if (wParam & (FS_ACTIVATE | FS_DEACTIVATE))
    {
        // m_bActive must be set before the send, since OnNcActivate reads it while handling that
        // message.
        m_bActive = (wParam & FS_ACTIVATE) != 0;
        ::SendMessageA(m_hWnd, WM_NCACTIVATE, m_bActive, 0);
    }
    if (wParam & (FS_ENABLE | FS_DISABLE))
        EnableWindow((wParam & FS_ENABLE) != 0);
    return 1;
}

BOOL CMiniFrameWnd::OnNcActivate(BOOL bActive)
{
    // In step with the owner: looks active while the owner (or this) is.
    if ((m_dwMiniStyle & MFS_SYNCACTIVE) && !bActive)
        bActive = m_bActive;
    return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, bActive, 0));
}

void CMiniFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if (nHitTest == HTSYSMENU && (m_dwMiniStyle & MFS_BLOCKSYSMENU))
        nHitTest = HTCAPTION;
    DefWindowProc(WM_NCLBUTTONDOWN, nHitTest, MAKELPARAM(point.x, point.y));
}

void CMiniFrameWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The low four bits of nID are the system's own, so they are masked off before comparing;
    // dropping SC_KEYMENU stops the keyboard from opening the system menu.
    if ((nID & 0xFFF0) == SC_KEYMENU && (m_dwMiniStyle & MFS_BLOCKSYSMENU))
        return;
    DefWindowProc(WM_SYSCOMMAND, nID, lParam);
}
