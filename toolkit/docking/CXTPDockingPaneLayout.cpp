/*
 * Holds one docking arrangement: a tree of elements under a top splitter that contains the client
 * element, a holder record per pane, a flat element list, four auto-hide panels and four
 * client-margin bars. The constructor builds the smallest tree, the client inside the top
 * splitter. HidePane moves elements into auto-hide panels, Compact removes elements that have
 * become empty or redundant, and OnSizeParent lays everything out inside the site rectangle. Save
 * numbers the elements and writes a Summary section plus one Pane-N section each. Load reads that
 * shape in two passes, creating every element before any section is read, then checks the top and
 * client. CreateWindows and ParkPaneWindows move panes between a live and a windowless layout.
 */
#include "CXTPDockingPaneLayout.h"

#include "CArchive.h"
#include "CException.h"
#include "CXTPDockingPane.h"
#include "CXTPDockingPaneAutoHidePanel.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPDockingPaneMiniWnd.h"
#include "CXTPDockingPaneSplitterContainer.h"
#include "CXTPDockingPaneTabbedContainer.h"
#include "CXTPPropExchange.h"
#include "CXTPPropExchangeArchive.h"

#include <algorithm>

CXTPDockingPaneLayout::CXTPDockingPaneLayout(CXTPDockingPaneManager* pManager) : m_pManager(pManager)
{
    // If either creation fails, the layout has no top or no client and IsLayoutValid reports
    // FALSE.
    m_pClient = pManager->CreateElement(ElementClient, this);
    m_pTopContainer =
        dynamic_cast<CXTPDockingPaneSplitterContainer*>(pManager->CreateElement(ElementSplitter, this));
    if (m_pTopContainer && m_pClient)
        m_pTopContainer->Init(m_pClient, TRUE, pManager->GetSite());
}

CXTPDockingPaneLayout::~CXTPDockingPaneLayout()
{
    Clear();
}

void CXTPDockingPaneLayout::Clear()
{
    // These pointers own no reference; the element list holds one. They are nulled before that
    // list is released.
    m_pTopContainer = nullptr;
    m_pClient = nullptr;
    // Panels first: an open sliding window refers to a container of theirs.
    for (CXTPDockingPaneAutoHidePanel*& pPanel : m_arrPanels)
    {
        // Sliding windows are closed without animation before the elements they show are released.
        if (pPanel)
            pPanel->CloseSlidingWindow(FALSE);
        pPanel = nullptr;
    }
    // Elements are released from the back, the reverse of the order in which they were added.
    while (!m_arrElements.empty())
    {
        CXTPDockingPaneElement* pElement = m_arrElements.back();
        m_arrElements.pop_back();
        pElement->Release();
    }
    // Pane records hold no references, so clearing them releases nothing.
    m_arrPanes.clear();
    for (auto& pBar : m_arrMarginBars)
        pBar.reset();
}

BOOL CXTPDockingPaneLayout::IsLayoutValid() const
{
    return m_pTopContainer && m_pClient && m_pClient->GetType() == ElementClient && m_pManager;
}

CXTPDockingPaneAutoHidePanel* CXTPDockingPaneLayout::GetAutoHidePanel(int nSide) const
{
    // Sides 0 to 3 index the panels; any other side gets null here and is ignored by
    // SetAutoHidePanel.
    return nSide >= 0 && nSide < 4 ? m_arrPanels[nSide] : nullptr;
}

void CXTPDockingPaneLayout::SetAutoHidePanel(int nSide, CXTPDockingPaneAutoHidePanel* pPanel)
{
    if (nSide >= 0 && nSide < 4)
        m_arrPanels[nSide] = pPanel;
}

DockingPaneInfo* CXTPDockingPaneLayout::FindPaneInfo(const CXTPDockingPane* pPane)
{
    for (DockingPaneInfo& info : m_arrPanes)
    {
        if (info.pPane == pPane)
            return &info;
    }
    return nullptr;
}

// Climbs from the element until one level decides: a floating frame gives DockFloating, an
// auto-hide panel gives its side, and the splitter that holds the client gives the element's side
// of the client. Example: a horizontal splitter with children A, X and B, where X contains the
// client, gives DockLeft for A and DockRight for B. Any other case gives -1.
int CXTPDockingPaneLayout::GetPaneDirection(const CXTPDockingPaneElement* pElement) const
{
    if (!pElement)
        return -1;
    const CXTPDockingPaneElement* pLevel = pElement;
    while (true)
    {
        if (pLevel->GetType() == ElementFloating)
            return DockFloating;
        const CXTPDockingPaneElement* pContainer = pLevel->GetContainer();
        // Reaching the root, or starting from the client itself, leaves the direction undecided.
        if (!pContainer || pLevel == m_pClient)
            return -1;
        if (pContainer->GetType() == ElementAutoHide)
            return static_cast<const CXTPDockingPaneAutoHidePanel*>(pContainer)->GetSide();
        if (pContainer->GetType() == ElementFloating)
            return DockFloating;
        // Inner splitters that do not contain the client decide nothing and are climbed past.
        if (pContainer->GetType() == ElementSplitter && m_pClient && pContainer->ContainsPane(m_pClient))
        {
            const auto* pSplitter = static_cast<const CXTPDockingPaneSplitterContainer*>(pContainer);
            for (const CXTPDockingPaneElement* pChild : pSplitter->GetChildren())
            {
                if (pChild == pLevel)
                    return pSplitter->IsHorizontal() ? DockLeft : DockTop;
                // The first child that contains the client comes before the current level, so the
                // current level lies after the client.
                if (pChild->ContainsPane(m_pClient))
                    return pSplitter->IsHorizontal() ? DockRight : DockBottom;
            }
            return -1;
        }
        pLevel = pContainer;
    }
}

void CXTPDockingPaneLayout::HidePane(CXTPDockingPaneElement* pElement)
{
    // Any direction outside 0 to 3, including -1, puts the element into the left panel.
    int nSide = GetPaneDirection(pElement);
    if (nSide < 0 || nSide > 3)
        nSide = DockLeft;
    CXTPDockingPaneAutoHidePanel* pPanel = m_arrPanels[nSide];
    if (!pPanel)
    {
        // A panel is created only the first time something is hidden on its side.
        pPanel = dynamic_cast<CXTPDockingPaneAutoHidePanel*>(m_pManager->CreateElement(ElementAutoHide, this));
        if (!pPanel)
            return;
        pPanel->SetSide(static_cast<DockingDirection>(nSide));
        m_arrPanels[nSide] = pPanel;
    }

    std::vector<CXTPDockingPaneElement*> panes;
    pElement->FindElements(ElementPane, panes);
    if (!panes.empty())
    {
        // The docking holder of the first pane found identifies the group. If an existing tab
        // group in the panel came from the same holder, the panes join that group instead of
        // forming a new one.
        DockingPaneInfo* pInfo = FindPaneInfo(static_cast<CXTPDockingPane*>(panes.front()));
        for (CXTPDockingPaneElement* pGroup : pPanel->GetChildren())
        {
            auto* pTabbed = dynamic_cast<CXTPDockingPaneTabbedContainer*>(pGroup);
            CXTPDockingPaneElement* pFirst = pTabbed ? pTabbed->GetFirstChild() : nullptr;
            DockingPaneInfo* pGroupInfo = pFirst ? FindPaneInfo(static_cast<CXTPDockingPane*>(pFirst)) : nullptr;
            if (pInfo && pInfo->pDockingHolder && pGroupInfo && pGroupInfo->pDockingHolder == pInfo->pDockingHolder)
            {
                for (CXTPDockingPaneElement* pPane : panes)
                {
                    auto* pDockingPane = static_cast<CXTPDockingPane*>(pPane);
                    // Panes with PaneOptionNoHide keep their place; the method returns even when
                    // every pane was skipped.
                    if (pDockingPane->GetOptions() & PaneOptionNoHide)
                        continue;
                    if (CXTPDockingPaneElement* pOld = pDockingPane->GetContainer())
                        pOld->RemovePane(pDockingPane);
                    pTabbed->AddPane(pDockingPane, TRUE);
                }
                return;
            }
        }
    }

    if (pElement->GetType() == ElementTabbed)
    {
        // A tabbed container is cloned with PaneOptionNoHide passed to Clone, and the clone, not
        // the original, goes into the panel.
        if (CXTPDockingPaneElement* pClone = pElement->Clone(this, nullptr, PaneOptionNoHide))
            pPanel->AddContainer(pClone);
    }
    else if (pElement->GetType() == ElementPane)
    {
        // A single pane is taken from its container and wrapped in a new tabbed container before
        // it enters the panel.
        auto* pPane = static_cast<CXTPDockingPane*>(pElement);
        if (CXTPDockingPaneElement* pOld = pPane->GetContainer())
            pOld->RemovePane(pPane);
        auto* pTabbed = dynamic_cast<CXTPDockingPaneTabbedContainer*>(m_pManager->CreateElement(ElementTabbed, this));
        if (!pTabbed)
            return;
        pTabbed->Init(pPane, m_pManager->GetSite());
        pPanel->AddContainer(pTabbed);
    }
    else
    {
        // Any other element, such as a splitter, moves into the panel as it is.
        if (CXTPDockingPaneElement* pOld = pElement->GetContainer())
            pOld->RemovePane(pElement);
        pPanel->AddContainer(pElement);
    }
}

BOOL CXTPDockingPaneLayout::IsNeeded(const CXTPDockingPaneElement* pElement) const
{
    for (const DockingPaneInfo& info : m_arrPanes)
    {
        // A tab group is needed while any pane has it as docking holder or floating holder, or
        // currently sits in it; pLastHolder does not keep it.
        if (info.pDockingHolder == pElement || info.pFloatingHolder == pElement ||
            (info.pPane && info.pPane->GetContainer() == pElement))
            return TRUE;
    }
    return FALSE;
}

void CXTPDockingPaneLayout::ReleaseElement(CXTPDockingPaneElement* pElement)
{
    // Removes the list's entry and releases the list's reference. The only holder field cleared is
    // pLastHolder.
    auto it = std::find(m_arrElements.begin(), m_arrElements.end(), pElement);
    if (it != m_arrElements.end())
        m_arrElements.erase(it);
    for (DockingPaneInfo& info : m_arrPanes)
    {
        if (info.pLastHolder == pElement)
            info.pLastHolder = nullptr;
    }
    pElement->Release();
}

void CXTPDockingPaneLayout::Compact()
{
    // Every removal changes the list and the tree, so the scan stops and starts again until a full
    // pass removes nothing. Each pass iterates a copy of the list.
    BOOL bRemoved = TRUE;
    while (bRemoved)
    {
        bRemoved = FALSE;
        const std::vector<CXTPDockingPaneElement*> elements = m_arrElements;
        for (CXTPDockingPaneElement* pElement : elements)
        {
            const int nType = pElement->GetType();
            // A floating frame whose content has gone is released.
            if (nType == ElementFloating && !static_cast<CXTPDockingPaneMiniWnd*>(pElement)->GetTopContainer())
            {
                ReleaseElement(pElement);
                bRemoved = TRUE;
                break;
            }
            if (nType == ElementTabbed && !IsNeeded(pElement))
            {
                if (CXTPDockingPaneElement* pContainer = pElement->GetContainer())
                    pContainer->RemovePane(pElement);
                ReleaseElement(pElement);
                bRemoved = TRUE;
                break;
            }
            // An empty splitter is removed from its parent; the top container stays even when
            // empty.
            if (nType == ElementSplitter && pElement != m_pTopContainer && pElement->GetChildren().empty())
            {
                if (CXTPDockingPaneElement* pContainer = pElement->GetContainer())
                    pContainer->RemovePane(pElement);
                ReleaseElement(pElement);
                bRemoved = TRUE;
                break;
            }
            // Example: an outer splitter whose only child is S, which holds only T, ends up with T
            // as its only child, and S is released.
            if (nType == ElementSplitter && pElement->GetChildren().size() == 1)
            {
                CXTPDockingPaneElement* pChild = pElement->GetFirstChild();
                auto* pOuter = dynamic_cast<CXTPDockingPaneSplitterContainer*>(pElement->GetContainer());
                if (pOuter && pOuter->GetChildren().size() == 1)
                {
                    // The child takes this splitter's place one level up;
                    // the outer splitter keeps its own axis.
                    pElement->m_arrChildren.clear();
                    pOuter->ReplaceChild(pElement, pChild);
                    pElement->SetParentContainer(nullptr);
                    ReleaseElement(pElement);
                    bRemoved = TRUE;
                    break;
                }
            }
        }
    }
}

void CXTPDockingPaneLayout::OnSizeParent(CWnd* pParent, CRect rect, AFX_SIZEPARENTPARAMS* lpLayout)
{
    // Each auto-hide panel takes its strip from rect first, so the margin, the client and the top
    // container share what remains.
    for (CXTPDockingPaneAutoHidePanel* pPanel : m_arrPanels)
    {
        if (pPanel)
            pPanel->RepositionPanel(pParent, &rect, lpLayout);
    }
    // Example: margin 4 on rect (0,0,100,80) gives bars left (0,0,4,80), right (96,0,100,80), top
    // (4,0,96,4) and bottom (4,76,96,80), and rect becomes (4,4,96,76).
    const int m = m_pManager->m_nClientMargin;
    // Bars move only during a deferred-positioning pass. Any other pass only deflates rect so that
    // the measured size matches. A margin of 0 destroys the bars.
    if (lpLayout && lpLayout->hDWP)
    {
        if (m == 0)
        {
            for (auto& pBar : m_arrMarginBars)
                pBar.reset();
        }
        else
        {
            const CRect places[4] = {CRect(rect.left, rect.top, rect.left + m, rect.bottom),
                                     CRect(rect.right - m, rect.top, rect.right, rect.bottom),
                                     CRect(rect.left + m, rect.top, rect.right - m, rect.top + m),
                                     CRect(rect.left + m, rect.bottom - m, rect.right - m, rect.bottom)};
            for (int i = 0; i < 4; i++)
            {
                if (!m_arrMarginBars[i])
                {
                    m_arrMarginBars[i] = std::make_unique<CXTPDockingPaneSplitterWnd>();
                    // The top and bottom bars, indices 2 and 3, are created with TRUE as the
                    // second argument.
                    m_arrMarginBars[i]->Create(m_pManager, i >= 2);
                }
                // A bar whose window could not be created stays in the array and is only skipped.
                if (m_arrMarginBars[i]->GetSafeHwnd())
                {
                    m_arrMarginBars[i]->MoveWindow(places[i]);
                    m_arrMarginBars[i]->Invalidate(FALSE);
                }
            }
            rect.DeflateRect(m, m);
        }
    }
    else if (m != 0)
    {
        rect.DeflateRect(m, m);
    }
    if (m_pClient)
        m_pClient->OnSizeParent(pParent, rect, lpLayout);
    if (m_pTopContainer)
        m_pTopContainer->OnSizeParent(pParent, rect, lpLayout);
}

void CXTPDockingPaneLayout::ParkPaneWindows()
{
    for (DockingPaneInfo& info : m_arrPanes)
    {
        // Pane windows are hidden and reparented under the manager window. Destroying the old
        // containers' windows then leaves them intact, and they are available for a new layout.
        HWND hWnd = info.pPane ? info.pPane->GetChildHandle() : nullptr;
        if (!hWnd)
            continue;
        ::ShowWindow(hWnd, SW_HIDE);
        ::SetParent(hWnd, m_pManager->GetSafeHwnd());
    }
}

void CXTPDockingPaneLayout::CreateWindows()
{
    // Every element outside a floating frame first gets the site window. Elements inside frames
    // are overwritten in the next pass once their frame exists.
    for (CXTPDockingPaneElement* pElement : m_arrElements)
    {
        if (pElement->GetType() != ElementFloating)
            pElement->SetDockingSite(m_pManager->GetSite());
    }
    // The content of a floating frame is laid out in the frame's window.
    std::vector<CXTPDockingPaneMiniWnd*> frames;
    for (CXTPDockingPaneElement* pElement : m_arrElements)
    {
        auto* pFrame = dynamic_cast<CXTPDockingPaneMiniWnd*>(pElement);
        // A frame without content, or whose window could not be created, is skipped, and its
        // content keeps the site from the first pass.
        if (!pFrame || !pFrame->GetTopContainer() || !pFrame->CreateFrame(pFrame->GetElementRect()))
            continue;
        frames.push_back(pFrame);
        std::vector<CXTPDockingPaneElement*> inside;
        for (int nType : {ElementPane, ElementTabbed, ElementSplitter})
            pFrame->GetTopContainer()->FindElements(nType, inside);
        for (CXTPDockingPaneElement* pInside : inside)
            pInside->SetDockingSite(pFrame);
    }
    for (CXTPDockingPaneElement* pElement : m_arrElements)
    {
        if (pElement->GetType() == ElementTabbed && !pElement->IsEmpty())
        {
            auto* pTabbed = static_cast<CXTPDockingPaneTabbedContainer*>(pElement);
            // Only tabbed containers with panes get windows; hidden ones get theirs but keep it
            // hidden.
            pTabbed->EnsureWindow();
            if (pTabbed->IsHidden() && pTabbed->GetSafeHwnd())
                pTabbed->ShowWindow(SW_HIDE);
        }
    }
    // Splitter bars are updated after all tabbed windows exist, and frames are laid out last.
    for (CXTPDockingPaneElement* pElement : m_arrElements)
    {
        if (pElement->GetType() == ElementSplitter)
            static_cast<CXTPDockingPaneSplitterContainer*>(pElement)->UpdateSplitters();
    }
    for (CXTPDockingPaneMiniWnd* pFrame : frames)
    {
        pFrame->InvalidatePane(FALSE);
        pFrame->RecalcLayout();
    }
}

BOOL CXTPDockingPaneLayout::DoPropExchange(CXTPPropExchange* pPX)
{
    try
    {
        // Load and Save can throw from the store; the exception is caught, deleted and reported as
        // FALSE.
        return pPX->IsLoading() ? Load(pPX) : Save(pPX);
    }
    catch (CException* pException)
    {
        // A damaged or short store fails the exchange.
        pException->Delete();
        return FALSE;
    }
}

void CXTPDockingPaneLayout::Serialize(CArchive& ar)
{
    // An archive is wrapped in a property exchange so that it takes the same path as any other
    // store.
    CXTPPropExchangeArchive px(ar);
    DoPropExchange(&px);
}

BOOL CXTPDockingPaneLayout::Save(CXTPPropExchange* pPX)
{
    // Compacting first keeps empty or redundant elements out of the store.
    pPX->ClearSectionOnSave();
    Compact();
    {
        CXTPPropExchangeSection summary(pPX->GetSection("Summary"));
        // The value under "Panes" is the size of the element list, and Load reads it as the number
        // of Pane-N sections.
        LONG nCount = static_cast<LONG>(m_arrElements.size());
        PX_Long(summary, "Panes", nCount);
        summary->ExchangeSchema();
    }
    // Panes first, in pane-list order, then the other elements.
    std::vector<CXTPDockingPaneElement*> numbered;
    for (DockingPaneInfo& info : m_arrPanes)
        numbered.push_back(info.pPane);
    for (CXTPDockingPaneElement* pElement : m_arrElements)
    {
        if (pElement->GetType() != ElementPane)
            numbered.push_back(pElement);
    }
    for (size_t i = 0; i < numbered.size(); i++)
        numbered[i]->m_nPersistIndex = static_cast<int>(i) + 1;
    // Types are written in a pass of their own so that Load can create every element before
    // reading any content.
    for (size_t i = 0; i < numbered.size(); i++)
    {
        CString strSection;
        strSection.Format("Pane-%d", static_cast<int>(i) + 1);
        CXTPPropExchangeSection section(pPX->GetSection(strSection));
        LONG nType = numbered[i]->GetType();
        PX_Long(section, "Type", nType);
    }
    for (size_t i = 0; i < numbered.size(); i++)
    {
        CString strSection;
        strSection.Format("Pane-%d", static_cast<int>(i) + 1);
        CXTPPropExchangeSection section(pPX->GetSection(strSection));
        numbered[i]->DoPropExchange(section);
    }
    CXTPPropExchangeSection summary(pPX->GetSection("Summary"));
    // Top and client are stored by persist index; 0 stands for a missing one.
    LONG nTop = m_pTopContainer ? m_pTopContainer->m_nPersistIndex : 0;
    LONG nClient = m_pClient ? m_pClient->m_nPersistIndex : 0;
    PX_Long(summary, "TopContainer", nTop);
    PX_Long(summary, "Client", nClient);
    return TRUE;
}

BOOL CXTPDockingPaneLayout::Load(CXTPPropExchange* pPX)
{
    if (!pPX->OnBeforeExchange())
        return FALSE;
    // Clear drops the client and splitter made by the constructor, since both are read back from
    // the store.
    Clear();
    LONG nCount = 0;
    {
        CXTPPropExchangeSection summary(pPX->GetSection("Summary"));
        PX_Long(summary, "Panes", nCount);
        // A valid layout needs at least a top splitter and a distinct client, so a count of 0 or 1
        // fails.
        if (nCount <= 1)
            return FALSE;
        summary->ExchangeSchema();
    }
    // Each element needs a section and a type; a count beyond what the store
    // could hold is damage rather than a reason to make that many objects.
    const LONG kMaxElements = 100000;
    if (nCount > kMaxElements)
        return FALSE;
    // Index 0 stays null, so the persist indices 1 to nCount index the map directly.
    CXTPDockingPaneNumberMap map(static_cast<size_t>(nCount) + 1, nullptr);
    for (LONG i = 1; i <= nCount; i++)
    {
        CString strSection;
        strSection.Format("Pane-%d", static_cast<int>(i));
        CXTPPropExchangeSection section(pPX->GetSection(strSection));
        LONG nType = -1;
        // A missing Type reads as -1 and fails the range check.
        PX_Long(section, "Type", nType, -1);
        if (nType < ElementPane || nType > ElementAutoHide)
            return FALSE;
        CXTPDockingPaneElement* pElement = m_pManager->CreateElement(static_cast<int>(nType), this);
        if (!pElement)
            return FALSE;
        pElement->m_nPersistIndex = static_cast<int>(i);
        map[static_cast<size_t>(i)] = pElement;
    }
    // The map goes on each section, so an element's exchange can turn stored indices into the
    // elements created in the first pass.
    for (LONG i = 1; i <= nCount; i++)
    {
        CString strSection;
        strSection.Format("Pane-%d", static_cast<int>(i));
        CXTPPropExchangeSection section(pPX->GetSection(strSection));
        section->SetParam(&map);
        if (!map[static_cast<size_t>(i)]->DoPropExchange(section))
            return FALSE;
    }
    CXTPPropExchangeSection summary(pPX->GetSection("Summary"));
    summary->SetParam(&map);
    CXTPDockingPaneElement* pTop = nullptr;
    CXTPDockingPaneElement* pClient = nullptr;
    // The top is looked up by its stored index through the map attached to the Summary section.
    PX_DockingElement(nullptr, summary, "TopContainer", pTop, FALSE);
    if (!pTop)
        return FALSE;
    PX_DockingElement(nullptr, summary, "Client", pClient, FALSE);
    // The top is a splitter of its own; the client is the one client
    // element and lies below the top.
    if (pTop->GetType() != ElementSplitter || pTop->GetContainer() || !pClient || pClient->GetType() != ElementClient ||
        !pClient->IsDescendantOf(pTop))
        return FALSE;
    // The client count runs over the whole element list, so a second client anywhere fails the
    // load.
    const auto nClients = std::count_if(m_arrElements.begin(), m_arrElements.end(),
                                        [](const CXTPDockingPaneElement* p) { return p->GetType() == ElementClient; });
    if (nClients != 1)
        return FALSE;
    // These are set only after every check passes; a failed load leaves them null from Clear, so
    // IsLayoutValid reports FALSE.
    m_pTopContainer = static_cast<CXTPDockingPaneSplitterContainer*>(pTop);
    m_pClient = pClient;
    return TRUE;
}
