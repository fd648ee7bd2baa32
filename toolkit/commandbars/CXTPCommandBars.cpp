/*
 * Acts as the container of a frame's toolbars. It holds a reference on each toolbar in m_arrBars,
 * owns four dock bars on the frame's edges, and creates the options, actions, shortcut manager,
 * tooltip controller and customize drop source, all freed in the destructor. Bars are created,
 * docked, floated and removed here, and every change ends in RecalcFrameLayout, which does nothing
 * while LockLayout is raised, so batch operations lock, loop and lay out once. SetSite must come
 * before CreateDockBars, and the dock bars must exist before a bar can be docked. Frame messages,
 * Alt and access keys, keyboard cues, the wheel and accelerators are routed through here, and
 * modal loops run tracked popups and the toolbars context menu.
 */
#include "CXTPCommandBars.h"

#include "CArchive.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPPropExchange.h"
#include "CXTPControl.h"
#include "CXTPControlAction.h"
#include "CXTPCustomizeDropSource.h"
#include "CXTPImageManager.h"
#include "CXTPPaintManager.h"
#include "CException.h"
#include "CWinThread.h"
#include "CDocTemplate.h"
#include "CDocument.h"
#include "CFrameWnd.h"
#include "CMDIFrameWnd.h"
#include "CXTPColorTable.h"
#include "CXTPControls.h"
#include "CXTPDockBar.h"
#include "CXTPEdit.h"
#include "CThreadState.h"
#include "CXTPMenuBar.h"
#include "CXTPToolBar.h"
#include "CXTPAcceleratorManager.h"
#include "CXTPToolTipController.h"
#include "AfxMessageMap.h"
#include "CXTPMouseTracker.h"
#include "CMenu.h"
#include "CXTPKeyboardHook.h"
#include "CXTPControlPopup.h"
#include "CXTPPopupBar.h"
#include "CXTPReBar.h"
#include "CXTPToolBarDragContext.h"

#include <climits>
#include <vector>

IMPLEMENT_DYNCREATE(CXTPCommandBars, CCmdTarget)

CXTPCommandBars::CXTPCommandBars()
{
    // Each helper made here carries one reference or ownership that the destructor gives back.
    m_pOptions = new CXTPCommandBarsOptions;
    m_pOptions->m_pCommandBars = this;
    m_pActions = new CXTPControlActions(this);
    m_pShortcutManager = new CXTPAcceleratorManager(this);
    m_pToolTipContext = new CXTPToolTipController;
    m_pToolTipContext->m_nStyle = 2;
    m_pDropSource = new CXTPCustomizeDropSource(this);
}

CXTPCommandBars::~CXTPCommandBars()
{
    // Set first: SetDragControl below checks it and then skips its notify message while the
    // container is being torn down.
    m_bDestroying = TRUE;
    HideKeyboardTips();
    SetDragControl(nullptr);
    ReleaseContextMenus();
    if (m_pAttached)
        m_pAttached->InternalRelease();
    // The bars leave before the dock bars are destroyed, because Remove calls RemoveCommandBar on
    // the bar's dock bar.
    RemoveAll();
    for (CXTPDockBar*& pDockBar : m_pDockBars)
    {
        if (pDockBar && pDockBar->GetSafeHwnd())
            pDockBar->DestroyWindow();
        // Dock bars are owned through plain pointers: the window is destroyed, then the object is
        // deleted and the slot cleared.
        delete pDockBar;
        pDockBar = nullptr;
    }
    m_pOptions->InternalRelease();
    // The actions collection is emptied before its own reference is released.
    m_pActions->RemoveAll();
    m_pActions->InternalRelease();
    m_pShortcutManager->InternalRelease();
    m_pToolTipContext->InternalRelease();
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
    delete m_pDropSource;
}

namespace
{
// Copies the theme's three icon settings into the options, so that saving or exchanging options
// writes what the theme uses right now.
void ThemeImageSettingsToOptions(const CXTPPaintManager* pTheme, CXTPCommandBarsOptions* pOptions)
{
    pOptions->bIconsWithShadow = pTheme->IconsWithShadow;
    pOptions->bUseDisabledIcons = pTheme->UseDisabledIcons;
    pOptions->bUseFadedIcons = pTheme->UseFadedIcons;
}

// The reverse copy runs only after loading, so loaded options reach the theme and saving leaves
// the theme alone.
void OptionsToThemeImageSettings(const CXTPCommandBarsOptions* pOptions, CXTPPaintManager* pTheme)
{
    pTheme->IconsWithShadow = pOptions->bIconsWithShadow;
    pTheme->UseDisabledIcons = pOptions->bUseDisabledIcons;
    pTheme->UseFadedIcons = pOptions->bUseFadedIcons;
}
} // namespace

void CXTPCommandBars::ExchangeOptions(CXTPPropExchange* pPX, BOOL bUserOptionsOnly)
{
    CXTPPaintManager* pTheme = GetPaintManager();
    ThemeImageSettingsToOptions(pTheme, m_pOptions);
    m_pOptions->DoPropExchange(pPX, bUserOptionsOnly);
    if (pPX->IsLoading())
        OptionsToThemeImageSettings(m_pOptions, pTheme);
}

void CXTPCommandBars::SerializeOptions(CArchive& ar)
{
    CXTPPaintManager* pTheme = GetPaintManager();
    ThemeImageSettingsToOptions(pTheme, m_pOptions);
    m_pOptions->Serialize(ar);
    if (ar.IsLoading())
        OptionsToThemeImageSettings(m_pOptions, pTheme);
}

CXTPPaintManager* CXTPCommandBars::GetPaintManager() const
{
    // Without a theme of its own, the container uses the global current theme.
    return m_pPaintManager ? m_pPaintManager : CXTPPaintManager::GetCurrentTheme();
}

void CXTPCommandBars::SetPaintManager(CXTPPaintManager* pPaintManager)
{
    // The caller's reference passes to the container; the previous theme is released and the new
    // one recomputes its metrics. Null goes back to the global theme.
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
    m_pPaintManager = pPaintManager;
    if (m_pPaintManager)
        m_pPaintManager->RefreshMetrics();
}

CXTPControlAction* CXTPCommandBars::FindAction(int nID) const
{
    return m_pActions->FindAction(nID);
}

CXTPControlAction* CXTPCommandBars::CreateAction(int nID)
{
    return m_pActions->Add(nID);
}

CXTPImageManager* CXTPCommandBars::GetImageManager() const
{
    return m_pImageManager ? m_pImageManager : ::GetImageManager();
}

BOOL CXTPCommandBars::IsCommandHidden(UINT nID) const
{
    BOOL bValue = FALSE;
    // A command counts as hidden only while it is in the hidden map and not in the used map, so
    // MarkCommandUsed reveals it after its first use.
    return m_pOptions->m_mapHiddenCommands.Lookup(nID, bValue) &&
           !m_pOptions->m_mapUsedCommands.Lookup(nID, bValue);
}

namespace
{
// Nesting deeper than this is taken for a popup that holds itself and is
// not hidden, so a menu cycle cannot exhaust the stack.
const int kMaxPopupDepth = 32;

// A plain control is hidden when its command is. A popup-type control is also hidden, when
// auto-hiding of unused popups is on, if every child control is hidden, checked recursively. For
// example, a popup holding two hidden commands is hidden, and one visible child makes it shown. A
// popup with no bar or no controls counts as shown, and so does any popup at depth 32.
BOOL IsControlHiddenAt(const CXTPCommandBars* pCommandBars, CXTPControl* pControl, int nDepth)
{
    if (!pControl)
        return FALSE;
    if (pCommandBars->IsCommandHidden(static_cast<UINT>(pControl->GetID())))
        return TRUE;
    const XTPControlType type = pControl->GetType();
    if (!pCommandBars->GetOptions()->bAutoHideUnusedPopups || nDepth >= kMaxPopupDepth ||
        (type != xtpControlPopup && type != xtpControlButtonPopup && type != xtpControlSplitButtonPopup))
        return FALSE;
    CXTPCommandBar* pPopupBar = pControl->GetCommandBar();
    CXTPControls* pControls = pPopupBar ? pPopupBar->GetControls() : nullptr;
    if (!pControls || pControls->GetCount() == 0)
        return FALSE;
    for (int i = 0; i < pControls->GetCount(); ++i)
        if (!IsControlHiddenAt(pCommandBars, pControls->GetAt(i), nDepth + 1))
            return FALSE;
    return TRUE;
}
}  // namespace

BOOL CXTPCommandBars::IsControlHidden(CXTPControl* pControl) const
{
    return IsControlHiddenAt(this, pControl, 0);
}

void CXTPCommandBars::MarkCommandUsed(CXTPControl* pControl)
{
    const UINT nID = static_cast<UINT>(pControl->GetID());
    // Only commands that are currently hidden are recorded; the dirty flag marks the options as
    // needing to be saved.
    if (!IsCommandHidden(nID))
        return;
    m_pOptions->m_mapUsedCommands[nID] = TRUE;
    m_pOptions->bDirtyState = TRUE;
}

// Replaces the control that customize mode has selected; the customize
// window hears of it with 0x2857 when it exists.
void CXTPCommandBars::SetDragControl(CXTPControl* pControl)
{
    if (pControl != m_pDragSelected)
    {
        // The new control gains its reference before anything is released.
        if (pControl)
            pControl->InternalAddRef();
        if (m_pDragSelected)
        {
            CXTPControl* pOld = m_pDragSelected;
            // The slot is cleared before the old control redraws, so its parent no longer sees it
            // as the selected one while it paints.
            m_pDragSelected = nullptr;
            pOld->RedrawParent(FALSE);
            pOld->InternalRelease();
        }
        m_pDragSelected = pControl;
        if (pControl)
            pControl->RedrawParent(FALSE);
    }
    // The customize window (else the site) hears of every selection.
    CWnd* pNotify = m_pDropSource ? m_pDropSource->GetNotifyWindow() : nullptr;
    if (!pNotify)
        pNotify = m_pFrame;
    // The message goes out even when the selection did not change; it is left out while the
    // container is being destroyed.
    if (pNotify && pNotify->GetSafeHwnd() && !m_bDestroying)
        ::SendMessageA(pNotify->GetSafeHwnd(), 0x2857, 0, 0);
}

int CXTPCommandBars::GetCount() const
{
    return static_cast<int>(m_arrBars.GetSize());
}

CXTPToolBar* CXTPCommandBars::GetAt(int nIndex) const
{
    // Any index outside 0 to count minus 1 gives null.
    return nIndex >= 0 && nIndex < GetCount() ? m_arrBars[nIndex] : nullptr;
}

int CXTPCommandBars::FindIndex(const CXTPToolBar* pBar) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_arrBars[i] == pBar)
            return i;
    return -1;
}

CXTPToolBar* CXTPCommandBars::GetToolBar(UINT nBarID) const
{
    // Id 0 never matches any bar; otherwise the first bar with the id is returned.
    if (nBarID == 0)
        return nullptr;
    for (int i = 0; i < GetCount(); ++i)
        if (m_arrBars[i]->GetBarID() == nBarID)
            return m_arrBars[i];
    return nullptr;
}

CXTPMenuBar* CXTPCommandBars::GetMenuBar() const
{
    // SetMenu gives the menu bar id 1. A toolbar of id 1 that is not a menu bar gives null here.
    return dynamic_cast<CXTPMenuBar*>(GetToolBar(1));
}

// The dock bars in the order top, bottom, left, right with their ids and
// bar styles (edge and border).
void CXTPCommandBars::CreateDockBars()
{
    static const struct
    {
        UINT nID;
        DWORD dwStyle;
    } kDockBars[4] = {{59419, 0x2800}, {59422, 0x8200}, {59420, 0x1400}, {59421, 0x4100}};
    // Without a created site window nothing is made, so this must run after SetSite.
    if (!m_pFrame || !m_pFrame->GetSafeHwnd())
        return;
    for (int i = 0; i < 4; ++i)
    {
        // Slots that are already filled are kept, so a second call only fills the gaps. Slot i
        // matches XTPBarPosition i from top to right.
        if (m_pDockBars[i])
            continue;
        CXTPDockBar* pDockBar = new CXTPDockBar(this);
        if (!pDockBar->Create(m_pFrame, kDockBars[i].dwStyle, kDockBars[i].nID))
        {
            // Only the dock bar that failed is deleted; those made before it stay in their slots
            // when the exception leaves.
            delete pDockBar;
            AfxThrowResourceException();
        }
        m_pDockBars[i] = pDockBar;
    }
}

CXTPDockBar* CXTPCommandBars::GetDockBar(int nPosition) const
{
    // Positions 0 to 3 map to the dock bars; floating, popup and any other value give null.
    return nPosition >= 0 && nPosition < 4 ? m_pDockBars[nPosition] : nullptr;
}

CXTPMenuBar* CXTPCommandBars::SetMenu(LPCTSTR lpszCaption, UINT nMenuID)
{
    CXTPMenuBar* pMenuBar = new CXTPMenuBar;
    pMenuBar->SetCommandBars(this);
    pMenuBar->SetTitle(lpszCaption);
    pMenuBar->SetBarID(1);
    // Docking comes first, so that the bar has a window before LoadMenuBar fills it.
    if (!DockCommandBar(pMenuBar, xtpBarTop) || !pMenuBar->LoadMenuBar(nMenuID))
    {
        // On failure the bar is taken off its dock bar, its window is destroyed and its creation
        // reference is dropped; it never enters m_arrBars.
        if (CXTPDockBar* pDockBar = pMenuBar->GetDockBar())
            pDockBar->RemoveCommandBar(pMenuBar);
        pMenuBar->DestroyBarWindow();
        pMenuBar->InternalRelease();
        return nullptr;
    }
    // Menu id 0 leaves a bar with no original-state snapshot and keeps the earlier default menu
    // id, which GetActiveDocTemplate returns when no MDI child is active.
    if (nMenuID)
    {
        pMenuBar->GetControls()->SnapshotOriginal();
        m_nDefaultMenuID = static_cast<WORD>(nMenuID);
    }
    m_arrBars.Add(pMenuBar);
    RecalcFrameLayout(FALSE);
    return pMenuBar;
}

CXTPToolBar* CXTPCommandBars::Add(LPCTSTR lpszCaption, int nPosition, CRuntimeClass* pToolBarClass)
{
    if (!pToolBarClass)
        pToolBarClass = RUNTIME_CLASS(CXTPToolBar);
    CObject* pObject = pToolBarClass->CreateObject();
    // A runtime class whose object is not a toolbar is deleted again, and null is returned.
    CXTPToolBar* pBar = dynamic_cast<CXTPToolBar*>(pObject);
    if (!pBar)
    {
        delete pObject;
        return nullptr;
    }
    pBar->SetCommandBars(this);
    pBar->SetTitle(lpszCaption);
    // nPosition is cast unchecked; a position whose SetPosition fails is undone the same way as in
    // SetMenu.
    if (!pBar->SetPosition(static_cast<XTPBarPosition>(nPosition)))
    {
        if (CXTPDockBar* pDockBar = pBar->GetDockBar())
            pDockBar->RemoveCommandBar(pBar);
        pBar->DestroyBarWindow();
        pBar->InternalRelease();
        return nullptr;
    }
    m_arrBars.Add(pBar);
    return pBar;
}

CXTPToolBar* CXTPCommandBars::AddCustomToolBar(LPCTSTR lpszCaption, UINT nBarID, BOOL bFloating)
{
    CXTPToolBar* pBar = new CXTPToolBar;
    pBar->SetCommandBars(this);
    if (m_pFrame && m_pFrame->GetSafeHwnd())
    {
        // Creation record: bar, reserved, popup wanted, toolbar wanted,
        // floating, caption, bar id (pointer-sized words).
        INT_PTR record[7] = {reinterpret_cast<INT_PTR>(pBar), 0, 0, 1, bFloating, reinterpret_cast<INT_PTR>(lpszCaption),
                             static_cast<INT_PTR>(nBarID)};
        ::SendMessageA(m_pFrame->GetSafeHwnd(), XTPWM_CREATECOMMANDBAR, 0, reinterpret_cast<LPARAM>(record));
    }
    pBar->SetTitle(lpszCaption);
    if (!pBar->SetPosition(bFloating ? xtpBarFloating : xtpBarTop))
    {
        if (CXTPDockBar* pDockBar = pBar->GetDockBar())
            pDockBar->RemoveCommandBar(pBar);
        pBar->DestroyBarWindow();
        pBar->InternalRelease();
        return nullptr;
    }
    m_arrBars.Add(pBar);
    // The id and the custom flags are set only once the bar is listed. A floating custom bar is
    // removed when hidden, and only a docked one needs an immediate frame layout.
    pBar->SetBarID(nBarID);
    pBar->SetBuiltIn(FALSE);
    pBar->SetRemoveWhenHidden(bFloating);
    if (!bFloating)
        RecalcFrameLayout(FALSE);
    OnToolBarAdded(pBar);
    return pBar;
}

CXTPReBar* CXTPCommandBars::GetSiteReBar() const
{
    if (!m_pFrame || !m_pFrame->GetSafeHwnd())
        return nullptr;
    HWND hReBar = ::GetDlgItem(m_pFrame->GetSafeHwnd(), kReBarID);
    // The rebar counts only when the child of that id is a permanent CXTPReBar window object.
    return hReBar ? dynamic_cast<CXTPReBar*>(CWnd::FromHandlePermanent(hReBar)) : nullptr;
}

void CXTPCommandBars::OnToolBarAdded(CXTPToolBar* pToolBar)
{
    if (CXTPReBar* pReBar = GetSiteReBar())
        pReBar->AddToolBar(pToolBar, CXTPReBar::kToolBarBandStyle);
}

void CXTPCommandBars::OnToolBarRemoved(CXTPToolBar* pToolBar)
{
    if (CXTPReBar* pReBar = GetSiteReBar())
        pReBar->RemoveToolBar(pToolBar);
}

void CXTPCommandBars::Remove(CXTPToolBar* pBar)
{
    const int nIndex = FindIndex(pBar);
    // A bar that is not listed is left untouched.
    if (nIndex == -1)
        return;
    if (pBar->GetSafeHwnd())
        ::ShowWindow(pBar->GetSafeHwnd(), SW_HIDE);
    pBar->SetRemoveWhenHidden(FALSE);
    if (CXTPDockBar* pDockBar = pBar->GetDockBar())
    {
        pDockBar->RemoveCommandBar(pBar);
        RecalcFrameLayout(FALSE);
    }
    OnToolBarRemoved(pBar);
    pBar->DestroyBarWindow();
    // The array's reference is dropped last, after the window is gone, because it may be the last
    // one.
    m_arrBars.RemoveAt(nIndex);
    pBar->InternalRelease();
}

void CXTPCommandBars::RemoveAll()
{
    // The lock makes each Remove's RecalcFrameLayout return early; one delayed layout runs at the
    // end. Bars are taken from the end, so the remaining indexes stay valid.
    LockLayout(TRUE);
    while (GetCount() > 0)
        Remove(m_arrBars[GetCount() - 1]);
    LockLayout(FALSE);
    RecalcFrameLayout(TRUE);
}

BOOL CXTPCommandBars::DockCommandBar(CXTPToolBar* pBar, int nPosition)
{
    // A position without a dock bar gives null and therefore FALSE.
    return DockCommandBar(pBar, nullptr, GetDockBar(nPosition));
}

BOOL CXTPCommandBars::DockCommandBar(CXTPToolBar* pBar, LPCRECT lpRect, CXTPDockBar* pDockBar)
{
    if (!pDockBar || !pDockBar->GetSafeHwnd())
        return FALSE;
    // A bar already on this dock bar is left where it is when no rectangle is given, or when its
    // window rectangle already equals the one given.
    if (pBar->GetDockBar() == pDockBar && pDockBar->Contains(pBar))
    {
        CRect rcWindow;
        ::GetWindowRect(pBar->GetSafeHwnd(), &rcWindow);
        if (!lpRect || rcWindow == *lpRect)
            return TRUE;
    }
    if (!pBar->Create(pDockBar, FALSE))
        return FALSE;
    // Create may keep an existing window, so the window is reparented to the dock bar explicitly.
    if (::GetParent(pBar->GetSafeHwnd()) != pDockBar->GetSafeHwnd())
        ::SetParent(pBar->GetSafeHwnd(), pDockBar->GetSafeHwnd());
    if (CXTPDockBar* pOld = pBar->GetDockBar())
        pOld->RemoveCommandBar(pBar);
    if (lpRect)
    {
        // The row is chosen by the rectangle's centre.
        CPoint point = CRect(lpRect).CenterPoint();
        ::ScreenToClient(pDockBar->GetSafeHwnd(), &point);
        pDockBar->DockCommandBar(pBar, &point);
        if (CXTPToolBarDragContext* pContext = pBar->GetDragContext())
        {
            CRect rcDocked(lpRect);
            ::MapWindowPoints(nullptr, pDockBar->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcDocked), 2);
            pContext->SetDocked(pDockBar->GetPosition(), rcDocked);
        }
    }
    else
    {
        pDockBar->DockCommandBar(pBar);
        if (CXTPToolBarDragContext* pContext = pBar->GetDragContext())
            pContext->SetDocked(pDockBar->GetPosition(), CRect());
    }
    // Dock bar positions share the numbering of XTPBarPosition, so the value casts directly.
    pBar->SetBarPosition(static_cast<XTPBarPosition>(pDockBar->GetPosition()));
    RecalcFrameLayout(TRUE);
    return TRUE;
}

BOOL CXTPCommandBars::FloatCommandBar(CXTPToolBar* pBar)
{
    if (!m_pFrame)
        return FALSE;
    // The bar leaves its dock bar before Create turns it into a floating window; a failing Create
    // returns with the bar in no dock bar.
    if (CXTPDockBar* pOld = pBar->GetDockBar())
        pOld->RemoveCommandBar(pBar);
    if (!pBar->Create(m_pFrame, TRUE))
        return FALSE;
    pBar->SetBarPosition(xtpBarFloating);
    pBar->OnRecalcLayout();
    RecalcFrameLayout(TRUE);
    return TRUE;
}

CXTPDockBar* CXTPCommandBars::FindDockBarAt(CPoint point, CXTPDockBar* pPreferred) const
{
    // A dock bar is near when the point lies strictly inside its window rectangle widened by 20
    // pixels on each side. For a rectangle from (0,0) to (800,30), the point (400,45) is near
    // because 45 < 50, while (400,50) is not.
    auto isNear = [&point](const CXTPDockBar* pDockBar) {
        if (!pDockBar || !pDockBar->GetSafeHwnd())
            return false;
        CRect rc;
        ::GetWindowRect(pDockBar->GetSafeHwnd(), &rc);
        return rc.left - 20 < point.x && point.x < rc.right + 20 && rc.top - 20 < point.y && point.y < rc.bottom + 20;
    };
    if (isNear(pPreferred))
        return pPreferred;
    // The preferred bar wins when near; otherwise the first near one in the order top, bottom,
    // left, right is returned.
    for (CXTPDockBar* pDockBar : m_pDockBars)
        if (isNear(pDockBar))
            return pDockBar;
    return nullptr;
}

void CXTPCommandBars::ToggleBarVisibility(int nIndex)
{
    CXTPToolBar* pBar = GetAt(nIndex);
    if (!pBar)
        return;
    pBar->SetVisible(!pBar->IsVisible());
    // Visibility is part of the saved state, so the options are marked dirty.
    m_pOptions->bDirtyState = TRUE;
}

void CXTPCommandBars::RecalcFrameLayout(BOOL bDelay)
{
    // While the lock is raised nothing happens, so whoever locks must lay out once after
    // unlocking.
    if (m_nLayoutLock > 0 || !m_pFrame || !m_pFrame->GetSafeHwnd())
        return;
    if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(m_pFrame))
    {
        if (bDelay)
            pFrame->DelayRecalcLayout(FALSE);
        else
            pFrame->RecalcLayout(FALSE);
        return;
    }
    // A site that is not a frame window gets a WM_SIZE with its current client size, so it lays
    // itself out again.
    CRect rc;
    ::GetClientRect(m_pFrame->GetSafeHwnd(), &rc);
    ::SendMessageA(m_pFrame->GetSafeHwnd(), WM_SIZE, 0, MAKELPARAM(rc.Width(), rc.Height()));
}

void CXTPCommandBars::RecalcLayoutNow()
{
    CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(m_pFrame);
    // A pending delayed layout runs at once, and its idle bit is cleared so that the idle pass
    // does not run it a second time.
    if (pFrame && pFrame->GetSafeHwnd() && (pFrame->m_nIdleFlags & CFrameWnd::idleLayout))
    {
        pFrame->m_nIdleFlags &= ~CFrameWnd::idleLayout;
        pFrame->RecalcLayout(FALSE);
    }
}

void CXTPCommandBars::OnSetPreviewMode(BOOL bPreview)
{
    // Normalised to TRUE or FALSE so that any nonzero value compares equal to the stored flag.
    bPreview = bPreview ? TRUE : FALSE;
    if (bPreview == m_bPreviewMode)
        return;
    m_bPreviewMode = bPreview;
    m_pShortcutManager->LockShortcuts(bPreview);
    // One frame layout for all the bars.
    LockLayout(TRUE);
    // Each bar switches with layout locked; one frame layout follows.
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->OnSetPreviewMode(bPreview);
    LockLayout(FALSE);
    RecalcFrameLayout(FALSE);
}

void CXTPCommandBars::RedrawCommandBars()
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_arrBars[i]->IsBarVisible())
            m_arrBars[i]->Redraw();
}

void CXTPCommandBars::UpdateCommandBars()
{
    LockLayout(TRUE);
    for (int i = 0; i < GetCount(); ++i)
    {
        CXTPToolBar* pBar = m_arrBars[i];
        // Every control hears of the theme, but only visible bars are laid out again.
        for (int j = 0; j < pBar->GetControlCount(); ++j)
            pBar->GetControl(j)->OnThemeChanged();
        if (pBar->IsBarVisible())
            pBar->OnRecalcLayout();
    }
    // The tab client of the MDI client window takes the theme's tab look.
    CMDIFrameWnd* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(m_pFrame);
    if (pMDIFrame && pMDIFrame->m_hWndMDIClient)
        if (CXTPThemedClient* pClient = dynamic_cast<CXTPThemedClient*>(CWnd::FromHandlePermanent(pMDIFrame->m_hWndMDIClient)))
            pClient->Refresh(TRUE);
    LockLayout(FALSE);
    if (m_pFrame && m_pFrame->GetSafeHwnd())
    {
        // The frame's child of that id is repainted, and WM_NCPAINT redraws the frame's non-client
        // area with the new theme.
        if (HWND hStatus = ::GetDlgItem(m_pFrame->GetSafeHwnd(), 59393))
            ::InvalidateRect(hStatus, nullptr, FALSE);
        RecalcFrameLayout(FALSE);
        ::SendMessageA(m_pFrame->GetSafeHwnd(), WM_NCPAINT, 0, 0);
    }
}

UINT CXTPCommandBars::GetActiveDocTemplate() const
{
    CMDIFrameWnd* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(m_pFrame);
    CMDIChildWnd* pChild = pMDIFrame && pMDIFrame->GetSafeHwnd() ? pMDIFrame->MDIGetActive() : nullptr;
    // With no active MDI child, the menu id given to SetMenu is returned.
    if (!pChild)
        return m_nDefaultMenuID;
    CDocument* pDocument = pChild->GetActiveDocument();
    if (!pDocument)
        return pChild->m_nIDHelp;
    CDocTemplate* pTemplate = pDocument->GetDocTemplate();
    // The document's template wins when the child has no help id or its help id equals the
    // template's resource id.
    if (pTemplate && (pChild->m_nIDHelp == 0 || pChild->m_nIDHelp == pTemplate->m_nIDResource))
        return pTemplate->m_nIDResource;
    // The application's template of the child's resource, when it has one.
    if (CWinApp* pApp = AfxGetApp())
        for (int i = 0; i < pApp->GetDocTemplateCount(); ++i)
            if (pApp->GetDocTemplate(i)->m_nIDResource == pChild->m_nIDHelp)
                return pChild->m_nIDHelp;
    // A help id that matches no template of the application gives 0.
    return 0;
}

BOOL CXTPCommandBars::OnFrameWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // TRUE means the message was consumed and the frame must not handle it; the colour and
    // settings cases always let it through.
    switch (message)
    {
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        // The colour table is rebuilt before the theme recomputes its metrics.
        if (message == WM_SYSCOLORCHANGE)
            RefreshColorTable();
        GetPaintManager()->RefreshMetrics();
        // Images made from the colours (disabled, faded) are made again.
        if (message == WM_SYSCOLORCHANGE)
            GetImageManager()->DropDerivedImages();
        if (m_pFrame && m_pFrame->GetSafeHwnd())
            ::RedrawWindow(m_pFrame->GetSafeHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        UpdateCommandBars();
        return FALSE;
    case WM_COMMAND:
        // A toolkit edit with the focus takes the commands it handles
        // (Cut, Copy, Paste from the menu while a toolbar field is edited);
        // notifications of child controls are not commands.
        if (CXTPEdit* pEdit = lParam ? nullptr : dynamic_cast<CXTPEdit*>(CWnd::FromHandlePermanent(::GetFocus())))
            if (pEdit->OnCmdMsg(LOWORD(wParam), 0, nullptr, nullptr))
            {
                if (pResult)
                    *pResult = 0;
                return TRUE;
            }
        // Help on the control selected in a bar.
        if (LOWORD(wParam) == 57670 && m_nHelpID >= 1 && m_pFrame)
        {
            AFX_CMDHANDLERINFO info = {};
            if (m_pFrame->OnCmdMsg(57670, 0, nullptr, &info))
            {
                ::SendMessageA(m_pFrame->GetSafeHwnd(), 0x365, 0, 0x10000 + m_nHelpID);
                if (pResult)
                    *pResult = 0;
                return TRUE;
            }
        }
        return FALSE;
    case WM_SYSCOMMAND:
        // Key-menu commands, and commands whose low word is zero, leave the popups open; any other
        // system command closes them unless customizing.
        if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam != 0 && LOWORD(wParam) == 0))
            return FALSE;
        if (!m_bCustomizeMode)
            CloseAllPopups();
        return FALSE;
    case WM_ACTIVATEAPP:
        // A zero wParam means the application is losing activation, so every tracked popup is
        // closed.
        if (!wParam)
            CloseAllPopups();
        return FALSE;
    case WM_IDLEUPDATECMDUI:
        // Here only floating bars update their command state.
        for (int i = 0; i < GetCount(); ++i)
            if (m_arrBars[i]->GetPosition() == xtpBarFloating)
                m_arrBars[i]->OnIdleUpdate(TRUE, TRUE);
        return FALSE;
    case WM_CLOSE:
        // The frame stays while the customize window is open.
        if (m_pDropSource->GetNotifyWindow())
        {
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void CXTPCommandBars::CloseAllPopups()
{
    GetMouseTracker()->CloseAllTrackedPopups();
}

void CXTPCommandBars::FillExpandPopup(CXTPToolBar* pToolBar, CXTPPopupBar* pPopup)
{
    // A bar that is not in a row of a dock bar adds nothing.
    CXTPDockBar* pDockBar = pToolBar->GetDockBar();
    const int nRow = pDockBar ? pDockBar->FindRow(pToolBar) : -1;
    if (nRow == -1)
        return;
    for (CXTPToolBar* pBar : pDockBar->GetRow(nRow))
    {
        for (int i = 0; i < pBar->GetControlCount(); ++i)
        {
            CXTPControl* pControl = pBar->GetControl(i);
            // Only controls hidden by wrapping are cloned, from every bar of the same row; the
            // clones are shown and lose their group separator.
            if (pControl->GetHideFlags() != xtpHideWrap)
                continue;
            if (CXTPControl* pClone = pPopup->GetControls()->AddClone(pControl, -1, TRUE))
            {
                pClone->SetHideFlags(0);
                pClone->SetBeginGroup(FALSE);
            }
        }
    }
}

void CXTPCommandBars::FillAddRemovePopup(CXTPToolBar* pToolBar, CXTPPopupBar* pPopup)
{
    std::vector<CXTPToolBar*> bars;
    CXTPDockBar* pDockBar = pToolBar->GetDockBar();
    const int nRow = pDockBar ? pDockBar->FindRow(pToolBar) : -1;
    // A bar outside any dock row lists only itself.
    if (nRow == -1)
        bars.push_back(pToolBar);
    else
        bars = pDockBar->GetRow(nRow);
    for (CXTPToolBar* pBar : bars)
    {
        CXTPControlPopup* pItem = static_cast<CXTPControlPopup*>(pPopup->GetControls()->Add(xtpControlPopup, 0));
        if (!pItem)
            continue;
        pItem->SetFlags(pItem->GetFlags() | xtpFlagManualUpdate);
        CString strTitle = pBar->GetTitle();
        // Ampersands are doubled so the title shows as text and not as a mnemonic: "Tools &
        // Options" becomes "Tools && Options".
        strTitle.Replace("&", "&&");
        pItem->SetCaption(strTitle);
        // A submenu of the bar's buttons exists only when customizing is available and the bar is
        // built in and customizable; otherwise the item stays disabled and empty.
        const BOOL bEnabled = m_bCustomizeAvail && pBar->IsBuiltIn() && pBar->IsCustomizable();
        pItem->SetEnabled(bEnabled);
        if (!bEnabled)
            continue;
        CXTPPopupBar* pList = CXTPPopupBar::CreatePopupBar(this);
        pBar->FillButtonList(pList);
        pList->SetButtonList(TRUE);
        pItem->SetCommandBar(pList);
        pList->InternalRelease();
    }
    // The customize button goes last, behind a group separator, and only when the site handles its
    // command.
    if (m_bCustomizeAvail)
    {
        CXTPControl* pCustomize = pPopup->GetControls()->Add(xtpControlButton, 35001);
        if (pCustomize)
        {
            pCustomize->SetCaption("&Customize...");
            pCustomize->SetBeginGroup(TRUE);
        }
    }
}

void CXTPCommandBars::OnTrackingModeChanged(CXTPCommandBar*, int bMode)
{
    // Cues shown by Alt are hidden when tracking ends, unless another bar or popup is still
    // tracking.
    if (!bMode && m_bCuesFollowAlt && !IsTrackingBar())
        ShowKeyboardCues(FALSE);
    UpdateKeyboardTipsAfterTracking();
}

void CXTPCommandBars::SetKeyboardCuesShow(int nMode)
{
    m_pOptions->SetKeyboardCuesShow(nMode);
    m_bCuesFollowAlt = FALSE;
    // Mode 1 hides the cues and any other mode shows them.
    m_bKeyboardCuesShown = nMode != 1;
    BOOL bSystemCues = TRUE;
    // Mode 2 follows the queried system setting: when it reads FALSE, the cues start hidden and
    // appear with Alt. A failed query leaves bSystemCues TRUE, so the cues stay shown.
    if (nMode == 2 && ::SystemParametersInfoA(0x100A, 0, &bSystemCues, 0) && !bSystemCues)
    {
        m_bCuesFollowAlt = TRUE;
        m_bKeyboardCuesShown = FALSE;
    }
    RedrawCommandBars();
}

void CXTPCommandBars::ShowKeyboardCues(BOOL bShow)
{
    // Customize mode always asks for the cues to be shown.
    if (m_bCustomizeMode)
        bShow = TRUE;
    // Only cues that follow Alt change here; an unchanged state causes no redraw.
    if (!m_bCuesFollowAlt || m_bKeyboardCuesShown == bShow)
        return;
    m_bKeyboardCuesShown = bShow;
    RedrawCommandBars();
}

void CXTPCommandBars::SetSite(CWnd* pFrame)
{
    m_pFrame = pFrame;
    m_pShortcutManager->SetFrame(pFrame);
    if (!pFrame || !pFrame->GetSafeHwnd())
        return;
    AFX_CMDHANDLERINFO info = {};
    // Customizing is available when the site handles command 35001, the id FillAddRemovePopup
    // gives the customize button.
    m_bCustomizeAvail = pFrame->OnCmdMsg(35001, 0, nullptr, &info);
    // The direction is remembered for the times when the site window no longer exists; IsLayoutRTL
    // reads the live style otherwise.
    m_bRightToLeft = (::GetWindowLongA(pFrame->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

BOOL CXTPCommandBars::IsLayoutRTL() const
{
    if (m_pFrame && m_pFrame->GetSafeHwnd())
        return (::GetWindowLongA(m_pFrame->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    return m_bRightToLeft;
}

BOOL CXTPCommandBars::TrackPopupBar(CXTPPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pOwner, LPCRECT lpExclude,
                                    CWnd* pSender)
{
    if (!pPopup)
        return FALSE;
    // A menu asked for from the keyboard shows its mnemonics.
    const MSG& msgCurrent = AfxGetThreadState()->m_lastSentMsg;
    // A WM_CONTEXTMENU with lParam -1 came from the keyboard, so mnemonics are shown.
    if (msgCurrent.message == WM_CONTEXTMENU && msgCurrent.lParam == -1)
        if (CXTPCommandBars* pCommandBars = pPopup->GetCommandBars())
            pCommandBars->ShowKeyboardCues(TRUE);
    CWnd* pWndOwner = pOwner ? pOwner : pPopup->GetSite();
    pPopup->SetOwner(pWndOwner);
    pPopup->SetCommandOwner(pSender);
    const DWORD dwOwnerExStyle =
        pWndOwner && pWndOwner->GetSafeHwnd() ? static_cast<DWORD>(::GetWindowLongA(pWndOwner->GetSafeHwnd(), GWL_EXSTYLE)) : 0;
    // Right alignment comes from the flag or from the owner's right-to-left or right-aligned
    // extended style.
    const BOOL bRight = (nFlags & TPM_RIGHTALIGN) || (dwOwnerExStyle & (WS_EX_LAYOUTRTL | WS_EX_RIGHT));
    pPopup->SetPopupFlags(bRight ? 3 : 2);
    int nReturn = 0;
    // The returned command is written to a local, valid only while this call runs; the slot is
    // cleared again before returning.
    pPopup->SetReturnCmdSlot((nFlags & TPM_RETURNCMD) ? &nReturn : nullptr);
    pPopup->SetTrackFlags((nFlags & TPM_RIGHTBUTTON) != 0, (nFlags & TPM_NONOTIFY) != 0, (nFlags & TPM_RECURSE) != 0);

    CXTPMouseTracker* pTracker = GetMouseTracker();
    if (nFlags & TPM_RECURSE)
    {
        // With TPM_RECURSE the open popups stay and are locked; if the first one is already
        // locked, the unlocked ones are closed first. Without it, all popups close and the mouse
        // capture is released.
        if (pTracker->GetTrackedCount() > 0 && pTracker->GetTrackedPopup(0)->m_nLockCount > 0)
            pTracker->CloseUnlockedPopups();
        pTracker->LockTrackedPopups(TRUE);
    }
    else
    {
        pTracker->CloseAllTrackedPopups();
        ::ReleaseCapture();
    }

    // The extra reference keeps the popup alive while the loop dispatches messages that may
    // release it elsewhere.
    pPopup->InternalAddRef();
    BOOL bResult = pPopup->PopupAt(x, y, lpExclude);
    while (bResult && pPopup->IsTrackingMode())
    {
        MSG msg;
        const BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
        // GetMessageA returns 0 for WM_QUIT; the quit is posted again so that the outer message
        // loop still ends.
        if (!bGot)
        {
            // The program is ending: the quit stays for its own loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            pPopup->EndTracking();
            break;
        }
        // When the fetched message ended tracking, it is posted back so the application's own loop
        // handles it.
        if (!pPopup->IsTrackingMode())
        {
            ::PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            break;
        }
        if (msg.message == 0x36A)  // WM_KICKIDLE
            continue;
        CWinThread* pThread = AfxGetThread();
        if (!pThread || !pThread->PreTranslateMessage(&msg))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    if (nFlags & TPM_RECURSE)
        pTracker->LockTrackedPopups(FALSE);
    pPopup->SetReturnCmdSlot(nullptr);
    pPopup->InternalRelease();
    // With TPM_RETURNCMD the chosen command id is returned; choosing command 100 gives 100, and
    // closing without a choice gives 0. A popup that failed to open still gives FALSE.
    if (bResult && (nFlags & TPM_RETURNCMD))
        return nReturn;
    return bResult;
}

BOOL CXTPCommandBars::TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pOwner, LPCRECT lpExclude,
                                     CXTPCommandBars* pCommandBars)
{
    // The temporary popup belongs to the given container, and its creation reference is dropped
    // whether loading or tracking succeeds or fails.
    CXTPPopupBar* pPopup = CXTPPopupBar::CreatePopupBar(pCommandBars);
    pPopup->SetOwner(pOwner);
    if (!pPopup->LoadMenu(pMenu))
    {
        pPopup->InternalRelease();
        return FALSE;
    }
    const BOOL bResult = TrackPopupBar(pPopup, nFlags, x, y, pOwner, lpExclude);
    pPopup->InternalRelease();
    return bResult;
}

BOOL CXTPCommandBars::IsTrackingBar() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_arrBars[i]->IsTrackingMode())
            return TRUE;
    // Tracking means any toolbar in tracking mode, or any popup held by the mouse tracker.
    return GetMouseTracker()->GetTrackedCount() > 0;
}

int CXTPCommandBars::FindNextVisibleBar(int nStart, int nStep) const
{
    const int nCount = GetCount();
    if (nCount == 0)
        return -1;
    // From -1 stepping back, the search starts at the last bar. It wraps at most once and returns
    // nStart if it comes round to it, without testing nStart's visibility. With four bars, start
    // 2, step 1 and bar 3 hidden, candidate 3 is skipped, 4 wraps to 0, and 0 is returned. From -1
    // stepping forward, running off the end gives -1.
    int nCandidate = (nStart == -1 && nStep == -1) ? nCount - 1 : nStart + nStep;
    BOOL bWrapped = FALSE;
    for (;;)
    {
        if (nCandidate == nStart)
            return nStart;
        if (nCandidate >= nCount || nCandidate < 0)
        {
            if (bWrapped || nStart == -1)
                return -1;
            bWrapped = TRUE;
            nCandidate = nCandidate < 0 ? nCount - 1 : 0;
            continue;
        }
        if (m_arrBars[nCandidate]->IsBarVisible())
            return nCandidate;
        nCandidate += nStep;
    }
}

BOOL CXTPCommandBars::SetToolBarFocus(CXTPToolBar* pBar, int nDirection)
{
    if (!pBar)
        return FALSE;
    if (nDirection != 0)
    {
        // Moving needs at least two bars, and landing on the same bar returns FALSE.
        if (GetCount() < 2)
            return FALSE;
        const int nIndex = FindNextVisibleBar(FindIndex(pBar), nDirection);
        if (nIndex == -1 || GetAt(nIndex) == pBar)
            return FALSE;
        pBar = GetAt(nIndex);
    }
    if (!pBar->IsBarVisible())
        return FALSE;
    CloseAllPopups();
    ShowKeyboardCues(TRUE);
    m_nKeyboardLevel = 1;
    pBar->SetTrackingMode(TRUE, FALSE, TRUE);
    // A control the mouse has hot is selected again, now by keyboard.
    pBar->SetSelected(-1);
    // The first selectable control is taken, with keyboard mode 2.
    pBar->SetSelected(pBar->GetControls()->GetNext(-1, +1), 2);
    return TRUE;
}

BOOL CXTPCommandBars::ProcessAccessKey(UINT nChar)
{
    // A keyboardCuesUse of 2 turns access keys off entirely.
    if (m_pOptions->keyboardCuesUse == 2)
        return FALSE;
    if (nChar >= VK_NUMPAD0 && nChar <= VK_NUMPAD9 && !m_pOptions->bUseNumericKeyPadAccessKeys)
        return FALSE;
    // Keys with no character value, such as function keys, are not access keys.
    if ((::MapVirtualKeyA(nChar, 2) & 0xFFFF) == 0)
        return FALSE;
    // The target is the tracking toolbar, else the visible menu bar, else the first visible bar
    // when option bit 1 allows any bar.
    CXTPToolBar* pTarget = nullptr;
    for (int i = 0; i < GetCount() && !pTarget; ++i)
        if (m_arrBars[i]->IsTrackingMode())
            pTarget = m_arrBars[i];
    if (!pTarget)
    {
        CXTPMenuBar* pMenuBar = GetMenuBar();
        if (pMenuBar && pMenuBar->IsBarVisible())
            pTarget = pMenuBar;
    }
    if (!pTarget && (m_pOptions->keyboardCuesUse & 1))
        for (int i = 0; i < GetCount() && !pTarget; ++i)
            if (m_arrBars[i]->IsBarVisible())
                pTarget = m_arrBars[i];
    if (!pTarget)
        return FALSE;
    // The target handles the key itself first, so a ribbon can take its own access keys.
    if (pTarget->OnHookAccessKey(nChar))
        return TRUE;
    BOOL bDuplicate = FALSE;
    CXTPControl* pControl = FindAccessKeyControl(pTarget, nChar, &bDuplicate);
    if (!pControl)
        return FALSE;
    // The control may sit on another bar than the target: that bar takes
    // the keyboard, and the target leaves it with the other popups.
    CXTPCommandBar* pBar = pControl->GetParent();
    if (!pBar->IsTrackingMode())
        CloseAllPopups();
    ShowKeyboardCues(TRUE);
    m_nKeyboardLevel = 1;
    pBar->SetTrackingMode(TRUE, FALSE, TRUE);
    // A control the mouse has hot is selected again, now by keyboard.
    pBar->SetSelected(-1);
    pBar->SetSelected(pControl->GetIndex(), TRUE);
    // When the key is shared, the control is only selected; the next press searches after this
    // selection and moves to the next match.
    if (!bDuplicate)
        pControl->OnKeyboardActivate();
    return TRUE;
}

CXTPControl* CXTPCommandBars::FindAccessKeyControl(CXTPCommandBar* pBar, UINT nChar, BOOL* pDuplicate)
{
    if (pDuplicate)
        *pDuplicate = FALSE;
    if (!pBar)
        return nullptr;
    const int nUse = m_pOptions->keyboardCuesUse;
    // A caption with '&' answers only by the letter after it; a caption without one, or with '&'
    // as its last character, may answer by its first letter. An ampersand match beats any
    // first-letter match.
    CXTPControl* pAmpersand = nullptr;
    CXTPControl* pFirstLetter = nullptr;
    BOOL bDuplicateAmpersand = FALSE;
    BOOL bDuplicateFirstLetter = FALSE;
    CXTPMenuBar* pMenuBar = GetMenuBar();

    // One control; TRUE ends the search (a second '&' match).
    auto visit = [&](CXTPCommandBar* pOwner, CXTPControl* pControl) -> BOOL {
        if (!pControl || !pControl->IsCaptionVisible() || !pControl->GetEnabled())
            return FALSE;
        const CString strCaption = pControl->GetCaption();
        if (strCaption.IsEmpty())
            return FALSE;
        const int nAmp = strCaption.Find('&');
        if (nAmp != -1 && nAmp < strCaption.GetLength() - 1)
        {
            if (!CharMatchesVirtualKey(strCaption[nAmp + 1], nChar))
                return FALSE;
            // A second ampersand match ends the whole search with the shared flag set; a second
            // first-letter match only sets its flag and the search goes on.
            if (pAmpersand)
            {
                bDuplicateAmpersand = TRUE;
                return TRUE;
            }
            pAmpersand = pControl;
            return FALSE;
        }
        // A first letter answers only on the menu bar or a bar that has the
        // keyboard, and not at all when the options say so.
        if ((nUse & 4) || !(pOwner == pMenuBar || pOwner->IsTrackingMode()))
            return FALSE;
        if (!CharMatchesVirtualKey(strCaption[0], nChar))
            return FALSE;
        if (pFirstLetter)
            bDuplicateFirstLetter = TRUE;
        else
            pFirstLetter = pControl;
        return FALSE;
    };
    // The selectable controls after nAfter up to nLast, without wrapping;
    // TRUE when the search ended.
    auto scan = [&](CXTPCommandBar* pOwner, int nAfter, int nLast) -> BOOL {
        CXTPControls* pControls = pOwner->GetControls();
        int nPrevious = nAfter;
        // The n > nPrevious test stops the walk if GetNext comes round to the start, and nLast
        // limits the final pass so it ends at the selection, included.
        for (int n = pControls->GetNext(nAfter, +1); n != -1 && n > nPrevious && n <= nLast;
             nPrevious = n, n = pControls->GetNext(n, +1))
            if (visit(pOwner, pOwner->GetControl(n)))
                return TRUE;
        return FALSE;
    };

    const int nSelected = pBar->GetSelectedIndex();
    // The search starts after the selection, then walks the other visible toolbars, then wraps to
    // the bar's start. For "&File" and "&Format" with File selected, Format is returned with the
    // shared flag set; with nothing selected, File is returned.
    BOOL bEnded = scan(pBar, nSelected, INT_MAX);
    // The walk wraps: on through the other visible bars first when access
    // keys may reach them.
    const int nStart = (nUse & 1) ? FindIndex(dynamic_cast<CXTPToolBar*>(pBar)) : -1;
    if (nStart != -1)
    {
        int nIndex = nStart;
        for (int nStep = 0; !bEnded && nStep < GetCount(); ++nStep)
        {
            const int nNext = FindNextVisibleBar(nIndex, 1);
            if (nNext == -1 || nNext == nStart || nNext == nIndex)
                break;
            nIndex = nNext;
            bEnded = scan(m_arrBars[nIndex], -1, INT_MAX);
        }
    }
    if (!bEnded)
        scan(pBar, -1, nSelected);

    if (pAmpersand)
    {
        if (pDuplicate)
            *pDuplicate = bDuplicateAmpersand;
        return pAmpersand;
    }
    if (pDuplicate)
        *pDuplicate = bDuplicateFirstLetter;
    return pFirstLetter;
}

BOOL CXTPCommandBars::PreTranslateFrameMessage(MSG* pMsg)
{
    // Bit 29 of a key message's lParam is set when Alt is held. Access keys work only while the
    // tracker is unlocked, nothing is tracking and the frame's root window is the active window.
    if (pMsg->message == WM_SYSKEYDOWN && (pMsg->lParam & 0x20000000) && GetMouseTracker()->m_nLock <= 0 &&
        !IsTrackingBar() && m_pFrame && m_pFrame->GetSafeHwnd() &&
        ::GetAncestor(m_pFrame->GetSafeHwnd(), GA_ROOT) == ::GetActiveWindow())
    {
        if (pMsg->wParam == VK_MENU)
        {
            // Alt alone shows the cues and lets the message go on.
            ShowKeyboardCues(TRUE);
            return FALSE;
        }
        // With m_bIgnoreShift set, Shift with Alt is not an access key.
        if (pMsg->wParam != 0 && !(m_bIgnoreShift && ::GetKeyState(VK_SHIFT) < 0))
            return ProcessAccessKey(static_cast<UINT>(pMsg->wParam));
        return FALSE;
    }
    // Releasing a key hides cues that follow Alt once nothing is tracking.
    if ((pMsg->message == WM_SYSKEYUP || pMsg->message == WM_KEYUP) && m_bCuesFollowAlt && m_bKeyboardCuesShown &&
        !IsTrackingBar())
        ShowKeyboardCues(FALSE);
    // While a bar tracks, context-menu and system key-up messages go to the keyboard sinks as
    // WM_CONTEXTMENU and are swallowed.
    if ((pMsg->message == WM_CONTEXTMENU || pMsg->message == WM_SYSKEYUP) && IsTrackingBar())
    {
        GetKeyboardHook()->ProcessKeyboardSinks(WM_CONTEXTMENU, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    if (pMsg->message == WM_MOUSEWHEEL)
    {
        // While bars track, the wheel is theirs (a focused combo box, an
        // open list).
        if (GetKeyboardHook()->IsHooked())
            return GetKeyboardHook()->ProcessKeyboardSinks(WM_MOUSEWHEEL, pMsg->wParam, pMsg->lParam);
        // Over a ribbon menu bar the wheel moves between its tabs.
        CXTPMenuBar* pMenuBar = GetMenuBar();
        // The wheel message carries the cursor in screen coordinates as signed 16-bit values, so
        // multiple monitors to the left or above give negative values.
        const POINT pt = {static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
        RECT rc;
        if (pMenuBar && pMenuBar->GetType() == xtpBarTypeRibbon && pMenuBar->GetSafeHwnd() &&
            ::GetWindowRect(pMenuBar->GetSafeHwnd(), &rc) && ::PtInRect(&rc, pt))
        {
            // Rolling toward the user, a delta of 0 or less, selects the next tab.
            pMenuBar->SelectAdjacentTab(GET_WHEEL_DELTA_WPARAM(pMsg->wParam) <= 0);
            return TRUE;
        }
        return FALSE;
    }
    // Keys not taken above go to the shortcut manager's accelerators for the frame.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_pFrame && m_pFrame->GetSafeHwnd())
        return m_pShortcutManager->TranslateAccelerator(m_pFrame->GetSafeHwnd(), pMsg);
    return FALSE;
}

CXTPPopupBar* CXTPCommandBars::CreateToolBarsPopup()
{
    CXTPPopupBar* pPopup = CXTPPopupBar::CreatePopupBar(this);
    // The popup starts with a single button of command 0xE800; the site may add to it next.
    pPopup->GetControls()->Add(xtpControlButton, 0xE800);
    return pPopup;
}

void CXTPCommandBars::ShowToolBarsContextMenu(CXTPToolBar* pToolBar, int x, int y)
{
    // Not shown in customize mode.
    if (m_bCustomizeMode)
        return;
    CXTPPopupBar* pPopup = CreateToolBarsPopup();
    if (m_pFrame && m_pFrame->GetSafeHwnd())
        ::SendMessageA(m_pFrame->GetSafeHwnd(), 0x285C, reinterpret_cast<WPARAM>(pToolBar),
                       reinterpret_cast<LPARAM>(pPopup));
    // The control count is checked after the site message, so a popup the site left empty is never
    // shown.
    if (pPopup->GetControlCount() > 0)
    {
        pPopup->SetPopupFlags(IsLayoutRTL() ? 1 : 0);
        CloseAllPopups();
        if (pPopup->PopupAt(x, y))
        {
            while (pPopup->IsTrackingMode())
            {
                MSG msg;
                if (!::GetMessageA(&msg, nullptr, 0, 0))
                {
                    // The program is ending: the quit stays for its own loop.
                    ::PostQuitMessage(static_cast<int>(msg.wParam));
                    pPopup->EndTracking();
                    break;
                }
                CWinThread* pThread = AfxGetThread();
                // Messages the thread pre-translates are not dispatched; unlike TrackPopupBar, a
                // message that ends tracking is not posted again.
                if (pThread && pThread->PreTranslateMessage(&msg))
                    continue;
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }
    pPopup->InternalRelease();
}
