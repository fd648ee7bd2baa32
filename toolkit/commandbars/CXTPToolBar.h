#pragma once

#include "CXTPCommandBar.h"

class CXTPDockBar;
class CXTPToolBarDragContext;
class CXTPPopupBar;

// The dockable, floating command bar; also a plain child toolbar of any
// window without container. Docked, it lives in a dock bar of the frame
// that lays it out in a row; when the row is too short for its controls the
// ones that do not fit are hidden and the "Toolbar Options" expand button
// appears at its far end.
class CXTPToolBar : public CXTPCommandBar
{
    DECLARE_SERIAL(CXTPToolBar)

public:
    enum
    {
        ID_EXPAND = 9148,
        ID_CLOSE = 9149
    };

    CXTPToolBar();
    ~CXTPToolBar() override;

    // A plain child toolbar of pParent (no container, no docking).
    BOOL CreateToolBar(DWORD dwStyle, CWnd* pParent, UINT nID = 0xE800);
    // Creates or re-parents the window: a child of the site when docked, a
    // popup owned by it when floating.
    virtual BOOL Create(CWnd* pSite, BOOL bFloating);

    // The size docked at an edge for nLength pixels along it; with
    // LM_COMMIT the controls take their places.
    virtual CSize CalcDockingLayout(int nLength, DWORD dwMode, int nRowHeight = 0);
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;

    BOOL LoadToolBar(UINT nIDResource, BOOL bLoadIcons = TRUE) override;
    void SetVisible(BOOL bVisible) override;
    BOOL IsVisible() const override { return m_bVisible; }
    // Really on screen: a window, visible and not empty.
    BOOL IsBarVisible() const;
    BOOL SetPosition(XTPBarPosition barPosition) override;
    CRect GetBorders() const override;
    void OnRecalcLayout() override;
    void Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;
    // Takes a loaded layout's toolbar of the same id (see the layout
    // persistence); with bSilent no question is asked.
    virtual void MergeLoaded(CXTPToolBar* pLoaded, BOOL bSilent);
    // The bar differs from its original buttons (or has none to compare).
    virtual BOOL IsChanged();

    CXTPDockBar* GetDockBar() const { return m_pDockBar; }
    void SetDockBar(CXTPDockBar* pDockBar) { m_pDockBar = pDockBar; }
    BOOL IsBuiltIn() const { return m_bBuiltIn; }
    void SetBuiltIn(BOOL bBuiltIn) { m_bBuiltIn = bBuiltIn; }
    BOOL IsCloseable() const { return m_bCloseable; }
    // Listed bars (that are also closeable) appear in the toolbars list.
    BOOL IsListed() const { return m_bListed; }
    void SetListed(BOOL bListed) { m_bListed = bListed; }
    void SetCloseable(BOOL bCloseable) { m_bCloseable = bCloseable; }
    BOOL GetRemoveWhenHidden() const { return m_bRemoveWhenHidden; }
    void SetRemoveWhenHidden(BOOL bRemove) { m_bRemoveWhenHidden = bRemove; }
    BOOL GetShowExpandButton() const { return m_bShowExpandButton; }
    void SetShowExpandButton(BOOL bShow) { m_bShowExpandButton = bShow; }
    // Whether the bar may dock at an edge or float (flags of the bar).
    BOOL IsDockingAllowed() const { return (GetFlags() & 0x1F) != 0; }
    // The "Add or Remove Buttons" list: an item per control (checked when
    // shown) and "&Reset Toolbar".
    void FillButtonList(CXTPPopupBar* pPopup);
    // The "Toolbar Options" popup: the row's controls hidden for lack of
    // room and "&Add or Remove Buttons" (one reference, the caller's).
    CXTPPopupBar* CreateExpandPopup();
    // Puts the original buttons back (asking first with bAsk); only for a
    // built-in, customizable bar with an id.
    virtual void ResetToolBar(BOOL bAsk = FALSE);
    // Customizable, and its controls differ from the original ones (or it
    // has no original ones).
    virtual BOOL IsResetable() const;
    // Print preview: entering hides a visible bar and remembers that it was
    // visible; leaving shows it again. A bar hidden for the preview is not
    // removed (remove when hidden) and marks no layout change.
    virtual void OnSetPreviewMode(BOOL bPreview);
    BOOL IsPreviewMode() const { return m_bPreviewMode; }
    // The window that had the focus before the bar took it.
    HWND GetPreviousFocus() const { return m_hWndPreviousFocus; }
    // A plain child toolbar moves the focus on with Tab.
    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    // The expand control, when the bar has one.
    CXTPControl* GetExpandControl() const;
    // Moves and resizes the bar with the mouse; null for a plain child.
    CXTPToolBarDragContext* GetDragContext() const { return m_pDragContext; }

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    // The question of string 9173 for the bar's title; TRUE for OK.
    BOOL ConfirmReset() const;
    // The foreground window, which the floating bars' synchronisation with
    // the frame's activation asks.
    virtual HWND GetForeground() const { return ::GetForegroundWindow(); }
    // The thread's focus window.
    virtual HWND GetKeyFocus() const { return ::GetFocus(); }
    // The top-level frame, or the popup it last activated, is foreground.
    BOOL IsTopParentActive() const;
    // The focus window lies inside a floating frame (a mini frame).
    BOOL IsFocusInMiniFrame() const;
    LRESULT OnMouseActivate(WPARAM wParam, LPARAM lParam);
    // WM_FLOATSTATUS: hiding and showing with the frame's activation, and
    // the FS_ requests; TRUE for FS_SYNCACTIVE when the bar follows it.
    LRESULT OnFloatStatus(WPARAM wParam);

    CXTPControl* EnsureSpecialControl(int nID);
    LRESULT OnSizeParent(LPARAM lParam);

    // The sizing hit code of a floating bar's edge at the screen point, or
    // 0 (HTNOWHERE) away from its edges.
    int HitTestEdge(CPoint point) const;
    BOOL OnGripperCursor() const;

    CXTPDockBar* m_pDockBar = nullptr;
    CXTPToolBarDragContext* m_pDragContext = nullptr;  // owned
    BOOL m_bPlainChild = FALSE;
    BOOL m_bBuiltIn = TRUE;
    BOOL m_bRemoveWhenHidden = FALSE;
    BOOL m_bShowExpandButton = TRUE;
    BOOL m_bInRecalcLayout = FALSE;
    BOOL m_bCloseable = TRUE;
    BOOL m_bListed = TRUE;
    BOOL m_bPreviewVisible = FALSE;  // visible when the print preview began
    BOOL m_bPreviewMode = FALSE;
    HWND m_hWndPreviousFocus = nullptr;
    BOOL m_bTearOff = FALSE;
    BOOL m_bContextMenuPresent = TRUE;
    BOOL m_bCustomizeDialogPresent = TRUE;
};
