#pragma once

#include "CXTPAccessibilityBase.h"
#include "CXTPDockingPaneElement.h"
#include "CXTPDockingPaneLayout.h"

class CXTPImageManager;
class CXTPImageManagerIcon;
class CXTPDockingPanePaintManager;
class CXTPDockingPaneTabbedContainer;
class CXTPDockingPaneContext;
class CXTPToolTipController;

// The message the manager sends its owner (wParam the code, lParam as below).
#define XTPWM_DOCKINGPANE_NOTIFY 0x2AAD
#define DockingPaneNotify XTPWM_DOCKINGPANE_NOTIFY

enum DockingPaneNotifyCode
{
    PaneNotifyShow = 1,         // lParam: the pane
    PaneNotifyRightClick = 2,   // lParam: the element clicked
    PaneNotifyClose = 3,        // lParam: the pane; -1 keeps it
    PaneNotifyAction = 4,       // lParam: DockingPaneAction*
    PaneNotifyMenu = 5          // lParam: DockingPaneMenuRequest*
};

enum DockingPaneActionCode
{
    ActionFloating = 0, ActionFloated, ActionClosing, ActionClosed, ActionDocking, ActionDocked,
    ActionAttaching, ActionAttached, ActionRestoring, ActionRestored, ActionCollapsing, ActionCollapsed,
    ActionExpanding, ActionExpanded, ActionActivated, ActionDeactivated, ActionDetaching, ActionDragging,
    ActionHiding, ActionHidden
};

struct DockingPaneAction
{
    int action;
    BOOL bCancel;
    CXTPDockingPane* pPane;
    CXTPDockingPaneElement* pContainer;
    // A further element the action refers to. In ActionDocking asked while
    // dragging and in the after-actions that end a drag, this field carries
    // the docking direction number (DockLeft ...) instead of a pointer;
    // owners read it so.
    CXTPDockingPaneElement* pTarget;
};

struct DockingPaneMenuRequest
{
    CXTPDockingPane* pPane;
    int x;
    int y;
    RECT rcExclude;
};

enum XTPDockingPaneKeyboardNavigation
{
    KeyNavAltMinus = 1,
    KeyNavAltF6 = 2,
    KeyNavAltF7 = 4,
    KeyNavCtrlTab = 8
};

// The object through which a frame gets dockable panes. Installed in its
// frame (the site), it is an invisible child window that takes part in the
// frame's layout, owns the current layout and the paint manager, and tells
// its owner of everything through DockingPaneNotify.
class CXTPDockingPaneManager : public CWnd, public CXTPAccessibilityBase
{
    friend class CXTPDockingPaneLayout;
public:
    CXTPDockingPaneManager();
    ~CXTPDockingPaneManager() override;

    BOOL InstallDockingPanes(CWnd* pSite, BOOL bClipChildren = TRUE);
    virtual CXTPDockingPaneLayout* CreateLayout();
    virtual LRESULT NotifyOwner(int nCode, LPARAM lParam);
    virtual CXTPDockingPaneElement* CreateElement(int nType, CXTPDockingPaneLayout* pLayout);
    virtual void SetActivePane(BOOL bActive, CXTPDockingPane* pPane);

    void SetTheme(int nTheme);
    CXTPDockingPanePaintManager* GetPaintManager() const { return m_pPaintManager; }
    // Stores the 16 x 16 pictures of a bitmap of the module's resource
    // handle as the icons of pIDs (ids of 0 or less skip theirs); FALSE and
    // nothing stored unless the bitmap holds exactly nCount pictures.
    BOOL SetIcons(UINT nIDBitmap, const int* pIDs, int nCount, COLORREF clrMask);
    void SetIcon(int nID, HICON hIcon);
    CXTPImageManagerIcon* GetIcon(int nID, int nWidth) const;
    // Registers the manager with the thread's keyboard hook (non-zero
    // flags) or removes it (zero), then stores the flags.
    void SetKeyboardNavigation(int nFlags);
    int GetKeyboardNavigation() const { return m_nKeyboardFlags; }

    CXTPDockingPane* CreatePane(int nID, CRect rc, int direction, CXTPDockingPaneElement* pNeighbour = nullptr);
    void ShowPane(CXTPDockingPane* pPane, BOOL bSetFocus = TRUE);
    void ClosePane(CXTPDockingPane* pPane);
    void HidePane(CXTPDockingPaneElement* pElement);
    void DockPane(CXTPDockingPaneElement* pElement, int direction, CXTPDockingPaneElement* pNeighbour);
    void DockElement(CXTPDockingPaneElement* pElement, int direction, CXTPDockingPaneElement* pNeighbour);
    void AttachPane(CXTPDockingPaneElement* pElement, CXTPDockingPaneElement* pTarget);
    // Puts pElement in a new floating frame at rc (screen); the frame.
    CXTPDockingPaneElement* FloatPane(CXTPDockingPaneElement* pElement, CRect rc);
    BOOL TogglePaneDocking(CXTPDockingPane* pPane, CXTPDockingPaneElement* pHolder);
    void ToggleDocking(CXTPDockingPaneElement* pElement);
    BOOL NotifyAction(int nAction, CXTPDockingPane* pPane, CXTPDockingPaneElement* pContainer = nullptr,
                      CXTPDockingPaneElement* pTarget = nullptr);
    CXTPDockingPane* FindPane(int nID) const;
    CXTPDockingPaneElement* GetPaneHolder(CXTPDockingPane* pPane, BOOL bFloating) const;
    void RedrawPanes();
    void RecalcFrameLayout(CXTPDockingPaneElement* pElement, BOOL bDelay = FALSE);
    void UpdateHolders();
    void CheckFocus();
    int GetPaneDirection(const CXTPDockingPaneElement* pElement) const;
    BOOL IsLayoutRTL() const;
    int MirrorDirection(int direction) const;
    CRect GetDockingRect(CXTPDockingPaneElement* pElement, int direction, CXTPDockingPaneElement* pNeighbour);
    BOOL ActivateNextPane(CXTPDockingPane* pFrom, BOOL bForward);
    // Shows the element's container (a pane is shown first, without the
    // focus) and raises the floating frame it sits in.
    void BringContainerToFront(CXTPDockingPaneElement* pElement);
    void ShowPaneMenu(CXTPDockingPane* pPane);

    CXTPDockingPaneContext* GetDockingContext() const { return m_pDockingContext; }
    // The tooltips of caption buttons and tabs.
    CXTPToolTipController* GetToolTipController() const { return m_pToolTipController; }
    CWnd* GetSite() const { return m_pSite; }
    CXTPDockingPaneLayout* GetLayout() const { return m_pLayout; }
    CXTPDockingPaneElement* GetClientContainer() const;
    CXTPDockingPaneElement* GetTopContainer() const;
    // The current layout's panes with their holders, and every element it
    // created; empty before the installation.
    const std::vector<DockingPaneInfo>& GetPaneList() const;
    const std::vector<CXTPDockingPaneElement*>& GetElementList() const;
    CXTPDockingPane* GetActivePane() const { return m_pActivePane; }
    BOOL IsAttaching() const { return m_bAttaching; }
    BOOL IsInitialUpdateDone() const { return m_bInitialUpdateDone; }
    BOOL IsClientHidden() const { return m_bHideClient; }
    void HideClient(BOOL bHide) { m_bHideClient = bHide; }

    // Saves the current layout, or loads into a fresh layout that replaces
    // the current one only when the whole load succeeded.
    BOOL SaveState(CXTPPropExchange* pPX);
    BOOL LoadState(CXTPPropExchange* pPX);

    int m_nSplitterMinimum = 22;
    BOOL m_bCloseGroupOnButtonClick = FALSE;
    BOOL m_bHideGroupOnButtonClick = TRUE;
    BOOL m_bShowSizeCursorWhileDragging = FALSE;
    CSize m_szClientMinimum{60, 60};
    int m_nClientMargin = 0;
    BOOL m_bSplitterTracking = TRUE;
    BOOL m_bShowMaximizeButton = FALSE;
    BOOL m_bLockSplitters = FALSE;
    BOOL m_bThemedFloatingFrames = FALSE;
    BOOL m_bSyncActiveFloatingFrames = TRUE;
    int m_nFloatingFramesOpacity = 255;
    DWORD m_dwDefaultPaneOptions = 0;
    int m_nCaptionDirection = 0;
    CString m_strFloatingFrameCaption;
    CString m_strMove;
    // Drag options (used by the drag context).
    int m_nSnapDistance = 15;
    BOOL m_bSnapFloatingFrames = FALSE;
    BOOL m_bAlphaDockingContext = FALSE;
    BOOL m_bShowDockingStickers = FALSE;
    BOOL m_bShowContentsWhileDragging = FALSE;
    BOOL m_bThemedStickers = FALSE;
    // SetLayeredWindowAttributes of "USER32", looked up at construction;
    // null where the system lacks it (floating frames stay opaque).
    typedef BOOL(WINAPI* PFNSETLAYEREDWINDOWATTRIBUTES)(HWND, COLORREF, BYTE, DWORD);
    PFNSETLAYEREDWINDOWATTRIBUTES m_pfnSetLayeredWindowAttributes = nullptr;
    // The class of the window switcher the keyboard hook opens.
    CRuntimeClass* m_pWindowSelectClass = nullptr;

protected:
    LRESULT OnSizeParent(WPARAM, LPARAM);
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    LRESULT OnInitialUpdate(WPARAM, LPARAM);
    LRESULT OnSysColorChangeMessage(WPARAM, LPARAM);
    LRESULT OnSettingChangeMessage(WPARAM, LPARAM);
    LRESULT OnSysCommandMessage(WPARAM, LPARAM);
    LRESULT OnDestroyMessage(WPARAM, LPARAM);
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
    // Accessibility: a grouping of the panes of the pane list.
    CCmdTarget* GetAccessibleCmdTarget() override { return this; }
    HRESULT GetAccessibleParent(IDispatch** ppdispParent) override;
    HRESULT GetAccessibleChildCount(long* pcountChildren) override;
    HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
    HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    DECLARE_INTERFACE_MAP()
    void PostNcDestroy() override {}

private:
    // Replaces the current layout (which is released).
    void SwapLayout(CXTPDockingPaneLayout* pLayout);

    CWnd* m_pSite = nullptr;
    CXTPDockingPaneLayout* m_pLayout = nullptr;
    CXTPDockingPanePaintManager* m_pPaintManager = nullptr;
    CXTPDockingPaneContext* m_pDockingContext = nullptr;
    CXTPToolTipController* m_pToolTipController = nullptr;
    CXTPDockingPane* m_pActivePane = nullptr;
    CXTPImageManager* m_pImageManager = nullptr;
    int m_nKeyboardFlags = 0;
    HWND m_hwndLastFocus = nullptr;
    BOOL m_bAttaching = FALSE;
    BOOL m_bLayoutReady = FALSE;
    BOOL m_bInitialUpdateDone = FALSE;
    BOOL m_bOleInitialized = FALSE;
    BOOL m_bHideClient = FALSE;
};
