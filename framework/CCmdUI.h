#pragma once

#include "AfxMessageMap.h"
#include "CString.h"

class CCmdTarget;
class CMenu;
class CWnd;

// The code OnCmdMsg gets to ask for a command's state instead of running it.
#define CN_UPDATE_COMMAND_UI (-1)

// The state of one user-interface item of a command (a menu item, a bar
// button, a status pane, a dialog control), offered to the update handlers
// of the command's id (ON_UPDATE_COMMAND_UI). DoUpdate routes the request
// from a target; the first handler takes it unless it calls
// ContinueRouting. Derived classes update other kinds of items.
class CCmdUI
{
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    // Lets the request go on to the next target after this handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's route for this command's state. An id of 0 (or a
    // separator's) is ignored. With bDisableIfNoHndler, an item that no
    // update handler enabled or disabled is enabled exactly when some
    // target has a command handler for it.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;      // the item's position in m_pMenu
    UINT m_nIndexMax = 0;   // the menu's item count
    CMenu* m_pMenu = nullptr;     // the menu of a menu item, else null
    CMenu* m_pSubMenu = nullptr;  // the item's submenu, else null
    CWnd* m_pOther = nullptr;     // the window of another kind of item
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

// Records the state an update handler gives, without an item to show it:
// what a menu or accelerator command checks before it runs.
class CTestCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCTSTR lpszText) override;

    BOOL m_bEnabled = TRUE;
};

// Update handler calls: FALSE when the handler called ContinueRouting.
template <class T, void (T::*pfn)(CCmdUI*)>
BOOL AfxCallUpdate(CCmdTarget* pTarget, WPARAM, LPARAM lParam, LRESULT*)
{
    CCmdUI* pCmdUI = reinterpret_cast<CCmdUI*>(lParam);
    pCmdUI->m_bContinueRouting = FALSE;
    (static_cast<T*>(pTarget)->*pfn)(pCmdUI);
    return !pCmdUI->m_bContinueRouting;
}

// void OnUpdateXxx(CCmdUI*); the range form reads the id from pCmdUI->m_nID.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                  \
    {WM_COMMAND, static_cast<WORD>(CN_UPDATE_COMMAND_UI), (id), (id), nullptr, \
     &AfxCallUpdate<ThisClass, &ThisClass::memberFxn>},
#define ON_UPDATE_COMMAND_UI_RANGE(idFirst, idLast, memberFxn)                          \
    {WM_COMMAND, static_cast<WORD>(CN_UPDATE_COMMAND_UI), (idFirst), (idLast), nullptr, \
     &AfxCallUpdate<ThisClass, &ThisClass::memberFxn>},
