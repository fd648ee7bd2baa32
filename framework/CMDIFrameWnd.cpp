/*
 * Implements the MDI main frame and its document children. The frame makes an MDICLIENT window in
 * OnCreateClient and passes unhandled messages to DefFrameProc. It hands commands, key translation
 * and idle updates to the active child, which it finds with WM_MDIGETACTIVE. A child is created by
 * sending WM_MDICREATE to the client; its creation context travels in the MDI record's lParam and
 * is read back in OnCreate. Menus are swapped with WM_MDISETMENU: the child's document or shared
 * template menu while a child is active, and the frame's default menu when none is, with
 * GetWindowMenuPopup picking the popup that lists the children.
 */
#include "CMDIFrameWnd.h"

#include "AfxWindowMessages.h"
#include "CDocTemplate.h"
#include "CDocument.h"
#include "CModuleState.h"
#include "CThreadState.h"
#include "CView.h"
#include "CWinThread.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {

// The commands of a Window menu.
const UINT kFirstWindowCommand = 0xE130;
// GetWindowMenuPopup treats a popup that holds any id in this inclusive range as the Window menu.
const UINT kLastWindowCommand = 0xE13F;

const char kChildClass[] = "LantroveMDIChild";

// Called for every child created without a class name of its own. The name is returned whatever
// AfxRegisterClass reports.
LPCSTR RegisterChildClass()
{
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    // DefMDIChildProc gives MDI-child default handling to messages the framework does not handle.
    wc.lpfnWndProc = ::DefMDIChildProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
    wc.lpszClassName = kChildClass;
    AfxRegisterClass(&wc);
    return kChildClass;
}

} // namespace

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_DESTROY()
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CMDIFrameWnd::OnSize(UINT nType, int, int)
{
    // The system's frame procedure would first stretch the MDI client over
    // the whole client area, bars included; the layout places it beside the
    // bars anyway. Children that paint as they are sized would otherwise
    // show over the bars until these paint again.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // The default menu with the client's Window menu in it.
    OnUpdateFrameMenu(nullptr);
    return TRUE;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext*)
{
    // With no menu in the create record, no popup is found, and the client is made without a
    // Window menu.
    CMenu* pWindowMenu = CMenu::FromHandle(GetWindowMenuPopup(lpcs->hMenu));
    return CreateClient(lpcs, pWindowMenu);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCTA, CMenu* pWindowMenu)
{
    // The client lists its children in this popup, numbering their entries from
    // AFX_IDM_FIRST_MDICHILD upward.
    CLIENTCREATESTRUCT ccs = {pWindowMenu ? pWindowMenu->m_hMenu : nullptr, AFX_IDM_FIRST_MDICHILD};
    // The client is created with zero size; as the frame's AFX_IDW_PANE_FIRST child, the layout
    // sizes it. MDIS_ALLCHILDSTYLES lets children keep any style, including the ones Create sets.
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL |
                                            WS_HSCROLL | MDIS_ALLCHILDSTYLES,
                                        0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                        AfxGetInstanceHandle(), &ccs);
    if (!m_hWndMDIClient)
        return FALSE;
    // The client shows its scroll bars itself once children reach past its edges.
    ::ShowScrollBar(m_hWndMDIClient, SB_BOTH, FALSE);
    return TRUE;
}

// For example, with popups File, Window and Help where only Window holds an id in the range,
// Window is returned; if none does, Help is returned as the last popup.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenu)
{
    if (!hMenu)
        return nullptr;
    HMENU hLastPopup = nullptr;
    int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i)
    {
        HMENU hPopup = ::GetSubMenu(hMenu, i);
        if (!hPopup)
            continue;
        hLastPopup = hPopup;
        int nItems = ::GetMenuItemCount(hPopup);
        for (int j = 0; j < nItems; ++j)
        {
            // Entries that open a submenu give -1 here, which lies outside the range.
            UINT nID = ::GetMenuItemID(hPopup, j);
            if (nID >= kFirstWindowCommand && nID <= kLastWindowCommand)
                return hPopup;
        }
    }
    return hLastPopup;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // DefFrameProc is given the client so that MDI handling of frame messages, such as activating
    // a child from the Window menu, can reach it.
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    if (!m_hWndMDIClient)
    {
        if (pbMaximized)
            *pbMaximized = FALSE;
        return nullptr;
    }
    BOOL bMaximized = FALSE;
    // WM_MDIGETACTIVE writes the maximized state through lParam.
    HWND hWnd = reinterpret_cast<HWND>(
        ::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
    // Reported as not maximized when no child is active.
    if (pbMaximized)
        *pbMaximized = hWnd && bMaximized;
    // A child being destroyed has lost its object already.
    return dynamic_cast<CMDIChildWnd*>(FromHandlePermanent(hWnd));
}

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    // A null CMenu sends a null handle, which WM_MDISETMENU takes as leaving that menu unchanged.
    HMENU hOld = reinterpret_cast<HMENU>(::SendMessageA(
        m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(pFrameMenu ? pFrameMenu->m_hMenu : nullptr),
        reinterpret_cast<LPARAM>(pWindowMenu ? pWindowMenu->m_hMenu : nullptr)));
    return CMenu::FromHandle(hOld);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pActive = MDIGetActive();
    // Falls back to the frame itself when no child is active.
    return pActive ? static_cast<CFrameWnd*>(pActive) : this;
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    // An active child picks the menu itself; hMenuAlt is passed on to it.
    if (CMDIChildWnd* pActive = MDIGetActive())
    {
        pActive->OnUpdateFrameMenu(TRUE, pActive, hMenuAlt);
        return;
    }
    HMENU hMenu = hMenuAlt ? hMenuAlt : m_hMenuDefault;
    // Nothing is shown before the client exists.
    if (!hMenu || !m_hWndMDIClient)
        return;
    ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenu),
                   reinterpret_cast<LPARAM>(GetWindowMenuPopup(hMenu)));
    // A menu swapped by WM_MDISETMENU is not redrawn until DrawMenuBar is called.
    DrawMenuBar();
}

LRESULT CMDIFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    // The default menu comes back when the last child has gone.
    if (!MDIGetActive() && m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault)
        m_nIdleFlags |= idleMenu;
    // After the frame's own idle pass, the same message is delivered straight to the active
    // child's window procedure.
    CFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
    if (CMDIChildWnd* pActive = MDIGetActive())
        AfxCallWndProc(pActive, pActive->m_hWnd, WM_IDLEUPDATECMDUI, wParam, lParam);
    return 0;
}

void CMDIFrameWnd::OnDestroy()
{
    // The shown menu may be a template's: the frame's own must go too.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault)
    {
        ::SetMenu(m_hWnd, m_hMenuDefault);
    }
    CFrameWnd::OnDestroy();
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // The active child's pretranslation comes before the frame's accelerators, so a child's keys
    // win.
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (pActiveChild && pActiveChild->PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (m_hAccelTable && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    // The MDI keys last, so that the frame's accelerators can take them over.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
        return ::TranslateMDISysAccel(m_hWndMDIClient, pMsg);
    return FALSE;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (pActiveChild && pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_MDIACTIVATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    if (!pParentWnd)
        pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    // Each early failure calls PostNcDestroy itself, since no window exists to lead to it.
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient)
    {
        PostNcDestroy();
        return FALSE;
    }
    CREATESTRUCTA cs = {};
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszClass = lpszClassName ? lpszClassName : RegisterChildClass();
    cs.lpszName = lpszWindowName;
    // The parent is the client, not the frame; GetMDIFrame depends on this by going up two
    // parents.
    cs.hwndParent = pParentWnd->m_hWndMDIClient;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hInstance = AfxGetInstanceHandle();
    // Only PreCreateWindow sees this record; the window itself gets the context through the MDI
    // record's lParam.
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs))
    {
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = lpszWindowName;
    // A maximized child stays maximized when the next one comes.
    BOOL bMaximized = FALSE;
    // Asks whether the currently active child, if any, is maximized.
    pParentWnd->MDIGetActive(&bMaximized);
    if (bMaximized)
        cs.style |= WS_MAXIMIZE;
    // The child is created neither visible nor maximized; after creation it is maximized through
    // the client first and shown after that.
    MDICREATESTRUCTA mcs = {cs.lpszClass, cs.lpszName, cs.hInstance, cs.x, cs.y, cs.cx, cs.cy,
                            static_cast<DWORD>(cs.style) & ~(WS_VISIBLE | WS_MAXIMIZE), reinterpret_cast<LPARAM>(pContext)};
    // The hook is set only around the client's WM_MDICREATE, which creates the window, and is
    // removed whether or not creation succeeded.
    AfxHookWindowCreate(this);
    HWND hWnd = reinterpret_cast<HWND>(
        ::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    AfxUnhookWindowCreate();
    if (!hWnd)
        return FALSE;  // PostNcDestroy has run
    if (cs.style & WS_MAXIMIZE)
        pParentWnd->MDIMaximize(this);
    if (cs.style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString strFullString;
    // The title is the resource string up to its first newline; for "A\nB" it is "A", and a string
    // without a newline is used whole.
    if (strFullString.LoadString(nIDResource))
    {
        int nNewLine = strFullString.Find('\n');
        m_strTitle = nNewLine < 0 ? strFullString : strFullString.Left(nNewLine);
    }
    if (pContext && pContext->m_pNewDocTemplate)
    {
        // Only a multi-document template supplies a shared menu; the child does not own it.
        if (CMultiDocTemplate* pTemplate = dynamic_cast<CMultiDocTemplate*>(pContext->m_pNewDocTemplate))
            m_hMenuShared = pTemplate->m_hMenuShared;
    }
    if (dwDefaultStyle & FWS_ADDTOTITLE)
        m_nIdleFlags |= idleTitle;
    // Keeps the name passed to Create separate from m_strTitle, which Create assigns from that
    // name.
    CString strTitle = m_strTitle;
    // Hidden until the initial update activates it.
    return Create(nullptr, strTitle, dwDefaultStyle & ~(FWS_ADDTOTITLE | WS_VISIBLE), rectDefault,
                  dynamic_cast<CMDIFrameWnd*>(pParentWnd), pContext);
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // These styles are always added before the base frame adjusts the record.
    cs.style |= WS_CHILD | WS_CLIPSIBLINGS;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCTA lpcs)
{
    // The context travels in the MDI creation record.
    const MDICREATESTRUCTA* pMdi = static_cast<const MDICREATESTRUCTA*>(lpcs->lpCreateParams);
    // Without an MDI record, the child is created with no context.
    CCreateContext* pContext = pMdi ? reinterpret_cast<CCreateContext*>(pMdi->lParam) : nullptr;
    return OnCreateHelper(lpcs, pContext);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Going through the client lets it update its Window menu and the activation. TRUE is returned
    // whatever the client does.
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pFrame)
        return CFrameWnd::DestroyWindow();
    ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
    return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    HWND hWndClient = ::GetParent(m_hWnd);
    // Null when the child has no parent, or when the client's parent is not a permanent
    // CMDIFrameWnd object.
    return hWndClient ? dynamic_cast<CMDIFrameWnd*>(FromHandlePermanent(::GetParent(hWndClient))) : nullptr;
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIActivate(this);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    BOOL bVisible = IsWindowVisible();
    // -1 means SW_SHOW, and a child that is already visible is not shown again. For example, a
    // visible child with the default argument is only activated.
    if (nCmdShow == -1)
        nCmdShow = SW_SHOW;
    if (!bVisible || nCmdShow != SW_SHOW)
        ShowWindow(nCmdShow);
    MDIActivate();
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    // DefMDIChildProc handles the activation before the menu and the view react to it.
    Default();
    OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
    if (CView* pView = GetActiveView())
        pView->OnActivateView(bActivate, pView, pView);
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pFrame)
        return;
    // Menu choice runs in this order: hMenuAlt, then the document's default menu when activating,
    // then the shared menu.
    if (!hMenuAlt && bActivate)
    {
        if (CDocument* pDoc = GetActiveDocument())
            hMenuAlt = pDoc->GetDefaultMenu();
    }
    if (!hMenuAlt)
        hMenuAlt = m_hMenuShared;
    HMENU hMenu = nullptr;
    // Deactivation in favour of another child changes nothing here, because that child's
    // activation sets its own menu. Only when no window is being activated does the default menu
    // return.
    if (bActivate && hMenuAlt)
        hMenu = hMenuAlt;
    else if (!bActivate && !pActivateWnd)
        hMenu = pFrame->m_hMenuDefault;  // the last child is going
    if (hMenu)
    {
        ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenu),
                       reinterpret_cast<LPARAM>(CMDIFrameWnd::GetWindowMenuPopup(hMenu)));
        pFrame->DrawMenuBar();
    }
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* pDocument = GetActiveDocument();
    // The document's title is used only when FWS_ADDTOTITLE applies and a document exists;
    // otherwise m_strTitle is used.
    CString strTitle = (bAddToTitle && pDocument) ? pDocument->GetTitle() : m_strTitle;
    CString strCurrent;
    GetWindowText(strCurrent);
    // The text is set only when it differs.
    if (strCurrent != strTitle)
        SetWindowText(strTitle);
}

void CMDIChildWnd::OnSize(UINT nType, int, int)
{
    // DefMDIChildProc handles the sizing first; the layout is redone afterwards unless the child
    // was minimized.
    Default();
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // A child has no menu: its accelerators are translated for its MDI frame.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable)
    {
        CMDIFrameWnd* pFrame = GetMDIFrame();
        // FALSE when the child has no MDI frame.
        return pFrame && ::TranslateAcceleratorA(pFrame->m_hWnd, m_hAccelTable, pMsg);
    }
    return FALSE;
}
