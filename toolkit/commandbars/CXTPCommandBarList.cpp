/*
 * Keeps an ordered list of command bars and holds one reference on each. Next to the vector it
 * keeps a pointer set and two id maps, one of all bars and one of bars that are not toolbars, so
 * that membership tests and look-ups by id take constant time. Add and Reindex fill the maps with
 * emplace, which never overwrites, so an id shared by several bars finds the earliest one listed.
 * The context-menu list marks popups before adding them.
 */
#include "CXTPCommandBarList.h"

#include "CXTPPopupBar.h"
#include "CXTPToolBar.h"

#include <algorithm>

CXTPCommandBarList::~CXTPCommandBarList()
{
    RemoveAll();
}

void CXTPCommandBarList::Add(CXTPCommandBar* pBar)
{
    // A null bar or one already in the set is ignored, so each listed bar carries exactly one
    // reference from the list.
    if (!pBar || Contains(pBar))
        return;
    pBar->InternalAddRef();
    m_arrBars.push_back(pBar);
    m_setBars.insert(pBar);
    // emplace leaves an existing entry alone, so a later bar with the same id is listed but not
    // found by id.
    m_mapById.emplace(pBar->GetBarID(), pBar);
    if (!pBar->IsKindOf(RUNTIME_CLASS(CXTPToolBar)))
        m_mapPopupById.emplace(pBar->GetBarID(), pBar);
}

void CXTPCommandBarList::Reserve(int nCount)
{
    // Zero or a negative count reserves nothing; a positive count sizes the vector, the set and
    // both maps.
    if (nCount <= 0)
        return;
    const size_t nSize = static_cast<size_t>(nCount);
    m_arrBars.reserve(nSize);
    m_setBars.reserve(nSize);
    m_mapById.reserve(nSize);
    m_mapPopupById.reserve(nSize);
}

BOOL CXTPCommandBarList::Contains(const CXTPCommandBar* pBar) const
{
    return m_setBars.count(pBar) != 0;
}

CXTPCommandBar* CXTPCommandBarList::FindById(UINT nBarID) const
{
    auto it = m_mapById.find(nBarID);
    return it == m_mapById.end() ? nullptr : it->second;
}

CXTPCommandBar* CXTPCommandBarList::FindPopupById(UINT nBarID) const
{
    auto it = m_mapPopupById.find(nBarID);
    return it == m_mapPopupById.end() ? nullptr : it->second;
}

CXTPCommandBar* CXTPCommandBarList::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_arrBars[static_cast<size_t>(nIndex)];
}

void CXTPCommandBarList::Remove(CXTPCommandBar* pBar)
{
    auto it = std::find(m_arrBars.begin(), m_arrBars.end(), pBar);
    if (it == m_arrBars.end())
        return;
    // The maps cannot drop one bar of a shared id by key, so they are all rebuilt in list order.
    // The next listed bar of that id then becomes the one FindById returns.
    m_arrBars.erase(it);
    Reindex();
    // The release comes last, after the bar is gone from every index, because it may be the bar's
    // final reference.
    pBar->InternalRelease();
}

void CXTPCommandBarList::RemoveAll()
{
    std::vector<CXTPCommandBar*> arrBars;
    // The vector is swapped out and the indexes cleared before any release runs, so code reached
    // from a release sees an empty list.
    arrBars.swap(m_arrBars);
    m_setBars.clear();
    m_mapById.clear();
    m_mapPopupById.clear();
    for (CXTPCommandBar* pBar : arrBars)
        pBar->InternalRelease();
}

void CXTPCommandBarList::Reindex()
{
    m_setBars.clear();
    m_mapById.clear();
    m_mapPopupById.clear();
    for (CXTPCommandBar* pBar : m_arrBars)
    {
        m_setBars.insert(pBar);
        m_mapById.emplace(pBar->GetBarID(), pBar);
        if (!pBar->IsKindOf(RUNTIME_CLASS(CXTPToolBar)))
            m_mapPopupById.emplace(pBar->GetBarID(), pBar);
    }
}

void CXTPContextMenuList::Add(CXTPCommandBar* pBar)
{
    if (CXTPPopupBar* pPopup = dynamic_cast<CXTPPopupBar*>(pBar))
        pPopup->SetContextMenu(TRUE);
    CXTPCommandBarList::Add(pBar);
}
