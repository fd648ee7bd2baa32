/*
 * Implements the frame window. It registers the frame's window class, loads its title, menu and
 * accelerators from the resources of its id, creates the view from the creation context and lays
 * control bars around it. Commands go to the active view first, then the frame, then the
 * application. Popup menus are brought up to date through CCmdUI when they open, and the status
 * bar follows menu selection. Layout, title and menu updates requested through m_nIdleFlags are
 * done on WM_IDLEUPDATECMDUI. Closing runs the documents' save and close checks, and PostNcDestroy
 * deletes the object.
 */
#include "CFrameWnd.h"
#include "CThreadState.h"

#include "AfxWindowMessages.h"
#include "CControlBar.h"
#include "CDocument.h"
#include "CModuleState.h"
#include "CView.h"
#include "CWinThread.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const RECT CFrameWnd::rectDefault = {static_cast<LONG>(CW_USEDEFAULT), static_cast<LONG>(CW_USEDEFAULT), 0, 0};

namespace {

const char kFrameClass[] = "LantroveFrame";

// The window class of frames: no background (the children cover it), the
// icon of the resource id when it has one.
LPCSTR RegisterFrameClass(UINT nIDIcon)
{
    // The name must outlive the call because CreateEx uses it later. Each call that has an icon
    // overwrites this buffer.
    static char szName[48];
    HINSTANCE hInst = AfxGetInstanceHandle();
    HICON hIcon = nIDIcon ? ::LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCEA(nIDIcon), MAKEINTRESOURCEA(14)),
                                        MAKEINTRESOURCEA(nIDIcon))
                          : nullptr;
    // Frames with no icon (id 0, or no icon resource) all share one plain class name.
    if (!hIcon)
    {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = kFrameClass;
        AfxRegisterClass(&wc);
        return kFrameClass;
    }
    // For example, id 128 gives "LantroveFrame:128", so each icon gets a class of its own.
    wsprintfA(szName, "%s:%u", kFrameClass, nIDIcon);
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hIcon = hIcon;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = szName;
    AfxRegisterClass(&wc);
    return szName;
}

} // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_NCACTIVATE()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI_RANGE(AFX_IDW_TOOLBAR, AFX_IDW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX_RANGE(AFX_IDW_TOOLBAR, AFX_IDW_STATUS_BAR, OnBarCheck)
END_MESSAGE_MAP()

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    if (lpszMenuName)
    {
        HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, MAKEINTRESOURCEA(4));  // RT_MENU
        hMenu = hInst ? ::LoadMenuA(hInst, lpszMenuName) : nullptr;
        // A menu name that cannot be loaded fails creation here.
        if (!hMenu)
        {
            // Cleanup runs as it would after destruction; for a CFrameWnd this deletes the object,
            // so the caller must not touch it after a FALSE.
            PostNcDestroy();
            return FALSE;
        }
    }
    // The title is set before CreateEx, so handlers run during creation already see it.
    m_strTitle = lpszWindowName;
    if (!CreateEx(dwExStyle, lpszClassName ? lpszClassName : RegisterFrameClass(0), lpszWindowName, dwStyle,
                  rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, SafeHwnd(pParentWnd), hMenu,
                  pContext))
    {
        // The menu is destroyed only on failure; once the window is created it owns the menu.
        if (hMenu)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString strFullString;
    if (strFullString.LoadString(nIDResource))
    {
        int nNewLine = strFullString.Find('\n');
        // Only the text before the first newline is the title: "Notes\nNote" gives "Notes".
        m_strTitle = nNewLine < 0 ? strFullString : strFullString.Left(nNewLine);
    }
    LPCSTR lpszClass = RegisterFrameClass(nIDResource);
    LPCTSTR lpszResource = MAKEINTRESOURCEA(nIDResource);
    // A frame without a menu resource of its id has no menu of its own.
    HINSTANCE hInstMenu = AfxFindResourceHandle(lpszResource, MAKEINTRESOURCEA(4));
    if (!Create(lpszClass, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, hInstMenu ? lpszResource : nullptr,
                0, pContext))
        return FALSE;  // the object is gone (PostNcDestroy)
    // The frame's own menu is kept so that OnUpdateFrameMenu can restore it and OnDestroy can free
    // it.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    LoadAccelTable(lpszResource);
    // With no context the descendants get WM_INITIALUPDATE here; with a context,
    // InitialUpdateFrame sends it.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName)
{
    // An accelerator table that is already loaded is kept, and the call reports FALSE.
    if (m_hAccelTable)
        return FALSE;
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCEA(9));  // RT_ACCELERATOR
    m_hAccelTable = hInst ? ::LoadAcceleratorsA(hInst, lpszResourceName) : nullptr;
    return m_hAccelTable != nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // The title is the frame's business (OnUpdateFrameTitle), not the system's.
    if (cs.style & FWS_ADDTOTITLE)
    {
        // The style bit becomes the idleTitle request, so the title is written on the next idle
        // pass.
        cs.style &= ~FWS_ADDTOTITLE;
        m_nIdleFlags |= idleTitle;
    }
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpcs)
{
    return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCTA lpcs, CCreateContext* pContext)
{
    // The system's part of creation runs first, so the window exists before its view is made as a
    // child; -1 aborts creation.
    if (Default() == -1)
        return -1;
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    // Bars created later lay the frame out themselves; this covers the view.
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    CWnd* pView = dynamic_cast<CWnd*>(pObject);
    // A class that does not make a CWnd cannot be a view; its object is deleted here.
    if (!pView)
    {
        delete pObject;
        return nullptr;
    }
    // A view that fails deletes itself (PostNcDestroy).
    if (!pView->CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID,
                         pContext))
        return nullptr;
    return pView;
}

void CFrameWnd::OnDestroy()
{
    // Bars are cut off from the frame, so none of them keeps a pointer to the destroyed frame.
    for (CControlBar* pBar : m_listControlBars)
        pBar->m_pDockSite = nullptr;
    m_listControlBars.clear();
    // The menu the system destroys with the window is the one it shows now;
    // the frame's own menu goes here when another one is shown.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::DestroyMenu(m_hMenuDefault);
    m_hMenuDefault = nullptr;
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = nullptr;
    CWinApp* pApp = AfxGetApp();
    // Destroying the main window clears the application's pointer to it and ends the message loop.
    if (pApp && pApp->m_pMainWnd == this)
    {
        pApp->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    Default();
}

void CFrameWnd::OnClose()
{
    CDocument* pDocument = GetActiveDocument();
    // The active document may refuse to let this frame close.
    if (pDocument && !pDocument->CanCloseFrame(this))
        return;
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this)
    {
        // Any document whose save is cancelled stops the whole close.
        if (!pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        // Closing all the documents can already have destroyed this frame; in that case nothing is
        // left to destroy.
        if (!::IsWindow(m_hWnd))
            return;
    }
    else if (pDocument && pDocument->GetViewCount() > 0)
    {
        // The last frame of the document closes the document, and with it the frame.
        BOOL bOtherFrame = FALSE;
        // If any view of the document sits in another frame, the document stays open.
        for (int i = 0; i < pDocument->GetViewCount(); ++i)
        {
            if (pDocument->GetView(i)->GetParentFrame() != this)
                bOtherFrame = TRUE;
        }
        if (!bOtherFrame)
        {
            pDocument->OnCloseDocument();
            return;
        }
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    // A minimized frame has no client area to lay out.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd*)
{
    // Focus goes to the active view, else to the pane with the first pane id, else to the default
    // handling.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else if (HWND hWndPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::SetFocus(hWndPane);
    else
        Default();
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive)
{
    NotifyFloatingWindows(bActive ? FS_ACTIVATE : FS_DEACTIVATE);
    return static_cast<BOOL>(Default());
}

void CFrameWnd::NotifyFloatingWindows(DWORD dwFlags)
{
    // A popup hidden or shown moves in the z-order: walking the order while
    // the popups are told would meet them again and again. They are listed
    // first. A notification asked for while one runs (a popup shown can
    // change the frame's activation) follows it, a bounded number of times.
    if (m_bNotifyingFloating)
    {
        // Only the latest nested request is kept; an earlier pending one is replaced.
        m_dwPendingFloatStatus = dwFlags;
        return;
    }
    m_bNotifyingFloating = TRUE;
    for (int nPass = 0; nPass < kMaxFloatStatusPasses; ++nPass)
    {
        std::vector<HWND> owned;
        // All top-level windows are walked, and only those owned by this frame are kept.
        for (HWND hWnd = ::GetTopWindow(nullptr); hWnd; hWnd = ::GetNextWindow(hWnd, GW_HWNDNEXT))
        {
            if (::GetWindow(hWnd, GW_OWNER) == m_hWnd)
                owned.push_back(hWnd);
        }
        // This is cleared before sending, so a nonzero value afterwards means a request arrived
        // during the sends.
        m_dwPendingFloatStatus = 0;
        for (HWND hWnd : owned)
        {
            // An earlier notification may have destroyed a later popup.
            if (::IsWindow(hWnd))
                ::SendMessageA(hWnd, WM_FLOATSTATUS, dwFlags, 0);
        }
        if (!m_dwPendingFloatStatus)
            break;
        dwFlags = m_dwPendingFloatStatus;
    }
    m_dwPendingFloatStatus = 0;
    m_bNotifyingFloating = FALSE;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // A nested call made while the bars are being moved returns at once.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    // Bars of any child id are placed first, and the child with the first pane id takes the space
    // that is left.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CString strTitle = m_strTitle;
    CDocument* pDocument = GetActiveDocument();
    // For example, document "Report.txt" in frame "Editor" gives "Report.txt - Editor".
    if (bAddToTitle && pDocument && !pDocument->GetTitle().IsEmpty())
        strTitle = pDocument->GetTitle() + " - " + m_strTitle;
    CString strCurrent;
    GetWindowText(strCurrent);
    // The caption is written only when it changes, so idle passes that change nothing leave it
    // alone.
    if (strCurrent != strTitle)
        SetWindowText(strTitle);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    // A null alternative restores the frame's own menu.
    HMENU hMenu = hMenuAlt ? hMenuAlt : m_hMenuDefault;
    if (hMenu && ::GetMenu(m_hWnd) != hMenu)
        ::SetMenu(m_hWnd, hMenu);
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // While the old view is told it is losing activation, the frame has no active view.
    m_pViewActive = nullptr;
    if (pViewOld && bNotify)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveFrame() ? GetActiveFrame()->GetActiveView() : nullptr;
    return pView ? pView->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = m_pViewActive;
    if (!pView)
    {
        // The first view of the frame becomes the active one.
        CWnd* pPane = FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST));
        // The pane may be absent, not a permanent CWnd, or not a view; then no view is activated.
        pView = dynamic_cast<CView*>(pPane);
        if (pView)
            SetActiveView(pView, FALSE);
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (bMakeVisible)
    {
        if (pView)
            pView->OnActivateView(TRUE, pView, pView);
        ActivateFrame();
    }
    if (pDoc)
        OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 asks for the default: SW_SHOWNORMAL for a frame already visible, SW_SHOW for a hidden
    // one.
    if (nCmdShow == -1)
        nCmdShow = IsWindowVisible() ? SW_SHOWNORMAL : SW_SHOW;
    ShowWindow(nCmdShow);
    ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID)
{
    // No text is passed, so the handler loads the string of nID.
    SendMessage(WM_SETMESSAGESTRING, nID);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    CString strFull;
    if (!strFull.LoadString(nID))
    {
        rMessage.Empty();
        return;
    }
    // "Opens a file\nOpen" gives "Opens a file".
    int nNewLine = strFull.Find('\n');
    rMessage = nNewLine < 0 ? strFull : strFull.Left(nNewLine);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT nIDLast = m_nIDLastMessage;
    // The previous id is returned, so the sender can put it back later.
    m_nIDLastMessage = static_cast<UINT>(wParam);
    m_nIDTracking = static_cast<UINT>(wParam);
    CWnd* pMessageBar = GetMessageBar();
    if (!pMessageBar)
        return nIDLast;
    CString strMessage;
    LPCTSTR lpsz = nullptr;
    // Explicit text wins over the id; id 0 with no text clears the bar.
    if (lParam)
    {
        lpsz = reinterpret_cast<LPCTSTR>(lParam);
    }
    else if (wParam)
    {
        GetMessageString(static_cast<UINT>(wParam), strMessage);
        lpsz = strMessage;
    }
    pMessageBar->SetWindowText(lpsz ? lpsz : "");
    return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    // WF_NOPOPMSG turns restoring into a no-op.
    if (m_nFlags & WF_NOPOPMSG)
        return 0;
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // The menu closed: the status line says "Ready" again.
    if (nFlags == 0xFFFF && !hSysMenu)
    {
        SetMessageText(AFX_IDS_IDLEMESSAGE);
        return;
    }
    // Separators and popup items have no command, so the idle message is shown for them.
    if (nFlags & (MF_SEPARATOR | MF_POPUP))
        nItemID = 0;
    SetMessageText(nItemID ? nItemID : static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu)
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex)
    {
        state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue;  // a separator
        state.m_pSubMenu = nullptr;
        // An id of -1 marks an item that opens a submenu.
        if (state.m_nID == static_cast<UINT>(-1))
        {
            // A submenu takes the state of its first command.
            CMenu* pSub = pPopupMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            state.m_pSubMenu = pSub;
            state.m_nID = pSub ? pSub->GetMenuItemID(0) : 0;
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1))
                continue;
            // A submenu's item is never disabled for lack of a handler.
            state.DoUpdate(this, FALSE);
            continue;
        }
        // Ids from 0xF000 up, the system command range, are never auto-disabled.
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        // An update handler may have changed the item count.
        UINT nCount = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
        if (nCount < state.m_nIndexMax)
        {
            // Example: with 10 items at index 4, a handler that removes two makes the index 2. The
            // index then moves past items still carrying this id, so the loop resumes after them.
            state.m_nIndex -= state.m_nIndexMax - nCount;
            while (state.m_nIndex < nCount && pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = nCount;
    }
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_nIdleFlags & idleLayout)
        RecalcLayout(m_nIdleFlags & idleNotify);
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    if (m_nIdleFlags & idleMenu)
        OnUpdateFrameMenu(nullptr);
    // Every request is served by this one pass.
    m_nIdleFlags = 0;
    return 0;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int nVirtKey = pCmdUI->m_nID == ID_INDICATOR_CAPS  ? VK_CAPITAL
                   : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                       : VK_SCROLL;
    // The low bit of the key state is the toggle, so the indicator is enabled while the lock is
    // on.
    pCmdUI->Enable(::GetKeyState(nVirtKey) & 1);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (!pBar)
    {
        // Ids with no bar go on to other handlers.
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(pBar->IsWindowVisible());
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    if (!pBar)
        return FALSE;
    // The visibility is toggled at once with a relayout; TRUE marks the command as handled.
    ShowControlBar(pBar, !pBar->IsWindowVisible(), FALSE);
    return TRUE;
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    // The first bar whose control id matches wins.
    for (CControlBar* pBar : m_listControlBars)
    {
        if (static_cast<UINT>(pBar->GetDlgCtrlID()) == nID)
            return pBar;
    }
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (bDelay)
    {
        // A delayed show is left for the bar to apply later.
        pBar->DelayShow(bShow);
        return;
    }
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    if (!pState || !m_hWnd)
        return;
    if (bPreview)
    {
        // The menu and the visible bars are saved by handle so that leaving preview can bring them
        // back.
        pState->hMenu = ::GetMenu(m_hWnd);
        if (pState->hMenu)
            ::SetMenu(m_hWnd, nullptr);
        pState->hiddenControlBars.clear();
        for (CControlBar* pBar : m_listControlBars)
        {
            if (pBar->GetSafeHwnd() && ::IsWindowVisible(pBar->GetSafeHwnd()))
            {
                pState->hiddenControlBars.push_back(pBar->GetSafeHwnd());
                ::ShowWindow(pBar->GetSafeHwnd(), SW_HIDE);
            }
        }
    }
    else
    {
        for (HWND hBar : pState->hiddenControlBars)
        {
            // A bar destroyed during preview is skipped.
            if (::IsWindow(hBar))
                ::ShowWindow(hBar, SW_SHOWNOACTIVATE);
        }
        pState->hiddenControlBars.clear();
        // A menu destroyed during preview is not restored.
        if (pState->hMenu && ::IsMenu(pState->hMenu))
            ::SetMenu(m_hWnd, pState->hMenu);
        pState->hMenu = nullptr;
    }
    RecalcLayout();
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    // Adding a bar twice keeps a single entry.
    if (std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) == m_listControlBars.end())
        m_listControlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    // Every entry of the bar is removed.
    m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), pBar),
                            m_listControlBars.end());
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
    {
        // The frame's accelerators; a frame with a view may have the view's
        // document's template's shared table instead (MDI children).
        HACCEL hAccel = m_hAccelTable;
        return hAccel && ::TranslateAcceleratorA(m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // In help mode a menu or accelerator command shows its help instead.
    if (m_bHelpMode && lParam == 0)
    {
        m_bHelpMode = FALSE;
        SendMessage(WM_COMMANDHELP, 0, LOWORD(wParam));
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The first of the view, the frame and the application to handle the command stops the search.
    CView* pView = GetActiveView();
    if (pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Saves the thread's routing frame and installs the new one; the destructor puts the old one back,
// so nested pushes unwind in order.
CPushRoutingFrame::CPushRoutingFrame(CFrameWnd* pNewFrame) : m_pOldFrame(AfxGetThreadState()->m_pRoutingFrame)
{
    AfxGetThreadState()->m_pRoutingFrame = pNewFrame;
}

CPushRoutingFrame::~CPushRoutingFrame()
{
    AfxGetThreadState()->m_pRoutingFrame = m_pOldFrame;
}
