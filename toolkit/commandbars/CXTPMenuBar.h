#pragma once

#include "CXTPToolBar.h"

class CXTPMenuBarMDIMenus;

// The toolbar that replaces the frame's Windows menu. It loads its controls
// from a menu resource and takes the frame's menu away; in an MDI frame it
// swallows the menus the framework installs through the MDI client and shows
// them itself, and while the active child is maximised it shows the child's
// system-menu popup first and minimise, restore and close buttons last.
class CXTPMenuBar : public CXTPToolBar
{
    DECLARE_SERIAL(CXTPMenuBar)

public:
    enum
    {
        ID_MDI_CLOSE = 9151,
        ID_MDI_RESTORE = 9152,
        ID_MDI_MINIMIZE = 9153,
        ID_MDI_SYSMENU = 9154
    };

    CXTPMenuBar();
    ~CXTPMenuBar() override;

    // Loads the menu resource and removes the frame's own menu.
    BOOL LoadMenuBar(UINT nIDResource);
    // Shows the menu the framework would install (null: the default one).
    void SwitchMDIMenu(HMENU hMenu);
    // Adds or removes the controls of a maximised MDI child.
    void UpdateMDIButtons();
    // The active MDI child of the site, or null; bMaximized tells whether
    // it is maximised.
    HWND GetActiveMDIChild(BOOL* pbMaximized) const;
    HMENU GetCurrentMenu() const { return m_hMenuCurrent; }

    // Leaving the print preview, the frame updates its menu, which the bar
    // takes (the frame keeps none).
    void OnSetPreviewMode(BOOL bPreview) override;
    // The menus kept aside per document template (created on first use).
    CXTPMenuBarMDIMenus* GetMDIMenus();
    UINT GetDefaultMenuID() const { return m_nDefaultMenuID; }
    // Computes each template menu's changed flag; TRUE when one changed.
    BOOL IsMDIMenusChanged();
    BOOL IsChanged() override;
    // The toolbar copy, the default menu id and the template menus.
    void Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;
    void CollectCommandBars(void* pCommandBarList, void* pParam) override;
    void RestoreCommandBars(void* pCommandBarList) override;

    void OnIdleUpdate(BOOL bDisableIfNoHandler, BOOL bUpdateControls) override;
    int OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    void RemoveMDIControl(int nID);
    void ReleaseMDIMenus();
    void HookSite();
    void UnhookSite();

    UINT m_nDefaultMenuID = 0;
    HMENU m_hMenuDefault = nullptr;  // owned
    HMENU m_hMenuCurrent = nullptr;  // what the controls were loaded from
    HWND m_hWndMDIClient = nullptr;
    HWND m_hWndSite = nullptr;
    HMENU m_hSysMenu = nullptr;      // of the maximised child, for the popup
    CXTPMenuBarMDIMenus* m_pMDIMenus = nullptr;  // owned reference
};
