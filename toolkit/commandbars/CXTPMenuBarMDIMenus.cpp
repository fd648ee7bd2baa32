/*
 * Keeps, for each menu key, an entry that holds a set of menu-bar controls. Each entry also holds
 * the icon and document names of the template whose resource ID matches the key. Entries and
 * controls are reference counted: an entry releases its controls when they are replaced or when it
 * is destroyed. The map takes over the caller's reference on insertion and releases an entry when
 * another overwrites it, or when it is removed or cleared.
 */
#include "CXTPMenuBarMDIMenus.h"

#include "CDocTemplate.h"
#include "CModuleState.h"
#include "CWinThread.h"
#include "CXTPControls.h"

CXTPMenuBarMDIMenu::CXTPMenuBarMDIMenu(CXTPCommandBars* pCommandBars, UINT nMenuID) : m_nMenuID(nMenuID)
{
    m_pControls = new CXTPControls;
    m_pControls->SetCommandBars(pCommandBars);
    // The icon shares the menu's resource ID; when no such icon exists, the handle is null.
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nMenuID));
    if (CWinApp* pApp = AfxGetApp())
    {
        for (int i = 0; i < pApp->GetDocTemplateCount(); ++i)
        {
            CDocTemplate* pTemplate = pApp->GetDocTemplate(i);
            // Only the first template with this resource ID names the entry; when none matches,
            // both names stay empty.
            if (pTemplate->m_nIDResource != nMenuID)
                continue;
            pTemplate->GetDocString(m_strName, CDocTemplate::docName);
            pTemplate->GetDocString(m_strTypeName, CDocTemplate::regFileTypeName);
            break;
        }
    }
}

CXTPMenuBarMDIMenu::~CXTPMenuBarMDIMenu()
{
    if (m_pControls)
        m_pControls->InternalRelease();
}

void CXTPMenuBarMDIMenu::SetControls(CXTPControls* pControls)
{
    if (m_pControls)
        m_pControls->InternalRelease();
    // The pointer is taken as given, so the caller must already have added the reference that the
    // entry will release.
    m_pControls = pControls;
}

CXTPMenuBarMDIMenus::CXTPMenuBarMDIMenus(CXTPMenuBar* pMenuBar) : m_pMenuBar(pMenuBar)
{
    m_map.InitHashTable(17);
}

CXTPMenuBarMDIMenus::~CXTPMenuBarMDIMenus()
{
    RemoveAll();
}

CXTPMenuBarMDIMenu* CXTPMenuBarMDIMenus::Lookup(UINT nKey) const
{
    CXTPMenuBarMDIMenu* pMenu = nullptr;
    return m_map.Lookup(nKey, pMenu) ? pMenu : nullptr;
}

void CXTPMenuBarMDIMenus::SetAt(UINT nKey, CXTPMenuBarMDIMenu* pMenu)
{
    CXTPMenuBarMDIMenu* pOld = Lookup(nKey);
    // Storing the entry that is already there releases nothing.
    m_map.SetAt(nKey, pMenu);
    if (pOld && pOld != pMenu)
        pOld->InternalRelease();
}

void CXTPMenuBarMDIMenus::Remove(UINT nKey)
{
    if (CXTPMenuBarMDIMenu* pMenu = Lookup(nKey))
    {
        m_map.RemoveKey(nKey);
        pMenu->InternalRelease();
    }
}

void CXTPMenuBarMDIMenus::RemoveAll()
{
    POSITION pos = m_map.GetStartPosition();
    while (pos)
    {
        UINT nKey = 0;
        CXTPMenuBarMDIMenu* pMenu = nullptr;
        m_map.GetNextAssoc(pos, nKey, pMenu);
        // Each entry is released before the map is emptied, so clearing drops the map's references
        // as Remove does.
        pMenu->InternalRelease();
    }
    m_map.RemoveAll();
}
