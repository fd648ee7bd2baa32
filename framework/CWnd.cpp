/*
 * Binds window handles to CWnd objects and routes each window's messages to its object. CreateEx
 * and CreateDlgIndirect register the object in the thread state and install a CBT hook. The hook
 * attaches that object to the first window made and replaces the window's procedure with
 * AfxWndProc. AfxWndProc looks up the permanent object in the handle map, and AfxCallWndProc calls
 * its WindowProc. WindowProc tries reflection and the message map first, then falls back to the
 * saved previous procedure. An object that leaves a live window stores that procedure in the
 * thread's pass-through table, so messages still reach it. Layout, scrolling, command updating and
 * the modal loop are built on the same map.
 */
#include "CWnd.h"

#include "CCmdUI.h"
#include "CDC.h"
#include "CException.h"
#include "CHandleMap.h"
#include "CMenu.h"
#include "CModuleState.h"
#include "CScrollBar.h"
#include "CThreadState.h"
#include "CWinThread.h"
#include "AfxWindowMessages.h"
#include "CFrameWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// Factory passed to the handle map for handles that have no permanent object. The object only
// wraps the handle and does not subclass the window.
CWnd* NewTemporaryWindow(HWND hWnd)
{
    CWnd* pWnd = new CWnd;
    pWnd->m_hWnd = hWnd;
    return pWnd;
}

WNDPROC GetWindowProc(HWND hWnd)
{
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
}

WNDPROC SetWindowProc(HWND hWnd, WNDPROC pfnProc)
{
    return reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnProc)));
}

// Windows the system makes by itself on a thread's first window (the input
// method's) must not take the object waiting to be attached.
BOOL IsInputMethodWindow(HWND hWnd)
{
    // The buffer only needs to hold the two class names compared below. A longer class name is cut
    // short and simply fails to match.
    char szClass[32] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    return lstrcmpiA(szClass, "IME") == 0 || lstrcmpiA(szClass, "MSCTFIME UI") == 0;
}

} // namespace

// Must be paired with AfxUnhookWindowCreate around each creation call. The hook is installed once
// per thread and stays while m_nCreateDepth is above zero, so nested creations share it.
// m_pWndInit is the object that the next created window will take.
void AfxHookWindowCreate(CWnd* pWnd)
{
    CThreadState* pState = AfxGetThreadState();
    if (!pState->m_hHookCbtFilter)
        pState->m_hHookCbtFilter = ::SetWindowsHookExA(WH_CBT, &AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
    ++pState->m_nCreateDepth;
    pState->m_pWndInit = pWnd;
}

// Ends one creation; the hook goes with the outermost one. A window made
// while another is being created must not take an object still waiting.
void AfxUnhookWindowCreate()
{
    // Clearing m_pWndInit here matters when creation fails before the hook fired: the stale object
    // would otherwise attach to the next unrelated window. Example: an outer creation at depth 1
    // starts an inner one at depth 2. When the inner one ends, depth returns to 1 and the hook
    // stays. When the outer one ends, depth is 0, so m_hWndCreating is cleared and the hook is
    // removed.
    CThreadState* pState = AfxGetThreadState();
    pState->m_pWndInit = nullptr;
    if (--pState->m_nCreateDepth == 0)
        pState->m_hWndCreating = nullptr;
    if (pState->m_nCreateDepth == 0 && pState->m_hHookCbtFilter)
    {
        ::UnhookWindowsHookEx(pState->m_hHookCbtFilter);
        pState->m_hHookCbtFilter = nullptr;
    }
}

namespace {

// The previous procedure of a window whose object has left, for a window
// still routed through AfxWndProc.
LRESULT CallPassThrough(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Used only for windows without a permanent object. A handle that was never recorded falls
    // through to DefWindowProcA.
    CThreadState* pState = AfxGetThreadState();
    auto it = pState->m_passThrough.find(hWnd);
    if (it == pState->m_passThrough.end())
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    WNDPROC pfnPrevious = it->second;
    // The entry is dropped at the last message a window gets, so a later window that reuses the
    // handle does not inherit a stale procedure.
    if (nMsg == WM_NCDESTROY)
        pState->m_passThrough.erase(it);
    return ::CallWindowProcA(pfnPrevious, hWnd, nMsg, wParam, lParam);
}

BOOL ModifyWindowLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    // Shared by ModifyStyle and ModifyStyleEx. It returns FALSE without touching the window when
    // the bits are already as requested. Example: a style of WS_VISIBLE|WS_BORDER with WS_BORDER
    // removed changes, so it is written and the call returns TRUE.
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, nIndex));
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongA(hWnd, nIndex, static_cast<LONG>(dwNewStyle));
    // A non-zero nFlags (for example SWP_FRAMECHANGED) makes the system recompute the frame
    // without moving, sizing, reordering or activating the window.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL IsControlColorMessage(UINT message)
{
    // Relies on the control-colour messages forming one contiguous range, from the message-box
    // kind to the static kind.
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

BOOL IsOwnerDrawMessage(UINT message)
{
    return message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_COMPAREITEM ||
           message == WM_DELETEITEM;
}

// The control an owner-draw message is about, by its id; a control that is
// still being created is not yet found by id, so the window being created
// is taken when its id matches. Null for menus.
HWND OwnerDrawControl(HWND hWndParent, UINT message, WPARAM wParam, LPARAM lParam)
{
    // nID starts as wParam because WM_DRAWITEM, WM_COMPAREITEM and WM_DELETEITEM carry the control
    // id there. WM_MEASUREITEM reads it from its structure because it has no window handle to
    // offer.
    UINT nType = 0;
    UINT nID = static_cast<UINT>(wParam);
    HWND hWndItem = nullptr;
    switch (message)
    {
    case WM_DRAWITEM:
        nType = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->CtlType;
        hWndItem = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
        break;
    case WM_MEASUREITEM:
        nType = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlType;
        nID = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID;
        break;
    case WM_COMPAREITEM:
        nType = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->CtlType;
        hWndItem = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem;
        break;
    default:
        nType = reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->CtlType;
        hWndItem = reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem;
        break;
    }
    if (nType == ODT_MENU)
        return nullptr;
    if (hWndItem)
        return hWndItem;
    // Only reached when the structure gave no window handle. Example: WM_MEASUREITEM for a list
    // box arrives during the list box's own creation, before GetDlgItem can find it.
    if (HWND hWndChild = ::GetDlgItem(hWndParent, static_cast<int>(nID)))
        return hWndChild;
    HWND hWndCreating = AfxGetThreadState()->m_hWndCreating;
    if (hWndCreating && ::GetParent(hWndCreating) == hWndParent &&
        static_cast<UINT>(::GetWindowLongPtrA(hWndCreating, GWLP_ID)) == nID)
        return hWndCreating;
    return nullptr;
}

} // namespace

LRESULT CALLBACK AfxCbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    CThreadState* pState = AfxGetThreadState();
    HWND hWnd = reinterpret_cast<HWND>(wParam);
    // Windows the system makes for the input method are skipped, so the object waits for the
    // window that was really requested.
    if (nCode == HCBT_CREATEWND && pState->m_pWndInit && !IsInputMethodWindow(hWnd))
    {
        // Only the first window of this creation: windows made while it is
        // being created (a combo box's list and edit) keep their own way.
        CWnd* pWndInit = pState->m_pWndInit;
        pState->m_pWndInit = nullptr;
        pWndInit->Attach(hWnd);
        pState->m_hWndCreating = hWnd;
        try
        {
            // The object is attached before PreSubclassWindow runs, so the override can already
            // use m_hWnd and the map.
            pWndInit->PreSubclassWindow();
        }
        catch (...)
        {
            // An exception here is reported as if it had occurred during WM_CREATE of the new
            // window, since no message is being handled yet.
            MSG msg = {hWnd, WM_CREATE, 0, 0, 0, {0, 0}};
            AfxProcessWndProcException(msg);
        }
        // Registering a class with AfxWndProc as its procedure returns AfxWndProc here. In that
        // case m_pfnSuper stays unset, so DefWindowProc uses DefWindowProcA instead of calling
        // itself.
        WNDPROC pfnPrevious = SetWindowProc(hWnd, &AfxWndProc);
        if (pfnPrevious != &AfxWndProc)
            pWndInit->m_pfnSuper = pfnPrevious;
    }
    // Every hook code, including the ones handled above, is passed on so that other hooks on the
    // thread still run.
    return ::CallNextHookEx(pState->m_hHookCbtFilter, nCode, wParam, lParam);
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Only permanent objects receive messages. Temporary wrappers from FromHandle never do.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd)
        return CallPassThrough(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CThreadState* pState = AfxGetThreadState();
    // m_lastSentMsg is saved and restored because a handler may send messages that re-enter here.
    // Default() in the outer handler must then still see its own message.
    MSG saved = pState->m_lastSentMsg;
    pState->m_lastSentMsg = {hWnd, nMsg, wParam, lParam, 0, {0, 0}};
    LRESULT lResult = 0;
    try
    {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    }
    catch (...)
    {
        // Runs inside the catch block, which AfxProcessWndProcException needs so it can rethrow.
        // Its result becomes the message's return value.
        lResult = AfxProcessWndProcException(pState->m_lastSentMsg);
    }
    // The map is checked again because the handler may have detached or replaced the object.
    // OnFinalDestroy runs only when this object still owns the handle after the last message.
    if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        pWnd->OnFinalDestroy();
    pState->m_lastSentMsg = saved;
    return lResult;
}

CWnd::~CWnd()
{
    // Only the object registered for the handle destroys the window, so a temporary wrapper or
    // detached object leaves it alone. If DestroyWindow fails, Detach still unregisters the object
    // before it goes away.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
    {
        if (!::DestroyWindow(m_hWnd))
            Detach();
    }
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    // Never null for a non-null handle: a temporary object is made when no permanent one exists.
    // Do not keep the pointer beyond the current message or idle period.
    return AfxGetHandleMapState()->m_windows.FromHandle(hWnd, &NewTemporaryWindow);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd ? AfxGetHandleMapState()->m_windows.LookupPermanent(hWnd) : nullptr;
}

BOOL CWnd::Attach(HWND hWndNew)
{
    // An object owns at most one handle. A null handle is refused and leaves the object unchanged.
    ASSERT(m_hWnd == nullptr);
    if (!hWndNew)
        return FALSE;
    m_hWnd = hWndNew;
    AfxGetHandleMapState()->m_windows.SetPermanent(hWndNew, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (!hWnd)
        return nullptr;
    // RemovePermanent takes the object as well as the handle, which is what lets the caller name
    // which registration to drop.
    AfxGetHandleMapState()->m_windows.RemovePermanent(hWnd, this);
    // The window still runs through AfxWndProc: it keeps reaching its
    // previous procedure without us.
    if (m_pfnSuper && ::IsWindow(hWnd))
        AfxGetThreadState()->m_passThrough[hWnd] = m_pfnSuper;
    // Clearing m_pfnSuper before m_hWnd means a later DefWindowProc on this object does not call
    // the old procedure for a handle it no longer owns.
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Fails for an invalid handle, or for a window another object already owns. PreSubclassWindow
    // runs after Attach and before the procedure changes.
    if (!::IsWindow(hWnd) || FromHandlePermanent(hWnd) || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    CThreadState* pState = AfxGetThreadState();
    auto it = pState->m_passThrough.find(hWnd);
    if (it != pState->m_passThrough.end())
    {
        // Our procedure is still in the chain, passing messages on for an
        // earlier object: this object takes its place there. A second copy
        // on top would call itself through the procedures in between.
        m_pfnSuper = it->second;
        // Example: object A subclasses the window, another procedure is installed on top, then A
        // detaches and leaves a pass-through entry. Object B now reuses A's slot and inherits A's
        // previous procedure.
        pState->m_passThrough.erase(it);
        return TRUE;
    }
    // The returned procedure becomes the fallback for DefWindowProc and for any later Detach.
    m_pfnSuper = SetWindowProc(hWnd, &AfxWndProc);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    // Returns FALSE when there is no control with that id, without attaching anything.
    HWND hWndControl = ::GetDlgItem(SafeHwnd(pParent), static_cast<int>(nID));
    return hWndControl && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    // The old procedure is put back only when AfxWndProc is still at the top of the chain.
    // Otherwise a procedure installed later would be cut out, so Detach records a pass-through
    // entry instead.
    if (m_pfnSuper && GetWindowProc(m_hWnd) == &AfxWndProc)
    {
        SetWindowProc(m_hWnd, m_pfnSuper);
        m_pfnSuper = nullptr;
    }
    return Detach();
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Forces WS_CHILD, so nID always goes to the system as a control id.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // For a child window the system reads the hMenu argument as its id. A top-level window gets no
    // menu this way.
    HMENU hMenu = (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)) : nullptr;
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, SafeHwnd(pParentWnd), hMenu, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    ASSERT(m_hWnd == nullptr);
    // The members are in CREATESTRUCTA order, which is why height comes before width and y before
    // x. PreCreateWindow can then change any of them before they are passed on.
    CREATESTRUCTA cs = {lpParam,  AfxGetInstanceHandle(), nIDorHMenu,    hWndParent, nHeight, nWidth, y, x,
                        static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs))
    {
        // A refused creation still calls PostNcDestroy, so cleanup done there also happens when no
        // window is made.
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                  cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Unhooked whether or not creation succeeded. On success the object was attached by the hook
    // during CreateWindowExA.
    AfxUnhookWindowCreate();
    return hWnd != nullptr;
}

BOOL CWnd::CreateDlgIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    ASSERT(m_hWnd == nullptr);
    // The dialog procedure only lets the dialog manager set the focus; the
    // messages themselves reach the object through AfxWndProc.
    DLGPROC pfnDialog = [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; };
    AfxHookWindowCreate(this);
    // A null hInst falls back to the module's instance handle for the template's resources.
    HWND hWnd = ::CreateDialogIndirectParamA(hInst ? hInst : AfxGetInstanceHandle(), lpDialogTemplate,
                                             SafeHwnd(pParentWnd), pfnDialog, 0);
    AfxUnhookWindowCreate();
    return hWnd != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    HWND hWnd = m_hWnd;
    if (!hWnd)
        return FALSE;
    // Ownership is tested before the call, because the destroy messages may detach or delete the
    // object.
    BOOL bPermanent = FromHandlePermanent(hWnd) == this;
    BOOL bResult = ::DestroyWindow(hWnd);
    // A window that was only attached never saw WM_NCDESTROY through us.
    // Ask the map, not the object: PostNcDestroy may have deleted it.
    if (bPermanent && FromHandlePermanent(hWnd) == this)
        Detach();
    return bResult;
}

void CWnd::OnFinalDestroy()
{
    // The map entry and fields are cleared before PostNcDestroy, because an override may delete
    // this object. Nothing may touch members afterwards.
    AfxGetHandleMapState()->m_windows.RemovePermanent(m_hWnd, this);
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
    PostNcDestroy();
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) const
{
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm)
{
    // Walks the direct children in z-order, recursing into a child only when it has children
    // itself.
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT))
    {
        // With bOnlyPerm, the message skips windows that have no object and goes straight to the
        // object through AfxCallWndProc, without the system's send. Without it, every child
        // receives the message through SendMessageA.
        if (!bOnlyPerm)
            ::SendMessageA(hWndChild, message, wParam, lParam);
        else if (CWnd* pWnd = FromHandlePermanent(hWndChild))
            AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        if (bDeep && ::GetTopWindow(hWndChild))
            SendMessageToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

LRESULT CWnd::Default()
{
    // Valid only while a message is being handled. It relays the message AfxCallWndProc recorded,
    // with its original parameters, to the previous procedure or DefWindowProcA.
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // Starts at the target window and climbs through parents, giving each permanent object a
    // chance. It stops after hWndStop, so a null hWndStop climbs to the top-level window.
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd))
    {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

CWnd* CWnd::GetParentOwner() const
{
    return FromHandle(AfxGetParentOwner(m_hWnd));
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    const int cx = rcWindow.right - rcWindow.left;
    const int cy = rcWindow.bottom - rcWindow.top;
    // The rectangle to centre over and the area to stay in, both in the
    // coordinates the window is placed in.
    RECT rcCenter;
    RECT rcArea;
    if (GetStyle() & WS_CHILD)
    {
        ::GetClientRect(::GetParent(m_hWnd), &rcCenter);
        rcArea = rcCenter;
    }
    else
    {
        // A top-level window is centred over its owner or the alternate one. When there is no
        // owner, or it is hidden or minimised, the monitor's work area is used instead.
        HWND hWndOwner = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        ::GetMonitorInfoA(::MonitorFromWindow(hWndOwner ? hWndOwner : m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
        rcArea = monitor.rcWork;
        if (hWndOwner && ::IsWindowVisible(hWndOwner) && !::IsIconic(hWndOwner))
            ::GetWindowRect(hWndOwner, &rcCenter);
        else
            rcCenter = rcArea;
    }
    // Example: a window 200 wide over a centre rectangle from 0 to 1000 gets x = (0 + 1000 - 200)
    // / 2 = 400.
    int x = (rcCenter.left + rcCenter.right - cx) / 2;
    int y = (rcCenter.top + rcCenter.bottom - cy) / 2;
    // A window larger than the area keeps its top-left corner in it.
    x = std::max(static_cast<int>(rcArea.left), std::min(x, static_cast<int>(rcArea.right) - cx));
    y = std::max(static_cast<int>(rcArea.top), std::min(y, static_cast<int>(rcArea.bottom) - cy));
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND hWnd = m_hWnd;
    // Climbs parents only while the window has the child style. The first window without it, or a
    // child whose parent is missing, is the result, which may be a temporary wrapper.
    while (hWnd && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
    {
        HWND hWndParent = ::GetParent(hWnd);
        if (!hWndParent)
            break;
        hWnd = hWndParent;
    }
    return FromHandle(hWnd);
}

CWnd* CWnd::GetTopLevelOwner() const
{
    HWND hWnd = m_hWnd;
    // Follows parent or owner links until none is left, so an owned popup leads to the top-level
    // window that owns it.
    for (HWND hWndNext = hWnd ? AfxGetParentOwner(hWnd) : nullptr; hWndNext; hWndNext = AfxGetParentOwner(hWnd))
        hWnd = hWndNext;
    return FromHandle(hWnd);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, SafeHwnd(pWndInsertAfter), x, y, cx, cy, nFlags);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                 bRepaint);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyWindowLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::GetWindowText(CString& rString) const
{
    int nLength = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, rString.GetBufferSetLength(nLength), nLength + 1);
    rString.ReleaseBuffer();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // A null font sends a null handle, which sets the control back to its default font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    // A null DC releases nothing and returns 0.
    return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    // Default for windows without shared scroll bar controls. Overrides that return a control
    // redirect the SB_HORZ and SB_VERT calls below to it.
    return nullptr;
}

namespace
{
// The shared control that stands for the window's bar, or null when the
// window's own bar is meant.
HWND SharedScrollBar(const CWnd* pWnd, int nBar)
{
    // SB_CTL and SB_BOTH never redirect. ShowScrollBar splits SB_BOTH into the two bars itself
    // before asking here.
    if (nBar != SB_HORZ && nBar != SB_VERT)
        return nullptr;
    CScrollBar* pBar = pWnd->GetScrollBarCtrl(nBar);
    return pBar ? pBar->GetSafeHwnd() : nullptr;
}
}  // namespace

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    if (!lpScrollInfo)
        return FALSE;
    if (HWND hBar = SharedScrollBar(this, nBar))
    {
        // The caller's structure is copied so it is not changed. SIF_DISABLENOSCROLL makes the
        // shared control disable itself rather than hide when nothing can scroll.
        SCROLLINFO si = *lpScrollInfo;
        si.cbSize = sizeof(si);
        si.fMask |= SIF_DISABLENOSCROLL;
        ::SetScrollInfo(hBar, SB_CTL, &si, bRedraw);
        return TRUE;
    }
    // For the window's own bar, the caller's structure gets cbSize written into it directly. The
    // result is TRUE in both branches.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    if (!lpScrollInfo)
        return FALSE;
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    // nMask replaces whatever fMask the caller had set, so only the requested parts are filled in.
    lpScrollInfo->fMask = nMask;
    if (HWND hBar = SharedScrollBar(this, nBar))
        return ::GetScrollInfo(hBar, SB_CTL, lpScrollInfo);
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::GetScrollPos(int nBar) const
{
    if (HWND hBar = SharedScrollBar(this, nBar))
        return ::GetScrollPos(hBar, SB_CTL);
    return ::GetScrollPos(m_hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    if (HWND hBar = SharedScrollBar(this, nBar))
        return ::SetScrollPos(hBar, SB_CTL, nPos, bRedraw);
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    if (nBar == SB_BOTH)
    {
        ShowScrollBar(SB_HORZ, bShow);
        ShowScrollBar(SB_VERT, bShow);
        return;
    }
    // A shared control is enabled or disabled rather than shown or hidden, so the layout around it
    // stays fixed.
    if (HWND hBar = SharedScrollBar(this, static_cast<int>(nBar)))
        ::EnableScrollBar(hBar, SB_CTL, bShow ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    else
        ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
    // Only sets or clears WF_TOOLTIPS on the object, and always reports success.
    if (bEnable)
        m_nFlags |= WF_TOOLTIPS;
    else
        m_nFlags &= ~WF_TOOLTIPS;
    return TRUE;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const
{
    // Hidden and transparent children are skipped. A point over the window itself, or over no
    // child, counts as no hit.
    HWND hWndChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!hWndChild || hWndChild == m_hWnd)
        return -1;
    INT_PTR nHit = ::GetDlgCtrlID(hWndChild);
    if (pTI && pTI->cbSize >= TTTOOLINFOA_V1_SIZE)
    {
        pTI->hwnd = m_hWnd;
        // The child's handle serves as the tool id, and the text is asked for when it is shown.
        // The return value is the child's control id.
        pTI->uId = reinterpret_cast<UINT_PTR>(hWndChild);
        pTI->uFlags |= TTF_IDISHWND | TTF_CENTERTIP;
        pTI->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return nHit;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // Anything the map or reflection leaves unhandled goes to the previous procedure through
    // DefWindowProc.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND)
    {
        // A handled command returns 1. An unhandled one returns FALSE, so the default procedure
        // sees it.
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY)
        return lParam && OnNotify(wParam, lParam, pResult);
    if (IsControlColorMessage(message))
    {
        HWND hWndChild = reinterpret_cast<HWND>(lParam);
        CWnd* pChild = FromHandlePermanent(hWndChild);
        // Controls get the first chance at their own colour and owner-draw messages (reflection).
        // The parent handles them only if the control declines. The hWndChild != m_hWnd check
        // keeps a window from being offered its own message.
        if (pChild && hWndChild != m_hWnd && pChild->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
    }
    if (IsOwnerDrawMessage(message) && lParam)
    {
        HWND hWndChild = OwnerDrawControl(m_hWnd, message, wParam, lParam);
        CWnd* pChild = FromHandlePermanent(hWndChild);
        if (pChild && hWndChild != m_hWnd && pChild->OnChildNotify(message, wParam, lParam, pResult))
            return TRUE;
    }
    if (IsControlColorMessage(message))
    {
        if (const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageEntry(GetMessageMap(), WM_CTLCOLOR))
        {
            *pResult = message - WM_CTLCOLORMSGBOX;  // the CTLCOLOR_ kind, for the call
            return pEntry->pfnCall(this, wParam, lParam, pResult);
        }
    }
    const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageEntry(GetMessageMap(), message);
    return pEntry && pEntry->pfnCall(this, wParam, lParam, pResult);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A control notification packs the control id in the low word and the notification code in the
    // high word. For menus and accelerators there is no control handle.
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (hWndCtrl)
    {
        CWnd* pChild = FromHandlePermanent(hWndCtrl);
        if (pChild && hWndCtrl != m_hWnd && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
    }
    else
    {
        // Menus and accelerators: a plain command, run only when its update
        // handler (if any) leaves it enabled.
        nCode = 0;
        // Probes the update handlers through a CTestCmdUI before running the command. A command
        // whose handler disables it is swallowed but reported handled, so it never reaches the
        // default procedure.
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    CWnd* pChild = FromHandlePermanent(hWndCtrl);
    if (pChild && hWndCtrl != m_hWnd && pChild->OnChildNotify(WM_NOTIFY, 0, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify = {pResult, pNMHDR};
    // Routes through the command map with the notification code in the low word and WM_NOTIFY in
    // the high word. Handlers receive pResult and the header through AFX_NOTIFY.
    return OnCmdMsg(static_cast<UINT>(pNMHDR->idFrom), MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND)
        return OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr);
    if (message == WM_NOTIFY)
    {
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        LRESULT lIgnored = 0;
        // OnCommand passes no result pointer, so a local stands in and handlers can always write
        // through it.
        AFX_NOTIFY notify = {pResult ? pResult : &lIgnored, pNMHDR};
        return OnCmdMsg(0, MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    if (IsControlColorMessage(message))
    {
        const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLOR);
        LRESULT lIgnored = 0;
        // Unlike the parent's path, the colour kind is passed in the lParam slot here, and the
        // control's own handle is not passed on.
        return pEntry && pEntry->pfnCall(this, wParam, message - WM_CTLCOLORMSGBOX, pResult ? pResult : &lIgnored);
    }
    return FALSE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA&)
{
    return TRUE;
}

void CWnd::PreSubclassWindow()
{
}

void CWnd::PostNcDestroy()
{
}

LRESULT AfxProcessWndProcException(const MSG& msg)
{
    // Must be called from inside a catch block, because the bare throw rethrows the exception
    // being handled. Framework exceptions arrive as CException pointers. Any other exception
    // leaves pException null.
    CException* pException = nullptr;
    try
    {
        throw;
    }
    catch (CException* e)
    {
        pException = e;
    }
    catch (...)
    {
    }
    LRESULT lResult = 0;
    // Without a thread object the default result is used. Either way the framework exception is
    // deleted here, after the thread has reported it.
    if (CWinThread* pThread = AfxGetThread())
        lResult = pThread->ProcessWndProcException(pException, &msg);
    else
        lResult = CWinThread::DefaultWndProcExceptionResult(&msg);
    if (pException)
        pException->Delete();
    return lResult;
}

BOOL AfxRegisterClass(WNDCLASSA* lpWndClass)
{
    WNDCLASSA existing;
    // A class already registered for that instance counts as success and is not registered again.
    if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing))
        return TRUE;
    return ::RegisterClassA(lpWndClass) != 0;
}

HWND AfxGetParentOwner(HWND hWnd)
{
    // Child windows report their parent and top-level windows their owner, which is null when they
    // have none.
    if (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)
        return ::GetParent(hWnd);
    return ::GetWindow(hWnd, GW_OWNER);
}

BOOL AfxInitCommonControls(DWORD dwClasses)
{
    INITCOMMONCONTROLSEX init = {sizeof(init), dwClasses};
    return ::InitCommonControlsEx(&init);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Starts above this window and climbs while windows are children. It checks the first
    // top-level ancestor and then stops, so owners beyond it are never searched.
    for (HWND hWnd = m_hWnd ? AfxGetParentOwner(m_hWnd) : nullptr; hWnd; hWnd = AfxGetParentOwner(hWnd))
    {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->IsFrameWnd())
            return static_cast<CFrameWnd*>(pWnd);
        if (!(::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CWnd* pTop = GetTopLevelParent();
    // The top-level window counts only if it has a permanent object of a frame class. A temporary
    // wrapper never does.
    CWnd* pPermanent = pTop ? FromHandlePermanent(pTop->m_hWnd) : nullptr;
    return pPermanent && pPermanent->IsFrameWnd() ? static_cast<CFrameWnd*>(pPermanent) : nullptr;
}

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    HWND hWndParent = ::GetParent(hWnd);
    CRect rectOld;
    ::GetWindowRect(hWnd, rectOld);
    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&rectOld), 2);
    if (rectOld == *lpRect)
        return;
    // Moves are batched into the deferred-position handle when there is one. When it is null, for
    // example after a failed DeferWindowPos, each window is moved at once.
    if (lpLayout && lpLayout->hDWP)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
                                          lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                                          SWP_NOACTIVATE | SWP_NOZORDER);
    else
        ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                       lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch)
{
    AFX_SIZEPARENTPARAMS layout = {};
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // A query only measures, so no batch is started and nothing moves.
    if (nFlags != reposQuery)
        layout.hDWP = ::BeginDeferWindowPos(8);

    HWND hWndLeftOver = nullptr;
    // Each bar in the id range that has an object takes its share of layout.rect through
    // WM_SIZEPARENT. The leftover window is picked out by id here but placed later.
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT))
    {
        UINT nIDC = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && FromHandlePermanent(hWndChild))
            ::SendMessageA(hWndChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }

    if (nFlags == reposQuery)
    {
        // With bStretch, the query returns the remaining rectangle. Without it, the query returns
        // the total size the bars asked for, placed at 0,0.
        if (bStretch)
            ::CopyRect(lpRectParam, &layout.rect);
        else
            ::SetRect(lpRectParam, 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
        return;
    }
    if (nFlags == reposExtra && lpRectParam)
    {
        // With reposExtra, lpRectParam holds four margins rather than a rectangle. Example: a
        // client area of 0,0,500,400 with margins 10,20,30,40 leaves 10,20,470,360.
        layout.rect.left += lpRectParam->left;
        layout.rect.top += lpRectParam->top;
        layout.rect.right -= lpRectParam->right;
        layout.rect.bottom -= lpRectParam->bottom;
    }
    if (hWndLeftOver)
    {
        CWnd* pLeftOver = FromHandlePermanent(hWndLeftOver);
        CWnd temporary;
        if (!pLeftOver)
        {
            temporary.m_hWnd = hWndLeftOver;
            pLeftOver = &temporary;
        }
        pLeftOver->CalcWindowRect(&layout.rect);
        // The stack object's handle is cleared before it goes out of scope, so ~CWnd never
        // destroys the leftover window. Doing it here, before AfxRepositionWindow, also covers the
        // case where the object was never used.
        temporary.m_hWnd = nullptr;
        AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
    }
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    DWORD dwExStyle = GetExStyle();
    if (nAdjustType == adjustBorder)
        dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    // One temporary object is reused for children without objects. Its handle is cleared at the
    // end so its destructor leaves the last child alone.
    CWnd wndTemp;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT))
    {
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
        CWnd* pChild = FromHandlePermanent(hWndChild);
        if (!pChild)
        {
            wndTemp.m_hWnd = hWndChild;
            pChild = &wndTemp;
        }
        state.m_pOther = pChild;
        // A control with an object may handle the update itself first.
        if (pChild != &wndTemp && pChild->OnCmdMsg(0, MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr))
            continue;
        // Push buttons without a command handler are left alone unless asked.
        BOOL bDisable = bDisableIfNoHndler;
        if (bDisable && (::SendMessageA(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON))
        {
            // Only the button-kind bits of the style are kept. Radio buttons, check boxes and
            // other buttons are never disabled for lack of a handler.
            DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWndChild, GWL_STYLE)) & 0x0F;
            bDisable = dwStyle == BS_PUSHBUTTON || dwStyle == BS_DEFPUSHBUTTON;
        }
        else
        {
            bDisable = FALSE;
        }
        state.DoUpdate(pTarget, bDisable);
    }
    wndTemp.m_hWnd = nullptr;
}

int CWnd::RunModalLoop(DWORD dwFlags)
{
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // Delayed showing applies only to a window that is still hidden. It shows on the first idle
    // pass, or earlier on the messages tested below.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    HWND hWnd = m_hWnd;
    MSG msg;
    for (;;)
    {
        // Idle phase, entered only when the queue is empty. The parent gets WM_ENTERIDLE on the
        // first pass. The window gets WM_KICKIDLE with counts 0, 1, 2 and so on until it returns 0
        // or MLF_NOKICKIDLE is set.
        while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (bShowIdle)
            {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && lIdleCount == 0)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hWnd));
            if ((dwFlags & MLF_NOKICKIDLE) || !::SendMessageA(hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        do
        {
            // Each message goes through the thread's pump. WM_QUIT ends the loop with -1, after
            // AfxPumpMessage has posted it again for the outer loop.
            if (!AfxPumpMessage())
            {
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            // The loop also ends when the window was destroyed or EndModalLoop cleared
            // WF_CONTINUEMODAL, and it returns m_nModalResult.
            if (!::IsWindow(hWnd) || !ContinueModal())
            {
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return m_nModalResult;
            }
            if (bShowIdle && (msg.message == 0x0118 || msg.message == WM_SYSKEYDOWN))
            {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            CWinThread* pThread = AfxGetThread();
            const MSG& taken = pThread ? pThread->m_msgCur : msg;
            // Only a message that counts as ending idleness restarts the idle counting at 0, so
            // paint messages and cursor blinks do not rerun the idle work.
            if (!pThread || pThread->IsIdleMessage(const_cast<MSG*>(&taken)))
            {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

void CWnd::EndModalLoop(int nResult)
{
    // The result is stored even when no loop is running. Posting WM_NULL wakes a loop blocked
    // waiting for a message, so it checks ContinueModal again.
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL)
    {
        m_nFlags &= ~WF_CONTINUEMODAL;
        PostMessage(WM_NULL);
    }
}

BOOL AfxPumpMessage()
{
    if (CWinThread* pThread = AfxGetThread())
    {
        if (pThread->PumpMessage())
            return TRUE;
        ::PostQuitMessage(static_cast<int>(pThread->m_msgCur.wParam));
        return FALSE;
    }
    MSG msg;
    if (!::GetMessageA(&msg, nullptr, 0, 0))
    {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return FALSE;
    }
    // Without a thread object, pre-translation climbs from the target up to the main window, or to
    // the top-level window when there is no main window, before dispatching.
    CWnd* pMainWnd = AfxGetMainWnd();
    if (!CWnd::WalkPreTranslateTree(CWnd::SafeHwnd(pMainWnd), &msg))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}
