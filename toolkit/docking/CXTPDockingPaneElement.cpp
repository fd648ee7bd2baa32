/*
 * Implements the shared base of the pane-tree nodes: registering with the layout, reaching the
 * manager and paint manager through it, storing the layout rectangle, persisting the docking size,
 * cloning, and the child-list helpers that containers use to search, test containment and insert.
 * The client container takes its emptiness and minimum size from the manager's client settings.
 * PX_DockingElement turns an element pointer into its persist number when saving, and resolves the
 * number back through the exchange's number map when loading.
 */
#include "CXTPDockingPaneElement.h"

#include "CXTPDockingPaneLayout.h"
#include "CXTPDockingPaneManager.h"
#include "CXTPDockingPanePaintManager.h"
#include "CXTPPropExchange.h"

#include <algorithm>

CXTPDockingPaneElement::CXTPDockingPaneElement(DockingPaneElementType type, CXTPDockingPaneLayout* pLayout)
    : m_type(type), m_pLayout(pLayout)
{
    if (pLayout)
    {
        // The site is taken from the manager only when the layout has one; otherwise it stays null
        // until SetDockingSite.
        if (CXTPDockingPaneManager* pManager = pLayout->GetManager())
            m_pDockingSite = pManager->GetSite();
        pLayout->AddElement(this);
    }
}

CXTPDockingPaneElement::~CXTPDockingPaneElement() = default;

CXTPDockingPaneManager* CXTPDockingPaneElement::GetManager() const
{
    return m_pLayout ? m_pLayout->GetManager() : nullptr;
}

CXTPDockingPanePaintManager* CXTPDockingPaneElement::GetDockingPaintManager() const
{
    CXTPDockingPaneManager* pManager = GetManager();
    return pManager ? pManager->GetPaintManager() : nullptr;
}

void CXTPDockingPaneElement::InvalidateElement()
{
    if (HWND hWnd = GetWindowHandle())
        ::InvalidateRect(hWnd, nullptr, FALSE);
}

void CXTPDockingPaneElement::FindElements(int nType, std::vector<CXTPDockingPaneElement*>& list)
{
    if (m_type == nType)
        list.push_back(this);
}

void CXTPDockingPaneElement::GetMinMaxInfo(MINMAXINFO* pInfo) const
{
    *pInfo = MINMAXINFO{};
    // Starting from a zeroed structure leaves no minimum; the maximum is capped at 32000 on each
    // axis.
    pInfo->ptMaxTrackSize = POINT{32000, 32000};
}

void CXTPDockingPaneElement::OnSizeParent(CWnd*, CRect rect, AFX_SIZEPARENTPARAMS* lpLayout)
{
    // The rectangle is always stored; the layout parameters, when given, receive it as their
    // remaining rectangle.
    m_rcWindow = rect;
    if (lpLayout)
        lpLayout->rect = rect;
}

void CXTPDockingPaneElement::InvalidatePane(BOOL bRelayout)
{
    // Forwards up the container chain; an element with no container ignores the request.
    if (m_pContainer)
        m_pContainer->InvalidatePane(bRelayout);
}

BOOL CXTPDockingPaneElement::DoPropExchange(CXTPPropExchange* pPX)
{
    // Copied into LONG locals because PX_Long works on LONG references; when loading, a missing
    // value reads as 0 and only then replaces m_szDocking.
    LONG cx = m_szDocking.cx;
    LONG cy = m_szDocking.cy;
    PX_Long(pPX, "DockingCX", cx, 0);
    PX_Long(pPX, "DockingCY", cy, 0);
    if (pPX->IsLoading())
        m_szDocking = CSize(cx, cy);
    return TRUE;
}

CXTPDockingPaneElement* CXTPDockingPaneElement::Clone(CXTPDockingPaneLayout* pLayout, CXTPDockingPaneCloneMap* pMap,
                                                      DWORD)
{
    CXTPDockingPaneManager* pManager = GetManager();
    // The copy comes from the manager's factory with the same type, so no manager means no clone;
    // only the docking size is copied here, and the map records old to new.
    CXTPDockingPaneElement* pClone = pManager ? pManager->CreateElement(m_type, pLayout) : nullptr;
    if (pClone)
    {
        pClone->m_szDocking = m_szDocking;
        if (pMap)
            (*pMap)[this] = pClone;
    }
    return pClone;
}

CRect CXTPDockingPaneElement::GetScreenRect() const
{
    CRect rc = m_rcWindow;
    // With no live site window the rectangle is returned in the site's client coordinates.
    if (m_pDockingSite && m_pDockingSite->GetSafeHwnd())
        m_pDockingSite->ClientToScreen(&rc);
    return rc;
}

BOOL CXTPDockingPaneElement::IsDescendantOf(const CXTPDockingPaneElement* pElement) const
{
    // The walk starts at the container, so an element is never its own descendant.
    for (const CXTPDockingPaneElement* p = m_pContainer; p; p = p->m_pContainer)
    {
        if (p == pElement)
            return TRUE;
    }
    return FALSE;
}

void CXTPDockingPaneElement::FindChildElements(int nType, std::vector<CXTPDockingPaneElement*>& list)
{
    if (m_type == nType)
    {
        // An empty container of the asked type ends the search here, so its children are not
        // searched either.
        if (IsEmpty())
            return;
        list.push_back(this);
    }
    for (CXTPDockingPaneElement* pChild : m_arrChildren)
        pChild->FindElements(nType, list);
}

BOOL CXTPDockingPaneElement::ChildrenContain(const CXTPDockingPaneElement* pElement) const
{
    if (pElement == this)
        return TRUE;
    for (size_t i = 0; i < m_arrChildren.size(); i++)
    {
        // A nonzero result is the 1-based position of the child holding pElement: a match in the
        // second child returns 2.
        if (m_arrChildren[i]->ContainsPane(pElement))
            return static_cast<BOOL>(i + 1);
    }
    return FALSE;
}

BOOL CXTPDockingPaneElement::ChildrenEmpty() const
{
    // std::all_of is true on no children, so a childless container counts as empty.
    return std::all_of(m_arrChildren.begin(), m_arrChildren.end(),
                       [](const CXTPDockingPaneElement* pChild) { return pChild->IsEmpty(); });
}

void CXTPDockingPaneElement::InsertChild(size_t nIndex, CXTPDockingPaneElement* pElement)
{
    // An index past the end appends: inserting at 7 into three children places it fourth.
    nIndex = std::min(nIndex, m_arrChildren.size());
    m_arrChildren.insert(m_arrChildren.begin() + static_cast<std::ptrdiff_t>(nIndex), pElement);
}

BOOL CXTPDockingPaneElement::EraseChild(CXTPDockingPaneElement* pElement)
{
    auto it = std::find(m_arrChildren.begin(), m_arrChildren.end(), pElement);
    if (it == m_arrChildren.end())
        return FALSE;
    m_arrChildren.erase(it);
    return TRUE;
}

int CXTPDockingPaneElement::IndexOfChild(const CXTPDockingPaneElement* pElement) const
{
    auto it = std::find(m_arrChildren.begin(), m_arrChildren.end(), pElement);
    return it == m_arrChildren.end() ? -1 : static_cast<int>(it - m_arrChildren.begin());
}

CXTPDockingPaneClientContainer::CXTPDockingPaneClientContainer(CXTPDockingPaneLayout* pLayout)
    : CXTPDockingPaneElement(ElementClient, pLayout)
{
}

void CXTPDockingPaneClientContainer::GetMinMaxInfo(MINMAXINFO* pInfo) const
{
    CXTPDockingPaneElement::GetMinMaxInfo(pInfo);
    CXTPDockingPaneManager* pManager = GetManager();
    // The manager's client minimum applies only while the client is shown.
    if (pManager && !pManager->IsClientHidden())
        pInfo->ptMinTrackSize = POINT{pManager->m_szClientMinimum.cx, pManager->m_szClientMinimum.cy};
}

BOOL CXTPDockingPaneClientContainer::IsEmpty() const
{
    CXTPDockingPaneManager* pManager = GetManager();
    return pManager && pManager->IsClientHidden();
}

BOOL PX_DockingElement(CXTPDockingPaneElement*, CXTPPropExchange* pPX, LPCTSTR pszName,
                       CXTPDockingPaneElement*& pElement, BOOL bWithDefault)
{
    // Saving writes the persist index, or 0 for no element.
    LONG nNumber = pElement ? pElement->m_nPersistIndex : 0;
    BOOL bResult = bWithDefault ? PX_Long(pPX, pszName, nNumber, 0) : PX_Long(pPX, pszName, nNumber);
    if (pPX->IsLoading())
    {
        const auto* pMap = static_cast<const CXTPDockingPaneNumberMap*>(pPX->GetParam());
        pElement = nullptr;
        // Number 0 and numbers past the map give no element: number 3 with a map of size 3 leaves
        // pElement null.
        if (pMap && nNumber > 0 && static_cast<size_t>(nNumber) < pMap->size())
            pElement = (*pMap)[static_cast<size_t>(nNumber)];
    }
    return bResult;
}
