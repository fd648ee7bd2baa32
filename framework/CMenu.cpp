/*
 * Wraps an HMENU that the object owns and destroys, or, through FromHandle, a temporary wrapper
 * kept by the module's handle map for a menu held elsewhere. Attach, Detach and DestroyMenu keep
 * m_hMenu null whenever nothing is held.
 */
#include "CMenu.h"

#include "CHandleMap.h"
#include "CModuleState.h"
#include "CWnd.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

// The factory the handle map calls for a handle it has no wrapper for yet.
CMenu* NewTemporaryMenu(HMENU hMenu)
{
    CMenu* pMenu = new CMenu;
    pMenu->m_hMenu = hMenu;
    return pMenu;
}

} // namespace

CMenu::~CMenu()
{
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    return AfxGetHandleMapState()->m_menus.FromHandle(hMenu, &NewTemporaryMenu);
}

BOOL CMenu::Attach(HMENU hMenu)
{
    ASSERT(m_hMenu == nullptr);
    if (!hMenu)
        return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detach clears m_hMenu before the system call, so the object holds nothing even if destroying
    // fails.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCEA(4));  // RT_MENU
    return hInst && Attach(::LoadMenuA(hInst, lpszResourceName));
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The count leaves out the terminator; an item "Open" gives 4, so the buffer below is 5
    // characters long.
    int nLength = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (nLength <= 0)
    {
        rString.Empty();
        return 0;
    }
    int nCopied = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBufferSetLength(nLength), nLength + 1, nFlags);
    rString.ReleaseBuffer(nCopied);
    return nCopied;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) const
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, CWnd::SafeHwnd(pWnd), lpRect);
}
