#pragma once

#include "CCmdTarget.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

class CXTPCommandBar;
class CXTPCommandBars;

// An ordered list of bars, one reference held on each, indexed so that the
// membership test and the look-up by id take constant time.
class CXTPCommandBarList : public CCmdTarget
{
public:
    CXTPCommandBarList() = default;
    ~CXTPCommandBarList() override;

    // Appends the bar with a reference; nothing for a bar already listed.
    virtual void Add(CXTPCommandBar* pBar);
    // Room for nCount bars, so that adding them does not grow the index.
    void Reserve(int nCount);
    BOOL Contains(const CXTPCommandBar* pBar) const;
    // The first listed bar of the id (any kind), or null.
    CXTPCommandBar* FindById(UINT nBarID) const;
    // The first listed bar of the id that is not a toolbar, or null.
    CXTPCommandBar* FindPopupById(UINT nBarID) const;
    int GetCount() const { return static_cast<int>(m_arrBars.size()); }
    CXTPCommandBar* GetAt(int nIndex) const;
    // Takes the bar out and releases it; nothing when not listed.
    void Remove(CXTPCommandBar* pBar);
    void RemoveAll();

private:
    void Reindex();

    std::vector<CXTPCommandBar*> m_arrBars;
    std::unordered_set<const CXTPCommandBar*> m_setBars;
    std::unordered_map<UINT, CXTPCommandBar*> m_mapById;
    std::unordered_map<UINT, CXTPCommandBar*> m_mapPopupById;
};

// The container's context menus: adding marks the popup bar as one.
class CXTPContextMenuList : public CXTPCommandBarList
{
public:
    explicit CXTPContextMenuList(CXTPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars) {}
    void Add(CXTPCommandBar* pBar) override;
    CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }

private:
    CXTPCommandBars* m_pCommandBars;
};
