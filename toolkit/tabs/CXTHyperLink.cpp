/*
 * Runs a static control as a link. Set-up happens in Initialize, reached from PreSubclassWindow or
 * OnCreate. It forces SS_NOTIFY so clicks arrive as reflected STN_CLICKED, installs the underlined
 * font and, for text statics, the URL and tooltip. Mouse moves over the drawn text start a 10 ms
 * timer that polls the pointer, flips m_bHover and redraws until the pointer leaves; the reflected
 * CtlColor then picks the hover, visited or link colour. A click over the text opens the URL
 * through a shell call that one function-local static holds for every link.
 */
#include "CXTHyperLink.h"

#include "AfxMessageMap.h"
#include "AfxWindowMessages.h"
#include "CWinThread.h"
#include "CXTPColorTable.h"
#include "CXTPDoubleBufferDC.h"
#include "CXTPResourceLoader.h"

#include <shellapi.h>

IMPLEMENT_DYNAMIC(CXTHyperLink, CStatic)

namespace
{

const UINT_PTR kHoverTimer = 1;
const UINT kHoverPeriodMs = 10;
const UINT kHandCursor = 9973;
const UINT kUnknownError = 9370;
// The structure's size before the padded border width was added.
const UINT kNonClientMetricsSize = 340;

// One slot for all instances, built on first use; while it holds an empty std::function, GotoURL
// calls ::ShellExecuteA directly.
CXTHyperLink::ShellExecuteFunc& ShellExecuteSeam()
{
    static CXTHyperLink::ShellExecuteFunc func;
    return func;
}

// The message of a shell result code: its string id, 0 for unknown codes.
UINT ErrorStringId(int nError)
{
    // Maps a shell result code to a resource string id; any code not listed gives 0, which
    // ReportError turns into the formatted unknown-error message.
    static const struct
    {
        int nCode;
        UINT nID;
    } messages[] = {{0, 9357},  {2, 9358},  {3, 9359},  {5, 9360},  {8, 9361},  {11, 9362}, {26, 9363},
                    {27, 9364}, {28, 9365}, {29, 9366}, {30, 9367}, {31, 9368}, {32, 9369}};
    for (const auto& entry : messages)
        if (entry.nCode == nError)
            return entry.nID;
    return 0;
}

// RDW_UPDATENOW paints before returning, so a colour or hover change shows at once rather than at
// the next WM_PAINT; a null handle (a link with no window yet) is ignored.
void RedrawWindowNow(HWND hWnd)
{
    if (hWnd)
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

} // namespace

BEGIN_MESSAGE_MAP(CXTHyperLink, CStatic)
    ON_WM_CREATE()
    ON_WM_NCHITTEST()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_WINDOWPOSCHANGED()
    ON_CONTROL_REFLECT_EX(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CXTHyperLink::SetShellExecute(ShellExecuteFunc func)
{
    ShellExecuteSeam() = std::move(func);
}

// The system hand cursor is tried first and the toolkit's own resource only when that load fails;
// if both fail, OnSetCursor falls back to default handling.
CXTHyperLink::CXTHyperLink()
{
    m_hcurHand = ::LoadCursorA(nullptr, IDC_HAND);
    if (!m_hcurHand)
        m_hcurHand = GetResourceLoader()->LoadCursor(kHandCursor);
}

CXTHyperLink::~CXTHyperLink()
{
    if (m_toolTip.m_hWnd)
        m_toolTip.DestroyWindow();
}

// The first URL set also becomes the tip text, and it stays the tip text because m_strTipText is
// no longer empty afterwards. Without a window only the strings are stored; Initialize calls this
// again later. An existing tooltip has its text updated in place. Otherwise one is created with a
// single tool keyed by the control's own handle (TTF_IDISHWND), so the tool covers the whole
// window.
void CXTHyperLink::SetURL(LPCTSTR lpszURL)
{
    m_strURL = lpszURL;
    if (m_strTipText.IsEmpty())
        m_strTipText = m_strURL;
    if (m_strTipText.IsEmpty() || !m_hWnd)
        return;
    TTTOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = m_hWnd;
    ti.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
    ti.lpszText = const_cast<LPSTR>(static_cast<LPCTSTR>(m_strTipText));
    if (m_toolTip.m_hWnd)
    {
        ti.lpszText = const_cast<LPSTR>(static_cast<LPCTSTR>(m_strURL));
        m_toolTip.SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
        return;
    }
    if (!m_toolTip.Create(this))
        return;
    m_toolTip.AddTool(&ti);
    m_toolTip.Activate(m_bTipEnabled);
}

void CXTHyperLink::SetColors(COLORREF clrLink, COLORREF clrVisited, COLORREF clrHover)
{
    m_clrLink = clrLink;
    m_clrVisited = clrVisited;
    m_clrHover = clrHover;
    RedrawLink();
}

void CXTHyperLink::SetVisited(BOOL bVisited)
{
    m_bVisited = bVisited;
    RedrawLink();
}

void CXTHyperLink::SetUnderline(BOOL bUnderline)
{
    m_bUnderline = bUnderline;
    UpdateFont();
}

void CXTHyperLink::SetBackColor(COLORREF clrBack)
{
    m_clrBack = clrBack;
    RedrawLink();
}

// The -1 sentinel is reported as the system button-face colour, so callers always get a real
// colour.
COLORREF CXTHyperLink::GetBackColor() const
{
    return m_clrBack == static_cast<COLORREF>(-1) ? GetColorTable()->GetColor(COLOR_BTNFACE) : m_clrBack;
}

// An explicit URL is opened without changing m_strURL. Example: a result of 2 is not above 32, so
// it goes to ReportError and the call returns FALSE, which leaves the link unvisited in OnClicked.
BOOL CXTHyperLink::GotoURL(LPCTSTR lpszURL, int nShowCmd, LPCTSTR lpszParameters, LPCTSTR lpszDirectory)
{
    const CString strURL = lpszURL ? CString(lpszURL) : m_strURL;
    const ShellExecuteFunc& func = ShellExecuteSeam();
    const INT_PTR nResult =
        func ? func(nullptr, "open", strURL, lpszParameters, lpszDirectory, nShowCmd)
             : reinterpret_cast<INT_PTR>(::ShellExecuteA(nullptr, "open", strURL, lpszParameters, lpszDirectory,
                                                          nShowCmd));
    if (nResult > 32)
        return TRUE;
    ReportError(static_cast<int>(nResult));
    return FALSE;
}

// The low byte of the style is the static's type; only the three plain-text alignments count as
// text, so icon, bitmap and frame statics react over their whole window.
BOOL CXTHyperLink::IsTextControl() const
{
    const DWORD dwType = GetStyle() & 0xFF;
    return dwType == SS_LEFT || dwType == SS_CENTER || dwType == SS_RIGHT;
}

// Measures the window text in the control's font on a screen DC and narrows the window rectangle,
// in screen coordinates like GetCursorPos, to where the text sits for its alignment. Example: a
// 200-pixel SS_CENTER window with 80-pixel text is deflated by 60 on each side. Only the
// horizontal extent of a single line is checked.
BOOL CXTHyperLink::IsPointerOverText() const
{
    if (!IsTextControl())
        return TRUE;
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    CString strText;
    GetWindowText(strText);
    CClientDC dc(nullptr);
    HGDIOBJ hOldFont = ::SelectObject(dc.m_hDC, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc.m_hDC, strText, strText.GetLength(), &size);
    ::SelectObject(dc.m_hDC, hOldFont);
    switch (GetStyle() & 0xFF)
    {
    case SS_CENTER:
        rc.DeflateRect((rc.Width() - size.cx) / 2, 0);
        break;
    case SS_RIGHT:
        rc.left = rc.right - size.cx;
        break;
    default:
        rc.right = rc.left + size.cx;
        break;
    }
    CPoint pt;
    ::GetCursorPos(&pt);
    return rc.PtInRect(pt);
}

// Listed codes get their own message. Any other code uses the unknown-error string: the text
// before its first %d, then the number, then the text after it, or the string unchanged when it
// has no %d.
void CXTHyperLink::ReportError(int nError)
{
    CString strMessage;
    const UINT nID = ErrorStringId(nError);
    if (nID)
        GetResourceLoader()->LoadString(strMessage, nID);
    else
    {
        CString strFormat;
        GetResourceLoader()->LoadString(strFormat, kUnknownError);
        // The message's one placeholder is the number; a table string with
        // other directives is not trusted as a format.
        const int nAt = strFormat.Find("%d");
        if (nAt >= 0)
        {
            strMessage = strFormat.Left(nAt);
            strMessage.AppendFormat("%d", nError);
            strMessage += strFormat.Mid(nAt + 2);
        }
        else
            strMessage = strFormat;
    }
    ::MessageBeep(MB_ICONEXCLAMATION);
    AfxMessageBox(strMessage, MB_ICONEXCLAMATION);
}

// FALSE before the window exists. A text static with no URL takes its caption as the URL.
// SS_NOTIFY makes the static send the STN_CLICKED that OnClicked handles.
BOOL CXTHyperLink::Initialize()
{
    if (!m_hWnd)
        return FALSE;
    if (IsTextControl())
    {
        if (m_strURL.IsEmpty())
            GetWindowText(m_strURL);
        SetURL(m_strURL);
    }
    ModifyStyle(0, SS_NOTIFY);
    UpdateFont();
    return TRUE;
}

// The font is rebuilt from the window's current font, so the face and size follow what the dialog
// gave it. FALSE when no font could be made or there is no window yet.
BOOL CXTHyperLink::UpdateFont()
{
    MakeLinkFont(&m_font, m_bUnderline);
    if (!m_font.m_hObject || !m_hWnd)
        return FALSE;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_font)), TRUE);
    RedrawLink();
    return TRUE;
}

// DeleteObject first lets the same CFont be recreated on every call, as SetUnderline does. Without
// a window font, the system's status-bar font is the base.
void CXTHyperLink::MakeLinkFont(CFont* pFont, BOOL bUnderline)
{
    LOGFONTA lf = {};
    HFONT hFont = m_hWnd ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
    if (!hFont || !::GetObjectA(hFont, sizeof(lf), &lf))
    {
        NONCLIENTMETRICSA ncm = {};
        ncm.cbSize = kNonClientMetricsSize;
        ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &ncm, 0);
        lf = ncm.lfStatusFont;
    }
    lf.lfUnderline = static_cast<BYTE>(bUnderline ? 1 : 0);
    pFont->DeleteObject();
    pFont->CreateFontIndirect(&lf);
}

// Tooltips only see the mouse through relayed messages; relaying stops while tips are disabled.
BOOL CXTHyperLink::PreTranslateMessage(MSG* pMsg)
{
    if (m_toolTip.m_hWnd && m_bTipEnabled)
        m_toolTip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

// Dialog statics are initialised here. PreCreateWindow clears m_bInitOnSubclass for links made
// with Create, so those initialise once in OnCreate instead, after default creation succeeds.
void CXTHyperLink::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    if (m_bInitOnSubclass)
        Initialize();
}

BOOL CXTHyperLink::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!CStatic::PreCreateWindow(cs))
        return FALSE;
    m_bInitOnSubclass = FALSE;
    return TRUE;
}

int CXTHyperLink::OnCreate(LPCREATESTRUCTA)
{
    if (Default() == -1)
        return -1;
    Initialize();
    return 0;
}

// Statics normally answer HTTRANSPARENT, which passes the mouse to the parent; HTCLIENT makes this
// control get cursor, move and click messages.
LRESULT CXTHyperLink::OnNcHitTest(CPoint)
{
    return HTCLIENT;
}

BOOL CXTHyperLink::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_hcurHand && IsPointerOverText())
    {
        ::SetCursor(m_hcurHand);
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

// Leaving is detected by the timer, because no mouse message arrives once the pointer is off the
// control; each move restarts the 10 ms timer.
void CXTHyperLink::OnMouseMove(UINT, CPoint)
{
    if (IsTextControl() && IsPointerOverText())
        SetTimer(kHoverTimer, kHoverPeriodMs, nullptr);
    Default();
}

// Redraws only when the hover state flips, and stops polling once the pointer is off the text.
void CXTHyperLink::OnTimer(UINT_PTR)
{
    if (IsTextControl())
    {
        const BOOL bHover = IsPointerOverText();
        if (bHover != m_bHover)
        {
            m_bHover = bHover;
            RedrawLink();
        }
        if (!m_bHover)
            KillTimer(kHoverTimer);
    }
    Default();
}

// Reflected WM_CTLCOLORSTATIC. Non-text statics return null and are coloured as usual. Without an
// own background, the parent's default static brush is fetched through DefWindowProc; otherwise a
// null brush is returned and OnPaint does the fill. Hover outranks visited, which outranks the
// plain link colour.
HBRUSH CXTHyperLink::CtlColor(CDC* pDC, UINT)
{
    if (!IsTextControl())
        return nullptr;
    HBRUSH hBrush = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    if (m_clrBack == static_cast<COLORREF>(-1))
        if (HWND hParent = ::GetParent(m_hWnd))
            hBrush = reinterpret_cast<HBRUSH>(::DefWindowProcA(hParent, WM_CTLCOLORSTATIC,
                                                               reinterpret_cast<WPARAM>(pDC->m_hDC),
                                                               reinterpret_cast<LPARAM>(m_hWnd)));
    pDC->SetTextColor(m_bHover ? m_clrHover : (m_bVisited ? m_clrVisited : m_clrLink));
    pDC->SetBkMode(TRANSPARENT);
    return hBrush;
}

// With an own background, erasing is skipped because OnPaint fills the client area in the memory
// DC.
BOOL CXTHyperLink::OnEraseBkgnd(CDC*)
{
    if (m_clrBack != static_cast<COLORREF>(-1))
        return TRUE;
    return static_cast<BOOL>(Default());
}

// Transparent windows and links without an own background paint by default. Otherwise the static's
// default painting is drawn into a memory DC prepared with the background colour.
void CXTHyperLink::OnPaint()
{
    if ((GetExStyle() & WS_EX_TRANSPARENT) || m_clrBack == static_cast<COLORREF>(-1))
    {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    CXTMemDC memDC(&dc, rc, CXTPGradientValue(GetBackColor()));
    CStatic::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memDC.m_hDC), 0);
}

// Default first so the new position and size apply, then an immediate redraw at the new size.
void CXTHyperLink::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
    RedrawLink();
}

// Clicks beside the text of a text static are ignored. With navigation off, a click only marks the
// link visited; otherwise visited follows whether the shell call succeeded. An open tip is popped
// after the click.
BOOL CXTHyperLink::OnClicked()
{
    if (IsPointerOverText())
    {
        if (m_bNavigateOnClick)
            m_bVisited = GotoURL(nullptr, SW_SHOW, nullptr, nullptr);
        else
            m_bVisited = TRUE;
        if (m_toolTip.m_hWnd && m_bTipEnabled)
            m_toolTip.SendMessage(TTM_POP);
        RedrawLink();
    }
    // Text controls let the parent see the click too.
    return IsTextControl() ? FALSE : TRUE;
}

void CXTHyperLink::RedrawLink()
{
    RedrawWindowNow(m_hWnd);
}
