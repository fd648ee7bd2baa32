#include "CXTPCommandBar.h"

#include "CCmdUI.h"
#include "CFrameWnd.h"
#include "CMenu.h"
#include "AfxMessageMap.h"
#include "CWinThread.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPImageManager.h"
#include "CXTPPaintManager.h"

IMPLEMENT_DYNAMIC(CXTPCommandBar, CWnd)

BEGIN_MESSAGE_MAP(CXTPCommandBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

// The frame's idle pass reaches the bar window with this message.
LRESULT CXTPCommandBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    OnIdleUpdate(static_cast<BOOL>(wParam), TRUE);
    return 0;
}

namespace
{
const UINT_PTR kTimerHover = 112223;        // 300 ms
const UINT kHoverDelayMs = 300;
const UINT_PTR kTimerShowFullMenu = 112224; // 5000 ms
const UINT kShowFullMenuDelayMs = 5000;
}

CXTPCommandBar::CXTPCommandBar()
{
    m_pControls = new CXTPControls;
    m_pControls->SetParent(this);
}

CXTPCommandBar::~CXTPCommandBar()
{
    if (m_pControls)
    {
        m_pControls->RemoveAll();
        m_pControls->SetParent(nullptr);
        m_pControls->InternalRelease();
    }
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
}

void CXTPCommandBar::SetPaintManager(CXTPPaintManager* pPaintManager)
{
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
    m_pPaintManager = pPaintManager;
    if (m_pPaintManager)
        m_pPaintManager->RefreshMetrics();
}

// Where the bar lives ----------------------------------------------------------

CXTPCommandBars* CXTPCommandBar::GetCommandBars() const
{
    for (const CXTPCommandBar* pBar = this; pBar; pBar = pBar->GetParentCommandBar())
        if (pBar->m_pCommandBars)
            return pBar->m_pCommandBars;
    return nullptr;
}

CXTPCommandBar* CXTPCommandBar::GetRootParent() const
{
    const CXTPCommandBar* pBar = this;
    while (CXTPCommandBar* pParent = pBar->GetParentCommandBar())
        pBar = pParent;
    return const_cast<CXTPCommandBar*>(pBar);
}

CWnd* CXTPCommandBar::GetSite() const
{
    if (CXTPCommandBars* pCommandBars = GetCommandBars())
    {
        if (pCommandBars->GetSite())
            return pCommandBars->GetSite();
    }
    CXTPCommandBar* pRoot = GetRootParent();
    if (pRoot->m_pOwner)
        return pRoot->m_pOwner;
    if (pRoot->GetSafeHwnd() && ::GetParent(pRoot->GetSafeHwnd()))
        return CWnd::FromHandle(::GetParent(pRoot->GetSafeHwnd()));
    return AfxGetMainWnd();
}

CFrameWnd* CXTPCommandBar::GetFrameSite() const
{
    CWnd* pSite = GetSite();
    return pSite && pSite->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pSite) : nullptr;
}

CWnd* CXTPCommandBar::GetOwnerSite() const
{
    for (const CXTPCommandBar* pBar = this; pBar; pBar = pBar->GetParentCommandBar())
        if (pBar->m_pCommandOwner)
            return pBar->m_pCommandOwner;
    return m_pOwner ? m_pOwner : GetSite();
}

void CXTPCommandBar::SetControls(CXTPControls* pControls)
{
    if (m_pControls)
        m_pControls->InternalRelease();
    m_pControls = pControls;
    if (m_pControls)
        m_pControls->SetParent(this);
}

int CXTPCommandBar::GetControlCount() const
{
    return m_pControls ? m_pControls->GetCount() : 0;
}

CXTPControl* CXTPCommandBar::GetControl(int nIndex) const
{
    return m_pControls ? m_pControls->GetAt(nIndex) : nullptr;
}

CXTPPaintManager* CXTPCommandBar::GetPaintManager() const
{
    if (m_pPaintManager)
        return m_pPaintManager;
    if (CXTPCommandBars* pCommandBars = GetCommandBars())
        return pCommandBars->GetPaintManager();
    if (CXTPPaintManager* pRootTheme = GetRootParent()->m_pPaintManager)
        return pRootTheme;
    return CXTPPaintManager::GetCurrentTheme();
}

CXTPImageManager* CXTPCommandBar::GetImageManager() const
{
    if (m_pImageManager)
        return m_pImageManager;
    if (CXTPCommandBars* pCommandBars = GetCommandBars())
        return pCommandBars->GetImageManager();
    CXTPCommandBar* pRoot = GetRootParent();
    return pRoot->m_pImageManager ? pRoot->m_pImageManager : ::GetImageManager();
}

void CXTPCommandBar::SetImageManager(CXTPImageManager* pImageManager)
{
    if (m_pImageManager)
        m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
}

BOOL CXTPCommandBar::IsCustomizeMode() const
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    return pCommandBars ? pCommandBars->IsCustomizeMode() : FALSE;
}

// Selection and popups ------------------------------------------------------------

BOOL CXTPCommandBar::SetSelected(int nSelected, int bKeyboard)
{
    if (nSelected == m_nSelected)
        return FALSE;
    m_bKeyboardSelect = bKeyboard;
    if (!GetSafeHwnd())
        return FALSE;

    if (CXTPControl* pOld = GetControl(m_nSelected))
    {
        pOld->OnMouseMove(CPoint(-1, -1));
        pOld->SetSelected(FALSE);
    }
    m_nSelected = nSelected;
    if (nSelected == -1)
    {
        KillTimer(kTimerHover);
        return TRUE;
    }
    CXTPControl* pControl = GetControl(nSelected);
    if (!pControl)
        return FALSE;
    if (bKeyboard)
        EnsureVisible(pControl);
    pControl->SetSelected(bKeyboard ? (bKeyboard > 1 ? bKeyboard : 2) : 1);
    if (!bKeyboard && m_bHoverSelect)
        SetTimer(kTimerHover, kHoverDelayMs, nullptr);
    return TRUE;
}

BOOL CXTPCommandBar::SetPopuped(int nIndex, BOOL bKeyboard)
{
    if (nIndex == m_nPopuped)
        return FALSE;
    if (CXTPControl* pOpen = GetControl(m_nPopuped))
    {
        m_nPopuped = -1;
        pOpen->SetPopup(FALSE);
    }
    m_nPopuped = -1;
    if (nIndex == -1)
        return TRUE;

    CXTPControl* pControl = GetControl(nIndex);
    if (!pControl || !pControl->GetEnabled())
        return FALSE;
    m_nPopuped = nIndex;
    SetTrackingMode(2, FALSE, bKeyboard);
    SetSelected(nIndex, bKeyboard);
    if (!pControl->SetPopup(TRUE))
    {
        m_nPopuped = -1;
        return FALSE;
    }
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (pCommandBars && pCommandBars->GetOptions()->bShowFullAfterDelay && GetSafeHwnd())
        SetTimer(kTimerShowFullMenu, kShowFullMenuDelayMs, nullptr);
    return TRUE;
}

// Tracking: the bar owns the keyboard while the mode is non-zero; leaving it
// closes the open popup and clears the selection.
BOOL CXTPCommandBar::SetTrackingMode(int bMode, BOOL, BOOL bKeyboard)
{
    if (m_bTracking == bMode)
        return FALSE;
    m_bTracking = bMode;
    m_bKeyboardSelect = bKeyboard;
    if (!bMode)
    {
        SetPopuped(-1);
        SetSelected(-1);
    }
    return TRUE;
}

// The virtual operations' base behaviour -------------------------------------------

void CXTPCommandBar::DelayRedraw()
{
    m_nIdleFlags |= xtpIdleRedraw;
}

void CXTPCommandBar::DelayLayout()
{
    m_nIdleFlags |= xtpIdleLayout;
}

BOOL CXTPCommandBar::LoadMenu(CMenu* pMenu, BOOL bRemoveControls)
{
    if (!pMenu || !pMenu->GetSafeHmenu())
        return FALSE;
    if (bRemoveControls)
        m_pControls->RemoveAll();
    return m_pControls->LoadMenu(pMenu);
}

BOOL CXTPCommandBar::LoadToolBar(UINT, BOOL)
{
    return FALSE;
}

CSize CXTPCommandBar::GetIconSize() const
{
    return m_szIcons.cx > 0 ? m_szIcons : CSize(16, 16);
}

CSize CXTPCommandBar::GetButtonSize() const
{
    return m_szButtons.cx > 0 ? m_szButtons : CSize(23, 22);
}

BOOL CXTPCommandBar::Popup(CXTPControl*, BOOL)
{
    return FALSE;
}

void CXTPCommandBar::SetVisible(BOOL)
{
}

BOOL CXTPCommandBar::IsVisible() const
{
    return FALSE;
}

BOOL CXTPCommandBar::SetPosition(XTPBarPosition)
{
    return FALSE;
}

DWORD CXTPCommandBar::OnCustomizeDragOver(CXTPControl*, CPoint)
{
    return 0;
}

void CXTPCommandBar::OnCustomizeDragLeave()
{
}

void CXTPCommandBar::CustomizeDragOverAt(CXTPControl*, CPoint)
{
}

void CXTPCommandBar::OnCustomizeDrop(CXTPControl*, int&, CPoint, CPoint)
{
}

void CXTPCommandBar::OnRecalcLayout()
{
}

void CXTPCommandBar::OnControlSelected(BOOL, CXTPControl*)
{
}

void CXTPCommandBar::DoPropExchange(CXTPPropExchange*)
{
}

BOOL CXTPCommandBar::IsKeyboardCuesVisible() const
{
    return TRUE;
}

void CXTPCommandBar::Redraw(LPCRECT lpRect, BOOL)
{
    if (m_nLockRedraw > 0)
    {
        DelayRedraw();
        return;
    }
    if (GetSafeHwnd())
        ::InvalidateRect(GetSafeHwnd(), lpRect, FALSE);
}

void CXTPCommandBar::DrawCommandBar(CDC*, CRect)
{
}

void CXTPCommandBar::EnsureVisible(CXTPControl*)
{
}

CRect CXTPCommandBar::GetBorders() const
{
    return CRect();
}

void CXTPCommandBar::FillBackground(CDC*, const CRect&)
{
}

void CXTPCommandBar::CreateKeyboardTips()
{
}

BOOL CXTPCommandBar::ActivateOwnerOf(HWND)
{
    return FALSE;
}

BOOL CXTPCommandBar::OnHookKeyDown(UINT, LPARAM)
{
    return FALSE;
}

CSize CXTPCommandBar::CalcDynamicLayout(int, DWORD)
{
    return CSize();
}

BOOL CXTPCommandBar::ProcessSpecialKey(UINT)
{
    return FALSE;
}

void CXTPCommandBar::Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive)
{
    m_strTitle = pCommandBar->m_strTitle;
    m_barType = pCommandBar->m_barType;
    m_barPosition = pCommandBar->m_barPosition;
    m_nBarID = pCommandBar->m_nBarID;
    m_dwFlags = pCommandBar->m_dwFlags;
    m_dwStyle = pCommandBar->m_dwStyle;
    m_bCustomizable = pCommandBar->m_bCustomizable;
    m_nDefaultButtonStyle = pCommandBar->m_nDefaultButtonStyle;
    m_pCommandBars = pCommandBar->m_pCommandBars;
    SetControls(pCommandBar->m_pControls->Duplicate(bRecursive));
}

int CXTPCommandBar::PtInBar(POINT point) const
{
    if (!GetSafeHwnd())
        return 0;
    CRect rcWindow;
    ::GetWindowRect(GetSafeHwnd(), &rcWindow);
    return rcWindow.PtInRect(point) ? 1 : 0;
}

void CXTPCommandBar::UpdateShortcuts()
{
}

void CXTPCommandBar::CollectCommandBars(void*, void*)
{
}

void CXTPCommandBar::RestoreCommandBars(void*)
{
}

void CXTPCommandBar::DestroyBarWindow()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

namespace
{
// The command-UI object of one control: the state an update handler gives
// goes into the control.
class CXTPControlCmdUI : public CCmdUI
{
public:
    explicit CXTPControlCmdUI(CXTPControl* pControl) : m_pControl(pControl) { m_nID = static_cast<UINT>(pControl->GetID()); }

    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        if (m_pControl->GetAction())
            m_pControl->SetEnabled(bOn ? -1 : 0);
        else
            m_pControl->SetEnabled(bOn ? TRUE : FALSE);
        // A disabled checked control loses its check unless the handler
        // sets it in this update too.
        if (!bOn && !m_bCheckSet && !m_pControl->GetAction() && m_pControl->GetCheckedState() > 0)
            m_pControl->SetChecked(0);
    }
    void SetCheck(int nCheck) override
    {
        m_bCheckSet = TRUE;
        m_pControl->SetChecked(nCheck);
    }
    void SetText(LPCTSTR lpszText) override { m_pControl->SetCaption(lpszText); }

private:
    CXTPControl* m_pControl;
    BOOL m_bCheckSet = FALSE;
};

const DWORD kHideSkipForUpdate = 0x29;  // hidden by wrap, customize, or as rarely used
const DWORD kFlagManualUpdate = 0x08;
} // namespace

void CXTPCommandBar::OnIdleUpdate(BOOL, BOOL)
{
    if (!GetSafeHwnd() || !(::GetWindowLongA(GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE))
        return;
    OnUpdateCmdUI();
    if (m_nIdleFlags & xtpIdleRedraw)
    {
        m_nIdleFlags &= ~xtpIdleRedraw;
        Redraw();
    }
    if (m_nIdleFlags & xtpIdleLayout)
    {
        m_nIdleFlags &= ~xtpIdleLayout;
        OnRecalcLayout();
    }
}

void CXTPCommandBar::OnUpdateCmdUI()
{
    CWnd* pTarget = GetOwnerSite();
    if (!pTarget || !m_pControls)
        return;
    CXTPCommandBars* pCommandBars = GetCommandBars();
    const BOOL bDisableIfNoHandler = pCommandBars ? pCommandBars->GetOptions()->bDisableCommandIfNoHandler : FALSE;
    const BOOL bCustomize = IsCustomizeMode();
    for (int i = 0; i < m_pControls->GetCount(); ++i)
    {
        CXTPControl* pControl = m_pControls->GetAt(i);
        if (!pControl->IsVisible(kHideSkipForUpdate))
            continue;
        pControl->OnIdleUpdate();
        if (pControl->GetFlags() & kFlagManualUpdate)
            continue;
        CXTPControlCmdUI state(pControl);
        state.m_pOther = this;
        if (OnCmdMsg(0, MAKELONG(CN_UPDATE_COMMAND_UI & 0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr))
            continue;
        if (OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        if (!bCustomize)
            state.DoUpdate(pTarget, bDisableIfNoHandler);
        else if (pControl->GetEnabledState() != -1)
            pControl->SetEnabled(TRUE);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHandler);
}

CXTPCommandBar* CXTPCommandBar::Clone(BOOL bRecursive)
{
    CXTPCommandBar* pBar = static_cast<CXTPCommandBar*>(GetRuntimeClass()->CreateObject());
    if (pBar)
        pBar->Copy(this, bRecursive);
    return pBar;
}

int CXTPCommandBar::OnHookMessage(HWND, UINT, WPARAM&, LPARAM&, LRESULT&)
{
    return 0;
}
