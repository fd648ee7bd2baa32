/*
 * Implements a docking element that shows its panes as tabs under an optional caption, inside a
 * child window that is only created once a docking site with a window exists. Panes enter through
 * AddPane and are chosen with SelectPane. OnSizeParent sizes the window, rebuilds the tab items
 * from m_arrChildren with UpdateTabs, and gives every pane the client rectangle that remains after
 * the caption and tab strip. The m_nLock counter is raised while tab items are rebuilt, and while
 * it is nonzero the tab manager callbacks (Reposition, RedrawControl) and InvalidatePane do
 * nothing. Mouse handlers drive the caption buttons, caption drags through the manager's docking
 * context, tab reordering, and tearing a tab off into a docking drag.
 */
#include "CXTPDockingPaneTabbedContainer.h"

#include "CXTPResourceLoader.h"
#include "CXTPToolTipController.h"

#include "CXTPDockingPane.h"
#include "CXTPDockingPaneAutoHidePanel.h"
#include "CXTPDockingPaneContext.h"
#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPDockingPaneMiniWnd.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPDockingPaneSplitterContainer.h"
#include "CXTPDoubleBufferDC.h"
#include "CXTPDrawKit.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPPropExchange.h"
#include "CXTPTabPaintManager.h"
#include "XTPDockingHelpers.h"

#include <algorithm>

namespace
{
// Window class name registered and instantiated by EnsureWindow.
const char kTabbedClass[] = "XTPDockingPaneTabbedContainer";
}  // namespace

// Every handler is mapped with ON_MESSAGE, so it gets raw WPARAM/LPARAM; the mouse handlers unpack
// the client point with XTPDockingPointFromLParam.
BEGIN_MESSAGE_MAP(CXTPDockingPaneTabbedContainer, CWnd)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMessage)
    ON_MESSAGE(WM_LBUTTONUP, OnLButtonUpMessage)
    ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClkMessage)
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDownMessage)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMessage)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeaveMessage)
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChangedMessage)
    ON_MESSAGE(WM_SETCURSOR, OnSetCursorMessage)
    ON_MESSAGE(0x0366, OnHelpHitTest)
END_MESSAGE_MAP()

CXTPDockingPaneTabbedContainer::CXTPDockingPaneTabbedContainer(CXTPDockingPaneLayout* pLayout)
    : CXTPDockingPaneElement(ElementTabbed, pLayout)
{
    // One caption button per ID, in this order. HitTestCaptionButton returns the first match, so
    // if two button rectangles overlap, the earlier ID wins.
    for (int nID : {CaptionButtonClose, CaptionButtonMaximize, CaptionButtonRestore, CaptionButtonAutoHide,
                    CaptionButtonMenu})
        m_arrCaptionButtons.push_back(std::make_unique<CXTPDockingPaneCaptionButton>(nID, this));
}

// The drop target is revoked before the window it was registered on is destroyed.
CXTPDockingPaneTabbedContainer::~CXTPDockingPaneTabbedContainer()
{
    if (m_pDropTarget)
        m_pDropTarget->Revoke();
    if (m_hWnd)
        DestroyWindow();
}

// Returns TRUE if the window already exists or was just created. A windowless layout, or a docking
// site that is missing or has no window, gives FALSE, and callers such as AddPane then work on the
// element tree alone.
BOOL CXTPDockingPaneTabbedContainer::EnsureWindow()
{
    if (m_hWnd)
        return TRUE;
    if (!m_pLayout || m_pLayout->IsWindowless() || !m_pDockingSite || !m_pDockingSite->GetSafeHwnd())
        return FALSE;
    // Registration is repeated on every creation attempt; CS_DBLCLKS is what lets
    // OnLButtonDblClkMessage receive double clicks at all.
    CXTPDrawKit::RegisterToolkitWindowClass(nullptr, kTabbedClass, CS_DBLCLKS, nullptr);
    // Created with an empty rectangle; OnSizeParent moves it into place on the next layout pass.
    if (!CreateEx(0, kTabbedClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                  m_pDockingSite, 0))
        return FALSE;
    // RemovePane only revokes the drop target and keeps the object, so a window created again
    // later registers the same target.
    if (!m_pDropTarget)
        m_pDropTarget = std::make_unique<CDropTarget>(this);
    m_pDropTarget->Register(this);
    // Panes that arrived while there was no window move into it.
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
    {
        // Every child is taken to be a pane; this container only ever adds CXTPDockingPane objects
        // through AddPane.
        auto* pPane = static_cast<CXTPDockingPane*>(pChild);
        if (pPane->GetChildHandle())
            ::SetParent(pPane->GetChildHandle(), m_hWnd);
    }
    return TRUE;
}

// The container takes over the pane's docking size and rectangle, so it occupies the place the
// pane had before being wrapped.
void CXTPDockingPaneTabbedContainer::Init(CXTPDockingPane* pPane, CWnd* pSite)
{
    m_pDockingSite = pSite;
    m_szDocking = pPane->m_szDocking;
    m_rcWindow = pPane->GetElementRect();
    // AddPane already selects the pane. The SelectPane call that follows sees no change in
    // selection and only sets focus again.
    AddPane(pPane, TRUE);
    SelectPane(pPane, TRUE, TRUE);
}

// Appends the pane even when EnsureWindow fails; its window is reparented later, when EnsureWindow
// succeeds.
void CXTPDockingPaneTabbedContainer::AddPane(CXTPDockingPane* pPane, BOOL bSetFocus)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager || !pPane)
        return;
    EnsureWindow();
    m_arrChildren.push_back(pPane);
    pPane->SetParentContainer(this);
    pPane->SetDockingSite(m_pDockingSite);
    // m_bReposition makes the next OnSizeParent move and repaint the window even if its rectangle
    // has not changed.
    m_bReposition = TRUE;
    pManager->RecalcFrameLayout(this, TRUE);
    SelectPane(pPane, bSetFocus, TRUE);
    if (m_pContainer)
        m_pContainer->OnChildContainerChanged(this);
}

// With bNotify, a changed selection triggers a full frame relayout and informs the parent. Without
// it, only this container re-lays its panes through InvalidatePane. The focus step runs even when
// the selection did not change.
void CXTPDockingPaneTabbedContainer::SelectPane(CXTPDockingPane* pPane, BOOL bSetFocus, BOOL bNotify)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (pPane != m_pSelectedPane)
    {
        m_pSelectedPane = pPane;
        if (bNotify)
        {
            m_bReposition = TRUE;
            if (pManager)
                pManager->RecalcFrameLayout(this, TRUE);
            if (m_pContainer)
                m_pContainer->OnChildContainerChanged(this);
        }
        else
        {
            InvalidatePane(TRUE);
        }
        // The tab item is found through the pane pointer stored by UpdateTabs. If the tabs have
        // not been rebuilt yet, no item matches, and UpdateTabs marks the selection when it next
        // runs.
        for (CXTPTabManagerItem* pItem : GetItems())
        {
            if (pItem->GetData() == pPane)
                CXTPTabManager::SetSelectedItem(pItem);
        }
    }
    if (bSetFocus)
    {
        // The manager is told about the active pane only while this container already holds
        // activation.
        if (m_bActive && pManager)
            pManager->SetActivePane(TRUE, m_pSelectedPane);
        if (m_pSelectedPane)
            m_pSelectedPane->SetFocus();
    }
}

// Steps run in order: erase the child, drop it as drag source, rebuild tabs, detach, notify
// parent, tear down when empty, relay out, and only then choose a new selection.
void CXTPDockingPaneTabbedContainer::RemovePane(CXTPDockingPaneElement* pElement)
{
    if (!EraseChild(pElement))
        return;
    auto* pPane = static_cast<CXTPDockingPane*>(pElement);
    if (m_pDraggedPane == pPane)
        m_pDraggedPane = nullptr;
    UpdateTabs();
    pPane->SetParentContainer(nullptr);
    if (m_pContainer)
        m_pContainer->OnChildContainerChanged(this);
    CXTPDockingPaneManager* pManager = GetManager();
    // m_pSelectedPane still names the removed pane at this point, so the manager is told which
    // pane lost activation.
    if (m_arrChildren.empty())
    {
        if (m_bActive)
        {
            m_bActive = FALSE;
            if (pManager)
                pManager->SetActivePane(FALSE, m_pSelectedPane);
        }
        if (m_pDropTarget)
            m_pDropTarget->Revoke();
        if (m_hWnd)
            DestroyWindow();
    }
    m_bReposition = TRUE;
    if (pManager)
        pManager->RecalcFrameLayout(this, TRUE);
    // Selection moves to the last remaining child. Example: removing the only pane clears
    // m_pSelectedPane, and SelectPane(nullptr) then sees no change, so no second relayout is
    // started.
    if (m_pSelectedPane == pPane)
    {
        m_pSelectedPane = nullptr;
        SelectPane(m_arrChildren.empty() ? nullptr : static_cast<CXTPDockingPane*>(m_arrChildren.back()), TRUE, TRUE);
    }
}

// Rebuilds every tab item from m_arrChildren, so the tab order always equals the child order. This
// is how SwapPanes becomes visible. The lock keeps tab manager callbacks quiet while items are
// deleted and added.
void CXTPDockingPaneTabbedContainer::UpdateTabs()
{
    m_nLock++;
    DeleteAllItems();
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
    {
        auto* pPane = static_cast<CXTPDockingPane*>(pChild);
        CXTPTabManagerItem* pItem = AddItem(GetItemCount());
        pItem->SetCaption(pPane->GetTabCaption());
        pItem->SetTooltip(pPane->GetTitle());
        pItem->SetColor(pPane->GetTabColor());
        // A tab is enabled only when its pane carries PaneEnableWindow.
        pItem->SetEnabled((pPane->GetEnableFlags() & PaneEnableWindow) != 0);
        pItem->SetData(pPane);
        if (pPane == m_pSelectedPane)
            CXTPTabManager::SetSelectedItem(pItem);
    }
    for (auto& pButton : m_arrCaptionButtons)
        pButton->m_bHot = FALSE;
    m_nLock--;
}

// All four conditions must hold. An empty container has no selected pane and therefore never shows
// a caption.
BOOL CXTPDockingPaneTabbedContainer::IsCaptionVisible() const
{
    CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager();
    return m_bShowCaption && m_pSelectedPane && !(m_pSelectedPane->GetOptions() & PaneOptionNoCaption) && pPaint &&
           pPaint->m_bShowCaption;
}

void CXTPDockingPaneTabbedContainer::SetCaptionVisible(BOOL bShow)
{
    m_bShowCaption = bShow;
    m_bReposition = TRUE;
    if (CXTPDockingPaneManager* pManager = GetManager())
        pManager->RecalcFrameLayout(this, TRUE);
}

// Chosen by the manager's caption direction setting: 1 is always vertical, 2 is vertical when
// docked top or bottom, 3 is vertical when wider than tall, and any other value is horizontal.
BOOL CXTPDockingPaneTabbedContainer::IsCaptionVertical() const
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager)
        return FALSE;
    switch (pManager->m_nCaptionDirection)
    {
    case 1:
        return TRUE;
    case 2: {
        const int nDirection = pManager->GetPaneDirection(this);
        return nDirection == DockTop || nDirection == DockBottom;
    }
    case 3:
        // Uses the last rectangle recorded by OnSizeParent; for example, 300x100 with setting 3
        // gives a vertical caption.
        return m_rcWindow.Width() > m_rcWindow.Height();
    default:
        return FALSE;
    }
}

// There are no tabs without a window, or when the window sits inside an auto-hide window.
// Otherwise tabs show for two or more panes, or for one pane when the paint manager draws single
// tabs.
BOOL CXTPDockingPaneTabbedContainer::IsTabsVisible() const
{
    if (!m_hWnd)
        return FALSE;
    // FromHandlePermanent yields null for windows without a permanent MFC object, and dynamic_cast
    // of null stays null.
    if (::GetParent(m_hWnd) && dynamic_cast<CXTPDockingPaneAutoHideWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
        return FALSE;
    CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager();
    return m_arrChildren.size() > 1 || (pPaint && pPaint->m_bDrawSingleTab);
}

// Returns -2 for a client point inside the caption (outside the rectangle left by
// AdjustCaptionRect), a tab index when over a visible tab, and otherwise -1. The caption is tested
// first.
int CXTPDockingPaneTabbedContainer::HitTestTab(CPoint pt) const
{
    CRect rcClient;
    CWnd::GetClientRect(&rcClient);
    CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager();
    if (IsCaptionVisible() && pPaint && rcClient.PtInRect(pt))
    {
        CRect rc = rcClient;
        pPaint->AdjustCaptionRect(this, rc);
        if (!rc.PtInRect(pt))
            return -2;
    }
    if (IsTabsVisible())
    {
        if (CXTPTabManagerItem* pItem = HitTest(pt))
            return pItem->GetIndex();
    }
    return -1;
}

// Maps a tab index to its pane through the item data; a null item gives null. Tab and child
// indices agree after UpdateTabs.
CXTPDockingPane* CXTPDockingPaneTabbedContainer::GetPaneAt(int nIndex) const
{
    CXTPTabManagerItem* pItem = GetItem(nIndex);
    return pItem ? static_cast<CXTPDockingPane*>(pItem->GetData()) : nullptr;
}

// The drag band runs along the top of the rectangle, or along its left side when the caption is
// vertical, and is the caption height plus 3 thick. Example: top 100 and height 18 give rows 100
// to 120. A visible tab strip along the bottom also counts.
BOOL CXTPDockingPaneTabbedContainer::IsPointInDragArea(CRect rect, CPoint pt) const
{
    CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager();
    if (!pPaint)
        return FALSE;
    // Without a caption of its own the container is dragged by its site's
    // (a floating frame's title bar): the band is measured from there.
    CRect rcCaption = rect;
    if (!IsCaptionVisible() && m_pDockingSite && m_pDockingSite->GetSafeHwnd())
        m_pDockingSite->GetWindowRect(&rcCaption);
    if (IsCaptionVertical())
        rcCaption.right = rcCaption.left + pPaint->m_nCaptionHeight + 3;
    else
        rcCaption.bottom = rcCaption.top + pPaint->m_nCaptionHeight + 3;
    if (rcCaption.PtInRect(pt))
        return TRUE;
    if (IsTabsVisible())
    {
        CRect rcTabs = rect;
        // The tab strip is measured from the bottom edge of rect, using the paint manager's strip
        // height.
        rcTabs.top = rcTabs.bottom - pPaint->m_nTabStripHeight;
        return rcTabs.PtInRect(pt);
    }
    return FALSE;
}

void CXTPDockingPaneTabbedContainer::ShowContainer(BOOL bSetFocus)
{
    // Inside an auto-hide panel, showing means sliding the selected pane out.
    if (m_pContainer && m_pContainer->GetType() == ElementAutoHide)
        static_cast<CXTPDockingPaneAutoHidePanel*>(m_pContainer)->ExpandPane(m_pSelectedPane, bSetFocus);
    // A collapsed floating frame unrolls.
    else if (auto* pFrame = dynamic_cast<CXTPDockingPaneMiniWnd*>(GetDockingSite()))
        pFrame->ExpandOnHover();
}

// Only meaningful inside a splitter. Every non-empty tabbed sibling gets m_bMaximized, and it is
// TRUE only for this container, so at most one is maximized.
void CXTPDockingPaneTabbedContainer::Maximize()
{
    if (!m_pContainer || m_pContainer->GetType() != ElementSplitter)
        return;
    for (CXTPDockingPaneElement* pSibling : m_pContainer->GetChildren())
    {
        if (pSibling->GetType() == ElementTabbed && !pSibling->IsEmpty())
            static_cast<CXTPDockingPaneTabbedContainer*>(pSibling)->m_bMaximized = pSibling == this;
    }
    if (CXTPDockingPaneManager* pManager = GetManager())
        pManager->RecalcFrameLayout(this, FALSE);
}

void CXTPDockingPaneTabbedContainer::Restore()
{
    m_bMaximized = FALSE;
    if (CXTPDockingPaneManager* pManager = GetManager())
        pManager->RecalcFrameLayout(this, FALSE);
}

// Requires the manager's maximize button option, a splitter parent, and more than one tabbed
// element reported by that splitter's FindChildren.
BOOL CXTPDockingPaneTabbedContainer::IsMaximizable() const
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager || !pManager->m_bShowMaximizeButton || !m_pContainer || m_pContainer->GetType() != ElementSplitter)
        return FALSE;
    std::vector<CXTPDockingPaneElement*> tabbed;
    static_cast<CXTPDockingPaneSplitterContainer*>(m_pContainer)->FindChildren(ElementTabbed, tabbed);
    return tabbed.size() > 1;
}

// TRUE only when this container is not maximized and a tabbed sibling is. IsMaximizable has
// already confirmed that m_pContainer is a splitter.
BOOL CXTPDockingPaneTabbedContainer::IsOtherMaximized() const
{
    if (m_bMaximized || !IsMaximizable())
        return FALSE;
    for (CXTPDockingPaneElement* pSibling : m_pContainer->GetChildren())
    {
        if (pSibling != this && pSibling->GetType() == ElementTabbed &&
            static_cast<CXTPDockingPaneTabbedContainer*>(pSibling)->m_bMaximized)
            return TRUE;
    }
    return FALSE;
}

// Only reorders m_arrChildren; the tabs follow on the next UpdateTabs. Panes that are not children
// are ignored, and swapping a pane with itself changes nothing.
void CXTPDockingPaneTabbedContainer::SwapPanes(CXTPDockingPane* pFirst, CXTPDockingPane* pSecond)
{
    const int nFirst = IndexOfChild(pFirst);
    const int nSecond = IndexOfChild(pSecond);
    if (nFirst >= 0 && nSecond >= 0)
        std::swap(m_arrChildren[static_cast<size_t>(nFirst)], m_arrChildren[static_cast<size_t>(nSecond)]);
}

BOOL CXTPDockingPaneTabbedContainer::ContainsPane(const CXTPDockingPaneElement* pElement) const
{
    return ChildrenContain(pElement);
}

void CXTPDockingPaneTabbedContainer::FindElements(int nType, std::vector<CXTPDockingPaneElement*>& list)
{
    FindChildElements(nType, list);
}

// Hidden means the parent is an auto-hide panel.
BOOL CXTPDockingPaneTabbedContainer::IsHidden() const
{
    return m_pContainer && m_pContainer->GetType() == ElementAutoHide;
}

// An empty container keeps the base limits. While a sibling is maximized, the maximum along the
// splitter's axis drops to 0 so the splitter squeezes this one.
void CXTPDockingPaneTabbedContainer::GetMinMaxInfo(MINMAXINFO* pInfo) const
{
    CXTPDockingPaneElement::GetMinMaxInfo(pInfo);
    if (IsEmpty())
        return;
    if (IsOtherMaximized())
    {
        const BOOL bHorz = static_cast<CXTPDockingPaneSplitterContainer*>(m_pContainer)->IsHorizontal();
        (bHorz ? pInfo->ptMaxTrackSize.x : pInfo->ptMaxTrackSize.y) = 0;
    }
    else
    {
        // Otherwise the panes' ranges are intersected: the largest minimum and the smallest
        // maximum on each axis.
        BOOL bFirst = TRUE;
        for (CXTPDockingPaneElement* pChild : m_arrChildren)
        {
            MINMAXINFO pane;
            pChild->GetMinMaxInfo(&pane);
            if (bFirst)
            {
                pInfo->ptMinTrackSize = pane.ptMinTrackSize;
                pInfo->ptMaxTrackSize = pane.ptMaxTrackSize;
                bFirst = FALSE;
                continue;
            }
            pInfo->ptMinTrackSize.x = std::max(pInfo->ptMinTrackSize.x, pane.ptMinTrackSize.x);
            pInfo->ptMinTrackSize.y = std::max(pInfo->ptMinTrackSize.y, pane.ptMinTrackSize.y);
            pInfo->ptMaxTrackSize.x = std::min(pInfo->ptMaxTrackSize.x, pane.ptMaxTrackSize.x);
            pInfo->ptMaxTrackSize.y = std::min(pInfo->ptMaxTrackSize.y, pane.ptMaxTrackSize.y);
        }
    }
    CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager();
    if (!pPaint)
        return;
    // A 1000x1000 probe measures the caption and tab chrome; only the difference is used. Example:
    // a result of 980x960 adds 20 to both widths and 40 to both heights.
    CRect rc(0, 0, 1000, 1000);
    pPaint->AdjustClientRect(const_cast<CXTPDockingPaneTabbedContainer*>(this), rc, FALSE);
    pInfo->ptMinTrackSize.x += 1000 - rc.Width();
    pInfo->ptMinTrackSize.y += 1000 - rc.Height();
    pInfo->ptMaxTrackSize.x += 1000 - rc.Width();
    pInfo->ptMaxTrackSize.y += 1000 - rc.Height();
}

// Returns rc unchanged when there is no paint manager.
CRect CXTPDockingPaneTabbedContainer::GetPaneClientRect(CRect rc, BOOL bApply)
{
    if (CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager())
        pPaint->AdjustClientRect(this, rc, bApply);
    return rc;
}

// Only the selected pane is shown. Every pane, shown or hidden, is sized to rcClient.
void CXTPDockingPaneTabbedContainer::LayoutPanes(const CRect& rcClient, BOOL bWithParams)
{
    AFX_SIZEPARENTPARAMS layout = {};
    layout.hDWP = reinterpret_cast<HDWP>(1);  // a real pass: the panes move their windows
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
    {
        auto* pPane = static_cast<CXTPDockingPane*>(pChild);
        pPane->ShowWindow(pPane == m_pSelectedPane);
        pPane->OnSizeParent(m_pDockingSite, rcClient, bWithParams ? &layout : nullptr);
    }
}

// The site and rectangle are recorded even on a measuring pass (a layout with null hDWP), which
// then returns before any window is touched.
void CXTPDockingPaneTabbedContainer::OnSizeParent(CWnd* pParent, CRect rect, AFX_SIZEPARENTPARAMS* lpLayout)
{
    SetDockingSite(pParent);
    m_rcWindow = rect;
    if (lpLayout && !lpLayout->hDWP)
        return;
    if (!EnsureWindow())
        return;
    CRect rcNow;
    GetWindowRect(&rcNow);
    // The current window rectangle is converted to the parent's client coordinates so it can be
    // compared with rect. With no change and no m_bReposition flag, SetWindowPos is skipped, but
    // tabs and panes are still laid out.
    pParent->ScreenToClient(&rcNow);
    if (rcNow != rect || m_bReposition)
    {
        ::SetWindowPos(m_hWnd, HWND_TOP, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
        Invalidate(FALSE);
    }
    m_bReposition = FALSE;
    // The lock is held around the tab rebuild and the client rectangle calculation, so tab manager
    // callbacks raised there do not call the manager's RedrawPanes.
    m_nLock++;
    UpdateTabs();
    m_nLock--;
    // A floating container has no side to hide to: its pin goes.
    if (CXTPDockingPaneCaptionButton* pAutoHide = FindCaptionButton(CaptionButtonAutoHide))
        pAutoHide->m_dwState = IsHidden() ? 3 : (dynamic_cast<CXTPDockingPaneMiniWnd*>(pParent) ? 0 : 1);
    m_nLock++;
    const CRect rcClient = GetPaneClientRect(rect, TRUE);
    m_nLock--;
    LayoutPanes(rcClient, TRUE);
}

// Does nothing without a window, without a parent, or under the lock. Otherwise it rebuilds tabs
// from the last m_rcWindow, optionally re-lays the panes, repaints, and passes the request up to
// the parent.
void CXTPDockingPaneTabbedContainer::InvalidatePane(BOOL bRelayout)
{
    if (!m_hWnd || !m_pContainer || m_nLock)
        return;
    m_nLock++;
    UpdateTabs();
    const CRect rcClient = GetPaneClientRect(m_rcWindow, TRUE);
    m_nLock--;
    if (bRelayout)
        LayoutPanes(rcClient, TRUE);
    Invalidate(FALSE);
    m_pContainer->InvalidatePane(bRelayout);
}

// Focus counts as inside when the focused window is this window or a descendant, or is owned by
// one.
void CXTPDockingPaneTabbedContainer::OnFocusChanged()
{
    if (!m_hWnd || m_arrChildren.empty())
        return;
    const HWND hWndFocus = ::GetFocus();
    BOOL bInside = FALSE;
    if (hWndFocus)
    {
        bInside = hWndFocus == m_hWnd || ::IsChild(m_hWnd, hWndFocus);
        const HWND hWndOwner = ::GetWindow(hWndFocus, GW_OWNER);
        if (!bInside && hWndOwner && (hWndOwner == m_hWnd || ::IsChild(m_hWnd, hWndOwner)))
            bInside = TRUE;
    }
    CXTPDockingPaneManager* pManager = GetManager();
    // A change in activation is reported and repainted. While still active, the manager is told
    // again if its active pane differs from the current selection, for example after a tab switch.
    if (bInside != m_bActive)
    {
        m_bActive = bInside;
        if (pManager)
            pManager->SetActivePane(m_bActive, m_pSelectedPane);
        Invalidate(FALSE);
    }
    else if (m_bActive && pManager && pManager->GetActivePane() != m_pSelectedPane)
    {
        pManager->SetActivePane(TRUE, m_pSelectedPane);
    }
}

// Reparents the window only when its parent differs, and passes the site on to every pane.
void CXTPDockingPaneTabbedContainer::SetDockingSite(CWnd* pSite)
{
    m_pDockingSite = pSite;
    if (m_hWnd && pSite && ::GetParent(m_hWnd) != pSite->GetSafeHwnd())
        ::SetParent(m_hWnd, pSite->GetSafeHwnd());
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
        pChild->SetDockingSite(pSite);
}

// Joining a new container re-enables the caption; joining an auto-hide panel hides the window.
void CXTPDockingPaneTabbedContainer::OnParentContainerChanged(CXTPDockingPaneElement* pContainer)
{
    m_pDockingSite = pContainer->GetDockingSite();
    m_bShowCaption = TRUE;
    if (pContainer->GetType() == ElementAutoHide && m_hWnd)
        ShowWindow(SW_HIDE);
}

// Storing writes the count under Panes, then the selected pane, then keys Pane-1 to Pane-n. For
// example, two panes use Pane-1 and Pane-2.
BOOL CXTPDockingPaneTabbedContainer::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPDockingPaneElement::DoPropExchange(pPX);
    LONG nCount = static_cast<LONG>(m_arrChildren.size());
    if (pPX->IsStoring())
    {
        PX_Long(pPX, "Panes", nCount);
        CXTPDockingPaneElement* pSelected = m_pSelectedPane;
        PX_DockingElement(this, pPX, "Selected", pSelected, TRUE);
        for (LONG i = 0; i < nCount; i++)
        {
            CString strKey;
            strKey.Format("Pane-%d", static_cast<int>(i) + 1);
            CXTPDockingPaneElement* pChild = m_arrChildren[static_cast<size_t>(i)];
            PX_DockingElement(this, pPX, strKey, pChild, FALSE);
        }
        return TRUE;
    }
    PX_Long(pPX, "Panes", nCount);
    CXTPDockingPaneElement* pSelected = nullptr;
    PX_DockingElement(this, pPX, "Selected", pSelected, TRUE);
    for (LONG i = 0; i < nCount; i++)
    {
        CString strKey;
        strKey.Format("Pane-%d", static_cast<int>(i) + 1);
        CXTPDockingPaneElement* pChild = nullptr;
        // Loading stops with FALSE at the first entry that is not a pane or already belongs to a
        // container; panes added before it stay added.
        PX_DockingElement(this, pPX, strKey, pChild, TRUE);
        // A pane, and in one container only.
        if (!pChild || pChild->GetType() != ElementPane || pChild->GetContainer())
            return FALSE;
        AddPane(static_cast<CXTPDockingPane*>(pChild), TRUE);
    }
    // The stored selection is restored only if that pane actually ended up in this container.
    if (pSelected && pSelected->GetContainer() == this)
        SelectPane(static_cast<CXTPDockingPane*>(pSelected), TRUE, TRUE);
    return TRUE;
}

// With a clone map, each pane is cloned and the source is left intact. Without one, panes are
// moved out of the source, skipping any pane with an ignored option bit.
void CXTPDockingPaneTabbedContainer::CopyFrom(CXTPDockingPaneTabbedContainer* pSource, CXTPDockingPaneCloneMap* pMap,
                                              DWORD dwIgnoredOptions)
{
    m_bActive = FALSE;
    CXTPDockingPaneManager* pManager = GetManager();
    m_pDockingSite = pManager ? pManager->GetSite() : nullptr;
    m_pDraggedPane = nullptr;
    m_pSelectedPane = nullptr;
    m_rcWindow = pSource->m_rcWindow;
    m_szDocking = pSource->m_szDocking;
    m_bShowCaption = TRUE;
    m_nLock = 0;
    CXTPDockingPane* pSourceSelected = pSource->m_pSelectedPane;
    CXTPDockingPane* pSelect = nullptr;
    // The child list is copied first because RemovePane erases entries from the source's
    // m_arrChildren during the loop.
    const std::vector<CXTPDockingPaneElement*> panes = pSource->m_arrChildren;
    for (CXTPDockingPaneElement* pChild : panes)
    {
        auto* pPane = static_cast<CXTPDockingPane*>(pChild);
        if (pMap)
        {
            auto* pClone = static_cast<CXTPDockingPane*>(pPane->Clone(m_pLayout, pMap, 0));
            if (!pClone)
                continue;
            AddPane(pClone, TRUE);
            if (pPane == pSourceSelected)
                pSelect = pClone;
            continue;
        }
        if (pPane->GetOptions() & dwIgnoredOptions)
            continue;
        pSource->RemovePane(pPane);
        AddPane(pPane, TRUE);
        if (pPane == pSourceSelected)
            pSelect = pPane;
    }
    // Selection goes to the clone or moved counterpart of the source's selected pane, if it was
    // carried over.
    if (pSelect)
        SelectPane(pSelect, TRUE, TRUE);
}

// Created through the manager's CreateElement, so a manager can supply a subclass. Any other
// element type casts to null and nothing is cloned. The map entry for this container is added
// after its panes are copied.
CXTPDockingPaneElement* CXTPDockingPaneTabbedContainer::Clone(CXTPDockingPaneLayout* pLayout,
                                                              CXTPDockingPaneCloneMap* pMap, DWORD dwIgnoredOptions)
{
    CXTPDockingPaneManager* pManager = GetManager();
    auto* pClone = pManager ? dynamic_cast<CXTPDockingPaneTabbedContainer*>(
                                  pManager->CreateElement(ElementTabbed, pLayout))
                            : nullptr;
    if (!pClone)
        return nullptr;
    pClone->CopyFrom(this, pMap, dwIgnoredOptions);
    if (pMap)
        (*pMap)[this] = pClone;
    return pClone;
}

// The pin needs bit 1 of its state. OnSizeParent sets it to 3 when auto-hidden, 1 when docked and
// 0 in a floating frame. Unknown IDs are visible.
BOOL CXTPDockingPaneTabbedContainer::IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* pButton)
{
    switch (pButton->GetID())
    {
    case CaptionButtonAutoHide:
        return m_pSelectedPane && !(m_pSelectedPane->GetOptions() & PaneOptionNoHide) && (pButton->m_dwState & 1);
    case CaptionButtonClose:
        return m_pSelectedPane && !(m_pSelectedPane->GetOptions() & PaneOptionNoClose);
    case CaptionButtonMaximize:
        return IsMaximizable() && !m_bMaximized;
    case CaptionButtonRestore:
        return IsMaximizable() && m_bMaximized;
    case CaptionButtonMenu:
        return m_pSelectedPane && (m_pSelectedPane->GetOptions() & PaneOptionMenuButton);
    default:
        return TRUE;
    }
}

// Called before the selected pane is hidden. It copies the container's docking width (left or
// right side) or height onto every non-empty pane.
void CXTPDockingPaneTabbedContainer::FreezeSizes()
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager)
        return;
    const int nSide = pManager->GetPaneDirection(this);
    const BOOL bWidth = nSide == DockLeft || nSide == DockRight;
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
    {
        if (pChild->IsEmpty())
            continue;
        if (bWidth)
            pChild->m_szDocking.cx = m_szDocking.cx;
        else
            pChild->m_szDocking.cy = m_szDocking.cy;
    }
}

void CXTPDockingPaneTabbedContainer::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager)
        return;
    // The hold keeps this container alive while hiding or closing panes may detach it.
    CXTPDockingElementHold hold(this);
    switch (pButton->GetID())
    {
    case CaptionButtonAutoHide:
        // When already auto-hidden, the pin re-docks the whole group or only the selected pane,
        // depending on the manager flag. A nonzero NotifyAction result vetoes hiding.
        if (IsHidden())
        {
            pManager->ToggleDocking(pManager->m_bHideGroupOnButtonClick ? static_cast<CXTPDockingPaneElement*>(this)
                                                                         : m_pSelectedPane);
            break;
        }
        if (m_pSelectedPane && !pManager->NotifyAction(ActionHiding, m_pSelectedPane))
        {
            CXTPDockingPane* pPane = m_pSelectedPane;
            CXTPDockingElementHold holdPane(pPane);
            if (pManager->GetSite())
                pManager->GetSite()->SetFocus();
            FreezeSizes();
            pPane->Hide();
            pManager->NotifyAction(ActionHidden, pPane);
        }
        break;
    case CaptionButtonClose: {
        std::vector<CXTPDockingPane*> panes;
        if (pManager->m_bCloseGroupOnButtonClick)
        {
            // Group close collects the panes last-to-first into a separate list, skipping any pane
            // with PaneOptionNoClose.
            for (auto it = m_arrChildren.rbegin(); it != m_arrChildren.rend(); ++it)
            {
                auto* pPane = static_cast<CXTPDockingPane*>(*it);
                if (!(pPane->GetOptions() & PaneOptionNoClose))
                    panes.push_back(pPane);
            }
        }
        else if (m_pSelectedPane)
        {
            panes.push_back(m_pSelectedPane);
        }
        // Each pane is referenced before any closing starts and released after all of them, so
        // closing one cannot free another still in the list.
        for (CXTPDockingPane* pPane : panes)
            pPane->AddRef();
        for (CXTPDockingPane* pPane : panes)
        {
            if (!pManager->NotifyAction(ActionClosing, pPane))
            {
                pPane->Close();
                pManager->NotifyAction(ActionClosed, pPane);
            }
        }
        for (CXTPDockingPane* pPane : panes)
            pPane->Release();
        break;
    }
    case CaptionButtonMaximize:
        Maximize();
        break;
    case CaptionButtonRestore:
        Restore();
        break;
    default:
        break;
    }
}

// Focus moves first. A drag starts only if the primary button (left, or right when buttons are
// swapped) is still down, and the owner can veto it.
void CXTPDockingPaneTabbedContainer::OnCaptionLButtonDown(CPoint ptScreen)
{
    FocusSelectedPane();
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager || !(::GetAsyncKeyState(::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000))
        return;
    if (m_pSelectedPane && pManager->NotifyAction(ActionDragging, m_pSelectedPane))
        return;
    pManager->GetDockingContext()->Drag(this, ptScreen.x, ptScreen.y);
}

// No button is hit while the caption is hidden; buttons with empty rectangles are skipped.
CXTPDockingPaneCaptionButton* CXTPDockingPaneTabbedContainer::HitTestCaptionButton(CPoint pt) const
{
    if (!IsCaptionVisible())
        return nullptr;
    for (const auto& pButton : m_arrCaptionButtons)
    {
        if (!pButton->m_rcButton.IsRectEmpty() && pButton->m_rcButton.PtInRect(pt))
            return pButton.get();
    }
    return nullptr;
}

CXTPDockingPaneCaptionButton* CXTPDockingPaneTabbedContainer::FindCaptionButton(int nID) const
{
    for (const auto& pButton : m_arrCaptionButtons)
    {
        if (pButton->GetID() == nID)
            return pButton.get();
    }
    return nullptr;
}

// Falls back to focusing the container window when the selected pane has no child window;
// CheckFocus then lets the manager update activation.
void CXTPDockingPaneTabbedContainer::FocusSelectedPane()
{
    if (m_pSelectedPane && m_pSelectedPane->GetChildHandle())
        m_pSelectedPane->SetFocus();
    else if (m_hWnd)
        ::SetFocus(m_hWnd);
    if (CXTPDockingPaneManager* pManager = GetManager())
        pManager->CheckFocus();
}

// Clears the tab drag and releases capture only if this window holds it.
void CXTPDockingPaneTabbedContainer::EndTabDrag()
{
    m_pDraggedPane = nullptr;
    m_arrTabRects.clear();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// Tab manager.

void CXTPDockingPaneTabbedContainer::Reposition()
{
    // Tab manager requests are ignored under the lock; otherwise the manager redraws every pane.
    if (m_nLock)
        return;
    if (CXTPDockingPaneManager* pManager = GetManager())
        pManager->RedrawPanes();
}

CXTPTabPaintManager* CXTPDockingPaneTabbedContainer::GetPaintManager() const
{
    CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager();
    return pPaint ? pPaint->GetTabPaintManager() : nullptr;
}

void CXTPDockingPaneTabbedContainer::RedrawControl(const RECT* lpRect, BOOL)
{
    // Invalidates without erasing, and only when unlocked and a window exists.
    if (!m_nLock && m_hWnd)
        ::InvalidateRect(m_hWnd, lpRect, FALSE);
}

// A null item gives TRUE. Icons off or no icon gives FALSE. With bDraw FALSE, it only reports
// whether an icon of width szIcon.cx would be drawn.
BOOL CXTPDockingPaneTabbedContainer::DrawIcon(CDC* pDC, CPoint pt, CXTPTabManagerItem* pItem, BOOL bDraw,
                                              CSize& szIcon)
{
    if (!pItem)
        return TRUE;
    CXTPTabPaintManager* pTabPaint = GetPaintManager();
    auto* pPane = static_cast<CXTPDockingPane*>(pItem->GetData());
    CXTPImageManagerIcon* pIcon = pPane ? pPane->GetPaneIcon(szIcon.cx) : nullptr;
    if (!pTabPaint || !pTabPaint->m_bShowIcons || !pIcon)
        return FALSE;
    if (bDraw)
        pItem->DrawImage(pDC, CRect(pt.x, pt.y, pt.x + szIcon.cx, pt.y + szIcon.cy), pIcon);
    return TRUE;
}

// Messages.

LRESULT CXTPDockingPaneTabbedContainer::OnPaintMessage(WPARAM, LPARAM)
{
    CPaintDC dc(this);
    CRect rcClient;
    CWnd::GetClientRect(&rcClient);
    // The whole client area is painted through a double buffer, which is why the erase handler
    // does nothing but return TRUE.
    CXTPDoubleBufferDC memDC(dc.GetSafeHdc(), rcClient);
    if (CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager())
        pPaint->DrawPane(&memDC, this, rcClient);
    return 0;
}

LRESULT CXTPDockingPaneTabbedContainer::OnEraseBackground(WPARAM, LPARAM)
{
    return TRUE;
}

// Order: caption buttons, then the tab manager's own click, then caption drag (-2), tab selection
// with a possible tab drag, and otherwise plain focus.
LRESULT CXTPDockingPaneTabbedContainer::OnLButtonDownMessage(WPARAM, LPARAM lParam)
{
    const CPoint pt = XTPDockingPointFromLParam(lParam);
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager)
        return 0;
    CXTPDockingElementHold hold(this);
    if (CXTPDockingPaneCaptionButton* pButton = HitTestCaptionButton(pt))
    {
        FocusSelectedPane();
        if (pButton->GetID() == CaptionButtonMenu)
        {
            CRect rcButton = pButton->m_rcButton;
            ClientToScreen(&rcButton);
            DockingPaneMenuRequest request = {m_pSelectedPane, rcButton.left, rcButton.bottom, rcButton};
            // The menu button shows as pressed only while the owner handles the menu request
            // synchronously.
            pButton->m_bPressed = TRUE;
            Invalidate(FALSE);
            pManager->NotifyOwner(PaneNotifyMenu, reinterpret_cast<LPARAM>(&request));
            pButton->m_bPressed = FALSE;
            Invalidate(FALSE);
            return 0;
        }
        // m_hWnd is checked again because the click may have torn the window down, while the hold
        // keeps the object alive.
        if (pButton->Click(this, pt) && m_pSelectedPane && m_hWnd)
            OnCaptionButtonClick(pButton);
        return 0;
    }
    if (IsTabsVisible() && PerformClick(m_hWnd, pt, TRUE))
        return 0;
    const int nHit = HitTestTab(pt);
    if (nHit == -2)
    {
        if (!IsHidden())
        {
            CPoint ptScreen = pt;
            ClientToScreen(&ptScreen);
            OnCaptionLButtonDown(ptScreen);
        }
    }
    else if (nHit >= 0)
    {
        CXTPDockingPane* pPane = GetPaneAt(nHit);
        if (pPane)
        {
            // The drag veto is asked first, but the tab is selected either way. Only unvetoed
            // clicks snapshot the tab rectangles and capture the mouse.
            const BOOL bVeto = pManager->NotifyAction(ActionDragging, pPane);
            SelectPane(pPane, TRUE, FALSE);
            PerformMouseMove(m_hWnd, pt);
            if (!bVeto && m_hWnd)
            {
                m_arrTabRects.clear();
                for (CXTPTabManagerItem* pItem : GetItems())
                    m_arrTabRects.push_back(pItem->GetRect());
                m_pDraggedPane = pPane;
                ::SetCapture(m_hWnd);
            }
        }
    }
    else
    {
        FocusSelectedPane();
    }
    if (m_hWnd)
        Invalidate(FALSE);
    return 0;
}

LRESULT CXTPDockingPaneTabbedContainer::OnLButtonUpMessage(WPARAM, LPARAM)
{
    // Releasing the button ends any tab drag in progress.
    if (m_pDraggedPane)
        EndTabDrag();
    return 0;
}

LRESULT CXTPDockingPaneTabbedContainer::OnCaptureChangedMessage(WPARAM, LPARAM)
{
    // Capture is already gone here, so the drag state is cleared without calling ReleaseCapture.
    m_pDraggedPane = nullptr;
    m_arrTabRects.clear();
    return 0;
}

// During a tab drag, entering another tab's snapshot rectangle swaps the two panes. Example: tabs
// A,B,C while dragging A; entering rectangle 1 gives B,A,C, and rectangle 1 then holds A, so no
// further swap happens.
LRESULT CXTPDockingPaneTabbedContainer::OnMouseMoveMessage(WPARAM, LPARAM lParam)
{
    const CPoint pt = XTPDockingPointFromLParam(lParam);
    if (IsTabsVisible())
        PerformMouseMove(m_hWnd, pt);
    CXTPDockingPaneManager* pManager = GetManager();
    if (m_pDraggedPane && pManager)
    {
        for (size_t i = 0; i < m_arrTabRects.size(); i++)
        {
            CXTPDockingPane* pOther = GetPaneAt(static_cast<int>(i));
            if (m_arrTabRects[i].PtInRect(pt) && pOther && pOther != m_pDraggedPane)
            {
                SwapPanes(m_pDraggedPane, pOther);
                InvalidatePane(TRUE);
                return 0;
            }
        }
        // Outside every snapshot rectangle, and not on a live tab, the owner may veto detaching.
        // Otherwise the tab drag ends and the selected pane, chosen by the click that began the
        // drag, starts a docking drag.
        if (HitTestTab(pt) < 0 && !m_arrTabRects.empty())
        {
            BOOL bOverAny = FALSE;
            for (const CRect& rc : m_arrTabRects)
                bOverAny = bOverAny || rc.PtInRect(pt);
            if (!bOverAny && !pManager->NotifyAction(ActionDetaching, m_pDraggedPane))
            {
                EndTabDrag();
                CPoint ptScreen = pt;
                ClientToScreen(&ptScreen);
                if (m_pSelectedPane)
                    pManager->GetDockingContext()->Drag(m_pSelectedPane, ptScreen.x, ptScreen.y);
            }
        }
        return 0;
    }
    // Outside a tab drag, each caption button updates its hot state. Leave tracking is requested
    // once and renewed after each WM_MOUSELEAVE.
    BOOL bHot = FALSE;
    for (auto& pButton : m_arrCaptionButtons)
        bHot = pButton->OnMouseMove(pt) || bHot;
    if (!m_bTrackingLeave)
    {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
        m_bTrackingLeave = ::TrackMouseEvent(&tme);
    }
    return 0;
}

LRESULT CXTPDockingPaneTabbedContainer::OnMouseLeaveMessage(WPARAM, LPARAM)
{
    // The flag is cleared so the next move asks for leave tracking again. A move with both
    // coordinates set to -1 is then replayed to recompute hot tracking.
    m_bTrackingLeave = FALSE;
    return OnMouseMoveMessage(0, MAKELPARAM(-1, -1));
}

// Double clicks on caption or navigate buttons are ignored.
LRESULT CXTPDockingPaneTabbedContainer::OnLButtonDblClkMessage(WPARAM, LPARAM lParam)
{
    const CPoint pt = XTPDockingPointFromLParam(lParam);
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager || HitTestCaptionButton(pt) || (IsTabsVisible() && HitTestNavigateButton(pt, FALSE)))
        return 0;
    const int nHit = HitTestTab(pt);
    if (nHit == -2)
    {
        // A caption double-click toggles the whole container, except when it is auto-hidden and
        // the selected pane forbids hiding. A tab double-click toggles only that pane.
        if (IsHidden() && m_pSelectedPane && (m_pSelectedPane->GetOptions() & PaneOptionNoHide))
            return 0;
        pManager->ToggleDocking(this);
    }
    else if (nHit >= 0)
    {
        if (CXTPDockingPane* pPane = GetPaneAt(nHit))
            pManager->ToggleDocking(pPane);
    }
    return 0;
}

// A right-click on a tab selects it with full notification and relayout. Focus then moves, and the
// owner gets the container as its element base pointer.
LRESULT CXTPDockingPaneTabbedContainer::OnRButtonDownMessage(WPARAM, LPARAM lParam)
{
    const CPoint pt = XTPDockingPointFromLParam(lParam);
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager)
        return 0;
    CXTPDockingElementHold hold(this);
    const int nHit = HitTestTab(pt);
    if (nHit >= 0)
    {
        if (CXTPDockingPane* pPane = GetPaneAt(nHit))
        {
            SelectPane(pPane, TRUE, TRUE);
            pManager->RecalcFrameLayout(this, FALSE);
        }
    }
    FocusSelectedPane();
    pManager->NotifyOwner(PaneNotifyRightClick, reinterpret_cast<LPARAM>(static_cast<CXTPDockingPaneElement*>(this)));
    return 0;
}

// Over the caption gripper, with the manager option on, the size-all cursor is shown; everything
// else goes to default handling.
LRESULT CXTPDockingPaneTabbedContainer::OnSetCursorMessage(WPARAM wParam, LPARAM lParam)
{
    CXTPDockingPaneManager* pManager = GetManager();
    CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager();
    if (pManager && pPaint && pManager->m_bShowSizeCursorWhileDragging)
    {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        if (pPaint->GetCaptionGripperRect(this).PtInRect(pt))
        {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
            return TRUE;
        }
    }
    return ::DefWindowProcA(m_hWnd, WM_SETCURSOR, wParam, lParam);
}

// Uses the pane under the tab, otherwise the selected pane. Returns 0x20000 plus its help ID,
// falling back to the pane ID when the help ID is 0, and 0 when there is no pane.
LRESULT CXTPDockingPaneTabbedContainer::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    const int nHit = HitTestTab(XTPDockingPointFromLParam(lParam));
    CXTPDockingPane* pPane = nHit >= 0 ? GetPaneAt(nHit) : m_pSelectedPane;
    if (!pPane)
        return 0;
    return 0x20000 + (pPane->m_nHelpId ? pPane->m_nHelpId : pPane->GetID());
}

// With select-on-drag-over enabled, dragging over a tab selects its pane without focus or
// relayout. Always returns DROPEFFECT_NONE, so nothing is ever dropped here.
DWORD CXTPDockingPaneTabbedContainer::CDropTarget::OnDragOver(CWnd*, IDataObject*, DWORD, CPoint point)
{
    CXTPTabPaintManager* pTabPaint = m_pOwner->GetPaintManager();
    if (pTabPaint && pTabPaint->m_bSelectOnDragOver)
    {
        const int nHit = m_pOwner->HitTestTab(point);
        CXTPDockingPane* pPane = nHit >= 0 ? m_pOwner->GetPaneAt(nHit) : nullptr;
        if (pPane && pPane != m_pOwner->GetSelected())
            m_pOwner->SelectPane(pPane, FALSE, FALSE);
    }
    return DROPEFFECT_NONE;
}

// The tooltip controller sees every message before normal dispatch.
LRESULT CXTPDockingPaneTabbedContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (pManager && pManager->GetToolTipController())
        pManager->GetToolTipController()->FilterToolTipMessage(this, message, wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

// Tries the base tool hit first, then caption buttons, then tabs.
INT_PTR CXTPDockingPaneTabbedContainer::OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const
{
    const INT_PTR nHit = CWnd::OnToolHitTest(point, pTI);
    if (nHit != -1)
        return nHit;
    if (const CXTPDockingPaneCaptionButton* pButton = HitTestCaptionButton(point))
        return pButton->ToolHit(m_hWnd, pButton->m_rcButton, pTI);
    return const_cast<CXTPDockingPaneTabbedContainer*>(this)->PerformToolHitTest(m_hWnd, point, pTI);
}

// Accessibility.

BEGIN_INTERFACE_MAP(CXTPDockingPaneTabbedContainer, CWnd)
    INTERFACE_PART(CXTPDockingPaneTabbedContainer, IID_IAccessible, m_xAccessible)
    INTERFACE_PART(CXTPDockingPaneTabbedContainer, IID_IDispatch, m_xAccessible)
END_INTERFACE_MAP()

LRESULT CXTPDockingPaneTabbedContainer::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    // Only the client object is served from m_xAccessible; other requests, or a failed marshal,
    // fall back to default handling.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return Default();
    const LRESULT lResult = LresultFromObject(IID_IAccessible, wParam, &m_xAccessible);
    return SUCCEEDED(lResult) ? lResult : Default();
}

HRESULT CXTPDockingPaneTabbedContainer::GetAccessibleParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_POINTER;
    *ppdispParent = nullptr;
    return AccessibleObjectFromWindow(m_hWnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(ppdispParent));
}

// Child 1 is the selected pane's window, and children 2 onward are tab panes. Example: tab index 0
// is child 2.
HRESULT CXTPDockingPaneTabbedContainer::GetAccessibleChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = GetItemCount() + 1;
    return S_OK;
}

HRESULT CXTPDockingPaneTabbedContainer::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_POINTER;
    *ppdispChild = nullptr;
    const long nChild = GetAccessibleChildId(&varChild);
    if (nChild == 1)
    {
        // Without a selected pane window, child 1 has no object and S_FALSE is returned.
        if (!m_pSelectedPane || !m_pSelectedPane->GetChildHandle())
            return S_FALSE;
        return AccessibleObjectFromWindow(m_pSelectedPane->GetChildHandle(), static_cast<DWORD>(OBJID_WINDOW),
                                          IID_IDispatch, reinterpret_cast<void**>(ppdispChild));
    }
    CXTPDockingPane* pPane = nChild >= 2 ? GetPaneAt(static_cast<int>(nChild) - 2) : nullptr;
    if (!pPane)
        return E_INVALIDARG;
    return pPane->ExternalQueryInterface(IID_IDispatch, reinterpret_cast<void**>(ppdispChild));
}

HRESULT CXTPDockingPaneTabbedContainer::GetAccessibleName(VARIANT varChild, BSTR* pszName)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    *pszName = XTPAllocAccessibleString("XTPDockingPaneTabbedContainer");
    return S_OK;
}

HRESULT CXTPDockingPaneTabbedContainer::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    pvarRole->lVal = ROLE_SYSTEM_PAGETABLIST;
    return S_OK;
}

HRESULT CXTPDockingPaneTabbedContainer::GetAccessibleState(VARIANT varChild, VARIANT* pvarState)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF)
        return E_INVALIDARG;
    pvarState->vt = VT_I4;
    pvarState->lVal = 0;
    return S_OK;
}

HRESULT CXTPDockingPaneTabbedContainer::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth,
                                                           long* pcyHeight, VARIANT varChild)
{
    if (GetAccessibleChildId(&varChild) != CHILDID_SELF || !m_hWnd)
        return E_INVALIDARG;
    CRect rc;
    GetWindowRect(&rc);
    return XTPDockingAccessibleLocation(rc, pxLeft, pyTop, pcxWidth, pcyHeight);
}

HRESULT CXTPDockingPaneTabbedContainer::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    // The result starts empty, so a point outside the client area returns S_FALSE with VT_EMPTY.
    pvarChild->vt = VT_EMPTY;
    if (!m_hWnd)
        return S_FALSE;
    CPoint pt(xLeft, yTop);
    ScreenToClient(&pt);
    CRect rcClient;
    CWnd::GetClientRect(&rcClient);
    if (!rcClient.PtInRect(pt))
        return S_FALSE;
    // The caption is the container; a tab is its pane; elsewhere the
    // selected pane's window.
    CRect rcBelowCaption = rcClient;
    // Without a paint manager, the rectangle stays whole and the caption branch is never taken.
    if (CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager())
        pPaint->AdjustCaptionRect(this, rcBelowCaption);
    if (!rcBelowCaption.PtInRect(pt))
    {
        pvarChild->vt = VT_I4;
        pvarChild->lVal = CHILDID_SELF;
        return S_OK;
    }
    const int nTab = IsTabsVisible() ? HitTestTab(pt) : -1;
    if (CXTPDockingPane* pPane = nTab >= 0 ? GetPaneAt(nTab) : nullptr)
    {
        IDispatch* pDispatch = nullptr;
        if (FAILED(pPane->ExternalQueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch))))
            return S_FALSE;
        pvarChild->vt = VT_DISPATCH;
        pvarChild->pdispVal = pDispatch;
        return S_OK;
    }
    pvarChild->vt = VT_I4;
    pvarChild->lVal = 1;
    return S_OK;
}
