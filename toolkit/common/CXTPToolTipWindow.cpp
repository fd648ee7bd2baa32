/*
 * Implements a self-drawn tip window that answers the ANSI tooltip messages: it keeps its own list
 * of tools, watches the mouse messages relayed to it and decides when a tip is shown, switched or
 * hidden. Relay and OnTimer find the tool under the cursor and apply an initial delay and a reshow
 * window, both measured from the last show or hide. Show then sizes the tip with CalcTipSize,
 * places it with PlaceTip and paints it through DrawTipBackground and DrawTipText. While a tip is
 * up, a thread mouse hook, owned by at most one window at a time, sends mouse moves back into
 * Relay so the tip hides once the cursor leaves its tool. A rich-text subclass replaces the sizing
 * and text drawing, and a subclass of the system control uses the same window-from-point rule.
 */
#include "CXTPToolTipWindow.h"

#include "AfxWindowMessages.h"
#include "CDC.h"
#include "CModuleState.h"
#include "CXTPColorTable.h"
#include "CXTPDrawKit.h"
#include "CXTPFontGuard.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPMonitorHelper.h"
#include "CXTPOSVersionInfo.h"
#include "CXTPOffice2007Resources.h"
#include "CXTPRichTextRenderer.h"
#include "CXTPToolTipController.h"

#include <algorithm>
#include <vector>

namespace {

// The window that owns the process's mouse-leave hook, and the hook.
CXTPToolTipWindow* s_pMouseLeaveOwner = nullptr;
HHOOK s_hMouseLeaveHook = nullptr;

// Images up to this height count as small: they sit beside the title rather than taking a column
// of their own.
const int kSmallImage = 16;
const COLORREF kOffice2007Text = 0x4C4C4C;

// GetKeyState sets the high bit of its SHORT result for a key that is down, so a negative value
// means the button is pressed.
BOOL IsAnyButtonDown()
{
    return ::GetKeyState(VK_LBUTTON) < 0 || ::GetKeyState(VK_RBUTTON) < 0 || ::GetKeyState(VK_MBUTTON) < 0;
}

// A TTF_IDISHWND tool covers the whole window whose handle is its uId. Any other tool has a
// rectangle in the client coordinates of hwnd, and mapping its two corner points turns it into
// screen coordinates.
CRect ToolScreenRect(const XTP_TOOLTIP_TOOL& tool)
{
    CRect rc;
    if (tool.uFlags & TTF_IDISHWND)
    {
        ::GetWindowRect(reinterpret_cast<HWND>(tool.uId), &rc);
        return rc;
    }
    rc = tool.rect;
    ::MapWindowPoints(tool.hwnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

// The text of a tool record: a resource string, a copy, or none for a
// callback (the owner is asked when the tip is sized).
void ReadToolText(const TTTOOLINFOA* pInfo, XTP_TOOLTIP_TOOL& tool)
{
    tool.bTextCallback = pInfo->lpszText == LPSTR_TEXTCALLBACKA;
    tool.strText.Empty();
    if (tool.bTextCallback || !pInfo->lpszText)
        return;
    // A nonzero hinst with an integer-sized pointer means the pointer holds a string resource id
    // rather than text.
    if (pInfo->hinst && IS_INTRESOURCE(pInfo->lpszText))
    {
        // LoadStringA truncates to the 256-byte buffer; if the load fails, the zeroed buffer gives
        // an empty text.
        char szText[256] = "";
        ::LoadStringA(pInfo->hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(pInfo->lpszText)), szText,
                      sizeof(szText));
        tool.strText = szText;
        return;
    }
    tool.strText = pInfo->lpszText;
}

// Reads one row of a monochrome AND mask two bytes at a time. A row counts as transparent only
// when every byte in it is 0xFF.
BOOL IsLowestRowTransparent(const std::vector<BYTE>& bits, int nRow, int nWidthBytes)
{
    const BYTE* pRow = bits.data() + static_cast<size_t>(nRow) * nWidthBytes;
    // 16-pixel words: all ones in the AND mask is a transparent stretch.
    for (int i = 0; i + 1 < nWidthBytes; i += 2)
    {
        if (pRow[i] != 0xFF || pRow[i + 1] != 0xFF)
            return FALSE;
    }
    return TRUE;
}

// The frame is drawn after the gradient, so it covers the outermost pixel ring of the fill.
void FillGradient(CDC* pDC, const CRect& rc, COLORREF clrFrom, COLORREF clrTo, COLORREF clrFrame)
{
    GetDrawKit()->GradientFill(pDC, &rc, clrFrom, clrTo, FALSE);
    CBrush brush(clrFrame);
    ::FrameRect(pDC->GetSafeHdc(), &rc, brush);
}

} // namespace

// Only a child window can hand the lookup over to its parent. A child whose reply is anything
// other than 1 is returned as itself.
HWND XTPToolTipWindowFromPoint(POINT pt)
{
    HWND hWnd = ::WindowFromPoint(pt);
    if (hWnd && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) && ::SendMessageA(hWnd, XTP_WM_TOOLTIP_PARENT, 0, 0) == 1)
        return ::GetParent(hWnd);
    return hWnd;
}

// Falls back to the fixed default when there is no current cursor, GetIconInfo fails or the mask
// cannot be read.
int XTPGetCursorHeightBelowHotSpot()
{
    const int kDefault = 21;
    ICONINFO info = {};
    HCURSOR hCursor = ::GetCursor();
    if (!hCursor || !::GetIconInfo(hCursor, &info))
        return kDefault;
    int nResult = kDefault;
    BITMAP bm = {};
    if (info.hbmMask && ::GetObjectA(info.hbmMask, sizeof(bm), &bm) && bm.bmWidthBytes > 0)
    {
        // A monochrome cursor stacks its AND and XOR masks; the AND half is on top.
        int nHeight = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        // The buffer holds the whole mask bitmap. For a monochrome cursor that is both halves, but
        // only the top nHeight rows are scanned.
        std::vector<BYTE> bits(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight);
        if (::GetBitmapBits(info.hbmMask, static_cast<LONG>(bits.size()), bits.data()))
        {
            // Scans upward from the bottom row, stopping at the first row that has an opaque
            // pixel.
            int nRow = nHeight - 1;
            while (nRow >= 0 && IsLowestRowTransparent(bits, nRow, bm.bmWidthBytes))
                --nRow;
            // Example: the lowest opaque row is 19 and yHotspot is 5, so the result is 19 + 1 - 5
            // = 15 pixels. If every row is transparent, nRow ends at -1 and the result is
            // -yHotspot.
            nResult = nRow + 1 - static_cast<int>(info.yHotspot);
        }
    }
    // GetIconInfo hands the caller its own copies of the mask and color bitmaps, so both are
    // deleted here.
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    return nResult;
}

// The tooltip messages are mapped in their ANSI forms, matching the TTTOOLINFOA and LPSTR texts
// the handlers decode.
BEGIN_MESSAGE_MAP(CXTPToolTipWindow, CWnd)
    ON_MESSAGE(TTM_ACTIVATE, OnActivate)
    ON_MESSAGE(TTM_SETDELAYTIME, OnSetDelayTime)
    ON_MESSAGE(TTM_ADDTOOLA, OnAddTool)
    ON_MESSAGE(TTM_DELTOOLA, OnDelTool)
    ON_MESSAGE(TTM_RELAYEVENT, OnRelayEvent)
    ON_MESSAGE(TTM_UPDATETIPTEXTA, OnUpdateTipText)
    ON_MESSAGE(TTM_SETTITLEA, OnSetTitle)
    ON_MESSAGE(TTM_WINDOWFROMPOINT, OnWindowFromPoint)
    ON_MESSAGE(XTP_TTM_SETIMAGE, OnSetImage)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_MOUSEACTIVATE()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CXTPToolTipWindow::CXTPToolTipWindow(CXTPToolTipController* pController, int nStyle)
    : m_pController(pController), m_nStyle(nStyle)
{
}

// Removes the mouse hook only if this window owns it; otherwise the call does nothing.
CXTPToolTipWindow::~CXTPToolTipWindow()
{
    RemoveMouseLeaveHook();
}

// The caller owns the returned window and still has to create it with CreateTipWindow.
CXTPToolTipWindow* CXTPToolTipWindow::CreateForStyle(int nStyle, CXTPToolTipController* pController)
{
    if (nStyle == xtpToolTipRichText)
        return new CXTPToolTipRichWindow(pController);
    return new CXTPToolTipWindow(pController, nStyle);
}

BOOL CXTPToolTipWindow::CreateTipWindow(CWnd* pParent)
{
    // CS_DROPSHADOW is a class style, so the shadowed and plain tips each need a class name of
    // their own.
    BOOL bShadow = !(m_pController->m_dwStyleFlags & xtpToolTipNoShadow) && GetOSVersionInfo()->IsWinXPOrLater();
    LPCSTR lpszClass = bShadow ? "XTPToolTipShadow" : "XTPToolTip";
    WNDCLASSA wc = {};
    wc.style = CS_SAVEBITS | CS_OWNDC | (bShadow ? CS_DROPSHADOW : 0);
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = lpszClass;
    if (!AfxRegisterClass(&wc))
        return FALSE;
    // The window starts with zero size. Show gives it its position and size each time a tip
    // appears.
    DWORD dwStyle = m_pController->m_dwStyleFlags | TTS_ALWAYSTIP | TTS_NOPREFIX | WS_POPUP;
    return CreateEx(WS_EX_TOOLWINDOW, lpszClass, nullptr, dwStyle, 0, 0, 0, 0, SafeHwnd(pParent), nullptr);
}

// AddTool does not reject duplicates, so when several records match, the first one in the list is
// returned.
XTP_TOOLTIP_TOOL* CXTPToolTipWindow::FindTool(HWND hWnd, UINT_PTR uId)
{
    for (XTP_TOOLTIP_TOOL& tool : m_tools)
    {
        if (tool.hwnd == hWnd && tool.uId == uId)
            return &tool;
    }
    return nullptr;
}

// Tools are tested in list order and the first hit wins. Tools whose window has been destroyed are
// skipped.
const XTP_TOOLTIP_TOOL* CXTPToolTipWindow::ToolUnderCursor(BOOL bIgnoreButtons) const
{
    if (!bIgnoreButtons && IsAnyButtonDown())
        return nullptr;
    POINT pt;
    ::GetCursorPos(&pt);
    for (const XTP_TOOLTIP_TOOL& tool : m_tools)
    {
        if (!::IsWindow(tool.hwnd) || !::PtInRect(ToolScreenRect(tool), pt))
            continue;
        // A rectangle tool counts only when its own window is the one under the point, so a window
        // covering the rectangle hides the tool. A window tool is tested by its rectangle alone.
        if (!(tool.uFlags & TTF_IDISHWND) && XTPToolTipWindowFromPoint(pt) != tool.hwnd)
            continue;
        return &tool;
    }
    return nullptr;
}

LRESULT CXTPToolTipWindow::OnActivate(WPARAM wParam, LPARAM)
{
    Activate(static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CXTPToolTipWindow::OnSetDelayTime(WPARAM wParam, LPARAM lParam)
{
    // Only the low word of lParam is used, read as a signed 16-bit delay.
    SetDelayTime(static_cast<DWORD>(wParam), static_cast<short>(LOWORD(lParam)));
    return 0;
}

LRESULT CXTPToolTipWindow::OnAddTool(WPARAM, LPARAM lParam)
{
    return AddTool(reinterpret_cast<const TTTOOLINFOA*>(lParam));
}

LRESULT CXTPToolTipWindow::OnDelTool(WPARAM, LPARAM lParam)
{
    DeleteTool(reinterpret_cast<const TTTOOLINFOA*>(lParam));
    return 0;
}

LRESULT CXTPToolTipWindow::OnRelayEvent(WPARAM, LPARAM lParam)
{
    RelayEvent(reinterpret_cast<const MSG*>(lParam));
    return 0;
}

LRESULT CXTPToolTipWindow::OnUpdateTipText(WPARAM, LPARAM lParam)
{
    UpdateToolText(reinterpret_cast<const TTTOOLINFOA*>(lParam));
    return 0;
}

LRESULT CXTPToolTipWindow::OnSetTitle(WPARAM, LPARAM lParam)
{
    SetTitle(reinterpret_cast<LPCSTR>(lParam));
    return TRUE;
}

LRESULT CXTPToolTipWindow::OnWindowFromPoint(WPARAM, LPARAM lParam)
{
    return reinterpret_cast<LRESULT>(XTPToolTipWindowFromPoint(*reinterpret_cast<const POINT*>(lParam)));
}

LRESULT CXTPToolTipWindow::OnSetImage(WPARAM, LPARAM lParam)
{
    SetTipImage(reinterpret_cast<CXTPImageManagerIcon*>(lParam));
    return 0;
}

// Activating only allows tips to appear. Deactivating also drops a pending show and hides a tip
// that is up.
void CXTPToolTipWindow::Activate(BOOL bActive)
{
    m_bActive = bActive;
    if (bActive)
        return;
    KillShowTimer();
    if (!m_currentTool.IsEmpty() || IsWindowVisible())
        Show(nullptr);
}

void CXTPToolTipWindow::SetDelayTime(DWORD dwDuration, int nDelayMs)
{
    if (dwDuration == TTDT_RESHOW)
        m_nReshowDelayMs = nDelayMs;
    else if (dwDuration == TTDT_INITIAL)
        m_nInitialDelayMs = nDelayMs;
}

BOOL CXTPToolTipWindow::AddTool(const TTTOOLINFOA* pInfo)
{
    // Records smaller than the first TTTOOLINFOA layout are refused. lParam is read only from
    // records large enough to hold it.
    if (!pInfo || pInfo->cbSize < TTTOOLINFOA_V1_SIZE)
        return FALSE;
    XTP_TOOLTIP_TOOL tool;
    ReadToolText(pInfo, tool);
    tool.uFlags = pInfo->uFlags;
    tool.rect = pInfo->rect;
    tool.hwnd = pInfo->hwnd;
    tool.uId = pInfo->uId;
    if (pInfo->cbSize >= TTTOOLINFOA_V2_SIZE)
    {
        tool.lParam = pInfo->lParam;
        // A nonzero lParam is read as a pointer to an XTP_TOOLTIP_CONTEXT. Its exclusion rectangle
        // then decides where PlaceTip puts the tip.
        if (pInfo->lParam)
            tool.rcPlacement = reinterpret_cast<const XTP_TOOLTIP_CONTEXT*>(pInfo->lParam)->rcExclude;
    }
    m_tools.push_back(tool);
    return TRUE;
}

void CXTPToolTipWindow::DeleteTool(const TTTOOLINFOA* pInfo)
{
    if (!pInfo)
        return;
    // The key carries only the window and id, which is all IsSameTool compares. Every duplicate
    // record is removed, not just the first.
    XTP_TOOLTIP_TOOL key;
    key.hwnd = pInfo->hwnd;
    key.uId = pInfo->uId;
    m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                                 [&](const XTP_TOOLTIP_TOOL& tool) { return tool.IsSameTool(key); }),
                  m_tools.end());
    // A deleted tool must not stay shown, stay pending or keep blocking its tip as the clicked
    // tool.
    if (m_currentTool.IsSameTool(key))
        Show(nullptr);
    if (m_clickedTool.IsSameTool(key))
        m_clickedTool = XTP_TOOLTIP_TOOL();
    if (m_pendingTool.IsSameTool(key))
        KillShowTimer();
}

void CXTPToolTipWindow::UpdateToolText(const TTTOOLINFOA* pInfo)
{
    // Only the first matching record gets the new text; a tool that is not in the list is ignored.
    XTP_TOOLTIP_TOOL* pTool = pInfo ? FindTool(pInfo->hwnd, pInfo->uId) : nullptr;
    if (pTool)
        ReadToolText(pInfo, *pTool);
}

void CXTPToolTipWindow::RelayEvent(const MSG* pMsg)
{
    if (m_bActive && pMsg && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        Relay(pMsg);
}

void CXTPToolTipWindow::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
}

void CXTPToolTipWindow::SetTipImage(CXTPImageManagerIcon* pImage)
{
    m_pImage = pImage;
}

// On WM_LBUTTONDOWN, buttons are ignored so that the pressed tool can still be found. That tool is
// remembered as clicked and gets no tip.
void CXTPToolTipWindow::Relay(const MSG* pMsg)
{
    const XTP_TOOLTIP_TOOL* pTool = ToolUnderCursor(pMsg->message == WM_LBUTTONDOWN);
    if (pMsg->message == WM_LBUTTONDOWN && pTool)
    {
        m_clickedTool = *pTool;
        pTool = nullptr;
    }
    else if (pTool && pTool->IsSameTool(m_clickedTool))
    {
        pTool = nullptr;  // no tip after a click until the cursor leaves the tool
    }
    else if (!m_clickedTool.IsEmpty())
    {
        m_clickedTool = XTP_TOOLTIP_TOOL();  // it has left the clicked tool
    }

    // A running delay survives only while the cursor stays on the tool it is waiting for.
    if (m_nTimer && !(pTool && pTool->IsSameTool(m_pendingTool)))
        KillShowTimer();
    // Nothing changes when the target is already shown, or when there is no target and nothing is
    // shown.
    if (pTool ? pTool->IsSameTool(m_currentTool) : m_currentTool.IsEmpty())
        return;
    // Once the reshow window since the last show or hide has passed, the tip waits the initial
    // delay. Example: a tip hid 100 ms ago and the reshow delay is 200 ms, so moving onto another
    // tool shows it at once. After 300 ms, it would wait 500 ms first.
    if (pTool && GetTickCount() - m_dwLastChangeMs >= static_cast<DWORD>(m_nReshowDelayMs))
    {
        if (!m_nTimer)
        {
            m_pendingTool = *pTool;
            m_nTimer = SetTimer(kShowTimer, static_cast<UINT>(m_nInitialDelayMs));
        }
        return;
    }
    // Reached for an immediate show inside the reshow window, or with no tool to hide the current
    // tip.
    Show(pTool);
}

void CXTPToolTipWindow::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kShowTimer)
        return;
    // The pending tool is copied first because KillShowTimer clears it. The tip is then shown only
    // if the cursor is still on that tool with no button down.
    XTP_TOOLTIP_TOOL pending = m_pendingTool;
    KillShowTimer();
    const XTP_TOOLTIP_TOOL* pTool = ToolUnderCursor(FALSE);
    if (!pending.IsEmpty() && pTool && pTool->IsSameTool(pending))
        Show(pTool);
}

void CXTPToolTipWindow::KillShowTimer()
{
    if (m_nTimer)
        KillTimer(kShowTimer);
    m_nTimer = 0;
    m_pendingTool = XTP_TOOLTIP_TOOL();
}

void CXTPToolTipWindow::Show(const XTP_TOOLTIP_TOOL* pTool)
{
    // Already showing this tool, or already hidden with nothing current, means there is nothing to
    // do.
    if (pTool ? pTool->IsSameTool(m_currentTool) : (m_currentTool.IsEmpty() && !IsWindowVisible()))
        return;
    XTP_TOOLTIP_TOOL tool;
    CSize size;
    if (pTool)
    {
        // Sized on a copy in the list, so a text asked of the owner is kept.
        XTP_TOOLTIP_TOOL* pListed = FindTool(pTool->hwnd, pTool->uId);
        tool = pListed ? *pListed : *pTool;
        size = CalcTipSize(pListed ? *pListed : tool);
        // The copy is refreshed from the list so that it carries the text CalcTipSize stored
        // there.
        if (pListed)
            tool = *pListed;
        // A zero size means the tool has no text, so the tip is hidden instead of shown empty.
        if (size.cx <= 0 || size.cy <= 0)
            pTool = nullptr;
    }
    // The tip is always hidden first, so a switch between tools moves and resizes it while it is
    // not visible.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (pTool)
    {
        CRect rc = PlaceTip(tool, size);
        m_currentTool = tool;
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_SHOWWINDOW | SWP_NOACTIVATE);
        // Painting at once draws the new tool's text before the next message is processed.
        Invalidate(FALSE);
        UpdateWindow();
        // The hook lets the tip notice the cursor leaving its tool even when no more messages are
        // relayed.
        InstallMouseLeaveHook();
        m_clickedTool = XTP_TOOLTIP_TOOL();
    }
    else
    {
        m_currentTool = XTP_TOOLTIP_TOOL();
        RemoveMouseLeaveHook();
        KillShowTimer();
    }
    // Both showing and hiding restart the reshow window that Relay checks.
    m_dwLastChangeMs = GetTickCount();
}

CRect CXTPToolTipWindow::PlaceTip(const XTP_TOOLTIP_TOOL& tool, CSize size) const
{
    POINT ptCursor;
    ::GetCursorPos(&ptCursor);
    // The tip goes just under the visible part of the cursor. In a right-to-left tool window it is
    // shifted so that its right edge is at the cursor.
    CRect rc(CPoint(ptCursor.x, ptCursor.y + XTPGetCursorHeightBelowHotSpot()), size);
    if (::GetWindowLongA(tool.hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)
        rc.OffsetRect(-size.cx, 0);
    // A placement rectangle overrides the cursor: the tip takes the tool rectangle's left edge and
    // the placement rectangle's bottom, converted from hwnd client coordinates to the screen.
    if (!tool.rcPlacement.IsRectEmpty())
    {
        POINT pt = {tool.rect.left, tool.rcPlacement.bottom};
        ::ClientToScreen(tool.hwnd, &pt);
        rc = CRect(pt, size);
    }
    // The tip is clamped into the work area of the monitor under the cursor, keeping 4 pixels from
    // the right and bottom. Example: a work area ending at 1920 and a tip ending at 1950 shift the
    // tip by -34, to 1916. The left edge is checked last, so it wins when the tip is wider than
    // the work area.
    CRect rcWork = GetMonitorHelper()->GetWorkRect(ptCursor);
    if (rc.right > rcWork.right - 4)
        rc.OffsetRect(rcWork.right - 4 - rc.right, 0);
    if (rc.left < rcWork.left)
        rc.OffsetRect(rcWork.left - rc.left, 0);
    // A tip running past the bottom is flipped above the cursor, with its bottom 3 pixels above
    // the cursor's y.
    if (rc.bottom > rcWork.bottom - 4)
        rc.OffsetRect(0, ptCursor.y - 3 - rc.bottom);
    return rc;
}

// The hook and its owner are shared by the whole process, so a second window does not install one
// while another owns it. The hook watches mouse input on the calling thread only.
void CXTPToolTipWindow::InstallMouseLeaveHook()
{
    if (s_pMouseLeaveOwner)
        return;
    s_hMouseLeaveHook = ::SetWindowsHookExA(WH_MOUSE, &MouseLeaveProc, nullptr, ::GetCurrentThreadId());
    if (s_hMouseLeaveHook)
        s_pMouseLeaveOwner = this;
}

void CXTPToolTipWindow::RemoveMouseLeaveHook()
{
    if (s_pMouseLeaveOwner != this)
        return;
    ::UnhookWindowsHookEx(s_hMouseLeaveHook);
    s_hMouseLeaveHook = nullptr;
    s_pMouseLeaveOwner = nullptr;
}

// For each mouse event whose point lies outside the current tool's window, a WM_MOUSEMOVE is sent
// through Relay, which finds the tool again from the real cursor position.
LRESULT CALLBACK CXTPToolTipWindow::MouseLeaveProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CXTPToolTipWindow* pOwner = s_pMouseLeaveOwner;
    if (nCode == HC_ACTION && pOwner)
    {
        const auto* pInfo = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        if (::WindowFromPoint(pInfo->pt) != pOwner->m_currentTool.hwnd)
        {
            MSG msg = {pInfo->hwnd, WM_MOUSEMOVE, 0, 0, 0, pInfo->pt};
            // The C++ exception is caught here so it does not unwind through the system's hook
            // dispatch; MFC's window-procedure handler deals with it instead.
            try
            {
                pOwner->Relay(&msg);
            }
            catch (...)
            {
                AfxProcessWndProcException(msg);
            }
        }
    }
    return ::CallNextHookEx(s_hMouseLeaveHook, nCode, wParam, lParam);
}

// The WM_NOTIFY goes to the tip's owner, or to its parent when it has none. The owner may answer
// with a resource id, a text pointer or the szText buffer.
void CXTPToolTipWindow::RequestText(XTP_TOOLTIP_TOOL& tool)
{
    if (!tool.bTextCallback)
        return;
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = tool.uId;
    info.hdr.code = TTN_NEEDTEXTA;
    info.uFlags = tool.uFlags;
    info.lParam = tool.lParam;
    HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
    ::SendMessageA(hWndOwner ? hWndOwner : ::GetParent(m_hWnd), WM_NOTIFY, tool.uId, reinterpret_cast<LPARAM>(&info));
    if (info.hinst && info.lpszText && IS_INTRESOURCE(info.lpszText))
    {
        char szText[256] = "";
        ::LoadStringA(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)), szText, sizeof(szText));
        tool.strText = szText;
    }
    else
    {
        // A null pointer, or the callback marker again, means the owner wrote into szText. The
        // zeroed buffer yields an empty text if it wrote nothing.
        tool.strText = info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKA ? info.lpszText : info.szText;
    }
    // The test uses the controller's flags, not the window style, even though CreateTipWindow
    // always adds TTS_NOPREFIX to the style.
    if (!(m_pController->m_dwStyleFlags & TTS_NOPREFIX))
        CXTPDrawKit::RemoveAmpersands(tool.strText);
    tool.bTextCallback = FALSE;
}

CSize CXTPToolTipWindow::CalcTipSize(XTP_TOOLTIP_TOOL& tool)
{
    RequestText(tool);
    if (tool.strText.IsEmpty())
        return CSize(0, 0);
    const CRect& rcMargin = m_pController->m_rcMargin;
    // The 6 extra pixels on each axis match the 3-pixel inset on each side in GetTextRect. A
    // maximum width of -1 means the width of the screen.
    int nExtraX = rcMargin.left + rcMargin.right + 6;
    int nExtraY = rcMargin.top + rcMargin.bottom + 6;
    int nMaxWidth = m_pController->m_nMaxTipWidth == -1 ? ::GetSystemMetrics(SM_CXSCREEN) : m_pController->m_nMaxTipWidth;

    CClientDC dc(this);
    CXTPFontGuard fontGuard(&dc, &m_pController->m_fontRegular);
    CRect rcBody(0, 0, nMaxWidth - nExtraX, 0);
    ::DrawTextA(dc, tool.strText, -1, &rcBody, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    int cx = rcBody.Width();
    int cy = rcBody.Height();
    // A large image takes a column to the left of the text, 5 pixels wider than the image. A small
    // image adds its width + 3 only when there is no title; with a title, it sits beside the title
    // instead.
    BOOL bSmallImage = m_pImage && m_pImage->GetHeight() <= kSmallImage;
    if (m_pImage)
    {
        if (!bSmallImage)
            cx += m_pImage->GetWidth() + 5;
        else if (m_strTitle.IsEmpty())
            cx += m_pImage->GetWidth() + 3;
        cy = std::max(cy, m_pImage->GetHeight());
    }
    if (!m_strTitle.IsEmpty())
    {
        fontGuard.SelectOtherFont(&m_pController->m_fontBold);
        // Example: margins of 0, a body of 100x30, no image and a title of 80x16. Then cx =
        // max(100 + 25, 80 + 4) = 125 and cy = 30 + 16 + 20 = 66, so the tip is 131x72.
        CRect rcTitle(0, 0, nMaxWidth - nExtraX - 25, 0);
        ::DrawTextA(dc, m_strTitle, -1, &rcTitle, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        cy += rcTitle.Height() + 20;
        cx = std::max<int>(cx + 25, rcTitle.Width() + 4 + (bSmallImage ? m_pImage->GetWidth() + 1 : 0));
    }
    return CSize(cx + nExtraX, cy + nExtraY);
}

CRect CXTPToolTipWindow::GetTextRect() const
{
    CRect rc;
    GetClientRect(&rc);
    const CRect& rcMargin = m_pController->m_rcMargin;
    rc.left += rcMargin.left + 3;
    rc.top += rcMargin.top + 3;
    rc.right -= rcMargin.right + 3;
    rc.bottom -= rcMargin.bottom + 3;
    return rc;
}

COLORREF CXTPToolTipWindow::GetTextColor() const
{
    // A color of -1 from the controller means none is set, so the style's default text color is
    // used.
    if (m_pController->m_clrText != static_cast<COLORREF>(-1))
        return m_pController->m_clrText;
    return m_nStyle == xtpToolTipOffice2007 ? kOffice2007Text : GetColorTable()->GetColor(COLOR_INFOTEXT);
}

void CXTPToolTipWindow::DrawTipText(CDC* pDC, XTP_TOOLTIP_TOOL& tool, CRect rc)
{
    pDC->SetTextColor(GetTextColor());
    pDC->SetBkMode(TRANSPARENT);
    BOOL bRightToLeft = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    UINT nAlign = bRightToLeft ? DT_RIGHT | DT_RTLREADING : 0;
    // A small image is drawn in the top corner on the reading side. The text edge then moves past
    // it by the image width + 3, or + 1 when a title shares the row.
    if (m_pImage && m_pImage->GetHeight() <= kSmallImage)
    {
        int x = bRightToLeft ? rc.right - m_pImage->GetWidth() : rc.left;
        m_pImage->DrawNormalAt(pDC, CPoint(x, rc.top));
        int nShift = m_pImage->GetWidth() + (m_strTitle.IsEmpty() ? 3 : 1);
        (bRightToLeft ? rc.right : rc.left) += bRightToLeft ? -nShift : nShift;
    }
    else if (m_pImage)
    {
        // A large image is drawn at the top-left even in right-to-left layout, and the text starts
        // 5 pixels to its right.
        m_pImage->DrawNormalAt(pDC, rc.TopLeft());
        rc.left += m_pImage->GetWidth() + 5;
    }
    if (!m_strTitle.IsEmpty())
    {
        CRect rcTitle = rc;
        rcTitle.DeflateRect(2, 2);
        CRect rcMeasure = rcTitle;
        {
            // The bold font is selected only in this scope, so the regular font is back for the
            // body. rcMeasure gives the title height without changing the drawn rectangle.
            CXTPFontGuard fontGuard(pDC, &m_pController->m_fontBold);
            ::DrawTextA(*pDC, m_strTitle, -1, &rcMeasure, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            ::DrawTextA(*pDC, m_strTitle, -1, &rcTitle, DT_SINGLELINE | DT_NOPREFIX | nAlign);
        }
        // The body starts 12 pixels under the title and is indented 10 and 15 pixels on its sides,
        // mirrored for right-to-left.
        rc.top += rcMeasure.Height() + 12;
        rc.left += bRightToLeft ? 15 : 10;
        rc.right -= bRightToLeft ? 10 : 15;
    }
    ::DrawTextA(*pDC, tool.strText, -1, &rc, DT_WORDBREAK | DT_NOPREFIX | nAlign);
}

void CXTPToolTipWindow::DrawTipBackground(CDC* pDC, CRect rc)
{
    // A background color of -1 from the controller means none is set, so the system
    // info-background color is used.
    COLORREF clrBack = m_pController->m_clrBack != static_cast<COLORREF>(-1) ? m_pController->m_clrBack
                                                                               : GetColorTable()->GetColor(COLOR_INFOBK);
    if (m_nStyle == xtpToolTipXPScheme)
    {
        static const COLORREF s_frames[] = {0, 0x800000, 0x385D3F, 0x6F4B4B};
        XPScheme nScheme = GetColorTable()->GetCurrentXPScheme();
        // Only the Blue through Silver XP schemes get their own frame color from the table. Any
        // other scheme falls back to a gradient from the background color to white with a black
        // frame.
        if (nScheme >= xpBlue && nScheme <= xpSilver)
            FillGradient(pDC, rc, 0x97D4FF, 0xC8F2FF, s_frames[nScheme]);
        else
            FillGradient(pDC, rc, clrBack, RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0));
        return;
    }
    if (m_nStyle == xtpToolTipOffice2007)
    {
        CXTPOffice2007Resources* pLook = GetOffice2007Resources();
        FillGradient(pDC, rc, pLook->GetColor("Window", "TooltipLight", RGB(0xFF, 0xFF, 0xFF)),
                     pLook->GetColor("Window", "TooltipDark", 0xEFD9C9),
                     pLook->GetColor("Window", "TooltipBorder", 0x767676));
        return;
    }
    pDC->FillSolidRect(rc, clrBack);
    // The plain style has 1-pixel edges: top and left are black, or the button-face color when
    // xtpToolTipLightEdge is set; bottom and right are always black.
    COLORREF clrTopLeft = (m_pController->m_dwStyleFlags & xtpToolTipLightEdge) ? ::GetSysColor(COLOR_BTNFACE) : RGB(0, 0, 0);
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, clrTopLeft);
    pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clrTopLeft);
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, RGB(0, 0, 0));
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), RGB(0, 0, 0));
}

void CXTPToolTipWindow::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CXTPFontGuard fontGuard(&dc, &m_pController->m_fontRegular);
    DrawTipBackground(&dc, rc);
    if (!m_currentTool.IsEmpty())
        DrawTipText(&dc, m_currentTool, GetTextRect());
}

// Erasing is skipped because OnPaint fills the whole client area itself.
BOOL CXTPToolTipWindow::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

LRESULT CXTPToolTipWindow::OnNcHitTest(CPoint)
{
    // HTTRANSPARENT lets mouse input pass through the tip to the window beneath it.
    return HTTRANSPARENT;
}

int CXTPToolTipWindow::OnMouseActivate(CWnd*, UINT, UINT)
{
    return MA_NOACTIVATE;
}

// If mouse input still reaches the tip window, the tip hides.
void CXTPToolTipWindow::OnMouseMove(UINT, CPoint)
{
    Show(nullptr);
}

CXTPToolTipRichWindow::CXTPToolTipRichWindow(CXTPToolTipController* pController)
    : CXTPToolTipWindow(pController, xtpToolTipRichText), m_pRenderer(std::make_unique<CXTPRichTextRenderer>())
{
}

CXTPToolTipRichWindow::~CXTPToolTipRichWindow() = default;

CSize CXTPToolTipRichWindow::CalcTipSize(XTP_TOOLTIP_TOOL& tool)
{
    RequestText(tool);
    if (tool.strText.IsEmpty())
        return CSize(0, 0);
    LOGFONTA lf = {};
    m_pController->m_fontRegular.GetLogFont(&lf);
    CHARFORMATW cf = m_pRenderer->GetCharFormat();
    CClientDC dc(this);
    // LOGFONT heights are in pixels and CHARFORMAT heights in twips. Example: lfHeight -16 at 96
    // dpi gives 16 * 1440 / 96 = 240 twips.
    cf.yHeight = -::MulDiv(lf.lfHeight, 1440, dc.GetDeviceCaps(LOGPIXELSY));
    ::MultiByteToWideChar(CP_ACP, 0, lf.lfFaceName, -1, cf.szFaceName, LF_FACESIZE);
    cf.crTextColor = GetTextColor();
    // The effects are cleared so the text starts plain. Clearing CFE_AUTOCOLOR makes the renderer
    // use crTextColor.
    cf.dwEffects &= ~(CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_PROTECTED | CFE_AUTOCOLOR);
    m_pRenderer->SetCharFormat(&cf);
    m_pRenderer->SetText(tool.strText);
    const CRect& rcMargin = m_pController->m_rcMargin;
    int nExtraX = rcMargin.left + rcMargin.right + 6;
    int nExtraY = rcMargin.top + rcMargin.bottom + 6;
    int nMaxWidth = m_pController->m_nMaxTipWidth == -1 ? ::GetSystemMetrics(SM_CXSCREEN) : m_pController->m_nMaxTipWidth;
    // The text is measured with the same margins and maximum width as the drawn tip.
    CSize size = m_pRenderer->MeasureText(&dc, nMaxWidth - nExtraX);
    if (size.cx <= 0 || size.cy <= 0)
        return CSize(0, 0);
    return CSize(size.cx + nExtraX, size.cy + nExtraY);
}

// The tool argument is not used: the renderer draws whatever text the last CalcTipSize gave it,
// which Show always calls before the tip appears.
void CXTPToolTipRichWindow::DrawTipText(CDC* pDC, XTP_TOOLTIP_TOOL&, CRect rc)
{
    m_pRenderer->Draw(pDC, rc);
}

BEGIN_MESSAGE_MAP(CXTPToolTipContextToolTip, CToolTipCtrl)
    ON_MESSAGE(TTM_WINDOWFROMPOINT, OnWindowFromPoint)
END_MESSAGE_MAP()

LRESULT CXTPToolTipContextToolTip::OnWindowFromPoint(WPARAM, LPARAM lParam)
{
    // The system-control tip uses the same rule as the toolkit window, so children that answer
    // XTP_WM_TOOLTIP_PARENT give their parent.
    return reinterpret_cast<LRESULT>(XTPToolTipWindowFromPoint(*reinterpret_cast<const POINT*>(lParam)));
}
