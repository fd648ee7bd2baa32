#pragma once

#include "CCmdTarget.h"
#include "CMap.h"
#include "CString.h"

class CXTPCommandBars;
class CXTPControls;
class CXTPMenuBar;

// A menu the menu bar keeps aside for one document template: its own
// controls (customisable apart from the other templates' menus), the
// template's names and icon, and its key (the menu resource id).
class CXTPMenuBarMDIMenu : public CCmdTarget
{
public:
    // New controls owned by the command bars; the names and icon of the
    // first document template whose resource id is the menu id.
    CXTPMenuBarMDIMenu(CXTPCommandBars* pCommandBars, UINT nMenuID);
    ~CXTPMenuBarMDIMenu() override;

    CXTPControls* GetControls() const { return m_pControls; }
    // Takes the controls (the caller's reference passes to the menu).
    void SetControls(CXTPControls* pControls);
    UINT GetMenuID() const { return m_nMenuID; }
    const CString& GetName() const { return m_strName; }
    const CString& GetTypeName() const { return m_strTypeName; }
    BOOL IsChanged() const { return m_bChanged; }
    void SetChanged(BOOL bChanged) { m_bChanged = bChanged; }

private:
    CXTPControls* m_pControls = nullptr;  // reference held
    CString m_strName;
    CString m_strTypeName;
    HICON m_hIcon = nullptr;
    UINT m_nMenuID = 0;
    BOOL m_bChanged = FALSE;
};

// The template menus of a menu bar by key; one reference held on each.
class CXTPMenuBarMDIMenus : public CCmdTarget
{
public:
    typedef CMap<UINT, UINT, CXTPMenuBarMDIMenu*, CXTPMenuBarMDIMenu*> CMenuMap;

    explicit CXTPMenuBarMDIMenus(CXTPMenuBar* pMenuBar);
    ~CXTPMenuBarMDIMenus() override;

    CXTPMenuBarMDIMenu* Lookup(UINT nKey) const;
    // Stores the menu under the key (its reference passes to the map); a
    // menu already there is released.
    void SetAt(UINT nKey, CXTPMenuBarMDIMenu* pMenu);
    void Remove(UINT nKey);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_map.GetCount()); }
    const CMenuMap& GetMap() const { return m_map; }
    CXTPMenuBar* GetMenuBar() const { return m_pMenuBar; }

private:
    CMenuMap m_map;
    CXTPMenuBar* m_pMenuBar;
};
