#pragma once

#include "CWnd.h"
#include "CXTPCommandBar.h"
#include "CXTPTabManager.h"
#include "CXTPTabNavigateButton.h"
#include "XTPTabGroupLayout.h"

#include <functional>
#include <memory>
#include <vector>

class CCmdUI;
class CMDIFrameWnd;
class CXTPCommandBars;
class CXTPPopupBar;
class CXTPTabClientWnd;
class CXTPTabClientDropTarget;
class CXTPTabPaintManager;
class CXTPToolTipController;

// Private messages between the tab client and the MDI children and frame; a
// window that does not handle one answers 0.
enum XTPTabClientMessage
{
    XTPM_TABICON = XTPWM_GETCHILDICON,
    XTPM_TABCLICK = 0x2868,    // to the frame: (mouse message, its lParam); non-zero consumes
    XTPM_TABCAPTION = 0x2869,  // to a child: LPCTSTR or 0
    XTPM_TABTOOLTIP = 0x286B,  // to a child: (item, 0) -> LPCTSTR or 0
    XTPM_TABCREATED = 0x286C,  // to the frame: (item, 0) after a tab is made
    XTPM_TABCOLOR = 0x28B9     // to a child: COLORREF or tint index, 0 for none
};

// Option bits of SetFlags.
enum XTPWorkspaceButtons
{
    xtpWorkspaceHideArrows = 0x01,
    xtpWorkspaceHideClose = 0x02,
    xtpWorkspaceShowActiveFiles = 0x04,
    xtpWorkspaceHideArrowsAlways = 0x08,
    xtpWorkspaceShowCloseTab = 0x10,
    xtpWorkspaceShowCloseSelectedTab = 0x20
};

// The new-tab positions of SetNewTabPosition.
enum XTPWorkspaceNewTabPosition
{
    xtpWorkspaceNewTabRight = 0,
    xtpWorkspaceNewTabLeftMost = 1,
    xtpWorkspaceNewTabNextToActive = 2
};

// Where a dragged tab goes when dropped.
enum XTPTabGroupDropAction
{
    xtpDropNone = 0,
    xtpDropMenu = 1,
    xtpDropMove = 2,
    xtpDropNewStacked = 3,
    xtpDropNewSideBySide = 4
};

// One tab strip of the client: a tab group drawn inside the MDI client
// (group mode), the strip of the plain mode's workspace window, or the
// strip of a command-bar workspace control. Its tabs are MDI children.
class CXTPTabClientWorkspace : public CXTPTabManager
{
public:
    CXTPTabClientWorkspace() = default;

    // The window that shows the strip.
    virtual CWnd* GetHostWindow() const;
    virtual void OnLayoutChanged() {}

    // The first tab of the child, or null.
    CXTPTabManagerItem* FindItem(HWND hWnd) const;
    // A tab for an MDI child (WS_EX_MDICHILD only) at the client's new-tab
    // position; null for other windows.
    CXTPTabManagerItem* AddDocumentTab(CWnd* pChildWnd);

    void Reposition() override;
    UINT_PTR GetItemIcon(const CXTPTabManagerItem* pItem) const override;
    COLORREF GetItemColor(const CXTPTabManagerItem* pItem) const override;
    CString GetItemTooltip(const CXTPTabManagerItem* pItem) const override;
    CXTPTabPaintManager* GetPaintManager() const override;
    void RedrawControl(const RECT* lpRect, BOOL bAnimate) override;
    BOOL IsAllowReorder() const override;
    void SetAllowReorder(BOOL bAllow) override;
    BOOL IsDrawStaticFrame() const override;
    BOOL DrawIcon(CDC* pDC, CPoint pt, CXTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) override;
    void OnItemClick(CXTPTabManagerItem* pItem) override;
    BOOL CanSelectItem(CXTPTabManagerItem* pItem) const override;
    void ReOrder(HWND hWnd, CPoint pt, CXTPTabManagerItem* pItem) override;
    void ExecuteNavigateButton(CXTPTabNavigateButton* pButton) override;
    BOOL IsMouseLocked() const override;

private:
    friend class CXTPTabClientWnd;  // the group drag reorders and selects directly

public:
    CXTPTabClientWnd* m_pTabClientWnd = nullptr;  // the owner client
    double m_dHeight = 100.0;                     // the share of the client area
    CRect m_rcSplitter;                           // the bar after this group
};

// The strip of the plain mode: a window of its own laid over the frame's
// client area above the MDI client.
class CXTPTabClientWorkspaceWnd : public CWnd, public CXTPTabClientWorkspace
{
public:
    BOOL CreateWorkspaceWindow(CWnd* pFrame);

    CWnd* GetHostWindow() const override { return const_cast<CXTPTabClientWorkspaceWnd*>(this); }
    void RedrawControl(const RECT* lpRect, BOOL bAnimate) override;
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override {}
};

// The drop-down list of a strip's tabs ("Active Files").
class CXTPTabNavigateActiveFiles : public CXTPTabNavigateButton
{
public:
    CXTPTabNavigateActiveFiles(CXTPTabManager* pOwner, CXTPTabClientWnd* pClient);

    void Reposition(CRect& rcHeader) override;
    void DrawEntry(CDC* pDC, CRect rc) override;
    void PerformClick(HWND hWnd, CPoint pt) override;

    BOOL IsOverflow() const { return m_bOverflow; }

private:
    BOOL m_bOverflow = FALSE;
    CXTPTabClientWnd* m_pTabClientWnd;
};

// Turns the MDI client window of a frame into a tabbed document area: every
// visible MDI child gets a tab, the active child's tab is selected, a click
// on a tab activates its child. With groups (Attach's bEnableGroups) the
// tabs form groups drawn inside the MDI client, each laying its children
// over its page area; without, one strip in a window of its own lies above
// the MDI client.
//
// The client keeps no document list: after every change of the children it
// walks them and brings the tabs in line (SynchronizeTabs). The popup bars
// it shows (the Active Files list, the group drop menu) are tracked through
// a replaceable function, see SetTrackPopupBar.
class CXTPTabClientWnd : public CWnd, public CXTPRepositionTarget
{
    DECLARE_DYNAMIC(CXTPTabClientWnd)

public:
    // Shows a popup bar at a screen point for the owner with TrackPopupMenu
    // flags; with TPM_RETURNCMD answers the chosen id (0: none).
    typedef std::function<UINT(CXTPCommandBars* pCommandBars, CXTPPopupBar* pPopupBar, UINT nFlags, int x, int y,
                               CWnd* pOwner, LPCRECT lpExclude)>
        TrackPopupBarFunc;

    CXTPTabClientWnd();
    ~CXTPTabClientWnd() override;

    // FALSE for a second attach, a frame that is not an MDI frame or a failed
    // subclassing; the groups flag is stored either way.
    BOOL Attach(CMDIFrameWnd* pFrame, BOOL bEnableGroups = FALSE);
    void SetFlags(DWORD dwFlags);
    DWORD GetFlags() const { return m_dwFlags; }
    void SetToolTipMode(int nMode);
    CXTPTabPaintManager* GetPaintManager() const { return m_pPaintManager; }
    // 0 at the end, 1 first, 2 after the selected tab.
    void SetNewTabPosition(int nPosition) { m_nNewTabPosition = nPosition; }
    int GetNewTabPosition() const { return m_nNewTabPosition; }
    // The tabs over all workspaces, in workspace order; null out of range.
    int GetItemCount() const;
    CXTPTabManagerItem* GetItem(int nIndex) const;
    CXTPTabManagerItem* FindItem(HWND hWnd) const;
    void Refresh(BOOL bRecalcLayout = TRUE);
    int GetWorkspaceCount() const { return static_cast<int>(m_arrWorkspace.size()); }
    // An index out of range raises an invalid-argument exception.
    CXTPTabClientWorkspace* GetWorkspace(int nIndex) const;
    int FindWorkspaceIndex(const CXTPTabManager* pWorkspace) const;
    CXTPTabManagerItem* HitTest(CPoint pt) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    CMDIFrameWnd* GetParentFrame() const { return m_pParentFrame; }
    BOOL IsGroupsEnabled() const { return m_bEnableGroups; }
    BOOL IsStackedGroups() const { return m_bHorizSplitting; }
    CXTPTabClientWorkspace* GetActiveWorkspace() const { return m_pActiveWorkspace; }
    // The process-wide popup tracking (the command bars' own when unset).
    static void SetTrackPopupBar(TrackPopupBarFunc func);
    static UINT TrackPopupBar(CXTPCommandBars* pCommandBars, CXTPPopupBar* pPopupBar, UINT nFlags, int x, int y,
                              CWnd* pOwner, LPCRECT lpExclude);

    // A workspace control that hosted the tabs leaves: the client forgets
    // its strip and drops its workspaces.
    void ForgetControlWorkspace();

    // Group mode.
    BOOL IsWorkspaceCommandEnabled(UINT nID, CXTPTabManagerItem** ppActiveItem = nullptr);
    void MoveItemToWorkspace(CXTPTabManagerItem* pItem, CXTPTabClientWorkspace* pTarget, int nAction);
    void ShowGroupDropMenu(CPoint pt);
    void UpdateSharesFromRects();
    void ApplySplitterPosition(CRect rcSplitter, CRect rcBounds, CXTPTabClientWorkspace* pA,
                               CXTPTabClientWorkspace* pB);
    void TrackSplitter(int nIndex, CPoint pt);
    void UpdateGroupDropTarget(CPoint pt, CXTPTabManagerItem* pItem);
    // FALSE when a WM_QUIT came with the paints (the drag then ends).
    BOOL BeginDropFeedback();
    void DrawDropFeedback(BOOL bErase);
    void EndDropFeedback();
    // The drop the running tab drag would make now.
    int GetDropAction() const { return m_nDropAction; }
    CXTPTabClientWorkspace* GetDropWorkspace() const { return m_pDropWorkspace; }
    CRect GetDropRect() const { return m_rcGroupDropRect; }

    void Reposition() override;
    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) override;
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    virtual void SynchronizeTabs();
    virtual CXTPTabClientWorkspace* CreateWorkspace();
    virtual void FillWorkspaceBackground(CDC* pDC, CRect rc);
    virtual void PaintTabArea(CDC* pDC, CRect rc);
    virtual CXTPCommandBars* GetCommandBars() const;
    virtual void ApplyThemeTabStyle();
    virtual CString GetDocumentCaption(CWnd* pChildWnd) const;
    virtual COLORREF GetDocumentColor(const CXTPTabManagerItem* pItem) const;
    virtual HICON GetDocumentIcon(const CXTPTabManagerItem* pItem) const;
    virtual CString GetDocumentTooltip(const CXTPTabManagerItem* pItem) const;
    virtual CXTPTabClientWorkspace* AddWorkspace(int nIndex = -1);
    virtual CXTPTabManagerItem* AddDocumentTab(CWnd* pChildWnd);
    virtual void ApplyFlags(CXTPTabClientWorkspace* pWorkspace);
    virtual BOOL CanSelectDocument(CXTPTabManagerItem* pItem) const;

    // The members the workspaces and the workspace control reach.
    BOOL m_bLockUpdate = FALSE;         // deferring: layouts become pending
    BOOL m_bUpdateContents = FALSE;     // a reposition is pending
    BOOL m_bLockReposition = FALSE;     // the click lock
    BOOL m_bRefreshClickLock = FALSE;   // release the click lock at the next idle update
    CXTPTabClientWorkspace* m_pControlWorkspace = nullptr;  // not owned
    BOOL m_bThemedBackground = TRUE;
    BOOL m_bAutoTheme = TRUE;
    BOOL m_bHorizSplitting = TRUE;      // stacked groups
    BOOL m_bUseSplitterTracker = TRUE;
    int m_nSplitterSize = 5;
    BOOL m_bDelayLock = TRUE;           // MDI close order: the MDI client picks the next child
    BOOL m_bAllowReorder = TRUE;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The tab-group commands 9155-9158; a disabled one does nothing.
    void OnWorkspaceCommand(UINT nID);
    void OnUpdateWorkspaceCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    friend class CXTPTabClientWorkspace;
    friend class CXTPTabClientWorkspaceWnd;

    // Message handling of the subclassed MDI client window.
    BOOL OnClientMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    void OnPaintClient();
    BOOL OnGroupNcCalcSize(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    void OnGroupNcPaint();
    BOOL OnGroupSetCursor(LPARAM lParam);
    void OnGroupButtonDown(CPoint pt);
    void OnDestroyChild(HWND hWndChild);
    // Group mode halves of the layout and painting.
    void LayoutGroups(LPRECT lpClientRect);
    void LayoutPlainWorkspace(LPRECT lpClientRect);
    void PaintGroups(CDC* pDC);
    void RemoveWorkspace(int nIndex);
    void SetActiveWorkspace(CXTPTabClientWorkspace* pWorkspace);
    // The live splitter drag; the tracker bar otherwise.
    void TrackSplitterLive(int nIndex, CRect rcSplitter, CRect rcBounds, CPoint pt);
    // The tab drag of a group (ReOrder).
    void DragItem(CXTPTabClientWorkspace* pWorkspace, CPoint pt, CXTPTabManagerItem* pItem);
    void LoadCommandImages();

    std::vector<CXTPTabClientWorkspace*> m_arrWorkspace;  // owned, except the control workspace
    CMDIFrameWnd* m_pParentFrame = nullptr;
    BOOL m_bRefreshing = FALSE;
    CXTPTabPaintManager* m_pPaintManager = nullptr;  // one reference
    int m_nLastThemeTabStyle = 0;
    CXTPTabClientWorkspace* m_pActiveWorkspace = nullptr;
    HCURSOR m_hCursorHoriz = nullptr;
    HCURSOR m_hCursorVert = nullptr;
    HCURSOR m_hCursorNew = nullptr;
    HCURSOR m_hCursorDelete = nullptr;
    BOOL m_bEnableGroups = FALSE;
    DWORD m_dwFlags = 0;
    BOOL m_bSynchronizing = FALSE;
    CXTPToolTipController* m_pToolTipContext = nullptr;  // one reference
    int m_nNewTabPosition = xtpWorkspaceNewTabRight;
    CRect m_rcGroupDropRect;
    std::unique_ptr<CXTPTabClientDropTarget> m_pDropTarget;
    CXTPTabClientWorkspace* m_pDropWorkspace = nullptr;
    int m_nDropAction = xtpDropNone;
    CRect m_rcLastDropRect;
    CSize m_szLastDropFrame;
    HDC m_hDesktopDC = nullptr;
    BOOL m_bDesktopLocked = FALSE;
    UINT m_nMsgUpdateSkinState = 0;
    UINT m_nMsgQuerySkinState = 0;
};
