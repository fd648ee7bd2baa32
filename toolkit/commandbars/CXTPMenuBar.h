#pragma once

#include "CXTPToolBar.h"

class CXTPMenuBarMDIMenus;

// The toolbar that replaces the frame's Windows menu. It loads its controls
// from a menu resource and takes the frame's menu away. In an MDI frame it
// takes over the menus the framework installs through the MDI client: each
// document template's menu is shown by its key (the menu resource id), and
// when customization is possible every template keeps a customizable copy
// of its own. While the active child is maximised it shows the child's
// system-menu popup first and minimise, restore and close buttons last. It
// watches the frame, the MDI client and the active child through window
// hooks and refreshes itself on its own timer.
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
    // Posted to the bar by the hooked windows: the MDI state is refreshed.
    static const UINT_PTR kTimerRefreshMDI = 12223;

    CXTPMenuBar();
    ~CXTPMenuBar() override;

    // Loads the menu resource (FALSE when it does not exist), makes its id
    // the default menu id and the current key, hooks the site windows and
    // takes the frame's menu away.
    virtual BOOL LoadMenuBar(UINT nIDResource);
    // The menu the framework installed for the active child (the frame's
    // own menu for none): switched to by its template's key.
    void OnMDISetMenu(HMENU hMenu);
    // Shows the menu of key nKey; hMenu, when given, is what fills a menu
    // shown for the first time.
    void SwitchMDIMenu(UINT nKey, HMENU hMenu);
    // Adds or removes the controls of a maximised MDI child.
    void UpdateMDIButtons();
    // Moves the child hook to the active child.
    void RefreshChildHook();
    // The child hook, then the MDI controls when the bar is visible.
    void RefreshMDIState();
    // The active MDI child of the site, or null; bMaximized tells whether
    // it is maximised.
    HWND GetActiveMDIChild(BOOL* pbMaximized) const;
    UINT GetCurrentMenuKey() const { return m_nCurrentMenuKey; }
    HWND GetHookedChild() const { return m_hWndHookedChild; }

    // Leaving the print preview, the frame updates its menu, which the bar
    // takes (the frame keeps none).
    void OnSetPreviewMode(BOOL bPreview) override;
    // The menus kept aside per document template (created on first use).
    CXTPMenuBarMDIMenus* GetMDIMenus();
    UINT GetDefaultMenuID() const { return m_nDefaultMenuID; }
    // Shows the default menu again when template menus exist, then computes
    // each template menu's changed flag; TRUE when one changed.
    BOOL IsMDIMenusChanged();
    BOOL IsChanged() override;
    // A bar with a snapshot is reset as a toolbar is; otherwise the current
    // key's menu resource is loaded again (asking first when bAsk).
    void ResetToolBar(BOOL bAsk = FALSE) override;
    // The toolbar copy, the default menu id and the template menus.
    void Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;
    void CollectCommandBars(void* pCommandBarList, void* pParam) override;
    void RestoreCommandBars(void* pCommandBarList) override;

    // A bar made without LoadMenuBar (the ribbon) hooks the site windows
    // here, and one whose site made its MDI client later hooks that too.
    void OnIdleUpdate(BOOL bDisableIfNoHandler, BOOL bUpdateControls) override;
    int OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    void HookSiteWindows();
    void UnhookSiteWindows();
    void ReleaseMDIMenus();
    // The bar takes the controls (a reference is added).
    void TakeControls(CXTPControls* pControls);
    // Alt alone gives the bar the keyboard.
    BOOL OnKeyMenu(LRESULT& lResult);
    // WM_MDISETMENU through the MDI client: TRUE when it is consumed.
    BOOL OnClientSetMenu(WPARAM& wParam, LRESULT& lResult);

    HWND m_hWndHookedChild = nullptr;
    HMENU m_hMenuFrame = nullptr;  // the frame's own menu, owned by the frame
    UINT m_nDefaultMenuID = 0;
    UINT m_nCurrentMenuKey = 0;
    CXTPMenuBarMDIMenus* m_pMDIMenus = nullptr;  // owned reference
    HWND m_hWndMDIClient = nullptr;
    HWND m_hWndSite = nullptr;
};
