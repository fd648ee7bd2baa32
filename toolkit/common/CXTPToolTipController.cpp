/*
 * Drives the tooltips of an owner window. FilterToolTipMessage takes the owner's messages: mouse
 * moves and releases go to OnMouseMessage, while keys and button presses hide the tip.
 * OnMouseMessage makes sure a tip window exists for the owner's top-level parent and asks the
 * owner's OnToolHitTest what lies under the cursor. It then either relays the message for the tool
 * already registered, or deletes that tool and registers the new one through AddTool.
 * m_lastToolInfo keeps the registered tool between calls, without its text and context pointers,
 * which live only for one call.
 */
#include "CXTPToolTipController.h"

#include "CModuleState.h"
#include "CWnd.h"
#include "CXTPDrawKit.h"
#include "CXTPImageManager.h"
#include "CXTPOSVersionInfo.h"
#include "CXTPToolTipWindow.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The system's tooltip control takes a title from common controls 5.80 on.
const DWORD kComCtlWithoutTitles = 0x5004F;  // 5.79
// The toolkit's own tool flags (XTP_TTF_ALWAYSSHOW and the bit above it),
// which the tip windows must not see.
const UINT kToolkitToolFlags = 0xC0000000u;

// These messages go to the hit test and are relayed to the tip. Button presses are handled
// separately and cancel the tip.
BOOL IsRelayedMouseMessage(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || message == WM_LBUTTONUP ||
           message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

BOOL IsButtonPress(UINT message)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        return TRUE;
    default:
        return FALSE;
    }
}

// GetKeyState is negative while a button is down. While any button is held, mouse messages are
// dropped, so no tip appears during a drag.
BOOL IsAnyButtonDown()
{
    return ::GetKeyState(VK_LBUTTON) < 0 || ::GetKeyState(VK_RBUTTON) < 0 || ::GetKeyState(VK_MBUTTON) < 0;
}

// LPSTR_TEXTCALLBACKA is a marker, not a string, so it is neither copied nor freed.
BOOL IsRealText(LPCSTR lpszText)
{
    return lpszText && lpszText != LPSTR_TEXTCALLBACKA;
}

// The malloc copies of a tool's text, freed on every way out of the filter.
struct ToolTextDeleter
{
    void operator()(char* p) const { std::free(p); }
};

} // namespace

void FillToolInfo(TTTOOLINFOA* pToolInfo, HWND hWnd, const RECT& rcTool, UINT_PTR nID, LPCSTR lpszText)
{
    // A record smaller than the basic size is left untouched, text included.
    if (!pToolInfo || pToolInfo->cbSize < TTTOOLINFOA_V1_SIZE)
        return;
    pToolInfo->hwnd = hWnd;
    pToolInfo->rect = rcTool;
    pToolInfo->uId = nID;
    if (IsRealText(lpszText))
    {
        size_t nLength = std::strlen(lpszText);
        // calloc zeroes the buffer, so the copy of nLength bytes ends with a terminator. If
        // allocation fails the text becomes null, so the record never points at the caller's
        // string, which the controller would free.
        char* lpszCopy = static_cast<char*>(std::calloc(nLength + 1, 1));
        if (lpszCopy)
            std::memcpy(lpszCopy, lpszText, nLength);
        pToolInfo->lpszText = lpszCopy;
    }
    else
    {
        // Null and the callback marker pass through unchanged, and the controller does not free
        // them.
        pToolInfo->lpszText = const_cast<LPSTR>(lpszText);
    }
}

void FillToolInfoEx(TTTOOLINFOA* pToolInfo, HWND hWnd, const RECT& rcTool, UINT_PTR nID, LPCSTR lpszText,
                    LPCSTR lpszTitle, LPCSTR lpszDescription, CXTPImageManager* pImageManager)
{
    FillToolInfo(pToolInfo, hWnd, rcTool, nID, lpszText);
    // Title, description and image need both the larger record size and a context that the caller
    // put in lParam.
    if (!pToolInfo || pToolInfo->cbSize < TTTOOLINFOA_V2_SIZE || !pToolInfo->lParam)
        return;
    auto* pContext = reinterpret_cast<XTP_TOOLTIP_CONTEXT*>(pToolInfo->lParam);
    // Both strings must be non-empty. Otherwise the context's title and description stay as they
    // were.
    if (lpszTitle && *lpszTitle && lpszDescription && *lpszDescription)
    {
        pContext->strTitle = lpszTitle;
        pContext->strDescription = lpszDescription;
    }
    pContext->pImageManager = pImageManager;
}

CXTPToolTipController::CXTPToolTipController()
    : m_nComCtlVersion(CXTPOSVersionInfo::GetComCtlVersion()), m_nMaxTipWidth(::GetSystemMetrics(SM_CXSCREEN) / 2)
{
    AfxInitRichEdit();
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    // Only the weight is replaced, so the two fonts differ in weight alone.
    ncm.lfMessageFont.lfWeight = FW_NORMAL;
    m_fontRegular.CreateFontIndirect(&ncm.lfMessageFont);
    ncm.lfMessageFont.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&ncm.lfMessageFont);
}

CXTPToolTipController::~CXTPToolTipController()
{
    DestroyToolTipWindow();
}

void CXTPToolTipController::DestroyToolTipWindow()
{
    if (!m_pToolTipWnd)
        return;
    m_pToolTipWnd->DestroyWindow();
    delete m_pToolTipWnd;
    m_pToolTipWnd = nullptr;
    // The old tool belonged to the destroyed window, so it must not be deleted from the next one.
    m_lastToolInfo = {};
}

LRESULT CXTPToolTipController::SendToTip(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Returns 0 when there is no tip window, so callers need no null check.
    return m_pToolTipWnd ? ::SendMessageA(m_pToolTipWnd->m_hWnd, message, wParam, lParam) : 0;
}

CWnd* CXTPToolTipController::CreateToolTipWindow(CWnd* pParent)
{
    // Styles 2 to 5 make a toolkit window. Any other value, balloon included, makes the system's
    // control.
    if (m_nStyle >= xtpToolTipPlain && m_nStyle <= xtpToolTipOffice2007)
    {
        std::unique_ptr<CXTPToolTipWindow> pWnd(CXTPToolTipWindow::CreateForStyle(m_nStyle, this));
        // On failure the unique_ptr deletes the half-made window.
        if (!pWnd->CreateTipWindow(pParent))
            return nullptr;
        return pWnd.release();
    }
    auto pWnd = std::make_unique<CXTPToolTipContextToolTip>();
    // TTS_NOPREFIX always goes to the system control. The ampersand stripping in OnMouseMessage
    // follows m_dwStyleFlags instead.
    DWORD dwStyle = m_dwStyleFlags | TTS_ALWAYSTIP | TTS_NOPREFIX | (m_nStyle == xtpToolTipBalloon ? TTS_BALLOON : 0);
    if (!pWnd->Create(pParent, dwStyle))
        return nullptr;
    pWnd->SetFont(&m_fontRegular);
    return pWnd.release();
}

void CXTPToolTipController::ModifyToolTipStyle(DWORD dwRemove, DWORD dwAdd)
{
    // Removal wins when a bit is in both masks. Example: flags TTS_NOPREFIX with dwRemove
    // TTS_NOPREFIX and dwAdd TTS_BALLOON give TTS_BALLOON.
    DWORD dwNew = (m_dwStyleFlags | dwAdd) & ~dwRemove;
    if (dwNew == m_dwStyleFlags)
        return;
    m_dwStyleFlags = dwNew;
    DestroyToolTipWindow();
}

void CXTPToolTipController::CancelToolTip()
{
    SendToTip(TTM_ACTIVATE, FALSE);
}

void CXTPToolTipController::FilterToolTipMessage(CWnd* pOwner, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!pOwner || !pOwner->m_hWnd)
        return;
    // The time and cursor position are read now, because the filter receives only the message's
    // parts.
    MSG msg = {pOwner->m_hWnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {0, 0}};
    ::GetCursorPos(&msg.pt);
    if (IsRelayedMouseMessage(message))
    {
        if (!IsAnyButtonDown())
            OnMouseMessage(pOwner, &msg);
        return;
    }
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || IsButtonPress(message))
        CancelToolTip();
}

BOOL CXTPToolTipController::EnsureToolTipWindow(CWnd* pTopParent)
{
    // A tip owned by a different top-level window is rebuilt, so the controller follows an owner
    // whose top-level parent changed.
    if (m_pToolTipWnd && ::GetWindow(m_pToolTipWnd->m_hWnd, GW_OWNER) != pTopParent->m_hWnd)
        DestroyToolTipWindow();
    if (m_pToolTipWnd)
        return TRUE;
    m_pToolTipWnd = CreateToolTipWindow(pTopParent);
    if (!m_pToolTipWnd)
        return FALSE;
    // A new window gets every setting, and values of -1 are skipped. The window starts inactive
    // until AddTool activates it.
    SendToTip(TTM_SETMAXTIPWIDTH, 0, m_nMaxTipWidth);
    SendToTip(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(static_cast<LPRECT>(&m_rcMargin)));
    if (m_clrBack != static_cast<COLORREF>(-1))
        SendToTip(TTM_SETTIPBKCOLOR, m_clrBack);
    if (m_clrText != static_cast<COLORREF>(-1))
        SendToTip(TTM_SETTIPTEXTCOLOR, m_clrText);
    if (m_nReshowDelayMs != -1)
        SendToTip(TTM_SETDELAYTIME, TTDT_RESHOW, m_nReshowDelayMs);
    if (m_nInitialDelayMs != -1)
        SendToTip(TTM_SETDELAYTIME, TTDT_INITIAL, m_nInitialDelayMs);
    if (m_nAutoPopDelayMs != -1)
        SendToTip(TTM_SETDELAYTIME, TTDT_AUTOPOP, m_nAutoPopDelayMs);
    SendToTip(TTM_ACTIVATE, FALSE);
    return TRUE;
}

void CXTPToolTipController::OnMouseMessage(CWnd* pOwner, MSG* pMsg)
{
    // With the top-level window inactive, a visible tip is hidden. Otherwise a tool is still
    // registered, and AddTool shows it only with XTP_TTF_ALWAYSSHOW.
    BOOL bActive = IsTopLevelOwnerActive(pOwner->m_hWnd);
    if (m_pToolTipWnd && m_pToolTipWnd->IsWindowVisible() && !bActive)
    {
        SendToTip(TTM_ACTIVATE, FALSE);
        return;
    }
    if (!EnsureToolTipWindow(pOwner->GetTopLevelParent()))
        return;

    XTP_TOOLTIP_CONTEXT context;
    TTTOOLINFOA ti = {};
    // The extended record is used only when titles or images are wanted. Its lParam points to the
    // local context that FillToolInfoEx fills.
    BOOL bExtended = m_bShowTitleAndDescription || m_bShowImages;
    ti.cbSize = bExtended ? TTTOOLINFOA_V2_SIZE : TTTOOLINFOA_V1_SIZE;
    if (bExtended)
        ti.lParam = reinterpret_cast<LPARAM>(&context);
    POINT ptClient = pMsg->pt;
    ::ScreenToClient(pOwner->m_hWnd, &ptClient);
    INT_PTR nHit = pOwner->OnToolHitTest(ptClient, &ti);
    // Takes ownership of the malloc copy so it is freed on every return, the early ones included.
    std::unique_ptr<char, ToolTextDeleter> pTextCopy(IsRealText(ti.lpszText) ? ti.lpszText : nullptr);
    if (bExtended)
        ti.lParam = reinterpret_cast<LPARAM>(&context);  // the context is the controller's, whatever the hit test did
    // A title equal to its description is dropped so the same text does not show twice.
    if (!context.strTitle.IsEmpty() && context.strTitle == context.strDescription)
        context.strTitle.Empty();
    if (!(m_dwStyleFlags & TTS_NOPREFIX))
    {
        CXTPDrawKit::RemoveAmpersandsInPlace(ti.lpszText);
        CXTPDrawKit::RemoveAmpersands(context.strDescription);
    }

    // The same tool means the same window and id, with a record kept. A cbSize of 0 means no tool
    // is registered.
    BOOL bSameTool = m_lastToolInfo.cbSize && ti.hwnd == m_lastToolInfo.hwnd && ti.uId == m_lastToolInfo.uId;
    // The same tool in the same rectangle is only relayed, so the registered tool stays as it is.
    if (nHit != -1 && bSameTool && ::EqualRect(&ti.rect, &m_lastToolInfo.rect))
    {
        Relay(pMsg);
        return;
    }
    // Otherwise the old tool is removed first, even when nothing is hit.
    if (m_lastToolInfo.cbSize)
        SendToTip(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&m_lastToolInfo));
    m_lastToolInfo = {};
    if (nHit == -1)
    {
        SendToTip(TTM_ACTIVATE, FALSE);
        return;
    }
    AddTool(ti, nHit, context, bActive);
    Relay(pMsg);
    // Stored after AddTool has cleared the toolkit flags. The pointers are nulled because the text
    // and the context end with this call.
    m_lastToolInfo = ti;
    m_lastToolInfo.lpszText = nullptr;  // freed with the filter
    m_lastToolInfo.lParam = 0;          // the context too
}

void CXTPToolTipController::AddTool(TTTOOLINFOA& ti, INT_PTR nHit, const XTP_TOOLTIP_CONTEXT& context, BOOL bActive)
{
    UINT uFlags = ti.uFlags;
    // The caller's flags are saved for the XTP_TTF_ALWAYSSHOW test below, then cleared before the
    // record reaches the tip.
    ti.uFlags &= ~kToolkitToolFlags;
    SendToTip(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    // A title is set for the system's standard control only when common controls is newer than
    // kComCtlWithoutTitles, and never for rich text. The description then replaces the tool's
    // text.
    if (m_nStyle != xtpToolTipRichText && (m_nStyle != xtpToolTipStandard || m_nComCtlVersion > kComCtlWithoutTitles))
    {
        if (m_bShowTitleAndDescription && !context.strTitle.IsEmpty())
        {
            SendToTip(TTM_SETTITLEA, static_cast<WPARAM>(m_nTitleIcon),
                      reinterpret_cast<LPARAM>(static_cast<LPCSTR>(context.strTitle)));
            TTTOOLINFOA update = ti;
            update.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(context.strDescription));
            SendToTip(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&update));
        }
        else
        {
            // No text at all: the system's tip keeps room for an empty title.
            SendToTip(TTM_SETTITLEA, 0, 0);
        }
    }
    if (m_bShowImages)
    {
        // The image index is the base plus the hit result: a base of 100 and a hit of 3 ask for
        // image 103. Without an image manager, null is sent.
        CXTPImageManagerIcon* pImage = context.pImageManager
                                           ? context.pImageManager->GetImage(static_cast<UINT>(m_nImageBase + nHit), 1)
                                           : nullptr;
        SendToTip(XTP_TTM_SETIMAGE, 0, reinterpret_cast<LPARAM>(pImage));
    }
    // The tip is shown when the owner's top-level window is active or the tool forces it, and
    // raised to the top without activation.
    if ((uFlags & XTP_TTF_ALWAYSSHOW) || bActive)
    {
        SendToTip(TTM_ACTIVATE, TRUE);
        ::SetWindowPos(m_pToolTipWnd->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void CXTPToolTipController::Relay(MSG* pMsg)
{
    MSG msg = *pMsg;
    POINT pt = msg.pt;
    // Retargets the message to the window the tip reports under the point, with mouse messages'
    // lParam recomputed in that window's client coordinates. If no window is reported, the message
    // goes as it came.
    HWND hWndUnder = reinterpret_cast<HWND>(SendToTip(TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&pt)));
    if (hWndUnder)
    {
        msg.hwnd = hWndUnder;
        POINT ptClient = pt;
        ::ScreenToClient(hWndUnder, &ptClient);
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            msg.lParam = MAKELPARAM(ptClient.x, ptClient.y);
    }
    SendToTip(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}
