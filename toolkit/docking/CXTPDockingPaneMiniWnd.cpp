/*
 * Hosts docked content in a floating popup frame and, when themed, draws its own frame, caption
 * and caption buttons, and can roll it up to its caption. Init or CopyFrom wraps the content in a
 * splitter that becomes m_pTopContainer, creates the window unless the layout is windowless, and
 * posts an idle update that calls InvalidatePane. InvalidatePane sets the caption text and the
 * close state. RecalcLayout sizes the content into the client area. Collapse, the idle and roll
 * timers, ExpandOnHover and ToggleCollapse share m_nStep, m_nSteps, m_nExpandedHeight and the
 * rolling flags. Before a roll step or restore, NotifyAllPanes asks each pane, and a TRUE reply
 * cancels it.
 */
#include "CXTPDockingPaneMiniWnd.h"

#include "CXTPResourceLoader.h"
#include "CXTPToolTipController.h"

#include "AfxWindowMessages.h"
#include "CXTPDockingPane.h"
#include "CXTPDockingPaneContext.h"
#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPDockingPaneSplitterContainer.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPMonitorHelper.h"
#include "CXTPPropExchange.h"
#include "XTPDockingGeometry.h"

#include <algorithm>

namespace {

// The roll lasts this long in total, and each roll timer tick takes kAnimationDelay, so m_nSteps
// is 128 / 16 = 8 steps.
const int kAnimationDuration = 128;  // ms
const int kAnimationDelay = 16;      // ms per step
// The message the map routes to OnIdleUpdate, which Init posts to itself.
const UINT kMsgIdleUpdate = 0x0363;

// Converts to the plain rectangle that the XTP geometry helpers take.
XTPDockingRect ToGeometry(const CRect& rc)
{
    XTPDockingRect r;
    r.left = rc.left;
    r.top = rc.top;
    r.right = rc.right;
    r.bottom = rc.bottom;
    return r;
}

CRect FromGeometry(const XTPDockingRect& r)
{
    return CRect(r.left, r.top, r.right, r.bottom);
}

// Uses the paint manager's caption height, or the system's small caption height when the element
// has no paint manager. Roll heights, the themed caption band and the collapsed minimum all derive
// from this value.
int CaptionHeightOf(const CXTPDockingPaneElement* pElement)
{
    CXTPDockingPanePaintManager* pPaint = pElement->GetDockingPaintManager();
    return pPaint ? pPaint->m_nCaptionHeight : ::GetSystemMetrics(SM_CYSMCAPTION);
}

}  // namespace

BEGIN_MESSAGE_MAP(CXTPDockingPaneMiniWnd, CMiniFrameWnd)
    ON_MESSAGE(kMsgIdleUpdate, OnIdleUpdate)
    ON_MESSAGE(WM_TIMER, OnTimerMessage)
    ON_MESSAGE(WM_CLOSE, OnCloseMessage)
    ON_MESSAGE(WM_SETFOCUS, OnSetFocusMessage)
    ON_MESSAGE(WM_GETMINMAXINFO, OnGetMinMaxInfoMessage)
    ON_MESSAGE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClkMessage)
    ON_MESSAGE(WM_NCRBUTTONDOWN, OnNcRButtonDownMessage)
    ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDownMessage)
    ON_MESSAGE(WM_SIZING, OnSizingMessage)
    ON_MESSAGE(WM_NCMOUSEMOVE, OnNcMouseMoveMessage)
    ON_MESSAGE(WM_SIZE, OnSizeMessage)
    ON_MESSAGE(WM_DESTROY, OnDestroyMessage)
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSizeMessage)
    ON_MESSAGE(WM_NCPAINT, OnNcPaintMessage)
    ON_MESSAGE(WM_NCACTIVATE, OnNcActivateMessage)
    ON_MESSAGE(WM_NCHITTEST, OnNcHitTestMessage)
END_MESSAGE_MAP()

CXTPDockingPaneMiniWnd::CXTPDockingPaneMiniWnd(CXTPDockingPaneLayout* pLayout)
    : CXTPDockingPaneElement(ElementFloating, pLayout)
{
    // A floating frame has no docking site, so m_rcWindow is kept in screen coordinates.
    m_pDockingSite = nullptr;  // the rectangle is a screen rectangle
    // Gives m_nSteps = max(1, 128 / 16) = 8. The max keeps at least one step if the delay is ever
    // longer than the duration.
    m_nSteps = std::max(1, kAnimationDuration / kAnimationDelay);
    // The three caption buttons are made in this order. CaptionButtonAt and the hover code walk
    // them in that order.
    for (int nID : {CaptionButtonClose, CaptionButtonAutoHide, CaptionButtonMenu})
        m_arrCaptionButtons.push_back(std::make_unique<CXTPDockingPaneCaptionButton>(nID, this));
}

CXTPDockingPaneMiniWnd::~CXTPDockingPaneMiniWnd()
{
    // The window is destroyed here because PostNcDestroy does not delete the object.
    if (m_hWnd)
        DestroyWindow();
}

void CXTPDockingPaneMiniWnd::Release()
{
    // The last reference deletes the object, whose destructor destroys the
    // window first.
    InternalRelease();
}

// Init is called once on a new frame. It builds the content as frame → splitter → tabbed container
// → pane. A bare pane gets its own tabbed container first. If the manager or the element is
// missing, or either container cannot be created, nothing is attached.
void CXTPDockingPaneMiniWnd::Init(CXTPDockingPaneElement* pElement, CRect rc)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager || !pElement)
        return;
    m_rcWindow = rc;
    // A windowless layout keeps only m_rcWindow, so m_hWnd stays null and every window call below
    // is skipped.
    if (!m_pLayout->IsWindowless())
        CreateFrame(rc);
    if (pElement->GetType() == ElementPane)
    {
        auto* pTabbed =
            dynamic_cast<CXTPDockingPaneTabbedContainer*>(pManager->CreateElement(ElementTabbed, m_pLayout));
        if (!pTabbed)
            return;
        pTabbed->Init(static_cast<CXTPDockingPane*>(pElement), this);
        pElement = pTabbed;
    }
    auto* pSplitter =
        dynamic_cast<CXTPDockingPaneSplitterContainer*>(pManager->CreateElement(ElementSplitter, m_pLayout));
    if (!pSplitter)
        return;
    pSplitter->Init(pElement, TRUE, this);
    pSplitter->SetParentContainer(this);
    m_pTopContainer = pSplitter;
    // The relayout waits until the posted idle message, when the splitter and its tabs are in
    // place. OnIdleUpdate then runs InvalidatePane once.
    m_bRelayoutPending = TRUE;
    if (m_hWnd)
    {
        m_nIdleFlags |= idleLayout | idleNotify;
        PostMessage(kMsgIdleUpdate);
    }
    OnFocusChanged();
}

// Returns TRUE at once when the window already exists. Returns FALSE when there is no manager or
// Create fails.
BOOL CXTPDockingPaneMiniWnd::CreateFrame(CRect rc)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager || m_hWnd)
        return m_hWnd != nullptr;
    XTPDockingRect r = ToGeometry(rc);
    // Pulls the rectangle into the work area of its monitor before the window is created.
    XTPKeepInWorkArea(r, ToGeometry(GetMonitorHelper()->GetWorkRect(&rc)));
    rc = FromGeometry(r);
    DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | MFS_BLOCKSYSMENU;
    // With MFS_SYNCACTIVE, the frame's caption follows the activation of its owner, the site.
    if (pManager->m_bSyncActiveFloatingFrames)
        dwStyle |= MFS_SYNCACTIVE;
    if (!Create("XTPDockingPaneMiniWnd", "", dwStyle, rc, pManager->GetSite(), 0))
        return FALSE;
    if (pManager->IsLayoutRTL())
        ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    // The frame cannot be minimised or restored, and it is sized by its border, so those system
    // menu items are removed.
    if (HMENU hMenu = ::GetSystemMenu(m_hWnd, FALSE))
    {
        ::DeleteMenu(hMenu, SC_SIZE, MF_BYCOMMAND);
        ::DeleteMenu(hMenu, SC_MINIMIZE, MF_BYCOMMAND);
        ::DeleteMenu(hMenu, SC_RESTORE, MF_BYCOMMAND);
        char szHide[64] = {};
        // The close item is renamed only if the string resource loads. Otherwise the system's own
        // close item stays.
        if (::LoadStringA(::GetModuleHandleA(nullptr), 61457, szHide, sizeof(szHide)) > 0)
        {
            ::DeleteMenu(hMenu, SC_CLOSE, MF_BYCOMMAND);
            ::AppendMenuA(hMenu, MF_STRING, SC_CLOSE, szHide);
        }
    }
    // Close starts as allowed. InvalidatePane updates it from the panes' options later.
    m_bCloseAllowed = TRUE;
    if (pManager->m_bThemedFloatingFrames)
        ModifyStyle(WS_BORDER | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    m_rcWindow = rc;
    UpdateTransparency();
    return TRUE;
}

// Copies a frame into a frame of another layout. The content is cloned through pMap, and the
// window and the roll state are taken from the source.
void CXTPDockingPaneMiniWnd::CopyFrom(CXTPDockingPaneMiniWnd* pSource, CXTPDockingPaneCloneMap* pMap)
{
    if (!pSource)
        return;
    if (pSource->m_pTopContainer)
    {
        // The clone is cast to a splitter, so a clone of any other type leaves the frame with no
        // content.
        m_pTopContainer = dynamic_cast<CXTPDockingPaneSplitterContainer*>(
            pSource->m_pTopContainer->Clone(m_pLayout, pMap));
        if (m_pTopContainer)
        {
            m_pTopContainer->SetParentContainer(this);
            m_pTopContainer->SetDockingSite(this);
        }
    }
    m_rcWindow = pSource->m_rcWindow;
    // A live source gives its actual screen position, which may be newer than its stored
    // m_rcWindow.
    if (pSource->m_hWnd)
        pSource->GetWindowRect(&m_rcWindow);
    m_bCollapsed = pSource->m_bCollapsed;
    m_nExpandedHeight = pSource->m_nExpandedHeight;
    // A collapsed copy starts only as tall as its caption plus 8. m_nExpandedHeight keeps the
    // height it returns to when restored.
    if (m_bCollapsed)
        m_rcWindow.bottom = m_rcWindow.top + CaptionHeightOf(this) + 8;
    if (!m_pLayout->IsWindowless())
    {
        CreateFrame(m_rcWindow);
        if (m_pTopContainer)
            m_pTopContainer->OnParentContainerChanged(this);
        OnChildContainerChanged(m_pTopContainer);
    }
}

// The DWORD parameter is ignored. Returns null when there is no manager or CreateElement gives
// something other than a floating frame.
CXTPDockingPaneElement* CXTPDockingPaneMiniWnd::Clone(CXTPDockingPaneLayout* pLayout, CXTPDockingPaneCloneMap* pMap,
                                                      DWORD)
{
    CXTPDockingPaneManager* pManager = GetManager();
    auto* pClone = pManager ? dynamic_cast<CXTPDockingPaneMiniWnd*>(pManager->CreateElement(ElementFloating, pLayout))
                            : nullptr;
    if (!pClone)
        return nullptr;
    // The frame goes into the clone map before its content is cloned, so the map already holds the
    // frame while the content is copied.
    if (pMap)
        (*pMap)[this] = pClone;
    pClone->CopyFrom(this, pMap);
    return pClone;
}

// Lists only the non-empty tabbed containers, so a frame whose last pane left one container counts
// that container no more.
void CXTPDockingPaneMiniWnd::GetTabbedContainers(std::vector<CXTPDockingPaneTabbedContainer*>& list) const
{
    list.clear();
    if (!m_pTopContainer)
        return;
    std::vector<CXTPDockingPaneElement*> elements;
    m_pTopContainer->FindElements(ElementTabbed, elements);
    for (CXTPDockingPaneElement* pElement : elements)
    {
        if (!pElement->IsEmpty())
            list.push_back(static_cast<CXTPDockingPaneTabbedContainer*>(pElement));
    }
}

CXTPDockingPane* CXTPDockingPaneMiniWnd::GetSinglePane() const
{
    std::vector<CXTPDockingPaneTabbedContainer*> list;
    GetTabbedContainers(list);
    // Returns a pane only when exactly one non-empty tabbed container exists, and then it is that
    // container's selected pane. The result may still be null if nothing is selected. With zero or
    // two or more containers the result is null.
    return list.size() == 1 ? list.front()->GetSelected() : nullptr;
}

// Asks every pane of the content in turn and stops at the first TRUE reply. Callers read TRUE as a
// cancel of the step they are about to take.
BOOL CXTPDockingPaneMiniWnd::NotifyAllPanes(int nAction)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager || !m_pTopContainer)
        return FALSE;
    std::vector<CXTPDockingPaneElement*> panes;
    m_pTopContainer->FindElements(ElementPane, panes);
    for (CXTPDockingPaneElement* pPane : panes)
    {
        if (pManager->NotifyAction(nAction, static_cast<CXTPDockingPane*>(pPane)))
            return TRUE;
    }
    return FALSE;
}

void CXTPDockingPaneMiniWnd::SetCloseItem(BOOL bEnable)
{
    if (HMENU hMenu = m_hWnd ? ::GetSystemMenu(m_hWnd, FALSE) : nullptr)
        ::EnableMenuItem(hMenu, SC_CLOSE, MF_BYCOMMAND | (bEnable ? MF_ENABLED : MF_GRAYED));
}

// Refreshes everything that depends on how many containers are shown. The BOOL parameter is
// unused.
void CXTPDockingPaneMiniWnd::InvalidatePane(BOOL)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!m_pTopContainer || !m_hWnd || !pManager)
        return;
    std::vector<CXTPDockingPaneTabbedContainer*> list;
    GetTabbedContainers(list);
    for (CXTPDockingPaneTabbedContainer* pTabbed : list)
        pTabbed->SetCaptionVisible(list.size() != 1);
    CString strTitle = pManager->m_strFloatingFrameCaption;
    if (list.size() == 1)
        strTitle = list.front()->GetSelected() ? list.front()->GetSelected()->GetTitle() : CString();
    SetWindowText(strTitle);
    if (!list.empty())
    {
        // The frame is shown without taking the activation from the window that has it.
        if (!IsWindowVisible())
            ShowWindow(SW_SHOWNOACTIVATE);
        BOOL bCloseAllowed = FALSE;
        std::vector<CXTPDockingPaneElement*> panes;
        m_pTopContainer->FindElements(ElementPane, panes);
        for (CXTPDockingPaneElement* pPane : panes)
        {
            // Closing is allowed if at least one pane lacks PaneOptionNoClose, because CloseFrame
            // skips only the NoClose panes.
            if (!(static_cast<CXTPDockingPane*>(pPane)->GetOptions() & PaneOptionNoClose))
                bCloseAllowed = TRUE;
        }
        // The menu item and the flag are written unless both old and new say allowed. A change to
        // allowed and a change to not allowed both reach SetCloseItem.
        if (!(bCloseAllowed && m_bCloseAllowed))
        {
            SetCloseItem(bCloseAllowed);
            m_bCloseAllowed = bCloseAllowed;
        }
        CRect rc;
        GetWindowRect(&rc);
        // A same-size move with SWP_FRAMECHANGED makes the system recalculate and repaint the
        // non-client area, for example after the caption text changes.
        SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// m_bInRecalc blocks re-entry from the WM_SIZE messages that the child moves below can send.
// Clearing the idle flags drops any layout still queued from Init.
void CXTPDockingPaneMiniWnd::RecalcLayout(BOOL)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!m_pTopContainer || m_bInRecalc || !m_hWnd || !pManager)
        return;
    m_bInRecalc = TRUE;
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    if (m_pTopContainer->IsEmpty())
    {
        ShowWindow(SW_HIDE);
        if (m_bCollapsed)
            ToggleCollapse();
    }
    else
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        AFX_SIZEPARENTPARAMS layout{};
        // The children are moved as one deferred batch. The 8 is only a starting capacity. If
        // BeginDeferWindowPos fails, layout.hDWP is null and nothing is ended.
        layout.hDWP = ::BeginDeferWindowPos(8);
        m_pTopContainer->OnSizeParent(this, rcClient, &layout);
        if (layout.hDWP)
            ::EndDeferWindowPos(layout.hDWP);
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        m_rcWindow = rcWindow;
        // The frame's size can change the holders that the manager tracks, so they are updated
        // after every relayout.
        pManager->UpdateHolders();
    }
    m_bInRecalc = FALSE;
}

LRESULT CXTPDockingPaneMiniWnd::OnIdleUpdate(WPARAM wParam, LPARAM lParam)
{
    if (m_bRelayoutPending)
    {
        m_bRelayoutPending = FALSE;
        InvalidatePane(FALSE);
    }
    return OnIdleUpdateCmdUI(wParam, lParam);
}

// Tries to close every pane that has no PaneOptionNoClose. A TRUE reply to ActionClosing keeps
// that pane and does not stop the rest.
void CXTPDockingPaneMiniWnd::CloseFrame()
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager || !m_pTopContainer)
        return;
    std::vector<CXTPDockingPaneElement*> panes;
    m_pTopContainer->FindElements(ElementPane, panes);
    // References are added first so each pane stays alive through Close and the ActionClosed
    // notice. Close can empty the frame and release it while the loop runs.
    for (CXTPDockingPaneElement* pElement : panes)
        pElement->AddRef();
    for (CXTPDockingPaneElement* pElement : panes)
    {
        auto* pPane = static_cast<CXTPDockingPane*>(pElement);
        if (!(pPane->GetOptions() & PaneOptionNoClose) && !pManager->NotifyAction(ActionClosing, pPane))
        {
            pPane->Close();
            pManager->NotifyAction(ActionClosed, pPane);
        }
    }
    for (CXTPDockingPaneElement* pElement : panes)
        pElement->Release();
}

LRESULT CXTPDockingPaneMiniWnd::OnCloseMessage(WPARAM, LPARAM)
{
    CloseFrame();
    return 0;
}

// The close button closes the panes one by one, as the system close does. The auto-hide button
// rolls or restores the frame.
void CXTPDockingPaneMiniWnd::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton)
{
    if (!pButton)
        return;
    if (pButton->GetID() == CaptionButtonClose)
        CloseFrame();
    else if (pButton->GetID() == CaptionButtonAutoHide)
        ToggleCollapse();
}

// Handles only the menu button, on press. It returns TRUE to take the press even when there is no
// single pane, so then no click follows.
BOOL CXTPDockingPaneMiniWnd::OnCaptionButtonDown(CXTPDockingPaneCaptionButton* pButton)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pButton || pButton->GetID() != CaptionButtonMenu || !pManager)
        return FALSE;
    CXTPDockingPane* pPane = GetSinglePane();
    if (!pPane)
        return TRUE;
    ::SetActiveWindow(m_hWnd);
    pButton->m_bPressed = TRUE;
    InvalidateElement();
    CRect rc = pButton->m_rcButton;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    rc.OffsetRect(rcWindow.left, rcWindow.top);
    // The menu opens below the button's bottom-left corner in screen coordinates, and the button's
    // rectangle is passed as the area the menu should avoid. The pressed look is set before the
    // owner is told and cleared after it answers.
    DockingPaneMenuRequest request{pPane, rc.left, rc.bottom, rc};
    pManager->NotifyOwner(PaneNotifyMenu, reinterpret_cast<LPARAM>(&request));
    pButton->m_bPressed = FALSE;
    InvalidateElement();
    return TRUE;
}

BOOL CXTPDockingPaneMiniWnd::IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* pButton)
{
    switch (pButton->GetID())
    {
    case CaptionButtonClose:
        return m_bCloseAllowed;
    case CaptionButtonAutoHide:
        // The auto-hide button is always placed. While the frame is collapsed it is marked with
        // stateHidden.
        pButton->m_dwState = m_bCollapsed ? CXTPDockingPaneCaptionButton::stateHidden : 0;
        return TRUE;
    case CaptionButtonMenu:
    {
        CXTPDockingPane* pPane = GetSinglePane();
        // The menu button appears only for a single pane that asks for it with
        // PaneOptionMenuButton.
        return pPane && (pPane->GetOptions() & PaneOptionMenuButton);
    }
    default:
        return TRUE;
    }
}

// Does nothing when the system has no SetLayeredWindowAttributes. An opacity of 255 or more
// removes the layered style altogether.
void CXTPDockingPaneMiniWnd::UpdateTransparency()
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!m_hWnd || !pManager || !pManager->m_pfnSetLayeredWindowAttributes)
        return;
    if (pManager->m_nFloatingFramesOpacity >= 255)
    {
        if (GetExStyle() & WS_EX_LAYERED)
            ModifyStyleEx(WS_EX_LAYERED, 0);
        return;
    }
    if (!(GetExStyle() & WS_EX_LAYERED))
        ModifyStyleEx(0, WS_EX_LAYERED);
    // The active frame is always opaque. Inactive frames get the manager's opacity, clamped at 0.
    // For example, with an opacity of 180 an inactive frame is drawn at 180/255.
    const BYTE nAlpha = m_bActive ? 255 : static_cast<BYTE>(std::max(0, pManager->m_nFloatingFramesOpacity));
    pManager->m_pfnSetLayeredWindowAttributes(m_hWnd, 0, nAlpha, LWA_ALPHA);
}

// Applies a change of m_bThemedFloatingFrames to a live frame: the system border is removed when
// themed and put back otherwise.
void CXTPDockingPaneMiniWnd::UpdateFrameStyle()
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!m_hWnd || !pManager)
        return;
    if (pManager->m_bThemedFloatingFrames)
        ModifyStyle(WS_BORDER | WS_THICKFRAME, 0);
    else
        ModifyStyle(0, WS_BORDER | WS_THICKFRAME);
    // A collapsed frame that is no longer themed is restored to its full height first.
    if (m_bCollapsed && !pManager->m_bThemedFloatingFrames)
        ToggleCollapse();
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // A frame that stays collapsed and themed gets its rolled height again, at the current step,
    // after the frame change.
    if (m_bCollapsed && pManager->m_bThemedFloatingFrames)
        SetAnimatedHeight(FALSE);
}

void CXTPDockingPaneMiniWnd::InvalidateElement()
{
    if (!m_hWnd)
        return;
    Invalidate(FALSE);
    CXTPDockingPaneManager* pManager = GetManager();
    // The caption of a themed frame is in the non-client area, so the frame is invalidated as well
    // as the client.
    if (pManager && pManager->m_bThemedFloatingFrames)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void CXTPDockingPaneMiniWnd::FindElements(int nType, std::vector<CXTPDockingPaneElement*>& list)
{
    // A request for floating frames gives this frame only and does not look inside it. Any other
    // type is searched in the content.
    if (nType == ElementFloating)
        list.push_back(this);
    else if (m_pTopContainer)
        m_pTopContainer->FindElements(nType, list);
}

BOOL CXTPDockingPaneMiniWnd::IsEmpty() const
{
    return !m_pTopContainer || m_pTopContainer->IsEmpty();
}

// Sets m_bActive when the focus is in the frame or in a window owned by the frame or one of its
// children. The redraw and the opacity update run only when this state actually changes.
void CXTPDockingPaneMiniWnd::OnFocusChanged()
{
    if (!m_hWnd)
        return;
    BOOL bActive = FALSE;
    if (HWND hFocus = ::GetFocus())
    {
        HWND hOwner = ::GetWindow(hFocus, GW_OWNER);
        bActive = hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus) || (hOwner && (hOwner == m_hWnd || ::IsChild(m_hWnd, hOwner)));
    }
    if (bActive == m_bActive)
        return;
    m_bActive = bActive;
    CXTPDockingPaneManager* pManager = GetManager();
    if (pManager && pManager->m_bThemedFloatingFrames)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    UpdateTransparency();
}

void CXTPDockingPaneMiniWnd::OnChildContainerChanged(CXTPDockingPaneElement*)
{
    InvalidatePane(FALSE);
    OnFocusChanged();
}

// Detaches the whole content. pElement is expected to be the top splitter. The frame is then
// hidden and unrolled.
void CXTPDockingPaneMiniWnd::RemovePane(CXTPDockingPaneElement* pElement)
{
    if (pElement)
        pElement->SetParentContainer(nullptr);
    m_pTopContainer = nullptr;
    if (m_hWnd)
        ShowWindow(SW_HIDE);
    if (m_bCollapsed)
        ToggleCollapse();
}

// Loading rejects any content other than a splitter with no container that holds no client area.
// m_rcWindow and m_nExpandedHeight change only when the content is accepted. Storing uses the live
// window rectangle when a window exists.
BOOL CXTPDockingPaneMiniWnd::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPDockingPaneElement::DoPropExchange(pPX);
    CRect rc = m_rcWindow;
    if (pPX->IsStoring() && m_hWnd)
        GetWindowRect(&rc);
    LONG nTop = rc.top;
    LONG nBottom = rc.bottom;
    LONG nLeft = rc.left;
    LONG nRight = rc.right;
    PX_Long(pPX, "WindowRectTopPos", nTop);
    PX_Long(pPX, "WindowRectBottomPos", nBottom);
    PX_Long(pPX, "WindowRectLeftPos", nLeft);
    PX_Long(pPX, "WindowRectRightPos", nRight);
    PX_Bool(pPX, "Collapsed", m_bCollapsed, FALSE);
    LONG nExpanded = m_nExpandedHeight;
    PX_Long(pPX, "ExpandedHeight", nExpanded, 0);
    CXTPDockingPaneElement* pTop = m_pTopContainer;
    if (pPX->IsStoring())
        return PX_DockingElement(this, pPX, "TopContaner", pTop, FALSE);
    PX_DockingElement(this, pPX, "TopContaner", pTop, FALSE);
    // A frame's content is a splitter of its own: not one that already has
    // a container (the layout's top, another frame's or a splitter's
    // child), and not one holding the frame's client area.
    if (!pTop || pTop->GetType() != ElementSplitter || pTop->GetContainer())
        return FALSE;
    std::vector<CXTPDockingPaneElement*> clients;
    pTop->FindElements(ElementClient, clients);
    if (!clients.empty() || pTop->ContainsPane(pTop->GetLayout()->GetClientContainer()))
        return FALSE;
    // A stored rectangle is normalised to something a window can take.
    const CRect rcStored(nLeft, nTop, nRight, nBottom);
    m_rcWindow = FromGeometry(
        XTPNormaliseFrameRect(ToGeometry(rcStored), ToGeometry(GetMonitorHelper()->GetWorkRect(&rcStored))));
    const int nMinHeight = CaptionHeightOf(this) + 8;
    m_nExpandedHeight = nExpanded;
    if (m_bCollapsed && m_nExpandedHeight < nMinHeight)
        m_nExpandedHeight = std::max(m_rcWindow.Height(), nMinHeight);
    m_pTopContainer = static_cast<CXTPDockingPaneSplitterContainer*>(pTop);
    m_pTopContainer->SetParentContainer(this);
    return TRUE;
}

// Collapse and roll.

void CXTPDockingPaneMiniWnd::Collapse()
{
    // Marks the frame collapsed while it is still at full height (step = steps). The idle timer
    // then rolls it up once the pointer and the focus have been away for a while.
    m_nSteps = std::max(1, kAnimationDuration / kAnimationDelay);
    m_nStep = m_nSteps;
    CRect rc;
    GetWindowRect(&rc);
    m_rcWindow = rc;
    m_nExpandedHeight = rc.Height();
    m_bCollapsed = TRUE;
    // A roll already running is ended, and the panes are told it finished.
    if (m_bRollingUp)
    {
        m_bRollingUp = FALSE;
        KillTimer(kTimerRoll);
        NotifyAllPanes(ActionCollapsed);
    }
    m_bUnrolled = TRUE;
    // The idle countdown counts only ticks on which the focus and the pointer are outside, so with
    // 100 ms ticks the roll starts after about 600 ms of that.
    m_nIdleCountdown = 6;
    SetTimer(kTimerIdle, 100, nullptr);
}

// Sets the height for the current step, keeping the top-left corner and width. With bRaise, the
// frame is also brought to the top of the z-order.
void CXTPDockingPaneMiniWnd::SetAnimatedHeight(BOOL bRaise)
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetWindowRect(&rc);
    // The height comes from XTPRollHeight for step m_nStep of m_nSteps, between m_nExpandedHeight
    // and the caption height. m_nStep == m_nSteps is full height and 0 is fully rolled.
    const int nHeight = XTPRollHeight(m_nStep, m_nSteps, m_nExpandedHeight, CaptionHeightOf(this));
    SetWindowPos(bRaise ? CWnd::FromHandle(HWND_TOP) : nullptr, rc.left, rc.top, rc.Width(), nHeight,
                 SWP_NOACTIVATE | (bRaise ? 0 : SWP_NOZORDER));
    Invalidate(FALSE);
}

// Unrolls a fully rolled frame at once when the pointer moves over its non-client area. It rolls
// back after about 800 ms (8 idle ticks) once the pointer and the focus leave.
void CXTPDockingPaneMiniWnd::ExpandOnHover()
{
    if (!m_bCollapsed || m_nStep != 0 || !m_hWnd)
        return;
    if (m_bRollingUp)
    {
        m_bRollingUp = FALSE;
        KillTimer(kTimerRoll);
        NotifyAllPanes(ActionCollapsed);
    }
    // A TRUE reply from any pane keeps the frame rolled.
    if (NotifyAllPanes(ActionExpanding))
        return;
    m_nStep = m_nSteps;
    m_bUnrolled = TRUE;
    SetAnimatedHeight(TRUE);
    m_nIdleCountdown = 8;
    SetTimer(kTimerIdle, 100, nullptr);
    NotifyAllPanes(ActionExpanded);
}

// Restores a collapsed frame or collapses an expanded one. The panes can cancel this with
// ActionRestoring or ActionHiding, and are told ActionRestored or ActionHidden afterwards.
void CXTPDockingPaneMiniWnd::ToggleCollapse()
{
    if (!m_hWnd)
        return;
    if (NotifyAllPanes(m_bCollapsed ? ActionRestoring : ActionHiding))
        return;
    const BOOL bWasCollapsed = m_bCollapsed;
    if (m_bCollapsed)
    {
        // A frame that is not at full height goes straight back to m_nExpandedHeight. Clearing the
        // flags and timers stops any pending roll.
        if (m_nStep != m_nSteps)
        {
            CRect rc;
            GetWindowRect(&rc);
            SetWindowPos(nullptr, 0, 0, rc.Width(), m_nExpandedHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        m_bCollapsed = FALSE;
        m_bUnrolled = FALSE;
        m_bRollingUp = FALSE;
        m_nStep = m_nSteps;
        KillTimer(kTimerIdle);
        KillTimer(kTimerRoll);
    }
    else
    {
        Collapse();
    }
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    NotifyAllPanes(bWasCollapsed ? ActionRestored : ActionHidden);
}

// kTimerIdle waits to start a roll, kTimerRoll animates it, and kTimerHover clears the hot caption
// buttons. Other ids go to the default handling.
LRESULT CXTPDockingPaneMiniWnd::OnTimerMessage(WPARAM wParam, LPARAM)
{
    switch (wParam)
    {
    case kTimerIdle:
    {
        HWND hFocus = ::GetFocus();
        // The focus inside the frame, the pointer over it or an active mouse capture each hold off
        // the roll without using up the countdown.
        if (hFocus && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus)))
            return 0;
        POINT pt;
        ::GetCursorPos(&pt);
        CRect rc;
        GetWindowRect(&rc);
        if (m_bRollingUp || rc.PtInRect(pt) || ::GetCapture())
            return 0;
        if (--m_nIdleCountdown > 0)
            return 0;
        // A TRUE reply to ActionCollapsing postpones the roll by another full countdown.
        if (NotifyAllPanes(ActionCollapsing))
        {
            m_nIdleCountdown = 6;
            return 0;
        }
        // The height is recorded only at full height, because a partly rolled frame would store a
        // height that is too small.
        if (m_nStep == m_nSteps)
            m_nExpandedHeight = rc.Height();
        m_bRollingUp = TRUE;
        SetTimer(kTimerRoll, kAnimationDelay, nullptr);
        KillTimer(kTimerIdle);
        return 0;
    }
    case kTimerRoll:
        if (!m_bRollingUp)
            return 0;
        // From 8 steps, ticks draw steps 7 down to 0 (eight heights). The ninth tick drops below
        // 0, clamps the step to 0 and ends the roll.
        if (--m_nStep < 0)
        {
            m_nStep = 0;
            m_bRollingUp = FALSE;
            m_bUnrolled = FALSE;
            KillTimer(kTimerRoll);
            NotifyAllPanes(ActionCollapsed);
        }
        else
        {
            SetAnimatedHeight(FALSE);
        }
        return 0;
    case kTimerHover:
    {
        POINT pt;
        ::GetCursorPos(&pt);
        CRect rc;
        GetWindowRect(&rc);
        // The hover strip is the caption height plus 4 from the frame's top, the same band
        // ThemedHitTest reports as HTCAPTION.
        rc.bottom = rc.top + CaptionHeightOf(this) + 4;
        if (!rc.PtInRect(pt))
        {
            for (auto& pButton : m_arrCaptionButtons)
                pButton->m_bHot = FALSE;
            KillTimer(kTimerHover);
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        }
        return 0;
    }
    default:
        return Default();
    }
}

// The default handling runs first. Then the focus moves on to the single pane, if there is one, as
// long as the layout is valid.
LRESULT CXTPDockingPaneMiniWnd::OnSetFocusMessage(WPARAM, LPARAM)
{
    Default();
    CXTPDockingPaneManager* pManager = GetManager();
    if (m_pTopContainer && pManager && m_pLayout->IsLayoutValid())
    {
        if (CXTPDockingPane* pPane = GetSinglePane())
            pPane->SetFocus();
        pManager->CheckFocus();
    }
    return 0;
}

LRESULT CXTPDockingPaneMiniWnd::OnGetMinMaxInfoMessage(WPARAM wParam, LPARAM lParam)
{
    Default();
    (void)wParam;
    auto* pInfo = reinterpret_cast<MINMAXINFO*>(lParam);
    // While rolled or rolling, the minimum height is lowered to the caption plus 8 so the window
    // can shrink to its caption.
    if (m_bCollapsed && (!m_bUnrolled || m_bRollingUp))
    {
        // A rolled frame may be as low as its caption band.
        pInfo->ptMinTrackSize.y = std::min<LONG>(pInfo->ptMinTrackSize.y, CaptionHeightOf(this) + 8);
        return 0;
    }
    if (!m_pTopContainer)
        return 0;
    CRect rcWindow;
    CRect rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    // cx and cy are the non-client sizes. For example, a 300 x 200 window with a 290 x 170 client
    // gives 10 and 30. Content limits of at least 100 x 50 then become a window minimum of at
    // least 110 x 80.
    const int cx = rcWindow.Width() - rcClient.Width();
    const int cy = rcWindow.Height() - rcClient.Height();
    MINMAXINFO inner;
    m_pTopContainer->GetMinMaxInfo(&inner);
    pInfo->ptMinTrackSize.x = std::max(pInfo->ptMinTrackSize.x, inner.ptMinTrackSize.x + cx);
    pInfo->ptMinTrackSize.y = std::max(pInfo->ptMinTrackSize.y, inner.ptMinTrackSize.y + cy);
    pInfo->ptMaxTrackSize.x = std::min(pInfo->ptMaxTrackSize.x, inner.ptMaxTrackSize.x + cx);
    pInfo->ptMaxTrackSize.y = std::min(pInfo->ptMaxTrackSize.y, inner.ptMaxTrackSize.y + cy);
    return 0;
}

// A double click on the caption restores a collapsed frame. Otherwise it toggles the content
// between floating and docked.
LRESULT CXTPDockingPaneMiniWnd::OnNcLButtonDblClkMessage(WPARAM wParam, LPARAM lParam)
{
    if (wParam != HTCAPTION)
        return Default();
    (void)lParam;
    if (m_bCollapsed)
    {
        ToggleCollapse();
        return 0;
    }
    if (CXTPDockingPaneManager* pManager = GetManager())
    {
        if (m_pTopContainer)
            pManager->ToggleDocking(m_pTopContainer);
    }
    return 0;
}

// The menu is for the single pane or, with several containers, the selected pane of the active
// one. The request carries the cursor's screen point and an empty exclude rectangle. A non-zero
// reply from the owner skips the system menu.
LRESULT CXTPDockingPaneMiniWnd::OnNcRButtonDownMessage(WPARAM wParam, LPARAM lParam)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (wParam == HTCAPTION && pManager)
    {
        CXTPDockingPane* pPane = GetSinglePane();
        if (!pPane)
        {
            std::vector<CXTPDockingPaneTabbedContainer*> list;
            GetTabbedContainers(list);
            for (CXTPDockingPaneTabbedContainer* pTabbed : list)
            {
                if (pTabbed->IsActive())
                {
                    pPane = pTabbed->GetSelected();
                    break;
                }
            }
        }
        if (pPane)
        {
            pPane->SetFocus();
            // The coordinates are read as signed shorts so that points on monitors left of or
            // above the primary one stay negative.
            DockingPaneMenuRequest request{pPane, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), RECT{}};
            if (pManager->NotifyOwner(PaneNotifyMenu, reinterpret_cast<LPARAM>(&request)))
                return 0;
        }
    }
    return Default();
}

LRESULT CXTPDockingPaneMiniWnd::OnNcMouseMoveMessage(WPARAM, LPARAM lParam)
{
    const LRESULT lResult = Default();
    if (IsThemed())
    {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        // Caption buttons are laid out relative to the window's top-left corner, so the screen
        // point is converted to that before hit testing.
        const CPoint pt(static_cast<short>(LOWORD(lParam)) - rcWindow.left,
                        static_cast<short>(HIWORD(lParam)) - rcWindow.top);
        BOOL bHot = FALSE;
        for (auto& pButton : m_arrCaptionButtons)
        {
            pButton->OnMouseMove(pt);
            bHot = bHot || pButton->m_bHot;
        }
        // The hover ends when the pointer leaves the caption strip.
        if (bHot)
            SetTimer(kTimerHover, 100, nullptr);
    }
    ExpandOnHover();
    return lResult;
}

LRESULT CXTPDockingPaneMiniWnd::OnSizeMessage(WPARAM, LPARAM)
{
    Default();
    // Skips the relayout while the frame is rolling or partly rolled. The content keeps its
    // full-size layout and is clipped by the shorter window.
    if (!m_bRollingUp && !(m_bCollapsed && m_nStep != m_nSteps))
        RecalcLayout();
    return 0;
}

LRESULT CXTPDockingPaneMiniWnd::OnDestroyMessage(WPARAM, LPARAM)
{
    CRect rc;
    GetWindowRect(&rc);
    // Keeps the last screen position, so it can still be saved or copied after the window is gone.
    m_rcWindow = rc;
    return Default();
}

// The themed non-client area.

BOOL CXTPDockingPaneMiniWnd::IsThemed() const
{
    CXTPDockingPaneManager* pManager = GetManager();
    return pManager && pManager->m_bThemedFloatingFrames;
}

// Only themed frames replace the default. lParam is a RECT or NCCALCSIZE_PARAMS, whose first
// rectangle comes first, so changing it as a RECT works for both.
LRESULT CXTPDockingPaneMiniWnd::OnNcCalcSizeMessage(WPARAM wParam, LPARAM lParam)
{
    if (!IsThemed())
        return Default();
    // The client is the window inset by 3, below the caption band.
    auto* pRect = reinterpret_cast<RECT*>(lParam);
    (void)wParam;
    pRect->left += 3;
    pRect->right -= 3;
    pRect->bottom -= 3;
    // For example, with a caption of 18 a 200-pixel-tall window gets a client top at 3 + 18 + 2 =
    // 23 and a bottom 3 from the edge, which leaves 174 pixels. The clamps below keep a too-small
    // window from giving a negative size.
    pRect->top += 3 + CaptionHeightOf(this) + 2;
    if (pRect->bottom < pRect->top)
        pRect->bottom = pRect->top;
    if (pRect->right < pRect->left)
        pRect->right = pRect->left;
    return 0;
}

LRESULT CXTPDockingPaneMiniWnd::OnNcPaintMessage(WPARAM, LPARAM)
{
    CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager();
    if (!IsThemed() || !pPaint)
        return Default();
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The client is moved into window-relative coordinates and cut out of the clip region, so only
    // the frame and caption are painted and the client is not drawn over.
    ClientToScreen(&rcClient);
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
    CWindowDC dc(this);
    dc.ExcludeClipRect(rcClient);
    pPaint->DrawFloatingFrame(&dc, this, rcWindow);
    return 0;
}

LRESULT CXTPDockingPaneMiniWnd::OnNcActivateMessage(WPARAM, LPARAM)
{
    if (!IsThemed())
        return Default();
    // The theme draws the active look from the focus, not the activation.
    return TRUE;
}

// Maps a screen point for the themed frame. A 3-pixel outer band gives the sizing codes: the top
// and bottom rows take corners where they meet the left or right edge. A point just left of the
// inner rectangle at mid-height gives HTLEFT.
LRESULT CXTPDockingPaneMiniWnd::ThemedHitTest(CPoint pt, LRESULT nDefault) const
{
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    if (!rcWindow.PtInRect(pt))
        return nDefault;
    CRect rcInner = rcWindow;
    rcInner.DeflateRect(3, 3);
    if (!rcInner.PtInRect(pt))
    {
        const BOOL bLeft = pt.x < rcInner.left;
        const BOOL bRight = pt.x >= rcInner.right;
        if (pt.y < rcInner.top)
            return bLeft ? HTTOPLEFT : bRight ? HTTOPRIGHT : HTTOP;
        if (pt.y >= rcInner.bottom)
            return bLeft ? HTBOTTOMLEFT : bRight ? HTBOTTOMRIGHT : HTBOTTOM;
        return bLeft ? HTLEFT : HTRIGHT;
    }
    // Only the client keeps the default: the system's own caption parts
    // (system menu, close box) are not drawn on a themed frame.
    if (nDefault == HTCLIENT)
        return HTCLIENT;
    // Below the border, the caption band is the caption height plus 4 from the window top.
    // Anything else that is not client is HTNOWHERE.
    if (pt.y < rcWindow.top + CaptionHeightOf(this) + 4)
        return HTCAPTION;
    return HTNOWHERE;
}

LRESULT CXTPDockingPaneMiniWnd::OnNcHitTestMessage(WPARAM, LPARAM lParam)
{
    const LRESULT nDefault = Default();
    if (!IsThemed())
        return nDefault;
    return ThemedHitTest(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))), nDefault);
}

// Returns the button under a screen point, or null. Buttons with an empty rectangle have not been
// placed and are skipped.
CXTPDockingPaneCaptionButton* CXTPDockingPaneMiniWnd::CaptionButtonAt(CPoint pt) const
{
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CPoint ptWindow(pt.x - rcWindow.left, pt.y - rcWindow.top);
    if (GetExStyle() & WS_EX_LAYOUTRTL)
        ptWindow.x = rcWindow.right - 1 - pt.x;
    for (const auto& pButton : m_arrCaptionButtons)
    {
        if (!pButton->m_rcButton.IsRectEmpty() && pButton->m_rcButton.PtInRect(ptWindow))
            return pButton.get();
    }
    return nullptr;
}

// On a themed frame, a caption button takes the press. The menu button is handled on press, and
// the others only when Click reports a completed click. Presses on the caption that are not on a
// button fall through to the drag below.
LRESULT CXTPDockingPaneMiniWnd::OnNcLButtonDownMessage(WPARAM wParam, LPARAM lParam)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (IsThemed())
    {
        const CPoint ptScreen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (CXTPDockingPaneCaptionButton* pButton = CaptionButtonAt(ptScreen))
        {
            if (OnCaptionButtonDown(pButton))
                return 0;
            CRect rcWindow;
            GetWindowRect(&rcWindow);
            if (pButton->Click(this, CPoint(ptScreen.x - rcWindow.left, ptScreen.y - rcWindow.top), FALSE))
                OnCaptionButtonClick(pButton);
            return 0;
        }
    }
    if (wParam != HTCAPTION || !pManager || !m_pTopContainer)
        return Default();
    // The caption drags the content: it may dock again or move the frame. A
    // press released in place is a click (and may be half a double click).
    const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    // If the button is released without moving, nothing happens, and the system's own caption move
    // does not start either.
    if (!::DragDetect(m_hWnd, pt))
        return 0;
    // The site's top-level window is activated and the frame is raised, so the frame stays visible
    // above it during the drag.
    if (HWND hTop = ::GetAncestor(pManager->GetSite()->GetSafeHwnd(), GA_ROOT))
        ::SetActiveWindow(hTop);
    SetWindowPos(CWnd::FromHandle(HWND_TOP), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The drag context then moves the content and may dock it again, starting from the screen
    // point of the press.
    pManager->GetDockingContext()->Drag(m_pTopContainer, static_cast<short>(LOWORD(lParam)),
                                        static_cast<short>(HIWORD(lParam)));
    return 0;
}

LRESULT CXTPDockingPaneMiniWnd::OnSizingMessage(WPARAM wParam, LPARAM lParam)
{
    // The system's sizing runs first. The docking context may then snap the proposed rectangle in
    // place, and the system uses the changed rectangle.
    const LRESULT lResult = Default();
    if (CXTPDockingPaneManager* pManager = GetManager())
        pManager->GetDockingContext()->SnapSizingRect(this, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    return lResult;
}

LRESULT CXTPDockingPaneMiniWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CXTPDockingPaneManager* pManager = GetManager();
    // Every message is shown to the tooltip controller before the normal dispatch, so it sees the
    // mouse activity over the frame.
    if (pManager && pManager->GetToolTipController())
        pManager->GetToolTipController()->FilterToolTipMessage(this, message, wParam, lParam);
    return CMiniFrameWnd::WindowProc(message, wParam, lParam);
}

INT_PTR CXTPDockingPaneMiniWnd::OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const
{
    // On unthemed frames, and away from the caption buttons, the base class handles tooltips.
    if (!IsThemed())
        return CMiniFrameWnd::OnToolHitTest(point, pTI);
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    const CXTPDockingPaneCaptionButton* pButton = CaptionButtonAt(ptScreen);
    if (!pButton)
        return CMiniFrameWnd::OnToolHitTest(point, pTI);
    // The button's rectangle in client coordinates.
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CRect rcTool = pButton->m_rcButton;
    rcTool.OffsetRect(rcWindow.TopLeft());
    ScreenToClient(&rcTool);
    // The button's rectangle is relative to the window. It is moved to screen and then to client
    // coordinates, because the tooltip takes a tool rectangle in client coordinates.
    return pButton->ToolHit(m_hWnd, rcTool, pTI);
}
