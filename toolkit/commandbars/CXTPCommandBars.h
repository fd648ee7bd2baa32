#pragma once

#include "CArray.h"
#include "CRect.h"
#include "CCmdTarget.h"

#include <vector>

class CArchive;
class CWnd;
class CXTPPropExchange;
class CXTPCommandBar;
class CXTPCommandBars;
class CXTPCommandBarsOptions;
class CXTPControl;
class CXTPControlAction;
class CXTPControlActions;
class CXTPImageManager;
class CXTPPaintManager;
class CXTPToolBar;
class CXTPDockBar;
class CXTPAcceleratorManager;
class CXTPToolTipController;
class CXTPPopupBar;
class CXTPKeyboardTipWnd;
class CMenu;
class CXTPMenuBar;
class CXTPReBar;
class CXTPCommandBarList;
class CXTPContextMenuList;
class CXTPCustomizeDropSource;
class CString;
struct CRuntimeClass;

// The context record of a layout being saved or loaded: the exchange's
// owner parameter points to it, and bars and controls take the command bars
// from it when loading.
struct XTP_COMMANDBARS_PROPEXCHANGE_PARAM
{
    BOOL bSaveOnlyCustomized = TRUE;   // save only the bars that changed
    BOOL bSaveOriginalControls = TRUE;
    CXTPCommandBars* pCommandBars = nullptr;
    // Loading: custom icons go here instead of the live image manager.
    CXTPImageManager* pLoadImageManager = nullptr;
    // Loading: how deep snapshot collections nest at the moment.
    int nSnapshotDepth = 0;
    // Saving: the next id given to a popup bar without one of its own.
    UINT nNextBarID = 0x1000000;
};

// A window of the site that follows the command bars' theme: the MDI tab
// client, which the container refreshes after a theme change.
class CXTPThemedClient
{
public:
    virtual ~CXTPThemedClient() = default;
    // Re-reads what it shows, redraws and, with bRecalcLayout, lays the
    // frame out again.
    virtual void Refresh(BOOL bRecalcLayout = TRUE) = 0;
};

// The per-frame container of the command bars of one site window: the
// toolbars with the menu bar, the options, the actions, customize mode and
// the hidden and used commands. Bars find it by walking up their parent
// chain.
class CXTPCommandBars : public CCmdTarget
{
    DECLARE_DYNCREATE(CXTPCommandBars)

public:
    CXTPCommandBars();
    ~CXTPCommandBars() override;

    // The site frame (null when none).
    CWnd* GetSite() const { return m_pFrame; }
    // Stores the site, whether it handles "Customize..." (35001) and its
    // right-to-left layout.
    void SetSite(CWnd* pFrame);
    // The site lays out right to left.
    BOOL IsLayoutRTL() const;

    CXTPCommandBarsOptions* GetOptions() const { return m_pOptions; }
    // Saves or loads the options together with the theme's three image
    // settings, which are stored among them; a failed load leaves the
    // theme as it was.
    void ExchangeOptions(CXTPPropExchange* pPX, BOOL bUserOptionsOnly = FALSE);
    void SerializeOptions(CArchive& ar);
    CXTPControlActions* GetActions() const { return m_pActions; }
    // The keyboard shortcuts the frame translates.
    CXTPAcceleratorManager* GetShortcutManager() const { return m_pShortcutManager; }
    // The tooltips of the container's bars.
    CXTPToolTipController* GetToolTipContext() const { return m_pToolTipContext; }
    // The action of the id, or null.
    CXTPControlAction* FindAction(int nID) const;
    // The action of the id, created when missing.
    CXTPControlAction* CreateAction(int nID);
    BOOL IsActionsEnabled() const { return m_bEnableActions; }
    void EnableActions(BOOL bEnable = TRUE) { m_bEnableActions = bEnable; }

    // The container's own theme, else the process-wide one.
    CXTPPaintManager* GetPaintManager() const;
    // Takes a theme of the container's own (its reference passes to the
    // container; null returns to the process-wide theme).
    void SetPaintManager(CXTPPaintManager* pPaintManager);
    CXTPPaintManager* GetOwnPaintManager() const { return m_pPaintManager; }
    CXTPImageManager* GetImageManager() const;

    BOOL IsCustomizeMode() const { return m_bCustomizeMode; }
    void SetCustomizeMode(BOOL bMode) { m_bCustomizeMode = bMode; }
    // Customizing with the window (the customize dialog; null ends it): the
    // options change, the selection clears, keyboard cues show meanwhile.
    void SetCustomizeMode(CWnd* pDialog);
    // The drag and drop of controls in customize mode; every bar window
    // registers with it.
    CXTPCustomizeDropSource* GetDropSource() const { return m_pDropSource; }
    BOOL IsCustomizeAvail() const { return m_bCustomizeAvail; }
    // The program's switch that makes controls of non-customisable bars
    // customisable all the same; 0 unless set.
    BOOL m_bCustomizeControlsOfLockedBars = FALSE;

    // Records a control's command as used when it is a hidden one.
    void MarkCommandUsed(CXTPControl* pControl);
    virtual BOOL IsCommandHidden(UINT nID) const;
    // The control's command is hidden, or (auto-hide of unused popups on)
    // it opens a popup bar with controls that are all hidden themselves.
    virtual BOOL IsControlHidden(CXTPControl* pControl) const;
    // The control that customize mode has selected (a reference is held).
    CXTPControl* GetDragControl() const { return m_pDragSelected; }
    void SetDragControl(CXTPControl* pControl);

    // The frame's bars; index accessors give null out of range.
    int GetCount() const;
    CXTPToolBar* GetAt(int nIndex) const;
    int FindIndex(const CXTPToolBar* pBar) const;
    // The first bar of the id; null for id 0 or none.
    CXTPToolBar* GetToolBar(UINT nBarID) const;
    virtual CXTPMenuBar* GetMenuBar() const;

    // The four dock bars of the site (ids 59419 to 59422); raises a
    // resource exception when one cannot be made.
    void CreateDockBars();
    // The dock bar of an edge (top, bottom, left, right), or null.
    CXTPDockBar* GetDockBar(int nPosition) const;
    // The menu bar from the menu resource, docked at the top; null when it
    // cannot be made or loaded.
    CXTPMenuBar* SetMenu(LPCTSTR lpszCaption, UINT nMenuID);
    // A new toolbar of the class at the position; null on failure.
    CXTPToolBar* Add(LPCTSTR lpszCaption, int nPosition, CRuntimeClass* pToolBarClass = nullptr);
    virtual CXTPToolBar* AddCustomToolBar(LPCTSTR lpszCaption, UINT nBarID, BOOL bFloating = FALSE);
    void Remove(CXTPToolBar* pBar);
    void RemoveAll();
    BOOL DockCommandBar(CXTPToolBar* pBar, int nPosition);
    BOOL DockCommandBar(CXTPToolBar* pBar, LPCRECT lpRect, CXTPDockBar* pDockBar);
    BOOL FloatCommandBar(CXTPToolBar* pBar);
    // The dock bar within 20 pixels of the screen point, the preferred one
    // first; null when none.
    CXTPDockBar* FindDockBarAt(CPoint point, CXTPDockBar* pPreferred = nullptr) const;
    void ToggleBarVisibility(int nIndex);
    // Lays the site out again (at the next idle time with bDelay); nothing
    // while the layout is locked.
    void RecalcFrameLayout(BOOL bDelay = FALSE);
    // Runs a pending idle layout of the frame at once.
    void RecalcLayoutNow();
    void RedrawCommandBars();
    // After a theme change: every control hears of it, every bar
    // re-measures, the MDI tab client refreshes and the frame lays out.
    void UpdateCommandBars();
    void LockLayout(BOOL bLock) { m_nLayoutLock += bLock ? 1 : -1; }
    // The menu id of the active MDI child's document template; the default
    // menu id without a child, the child's resource id without a document,
    // and for a child of another resource than its document's template the
    // application's template of that resource (0 when none).
    virtual UINT GetActiveDocTemplate() const;
    UINT GetDefaultMenuID() const { return m_nDefaultMenuID; }
    // Clones, to the end of the popup, the controls that the bars of the
    // toolbar's dock row hide for lack of room.
    virtual void FillExpandPopup(CXTPToolBar* pToolBar, CXTPPopupBar* pPopup);
    // One item per bar of the toolbar's dock row with its button list, and
    // "&Customize..." when customization is available.
    virtual void FillAddRemovePopup(CXTPToolBar* pToolBar, CXTPPopupBar* pPopup);
    // Whether the site handles "Customize..." (35001).
    void SetCustomizeAvail(BOOL bAvail) { m_bCustomizeAvail = bAvail; }
    // The help id of the control selected in a bar (0 none).
    int GetHelpID() const { return m_nHelpID; }
    void SetHelpID(int nHelpID) { m_nHelpID = nHelpID; }
    // Closes every tracked popup of the thread.
    void CloseAllPopups();
    // A popup holding the toolbars list (one reference, the caller's).
    virtual CXTPPopupBar* CreateToolBarsPopup();
    // The toolbars context menu at the screen point; the site may change it
    // (0x285C). Its loop ends when the menu closes; a quit it sees is posted
    // again and ends it.
    virtual void ShowToolBarsContextMenu(CXTPToolBar* pToolBar, int x, int y);
    // Shows the popup at the point and runs a modal loop while it tracks;
    // with TPM_RETURNCMD the chosen command, else TRUE; FALSE without a
    // popup. A quit seen by the loop is posted again and ends it.
    static BOOL TrackPopupBar(CXTPPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pOwner = nullptr,
                              LPCRECT lpExclude = nullptr, CWnd* pSender = nullptr);
    // The same for a menu, made into a popup bar of the owner's container.
    static BOOL TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pOwner = nullptr,
                               LPCRECT lpExclude = nullptr, CXTPCommandBars* pCommandBars = nullptr);
    // The frame's pre-translation: Alt and access keys, keys while a bar
    // tracks, and the shortcuts; TRUE when consumed.
    virtual BOOL PreTranslateFrameMessage(MSG* pMsg);
    // An Alt+letter: the control it names opens or runs; TRUE when found.
    BOOL ProcessAccessKey(UINT nChar);
    // The control whose mnemonic is the key, searched from after the bar's
    // selection, on through the other visible bars when the options let
    // access keys reach them; pDuplicate tells whether another control of
    // the same kind of match shares the letter. Null when none.
    CXTPControl* FindAccessKeyControl(CXTPCommandBar* pBar, UINT nChar, BOOL* pDuplicate);
    // The bar (nDirection 0), or the next (1) or previous (-1) visible bar
    // after it, takes the keyboard with its first control selected.
    BOOL SetToolBarFocus(CXTPToolBar* pBar, int nDirection = 0);
    // The index of the next visible bar from nStart in steps of nStep,
    // wrapping once; -1 when none.
    int FindNextVisibleBar(int nStart, int nStep) const;
    // A bar of the container is in tracking mode.
    BOOL IsTrackingBar() const;
    // Keyboard cues (underlined mnemonics): mode 0 always, 1 never, 2 as the
    // system says (then they follow the Alt key).
    void SetKeyboardCuesShow(int nMode);
    // Shows or hides the cues when they follow the Alt key.
    void ShowKeyboardCues(BOOL bShow);
    BOOL IsKeyboardCuesVisible() const { return m_bKeyboardCuesShown; }
    BOOL IsKeyboardCuesFollowAlt() const { return m_bCuesFollowAlt; }
    // A bar entered (bMode non-zero) or left tracking mode.
    virtual void OnTrackingModeChanged(CXTPCommandBar* pBar, int bMode);
    // A toolbar made by AddCustomToolBar becomes a band of the site's
    // rebar, when the site has one; a removed toolbar leaves its band.
    virtual void OnToolBarAdded(CXTPToolBar* pToolBar);
    virtual void OnToolBarRemoved(CXTPToolBar* pToolBar);
    // Print preview: shortcuts are locked and every bar hides (entering)
    // or comes back as it was (leaving); a repeated call changes nothing.
    virtual void OnSetPreviewMode(BOOL bPreview);
    BOOL IsPreviewMode() const { return m_bPreviewMode; }
    // Keyboard tips: letters over the controls of one bar (and, for a bar
    // without parent bar, over the other visible bars) that the user types.
    void ShowKeyboardTips(CXTPCommandBar* pBar, int nLevel = 1);
    // Destroys the tips; no tip bar, level 0.
    void HideKeyboardTips();
    // The tips' level when the bar shows them, else 0.
    int GetKeyboardTipLevel(const CXTPCommandBar* pBar) const;
    // 0 outside keyboard navigation, else the level of the tips shown or due.
    int GetKeyboardLevel() const { return m_nKeyboardLevel; }
    CXTPCommandBar* GetKeyboardTipsBar() const { return m_pKeyboardTipsBar; }
    int GetKeyboardTipCount() const { return static_cast<int>(m_arrKeyboardTips.size()); }
    CXTPKeyboardTipWnd* GetKeyboardTip(int nIndex) const;
    // A bar's CreateKeyboardTips hands its tips over (ownership passes).
    void AddKeyboardTip(CXTPKeyboardTipWnd* pTip);
    // A key typed while the tip bar tracks with Ctrl up.
    void OnKeyboardTipChar(UINT nChar);
    // The bar received the tips' posted timer.
    void OnKeyboardTipsTimer(CXTPCommandBar* pBar);
    // A bar being destroyed: the container showing its tips hides them.
    static void ForgetKeyboardTipsBar(CXTPCommandBar* pBar);
    // The id of the WM_TIMER posted to a bar that should show its tips.
    static const UINT_PTR kTimerKeyboardTips = 52426;
    // Frame messages seen before the frame's own handling; TRUE consumes.
    virtual BOOL OnFrameWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Layout persistence: the bars, their controls and the popup bars they
    // open. A stored layout is untrusted: it is loaded into new objects and
    // checked whole before anything live changes; a refused one answers
    // FALSE with the reason in *pstrError and leaves everything as it was.
    // The profile forms keep the layout as the binary entry "CommandBars" of
    // the profile section; saving to a file replaces it in one step.
    virtual BOOL SaveBarState(LPCTSTR lpszProfileName, BOOL bOnlyCustomized = TRUE, CString* pstrError = nullptr);
    virtual BOOL LoadBarState(LPCTSTR lpszProfileName, BOOL bSilent = FALSE, CString* pstrError = nullptr);
    BOOL SaveBarStateToFile(LPCTSTR lpszPath, BOOL bOnlyCustomized = TRUE, CString* pstrError = nullptr);
    BOOL LoadBarStateFromFile(LPCTSTR lpszPath, BOOL bSilent = FALSE, CString* pstrError = nullptr);
    BOOL SaveLayout(CArchive& ar, BOOL bOnlyCustomized = TRUE, BOOL bSaveOriginalControls = TRUE,
                    CString* pstrError = nullptr);
    BOOL LoadLayout(CArchive& ar, BOOL bSilent = FALSE, CString* pstrError = nullptr);
    // The steps of a save and a load, in this order.
    virtual void CollectCommandBars(CXTPCommandBarList* pList, XTP_COMMANDBARS_PROPEXCHANGE_PARAM* pParam);
    virtual BOOL SaveCommandBars(CXTPPropExchange* pPX, CXTPCommandBarList* pList);
    virtual BOOL LoadCommandBars(CXTPPropExchange* pPX, CXTPCommandBarList* pList);
    virtual void RestoreCommandBars(CXTPCommandBarList* pList, BOOL bSilent = FALSE);
    // The popup bars shown as context menus (created on first use).
    CXTPContextMenuList* GetContextMenus() const;
    // Classes a stored layout may name: the command bars' own; other
    // modules (the ribbon) add theirs.
    static void RegisterLayoutClass(const CRuntimeClass* pClass);
    static BOOL IsLayoutClass(const CRuntimeClass* pClass);

private:
    enum
    {
        kReBarID = 59396  // the site's rebar child
    };
    // The site's rebar child, or null.
    CXTPReBar* GetSiteReBar() const;

    void DestroyKeyboardTips();
    void SetKeyboardTipsBar(CXTPCommandBar* pBar);
    void UpdateKeyboardTipsAfterTracking();

    std::vector<CXTPKeyboardTipWnd*> m_arrKeyboardTips;  // owned
    CXTPCommandBar* m_pKeyboardTipsBar = nullptr;
    int m_nKeyboardLevel = 0;
    int m_nKeyboardTipsPrefix = 0;
    void ReleaseContextMenus();

    CCmdTarget* m_pAttached = nullptr;
    CXTPControl* m_pDragSelected = nullptr;
    CXTPCustomizeDropSource* m_pDropSource = nullptr;  // owned
    BOOL m_bDestroying = FALSE;
    mutable CXTPContextMenuList* m_pContextMenus = nullptr;  // owned reference
    BOOL m_bCustomizeMode = FALSE;
    BOOL m_bCustomizeAvail = FALSE;
    WORD m_nDefaultMenuID = 0;
    BOOL m_bEnableActions = FALSE;
    CXTPPaintManager* m_pPaintManager = nullptr;
    CXTPImageManager* m_pImageManager = nullptr;
    CXTPCommandBarsOptions* m_pOptions = nullptr;  // owned
    CWnd* m_pFrame = nullptr;
    CXTPControlActions* m_pActions = nullptr;      // owned reference
    CXTPAcceleratorManager* m_pShortcutManager = nullptr;  // owned reference
    CXTPToolTipController* m_pToolTipContext = nullptr;    // owned reference
    CArray<CXTPToolBar*, CXTPToolBar*> m_arrBars;  // a reference held on each
    CXTPDockBar* m_pDockBars[4] = {};               // top, bottom, left, right; owned
    int m_nLayoutLock = 0;
    BOOL m_bRightToLeft = FALSE;
    int m_nHelpID = 0;
    BOOL m_bIgnoreShift = FALSE;
    BOOL m_bKeyboardCuesShown = TRUE;
    BOOL m_bCuesFollowAlt = FALSE;
    BOOL m_bPreviewMode = FALSE;
};
