#pragma once

#include "CXTPControlButton.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPMenuBar.h"
#include "CXTPPopupBar.h"
#include "CXTPRibbonTab.h"
#include "CXTPTabManager.h"

#include <functional>
#include <memory>
#include <vector>

class CXTPCommandBars;
class CXTPRibbonBar;
class CXTPRibbonSkinTheme;
class CXTPRibbonGroups;
class CXTPRibbonBarFrameHelper;
class CXTPDwmFunctions;

// Control ids of the ribbon's own controls and commands.
enum XTPRibbonControlId
{
    XTP_ID_RIBBONCONTROLQUICKACCESS = 9603,
    XTP_ID_RIBBONCONTROLTAB = 9604,
    XTP_ID_RIBBONCUSTOMIZE_REMOVE = 9605,
    XTP_ID_RIBBONCUSTOMIZE_ADD = 9606,
    XTP_ID_RIBBONCUSTOMIZE = 9607,
    XTP_ID_RIBBONCUSTOMIZE_QUICKACCESSBELOW = 9608,
    XTP_ID_RIBBONCUSTOMIZE_QUICKACCESSABOVE = 9610,
    XTP_ID_RIBBONCONTROLQUICKACCESSMORE = 9611,
    XTP_ID_RIBBONCUSTOMIZE_MINIMIZE = 9612,
    XTP_ID_RIBBONCUSTOMIZE_COMMANDS = 9613,
    XTP_ID_RIBBONCUSTOMIZE_LABEL = 9614
};

// Resources of the quick-access menus: the customise button's menu, the
// menu of a control, the caption of 9607 without customisation.
enum XTPRibbonResourceId
{
    XTP_IDR_RIBBONCUSTOMIZEMENU = 9601,
    XTP_IDR_RIBBONCONTEXTMENU = 9602,
    XTP_IDS_RIBBONCUSTOMIZE = 9161
};

// The context menu of the quick-access bar: holds the control it was opened
// for (the target of its add and remove commands) with a reference.
class CXTPRibbonContextPopup : public CXTPPopupBar
{
public:
    explicit CXTPRibbonContextPopup(CXTPControl* pTarget);
    ~CXTPRibbonContextPopup() override;
    CXTPControl* GetTarget() const { return m_pTarget; }

private:
    CXTPControl* m_pTarget;
};

// Hide-flag bits the ribbon sets on controls.
enum XTPRibbonHideFlags : DWORD
{
    xtpRibbonHideTabs = 0x04,        // the tab row is hidden
    xtpRibbonHideScroll = 0x08,      // scroll button not needed
    xtpRibbonHideGroup = 0x80        // control of a group not shown
};

// Notification codes the site gets (WM_NOTIFY, the record below) when the
// selected tab changes; a non-zero answer to the first keeps the old tab.
enum : int
{
    XTP_RIBBON_TCN_SELCHANGING = -552,
    XTP_RIBBON_TCN_SELCHANGE = -551
};
struct NMXTPRIBBONTAB
{
    NMHDR hdr;
    CXTPRibbonTab* pTab;
};

// One keyboard tip of the ribbon: its owner (a control or a tab), the text
// the ribbon gives it (empty: the command bars take it from the caption),
// the anchor in the bar's client coordinates and the keyboard-tip window's
// anchor flags (1 centred horizontally, 4 centred vertically, 5 both;
// otherwise the anchor is its left or top edge).
struct XTPRibbonKeyboardTip
{
    CCmdTarget* pOwner = nullptr;
    CString strCaption;
    CString strText;
    CPoint pt;
    DWORD dwAlign = 0;
    BOOL bEnabled = TRUE;
};

// Hands the tips to the bar's command bars as keyboard-tip windows.
void XTPAddRibbonKeyboardTips(CXTPCommandBar* pBar, const std::vector<XTPRibbonKeyboardTip>& tips);

// The level-2 tips of the controls in the groups, lying wholly in rcGroups.
void XTPCollectGroupKeyboardTips(CXTPRibbonGroups* pGroups, const CRect& rcGroups, int nGroupCaptionHeight,
                                 std::vector<XTPRibbonKeyboardTip>& tips);

// The ribbon's own controls collection.
class CXTPRibbonControls : public CXTPControls
{
    DECLARE_DYNCREATE(CXTPRibbonControls)

public:
    void OnControlRemoved(CXTPControl* pControl) override;
    BOOL KeepOnRemoveAll(CXTPControl* pControl) const override;
};

// The user's quick-access commands: each is also one of the ribbon's
// controls (the same object, one more reference).
class CXTPRibbonQuickAccessControls : public CXTPControls
{
public:
    void Remove(CXTPControl* pControl) override;
    void OnChanged(CXTPControl* pControl) override;
    void OnControlRemoved(CXTPControl* pControl) override;
    BOOL KeepOnRemoveAll(CXTPControl*) const override { return FALSE; }
    void Renumber() override {}
};

// The customise (9603) and more (9611) buttons at the end of the quick-access
// bar.
class CXTPRibbonBarControlQuickAccessPopup : public CXTPControlPopup
{
    DECLARE_SERIAL(CXTPRibbonBarControlQuickAccessPopup)

public:
    CXTPRibbonBarControlQuickAccessPopup();
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
    // Opening builds a new popup: the customise button's menu, or for the
    // more button the quick-access controls that did not fit; none, and
    // nothing opens.
    BOOL SetPopup(BOOL bPopup) override;
};

// A menu item of the customise menu standing for a command of the host's
// default quick-access set: checked while the command is on the bar;
// choosing it takes the command off, or puts a copy of it at the end.
class CXTPRibbonQuickAccessCheckItem : public CXTPControlButton
{
public:
    CXTPRibbonQuickAccessCheckItem(CXTPRibbonBar* pRibbonBar, CXTPControl* pDefault);
    ~CXTPRibbonQuickAccessCheckItem() override;
    void OnExecute() override;
    // The quick-access control of the command (null: not on the bar).
    void SetMatch(CXTPControl* pMatch);
    CXTPControl* GetMatch() const { return m_pMatch; }

private:
    CXTPRibbonBar* m_pRibbonBar;
    CXTPControl* m_pDefault;         // reference held
    CXTPControl* m_pMatch = nullptr;  // reference held
};

// The popup of the more button: the quick-access controls that did not fit
// and the customise button.
class CXTPRibbonQuickAccessMorePopup : public CXTPPopupToolBar
{
public:
    explicit CXTPRibbonQuickAccessMorePopup(CXTPRibbonBar* pRibbonBar);
    CSize GetIconSize() const override;
    CSize GetButtonSize() const override;
    CRect GetBorders() const override { return CRect(3, 3, 3, 3); }
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;

private:
    CXTPRibbonBar* m_pRibbonBar;
};

// A groups scroll button: side 1 left, 0 right.
class CXTPRibbonScrollButton : public CXTPControlButton
{
public:
    explicit CXTPRibbonScrollButton(BOOL bLeft);
    void Draw(CDC* pDC) override;
    BOOL IsLeft() const { return m_bLeft; }
    void SetPressedState(BOOL bPressed) { m_bPressed = bPressed; }

private:
    BOOL m_bLeft;
};

// Shows or hides the pair of group scroll buttons of a bar (hide flag
// xtpRibbonHideScroll) and places them on the edges of the groups rectangle.
void ShowScrollButtons(CXTPControl* pLeft, CXTPControl* pRight, const CRect& rcGroups,
                       BOOL bLeft, BOOL bRight);

// A press on a scroll button of the window: scroll runs at once, then at
// every WM_TIMER 17821 (4/5 of the double-click time, then every tenth of
// it) until the button comes up, the capture is lost, the button goes or
// WM_QUIT arrives (posted again).
void XTPTrackRibbonScrollButton(CXTPRibbonScrollButton* pButton, HWND hWnd, const std::function<void()>& scroll);

// The button a collapsed group shows; without group it opens an empty popup.
class CXTPRibbonGroupControlPopup : public CXTPControlPopup
{
    DECLARE_SERIAL(CXTPRibbonGroupControlPopup)

public:
    explicit CXTPRibbonGroupControlPopup(CXTPRibbonCommandGroup* pGroup = nullptr);
    ~CXTPRibbonGroupControlPopup() override;
    BOOL IsVisible(DWORD dwSkipFlags = 0) const override;
    // Its own image is its frame: on the quick-access bar the toolbar
    // drawing adds none over it.
    BOOL SkipsButtonFrame() const override { return TRUE; }
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
    // Opening makes a new popup: the whole group in a group popup toolbar,
    // or an empty popup bar without group; closing ends its tracking.
    BOOL SetPopup(BOOL bPopup) override;
    void OnLButtonUp(CPoint) override {}
    // After a layout was loaded: the group of the same id of the menu bar's
    // ribbon becomes the source group.
    void RestoreCommandBars(void* pCommandBarList) override;
    // Its popup bar is never saved.
    void CollectCommandBars(void*, void*, void*) override {}
    // The group it opens; a group that left its tab counts as none.
    CXTPRibbonCommandGroup* GetSourceGroup() const;
    void SetSourceGroup(CXTPRibbonCommandGroup* pGroup);

private:
    CXTPRibbonCommandGroup* m_pSourceGroup = nullptr;  // reference held
};

// The control carrying the ribbon's tab strip.
class CXTPRibbonControlTab : public CXTPControlPopup, public CXTPTabManager
{
    DECLARE_SERIAL(CXTPRibbonControlTab)

public:
    CXTPRibbonControlTab();
    ~CXTPRibbonControlTab() override;

    CXTPRibbonBar* GetRibbonBar() const;
    void Draw(CDC*) override {}
    // The strip is always enabled.
    void SetEnabled(int) override {}
    BOOL IsFocusable() const override { return TRUE; }
    BOOL IsFocused() const override { return m_bFocused; }
    void SetFocused(BOOL bFocused);
    void OnClick(BOOL, CPoint) override {}
    void OnKeyboardActivate() override { SetFocused(TRUE); }
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
    // While the ribbon is minimised, opening shows the selected tab's groups
    // in a tab popup; closing clears the selection.
    BOOL SetPopup(BOOL bPopup) override;
    // Left and right (swapped in a right-to-left window) move to the
    // previous or next focusable tab; FALSE when not focused or none.
    BOOL OnFocusedKeyDown(UINT nChar, UINT nFlags) override;
    // No tab is hot any more.
    void ClearHotItem();
    // Keyboard selection focuses the strip, none unfocuses it.
    BOOL SetSelected(int nSelected) override;
    // Selects the next (bForward) or previous focusable tab; FALSE when none.
    BOOL SelectAdjacentTab(BOOL bForward);

    // Accessible as a page-tab list (role 60) of page tabs (role 37).
    HRESULT GetAccessibleChildCount(long* pcountChildren) override;
    HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
    HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild) override;
    // A tab's location is its rectangle on the screen.
    HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    // Inside the strip: the child id of the tab under the point (0 over
    // none); S_FALSE outside it.
    HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    HRESULT AccessibleDoDefaultAction(VARIANT varChild) override;

    void Reposition() override;
    CString GetItemTooltip(const CXTPTabManagerItem* pItem) const override;
    void SetSelectedItem(CXTPTabManagerItem* pItem) override;
    CXTPTabPaintManager* GetPaintManager() const override;
    void RedrawControl(const RECT* lpRect, BOOL bAnimate) override;
    // The tab's image from the control's image manager, when it has one
    // and the strip shows icons; without a tab, whether icons show.
    BOOL DrawIcon(CDC* pDC, CPoint pt, CXTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) override;
    // No hot tracking while popups of the command bars are tracked.
    BOOL IsMouseLocked() const override;
    BOOL HasFocus() const override;

private:
    // The tab of an accessible child id (1..count), or null.
    CXTPTabManagerItem* ChildTab(const VARIANT& varChild) const;
    BOOL IsSelf(const VARIANT& varChild) const { return varChild.vt == VT_I4 && varChild.lVal == 0; }

    BOOL m_bFocused = FALSE;
    BOOL m_bReopening = FALSE;  // a new tab's popup replaces the open one
};

// The command bar that replaces the menu bar with a ribbon: a tab row, the
// groups of the selected tab, a quick-access bar and the caption row.
class CXTPRibbonBar : public CXTPMenuBar
{
    DECLARE_SERIAL(CXTPRibbonBar)

public:
    CXTPRibbonBar();
    ~CXTPRibbonBar() override;

    // A new tab at nIndex (past the end appends) with its ribbon and
    // display bar set.
    CXTPRibbonTab* InsertTab(int nIndex, LPCTSTR lpszCaption, int nId = 0);
    CXTPRibbonTab* GetTab(int nIndex) const;
    int GetTabCount() const;
    CXTPRibbonTab* GetSelectedTab() const;
    CXTPRibbonControlTab* GetControlTab() const { return m_pControlTab; }
    CXTPControls* GetQuickAccessControls() const { return m_pQuickAccessControls; }
    CXTPControl* GetCustomizeButton() const { return m_pControlCustomize; }
    CXTPControl* GetMoreButton() const { return m_pControlMore; }
    CXTPControl* GetScrollButton(BOOL bLeft) const { return bLeft ? m_pScrollLeft : m_pScrollRight; }
    // The application button, first of the ribbon's controls; the ribbon
    // takes the caller's reference. Null removes the present one.
    void SetSystemButton(CXTPControlPopup* pButton);
    CXTPControlPopup* GetSystemButton() const { return m_pSystemButton; }
    CXTPRibbonSkinTheme* GetRibbonTheme() const;

    BOOL IsFrameThemeEnabled() const { return m_pFrameHelper != nullptr; }
    BOOL IsCaptionVisible() const { return m_pFrameHelper || m_bShowCaptionAlways; }
    BOOL IsDwmEnabled() const;
    // Gives the site frame a helper through which the ribbon draws the
    // frame's caption (or takes it away); pDwm is the composition library,
    // null for the process's.
    void EnableFrameTheme(BOOL bEnable = TRUE, CXTPDwmFunctions* pDwm = nullptr);
    CXTPRibbonBarFrameHelper* GetFrameHelper() const { return m_pFrameHelper; }
    // 0 in customise mode, without frame helper, outside the caption, over a
    // control or a tab-group header; HTTOP within 5 pixels of the caption's
    // top of a sizable, restored site; else HTCAPTION.
    int HitTestCaption(CPoint point) const;
    CRect GetTitleRect() const { return m_rcTitle; }
    CRect GetCaptionFreeRect() const { return m_rcCaptionFree; }
    BOOL IsTabsVisible() const { return m_bTabsVisible; }
    BOOL IsGroupsVisible() const;
    BOOL IsQuickAccessBelowRibbon() const { return m_bQuickAccessBelow; }
    BOOL IsQuickAccessVisible() const { return m_bQuickAccessVisible; }
    BOOL IsRibbonVisible() const { return m_bRibbonVisible; }
    int GetQuickAccessHeight() const { return m_nQuickAccessHeight; }
    BOOL IsMinimized() const { return m_bMinimized; }
    int GetCaptionHeight() const;
    void SetMinimized(BOOL bMinimized);
    void ShowQuickAccessBelowRibbon(BOOL bBelow);
    void SetGroupsVisible(BOOL bVisible) { m_bGroupsVisible = bVisible; }
    void SetTabsVisible(BOOL bVisible) { m_bTabsVisible = bVisible; }
    void ShowQuickAccess(BOOL bShow) { m_bQuickAccessVisible = bShow; }
    void ShowCaptionAlways(BOOL bShow) { m_bShowCaptionAlways = bShow; }
    void AllowMinimize(BOOL bAllow) { m_bAllowMinimize = bAllow; }
    void AllowQuickAccessCustomization(BOOL bAllow) { m_bAllowQuickAccessCustomization = bAllow; }
    void AllowQuickAccessDuplicates(BOOL bAllow) { m_bAllowQuickAccessDuplicates = bAllow; }
    void SetGroupsHeight(int nHeight) { m_nGroupsHeight = nHeight; }
    CXTPRibbonCommandGroup* HitTestGroup(CPoint point) const;
    // The group under the mouse (held with a reference); the old and new
    // groups are redrawn.
    CXTPRibbonCommandGroup* GetHighlightedGroup() const { return m_pHighlightedGroup; }
    void SetHighlightedGroup(CXTPRibbonCommandGroup* pGroup);
    // The wheel and the frame move the selection to the next or previous tab.
    BOOL SelectAdjacentTab(BOOL bForward) override { return m_pControlTab->SelectAdjacentTab(bForward); }
    void UpdateGroupVisibility(CXTPRibbonTab* pTab);
    void LayoutRibbon(int nWidth, int nHeight);
    // The first group of the id over all tabs, or null.
    CXTPRibbonCommandGroup* FindGroup(int nId) const;
    BOOL IsQuickAccessControl(CXTPControl* pControl) const;
    CXTPControl* FindQuickAccessControl(CXTPControl* pControl) const;
    CRect GetTabControlRect() const { return m_rcTabControl; }
    CRect GetGroupsRect() const { return m_rcGroups; }
    CRect GetQuickAccessRect() const { return m_rcQuickAccess; }
    CRect GetCaptionRect() const { return m_rcCaption; }
    // The caption rectangle while desktop composition shows it on glass.
    CRect GetRibbonCaptionRect() const override { return IsDwmEnabled() ? m_rcCaption : CRect(); }
    // The tab-group headers of the last layout.
    std::vector<XTPRibbonTabGroupHeader*> GetTabGroupHeaders() const;
    // Closes the popups, scrolls the groups 40 pixels left or right and lays
    // out again.
    void ScrollGroups(BOOL bLeft);
    // Scrolls the groups so that a control of the selected tab's groups shows.
    void EnsureVisible(CXTPControl* pControl) override;
    // A press on a scroll button: scrolls at once, then at every WM_TIMER
    // 17821 until the button comes up, the capture is lost, the button
    // goes or WM_QUIT arrives (posted again).
    void TrackScrollButton(CXTPControl* pControl);

    // Level 1: the quick-access controls "1" to "9", "01" to "09" (none
    // past 18) and the tabs by their mnemonics; level 2: the controls of the
    // selected tab's groups.
    std::vector<XTPRibbonKeyboardTip> GetKeyboardTips(int nLevel) const;
    // The tips of the command bars' tip level for this bar, as tip windows.
    void CreateKeyboardTips() override;
    // The owner of a chosen tip: a control is activated by keyboard; a tab
    // becomes current, the tab strip takes the keyboard and, unless
    // minimised, the tips of its groups show.
    BOOL ActivateOwnerOf(CXTPKeyboardTipWnd* pTip) override;

    BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    // The tab strip's tooltips first, then the controls'; a control in a
    // group whose tip shows below the ribbon takes the groups rectangle.
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const override;
    // While tracking: the context-menu key opens the selected control's
    // context menu, and the wheel moves between tabs while no popup is
    // tracked; both are consumed.
    int OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
    BOOL IsRibbonBar() const override { return TRUE; }
    // Alt (with tabs) or a tab's mnemonic enters the tab strip by keyboard;
    // nothing while Ctrl is down.
    BOOL OnHookAccessKey(UINT nChar) override;
    // The bar's own icon size, else the command bars' option, else the
    // theme's default.
    CSize GetIconSize() const override;
    CSize GetButtonSize() const override;
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    CSize CalcDockingLayout(int nLength, DWORD dwMode, int nRowHeight = 0) override;
    void DestroyBarWindow() override;
    // Tells the frame helper when the visibility changes.
    void SetVisible(BOOL bVisible) override;
    // Only the ribbon's own state: "ShowQuickAccessBelow", "Minimized"
    // (schema above 18) and the section "QuickAccessControls".
    void DoPropExchange(CXTPPropExchange* pPX) override;
    // Takes the two options and clones of the quick-access controls; a
    // collapsed group's button finds its group again by id.
    void Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
    // The ribbon's stored state (quick-access controls, their place, the
    // minimised state) is the user's: a layout of customised bars only
    // keeps it too.
    BOOL IsChanged() override { return TRUE; }
    // Reads a stored ribbon into a fresh bar and, only when that succeeds,
    // takes its state; a damaged layout changes nothing.
    BOOL LoadRibbonState(CXTPPropExchange* pPX);
    // The bar itself and the popup bars of its quick-access controls, the
    // only controls it stores.
    void CollectCommandBars(void* pCommandBarList, void* pParam) override;
    // The quick-access controls take back their popup bars (and a group's
    // button its group) after a load.
    void RestoreCommandBars(void* pCommandBarList) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Added operations, in slot order.
    virtual int GetTabsHeight() const;
    virtual int GetGroupsHeight() const;
    virtual int GetRibbonHeight() const;
    virtual BOOL IsAllowQuickAccessControl(CXTPControl* pControl) const;
    // The quick-access menu of a control: the customise button's (9601) or
    // another control's (9602), adjusted to the control; the command bars'
    // toolbars menu while the quick-access bar is hidden; null without a
    // control or a menu. The caller releases it.
    virtual CXTPPopupBar* CreateContextMenu(CXTPControl* pControl);
    // The more button's popup: clones of the quick-access controls that did
    // not fit, then of the customise button. The caller releases it.
    virtual CXTPPopupBar* CreateMoreQuickAccessPopup();
    // Tracks the control's menu at the screen point when it has visible
    // items; a missing menu does nothing.
    void ShowContextMenu(CPoint point, CXTPControl* pControl);
    // Asks the site; TRUE cancels the change.
    virtual BOOL OnTabChanging(CXTPRibbonTab* pTab);
    virtual void OnTabChanged(CXTPRibbonTab* pTab);

private:
    int CalcQuickAccessHeight();
    // Places the system button; the x where the tab row goes on.
    int LayoutSystemButton(CDC* pDC, const CRect& rcTabs, int b);
    void LayoutQuickAccess(CDC* pDC, int nWidth, int& x, const CRect& rcTabs, int b);
    // The controls a host put on the tab row, without group: those with
    // xtpFlagRightAlign from the right edge leftwards, the others from x.
    void LayoutTabRowControls(CDC* pDC, const std::vector<CXTPControl*>& items, BOOL bRight, int& x,
                              const CRect& rcTabs);
    void LayoutGroupsOfSelectedTab(CDC* pDC);
    void LayoutTabGroupHeaders(int nWidth);
    // The title beside the headers it overlaps; FALSE when they cannot share
    // the caption row.
    BOOL PlaceTitleBesideHeaders(std::vector<CRect>& headers, int nFreeLeft, int nFreeRight);
    void RemoveTabGroupHeaders();
    void LayoutCaption();
    void LayoutCaptionButtons(CRect& rcFree);
    void DeleteFrameHelper();
    BOOL OnCaptionLButtonDown(CPoint point);
    BOOL OnCaptionLButtonDblClk(CPoint point);
    BOOL OnRibbonLButtonDown(CPoint point);
    BOOL OnRibbonLButtonDblClk(CPoint point);
    BOOL OnRibbonRButtonDown(CPoint point);
    // Commands 9605, 9606, 9607 and 9612 of the quick-access menus; FALSE
    // for other ids and for a target that left the ribbon.
    BOOL OnQuickAccessCommand(UINT nId, NMXTPCONTROL* pRecord);

    int m_nScrollOffset = 0;
    CRect m_rcTabControl;
    CRect m_rcGroups;
    CRect m_rcCaption;
    CRect m_rcTitle;
    CRect m_rcCaptionFree;
    CXTPRibbonBarFrameHelper* m_pFrameHelper = nullptr;  // owned
    CRect m_rcQuickAccess;
    BOOL m_bRibbonVisible = TRUE;
    BOOL m_bGroupsVisible = TRUE;
    BOOL m_bTabsVisible = TRUE;
    BOOL m_bQuickAccessBelow = FALSE;
    BOOL m_bQuickAccessVisible = TRUE;
    BOOL m_bAllowQuickAccessDuplicates = FALSE;
    BOOL m_bAllowQuickAccessCustomization = TRUE;
    // The layout asked for a command-UI update, run at the end of the size
    // computation.
    BOOL m_bUpdatePending = FALSE;
    int m_nQuickAccessHeight = 0;
    BOOL m_bAllowMinimize = TRUE;
    CXTPRibbonQuickAccessControls* m_pQuickAccessControls = nullptr;  // owned reference
    CXTPRibbonControlTab* m_pControlTab = nullptr;
    CXTPControl* m_pControlCustomize = nullptr;
    CXTPControl* m_pControlMore = nullptr;
    CXTPControl* m_pScrollLeft = nullptr;
    CXTPControl* m_pScrollRight = nullptr;
    int m_nMinVisibleWidth = 250;
    int m_nGroupsHeight = 0;
    BOOL m_bMinimized = FALSE;
    BOOL m_bShowCaptionAlways = TRUE;
    std::vector<std::unique_ptr<XTPRibbonTabGroupHeader>> m_arrHeaders;
    CXTPRibbonCommandGroup* m_pHighlightedGroup = nullptr;  // reference held
    CXTPControlPopup* m_pSystemButton = nullptr;  // in the ribbon's controls
    friend class CXTPRibbonControls;
    friend class CXTPRibbonQuickAccessControls;
};

// Adds a ribbon as the menu bar of the command bars (bar id 1), docked at
// the top, drawn by a ribbon theme of its own when the command bars' theme
// is not one.
CXTPRibbonBar* AddRibbonBar(CXTPCommandBars* pCommandBars, LPCTSTR lpszCaption);

// Registers the ribbon's classes so that saved layouts naming them can be
// read back, and makes command-bar theme 6 the ribbon's theme; called from
// the application's start-up (a static library drops unreferenced
// registrars).
void XTPRegisterRibbonClasses();
