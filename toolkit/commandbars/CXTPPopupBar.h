#pragma once

#include "CXTPCommandBar.h"
#include "CXTPControlButton.h"
#include "XTPPopupPlacement.h"

class CXTPControlPopup;
class CXTPToolBar;

// The bar of a drop-down menu, a submenu or a context menu: a top-level
// tool window ("XTPPopupBar") owned by the site that exists while the bar
// is shown. It is placed below or beside the control it drops from, or at a
// point; while shown it tracks (the thread's mouse tracker closes it on a
// click elsewhere) and leaving tracking destroys its window.
class CXTPPopupBar : public CXTPCommandBar
{
    DECLARE_SERIAL(CXTPPopupBar)

public:
    CXTPPopupBar();
    ~CXTPPopupBar() override;

    // A new popup bar of the container, holding one reference that the
    // caller releases.
    static CXTPPopupBar* CreatePopupBar(CXTPCommandBars* pCommandBars);

    BOOL IsPopupBar() const override { return TRUE; }
    CXTPCommandBar* GetParentCommandBar() const override;
    CXTPCommandBar* Clone(BOOL bRecursive) override;
    void Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;

    // Shows the bar below or beside the control (null: at the popup point).
    BOOL Popup(CXTPControl* pControlPopup, BOOL bSelectFirst = FALSE) override;
    // Shows the bar at the screen point, keeping clear of the rectangle.
    BOOL PopupAt(int x, int y, LPCRECT lpExclude = nullptr);
    BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    BOOL IsVisible() const override;
    void OnRecalcLayout() override;
    void DelayRedraw() override;
    void DelayLayout() override;
    CRect GetBorders() const override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void UpdateShortcuts() override;
    // Right on an item without a submenu and Left with nothing open move a
    // menu of the menu bar to the next or previous menu.
    BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
    // Where the bar goes for its size; updates the popup point and flags.
    virtual CRect CalcPopupRect(CSize size);
    // The popup point and exclude rectangle from the parent control.
    virtual void UpdateLocation();
    // The kind of opening animation: 2 unfold, 3 slide, 4 fade, 5 none.
    int GetAnimationType() const;
    // The index (bByPosition) or id of the first visible default item; -1.
    int GetDefaultItem(BOOL bByPosition) const;

    // The popup control that opened the bar; null when closed.
    CXTPControlPopup* GetControlPopup() const { return m_pControlPopup; }
    void SetControlPopup(CXTPControlPopup* pControl) { m_pControlPopup = pControl; }
    BOOL IsShowShadow() const { return m_bShowShadow; }
    // Menu items get a check column and an image column.
    BOOL GetDoubleGripper() const { return m_bDoubleGripper; }
    void SetDoubleGripper(BOOL bDouble) { m_bDoubleGripper = bDouble; }
    // Shows the controls hidden as rarely used; the previous Expanded state.
    BOOL ExpandBar();
    // Decides which controls are hidden as rarely used (hide bit 0x20).
    void UpdateHiddenCommands();
    BOOL HasHiddenCommands() const { return m_bHasHiddenCommands; }
    BOOL IsExpanded() const { return m_bExpanded; }
    // Set by the popup layout when the items took several columns.
    void SetMultiColumn(BOOL bMultiColumn) { m_bMultiColumn = bMultiColumn; }
    BOOL IsMultiColumn() const { return m_bMultiColumn; }
    // The "Add or Remove Buttons" list of a toolbar.
    void SetButtonList(BOOL bButtonList) { m_bButtonList = bButtonList; }
    BOOL IsButtonList() const { return m_bButtonList; }
    void SetCustomizable(BOOL bCustomizable) { m_bCustomizable = bCustomizable; }
    // Bit 1 opens towards the left, bit 2 drops below the control.
    int GetPopupFlags() const { return m_nPopupFlags; }
    void SetPopupFlags(int nFlags) { m_nPopupFlags = nFlags; }
    CPoint GetPopupPoint() const { return m_ptPopup; }
    const CRect& GetExcludeRect() const { return m_rcExclude; }
    BOOL IsScrolling() const { return m_bScrolling; }
    // Stacks the controls of a scrolling bar into the window of the size
    // (null: the window's own), from FirstVisible down or from EndVisible up.
    void ScrollLayout(const CSize* pSize, BOOL bFromBottom, BOOL bRedraw);
    int GetFirstVisible() const { return m_nFirstVisible; }
    int GetEndVisible() const { return m_nEndVisible; }
    // The scroll strips in client coordinates; empty when not shown.
    const CRect& GetScrollUpRect() const { return m_rcScrollUp; }
    const CRect& GetScrollDownRect() const { return m_rcScrollDown; }
    // When scrolling, a control selected out of view scrolls into view.
    BOOL SetSelected(int nSelected, int bKeyboard = FALSE) override;
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    BOOL IsContextMenu() const { return m_bContextMenu; }
    void SetContextMenu(BOOL bContextMenu) { m_bContextMenu = bContextMenu; }
    // The popup flags of TrackPopupBar: the right button chooses, no
    // command-state update, nested tracking.
    void SetTrackFlags(BOOL bRightButton, BOOL bNoNotify, BOOL bRecurse)
    {
        m_bRightButtonChooses = bRightButton;
        m_bNoNotify = bNoNotify;
        m_bRecursePopup = bRecurse;
    }
    void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
    void SetCommandOwner(CWnd* pOwner) { m_pCommandOwner = pOwner; }

    // Tear-off: a strip at the top of the menu that drags the menu off into
    // a floating toolbar of the caption and bar id (MRU width nWidth).
    void SetTearOffPopup(LPCTSTR lpszCaption, UINT nID, int nWidth = 400);
    BOOL IsTearOffPopup() const { return m_bTearOffPopup; }
    // The strip in client coordinates; empty without tear-off.
    const CRect& GetTearOffRect() const { return m_rcTearOff; }
    BOOL IsTearOffHot() const { return m_bTearOffHot; }
    UINT GetTearOffID() const { return m_nTearOffID; }

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    // The tear-off strip's height in the theme; 0 without tear-off.
    int TearOffGripperHeight();
    // The strip above the top border (which includes its height).
    void PlaceTearOffRect(int nWidth, const CRect& rcBorders);
    void OnTearOffMouseMove(CPoint point);
    void OnTearOffTimer();
    // The drag of the strip; TRUE when the bar's window is gone after it.
    BOOL TrackTearOff();
    void MoveTearOff(CPoint ptScreen, const CRect& rcZone, BOOL& bInside);

    BOOL m_bTearOffPopup = FALSE;
    CRect m_rcTearOff;
    BOOL m_bTearOffHot = FALSE;
    UINT_PTR m_nTearOffTimer = 0;
    BOOL m_bTearOffTracking = FALSE;
    CSize m_szTearOff;
    CXTPToolBar* m_pTearOffBar = nullptr;
    CString m_strTearOffCaption;
    UINT m_nTearOffID = 0;
    int m_nTearOffWidth = 0;

    BOOL CreatePopupWindow();
    void DestroyPopupWindow();
    void AnimatePopup();
    // Moves the window to the rectangle and lets the theme grow the rows
    // that the expansion shows.
    void AnimateExpansion(const CRect& rc, BOOL bDownward);

    CXTPControlPopup* m_pControlPopup = nullptr;
    CPoint m_ptPopup;
    CRect m_rcExclude;
    int m_nPopupFlags = 0;
    BOOL m_bInLayout = FALSE;
    BOOL m_bExpanded = FALSE;
    BOOL m_bHasHiddenCommands = FALSE;
    BOOL m_bExpanding = FALSE;
    BOOL m_bShowShadow = TRUE;
    BOOL m_bMultiColumn = FALSE;
    BOOL m_bButtonList = FALSE;
    BOOL m_bContextMenu = FALSE;
    BOOL m_bScrolling = FALSE;
    int m_nFirstVisible = 0;
    int m_nEndVisible = 0;
    CRect m_rcScrollUp;
    CRect m_rcScrollDown;
    UINT_PTR m_nScrollUpTimer = 0;
    UINT_PTR m_nScrollDownTimer = 0;
    BOOL m_bDoubleGripper = FALSE;

private:
    // The expand button (id 9150), created as a temporary control at the end
    // when bCreate; it takes no part in the layout pass of the other controls.
    CXTPControl* PrepareExpandButton(BOOL bCreate);
    int ExpandButtonHeight();
    void PlaceExpandButton(int nWidth, int nHeight, const CRect& rcBorders);
    void OnScrollMouseMove(CPoint point);
    void OnScrollTimer(UINT_PTR nIDEvent);
    CRect m_rcBorders{2, 4, 2, 4};
};

// The button at the end of a collapsed menu that shows its rarely used
// commands.
class CXTPPopupExpandButton : public CXTPControlButton
{
    DECLARE_DYNCREATE(CXTPPopupExpandButton)

public:
    CXTPPopupExpandButton();
    void Draw(CDC* pDC) override;
    void OnExecute() override;
    // A press expands the bar; the release is swallowed by the tracker.
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnLButtonUp(CPoint) override {}
};

// The popup bar whose controls are laid out as a toolbar.
class CXTPPopupToolBar : public CXTPPopupBar
{
    DECLARE_SERIAL(CXTPPopupToolBar)

public:
    CXTPPopupToolBar();
    static CXTPPopupToolBar* CreatePopupToolBar(CXTPCommandBars* pCommandBars);
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
};
