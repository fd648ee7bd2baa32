#include "CXTPMenuBar.h"

#include "CArchive.h"
#include "CDC.h"
#include "CFrameWnd.h"
#include "CMDIFrameWnd.h"
#include "CMenu.h"
#include "CModuleState.h"
#include "CXTPCommandBars.h"
#include "CXTPControlButton.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPFontGuard.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "XTPControlLayout.h"

#include <algorithm>

IMPLEMENT_SERIAL(CXTPMenuBar, CXTPToolBar, VERSIONABLE_SCHEMA | 23)

namespace
{
const DWORD kFlagShowSysMenu = 0x2000;
const DWORD kFlagNoMinimize = 0x100;
const DWORD kFlagNoRestore = 0x200;
const DWORD kFlagNoClose = 0x1000;

// Minimise, restore and close of a maximised MDI child: a Marlett glyph in
// the theme's text colour over the theme's state background.
class CXTPMenuBarMDIButton : public CXTPControlButton
{
public:
    explicit CXTPMenuBarMDIButton(LPCTSTR lpszGlyph) : m_strGlyph(lpszGlyph)
    {
        m_controlType = xtpControlButton;
    }
    void SetBeginGroup(BOOL) override {}
    CSize GetSize(CDC*) override { return CSize(16, 16); }
    void Draw(CDC* pDC) override
    {
        CXTPPaintManager* pPaintManager = GetPaintManager();
        pPaintManager->DrawControlEntry(pDC, this);
        const int nLogPixels = ::GetDeviceCaps(pDC->GetSafeHdc(), LOGPIXELSY);
        LOGFONTA lf = {};
        lf.lfHeight = -::MulDiv(8, nLogPixels, 72) * 96 / std::max(1, ::GetDeviceCaps(pDC->GetSafeHdc(), LOGPIXELSX));
        lf.lfCharSet = SYMBOL_CHARSET;
        lstrcpyA(lf.lfFaceName, "Marlett");
        HFONT hFont = ::CreateFontIndirectA(&lf);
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
        HWND hChild = pBar ? pBar->GetActiveMDIChild(nullptr) : nullptr;
        if (!hChild)
            return;
        const WPARAM nCommand = GetID() == CXTPMenuBar::ID_MDI_CLOSE     ? SC_CLOSE
                                : GetID() == CXTPMenuBar::ID_MDI_RESTORE ? SC_RESTORE
                                                                         : SC_MINIMIZE;
        ::PostMessageA(hChild, WM_SYSCOMMAND, nCommand, 0);
    }

private:
    CString m_strGlyph;
};

// The maximised child's icon with its system menu as the popup.
class CXTPMenuBarMDIPopup : public CXTPControlPopup
{
public:
    CXTPMenuBarMDIPopup(HWND hChild, HMENU hSysMenu) : m_hSysMenu(hSysMenu)
    {
        m_controlType = xtpControlPopup;
        HICON hIcon = reinterpret_cast<HICON>(::SendMessageA(hChild, WM_GETICON, ICON_SMALL, 0));
        if (!hIcon)
            hIcon = reinterpret_cast<HICON>(::SendMessageA(hChild, WM_GETICON, ICON_BIG, 0));
        if (!hIcon)
            hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hChild, GCLP_HICONSM));
        if (!hIcon)
            hIcon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32517));
        m_hIcon = static_cast<HICON>(::CopyImage(hIcon, IMAGE_ICON, 16, 16, 0));
    }
    ~CXTPMenuBarMDIPopup() override
    {
        if (m_hIcon)
            ::DestroyIcon(m_hIcon);
    }
    HMENU GetSysMenu() const { return m_hSysMenu; }
    CSize GetSize(CDC*) override { return CSize(16, 16); }
    void Draw(CDC* pDC) override
    {
        const CRect rc = GetRect();
        ::DrawIconEx(pDC->GetSafeHdc(), rc.left, rc.top, m_hIcon, 16, 16, 0, nullptr, DI_NORMAL);
    }

private:
    HMENU m_hSysMenu;
    HICON m_hIcon = nullptr;
};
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

CXTPMenuBar::~CXTPMenuBar()
{
    UnhookSite();
    ReleaseMDIMenus();
    if (m_hMenuDefault)
        ::DestroyMenu(m_hMenuDefault);
}

BOOL CXTPMenuBar::LoadMenuBar(UINT nIDResource)
{
    HMENU hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
    if (!hMenu)
        return FALSE;
    if (m_hMenuDefault)
        ::DestroyMenu(m_hMenuDefault);
    m_hMenuDefault = hMenu;
    m_nDefaultMenuID = nIDResource;
    m_hMenuCurrent = hMenu;
    if (!LoadMenu(CMenu::FromHandle(hMenu)))
        return FALSE;

    // The frame keeps no Windows menu of its own.
    if (CWnd* pSite = GetSite())
    {
        if (pSite->GetSafeHwnd() && ::GetMenu(pSite->GetSafeHwnd()))
            ::SetMenu(pSite->GetSafeHwnd(), nullptr);
    }
    HookSite();
    DelayLayout();
    return TRUE;
}

void CXTPMenuBar::HookSite()
{
    CWnd* pSite = GetSite();
    // The site itself, for the Alt key.
    if (pSite && pSite->GetSafeHwnd() && m_hWndSite != pSite->GetSafeHwnd())
    {
        if (m_hWndSite)
            GetWindowHookRegistry()->RemoveHook(m_hWndSite, this);
        m_hWndSite = pSite->GetSafeHwnd();
        GetWindowHookRegistry()->SetHook(m_hWndSite, this);
    }
    CMDIFrameWnd* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pSite);
    if (!pMDIFrame || !pMDIFrame->m_hWndMDIClient || m_hWndMDIClient == pMDIFrame->m_hWndMDIClient)
        return;
    if (m_hWndMDIClient)
        GetWindowHookRegistry()->RemoveHook(m_hWndMDIClient, this);
    m_hWndMDIClient = pMDIFrame->m_hWndMDIClient;
    GetWindowHookRegistry()->SetHook(m_hWndMDIClient, this);
}

void CXTPMenuBar::UnhookSite()
{
    if (m_hWndSite)
        GetWindowHookRegistry()->RemoveHook(m_hWndSite, this);
    m_hWndSite = nullptr;
    if (m_hWndMDIClient)
        GetWindowHookRegistry()->RemoveHook(m_hWndMDIClient, this);
    m_hWndMDIClient = nullptr;
}

HWND CXTPMenuBar::GetActiveMDIChild(BOOL* pbMaximized) const
{
    if (pbMaximized)
        *pbMaximized = FALSE;
    CMDIFrameWnd* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(GetSite());
    if (!pMDIFrame || !pMDIFrame->m_hWndMDIClient)
        return nullptr;
    BOOL bMaximized = FALSE;
    HWND hChild = reinterpret_cast<HWND>(
        ::SendMessageA(pMDIFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
    if (pbMaximized)
        *pbMaximized = hChild && bMaximized;
    return hChild;
}

void CXTPMenuBar::SwitchMDIMenu(HMENU hMenu)
{
    if (!hMenu || (m_dwFlags & 0x400))
        hMenu = m_hMenuDefault;
    if (!hMenu || hMenu == m_hMenuCurrent)
        return;
    m_hMenuCurrent = hMenu;
    // The MDI controls are temporary: rebuilt after the menu's controls.
    m_pControls->RemoveAll();
    m_hSysMenu = nullptr;
    LoadMenu(CMenu::FromHandle(hMenu), FALSE);
    UpdateMDIButtons();
    OnRecalcLayout();
}

void CXTPMenuBar::RemoveMDIControl(int nID)
{
    if (CXTPControl* pControl = m_pControls->FindControl(nID))
        m_pControls->Remove(pControl);
}

void CXTPMenuBar::UpdateMDIButtons()
{
    BOOL bMaximized = FALSE;
    HWND hChild = GetActiveMDIChild(&bMaximized);
    const DWORD dwChildStyle = hChild ? static_cast<DWORD>(::GetWindowLongA(hChild, GWL_STYLE)) : 0;
    BOOL bChanged = FALSE;

    HMENU hSysMenu = bMaximized && (m_dwFlags & kFlagShowSysMenu) ? ::GetSystemMenu(hChild, FALSE) : nullptr;
    if (hSysMenu && !::IsMenu(hSysMenu))
        hSysMenu = nullptr;
    if (!hSysMenu)
    {
        if (m_pControls->FindControl(ID_MDI_SYSMENU))
        {
            RemoveMDIControl(ID_MDI_SYSMENU);
            bChanged = TRUE;
        }
        m_hSysMenu = nullptr;
    }
    else if (hSysMenu != m_hSysMenu || !m_pControls->FindControl(ID_MDI_SYSMENU))
    {
        RemoveMDIControl(ID_MDI_SYSMENU);
        m_hSysMenu = hSysMenu;
        CXTPMenuBarMDIPopup* pPopup = new CXTPMenuBarMDIPopup(hChild, hSysMenu);
        pPopup->SetFlags(0x18);
        pPopup->SetCaption("-");
        CXTPPopupBar* pPopupBar = CXTPPopupBar::CreatePopupBar(GetCommandBars());
        pPopupBar->LoadMenu(CMenu::FromHandle(hSysMenu));
        pPopup->SetCommandBar(pPopupBar);
        pPopupBar->InternalRelease();
        if (CXTPControl* pAdded = m_pControls->Add(pPopup, ID_MDI_SYSMENU, nullptr, 0))
            pAdded->SetTemporary(TRUE);
        bChanged = TRUE;
    }

    struct Button
    {
        int nID;
        const char* lpszGlyph;
        BOOL bWanted;
    };
    const Button buttons[] = {
        {ID_MDI_MINIMIZE, "0", (dwChildStyle & WS_MINIMIZEBOX) && !(m_dwFlags & kFlagNoMinimize)},
        {ID_MDI_RESTORE, "2", (dwChildStyle & WS_MAXIMIZEBOX) && !(m_dwFlags & kFlagNoRestore)},
        {ID_MDI_CLOSE, "r", !(m_dwFlags & kFlagNoClose)},
    };
    for (const Button& button : buttons)
    {
        CXTPControl* pExisting = m_pControls->FindControl(button.nID);
        if (pExisting && !bMaximized)
        {
            m_pControls->Remove(pExisting);
            bChanged = TRUE;
        }
        else if (!pExisting && bMaximized && button.bWanted)
        {
            CXTPMenuBarMDIButton* pButton = new CXTPMenuBarMDIButton(button.lpszGlyph);
            pButton->SetFlags(0x1B);
            if (CXTPControl* pAdded = m_pControls->Add(pButton, button.nID))
                pAdded->SetTemporary(TRUE);
            bChanged = TRUE;
        }
    }
    if (bChanged)
        DelayLayout();
}

void CXTPMenuBar::OnSetPreviewMode(BOOL bPreview)
{
    const BOOL bWasPreview = IsPreviewMode();
    CXTPToolBar::OnSetPreviewMode(bPreview);
    if (!bWasPreview || bPreview)
        return;
    HookSite();
    if (CFrameWnd* pFrame = GetFrameSite())
        pFrame->OnUpdateFrameMenu(nullptr);
}

void CXTPMenuBar::OnIdleUpdate(BOOL bDisableIfNoHandler, BOOL bUpdateControls)
{
    HookSite();
    UpdateMDIButtons();
    if (m_nIdleFlags & xtpIdleLayout)
    {
        m_nIdleFlags &= ~xtpIdleLayout;
        OnRecalcLayout();
    }
    CXTPToolBar::OnIdleUpdate(bDisableIfNoHandler, bUpdateControls);
}

// The MDI client: the menus the framework installs for the active child's
// document template go to the bar, never to the frame.
int CXTPMenuBar::OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult)
{
    // The Alt key alone gives the menu bar the keyboard.
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (hWnd && message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 && pCommandBars &&
        hWnd == (pCommandBars->GetSite() ? pCommandBars->GetSite()->GetSafeHwnd() : nullptr))
    {
        if (IsBarVisible() && GetMouseTracker()->m_nLock <= 0 && ::GetKeyState(VK_SHIFT) >= 0 &&
            !pCommandBars->IsCustomizeMode())
        {
            // A release that ends an Alt+letter finds the bar tracking
            // already: the open menu stays.
            if (!IsTrackingMode() && !OnHookAccessKey(VK_MENU))
                pCommandBars->SetToolBarFocus(this);
            lResult = 0;
            return 1;
        }
    }
    if (hWnd == m_hWndMDIClient)
    {
        if (message == WM_MDISETMENU)
        {
            SwitchMDIMenu(reinterpret_cast<HMENU>(wParam));
            lResult = reinterpret_cast<LRESULT>(m_hMenuCurrent);
            return 1;
        }
        if (message == WM_MDIREFRESHMENU)
        {
            lResult = 0;
            return 1;
        }
    }
    return CXTPToolBar::OnHookMessage(hWnd, message, wParam, lParam, lResult);
}

BOOL CXTPMenuBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DESTROY)
        UnhookSite();
    return CXTPToolBar::OnWndMsg(message, wParam, lParam, pResult);
}
