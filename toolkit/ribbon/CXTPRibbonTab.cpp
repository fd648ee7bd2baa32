/*
 * Keeps a ribbon tab's groups in order and runs their layout. The collection holds a reference on
 * each group, keeps each group's m_nIndex equal to its position, and hands every new group the
 * tab's ribbon and display bars before OnAdded. LayoutGroups feeds theme metrics to the layout
 * arithmetic and keeps the scroll offset it returns.
 */
#include "CXTPRibbonTab.h"

#include "CXTPCommandBar.h"
#include "CXTPRibbonCommandGroup.h"
#include "CXTPRibbonSkinTheme.h"
#include "CXTPTabManager.h"
#include "XTPControlLayout.h"
#include "XTPRibbonLayout.h"

IMPLEMENT_DYNCREATE(CXTPRibbonTab, CXTPTabManagerItem)

CXTPRibbonGroups::~CXTPRibbonGroups()
{
    RemoveAll();
}

CXTPRibbonCommandGroup* CXTPRibbonGroups::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_arrGroups[nIndex];
}

CXTPRibbonCommandGroup* CXTPRibbonGroups::Add(LPCTSTR lpszCaption, int nId)
{
    CXTPRibbonCommandGroup* pGroup = new CXTPRibbonCommandGroup();
    pGroup->m_pParent = this;
    pGroup->m_pRibbonBar = m_pParentTab->GetRibbonBar();
    pGroup->m_pDisplayBar = m_pParentTab->GetDisplayBar();
    pGroup->SetCaption(lpszCaption);
    pGroup->SetID(nId);
    m_arrGroups.push_back(pGroup);
    // Renumbering first lets OnAdded see the group's final index.
    Renumber();
    pGroup->OnAdded();
    return pGroup;
}

void CXTPRibbonGroups::RemoveAll()
{
    std::vector<CXTPRibbonCommandGroup*> groups;
    // Swapping first leaves the collection empty while each group's OnRemoved and release run.
    groups.swap(m_arrGroups);
    for (CXTPRibbonCommandGroup* pGroup : groups)
    {
        pGroup->OnRemoved();
        pGroup->InternalRelease();
    }
    Renumber();
}

void CXTPRibbonGroups::Copy(const CXTPRibbonGroups* pSource)
{
    RemoveAll();
    for (int i = 0; i < pSource->GetCount(); ++i)
    {
        CXTPRibbonCommandGroup* pSourceGroup = pSource->GetAt(i);
        // The group is created from the source's runtime class, so a derived group is copied as
        // its own type; CreateObject needs that class to be dynamically creatable.
        CXTPRibbonCommandGroup* pGroup =
            static_cast<CXTPRibbonCommandGroup*>(pSourceGroup->GetRuntimeClass()->CreateObject());
        pGroup->m_pParent = this;
        pGroup->m_pRibbonBar = m_pParentTab->GetRibbonBar();
        pGroup->m_pDisplayBar = m_pParentTab->GetDisplayBar();
        m_arrGroups.insert(m_arrGroups.begin() + i, pGroup);
        Renumber();
        pGroup->OnAdded();
        pGroup->Copy(pSourceGroup);
        // The parent is set again after the group's Copy, so it stays this collection whatever
        // that Copy assigns.
        pGroup->m_pParent = this;
    }
}

CXTPRibbonCommandGroup* CXTPRibbonGroups::HitTest(CPoint point) const
{
    for (CXTPRibbonCommandGroup* pGroup : m_arrGroups)
    {
        // Where rectangles overlap, the first visible group in order wins.
        if (pGroup->IsVisible() && pGroup->GetRect().PtInRect(point))
            return pGroup;
    }
    return nullptr;
}

CXTPRibbonCommandGroup* CXTPRibbonGroups::FindGroup(int nId) const
{
    for (CXTPRibbonCommandGroup* pGroup : m_arrGroups)
    {
        // With repeated ids the first group is returned.
        if (pGroup->GetID() == nId)
            return pGroup;
    }
    return nullptr;
}

void CXTPRibbonGroups::Renumber()
{
    for (size_t i = 0; i < m_arrGroups.size(); ++i)
        m_arrGroups[i]->m_nIndex = static_cast<int>(i);
}

XTPRibbonGroupsLayoutResult CXTPRibbonGroups::LayoutGroups(CDC* pDC, int nWidth, DWORD dwMode,
                                                           const XTPRibbonGroupsMargins& margins,
                                                           int nScrollerOffset)
{
    CXTPCommandBar* pBar = m_pParentTab->GetDisplayBar();
    CXTPRibbonSkinTheme* pTheme =
        dynamic_cast<CXTPRibbonSkinTheme*>(pBar ? pBar->GetPaintManager() : CXTPPaintManager::GetCurrentTheme());
    XTPRibbonGroupsLayoutInput input;
    input.nWidth = nWidth;
    input.margins = margins;
    input.nScrollerOffset = nScrollerOffset;
    // Without a ribbon skin theme, a 17-pixel caption and a 93-pixel ribbon are used, which makes
    // groups 86 pixels high.
    input.nCaptionHeight = pTheme ? pTheme->m_nGroupCaptionHeight : 17;
    input.nGroupHeight = (pTheme ? pTheme->GetRibbonHeight() : 93) - 7;

    std::vector<XTPRibbonLayoutGroup*> groups;
    for (CXTPRibbonCommandGroup* pGroup : m_arrGroups)
    {
        pGroup->m_pLayoutDC = pDC;
        groups.push_back(pGroup);
    }
    XTPRibbonGroupsLayoutResult result = XTPLayoutRibbonGroups(groups, input, (dwMode & LM_COMMIT) != 0);
    // The DC is lent to the groups only for this call, so none keeps it afterwards.
    for (CXTPRibbonCommandGroup* pGroup : m_arrGroups)
        pGroup->m_pLayoutDC = nullptr;
    m_nScrollOffset = result.nScrollOffset;
    return result;
}

CXTPRibbonTab::CXTPRibbonTab() : m_pGroups(new CXTPRibbonGroups(this))
{
    SetImage(kNoImage);
}

CXTPRibbonTab::~CXTPRibbonTab()
{
    m_pGroups->RemoveAll();
    m_pGroups->InternalRelease();
}

void CXTPRibbonTab::SetVisible(BOOL bVisible)
{
    if (bVisible == IsVisible())
        return;
    // Selection is read before the base call, which may change what IsSelected reports.
    const BOOL bWasSelected = IsSelected();
    CXTPTabManagerItem::SetVisible(bVisible);
    CXTPTabManager* pManager = GetTabManager();
    if (!bVisible && bWasSelected && pManager)
    {
        // Searching forward from before the first tab picks the first focusable one.
        if (CXTPTabManagerItem* pNext = pManager->FindNextFocusable(-1, +1))
            pNext->Select();
    }
}

void CXTPRibbonTab::OnRemoved()
{
    RemoveAllGroups();
    CXTPTabManagerItem::OnRemoved();
}

void CXTPRibbonTab::RemoveAllGroups()
{
    m_pGroups->RemoveAll();
}

void CXTPRibbonTab::Copy(CXTPRibbonTab* pSource)
{
    m_nContextColor = pSource->m_nContextColor;
    m_strContextCaption = pSource->m_strContextCaption;
    m_nId = pSource->m_nId;
    // The ribbon bar is copied before the groups so the copied groups receive it; the display bar
    // and header stay this tab's own.
    m_pRibbonBar = pSource->m_pRibbonBar;
    SetCaption(pSource->GetCaption());
    m_pGroups->Copy(pSource->m_pGroups);
}
