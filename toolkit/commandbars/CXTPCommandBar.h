#pragma once

#include "CWnd.h"
#include "CXTPAccessibilityBase.h"
#include "CXTPMouseTracker.h"
#include "CXTPWindowHookRegistry.h"
#include "XTPDropPosition.h"

#include <vector>

class CCmdUI;
class CFrameWnd;
class CDC;
class CXTPCommandBars;
class CXTPControl;
class CXTPControls;
class CXTPImageManager;
class CXTPPaintManager;
class CXTPPropExchange;
class CXTPToolTipController;
class CXTPControlFadeAnimation;
class CXTPKeyboardTipWnd;

// Bar types and positions.
enum XTPBarType
{
    xtpBarTypeMenuBar = 0,
    xtpBarTypeNormal = 1,
    xtpBarTypePopup = 2,
    xtpBarTypeRibbon = 3
};

enum XTPBarPosition
{
    xtpBarTop = 0,
    xtpBarBottom = 1,
    xtpBarLeft = 2,
    xtpBarRight = 3,
    xtpBarFloating = 4,
    xtpBarPopup = 5,
    xtpBarListBox = 6,
    xtpBarNone = 7
};

// Site messages of the command bars.
enum XTPCommandBarsSiteMessage : UINT
{
    XTPWM_CONTROLRPOPUP = 0x2859,
    XTPWM_BEFORECREATECONTROL = 0x285E,
    XTPWM_AFTERCREATECONTROL = 0x285F,
    XTPWM_GETCHILDICON = 0x2860,  // to an MDI child: its own icon (HICON), 0 for none
    XTPWM_CREATECOMMANDBAR = 0x2861,
    XTPWM_CONTROLNOTIFY = 0x2862
};

// The window base of every command bar: toolbars, the menu bar, popup bars.
// A bar owns its controls collection; it finds its container, theme, image
// manager and site by walking up its parent chain. The bar keeps the state
// its controls read (type, position, selection, tracking mode, idle bits);
// selecting, tracking, layout and drawing work on its window.
class CXTPCommandBar : public CWnd, public CXTPAccessibilityBase, public CXTPWindowHookSink, public CXTPTrackedBar
{
    DECLARE_DYNAMIC(CXTPCommandBar)

public:
    // Idle bits: what the frame's idle pass does for the bar.
    enum IdleFlags
    {
        xtpIdleLayout = 0x02,
        xtpIdleRedraw = 0x04
    };

    CXTPCommandBar();
    ~CXTPCommandBar() override;

    // The container: the bar's own, else the nearest parent bar's.
    CXTPCommandBars* GetCommandBars() const;
    void SetCommandBars(CXTPCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
    // The top of the parent chain.
    CXTPCommandBar* GetRootParent() const;
    // The container's site, else the root bar's owner or parent window.
    CWnd* GetSite() const;
    // The site when it is a frame window, else null.
    CFrameWnd* GetFrameSite() const;
    // The window that receives commands: the first explicit command owner
    // along the parent chain, else the bar's owner, else the site.
    CWnd* GetOwnerSite() const;

    CXTPControls* GetControls() const { return m_pControls; }
    void SetControls(CXTPControls* pControls);
    int GetControlCount() const;
    CXTPControl* GetControl(int nIndex) const;

    CXTPPaintManager* GetPaintManager() const;
    // Takes a theme of the bar's own (its reference passes to the bar; null
    // returns to the inherited theme).
    void SetPaintManager(CXTPPaintManager* pPaintManager);
    CXTPImageManager* GetImageManager() const;
    void SetImageManager(CXTPImageManager* pImageManager);

    XTPBarType GetType() const { return m_barType; }
    void SetType(XTPBarType barType) { m_barType = barType; }
    XTPBarPosition GetPosition() const { return m_barPosition; }
    void SetBarPosition(XTPBarPosition barPosition) { m_barPosition = barPosition; }
    UINT GetBarID() const { return m_nBarID; }
    void SetBarID(UINT nID) { m_nBarID = nID; }
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlagsAdd, DWORD dwFlagsRemove = 0) { m_dwFlags = (m_dwFlags | dwFlagsAdd) & ~dwFlagsRemove; }
    DWORD GetBarStyle() const { return m_dwStyle; }
    BOOL GetShowGripper() const { return (m_dwStyle & 0x400000) != 0; }
    void SetShowGripper(BOOL bShow) { m_dwStyle = bShow ? (m_dwStyle | 0x400000) : (m_dwStyle & ~0x400000u); }
    int GetMRUWidth() const { return m_nMRUWidth; }
    void SetMRUWidth(int nWidth) { m_nMRUWidth = nWidth; }
    int GetDefaultButtonStyle() const { return m_nDefaultButtonStyle; }
    void SetDefaultButtonStyle(int nStyle) { m_nDefaultButtonStyle = nStyle; }
    BOOL IsCustomizeMode() const;
    BOOL IsTrackingMode() const { return m_bTracking != 0; }
    int GetTrackingMode() const { return m_bTracking; }
    int GetSelectedIndex() const { return m_nSelected; }
    int GetPopupedIndex() const { return m_nPopuped; }
    int GetIdleFlags() const { return m_nIdleFlags; }
    // Where a popup run for a returned command writes the chosen id; null
    // otherwise.
    int* GetReturnCmdSlot() const { return m_pReturnCmd; }
    void SetReturnCmdSlot(int* pReturnCmd) { m_pReturnCmd = pReturnCmd; }
    // The bar remembers the control whose description it showed last, so
    // that selecting it again does not show it again.
    void SetLastDescribedIndex(int nIndex) { m_nLastDescribed = nIndex; }

    BOOL SetPopuped(int nIndex, BOOL bKeyboard = FALSE);
    // Redraws wait while the lock is raised; lowering it to 0 runs a
    // pending redraw (animated).
    void LockRedraw() { ++m_nLockRedraw; }
    void UnlockRedraw();
    int GetRedrawLock() const { return m_nLockRedraw; }
    // The status bar's prompt: a text goes to the site as
    // WM_SETMESSAGESTRING, an empty one puts the idle prompt back.
    void SetStatusText(const CString& strText);
    // The "EnableAnimation" setting: redraws fade (stored, then redrawn).
    void EnableAnimation(BOOL bEnable = TRUE);
    BOOL IsAnimationEnabled() const { return m_bAnimationEnabled; }
    CXTPControlFadeAnimation* GetAnimation() const { return m_pAnimation; }
    void EndTracking() override { SetTrackingMode(FALSE, TRUE, FALSE); }
    void ClearSelected() override { SetSelected(-1); }
    // Mouse-tracker lock: raised while a nested popup is tracked over this
    // bar; the bar then keeps its selection and swallows keys.
    int GetLockCount() const { return m_nLockCount; }
    // The bar does not heed the tracker's lock.
    BOOL IsMouseLocked() const;
    // Tracking was entered by the mouse (not by keyboard, no first item).
    BOOL IsTrackedByMouse() const { return m_bTrackedByMouse; }
    void SetTrackedByMouse(BOOL bTrackedByMouse) { m_bTrackedByMouse = bTrackedByMouse; }
    // The right button chooses items of this popup (TPM_RIGHTBUTTON).
    BOOL IsRightButtonChooses() const { return m_bRightButtonChooses; }
    // The popup was opened without command-state updates.
    BOOL IsNoNotify() const { return m_bNoNotify; }
    // Selection made by keyboard (0 mouse, 1 and up keyboard).
    int GetKeyboardSelect() const { return m_bKeyboardSelect; }
    // The control whose mnemonic is the key among the selectable ones after
    // the selection; -1 when none. bShared tells whether another control
    // has the same letter.
    int FindAccelerator(UINT nChar, BOOL& bShared) const;
    // The navigation code of a key for the bar's orientation: 0 next, 1
    // previous, 2 up/close, 3 down/open, 6 first, 7 last; -1 for others.
    int NavigationCode(UINT nChar) const;
    // The control Up (bDown FALSE) or Down selects in the adjacent row of a
    // bar laid out in rows; the selection itself when no other row exists.
    int FindRowNeighbour(int nSelected, BOOL bDown) const;

    // What the mouse tracker asks of the bar.
    HWND GetTrackedHwnd() const override { return GetSafeHwnd(); }
    void OnMouseMove(UINT nFlags, CPoint point) override;

    // Virtual operations in slot order.
    virtual void DelayRedraw();
    virtual BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE);
    virtual BOOL LoadMenu(CMenu* pMenu, BOOL bRemoveControls = TRUE);
    virtual BOOL SetSelected(int nSelected, int bKeyboard = FALSE);
    virtual BOOL LoadToolBar(UINT nIDResource, BOOL bLoadIcons = TRUE);
    virtual CSize GetIconSize() const;
    virtual CSize GetButtonSize() const;
    virtual BOOL Popup(CXTPControl* pControlPopup, BOOL bSelectFirst = FALSE);
    virtual void SetVisible(BOOL bVisible);
    virtual BOOL IsVisible() const;
    virtual BOOL SetPosition(XTPBarPosition barPosition);
    virtual DWORD OnCustomizeDragOver(CXTPControl* pDataObject, CPoint point);
    virtual void OnCustomizeDragLeave();
    virtual void CustomizeDragOverAt(CXTPControl* pDataObject, CPoint point);
    virtual void OnCustomizeDrop(CXTPControl* pDataObject, int& nDropEffect, CPoint ptDrop, CPoint ptDrag);
    // Where the control would land at the client point (see XTPDropPosition).
    XTPDropPosition FindDropPosition(CXTPControl* pDataObject, CPoint point) const;
    // The drop marker, inverted (drawing it twice removes it).
    void DrawDropMarker(CDC* pDC) const;
    // Customize mode: the frame of the selected control and the marker.
    void DrawCustomizeMarks(CDC* pDC) const;
    // A press on the control that customizing takes (Alt+drag, or a
    // control that is not customizable in customize mode); TRUE when taken.
    BOOL OnCustomizePress(CXTPControl* pControl, CPoint point);
    // The window joins (or leaves) the drop source of its command bars.
    void RegisterWithDropSource(BOOL bRegister);
    const CRect& GetDropMarker() const { return m_rcMarker; }
    virtual BOOL IsCustomizable() const { return m_bCustomizable; }
    virtual void OnRecalcLayout();
    virtual void OnControlSelected(BOOL bSelected, CXTPControl* pControl);
    virtual CXTPCommandBar* GetParentCommandBar() const { return nullptr; }
    virtual BOOL IsDialogBar() const { return FALSE; }
    virtual BOOL IsRibbonBar() const { return FALSE; }
    virtual BOOL IsPopupBar() const { return FALSE; }
    virtual void DoPropExchange(CXTPPropExchange* pPX);
    virtual BOOL IsKeyboardCuesVisible() const;
    virtual void Redraw(LPCRECT lpRect = nullptr, BOOL bAnimate = FALSE);
    virtual void DrawCommandBar(CDC* pDC, CRect rcClipBox);
    virtual void EnsureVisible(CXTPControl* pControl);
    virtual CRect GetBorders() const;
    virtual void FillBackground(CDC* pDC, const CRect& rcClient);
    virtual void CreateKeyboardTips();
    virtual BOOL ActivateOwnerOf(CXTPKeyboardTipWnd* pTip);
    virtual BOOL OnHookKeyDown(UINT nChar, LPARAM lParam);
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    virtual BOOL ProcessSpecialKey(UINT nChar);
    virtual void DelayLayout();
    virtual void Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive = FALSE);
    int PtInBar(POINT point) override;
    virtual void UpdateShortcuts();
    virtual void CollectCommandBars(void* pCommandBarList, void* pParam);
    virtual void RestoreCommandBars(void* pCommandBarList);
    virtual void DestroyBarWindow();
    // Refreshes the command state of the controls through command UI.
    // Updates the controls' command state from the owner site, then runs a
    // pending redraw and layout; nothing for a hidden bar.
    virtual void OnIdleUpdate(BOOL bDisableIfNoHandler, BOOL bUpdateControls);
    virtual BOOL OnHookAccessKey(UINT nChar) { (void)nChar; return FALSE; }
    // A ribbon moves to its next or previous tab (the wheel over it).
    virtual BOOL SelectAdjacentTab(BOOL bForward) { (void)bForward; return FALSE; }
    // A new bar of the same class with a copy of this one.
    virtual CXTPCommandBar* Clone(BOOL bRecursive);

    int OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

    // Replaces the controls with buttons of the ids; id 0 starts a group at
    // the next button.
    BOOL SetButtons(const UINT* pButtons, int nCount);

    // The contents of a toolbar resource: the image size and the item ids
    // (0 for separators).
    struct ToolBarResource
    {
        int nWidth = 0;
        int nHeight = 0;
        std::vector<UINT> arrIds;
    };
    // Reads a toolbar resource of cbSize bytes. A header shorter than 8
    // bytes, or a version other than 1, is refused; the item count is
    // bounded by what the resource holds.
    static BOOL ParseToolBarResource(const void* pData, size_t cbSize, ToolBarResource& result);

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The accessible answers: child 0 is the bar, child n its n-th control.
    HRESULT GetAccessibleParent(IDispatch** ppdispParent) override;
    HRESULT GetAccessibleChildCount(long* pcountChildren) override;
    HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
    HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;

    // The tooltip of the control at the point (Win32 tool info); -1 when
    // none is due.
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const override;
    // The help context at a client point: 0x10000 + the control's help id
    // (its action's, or its command id); 0x50000 + the window's id off controls.
    LRESULT HelpHitTest(CPoint point) const;
    // The text the tooltip of a control shows, with its shortcut when the
    // options ask for it.
    CString GetToolTipText(CXTPControl* pControl) const;

protected:
    CCmdTarget* GetAccessibleCmdTarget() override { return this; }
    DECLARE_INTERFACE_MAP()
    // Window messages of every bar: painting, printing into a device
    // context and the mouse over the controls.
    void PaintBar(CDC* pDC);
    void OnBarMouseMove(CPoint point);
    void OnBarMouseLeave();
    void OnBarLButtonDown(CPoint point);
    void OnBarLButtonUp(CPoint point);
    void OnBarTimer(UINT_PTR nIDEvent);
    BOOL m_bMouseTracked = FALSE;

    BOOL m_bIgnoreUpdateHandler = FALSE;  // ignore the tracker lock
    BOOL m_bHideCaret = TRUE;
    int m_nMRUWidth = 32767;
    int m_nSelected = -1;
    int m_nPopuped = -1;
    HWND m_hWndCaret = nullptr;
    UINT m_nBarID = 0;
    BOOL m_bVisible = TRUE;
    int m_bTracking = 0;
    CWnd* m_pOwner = nullptr;
    // The command-state pass over the visible controls.
    void OnUpdateCmdUI();
    // Hides (reason 64) or shows the controls tied to document templates.
    void UpdateDocTemplateControls();
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    int m_nIdleFlags = 0;
    DWORD m_dwFlags = 0;
    DWORD m_dwStyle = 0x400000;
    CString m_strTitle;
    XTPBarType m_barType = xtpBarTypeNormal;
    CXTPControls* m_pControls = nullptr;  // owned reference
    XTPBarPosition m_barPosition = xtpBarNone;
    CXTPCommandBars* m_pCommandBars = nullptr;
    CWnd* m_pCommandOwner = nullptr;
    CSize m_szIcons;
    CSize m_szButtons;
    int m_bTextBelow = 2;  // 2: as the options say
    BOOL m_bRightButtonChooses = FALSE;
    BOOL m_bNoNotify = FALSE;
    BOOL m_bRecursePopup = FALSE;
    BOOL m_bTrackedByMouse = FALSE;
    int m_bKeyboardSelect = 0;
    BOOL m_bCustomizable = TRUE;
    CRect m_rcMarker;
    BOOL m_bVerticalMarker = FALSE;
    BOOL m_bTrackOnHover = FALSE;
    int m_nLockRedraw = 0;
    BOOL m_bHoverSelect = TRUE;
    CXTPPaintManager* m_pPaintManager = nullptr;   // reference held
    CXTPImageManager* m_pImageManager = nullptr;   // reference held
    int m_bDropByRows = 0;
    int* m_pReturnCmd = nullptr;
    int m_nDefaultButtonStyle = 0;
    CXTPToolTipController* m_pToolTipContext = nullptr;
    CXTPControlFadeAnimation* m_pAnimation = nullptr;
    BOOL m_bAnimationEnabled = FALSE;
    int m_nLastDescribed = -1;
    CXTPCommandBars* m_pDropRegistered = nullptr;
    BOOL m_bCustomizeAccepted = FALSE;  // the last drag over the bar was taken
    DWORD m_dwCustomizeEffect = 0;  // the command bars whose drop source knows the bar
};
