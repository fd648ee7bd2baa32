#pragma once

#include "CCmdTarget.h"
#include "CRect.h"
#include "CString.h"

#include <commctrl.h>

class CDC;
class CFont;
class CMenu;
class CScrollBar;

// CWnd::m_nFlags: the window asks its tool hit test for tooltips; it runs
// a modal loop; that loop goes on.
#define WF_TOOLTIPS 0x0001u
#define WF_MODALLOOP 0x0008u
#define WF_CONTINUEMODAL 0x0010u
// The frame does not pass WM_POPMESSAGESTRING on.
#define WF_NOPOPMSG 0x0020u

// RunModalLoop flags: show a hidden window when the loop first idles; send
// no WM_KICKIDLE; send the parent no WM_ENTERIDLE.
#define MLF_SHOWONIDLE 0x0002u
#define MLF_NOKICKIDLE 0x0001u
#define MLF_NOIDLEMSG 0x0004u

// Control ids of the frame's standard children.
#define AFX_IDW_PANE_FIRST 0xE900u  // the view or MDI client: what bars leave over
#define AFX_IDW_PANE_LAST 0xE9FFu
#define AFX_IDW_TOOLBAR 0xE800u
#define AFX_IDW_STATUS_BAR 0xE801u

// Asks a bar of the frame for its place (lParam: AFX_SIZEPARENTPARAMS*).
#define WM_SIZEPARENT 0x0361

// The layout state RepositionBars hands from bar to bar: the rectangle
// still free, the bars' total size, and the batch of moves.
struct AFX_SIZEPARENTPARAMS
{
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

// Moves hWnd to lpRect (parent client coordinates) in the layout's batch,
// or at once when it has none; nothing when it is already there.
void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);

class CFrameWnd;

// A window. An object made with CreateEx (or CreateDlgIndirect, or attached
// with SubclassWindow) is the window's permanent object: it is attached
// before the window's first message and receives every message through
// WindowProc -> OnWndMsg (its message map) -> DefWindowProc (the window's
// previous procedure). After WM_NCDESTROY it is detached and PostNcDestroy
// runs; a class whose objects live on the heap deletes itself there.
// FromHandle wraps a window without an object in a temporary object that
// is deleted at idle time.
class CWnd : public CCmdTarget
{
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd() = default;
    // Destroys a window that is still attached, so it never calls a freed object.
    ~CWnd() override;

    // The permanent object, else a temporary one; null for a null handle.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The handle of pWnd, null for a null pointer.
    static HWND SafeHwnd(const CWnd* pWnd) { return pWnd ? pWnd->m_hWnd : nullptr; }
    operator HWND() const { return GetSafeHwnd(); }  // NOLINT: implicit by design
    // Makes this the permanent object of an existing window, without taking
    // its messages.
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Attaches and routes the window's messages through this object.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Gives the window its previous procedure back (or, when another
    // procedure was installed after ours, keeps ours passing messages on
    // until the window is destroyed) and detaches.
    HWND UnsubclassWindow();

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    // A modeless dialog from an in-memory template, attached like CreateEx.
    BOOL CreateDlgIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst = nullptr);
    virtual BOOL DestroyWindow();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    // To every child (and with bDeep their children); with bOnlyPerm only to
    // windows that have a permanent object, called directly.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                  BOOL bOnlyPerm = FALSE) const;
    static void SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                         BOOL bOnlyPerm);
    // The default handling of the message being handled now.
    LRESULT Default();
    // Offers the message to the permanent objects from its window up to
    // hWndStop (included); TRUE when one of them consumed it.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

    // Relatives. The owner is the one set by SetOwner, else the parent.
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, SafeHwnd(pWndNewParent))); }
    CWnd* GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }
    void SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = SafeHwnd(pOwnerWnd); }
    // The parent of a child window, else its owner.
    CWnd* GetParentOwner() const;
    // The top window of the parent (child windows) chain; itself for a top-level window.
    CWnd* GetTopLevelParent() const;
    // The top window of the parent-or-owner chain.
    CWnd* GetTopLevelOwner() const;
    CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
    BOOL IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, SafeHwnd(pWnd)); }

    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    // Centres a top-level window over pAlternateOwner, else its owner (the
    // monitor's work area when there is none or it does not show), kept
    // inside the work area; a child window over its parent's client area.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    // Both return TRUE when the style changed; nFlags, when given, go to SetWindowPos.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
    void ClientToScreen(LPRECT lpRect) const;
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, UINT nFlags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, lpRectUpdate, nullptr, nFlags);
    }
    void GetWindowText(CString& rString) const;
    void SetWindowText(LPCTSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr)
    {
        return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
    }
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
    // The menu bar (temporary wrapper), or null.
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
    // The window menu as a temporary wrapper; bRevert restores the default
    // menu and gives null.
    CMenu* GetSystemMenu(BOOL bRevert) const;
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);

    // Scroll bars (SB_HORZ, SB_VERT). A window without a bar of its own
    // style may share a control instead (a splitter's bar, through
    // GetScrollBarCtrl): the calls then act on that control. A shared bar
    // stays in its place: it is disabled when it has nothing to scroll or
    // is asked to hide, never hidden.
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
    int GetScrollPos(int nBar) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);

    // Sets WF_TOOLTIPS: tooltip owners find the window whose flags enable
    // tooltips by walking up from the window under the cursor.
    BOOL EnableToolTips(BOOL bEnable = TRUE);
    // The tool at a client point: fills pTI (when given) and returns the
    // tool's id, or -1 for none. The default finds a child window there.
    virtual INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const;

    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Frames.
    virtual BOOL IsFrameWnd() const { return FALSE; }
    // The nearest frame among the parents (not this window).
    CFrameWnd* GetParentFrame() const;
    // The frame of the top-level window of this one (itself if a frame).
    CFrameWnd* GetTopLevelFrame() const;
    enum RepositionFlags
    {
        reposDefault = 0,
        reposQuery = 1,  // only computes: lpRectParam gets the left-over rectangle
        reposExtra = 2   // lpRectParam holds extra borders around the left-over child
    };
    // Lays out the permanent children whose ids lie in nIDFirst..nIDLast
    // (each answers WM_SIZEPARENT, in Z order) and gives child
    // nIDLeftOver the rest; every move is done in one deferred batch.
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags = reposDefault,
                        LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);
    enum AdjustType
    {
        adjustBorder = 0,  // the client edge is not counted
        adjustOutside = 1
    };
    // Turns a client rectangle into the window rectangle around it.
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder);
    // Offers every child control with an id to pTarget's update handlers.
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // Modal loops. RunModalLoop dispatches messages until EndModalLoop,
    // sending WM_KICKIDLE to this window whenever the queue runs empty; it
    // returns the result EndModalLoop gave. WM_QUIT ends it too: the loop
    // posts it again with its exit code and returns -1.
    virtual int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }
    virtual void EndModalLoop(int nResult);

    HWND m_hWnd = nullptr;
    HWND m_hWndOwner = nullptr;  // set by SetOwner; null: the parent
    UINT m_nFlags = 0;           // WF_ flags
    int m_nModalResult = 0;      // what EndModalLoop gave

protected:
    // The message routing: WindowProc gives the message to OnWndMsg and,
    // when no handler took it, to DefWindowProc (the previous procedure).
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND and WM_NOTIFY: reflected to a control that has an object,
    // then routed through OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification of this control, passed back by its parent (command,
    // notify and colour messages): the control's reflected entries.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    // Runs right after the window is attached, before it is subclassed.
    virtual void PreSubclassWindow();
    // The last call of a window's life, after WM_NCDESTROY has detached it.
    virtual void PostNcDestroy();

private:
    friend LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    friend LRESULT CALLBACK AfxCbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam);

    // Detaches after WM_NCDESTROY and runs PostNcDestroy.
    void OnFinalDestroy();

    WNDPROC m_pfnSuper = nullptr;  // the previous procedure of a subclassed window
};

// The thread's creation hook while CreateEx runs: attaches the waiting object.
LRESULT CALLBACK AfxCbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam);
// The window procedure of every window with a permanent object.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Calls pWnd's WindowProc with the thread's last-message record set, and
// catches whatever it throws (see AfxProcessWndProcException).
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Called from inside a catch block at a Win32 boundary (a window or hook
// procedure): reports the exception being handled to the thread's CWinThread
// (deleting a framework exception) and returns the result to give Windows.
LRESULT AfxProcessWndProcException(const MSG& msg);

// Attaches pWnd to the next window the thread creates (its messages reach
// pWnd from the first one on); every hook call is paired with an unhook.
void AfxHookWindowCreate(CWnd* pWnd);
void AfxUnhookWindowCreate();
// Takes one message, offers it to pre-translation and dispatches it; FALSE
// when it was WM_QUIT, which is then posted again with its exit code.
BOOL AfxPumpMessage();

// Registers the class unless a class of that name already exists in its
// instance (which also counts as success).
BOOL AfxRegisterClass(WNDCLASSA* lpWndClass);
// The parent of a child window, else its owner.
HWND AfxGetParentOwner(HWND hWnd);
// The common-controls classes, registered once per process.
BOOL AfxInitCommonControls(DWORD dwClasses);

// Calls the owner-draw function of pWnd's class family for an owner-draw
// message (WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM, WM_DELETEITEM),
// through the given member functions; FALSE for any other message.
template <class T>
BOOL AfxReflectOwnerDraw(T* pWnd, UINT message, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lIgnored = 0;
    if (!pResult)
        pResult = &lIgnored;
    switch (message)
    {
    case WM_DRAWITEM:
        pWnd->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    case WM_MEASUREITEM:
        pWnd->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    case WM_COMPAREITEM:
        *pResult = pWnd->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        return TRUE;
    case WM_DELETEITEM:
        pWnd->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}
