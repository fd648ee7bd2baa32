/*
 * Keeps an ordered list of docking elements laid side by side (horizontal) or stacked (vertical),
 * and one splitter bar window between each pair of neighbouring non-empty children. Structural
 * edits (Init, AddChild, ReplaceChild, RemovePane) rebuild the bars and notify the parent
 * container, and layout requests flow down through OnSizeParent, which shares the axis length
 * among children by their docking sizes and min/max limits. A press on a bar measures how far it
 * may move (GetTrackLimits), freezes the current sizes into m_szDocking, then moves the bar either
 * with an outline drag loop or live, and writes the new sizes of the two neighbours. m_bInLayout
 * guards layout against re-entry and also stops bars from being rebuilt mid-layout.
 */
#include "CXTPDockingPaneSplitterContainer.h"

#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPDrawKit.h"
#include "CXTPPropExchange.h"
#include "CXTPResourceLoader.h"
#include "CXTPSplitDragTracker.h"
#include "XTPDockingHelpers.h"
#include "XTPDockingSizes.h"

#include <algorithm>

namespace
{
const char kSplitterClass[] = "XTPDockingPaneSplitter";

// Length of rc along the split axis: width for side-by-side children, height for stacked ones.
int AxisLength(const CRect& rc, BOOL bHorizontal)
{
    return bHorizontal ? rc.Width() : rc.Height();
}
}  // namespace

CXTPDockingPaneSplitterContainer::CXTPDockingPaneSplitterContainer(CXTPDockingPaneLayout* pLayout)
    : CXTPDockingPaneElement(ElementSplitter, pLayout)
{
}

CXTPDockingPaneSplitterContainer::~CXTPDockingPaneSplitterContainer() = default;

void CXTPDockingPaneSplitterContainer::AttachChild(CXTPDockingPaneElement* pElement)
{
    // Order matters: the child needs its parent and site before the layout pass and the bar
    // rebuild, and it is told of its new parent last, once the bars and the parent's state already
    // include it.
    pElement->SetParentContainer(this);
    pElement->SetDockingSite(m_pDockingSite);
    if (CXTPDockingPaneManager* pManager = GetManager())
        pManager->RecalcFrameLayout(this, TRUE);
    UpdateSplitters();
    if (m_pContainer)
        m_pContainer->OnChildContainerChanged(this);
    pElement->OnParentContainerChanged(this);
}

void CXTPDockingPaneSplitterContainer::Init(CXTPDockingPaneElement* pChild, BOOL bHorizontal, CWnd* pSite)
{
    // A null child leaves the container untouched, orientation and site included.
    if (!pChild)
        return;
    m_bHorizontal = bHorizontal;
    m_pDockingSite = pSite;
    m_arrChildren.push_back(pChild);
    AttachChild(pChild);
    // The container starts with its only child's preferred size.
    m_szDocking = pChild->m_szDocking;
}

void CXTPDockingPaneSplitterContainer::AddChild(CXTPDockingPaneElement* pElement, CXTPDockingPaneElement* pNeighbour,
                                                BOOL bAfter)
{
    // A neighbour that is null or not a child falls back to an end. Example: children A, B, C with
    // neighbour B gives index 2 after it (between B and C) and index 1 before it; with no
    // neighbour, after means the end and before means the front.
    const int nNeighbour = pNeighbour ? IndexOfChild(pNeighbour) : -1;
    size_t nIndex = 0;
    if (bAfter)
        nIndex = nNeighbour >= 0 ? static_cast<size_t>(nNeighbour) + 1 : m_arrChildren.size();
    else
        nIndex = nNeighbour >= 0 ? static_cast<size_t>(nNeighbour) : 0;
    InsertChild(nIndex, pElement);
    AttachChild(pElement);
}

void CXTPDockingPaneSplitterContainer::ReplaceChild(CXTPDockingPaneElement* pOld, CXTPDockingPaneElement* pNew)
{
    const int nIndex = IndexOfChild(pOld);
    // Nothing happens when pOld is not a direct child.
    if (nIndex < 0)
        return;
    m_arrChildren[static_cast<size_t>(nIndex)] = pNew;
    pNew->SetParentContainer(this);
    UpdateSplitters();
    if (m_pContainer)
        m_pContainer->OnChildContainerChanged(this);
}

void CXTPDockingPaneSplitterContainer::RemovePane(CXTPDockingPaneElement* pElement)
{
    // EraseChild reports whether the element was present; a stranger causes no rebuild or
    // notification.
    if (!EraseChild(pElement))
        return;
    UpdateSplitters();
    if (CXTPDockingPaneManager* pManager = GetManager())
        pManager->RecalcFrameLayout(this, TRUE);
    if (m_pContainer)
        m_pContainer->OnChildContainerChanged(this);
    // An empty splitter asks its parent to drop it, after the parent was already told of the
    // change.
    if (m_arrChildren.empty() && m_pContainer)
        m_pContainer->RemovePane(this);
    pElement->SetParentContainer(nullptr);
}

void CXTPDockingPaneSplitterContainer::OnChildContainerChanged(CXTPDockingPaneElement*)
{
    // Change is pushed up to the parent first, then this level rebuilds its bars and recalculates
    // its own layout.
    if (m_pContainer)
        m_pContainer->OnChildContainerChanged(this);
    UpdateSplitters();
    if (CXTPDockingPaneManager* pManager = GetManager())
        pManager->RecalcFrameLayout(this, TRUE);
}

void CXTPDockingPaneSplitterContainer::OnParentContainerChanged(CXTPDockingPaneElement* pContainer)
{
    // The docking site follows the new parent's site, and every child is then told in turn so the
    // change cascades down the whole subtree.
    m_pDockingSite = pContainer->GetDockingSite();
    UpdateSplitters();
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
        pChild->OnParentContainerChanged(this);
}

BOOL CXTPDockingPaneSplitterContainer::ContainsPane(const CXTPDockingPaneElement* pElement) const
{
    return ChildrenContain(pElement);
}

void CXTPDockingPaneSplitterContainer::FindElements(int nType, std::vector<CXTPDockingPaneElement*>& list)
{
    FindChildElements(nType, list);
}

// Only direct children are checked, and empty ones are left out even when their type matches.
void CXTPDockingPaneSplitterContainer::FindChildren(int nType, std::vector<CXTPDockingPaneElement*>& list) const
{
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
    {
        if (pChild->GetType() == nType && !pChild->IsEmpty())
            list.push_back(pChild);
    }
}

void CXTPDockingPaneSplitterContainer::UpdateSplitters()
{
    // Skipped while OnSizeParent runs, so bar windows aren't destroyed while they are being
    // positioned, and in windowless layouts, which have no bars.
    if (m_bInLayout || !m_pLayout || m_pLayout->IsWindowless())
        return;
    m_arrSplitters.clear();
    // Old bars are dropped first, so a container left with fewer than two children ends with none.
    if (m_arrChildren.size() < 2)
        return;
    CXTPDockingPaneElement* pPrevious = nullptr;
    // Empty children are skipped, so a bar always joins two non-empty neighbours: for A, empty, B
    // there is a single bar between A and B.
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
    {
        if (pChild->IsEmpty())
            continue;
        if (pPrevious)
        {
            std::unique_ptr<CXTPDockingPaneSplitterWnd> pBar(CreateSplitterWindow());
            // A bar whose window can't be created is discarded here, leaving the list shorter than
            // the number of neighbour pairs.
            if (pBar->Create(this, pPrevious, pChild))
                m_arrSplitters.push_back(std::move(pBar));
        }
        pPrevious = pChild;
    }
}

void CXTPDockingPaneSplitterContainer::FreezeSizes()
{
    // Only the split-axis extent is overwritten; the cross-axis size in m_szDocking keeps its old
    // value.
    auto setAxis = [this](CSize& sz, const CRect& rc) {
        if (m_bHorizontal)
            sz.cx = rc.Width();
        else
            sz.cy = rc.Height();
    };
    // Current on-screen sizes replace the preferred ones so a following drag starts from what is
    // shown.
    setAxis(m_szDocking, m_rcWindow);
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
    {
        if (!pChild->IsEmpty())
            setAxis(pChild->m_szDocking, pChild->GetElementRect());
    }
}

void CXTPDockingPaneSplitterContainer::GetMinMaxInfo(MINMAXINFO* pInfo) const
{
    // The base values remain only when no child is non-empty; otherwise the first non-empty
    // child's limits replace them.
    CXTPDockingPaneElement::GetMinMaxInfo(pInfo);
    int nCount = 0;
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
    {
        if (pChild->IsEmpty())
            continue;
        MINMAXINFO child;
        pChild->GetMinMaxInfo(&child);
        if (nCount++ == 0)
        {
            *pInfo = child;
            continue;
        }
        // Along the axis the children's limits add up; across it the container takes the largest
        // minimum and the smallest maximum.
        LONG& minAlong = m_bHorizontal ? pInfo->ptMinTrackSize.x : pInfo->ptMinTrackSize.y;
        LONG& maxAlong = m_bHorizontal ? pInfo->ptMaxTrackSize.x : pInfo->ptMaxTrackSize.y;
        LONG& minAcross = m_bHorizontal ? pInfo->ptMinTrackSize.y : pInfo->ptMinTrackSize.x;
        LONG& maxAcross = m_bHorizontal ? pInfo->ptMaxTrackSize.y : pInfo->ptMaxTrackSize.x;
        minAlong += m_bHorizontal ? child.ptMinTrackSize.x : child.ptMinTrackSize.y;
        maxAlong += m_bHorizontal ? child.ptMaxTrackSize.x : child.ptMaxTrackSize.y;
        minAcross = std::max(minAcross, m_bHorizontal ? child.ptMinTrackSize.y : child.ptMinTrackSize.x);
        maxAcross = std::min(maxAcross, m_bHorizontal ? child.ptMaxTrackSize.y : child.ptMaxTrackSize.x);
    }
    if (nCount > 1)
    {
        CXTPDockingPanePaintManager* pPaint = GetDockingPaintManager();
        // One bar fits between each pair, 4 pixels each when no paint manager is found. Example:
        // side-by-side children with minimum widths 50 and 80, minimum heights 30 and 40, and
        // 4-pixel bars give a minimum of 134 by 40.
        const int nBars = (nCount - 1) * (pPaint ? pPaint->m_nSplitterSize : 4);
        (m_bHorizontal ? pInfo->ptMinTrackSize.x : pInfo->ptMinTrackSize.y) += nBars;
        (m_bHorizontal ? pInfo->ptMaxTrackSize.x : pInfo->ptMaxTrackSize.y) += nBars;
    }
}

void CXTPDockingPaneSplitterContainer::ShareSizes(CXTPDockingPaneManager* pManager,
                                                  const std::vector<CXTPDockingPaneElement*>& children, CRect rect,
                                                  BOOL bHorizontal, BOOL bUpdateDockingSize,
                                                  std::vector<XTPDockingSpan>& spans)
{
    // Each entry holds one child's preferred size and min/max track sizes along the axis, in the
    // order the children are given.
    const int nSplitter = pManager->GetPaintManager()->m_nSplitterSize;
    CXTPDockingPaneElement* pClient = pManager->GetClientContainer();
    std::vector<XTPDockingShareChild> share(children.size());
    bool bClientFound = false;
    for (size_t i = 0; i < children.size(); i++)
    {
        CXTPDockingPaneElement* pChild = children[i];
        MINMAXINFO info;
        pChild->GetMinMaxInfo(&info);
        share[i].nDockingSize = bHorizontal ? pChild->m_szDocking.cx : pChild->m_szDocking.cy;
        share[i].nMinTrack = bHorizontal ? info.ptMinTrackSize.x : info.ptMinTrackSize.y;
        share[i].nMaxTrack = bHorizontal ? info.ptMaxTrackSize.x : info.ptMaxTrackSize.y;
        // Only the first child holding the client container is considered. It is marked as the
        // client when the client is shown, or when its docking size is already zero.
        if (!bClientFound && pClient && pChild->ContainsPane(pClient))
        {
            bClientFound = true;
            const BOOL bClientChild = !pManager->IsClientHidden() || pChild->m_szDocking == CSize(0, 0);
            share[i].bClient = bClientChild != FALSE;
            // When sizes may be updated, the client child's preference is cleared before sharing
            // and then set from the share result below, never below zero.
            if (bClientChild && bUpdateDockingSize)
                pChild->m_szDocking = CSize(0, 0);
        }
    }
    const XTPDockingShare result = XTPShareSizes(share, AxisLength(rect, bHorizontal), nSplitter);
    if (result.nClient >= 0 && bUpdateDockingSize)
    {
        CSize& sz = children[static_cast<size_t>(result.nClient)]->m_szDocking;
        (bHorizontal ? sz.cx : sz.cy) = std::max(result.preferred[static_cast<size_t>(result.nClient)], 0);
    }
    // The spans run from the rect's leading edge to its trailing edge with splitter gaps between
    // them, one span per entry of children.
    spans = XTPPlaceChildren(result, bHorizontal ? rect.left : rect.top, bHorizontal ? rect.right : rect.bottom,
                             nSplitter);
}

void CXTPDockingPaneSplitterContainer::OnSizeParent(CWnd* pParent, CRect rect, AFX_SIZEPARENTPARAMS* lpLayout)
{
    // Site and rectangle are recorded even when there is no manager or nothing to lay out.
    m_pDockingSite = pParent;
    m_rcWindow = rect;
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager)
        return;
    std::vector<CXTPDockingPaneElement*> children;
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
    {
        if (!pChild->IsEmpty())
            children.push_back(pChild);
    }
    if (children.empty())
        return;
    CXTPDockingPaneElement* pClient = pManager->GetClientContainer();
    // A hidden client inside this splitter is given an empty rectangle before the others are
    // placed.
    if (pManager->IsClientHidden() && pClient && ContainsPane(pClient))
        pClient->OnSizeParent(pParent, CRect(), lpLayout);
    // A lone child takes the whole rectangle and no bar is positioned.
    if (children.size() == 1)
    {
        children[0]->OnSizeParent(pParent, rect, lpLayout);
        return;
    }
    // A nested call during this pass returns here; the flag also keeps UpdateSplitters from
    // rebuilding the bars meanwhile.
    if (m_bInLayout)
        return;
    m_bInLayout = TRUE;
    std::vector<XTPDockingSpan> spans;
    ShareSizes(pManager, children, rect, m_bHorizontal, TRUE, spans);
    const int nSplitter = pManager->GetPaintManager()->m_nSplitterSize;
    for (size_t i = 0; i < children.size(); i++)
    {
        CRect rcChild = rect;
        if (m_bHorizontal)
            rcChild.left = spans[i].nStart, rcChild.right = spans[i].nEnd;
        else
            rcChild.top = spans[i].nStart, rcChild.bottom = spans[i].nEnd;
        children[i]->OnSizeParent(pParent, rcChild, lpLayout);
        // Bar i belongs after child i and is moved only when lpLayout carries a deferral handle.
        // Example: side-by-side children whose first span ends at 100, with 4-pixel bars, put the
        // bar from x 100 to 104, clipped to rect.
        if (lpLayout && lpLayout->hDWP && i < m_arrSplitters.size() && i + 1 < children.size())
        {
            CRect rcBar = rect;
            if (m_bHorizontal)
                rcBar.left = spans[i].nEnd, rcBar.right = spans[i].nEnd + nSplitter;
            else
                rcBar.top = spans[i].nEnd, rcBar.bottom = spans[i].nEnd + nSplitter;
            rcBar.IntersectRect(rcBar, rect);
            CXTPDockingPaneSplitterWnd* pBar = m_arrSplitters[i].get();
            ::SetWindowPos(pBar->GetSafeHwnd(), HWND_TOP, rcBar.left, rcBar.top, rcBar.Width(), rcBar.Height(),
                           SWP_NOACTIVATE);
            pBar->Invalidate(FALSE);
        }
    }
    m_bInLayout = FALSE;
}

CRect CXTPDockingPaneSplitterContainer::GetChildPlace(CXTPDockingPaneElement* pElement,
                                                      CXTPDockingPaneElement* pNeighbour, BOOL bAfter,
                                                      CRect rect) const
{
    // Previews where pElement would land next to pNeighbour, without touching any docking size
    // (ShareSizes is called with FALSE).
    CXTPDockingPaneManager* pManager = GetManager();
    if (!pManager)
        return CRect();
    std::vector<CXTPDockingPaneElement*> children;
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
    {
        // pElement is removed from its current spot and reinserted beside the neighbour, together
        // with the other non-empty children.
        if (pChild == pElement || pChild->IsEmpty())
            continue;
        if (pChild == pNeighbour && !bAfter)
            children.push_back(pElement);
        children.push_back(pChild);
        if (pChild == pNeighbour && bAfter)
            children.push_back(pElement);
    }
    // A neighbour not found among the kept children puts the element at the end or the front, as
    // AddChild does.
    if (std::find(children.begin(), children.end(), pElement) == children.end())
        children.insert(bAfter ? children.end() : children.begin(), pElement);
    std::vector<XTPDockingSpan> spans;
    ShareSizes(pManager, children, rect, m_bHorizontal, FALSE, spans);
    const size_t nIndex = static_cast<size_t>(std::find(children.begin(), children.end(), pElement) - children.begin());
    CRect rc = rect;
    if (m_bHorizontal)
        rc.left = spans[nIndex].nStart, rc.right = spans[nIndex].nEnd;
    else
        rc.top = spans[nIndex].nStart, rc.bottom = spans[nIndex].nEnd;
    return rc;
}

BOOL CXTPDockingPaneSplitterContainer::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPDockingPaneElement::DoPropExchange(pPX);
    // Orientation is exchanged first and defaults to FALSE when loading.
    PX_Bool(pPX, "Horiz", m_bHorizontal, FALSE);
    LONG nCount = static_cast<LONG>(m_arrChildren.size());
    if (pPX->IsStoring())
    {
        // Every child is written, empty ones included, under 1-based keys "Pane-1" to "Pane-N".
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
    // A missing count loads as 0, leaving the container with no children.
    PX_Long(pPX, "Panes", nCount, 0);
    for (LONG i = 0; i < nCount; i++)
    {
        CString strKey;
        strKey.Format("Pane-%d", static_cast<int>(i) + 1);
        CXTPDockingPaneElement* pChild = nullptr;
        PX_DockingElement(this, pPX, strKey, pChild, TRUE);
        // Each element once, of a kind a splitter holds, and never one of
        // this splitter's own containers.
        if (!pChild || pChild->GetContainer() || pChild == this || IsDescendantOf(pChild))
            return FALSE;
        const int nType = pChild->GetType();
        // Loading stops at the first rejected child with FALSE; children added before it stay
        // attached.
        if (nType != ElementTabbed && nType != ElementSplitter && nType != ElementClient)
            return FALSE;
        // A null neighbour with bAfter appends, so the stored order is kept.
        AddChild(pChild, nullptr, TRUE);
    }
    return TRUE;
}

CXTPDockingPaneElement* CXTPDockingPaneSplitterContainer::Clone(CXTPDockingPaneLayout* pLayout,
                                                                CXTPDockingPaneCloneMap* pMap, DWORD)
{
    CXTPDockingPaneManager* pManager = GetManager();
    // The copy is made through the manager's factory, and a result that is not a splitter
    // container ends cloning with nullptr.
    auto* pClone = pManager ? dynamic_cast<CXTPDockingPaneSplitterContainer*>(
                                  pManager->CreateElement(ElementSplitter, pLayout))
                            : nullptr;
    if (!pClone)
        return nullptr;
    pClone->m_bHorizontal = m_bHorizontal;
    pClone->m_pDockingSite = pManager->GetSite();
    // Children are walked from a snapshot of the list taken before any child is cloned.
    const std::vector<CXTPDockingPaneElement*> children = m_arrChildren;
    for (CXTPDockingPaneElement* pChild : children)
    {
        // Empty children are left out only when no clone map is kept; children whose clone returns
        // null are dropped.
        if (!pMap && pChild->IsEmpty())
            continue;
        if (CXTPDockingPaneElement* pChildClone = pChild->Clone(pLayout, pMap, 0))
            pClone->AddChild(pChildClone, nullptr, TRUE);
    }
    pClone->m_szDocking = m_szDocking;
    pClone->m_rcWindow = m_rcWindow;
    // The map records this original for its copy so callers can find it later.
    if (pMap)
        (*pMap)[this] = pClone;
    return pClone;
}

// Splitter window.

BEGIN_MESSAGE_MAP(CXTPDockingPaneSplitterWnd, CWnd)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
    ON_MESSAGE(WM_SETCURSOR, OnSetCursorMessage)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMessage)
END_MESSAGE_MAP()

BOOL CXTPDockingPaneSplitterWnd::CreateBarWindow(CWnd* pParent)
{
    // The bar needs a parent that already has a window; it starts with a zero rectangle and is
    // placed by OnSizeParent.
    if (!pParent || !pParent->GetSafeHwnd())
        return FALSE;
    CXTPDrawKit::RegisterToolkitWindowClass(nullptr, kSplitterClass, 0, nullptr);
    return CreateEx(0, kSplitterClass, "Splitter", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                    CRect(0, 0, 0, 0), pParent, 0);
}

BOOL CXTPDockingPaneSplitterWnd::Create(CXTPDockingPaneSplitterContainer* pContainer, CXTPDockingPaneElement* pFirst,
                                        CXTPDockingPaneElement* pSecond)
{
    m_pContainer = pContainer;
    m_pFirst = pFirst;
    m_pSecond = pSecond;
    m_pManager = pContainer->GetManager();
    // Bars run across the split: children laid side by side are divided by a vertical bar, so
    // m_bHorizontalBar is FALSE.
    m_bHorizontalBar = !pContainer->IsHorizontal();
    m_hCursor = GetResourceLoader()->LoadCursor(pContainer->IsHorizontal() ? 9970 : 9971);
    return CreateBarWindow(pContainer->GetDockingSite());
}

// A bar made this way has no container or neighbours, so it draws but shows no resize cursor and
// ignores presses.
BOOL CXTPDockingPaneSplitterWnd::Create(CXTPDockingPaneManager* pManager, BOOL bHorizontalBar)
{
    m_pManager = pManager;
    m_bHorizontalBar = bHorizontalBar;
    return CreateBarWindow(pManager->GetSite());
}

LRESULT CXTPDockingPaneSplitterWnd::OnPaintMessage(WPARAM, LPARAM)
{
    CPaintDC dc(this);
    if (m_pManager && m_pManager->GetPaintManager())
        m_pManager->GetPaintManager()->DrawSplitter(&dc, this);
    return 0;
}

LRESULT CXTPDockingPaneSplitterWnd::OnEraseBackground(WPARAM, LPARAM)
{
    // Reports the background as erased, leaving the whole area to DrawSplitter in the paint
    // handler.
    return TRUE;
}

LRESULT CXTPDockingPaneSplitterWnd::OnSetCursorMessage(WPARAM wParam, LPARAM lParam)
{
    CRect rcLimit, rcUnion;
    // The resize cursor shows only when the bar can be dragged: splitters unlocked and a non-empty
    // range to move in.
    if (m_pContainer && m_pManager && !m_pManager->m_bLockSplitters && m_hCursor && GetTrackLimits(rcLimit, rcUnion))
    {
        ::SetCursor(m_hCursor);
        return TRUE;
    }
    return ::DefWindowProcA(m_hWnd, WM_SETCURSOR, wParam, lParam);
}

BOOL CXTPDockingPaneSplitterWnd::GetTrackLimits(CRect& rcLimit, CRect& rcUnion) const
{
    // Computes, in screen coordinates, the range the bar's leading edge may cover within the union
    // of its two neighbours.
    if (!m_pContainer || !m_pFirst || !m_pSecond || !m_pManager)
        return FALSE;
    const BOOL bHorz = m_pContainer->IsHorizontal();
    rcUnion.UnionRect(m_pFirst->GetScreenRect(), m_pSecond->GetScreenRect());
    MINMAXINFO first, second;
    m_pFirst->GetMinMaxInfo(&first);
    m_pSecond->GetMinMaxInfo(&second);
    const int nSplitter = m_pManager->GetPaintManager()->m_nSplitterSize;
    const int nMin = m_pManager->m_nSplitterMinimum;
    const int nUnionStart = bHorz ? rcUnion.left : rcUnion.top;
    const int nUnionEnd = bHorz ? rcUnion.right : rcUnion.bottom;
    const int nUnionLength = nUnionEnd - nUnionStart;
    const int nFirstMin = bHorz ? first.ptMinTrackSize.x : first.ptMinTrackSize.y;
    const int nSecondMin = bHorz ? second.ptMinTrackSize.x : second.ptMinTrackSize.y;
    const int nFirstMax = bHorz ? first.ptMaxTrackSize.x : first.ptMaxTrackSize.y;
    const int nSecondMax = bHorz ? second.ptMaxTrackSize.x : second.ptMaxTrackSize.y;
    // Example: side-by-side neighbours covering x 0 to 300, a manager minimum of 10, minimum
    // widths 50 and 60, and 4-pixel bars give a range from 50 to 236.
    int nStart = nUnionStart + std::max(nMin, nFirstMin);
    int nEnd = nUnionEnd - std::max(nMin, nSplitter + nSecondMin);
    // A maximum matters only when it is shorter than the union; the first child's maximum lowers
    // the end and the second's raises the start.
    if (nFirstMax < nUnionLength)
        nEnd = std::min(nEnd, nUnionStart + nFirstMax);
    if (nSecondMax < nUnionLength)
        nStart = std::max(nStart, nUnionEnd - (nSecondMax + nSplitter));
    rcLimit = rcUnion;
    if (bHorz)
        rcLimit.left = nStart, rcLimit.right = nEnd;
    else
        rcLimit.top = nStart, rcLimit.bottom = nEnd;
    // An empty or inverted range means the bar can't move.
    return nStart < nEnd;
}

void CXTPDockingPaneSplitterWnd::ApplyDrag(const CRect& rcBar, const CRect& rcUnion)
{
    if (!m_pContainer || !m_pFirst || !m_pSecond || !m_pManager)
        return;
    const bool bHorz = m_pContainer->IsHorizontal() != FALSE;
    // The two neighbours' preferred sizes along the axis are rewritten from the bar position; they
    // are current only if FreezeSizes ran first.
    LONG& nFirstSize = bHorz ? m_pFirst->m_szDocking.cx : m_pFirst->m_szDocking.cy;
    LONG& nSecondSize = bHorz ? m_pSecond->m_szDocking.cx : m_pSecond->m_szDocking.cy;
    int nFirst = nFirstSize;
    int nSecond = nSecondSize;
    XTPApplyDrag(bHorz, m_pManager->IsLayoutRTL() != FALSE, m_pManager->GetPaintManager()->m_nSplitterSize,
                 bHorz ? rcBar.left : rcBar.top, bHorz ? rcUnion.left : rcUnion.top,
                 bHorz ? rcUnion.right : rcUnion.bottom, nFirst, nSecond);
    nFirstSize = nFirst;
    nSecondSize = nSecond;
}

LRESULT CXTPDockingPaneSplitterWnd::OnLButtonDownMessage(WPARAM, LPARAM lParam)
{
    // Locked splitters or a bar without a container take no action on a press.
    if (!m_pContainer || !m_pManager || m_pManager->m_bLockSplitters)
        return 0;
    CRect rcLimit, rcUnion;
    if (!GetTrackLimits(rcLimit, rcUnion))
        return 0;
    // Sizes are frozen before tracking so ApplyDrag adjusts what is on screen, not stale
    // preferences.
    m_pContainer->FreezeSizes();
    CPoint pt = XTPDockingPointFromLParam(lParam);
    // The press point moves to screen coordinates to match the limits and the bar rectangle.
    ClientToScreen(&pt);
    if (!m_pManager->m_bSplitterTracking)
    {
        TrackLive(pt, rcLimit, rcUnion);
        return 0;
    }
    CRect rcBar;
    GetWindowRect(&rcBar);
    CXTPSplitDragTracker tracker(FALSE);
    CXTPDockingPaneManager* pManager = m_pManager;
    CXTPDockingPaneSplitterContainer* pContainer = m_pContainer;
    // The outline drag changes sizes once, on release, and then recalculates with TRUE, while live
    // tracking recalculates with FALSE at every step.
    if (tracker.RunDragLoop(this, rcLimit, rcBar, pt, pContainer->IsHorizontal()))
    {
        ApplyDrag(rcBar, rcUnion);
        pManager->RecalcFrameLayout(pContainer, TRUE);
    }
    return 0;
}

void CXTPDockingPaneSplitterWnd::TrackLive(CPoint ptScreen, const CRect& rcLimit, const CRect& rcUnion)
{
    const BOOL bHorz = m_pContainer->IsHorizontal();
    CRect rcBar;
    GetWindowRect(&rcBar);
    // Offset of the press within the bar, so the bar keeps the same position relative to the
    // cursor while it moves.
    const int nOffset = bHorz ? ptScreen.x - rcBar.left : ptScreen.y - rcBar.top;
    CXTPDockingPaneManager* pManager = m_pManager;
    CXTPDockingPaneSplitterContainer* pContainer = m_pContainer;
    XTPDockingTrackLive(m_hWnd, bHorz, nOffset, bHorz ? rcLimit.left : rcLimit.top, bHorz ? rcLimit.right : rcLimit.bottom,
                        rcBar, [&]() {
                            // At each tracking step the neighbours' sizes are recomputed and the
                            // layout redone, using the manager and container read before tracking
                            // began.
                            ApplyDrag(rcBar, rcUnion);
                            pManager->RecalcFrameLayout(pContainer, FALSE);
                        });
}
