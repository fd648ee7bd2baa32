/*
 * Shows a text in a pop-up at a stored screen position, sized to the text and hidden again by a
 * timer. The constructor registers the window class and Create makes the hidden window.
 * SetTipPosition must come before SetTipText, because Layout reads the position when the tip is
 * shown, and OnPaint draws with the same status font Layout measured with.
 */
#include "CXTPSyntaxEditToolTipWnd.h"

#include "AfxWindowMessages.h"
#include "CDC.h"
#include "CXTPMonitorHelper.h"
#include "CXTPSyntaxEditDrawManager.h"

#include <algorithm>

namespace
{
const char s_szToolTipClass[] = "ZelkorSEToolTip";
const UINT_PTR kTimerHide = 1001;
const UINT s_nTextFormat = DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK;
} // namespace

BEGIN_MESSAGE_MAP(CXTPSyntaxEditToolTipWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CXTPSyntaxEditToolTipWnd::CXTPSyntaxEditToolTipWnd()
{
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    if (::GetClassInfoA(hInstance, s_szToolTipClass, &wc))
        return;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
    wc.lpszClassName = s_szToolTipClass;
    // A failed registration shows as a failed Create.
    AfxRegisterClass(&wc);
}

CXTPSyntaxEditToolTipWnd::~CXTPSyntaxEditToolTipWnd()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CXTPSyntaxEditToolTipWnd::Create(CWnd* pOwner)
{
    m_pOwner = pOwner;
    if (GetSafeHwnd())
        return TRUE;
    return CreateEx(WS_EX_TOOLWINDOW, s_szToolTipClass, "", WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, 0, 0, 0, 0, nullptr,
                    nullptr);
}

CRect CXTPSyntaxEditToolTipWnd::GetWorkArea() const { return GetMonitorHelper()->GetWorkRectAtCursor(); }

CRect CXTPSyntaxEditToolTipWnd::GetLayoutRect() const
{
    // Measured to the work area's right edge: a monitor need not start at 0.
    CRect rcWork = GetWorkArea();
    // Example: a work area ending at x 1920 and a tip at x 1500 give 410 pixels; a tip at or past
    // the edge still gets 1 pixel, so DT_CALCRECT has a width to wrap in.
    return CRect(0, 0, std::max<int>(1, rcWork.right - m_ptTip.x - 10), 20);
}

void CXTPSyntaxEditToolTipWnd::Layout()
{
    CRect rcText = GetLayoutRect();
    CClientDC dc(nullptr);
    CFont* pOldFont = dc.SelectObject(GetSyntaxEditDrawManager()->GetStatusFont());
    // DT_CALCRECT with DT_WORDBREAK wraps the text at the given width and returns the height it
    // needs; the window adds 8 pixels to each dimension as margin.
    dc.DrawText(m_strText, rcText, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
    dc.SelectObject(pOldFont);
    SetWindowPos(nullptr, m_ptTip.x, m_ptTip.y, rcText.Width() + 8, rcText.Height() + 8,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// A new text while the tip is visible only hides it and stores the text; the next call with that
// text lays it out and shows it. The same text while visible only restarts the display timer.
void CXTPSyntaxEditToolTipWnd::SetTipText(const CString& strText)
{
    if (!GetSafeHwnd())
        return;
    KillTimer(kTimerHide);
    BOOL bVisible = IsWindowVisible();
    if (bVisible && strText != m_strText)
    {
        // Another text: hidden until the next call.
        ShowWindow(SW_HIDE);
        m_strText = strText;
        return;
    }
    m_strText = strText;
    if (!bVisible)
    {
        Layout();
        ShowWindow(SW_SHOWNA);
        Invalidate();
    }
    SetTimer(kTimerHide, m_nDisplayTime);
}

void CXTPSyntaxEditToolTipWnd::Hide()
{
    if (!GetSafeHwnd())
        return;
    KillTimer(kTimerHide);
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
}

void CXTPSyntaxEditToolTipWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerHide)
        Hide();
}

void CXTPSyntaxEditToolTipWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(rc);
    dc.FillSolidRect(rc, ::GetSysColor(COLOR_INFOBK));
    dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
    dc.SetBkMode(TRANSPARENT);
    CFont* pOldFont = dc.SelectObject(GetSyntaxEditDrawManager()->GetStatusFont());
    // Text starts 3 pixels in from the top-left corner of the window, which is 8 pixels larger
    // than the measured text.
    rc.OffsetRect(3, 3);
    dc.DrawText(m_strText, rc, s_nTextFormat);
    dc.SelectObject(pOldFont);
}
