/*
 * Turns a menu resource into a toolbar of menu controls that replaces the frame's Windows menu. In
 * an MDI frame it follows the menus the framework installs for each document template. The bar
 * registers window hooks on the frame, the MDI client and the active child. Hooked messages are
 * either handled at once (Alt alone, WM_MDISETMENU, WM_MDIREFRESHMENU) or post kTimerRefreshMDI
 * back to the bar, whose OnWndMsg then moves the child hook and rebuilds the maximised-child
 * controls. Menus are switched by key: the controls shown are parked in CXTPMenuBarMDIMenus under
 * the current key, and the next key's controls are taken from there or built. LoadMenuBar, or
 * OnIdleUpdate for a bar made without it, must hook the site before any of this works; the hooks
 * are removed on WM_DESTROY and in the destructor.
 */
#include "CXTPMenuBar.h"

#include "CArchive.h"
#include "CDC.h"
#include "CFrameWnd.h"
#include "CMDIFrameWnd.h"
#include "CMenu.h"
#include "CXTPCommandBars.h"
#include "CXTPControlButton.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPImageManager.h"
#include "CXTPMenuBarMDIMenus.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "XTPControlLayout.h"
#include "XTPResourceIds.h"

#include <algorithm>

IMPLEMENT_SERIAL(CXTPMenuBar, CXTPToolBar, VERSIONABLE_SCHEMA | 23)

namespace
{
// These are bits of m_dwFlags read in this file: each one either withholds one maximised-child
// button, keeps the bar from switching menus, or turns on the system-menu popup.
const DWORD kFlagNoMinimize = 0x100;
const DWORD kFlagNoRestore = 0x200;
const DWORD kFlagKeepMenu = 0x400;
const DWORD kFlagNoClose = 0x1000;
const DWORD kFlagShowSysMenu = 0x2000;
// Items of a child's system menu with IDs in this range become plain buttons. The first ID maps to
// string kFirstSysCommandString, and each later block of 16 IDs maps one string further.
const UINT kFirstSysCommand = 0xF000;
const UINT kLastSysCommand = 0xF1EF;
const UINT kFirstSysCommandString = 0xEF00;

// Minimise, restore and close of a maximised MDI child: a Marlett glyph in
// the theme's text colour over the theme's state background.
class CXTPMenuBarMDIButton : public CXTPControlButton
{
public:
    // The glyph is a single character drawn in the Marlett symbol font; UpdateMDIButtons passes a
    // different one for each button.
    explicit CXTPMenuBarMDIButton(LPCTSTR lpszGlyph) : m_strGlyph(lpszGlyph)
    {
        m_controlType = xtpControlButton;
    }
    // The call is ignored, so these buttons never start a group, whatever the caller asks.
    void SetBeginGroup(BOOL) override {}
    CSize GetSize(CDC*) override { return CSize(16, 16); }
    void Draw(CDC* pDC) override
    {
        CXTPPaintManager* pPaintManager = GetPaintManager();
        pPaintManager->DrawControlEntry(pDC, this);
        const int nLogPixels = ::GetDeviceCaps(pDC->GetSafeHdc(), LOGPIXELSY);
        LOGFONTA lf = {};
        // The height is eight points at the vertical DPI, rescaled by 96 over the horizontal DPI.
        // At 96 DPI both ways MulDiv gives 11 and the height is -11; at 144 DPI MulDiv gives 16
        // and -16*96/144 truncates to -10. std::max keeps a zero DPI from dividing by zero.
        lf.lfHeight = -::MulDiv(8, nLogPixels, 72) * 96 / std::max(1, ::GetDeviceCaps(pDC->GetSafeHdc(), LOGPIXELSX));
        lf.lfCharSet = SYMBOL_CHARSET;
        lstrcpyA(lf.lfFaceName, "Marlett");
        HFONT hFont = ::CreateFontIndirectA(&lf);
        // The old font is selected back before the new one is deleted, because a font still
        // selected into a DC must not be deleted.
        HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), hFont);
        ::SetBkMode(pDC->GetSafeHdc(), TRANSPARENT);
        ::SetTextColor(pDC->GetSafeHdc(), pPaintManager->GetControlTextColor(this));
        CRect rc = GetRect();
        ::DrawTextA(pDC->GetSafeHdc(), m_strGlyph, 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SelectObject(pDC->GetSafeHdc(), hOld);
        ::DeleteObject(hFont);
    }
    void OnExecute() override
    {
        CXTPMenuBar* pBar = static_cast<CXTPMenuBar*>(GetParent());
        // Without a parent bar, an MDI site or an active child, the click does nothing.
        HWND hChild = pBar ? pBar->GetActiveMDIChild(nullptr) : nullptr;
        if (!hChild)
            return;
        // Close and restore map to their own system commands; any other ID, the minimise button
        // included, sends SC_MINIMIZE.
        const WPARAM nCommand = GetID() == CXTPMenuBar::ID_MDI_CLOSE     ? SC_CLOSE
                                : GetID() == CXTPMenuBar::ID_MDI_RESTORE ? SC_RESTORE
                                                                         : SC_MINIMIZE;
        ::PostMessageA(hChild, WM_SYSCOMMAND, nCommand, 0);
    }

private:
    CString m_strGlyph;
};

// The popup bar of a child's system menu: its items have no shortcuts of
// the bar's to show.
class CXTPMenuBarMDISysMenuBar : public CXTPPopupBar
{
public:
    // Left empty, so no shortcut text is filled in on the system-menu items.
    void UpdateShortcuts() override {}
};

// The maximised child's icon with its system menu as the popup.
class CXTPMenuBarMDIPopup : public CXTPControlPopup
{
public:
    CXTPMenuBarMDIPopup()
    {
        m_controlType = xtpControlPopup;
        // Manual update keeps the idle update from enabling or disabling the popup through command
        // handlers, and the no-customize flag keeps it out of customization.
        SetFlags(xtpFlagManualUpdate | xtpFlagNoCustomize);
        SetCaption("-");
    }
    ~CXTPMenuBarMDIPopup() override
    {
        // m_hIcon is only ever set from CopyImage in Build, so the popup owns the copy and
        // destroys it.
        if (m_hIcon)
            ::DestroyIcon(m_hIcon);
    }
    HMENU GetSysMenu() const { return m_hSysMenu; }
    // The child's icon and one item per item of its system menu.
    void Build(HWND hChild, HMENU hSysMenu);
    CSize GetSize(CDC*) override { return CSize(16, 16); }
    void Draw(CDC* pDC) override
    {
        const CRect rc = GetRect();
        ::DrawStateA(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(m_hIcon), 0, rc.left, rc.top, 16,
                     16, DST_ICON);
    }
    void AdjustExcludeRect(CRect& rc, BOOL) override { rc.InflateRect(1, 1); }
    void UpdateShadow() override {}

private:
    static HICON FindChildIcon(HWND hChild);
    void AddSysCommand(CXTPControls* pControls, HMENU hSysMenu, int nItem, UINT nID, BOOL bBeginGroup);

    HMENU m_hSysMenu = nullptr;
    HICON m_hIcon = nullptr;
};

// Tries, in order, the toolkit's child-icon message, the small and big window icons, the class's
// small icon and finally the stock application icon; the first non-null handle wins. The caller
// does not own that handle, which is why Build copies it.
HICON CXTPMenuBarMDIPopup::FindChildIcon(HWND hChild)
{
    HICON hIcon = reinterpret_cast<HICON>(::SendMessageA(hChild, XTPWM_GETCHILDICON, 0, 0));
    if (!hIcon)
        hIcon = reinterpret_cast<HICON>(::SendMessageA(hChild, WM_GETICON, ICON_SMALL, 0));
    if (!hIcon)
        hIcon = reinterpret_cast<HICON>(::SendMessageA(hChild, WM_GETICON, ICON_BIG, 0));
    if (!hIcon)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hChild, GCLP_HICONSM));
    if (!hIcon)
        hIcon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32517));  // IDI_WINLOGO
    return hIcon;
}

void CXTPMenuBarMDIPopup::Build(HWND hChild, HMENU hSysMenu)
{
    m_hSysMenu = hSysMenu;
    // The old copy is freed only when a new icon is found. If CopyImage then fails, m_hIcon
    // becomes null.
    if (HICON hIcon = FindChildIcon(hChild))
    {
        if (m_hIcon)
            ::DestroyIcon(m_hIcon);
        m_hIcon = static_cast<HICON>(::CopyImage(hIcon, IMAGE_ICON, 16, 16, 0));
    }
    // Without a popup bar, only the menu handle and the icon are updated.
    CXTPCommandBar* pBar = GetCommandBar();
    if (!pBar)
        return;
    CXTPControls* pControls = pBar->GetControls();
    // The popup's items are rebuilt from scratch each time Build runs.
    pControls->RemoveAll();
    BOOL bBeginGroup = FALSE;
    const int nCount = ::GetMenuItemCount(hSysMenu);
    for (int i = 0; i < nCount; ++i)
    {
        const UINT nID = ::GetMenuItemID(hSysMenu, i);
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        ::GetMenuItemInfoA(hSysMenu, static_cast<UINT>(i), TRUE, &info);
        // A separator, or an item with ID 0, only marks that the next real item starts a group.
        // Runs of separators therefore collapse into one group break, and a trailing separator
        // leaves no trace. For Restore, Move, separator, Close, only Close begins a group.
        if (nID == 0 || (info.fType & MFT_SEPARATOR))
        {
            bBeginGroup = TRUE;
            continue;
        }
        // System commands get the buttons built by AddSysCommand; any other item goes through the
        // ordinary menu-item conversion.
        if (nID >= kFirstSysCommand && nID <= kLastSysCommand)
            AddSysCommand(pControls, hSysMenu, i, nID, bBeginGroup);
        else if (CXTPControl* pControl = pControls->AddMenuItem(CMenu::FromHandle(hSysMenu), i))
            pControl->SetBeginGroup(bBeginGroup);
        bBeginGroup = FALSE;
    }
}

// A system command executes through the frame, which hands it to the active
// child; its state is the system menu's, so the bar does not update it.
void CXTPMenuBarMDIPopup::AddSysCommand(CXTPControls* pControls, HMENU hSysMenu, int nItem, UINT nID,
                                        BOOL bBeginGroup)
{
    CXTPControl* pControl = pControls->Add(new CXTPControlButton, static_cast<int>(nID));
    pControl->SetFlags(pControl->GetFlags() | xtpFlagManualUpdate);
    char szText[1025] = {};
    ::GetMenuStringA(hSysMenu, static_cast<UINT>(nItem), szText, sizeof(szText) - 1, MF_BYPOSITION);
    pControl->SetCaption(szText);
    CString strDescription;
    // For example, SC_CLOSE is 0xF060, so (0x60 >> 4) + 0xEF00 gives string 0xEF06. When that
    // string is missing, the description stays unset.
    if (strDescription.LoadString(((nID - kFirstSysCommand) >> 4) + kFirstSysCommandString))
        pControl->SetDescription(strDescription);
    // GMDI_USEDISABLED lets a disabled default item still be found and marked as the default.
    if (::GetMenuDefaultItem(hSysMenu, TRUE, GMDI_USEDISABLED) == static_cast<UINT>(nItem))
        pControl->SetItemDefault(TRUE);
    // A grayed item cannot be chosen either.
    const UINT nState = ::GetMenuState(hSysMenu, static_cast<UINT>(nItem), MF_BYPOSITION);
    pControl->SetEnabled((nState & (MF_DISABLED | MF_GRAYED)) ? FALSE : TRUE);
    pControl->SetBeginGroup(bBeginGroup);
}
} // namespace

CXTPMenuBar::CXTPMenuBar()
{
    m_barType = xtpBarTypeMenuBar;
    m_nBarID = 1;
    // Docks at any edge, floats, and claims a whole row that it stretches
    // over; no caption buttons. The application adds the system-menu flag.
    m_dwFlags = 0x5F;
    m_bShowExpandButton = FALSE;
    m_bCloseable = FALSE;
}

// The frame's own menu is the frame's to destroy; the bar only keeps it.
CXTPMenuBar::~CXTPMenuBar()
{
    // The hooks are removed first, so no hooked message reaches a bar whose menus are being
    // released.
    UnhookSiteWindows();
    ReleaseMDIMenus();
}

BOOL CXTPMenuBar::LoadMenuBar(UINT nIDResource)
{
    // With nIDResource 0, the present controls and keys are kept and only the hooking and menu
    // takeover below run.
    if (nIDResource)
    {
        CMenu menu;
        if (!menu.LoadMenu(nIDResource) || !LoadMenu(&menu))
            return FALSE;
        // Both keys start equal, which makes the default menu the one shown; OnMDISetMenu and
        // SwitchMDIMenu do nothing while the current key is 0.
        m_nDefaultMenuID = nIDResource;
        m_nCurrentMenuKey = nIDResource;
    }
    HookSiteWindows();
    if (CXTPCommandBars* pCommandBars = GetCommandBars())
    {
        const UINT ids[] = {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
        // Images for the four system commands are registered under those IDs, so controls carrying
        // these command IDs can find them.
        pCommandBars->GetImageManager()->AddImagesFromResourceId(XTP_IDB_MENUBAR_ICONS, ids, 4, CSize(16, 16));
    }
    if (CWnd* pSite = GetSite())
    {
        if (pSite->GetSafeHwnd())
        {
            // The frame's menu is kept, not destroyed, so a later WM_MDISETMENU carrying it can be
            // recognised as the default menu. Detaching it from the frame leaves the bar as the
            // only menu shown.
            m_hMenuFrame = ::GetMenu(pSite->GetSafeHwnd());
            ::SetMenu(pSite->GetSafeHwnd(), nullptr);
        }
    }
    DelayLayout();
    return TRUE;
}

void CXTPMenuBar::HookSiteWindows()
{
    CWnd* pSite = GetSite();
    // Running again with the same site window changes nothing; a new site window moves the hook,
    // so at most one frame hook is held.
    if (pSite && pSite->GetSafeHwnd() && m_hWndSite != pSite->GetSafeHwnd())
    {
        if (m_hWndSite)
            GetWindowHookRegistry()->RemoveHook(m_hWndSite, this);
        m_hWndSite = pSite->GetSafeHwnd();
        GetWindowHookRegistry()->SetHook(m_hWndSite, this);
    }
    CMDIFrameWnd* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pSite);
    // The MDI client is hooked only once the frame has made it, which is why OnIdleUpdate calls
    // this again.
    if (!pMDIFrame || !pMDIFrame->m_hWndMDIClient || m_hWndMDIClient == pMDIFrame->m_hWndMDIClient)
        return;
    if (m_hWndMDIClient)
        GetWindowHookRegistry()->RemoveHook(m_hWndMDIClient, this);
    m_hWndMDIClient = pMDIFrame->m_hWndMDIClient;
    GetWindowHookRegistry()->SetHook(m_hWndMDIClient, this);
}

void CXTPMenuBar::UnhookSiteWindows()
{
    // Every handle is cleared, whether it was hooked or not, so later hook and refresh calls start
    // from nothing.
    for (HWND* phWnd : {&m_hWndSite, &m_hWndMDIClient, &m_hWndHookedChild})
    {
        if (*phWnd)
            GetWindowHookRegistry()->RemoveHook(*phWnd, this);
        *phWnd = nullptr;
    }
}

HWND CXTPMenuBar::GetActiveMDIChild(BOOL* pbMaximized) const
{
    if (pbMaximized)
        *pbMaximized = FALSE;
    CMDIFrameWnd* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(GetSite());
    if (!pMDIFrame || !pMDIFrame->m_hWndMDIClient)
        return nullptr;
    BOOL bMaximized = FALSE;
    // WM_MDIGETACTIVE writes the maximised flag through the pointer in lParam. When there is no
    // child, the result is FALSE below whatever the flag holds.
    HWND hChild = reinterpret_cast<HWND>(
        ::SendMessageA(pMDIFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
    if (pbMaximized)
        *pbMaximized = hChild && bMaximized;
    return hChild;
}

// The framework has no in-place active document objects, so the hook always
// follows the active child.
void CXTPMenuBar::RefreshChildHook()
{
    HWND hChild = GetActiveMDIChild(nullptr);
    // At most one child is hooked at a time: the old hook is removed before the new one is set.
    if (hChild == m_hWndHookedChild)
        return;
    if (m_hWndHookedChild)
        GetWindowHookRegistry()->RemoveHook(m_hWndHookedChild, this);
    m_hWndHookedChild = hChild;
    if (m_hWndHookedChild)
        GetWindowHookRegistry()->SetHook(m_hWndHookedChild, this);
}

void CXTPMenuBar::RefreshMDIState()
{
    RefreshChildHook();
    if (IsVisible())
        UpdateMDIButtons();
}

void CXTPMenuBar::OnMDISetMenu(HMENU hMenu)
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // The frame's own menu maps to the default menu ID. Any other menu maps to the key of the
    // active document template, as the command bars report it. Without command bars the key is 0
    // and nothing happens.
    const UINT nKey = hMenu && hMenu == m_hMenuFrame ? m_nDefaultMenuID
                      : pCommandBars                 ? pCommandBars->GetActiveDocTemplate()
                                                     : 0;
    // A key of 0, a bar never loaded from a resource (current key 0) and a repeat of the shown key
    // are all ignored.
    if (!nKey || !m_nCurrentMenuKey || nKey == m_nCurrentMenuKey)
        return;
    // A destroyed or empty menu is ignored as well, so the bar keeps showing what it had.
    if (hMenu && ::IsMenu(hMenu) && ::GetMenuItemCount(hMenu) > 0)
        SwitchMDIMenu(nKey, hMenu);
}

void CXTPMenuBar::TakeControls(CXTPControls* pControls)
{
    // The reference added here is the bar's own, so the controls outlive the removal of a stored
    // menu that also holds them.
    pControls->InternalAddRef();
    SetControls(pControls);
}

void CXTPMenuBar::SwitchMDIMenu(UINT nKey, HMENU hMenu)
{
    if (!nKey || !m_nCurrentMenuKey || nKey == m_nCurrentMenuKey)
        return;
    // m_pMDIMenus may still be null here. The else branch calls GetMDIMenus, which creates it,
    // before the direct uses of m_pMDIMenus further down.
    CXTPMenuBarMDIMenu* pMenu = m_pMDIMenus ? m_pMDIMenus->Lookup(nKey) : nullptr;
    // A menu shown for the first time needs the menu to fill it.
    if (!hMenu && !pMenu)
        return;
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // This is the first showing of the key with customization unavailable. The bar's controls are
    // refilled from the menu and nothing is stored, so each such switch rebuilds from the
    // framework's menu.
    if (!pMenu && !(pCommandBars && pCommandBars->IsCustomizeAvail()))
    {
        LoadMenu(CMenu::FromHandle(hMenu), TRUE);
    }
    else
    {
        // The controls shown now are set aside for the current key.
        if (!GetMDIMenus()->Lookup(m_nCurrentMenuKey))
        {
            CXTPMenuBarMDIMenu* pCurrent = new CXTPMenuBarMDIMenu(pCommandBars, m_nCurrentMenuKey);
            m_pControls->InternalAddRef();
            pCurrent->SetControls(m_pControls);
            GetMDIMenus()->SetAt(m_nCurrentMenuKey, pCurrent);
        }
        // The bar then detaches the controls and drops its own reference, leaving the stored entry
        // as their holder until they are taken back.
        m_pControls->SetParent(nullptr);
        m_pControls->InternalRelease();
        m_pControls = nullptr;
        if (pMenu)
        {
            CXTPControls* pControls = pMenu->GetControls();
            TakeControls(pControls);
            // A stored menu without a snapshot of its original controls gets one built from the
            // framework's menu, so ResetToolBar can restore it as a toolbar reset.
            if (!pControls->GetOriginalControls() && hMenu)
            {
                CXTPControls* pOriginal = new CXTPControls;
                pOriginal->SetCommandBars(pCommandBars);
                pOriginal->FillFromMenu(CMenu::FromHandle(hMenu));
                pControls->SetOriginalControls(pOriginal);
            }
            // The default menu's entry leaves the map while that menu is shown. The bar's
            // reference keeps the controls alive, and switching away stores them again under a new
            // entry.
            if (nKey == m_nDefaultMenuID)
                m_pMDIMenus->Remove(nKey);
        }
        else
        {
            pMenu = new CXTPMenuBarMDIMenu(pCommandBars, nKey);
            TakeControls(pMenu->GetControls());
            // TakeControls first makes the new entry's empty controls the bar's own, so LoadMenu
            // fills the very object that is stored, and the snapshot records the menu as first
            // loaded.
            LoadMenu(CMenu::FromHandle(hMenu), TRUE);
            m_pControls->SnapshotOriginal();
            m_pMDIMenus->SetAt(nKey, pMenu);
        }
    }
    OnRecalcLayout();
    // The key changes only after the switch, because the stashing above files the old controls
    // under the old key.
    m_nCurrentMenuKey = nKey;
}

void CXTPMenuBar::UpdateMDIButtons()
{
    BOOL bMaximized = FALSE;
    HWND hChild = GetActiveMDIChild(&bMaximized);
    const DWORD dwChildStyle = hChild ? static_cast<DWORD>(::GetWindowLongA(hChild, GWL_STYLE)) : 0;
    BOOL bChanged = FALSE;

    // The system-menu popup needs a maximised child and the show-system-menu flag; a handle that
    // is no longer a menu counts as none.
    HMENU hSysMenu = bMaximized && (m_dwFlags & kFlagShowSysMenu) ? ::GetSystemMenu(hChild, FALSE) : nullptr;
    if (hSysMenu && !::IsMenu(hSysMenu))
        hSysMenu = nullptr;
    CXTPMenuBarMDIPopup* pPopup = dynamic_cast<CXTPMenuBarMDIPopup*>(m_pControls->FindControl(ID_MDI_SYSMENU));
    if (!hSysMenu)
    {
        if (pPopup)
        {
            m_pControls->Remove(pPopup);
            bChanged = TRUE;
        }
    }
    else if (!pPopup || pPopup->GetSysMenu() != hSysMenu)
    {
        if (!pPopup)
        {
            pPopup = new CXTPMenuBarMDIPopup;
            CXTPPopupBar* pPopupBar = new CXTPMenuBarMDISysMenuBar;
            pPopupBar->SetCommandBars(GetCommandBars());
            pPopup->SetCommandBar(pPopupBar);
            pPopupBar->InternalRelease();
            // The popup is added at position 0 and the buttons below at -1, matching the
            // popup-first, buttons-last layout.
            m_pControls->Add(pPopup, ID_MDI_SYSMENU, nullptr, 0, TRUE);
        }
        pPopup->Build(hChild, hSysMenu);
        bChanged = TRUE;
    }

    struct Button
    {
        int nID;
        const char* lpszGlyph;
        BOOL bWanted;
    };
    // Minimise and restore need the matching box in the child's style and no withholding flag;
    // close needs only its flag to be clear. For a maximised child without WS_MINIMIZEBOX, only
    // restore and close are added, in this array's order.
    const Button buttons[] = {
        {ID_MDI_MINIMIZE, "0", (dwChildStyle & WS_MINIMIZEBOX) && !(m_dwFlags & kFlagNoMinimize)},
        {ID_MDI_RESTORE, "2", (dwChildStyle & WS_MAXIMIZEBOX) && !(m_dwFlags & kFlagNoRestore)},
        {ID_MDI_CLOSE, "r", !(m_dwFlags & kFlagNoClose)},
    };
    for (const Button& button : buttons)
    {
        CXTPControl* pExisting = m_pControls->FindControl(button.nID);
        // A child that is not maximised removes every MDI button. A maximised one only adds the
        // buttons that are missing and wanted, so an existing button is kept.
        if (pExisting && !bMaximized)
        {
            m_pControls->Remove(pExisting);
            bChanged = TRUE;
        }
        else if (!pExisting && bMaximized && button.bWanted)
        {
            CXTPMenuBarMDIButton* pButton = new CXTPMenuBarMDIButton(button.lpszGlyph);
            pButton->SetFlags(0x1B);
            m_pControls->Add(pButton, button.nID, nullptr, -1, TRUE);
            bChanged = TRUE;
        }
    }
    // One delayed layout covers all the changes, and no change means no relayout.
    if (bChanged)
        DelayLayout();
}

void CXTPMenuBar::ResetToolBar(BOOL bAsk)
{
    // With an original snapshot, which SwitchMDIMenu makes, the toolbar reset restores the bar and
    // handles any confirmation itself.
    if (m_pControls->GetOriginalControls())
    {
        CXTPToolBar::ResetToolBar(bAsk);
        return;
    }
    // Without a snapshot, the current key's menu resource is loaded again; if that fails to load,
    // the controls stay as they are.
    if (!m_nCurrentMenuKey || (bAsk && !ConfirmReset()))
        return;
    CMenu menu;
    if (menu.LoadMenu(m_nCurrentMenuKey))
        LoadMenu(&menu, TRUE);
    if (CWnd* pSite = GetSite())
        if (pSite->GetSafeHwnd())
            ::SendMessageA(pSite->GetSafeHwnd(), 0x2864, 0, reinterpret_cast<LPARAM>(this));
    // The maximised-child controls are worked out again against the reloaded controls, and then
    // commands are updated and the bar is laid out.
    RefreshMDIState();
    OnIdleUpdate(TRUE, TRUE);
    OnRecalcLayout();
}

void CXTPMenuBar::OnSetPreviewMode(BOOL bPreview)
{
    const BOOL bWasPreview = IsPreviewMode();
    CXTPToolBar::OnSetPreviewMode(bPreview);
    // Only the change from preview back to normal goes on.
    if (!bWasPreview || bPreview)
        return;
    HookSiteWindows();
    if (CFrameWnd* pFrame = GetFrameSite())
        pFrame->OnUpdateFrameMenu(nullptr);
}

void CXTPMenuBar::OnIdleUpdate(BOOL bDisableIfNoHandler, BOOL bUpdateControls)
{
    // Hooking before the base update means a site window or MDI client made after the bar is
    // picked up on the next idle pass.
    HookSiteWindows();
    CXTPToolBar::OnIdleUpdate(bDisableIfNoHandler, bUpdateControls);
}

BOOL CXTPMenuBar::OnKeyMenu(LRESULT& lResult)
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // A hidden bar, a locked mouse tracker, a held Shift key (GetKeyState below zero) or customize
    // mode leaves the keystroke to the default handling.
    if (!IsBarVisible() || GetMouseTracker()->m_nLock > 0 || ::GetKeyState(VK_SHIFT) < 0 ||
        pCommandBars->IsCustomizeMode())
        return FALSE;
    // A release that ends an Alt+letter finds the bar tracking already: the
    // open menu stays.
    if (!IsTrackingMode() && !OnHookAccessKey(VK_MENU))
        pCommandBars->SetToolBarFocus(this);
    // A zero result and TRUE consume SC_KEYMENU, so Windows does not enter its own menu mode.
    lResult = 0;
    return TRUE;
}

// The menus the framework installs through the MDI client go to the bar;
// the frame keeps no Windows menu. A hidden bar leaves a frame that shows a
// menu of its own alone.
BOOL CXTPMenuBar::OnClientSetMenu(WPARAM& wParam, LRESULT& lResult)
{
    CWnd* pSite = GetSite();
    HWND hSite = pSite ? pSite->GetSafeHwnd() : nullptr;
    // With no site window at all, a hidden bar declines as well.
    if (!IsVisible() && (!hSite || ::GetMenu(hSite)))
        return FALSE;
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // The keep-menu flag and customize mode freeze the menu shown; a null wParam stands for the
    // frame's own menu.
    if (!(pCommandBars && pCommandBars->IsCustomizeMode()) && !(m_dwFlags & kFlagKeepMenu))
        OnMDISetMenu(wParam ? reinterpret_cast<HMENU>(wParam) : m_hMenuFrame);
    // The frame is left without a Windows menu after every message this consumes.
    if (hSite)
        ::SetMenu(hSite, nullptr);
    if (!(pCommandBars && pCommandBars->IsCustomizeMode()))
        RefreshMDIState();
    // The message is consumed with both values zeroed, so the MDI client does not install the menu
    // on the frame.
    wParam = 0;
    lResult = 0;
    return TRUE;
}

int CXTPMenuBar::OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult)
{
    // Only messages to the hooked MDI client count as client messages; the same codes from other
    // windows pass on.
    const BOOL bClient = hWnd && hWnd == m_hWndMDIClient;
    switch (message)
    {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        if (hWnd && hWnd == m_hWndHookedChild)
            PostMessage(WM_TIMER, kTimerRefreshMDI);
        break;
    case WM_MDICREATE:
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
        if (bClient)
            PostMessage(WM_TIMER, kTimerRefreshMDI);
        break;
    case WM_SYSCOMMAND:
        // lParam 0 marks Alt pressed alone, because Alt with a letter carries the letter there.
        // wParam is masked with 0xFFF0 because Windows uses its low four bits internally.
        if (hWnd && hWnd == m_hWndSite && (wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 && OnKeyMenu(lResult))
            return 1;
        break;
    case WM_MDISETMENU:
        if (bClient && OnClientSetMenu(wParam, lResult))
            return 1;
        break;
    case WM_MDIREFRESHMENU:
        if (bClient)
        {
            // The client's menu refresh is swallowed, since the frame keeps no menu to refresh.
            lResult = 0;
            return 1;
        }
        break;
    default:
        break;
    }
    return CXTPToolBar::OnHookMessage(hWnd, message, wParam, lParam, lResult);
}

BOOL CXTPMenuBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The posted refresh arrives as WM_TIMER with the bar's timer ID, and the message still goes
    // on to the base class afterwards.
    if (message == WM_TIMER && wParam == kTimerRefreshMDI)
        RefreshMDIState();
    if (message == WM_DESTROY)
        UnhookSiteWindows();
    return CXTPToolBar::OnWndMsg(message, wParam, lParam, pResult);
}
