/*
 * Implements the auto-hide strip along one side of the frame and the sliding window that shows a
 * hidden pane. The panel holds tabbed containers as children and rebuilds one tab group per
 * non-empty container on each layout. It paints those groups and turns hover, clicks and drags
 * over a tab into ExpandPane. ExpandPane creates a CXTPDockingPaneAutoHideWnd, which sizes the
 * container inside itself, slides out on a timer, watches the cursor every 100 ms and slides back
 * once the cursor stays away. The panel and the window point at each other; Detach, CloseWindow
 * and ClearSlidingWindow cut those links, and extra references hold the window across
 * notifications.
 */
#include "CXTPDockingPaneAutoHidePanel.h"

#include "CXTPDockingPane.h"
#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPDockingPaneSplitterContainer.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPDoubleBufferDC.h"
#include "CXTPDrawKit.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPPropExchange.h"
#include "CXTPResourceLoader.h"
#include "CXTPSplitDragTracker.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabColorSet.h"
#include "CXTPTabPaintManager.h"
#include "XTPDockingHelpers.h"

#include <algorithm>

namespace
{
const char kPanelClass[] = "XTPDockingPaneAutoHidePanel";
// Thickness in pixels of the splitter edge on the sliding window's inner side; it is added to
// sizes and taken out of the container area.
const int kSplitterStrip = 4;
}  // namespace

// Groups.

CXTPDockingPaneAutoHideGroup::CXTPDockingPaneAutoHideGroup(CXTPDockingPaneAutoHidePanel* pPanel) : m_pPanel(pPanel)
{
    // Only the items show: the scroll buttons are hidden (the close button is already).
    for (const auto& pButton : GetNavigateButtons())
        pButton->SetMode(ButtonHidden);
}

CXTPTabPaintManager* CXTPDockingPaneAutoHideGroup::GetPaintManager() const
{
    CXTPDockingPanePaintManager* pPaint = m_pPanel->GetDockingPaintManager();
    return pPaint ? pPaint->GetAutoHidePaintManager() : nullptr;
}

void CXTPDockingPaneAutoHideGroup::RedrawControl(const RECT* lpRect, BOOL)
{
    // Groups have no window of their own, so a redraw invalidates the panel without erasing.
    if (m_pPanel->GetSafeHwnd())
        ::InvalidateRect(m_pPanel->GetSafeHwnd(), lpRect, FALSE);
}

BOOL CXTPDockingPaneAutoHideGroup::DrawIcon(CDC* pDC, CPoint pt, CXTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon)
{
    // A FALSE return means there is no icon (icons off or the pane has none); with bDraw FALSE the
    // call only answers and draws nothing.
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

int CXTPDockingPaneAutoHideGroup::GetPosition() const
{
    // Any side other than left, right or top, including bottom, maps to 0.
    switch (m_pPanel->GetSide())
    {
    case DockLeft:
        return 3;
    case DockRight:
        return 1;
    case DockTop:
        return 2;
    default:
        return 0;
    }
}

// Panel.

BEGIN_MESSAGE_MAP(CXTPDockingPaneAutoHidePanel, CWnd)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMessage)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeaveMessage)
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseHoverMessage)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMessage)
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDownMessage)
END_MESSAGE_MAP()

CXTPDockingPaneAutoHidePanel::CXTPDockingPaneAutoHidePanel(CXTPDockingPaneLayout* pLayout)
    : CXTPDockingPaneElement(ElementAutoHide, pLayout)
{
}

CXTPDockingPaneAutoHidePanel::~CXTPDockingPaneAutoHidePanel()
{
    // The pointer is cleared and the window detached before CloseWindow. That way the window
    // neither hides the container nor calls back into this panel while it is being destroyed.
    if (m_pSlidingWindow)
    {
        CXTPDockingPaneAutoHideWnd* pWnd = m_pSlidingWindow;
        m_pSlidingWindow = nullptr;
        pWnd->Detach();
        pWnd->CloseWindow();
    }
    if (m_pDropTarget)
        m_pDropTarget->Revoke();
    // The window is destroyed before the group list is cleared.
    if (m_hWnd)
        DestroyWindow();
    m_arrGroups.clear();
}

BOOL CXTPDockingPaneAutoHidePanel::Create(CWnd* pParent)
{
    // The class is registered on every call. The strip is created at zero size, and
    // RepositionPanel places it later.
    CXTPDrawKit::RegisterToolkitWindowClass(nullptr, kPanelClass, 0, nullptr);
    if (!CreateEx(0, kPanelClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                  pParent, 0))
        return FALSE;
    // The drop target is created once and registered with each new window; Create reports the
    // registration's result.
    if (!m_pDropTarget)
        m_pDropTarget = std::make_unique<CDropTarget>(this);
    return m_pDropTarget->Register(this);
}

void CXTPDockingPaneAutoHidePanel::AddContainer(CXTPDockingPaneElement* pElement)
{
    // The child is linked and given the docking site before the frame is laid out again, so the
    // new layout already includes it. The child is told of its new parent afterwards.
    m_arrChildren.push_back(pElement);
    pElement->SetParentContainer(this);
    pElement->SetDockingSite(m_pDockingSite);
    CXTPDockingPaneManager* pManager = GetManager();
    if (pManager)
        pManager->RecalcFrameLayout(this, TRUE);
    pElement->OnParentContainerChanged(this);
    // If focus sits inside the tabbed container that just moved here, focus is moved to the
    // manager's site window.
    if (pElement->GetType() == ElementTabbed && pManager && pManager->GetSite())
    {
        const HWND hWndFocus = ::GetFocus();
        const HWND hWndContainer = pElement->GetWindowHandle();
        if (hWndContainer && hWndFocus && (hWndFocus == hWndContainer || ::IsChild(hWndContainer, hWndFocus)))
            pManager->GetSite()->SetFocus();
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

void CXTPDockingPaneAutoHidePanel::RemovePane(CXTPDockingPaneElement* pElement)
{
    // Only a child this panel holds is removed. When the last one goes, the sliding window closes
    // at once, the drop target is revoked and the window destroyed; in every case the child is
    // unlinked last.
    if (!EraseChild(pElement))
        return;
    if (m_hWnd)
        Invalidate(FALSE);
    if (CXTPDockingPaneManager* pManager = GetManager())
        pManager->RecalcFrameLayout(this, TRUE);
    if (m_arrChildren.empty() && m_hWnd)
    {
        CloseSlidingWindow(FALSE);
        if (m_pDropTarget)
            m_pDropTarget->Revoke();
        m_arrGroups.clear();
        DestroyWindow();
    }
    pElement->SetParentContainer(nullptr);
}

void CXTPDockingPaneAutoHidePanel::OnChildContainerChanged(CXTPDockingPaneElement*)
{
    // A change in a child while a pane is slid out closes the sliding window, with a delayed close
    // while the manager is attaching.
    if (!m_pSlidingWindow)
        return;
    CXTPDockingPaneManager* pManager = GetManager();
    CloseSlidingWindow(pManager && pManager->IsAttaching());
}

void CXTPDockingPaneAutoHidePanel::InvalidatePane(BOOL)
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // Tabs are laid out again with a client DC before repainting, so captions, colours and
    // selection follow the panes.
    CClientDC dc(this);
    LayoutGroups(&dc, rc);
    Invalidate(FALSE);
}

BOOL CXTPDockingPaneAutoHidePanel::ContainsPane(const CXTPDockingPaneElement* pElement) const
{
    return ChildrenContain(pElement);
}

void CXTPDockingPaneAutoHidePanel::FindElements(int nType, std::vector<CXTPDockingPaneElement*>& list)
{
    FindChildElements(nType, list);
}

void CXTPDockingPaneAutoHidePanel::CopyFrom(CXTPDockingPaneAutoHidePanel* pSource, CXTPDockingPaneCloneMap* pMap)
{
    m_side = pSource->m_side;
    CXTPDockingPaneManager* pManager = GetManager();
    m_pDockingSite = pManager ? pManager->GetSite() : nullptr;
    const std::vector<CXTPDockingPaneElement*> children = pSource->m_arrChildren;
    for (CXTPDockingPaneElement* pChild : children)
    {
        // Without a clone map, empty children are skipped; with a map, every child is cloned.
        if (!pMap && pChild->IsEmpty())
            continue;
        if (CXTPDockingPaneElement* pClone = pChild->Clone(m_pLayout, pMap, 0))
            AddContainer(pClone);
    }
}

CXTPDockingPaneElement* CXTPDockingPaneAutoHidePanel::Clone(CXTPDockingPaneLayout* pLayout,
                                                            CXTPDockingPaneCloneMap* pMap, DWORD)
{
    CXTPDockingPaneManager* pManager = GetManager();
    // Copies come from the manager's factory, and dynamic_cast gives null for any other element
    // type.
    auto* pClone = pManager ? dynamic_cast<CXTPDockingPaneAutoHidePanel*>(
                                  pManager->CreateElement(ElementAutoHide, pLayout))
                            : nullptr;
    if (!pClone)
        return nullptr;
    pClone->CopyFrom(this, pMap);
    if (pMap)
        (*pMap)[this] = pClone;
    return pClone;
}

BOOL CXTPDockingPaneAutoHidePanel::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPDockingPaneElement::DoPropExchange(pPX);
    LONG nSide = m_side;
    // The side is exchanged in both directions; on load it is validated before use.
    PX_Long(pPX, "Direction", nSide);
    LONG nCount = static_cast<LONG>(m_arrChildren.size());
    // Children are stored under one-based keys: Pane-1, Pane-2, and so on.
    if (pPX->IsStoring())
    {
        PX_Long(pPX, "Panes", nCount);
        for (LONG i = 0; i < nCount; i++)
        {
            CString strKey;
            strKey.Format("Pane-%d", static_cast<int>(i) + 1);
            CXTPDockingPaneElement* pChild = m_arrChildren[static_cast<size_t>(i)];
            PX_DockingElement(this, pPX, strKey, pChild, FALSE);
        }
        return TRUE;
    }
    // Loading fails for a side outside DockLeft to DockBottom, or for a side whose layout already
    // has a panel, so each side holds at most one panel.
    if (nSide < DockLeft || nSide > DockBottom || (m_pLayout && m_pLayout->GetAutoHidePanel(nSide)))
        return FALSE;
    m_side = static_cast<DockingDirection>(nSide);
    PX_Long(pPX, "Panes", nCount);
    for (LONG i = 0; i < nCount; i++)
    {
        CString strKey;
        strKey.Format("Pane-%d", static_cast<int>(i) + 1);
        CXTPDockingPaneElement* pChild = nullptr;
        PX_DockingElement(this, pPX, strKey, pChild, TRUE);
        // Hidden groups are tabbed containers, each in one place.
        if (!pChild || pChild->GetType() != ElementTabbed || pChild->GetContainer())
            return FALSE;
        AddContainer(pChild);
    }
    // The panel registers with the layout only after all of its children have loaded.
    if (m_pLayout)
        m_pLayout->SetAutoHidePanel(m_side, this);
    return TRUE;
}

int CXTPDockingPaneAutoHidePanel::GetStripThickness() const
{
    CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager();
    if (!pPaint)
        return 0;
    CXTPTabAppearanceSet* pSet = pPaint->GetAutoHidePaintManager()->GetAppearanceSet();
    const CRect rcMargin = pSet->GetHeaderMargin();
    // The height of an item of any group of this panel.
    CXTPDockingPaneAutoHideGroup group(const_cast<CXTPDockingPaneAutoHidePanel*>(this));
    // Thickness is the item height plus the top and bottom header margins; e.g. items 22 high with
    // margins 2 and 3 give 27.
    return pSet->GetItemHeight(&group) + rcMargin.top + rcMargin.bottom;
}

void CXTPDockingPaneAutoHidePanel::RepositionPanel(CWnd* pParent, CRect* pRect, AFX_SIZEPARENTPARAMS* lpLayout)
{
    // An empty panel takes no space: its window is destroyed and pRect is left as it was.
    if (IsEmpty())
    {
        if (m_hWnd)
        {
            if (m_pDropTarget)
                m_pDropTarget->Revoke();
            DestroyWindow();
        }
        return;
    }
    // The window is created lazily. If only drop-target registration fails, the window exists and
    // layout goes on; with no window at all, no space is taken.
    if (!m_hWnd && !Create(pParent) && !m_hWnd)
        return;
    // A changed frame area closes any slid-out pane at once, because its rectangle was computed
    // from the old layout.
    if (*pRect != m_rcLast)
    {
        CloseSlidingWindow(FALSE);
        m_rcLast = *pRect;
    }
    const int nThickness = GetStripThickness();
    CRect rcStrip = *pRect;
    // The strip is cut from pRect's side and pRect shrinks by the same amount. Example: DockLeft
    // with thickness 27 on (0,0)-(800,600) gives strip (0,0)-(27,600) and leaves (27,0)-(800,600).
    switch (m_side)
    {
    case DockLeft:
        rcStrip.right = rcStrip.left + nThickness;
        pRect->left += nThickness;
        break;
    case DockRight:
        rcStrip.left = rcStrip.right - nThickness;
        pRect->right -= nThickness;
        break;
    case DockTop:
        rcStrip.bottom = rcStrip.top + nThickness;
        pRect->top += nThickness;
        break;
    default:
        rcStrip.top = rcStrip.bottom - nThickness;
        pRect->bottom -= nThickness;
        break;
    }
    {
        CClientDC dc(this);
        // Groups are laid out in the strip's own client coordinates, which do not depend on where
        // the window sits.
        LayoutGroups(&dc, CRect(0, 0, rcStrip.Width(), rcStrip.Height()));
    }
    // The window moves only on a layout pass that has a deferred-position handle; otherwise the
    // call only measures.
    if (lpLayout && lpLayout->hDWP)
    {
        MoveWindow(rcStrip, TRUE);
        Invalidate(FALSE);
    }
}

void CXTPDockingPaneAutoHidePanel::LayoutGroups(CDC* pDC, CRect rc)
{
    CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager();
    if (!pPaint)
        return;
    // The groups of the left and right strips start below a non-empty top strip, offset by its
    // thickness.
    if ((m_side == DockLeft || m_side == DockRight) && m_pLayout)
    {
        CXTPDockingPaneAutoHidePanel* pTop = m_pLayout->GetAutoHidePanel(DockTop);
        if (pTop && !pTop->IsEmpty())
            rc.top += pTop->GetStripThickness();
    }
    // Groups are rebuilt from scratch on each layout: one per non-empty child and one item per
    // pane, in order, with the container's selection carried over.
    m_arrGroups.clear();
    CXTPTabPaintManager* pTabPaint = pPaint->GetAutoHidePaintManager();
    const CRect rcMargin = pTabPaint->GetAppearanceSet()->GetHeaderMargin();
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
    {
        if (pChild->IsEmpty())
            continue;
        auto pGroup = std::make_unique<CXTPDockingPaneAutoHideGroup>(this);
        // Children are taken to be tabbed containers, which loading checks.
        auto* pContainer = static_cast<CXTPDockingPaneTabbedContainer*>(pChild);
        for (CXTPDockingPaneElement* pPaneElement : pContainer->GetChildren())
        {
            auto* pPane = static_cast<CXTPDockingPane*>(pPaneElement);
            CXTPTabManagerItem* pItem = pGroup->AddItem(pGroup->GetItemCount());
            pItem->SetData(pPane);
            pItem->SetCaption(pPane->GetTabCaption());
            pItem->SetColor(pPane->GetTabColor());
            pItem->SetEnabled((pPane->GetEnableFlags() & PaneEnableWindow) != 0);
            if (pPane == pContainer->GetSelected())
                pGroup->SetSelectedItem(pItem);
        }
        pTabPaint->LayoutTabStrip(pGroup.get(), pDC, rc);
        pGroup->SetControlRect(rc);
        // The next group starts after this group's items, both side margins and 8 pixels; e.g.
        // items 120 long with margins 2 and 2 advance by 132.
        const int nAdvance = pGroup->GetItemsLength() + rcMargin.left + rcMargin.right + 8;
        if (m_side == DockTop || m_side == DockBottom)
            rc.left += nAdvance;
        else
            rc.top += nAdvance;
        m_arrGroups.push_back(std::move(pGroup));
    }
}

void CXTPDockingPaneAutoHidePanel::PaintGroups(CDC* pDC)
{
    CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager();
    if (!pPaint)
        return;
    CRect rcClip;
    // Only groups that intersect the clip box are painted.
    pDC->GetClipBox(&rcClip);
    for (auto& pGroup : m_arrGroups)
    {
        CRect rcInter;
        if (rcInter.IntersectRect(pGroup->GetControlRect(), rcClip))
            pPaint->GetAutoHidePaintManager()->PaintTabStrip(pGroup.get(), pDC, pGroup->GetControlRect());
    }
}

LRESULT CXTPDockingPaneAutoHidePanel::OnPaintMessage(WPARAM, LPARAM)
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // Painting goes to an off-screen buffer sized to the client area; WM_ERASEBKGND returns TRUE
    // so nothing is erased beneath it.
    CXTPDoubleBufferDC memDC(dc.GetSafeHdc(), rcClient);
    CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager();
    if (!pPaint)
        return 0;
    const CXTPGradientValue& face = pPaint->GetAutoHidePaintManager()->GetColorSet()->m_clrPanelFace;
    const COLORREF clr1 = face.clrStart;
    const COLORREF clr2 = face.clrEnd;
    // Equal gradient ends give a solid fill.
    if (clr1 == clr2)
    {
        memDC.FillSolidRect(rcClient, clr1);
    }
    else
    {
        CRect rcGradient = rcClient;
        // The gradient spans the larger of the strip width and half the screen width, clipped to
        // the client area. On the right side it ends at the strip's right edge and spans the
        // larger of the parent's client width and half the screen.
        rcGradient.right = rcGradient.left + std::max(rcClient.Width(), ::GetSystemMetrics(SM_CXFULLSCREEN) / 2);
        if (m_side == DockRight && GetParent())
        {
            CRect rcFrame;
            GetParent()->GetClientRect(&rcFrame);
            rcGradient.left = rcClient.right - std::max(rcFrame.Width(), ::GetSystemMetrics(SM_CXFULLSCREEN) / 2);
            rcGradient.right = rcClient.right;
        }
        GetDrawKit()->GradientFillClipped(&memDC, &rcGradient, clr1, clr2, TRUE, &rcClient);
    }
    PaintGroups(&memDC);
    return 0;
}

LRESULT CXTPDockingPaneAutoHidePanel::OnEraseBackground(WPARAM, LPARAM)
{
    return TRUE;
}

CXTPDockingPane* CXTPDockingPaneAutoHidePanel::HitTestPane(CPoint pt) const
{
    // The first group with a tab under pt wins, and the item data is the pane set during
    // LayoutGroups.
    for (const auto& pGroup : m_arrGroups)
    {
        if (CXTPTabManagerItem* pItem = pGroup->HitTest(pt))
            return static_cast<CXTPDockingPane*>(pItem->GetData());
    }
    return nullptr;
}

LRESULT CXTPDockingPaneAutoHidePanel::OnMouseMoveMessage(WPARAM, LPARAM lParam)
{
    const CPoint pt = XTPDockingPointFromLParam(lParam);
    // Every group gets the move for hot tracking. Hover and leave are tracked only while over a
    // tab, so WM_MOUSEHOVER comes after the system hover time on a tab.
    for (auto& pGroup : m_arrGroups)
        pGroup->PerformMouseMove(m_hWnd, pt);
    if (HitTestPane(pt))
    {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_HOVER | TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&tme);
    }
    return 0;
}

LRESULT CXTPDockingPaneAutoHidePanel::OnMouseLeaveMessage(WPARAM, LPARAM)
{
    // (-1,-1) lies outside every tab, so leaving clears the hot state.
    for (auto& pGroup : m_arrGroups)
        pGroup->PerformMouseMove(m_hWnd, CPoint(-1, -1));
    return 0;
}

LRESULT CXTPDockingPaneAutoHidePanel::OnMouseHoverMessage(WPARAM, LPARAM lParam)
{
    CXTPDockingPane* pPane = HitTestPane(XTPDockingPointFromLParam(lParam));
    // Hovering expands a pane only while the top-level owner is active and the pane is not already
    // the slid-out one.
    if (!pPane || !IsTopLevelOwnerActive(m_hWnd))
        return 0;
    if (m_pSlidingWindow && m_pSlidingWindow->GetContainer() && m_pSlidingWindow->GetContainer()->GetSelected() == pPane)
        return 0;
    ExpandPane(pPane, FALSE);
    return 0;
}

LRESULT CXTPDockingPaneAutoHidePanel::OnLButtonDownMessage(WPARAM, LPARAM lParam)
{
    CXTPDockingPane* pPane = HitTestPane(XTPDockingPointFromLParam(lParam));
    if (!pPane)
        return 0;
    // Clicking the tab of the pane already slid out only focuses it; any other tab expands with
    // activation.
    if (m_pSlidingWindow && m_pSlidingWindow->GetContainer() && m_pSlidingWindow->GetContainer()->GetSelected() == pPane)
    {
        pPane->SetFocus();
        return 0;
    }
    ExpandPane(pPane, TRUE);
    return 0;
}

LRESULT CXTPDockingPaneAutoHidePanel::OnRButtonDownMessage(WPARAM, LPARAM lParam)
{
    CXTPDockingPane* pPane = HitTestPane(XTPDockingPointFromLParam(lParam));
    CXTPDockingPaneManager* pManager = GetManager();
    if (pPane && pManager)
        pManager->NotifyOwner(PaneNotifyRightClick, reinterpret_cast<LPARAM>(static_cast<CXTPDockingPaneElement*>(pPane)));
    return 0;
}

DWORD CXTPDockingPaneAutoHidePanel::CDropTarget::OnDragOver(CWnd*, IDataObject*, DWORD, CPoint point)
{
    CXTPDockingPanePaintManager* pPaint = m_pOwner->GetDockingPaintManager();
    // Dragging over a tab expands its pane without activation when the paint manager allows it.
    // The drop itself is always refused with DROPEFFECT_NONE.
    if (!pPaint || !pPaint->GetAutoHidePaintManager()->m_bSelectOnDragOver)
        return DROPEFFECT_NONE;
    CXTPDockingPane* pPane = m_pOwner->HitTestPane(point);
    CXTPDockingPaneAutoHideWnd* pWnd = m_pOwner->m_pSlidingWindow;
    if (pPane && !(pWnd && pWnd->GetContainer() && pWnd->GetContainer()->GetSelected() == pPane))
        m_pOwner->ExpandPane(pPane, FALSE);
    return DROPEFFECT_NONE;
}

void CXTPDockingPaneAutoHidePanel::ExpandPane(CXTPDockingPane* pPane, BOOL bActivate)
{
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager || !pPane)
        return;
    // The sliding windows of all sides close first. A nonzero answer to ActionExpanding then
    // cancels the expand.
    CloseAllSlidingWindows();
    if (pManager->NotifyAction(ActionExpanding, pPane))
        return;
    auto* pContainer = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pPane->GetContainer());
    // Only a tabbed container held directly by this panel can slide out.
    if (!pContainer || pContainer->GetContainer() != this)
        return;
    // The pane is selected without activation first, because the window's constructor sizes itself
    // from the selected pane.
    pContainer->SelectPane(pPane, FALSE, TRUE);
    // The window is reference counted. If creation failed, its reference is released here;
    // otherwise it ends through PostNcDestroy.
    auto* pWnd = new CXTPDockingPaneAutoHideWnd(this, pContainer);
    if (!pWnd->GetSafeHwnd())
    {
        pWnd->InternalRelease();
        return;
    }
    if (bActivate)
        pContainer->SelectPane(pPane, TRUE, FALSE);
    if (m_hWnd)
        Invalidate(FALSE);
    pManager->RecalcFrameLayout(this, FALSE);
    // The pointer is stored only after the frame layout has been recalculated.
    m_pSlidingWindow = pWnd;
}

void CXTPDockingPaneAutoHidePanel::CloseAllSlidingWindows()
{
    if (!m_pLayout)
        return;
    // Panels are looked up for sides 0 through 3, and each one found closes its window at once.
    for (int nSide = 0; nSide < 4; nSide++)
    {
        if (CXTPDockingPaneAutoHidePanel* pPanel = m_pLayout->GetAutoHidePanel(nSide))
            pPanel->CloseSlidingWindow(FALSE);
    }
}

void CXTPDockingPaneAutoHidePanel::ClearSlidingWindow(const CXTPDockingPaneAutoHideWnd* pWnd)
{
    if (m_pSlidingWindow == pWnd)
        m_pSlidingWindow = nullptr;
}

void CXTPDockingPaneAutoHidePanel::CloseSlidingWindow(BOOL bDelayed)
{
    CXTPDockingPaneAutoHideWnd* pWnd = m_pSlidingWindow;
    if (!pWnd)
        return;
    CXTPDockingPaneManager* pManager = GetManager();
    CXTPDockingPaneTabbedContainer* pContainer = pWnd->GetContainer();
    if (pContainer && pManager)
    {
        // A nonzero ActionCollapsing answer vetoes the close and leaves the window open. Otherwise
        // ActionCollapsed is sent before the window goes.
        if (pManager->NotifyAction(ActionCollapsing, pContainer->GetSelected()))
            return;
        pManager->NotifyAction(ActionCollapsed, pContainer->GetSelected());
    }
    // For a delayed close, the container is hidden and handed back to the site now. The window is
    // detached and then closed by a 50 ms timer, which the timer handler serves even after the
    // detach.
    if (bDelayed && pContainer && pManager)
    {
        if (pContainer->GetSafeHwnd())
            pContainer->ShowWindow(SW_HIDE);
        pContainer->SetDockingSite(pManager->GetSite());
        pWnd->Detach();
        pWnd->SetTimer(CXTPDockingPaneAutoHideWnd::timerClose, 50);
    }
    else
    {
        pWnd->CloseWindow();
    }
    m_pSlidingWindow = nullptr;
}

// Sliding window.

int CXTPDockingPaneAutoHideWnd::s_nAnimationIntervalMs = 16;
// With these defaults the slide takes 128 / 16 = 8 steps.
int CXTPDockingPaneAutoHideWnd::s_nAnimationDurationMs = 128;

BEGIN_MESSAGE_MAP(CXTPDockingPaneAutoHideWnd, CMiniFrameWnd)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_TIMER, OnTimerMessage)
    ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMessage)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMessage)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
END_MESSAGE_MAP()

CXTPDockingPaneAutoHideWnd::CXTPDockingPaneAutoHideWnd(CXTPDockingPaneAutoHidePanel* pPanel,
                                                       CXTPDockingPaneTabbedContainer* pContainer)
    : m_pContainer(pContainer), m_pPanel(pPanel), m_pManager(pPanel->GetManager()), m_side(pPanel->GetSide()),
      m_bVertical(pPanel->GetSide() == DockTop || pPanel->GetSide() == DockBottom)
{
    CXTPDockingPaneManager* pManager = m_pManager;
    CWnd* pSite = pManager->GetSite();
    CXTPDockingPaneElement* pTop = pManager->GetTopContainer();
    const CRect rcArea = pTop ? pTop->GetScreenRect() : CRect();

    MINMAXINFO info;
    GetPaneMinMaxInfo(&info, TRUE);
    CXTPDockingPane* pPane = GetSelectedPane();
    // The size is the selected pane's docked width (height for top and bottom) plus the splitter
    // strip, clamped to the track limits that include the strip. Example: width 200 gives 204, and
    // a maximum of 150 cuts it to 150.
    int nSize = (pPane ? (m_bVertical ? pPane->m_szDocking.cy : pPane->m_szDocking.cx) : 0) + kSplitterStrip;
    nSize = std::min(nSize, static_cast<int>(m_bVertical ? info.ptMaxTrackSize.y : info.ptMaxTrackSize.x));
    nSize = std::max(nSize, static_cast<int>(m_bVertical ? info.ptMinTrackSize.y : info.ptMinTrackSize.x));

    CRect rc = rcArea;
    // The rectangle is cut from the top container's screen area on the side MirrorDirection
    // returns, then converted to the site's client coordinates.
    switch (pManager->MirrorDirection(m_side))
    {
    case DockLeft:
        rc.right = rcArea.left + nSize;
        break;
    case DockRight:
        rc.left = rcArea.right - nSize;
        break;
    case DockTop:
        rc.bottom = rcArea.top + nSize;
        break;
    default:
        rc.top = rcArea.bottom - nSize;
        break;
    }
    pSite->ScreenToClient(&rc);
    m_rcFinal = rc;

    CRect rcBounds, rcSplitter;
    HCURSOR hCursor = nullptr;
    // A resize cursor is used only when a splitter range exists and splitters are not locked;
    // otherwise the cursor is the arrow.
    if (GetSplitterTrackBounds(&rcBounds, &rcSplitter) && !pManager->m_bLockSplitters)
        hCursor = GetResourceLoader()->LoadCursor(m_bVertical ? 9971 : 9970);
    if (!hCursor)
        hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    CString strClass;
    // The class name embeds the cursor handle, so each cursor gets its own registered class, and
    // the class cursor serves as the window's cursor.
    strClass.Format("XTPDockingPaneAutoHideWnd%p", static_cast<void*>(hCursor));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = hCursor;
    wc.lpszClassName = strClass;
    AfxRegisterClass(&wc);

    // The site's right-to-left layout is carried over to the window.
    const DWORD dwExStyle = (pSite->GetExStyle() & WS_EX_LAYOUTRTL) ? WS_EX_LAYOUTRTL : 0;
    // If creation fails, the constructor returns without a window, and ExpandPane checks the
    // handle and releases the object.
    if (!CWnd::CreateEx(dwExStyle, strClass, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, m_rcFinal, pSite, 0))
        return;

    m_nStep = 0;
    // There is at least one step (128 / 16 = 8). A single step starts no slide timer, so the first
    // frame is already the full size.
    m_nStepCount = std::max(1, s_nAnimationDurationMs / std::max(1, s_nAnimationIntervalMs));
    m_bCollapsing = FALSE;
    if (m_nStepCount > 1)
        SetTimer(timerSlideOut, static_cast<UINT>(s_nAnimationIntervalMs));
    RecalcLayout();
    // The first frame is shown at once at (0 + 1) / steps of the final size.
    AnimateStep();
    if (m_pContainer->GetSafeHwnd())
        m_pContainer->ShowWindow(SW_SHOW);
    SetTimer(timerWatch, 100);
    // The watch timer ticks every 100 ms, and the leave countdown starts full.
    m_nLeaveCountdown = kLeaveTicks;
}

CXTPDockingPane* CXTPDockingPaneAutoHideWnd::GetSelectedPane() const
{
    return m_pContainer ? m_pContainer->GetSelected() : nullptr;
}

CXTPDockingPaneManager* CXTPDockingPaneAutoHideWnd::GetManager() const
{
    return m_pManager;
}

// After Detach the window no longer touches its container or panel, so either can go first; the
// manager pointer stays.
void CXTPDockingPaneAutoHideWnd::Detach()
{
    m_pContainer = nullptr;
    m_pPanel = nullptr;
}

void CXTPDockingPaneAutoHideWnd::GetPaneMinMaxInfo(MINMAXINFO* pInfo, BOOL bAddSplitter) const
{
    *pInfo = MINMAXINFO{};
    // The defaults are a zero minimum and a 32000 maximum.
    pInfo->ptMaxTrackSize = POINT{32000, 32000};
    if (m_pContainer && GetSelectedPane())
    {
        GetSelectedPane()->GetMinMaxInfo(pInfo);
        CXTPDockingPanePaintManager* pPaint = m_pContainer->GetDockingPaintManager();
        if (pPaint)
        {
            // The container's frame is measured by adjusting a 1000 x 1000 rectangle, and whatever
            // it loses is added to both limits. Example: shrinking to 980 x 970 adds 20 and 30.
            CRect rc(0, 0, 1000, 1000);
            pPaint->AdjustClientRect(m_pContainer, rc, FALSE);
            pInfo->ptMinTrackSize.x += 1000 - rc.Width();
            pInfo->ptMinTrackSize.y += 1000 - rc.Height();
            pInfo->ptMaxTrackSize.x += 1000 - rc.Width();
            pInfo->ptMaxTrackSize.y += 1000 - rc.Height();
        }
    }
    // The splitter strip is counted only along the sliding axis.
    if (bAddSplitter)
    {
        (m_bVertical ? pInfo->ptMinTrackSize.y : pInfo->ptMinTrackSize.x) += kSplitterStrip;
        (m_bVertical ? pInfo->ptMaxTrackSize.y : pInfo->ptMaxTrackSize.x) += kSplitterStrip;
    }
}

void CXTPDockingPaneAutoHideWnd::RecalcLayout(BOOL)
{
    if (!m_pContainer || !m_hWnd)
        return;
    CRect rcWindow;
    GetClientRect(&rcWindow);
    // The container keeps its final size while the window grows, aligned to the window edge away
    // from the panel, with the strip kept on the inner edge. Example: on the left, a final width
    // of 204 in a 102-wide window gives x from -102 to 98.
    CRect rc(0, 0, m_rcFinal.Width(), m_rcFinal.Height());
    switch (m_side)
    {
    case DockLeft:
        rc.OffsetRect(rcWindow.right - rc.right, 0);
        rc.right -= kSplitterStrip;
        break;
    case DockRight:
        rc.left += kSplitterStrip;
        break;
    case DockTop:
        rc.OffsetRect(0, rcWindow.bottom - rc.bottom);
        rc.bottom -= kSplitterStrip;
        break;
    default:
        rc.top += kSplitterStrip;
        break;
    }
    AFX_SIZEPARENTPARAMS layout = {};
    // Moves are batched through a deferred-position handle. If BeginDeferWindowPos fails, the
    // pane's OnSizeParent returns without moving anything.
    layout.hDWP = ::BeginDeferWindowPos(8);
    m_pContainer->OnSizeParent(this, rc, &layout);
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);
}

void CXTPDockingPaneAutoHideWnd::AnimateStep()
{
    CRect rc = m_rcFinal;
    const int nExtent = m_bVertical ? m_rcFinal.Height() : m_rcFinal.Width();
    // The shown extent is extent * (step + 1) / steps; e.g. 204 over 8 steps gives 25, 51 and so
    // on, up to 204 at the last step.
    const int e = nExtent * (m_nStep + 1) / m_nStepCount;
    switch (m_pManager->MirrorDirection(m_side))
    {
    case DockLeft:
        rc.right = m_rcFinal.left + e;
        break;
    case DockRight:
        rc.left = m_rcFinal.right - e;
        break;
    case DockTop:
        rc.bottom = m_rcFinal.top + e;
        break;
    default:
        rc.top = m_rcFinal.bottom - e;
        break;
    }
    ::SetWindowPos(m_hWnd, HWND_TOP, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    RecalcLayout();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CXTPDockingPaneAutoHideWnd::CloseWindow()
{
    if (!m_hWnd)
        return;
    // The container is hidden and returned to the site only while it is still this window's child.
    // The window itself is destroyed later by the posted WM_CLOSE.
    ShowWindow(SW_HIDE);
    if (m_pContainer && m_pContainer->GetSafeHwnd() && ::GetParent(m_pContainer->GetSafeHwnd()) == m_hWnd)
    {
        m_pContainer->ShowWindow(SW_HIDE);
        m_pContainer->SetDockingSite(m_pManager->GetSite());
    }
    m_pContainer = nullptr;
    // The panel may be gone by the time WM_CLOSE arrives.
    if (m_pPanel)
        m_pPanel->ClearSlidingWindow(this);
    m_pPanel = nullptr;
    PostMessage(WM_CLOSE);
}

// This drops the reference taken at creation; other holders keep the object alive until they
// release theirs.
void CXTPDockingPaneAutoHideWnd::PostNcDestroy()
{
    if (m_pPanel)
        m_pPanel->ClearSlidingWindow(this);
    m_pPanel = nullptr;
    InternalRelease();
}

LRESULT CXTPDockingPaneAutoHideWnd::OnEraseBackground(WPARAM, LPARAM)
{
    return TRUE;
}

LRESULT CXTPDockingPaneAutoHideWnd::OnPaintMessage(WPARAM, LPARAM)
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CXTPDockingPanePaintManager* pPaint = m_pManager->GetPaintManager();
    dc.FillSolidRect(rc, pPaint->GetColor(51));
    // The inner edge gets two one-pixel lines on the left and top sides, and one line one pixel in
    // on the right and bottom sides.
    switch (m_side)
    {
    case DockLeft:
        dc.FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), pPaint->GetColor(18));
        dc.FillSolidRect(rc.right - 2, rc.top, 1, rc.Height(), pPaint->GetColor(16));
        break;
    case DockRight:
        dc.FillSolidRect(rc.left + 1, rc.top, 1, rc.Height(), pPaint->GetColor(20));
        break;
    case DockTop:
        dc.FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, pPaint->GetColor(18));
        dc.FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, pPaint->GetColor(16));
        break;
    default:
        dc.FillSolidRect(rc.left, rc.top + 1, rc.Width(), 1, pPaint->GetColor(20));
        break;
    }
    return 0;
}

void CXTPDockingPaneAutoHideWnd::OnWatchTick()
{
    // No collapse checks run while the splitter is being dragged.
    if (m_bTracking)
        return;
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect rcWindow, rcPanel;
    GetWindowRect(&rcWindow);
    if (m_pPanel && m_pPanel->GetSafeHwnd())
        m_pPanel->GetWindowRect(&rcPanel);
    // The pane counts as in use while its container is active or the cursor is over the sliding
    // window or the panel strip.
    const BOOL bInside = (m_pContainer && m_pContainer->IsActive()) || rcWindow.PtInRect(pt) || rcPanel.PtInRect(pt);
    if (bInside)
    {
        // Coming back cancels a collapse in progress and slides out again from the current step.
        m_nLeaveCountdown = kLeaveTicks;
        if (m_bCollapsing)
        {
            m_bCollapsing = FALSE;
            KillTimer(timerSlideBack);
            SetTimer(timerSlideOut, static_cast<UINT>(s_nAnimationIntervalMs));
        }
        return;
    }
    if (m_bCollapsing)
        return;
    // Collapse starts only after kLeaveTicks watch ticks in a row with the cursor outside.
    if (m_nLeaveCountdown > 0)
        m_nLeaveCountdown--;
    if (m_nLeaveCountdown > 0)
        return;
    // The extra reference holds the window across the notification. A veto restarts the countdown;
    // otherwise the slide-back starts if the window still exists.
    InternalAddRef();
    if (m_pManager->NotifyAction(ActionCollapsing, GetSelectedPane()))
    {
        m_nLeaveCountdown = kLeaveTicks;
    }
    else if (m_hWnd)
    {
        m_bCollapsing = TRUE;
        SetTimer(timerSlideBack, static_cast<UINT>(s_nAnimationIntervalMs));
    }
    InternalRelease();
}

LRESULT CXTPDockingPaneAutoHideWnd::OnTimerMessage(WPARAM wParam, LPARAM)
{
    // timerClose is handled before the link check, because a delayed close detaches the window
    // first.
    if (wParam == timerClose)
    {
        KillTimer(timerClose);
        CloseWindow();
        return 0;
    }
    // All other timers act only while this window is still its panel's sliding window and has a
    // container.
    if (!m_pContainer || !m_pPanel || m_pPanel->GetSlidingWindow() != this)
        return 0;
    switch (wParam)
    {
    case timerWatch:
        OnWatchTick();
        break;
    case timerSlideOut:
        if (m_bCollapsing)
            break;
        // Slide-out advances to the last step and holds it, then reports ActionExpanded once.
        if (++m_nStep < m_nStepCount)
        {
            AnimateStep();
            break;
        }
        m_nStep = m_nStepCount - 1;
        KillTimer(timerSlideOut);
        m_pManager->NotifyAction(ActionExpanded, GetSelectedPane());
        break;
    case timerSlideBack:
        if (!m_bCollapsing)
            break;
        // Slide-back steps down; going below step 0 reports ActionCollapsed and closes the window
        // under an extra reference.
        if (--m_nStep >= 0)
        {
            AnimateStep();
            break;
        }
        m_bCollapsing = FALSE;
        KillTimer(timerSlideBack);
        InternalAddRef();
        m_pManager->NotifyAction(ActionCollapsed, GetSelectedPane());
        CloseWindow();
        InternalRelease();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CXTPDockingPaneAutoHideWnd::OnMouseMoveMessage(WPARAM, LPARAM)
{
    // While collapsing, mouse movement over the window rechecks at once, so coming back stops the
    // slide without waiting for a tick.
    if (m_bCollapsing)
        OnWatchTick();
    return 0;
}

BOOL CXTPDockingPaneAutoHideWnd::GetSplitterTrackBounds(CRect* pBounds, CRect* pSplitter) const
{
    CXTPDockingPaneElement* pTop = m_pManager->GetTopContainer();
    if (!pTop)
        return FALSE;
    const CRect rcArea = pTop->GetScreenRect();
    // On the far side of the area, the manager's splitter minimum plus the strip is always left
    // free.
    const int m = m_pManager->m_nSplitterMinimum + kSplitterStrip;
    MINMAXINFO info;
    GetPaneMinMaxInfo(&info, m_side == DockRight || m_side == DockBottom);
    CRect rcWindow;
    if (m_hWnd)
        GetWindowRect(&rcWindow);
    else
        rcWindow = m_rcFinal;
    *pBounds = rcArea;
    *pSplitter = rcWindow;
    // Example on the left: an area from 0 to 1000 with minimum 100, m of 24 and maximum 600 gives
    // bounds 100 to 600. The splitter is the window's inner 4-pixel edge, and an empty range
    // returns FALSE.
    switch (m_side)
    {
    case DockLeft:
        pBounds->left += std::max(static_cast<int>(info.ptMinTrackSize.x), m);
        pBounds->right -= m;
        pBounds->right = std::min(pBounds->right, static_cast<LONG>(rcArea.left + info.ptMaxTrackSize.x));
        pSplitter->left = pSplitter->right - kSplitterStrip;
        return pBounds->left < pBounds->right;
    case DockRight:
        pBounds->left += m;
        pBounds->right -= std::max(static_cast<int>(info.ptMinTrackSize.x), m);
        pBounds->left = std::max(pBounds->left, static_cast<LONG>(rcArea.right - info.ptMaxTrackSize.x));
        pSplitter->right = pSplitter->left + kSplitterStrip;
        return pBounds->left < pBounds->right;
    case DockTop:
        pBounds->top += std::max(static_cast<int>(info.ptMinTrackSize.y), m);
        pBounds->bottom -= m;
        pBounds->bottom = std::min(pBounds->bottom, static_cast<LONG>(rcArea.top + info.ptMaxTrackSize.y));
        pSplitter->top = pSplitter->bottom - kSplitterStrip;
        return pBounds->top < pBounds->bottom;
    default:
        pBounds->top += m;
        pBounds->bottom -= std::max(static_cast<int>(info.ptMinTrackSize.y), m);
        pBounds->top = std::max(pBounds->top, static_cast<LONG>(rcArea.bottom - info.ptMaxTrackSize.y));
        pSplitter->bottom = pSplitter->top + kSplitterStrip;
        return pBounds->top < pBounds->bottom;
    }
}

void CXTPDockingPaneAutoHideWnd::ApplySplitterPosition(CRect rcSplitter, CRect rcArea)
{
    // The extent runs from the area's outer edge to the dragged splitter's far edge. It is stored
    // as the pane's docked width or height, so later slides reuse it.
    CRect rc = rcSplitter;
    switch (m_pManager->MirrorDirection(m_side))
    {
    case DockLeft:
        rc.left = rcArea.left;
        break;
    case DockRight:
        rc.right = rcArea.right;
        break;
    case DockTop:
        rc.top = rcArea.top;
        break;
    default:
        rc.bottom = rcArea.bottom;
        break;
    }
    if (CXTPDockingPane* pPane = GetSelectedPane())
    {
        if (m_bVertical)
            pPane->m_szDocking.cy = rc.Height();
        else
            pPane->m_szDocking.cx = rc.Width();
    }
    m_pManager->GetSite()->ScreenToClient(&rc);
    m_rcFinal = rc;
    MoveWindow(rc, TRUE);
    RecalcLayout();
    Invalidate(FALSE);
}

LRESULT CXTPDockingPaneAutoHideWnd::OnLButtonDownMessage(WPARAM, LPARAM lParam)
{
    // Nothing is tracked with locked splitters or once the window is detached. m_bTracking pauses
    // the watch timer, and a reference holds the window during the drag.
    if (m_pManager->m_bLockSplitters || !m_pContainer)
        return 0;
    CRect rcBounds, rcSplitter;
    if (!GetSplitterTrackBounds(&rcBounds, &rcSplitter))
        return 0;
    CXTPDockingPaneElement* pTop = m_pManager->GetTopContainer();
    const CRect rcArea = pTop ? pTop->GetScreenRect() : CRect();
    CPoint pt = XTPDockingPointFromLParam(lParam);
    ClientToScreen(&pt);
    m_bTracking = TRUE;
    InternalAddRef();
    // With m_bSplitterTracking set, a tracker loop moves the splitter rectangle and applies it
    // only on success.
    if (m_pManager->m_bSplitterTracking)
    {
        CXTPSplitDragTracker tracker(FALSE);
        if (tracker.RunDragLoop(this, rcBounds, rcSplitter, pt, !m_bVertical) && m_hWnd)
            ApplySplitterPosition(rcSplitter, rcArea);
    }
    else
    {
        // The splitter follows the pointer itself, clamped into the bounds.
        XTPDockingTrackLive(m_hWnd, !m_bVertical, 0, m_bVertical ? rcBounds.top : rcBounds.left,
                            m_bVertical ? rcBounds.bottom : rcBounds.right, rcSplitter, [&]() {
                                if (m_hWnd)
                                    ApplySplitterPosition(rcSplitter, rcArea);
                            });
    }
    m_bTracking = FALSE;
    InternalRelease();
    return 0;
}
