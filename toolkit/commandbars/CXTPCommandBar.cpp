/*
 * Implements the base command bar: a window that holds a reference-counted collection of controls
 * and tracks which one is selected (m_nSelected) and which one has its popup open (m_nPopuped).
 * The bar finds its container, site, theme and images by walking up its parent bars, then falling
 * back to shared defaults. While tracking is on, the bar is registered with the mouse tracker and
 * the keyboard hook. Keys reach OnHookKeyDown, which turns them into navigation codes for
 * ProcessSpecialKey or into accelerator matches. OnWndMsg turns window messages into the mouse,
 * paint and accessibility handlers. The idle pass refreshes each control's command state and
 * performs the redraw and layout held back in m_nIdleFlags.
 */
#include "CXTPCommandBar.h"

#include "CCmdUI.h"
#include "CFrameWnd.h"
#include "CMenu.h"
#include "CModuleState.h"
#include "AfxMessageMap.h"
#include "CWinThread.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPControlAction.h"
#include "CXTPControlFadeAnimation.h"
#include "CXTPControlPopup.h"
#include "CXTPPopupBar.h"
#include "CXTPToolBar.h"
#include "CXTPImageManager.h"
#include "CXTPFontGuard.h"
#include "CXTPAcceleratorManager.h"
#include "CXTPKeyboardHook.h"
#include "CXTPMouseTracker.h"
#include "CXTPToolTipController.h"
#include "CXTPPaintManager.h"

#include <algorithm>

// IsKindOf works through the runtime class information. The interface map answers both IAccessible
// and IDispatch with the same nested m_xAccessible object. The message map routes only the idle
// update, and every other message is handled in OnWndMsg.
IMPLEMENT_DYNAMIC(CXTPCommandBar, CWnd)

BEGIN_INTERFACE_MAP(CXTPCommandBar, CWnd)
INTERFACE_PART(CXTPCommandBar, IID_IAccessible, m_xAccessible)
INTERFACE_PART(CXTPCommandBar, IID_IDispatch, m_xAccessible)
END_INTERFACE_MAP()

BEGIN_MESSAGE_MAP(CXTPCommandBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

// The frame's idle pass reaches the bar window with this message.
LRESULT CXTPCommandBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // The wParam of the idle message becomes the first argument. OnIdleUpdate below ignores both
    // of its arguments.
    OnIdleUpdate(static_cast<BOOL>(wParam), TRUE);
    return 0;
}

namespace
{
// Each ID is tested in OnBarTimer, next to the fade animation's and the keyboard tips' timer IDs,
// so each one must differ from those.
const UINT_PTR kTimerHover = 112223;        // 300 ms
const UINT kHoverDelayMs = 300;
const UINT_PTR kTimerShowFullMenu = 112224; // 5000 ms
const UINT kShowFullMenuDelayMs = 5000;
}

CXTPCommandBar::CXTPCommandBar()
{
    // The collection is reference counted and is released, not deleted, in the destructor. The
    // animation object is owned outright and deleted there.
    m_pControls = new CXTPControls;
    m_pControls->SetParent(this);
    m_pAnimation = new CXTPControlFadeAnimation(this);
}

CXTPCommandBar::~CXTPCommandBar()
{
    // The bar is removed from every shared singleton (keyboard tips, tracked popups, hook sinks,
    // the tracker's selected bar) so none of them keeps a pointer to a destroyed bar.
    CXTPCommandBars::ForgetKeyboardTipsBar(this);
    if (m_bTracking)
    {
        GetMouseTracker()->RemoveTrackedPopup(this);
        m_bTracking = 0;
    }
    GetKeyboardHook()->RemoveSink(this);
    if (GetMouseTracker()->m_pSelectedBar == this)
        GetMouseTracker()->m_pSelectedBar = nullptr;
    if (m_pControls)
    {
        // The controls are emptied and detached from this parent before the reference is dropped,
        // since other holders may keep the collection alive.
        m_pControls->RemoveAll();
        m_pControls->SetParent(nullptr);
        m_pControls->InternalRelease();
    }
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
    delete m_pAnimation;
}

void CXTPCommandBar::EnableAnimation(BOOL bEnable)
{
    m_bAnimationEnabled = bEnable;
    // The flag and the animation object are updated together, then the bar is repainted so the
    // change shows at once.
    m_pAnimation->SetEnabled(bEnable);
    Redraw();
}

void CXTPCommandBar::SetPaintManager(CXTPPaintManager* pPaintManager)
{
    // Takes over the caller's reference without adding one, and releases the previous theme.
    // Passing null makes GetPaintManager fall back to the container, root or current theme.
    // RefreshMetrics lets the new theme recompute its sizes before the next layout.
    if (m_pPaintManager)
        m_pPaintManager->InternalRelease();
    m_pPaintManager = pPaintManager;
    if (m_pPaintManager)
        m_pPaintManager->RefreshMetrics();
}

// Where the bar lives ----------------------------------------------------------

CXTPCommandBars* CXTPCommandBar::GetCommandBars() const
{
    // Walks from this bar up through its parents and takes the first container pointer found, so a
    // popup bar with no container of its own uses the one of the bar that opened it.
    for (const CXTPCommandBar* pBar = this; pBar; pBar = pBar->GetParentCommandBar())
        if (pBar->m_pCommandBars)
            return pBar->m_pCommandBars;
    return nullptr;
}

CXTPCommandBar* CXTPCommandBar::GetRootParent() const
{
    const CXTPCommandBar* pBar = this;
    // Ends at the topmost bar. The const_cast exists only because this const method returns a
    // pointer callers may change.
    while (CXTPCommandBar* pParent = pBar->GetParentCommandBar())
        pBar = pParent;
    return const_cast<CXTPCommandBar*>(pBar);
}

CWnd* CXTPCommandBar::GetSite() const
{
    // Resolution order: the container's site, then the root bar's owner, then the root window's
    // parent window, then the application's main window. For example, a root bar with no
    // container, no owner and no parent window reports AfxGetMainWnd().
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
    // Null whenever the site is not a frame window. OnHookKeyDown uses this to detect the frame's
    // help mode.
    return pSite && pSite->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pSite) : nullptr;
}

CWnd* CXTPCommandBar::GetOwnerSite() const
{
    // A command owner set on any bar in the chain wins. Failing that, this bar's own m_pOwner is
    // used (not the root's, as in GetSite), then the site. OnUpdateCmdUI routes command UI to the
    // result.
    for (const CXTPCommandBar* pBar = this; pBar; pBar = pBar->GetParentCommandBar())
        if (pBar->m_pCommandOwner)
            return pBar->m_pCommandOwner;
    return m_pOwner ? m_pOwner : GetSite();
}

void CXTPCommandBar::SetControls(CXTPControls* pControls)
{
    // Adopts pControls without adding a reference and releases the old collection. Copy passes a
    // freshly duplicated collection here.
    if (m_pControls)
        m_pControls->InternalRelease();
    m_pControls = pControls;
    if (m_pControls)
        m_pControls->SetParent(this);
}

int CXTPCommandBar::GetControlCount() const
{
    // Safe when the collection is null. Callers pass -1 for "no selection" and treat a null result
    // as no control.
    return m_pControls ? m_pControls->GetCount() : 0;
}

CXTPControl* CXTPCommandBar::GetControl(int nIndex) const
{
    return m_pControls ? m_pControls->GetAt(nIndex) : nullptr;
}

CXTPPaintManager* CXTPCommandBar::GetPaintManager() const
{
    // Lookup order: this bar's own theme, then the container's, then the root bar's, then the
    // global current theme. The root's theme is reached only when no bar in the chain has a
    // container.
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
    // Same order as the theme: own, container, root, then the process-wide image manager.
    if (m_pImageManager)
        return m_pImageManager;
    if (CXTPCommandBars* pCommandBars = GetCommandBars())
        return pCommandBars->GetImageManager();
    CXTPCommandBar* pRoot = GetRootParent();
    return pRoot->m_pImageManager ? pRoot->m_pImageManager : ::GetImageManager();
}

void CXTPCommandBar::SetImageManager(CXTPImageManager* pImageManager)
{
    // Releases the previous manager and stores the new one without adding a reference.
    if (m_pImageManager)
        m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
}

BOOL CXTPCommandBar::IsCustomizeMode() const
{
    // A bar without a container is never in customize mode.
    CXTPCommandBars* pCommandBars = GetCommandBars();
    return pCommandBars ? pCommandBars->IsCustomizeMode() : FALSE;
}

// Selection and popups ------------------------------------------------------------

BOOL CXTPCommandBar::SetSelected(int nSelected, int bKeyboard)
{
    // Choosing the current index again does nothing and leaves m_bKeyboardSelect unchanged.
    if (nSelected == m_nSelected)
        return FALSE;
    m_bKeyboardSelect = bKeyboard;
    if (!GetSafeHwnd())
        return FALSE;

    // The old control first gets a move to (-1,-1) so it drops any hover state, then it is
    // deselected before the index changes.
    if (CXTPControl* pOld = GetControl(m_nSelected))
    {
        pOld->OnMouseMove(CPoint(-1, -1));
        pOld->SetSelected(FALSE);
    }
    m_nSelected = nSelected;
    // Clearing the selection also stops the hover timer, so a pending hover cannot fire with
    // nothing selected.
    if (nSelected == -1)
    {
        KillTimer(kTimerHover);
        return TRUE;
    }
    CXTPControl* pControl = GetControl(nSelected);
    // At this point m_nSelected already holds the new index, even if no control exists there.
    if (!pControl)
        return FALSE;
    if (bKeyboard)
        EnsureVisible(pControl);
    // Selection level: 1 for a mouse selection (bKeyboard 0), 2 for bKeyboard 1, otherwise
    // bKeyboard itself. For example, the 3 that ProcessSpecialKey passes for backward moves
    // arrives unchanged.
    pControl->SetSelected(bKeyboard ? (bKeyboard > 1 ? bKeyboard : 2) : 1);
    // Accessible child IDs are index + 1 because ID 0 is the bar itself. The accessibility methods
    // below undo this with nChild - 1.
    if (m_bTracking)
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_MENU, nSelected + 1);
    GetMouseTracker()->m_pSelectedBar = this;
    // Only mouse selections on a hover-select bar start the hover timer. When it fires, OnBarTimer
    // calls the control's OnMouseHover.
    if (!bKeyboard && m_bHoverSelect)
        SetTimer(kTimerHover, kHoverDelayMs, nullptr);
    return TRUE;
}

BOOL CXTPCommandBar::SetPopuped(int nIndex, BOOL bKeyboard)
{
    // Asking for the popup that is already open returns FALSE without side effects.
    if (nIndex == m_nPopuped)
        return FALSE;
    if (CXTPControl* pOpen = GetControl(m_nPopuped))
    {
        // The index is cleared before the old control's SetPopup(FALSE) runs, so anything that
        // queries the bar while the popup closes sees no popup open.
        m_nPopuped = -1;
        pOpen->SetPopup(FALSE);
    }
    m_nPopuped = -1;
    if (nIndex == -1)
        return TRUE;

    CXTPControl* pControl = GetControl(nIndex);
    // A disabled control never opens. The old popup has already been closed at this point.
    if (!pControl || !pControl->GetEnabled())
        return FALSE;
    // Mode 2 marks a bar with an open popup. If the bar is already tracking, SetTrackingMode only
    // updates the mode value. OnToolHitTest suppresses tips on non-popup bars in mode 2.
    m_nPopuped = nIndex;
    SetTrackingMode(2, FALSE, bKeyboard);
    SetSelected(nIndex, bKeyboard);
    // If the control refuses to open, only the popup index is reset. The tracking mode and the
    // selection set above stay.
    if (!pControl->SetPopup(TRUE))
    {
        m_nPopuped = -1;
        return FALSE;
    }
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // After five seconds, OnBarTimer expands the open popup bar, provided it still belongs to the
    // selected control.
    if (pCommandBars && pCommandBars->GetOptions()->bShowFullAfterDelay && GetSafeHwnd())
        SetTimer(kTimerShowFullMenu, kShowFullMenuDelayMs, nullptr);
    return TRUE;
}

BOOL CXTPCommandBar::IsMouseLocked() const
{
    // The mouse counts as locked only while the tracker's lock count is positive and the bar is
    // not ignoring its update handler.
    return !m_bIgnoreUpdateHandler && GetMouseTracker()->m_nLock > 0;
}

// Tracking: the bar owns the keyboard while the mode is non-zero; leaving it
// closes the open popup.
BOOL CXTPCommandBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    // A bar already tracking only changes its mode value (for example, from 1 to 2) without
    // registering again. Asking for the current mode, including 0 when idle, changes nothing. Both
    // cases return FALSE.
    if ((m_bTracking && bMode) || m_bTracking == bMode)
    {
        m_bTracking = bMode;
        return FALSE;
    }
    CXTPMouseTracker* pTracker = GetMouseTracker();
    if (bMode)
    {
        CWnd* pSite = GetSite();
        // A menu bar tells its site, passing its own pointer, when it starts tracking.
        if (GetType() == xtpBarTypeMenuBar && pSite && pSite->GetSafeHwnd())
            ::SendMessageA(pSite->GetSafeHwnd(), 0x2858, reinterpret_cast<WPARAM>(this), 0);
        // m_bTrackedByMouse is true only when tracking starts with neither select-first nor the
        // keyboard.
        m_bTrackedByMouse = !bSelectFirst && !bKeyboard;
        m_bKeyboardSelect = bKeyboard;
        m_bTracking = bMode;
        // The caret of the focused window, or else of the site, is hidden and remembered so that
        // leaving tracking can show it again.
        if (m_bHideCaret)
        {
            HWND hFocus = ::GetFocus();
            m_hWndCaret = hFocus ? hFocus : (pSite ? pSite->GetSafeHwnd() : nullptr);
            if (m_hWndCaret)
                ::HideCaret(m_hWndCaret);
        }
        // Registering with the tracker and the hook is what makes keys and the wheel arrive
        // through OnHookMessage while tracking.
        pTracker->AddTrackedPopup(this);
        GetKeyboardHook()->AddSink(this);
        ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
        // GetNext(-1, +1) is the first control in forward order. It is selected at keyboard level
        // 2.
        if (bSelectFirst)
            SetSelected(m_pControls->GetNext(-1, +1), 2);
    }
    else
    {
        // On exit, the flags are cleared before unregistering, and SetPopuped(-1) closes any open
        // popup. Here bSelectFirst means "clear the selection".
        m_bTracking = 0;
        m_bTrackedByMouse = FALSE;
        m_bKeyboardSelect = 0;
        pTracker->RemoveTrackedPopup(this);
        GetKeyboardHook()->RemoveSink(this);
        SetPopuped(-1);
        if (bSelectFirst)
            SetSelected(-1);
        if (m_hWndCaret)
        {
            ::ShowCaret(m_hWndCaret);
            m_hWndCaret = nullptr;
        }
        Redraw();
        // The tracker's popup state ends only when the last tracked bar leaves.
        if (pTracker->GetTrackedCount() == 0)
            pTracker->m_bPopupState = FALSE;
        HWND hWnd = GetSafeHwnd();
        HWND hParent = hWnd ? ::GetParent(hWnd) : nullptr;
        // If the bar window itself has focus, focus moves to the parent's next tab stop, so it is
        // not left on a bar that no longer handles keys.
        if (hWnd && hParent && ::GetFocus() == hWnd)
            ::SetFocus(::GetNextDlgTabItem(hParent, hWnd, FALSE));
        // A leftover lock count would otherwise keep delaying the hover and full-menu timers of
        // the next tracking session.
        m_nLockCount = 0;
    }
    if (CXTPCommandBars* pCommandBars = GetCommandBars())
        pCommandBars->OnTrackingModeChanged(this, bMode);
    return TRUE;
}

// Keyboard ---------------------------------------------------------------------------

int CXTPCommandBar::NavigationCode(UINT nChar) const
{
    // Navigation codes: 0 next, 1 previous, 2 back or up, 3 open or down, 6 first, 7 last, -1 not
    // a navigation key (Escape and Enter get 4 and 5 in OnHookKeyDown). On horizontal bars, Left
    // gives 1 and Right gives 0. On vertical bars, Up gives 1 and Down gives 0. Right-to-left
    // layout swaps the Left and Right results; for example, Left on a right-to-left vertical menu
    // gives 3 and opens a submenu.
    const BOOL bHorizontal = m_barPosition == xtpBarTop || m_barPosition == xtpBarBottom ||
                             m_barPosition == xtpBarFloating ||
                             (m_barPosition == xtpBarPopup && m_barType == xtpBarTypeNormal);
    // With no window, the extended style reads as 0, so the bar is treated as left-to-right.
    const DWORD dwExStyle = GetSafeHwnd() ? static_cast<DWORD>(::GetWindowLongA(GetSafeHwnd(), GWL_EXSTYLE)) : 0;
    const BOOL bRTL = (dwExStyle & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING)) != 0;
    switch (nChar)
    {
    case VK_LEFT:
        return bHorizontal ? (bRTL ? 0 : 1) : (bRTL ? 3 : 2);
    case VK_RIGHT:
        return bHorizontal ? (bRTL ? 1 : 0) : (bRTL ? 2 : 3);
    case VK_UP:
        return bHorizontal ? 2 : 1;
    case VK_DOWN:
        return bHorizontal ? 3 : 0;
    case VK_HOME:
        return 6;
    case VK_END:
        return 7;
    default:
        return -1;
    }
}

int CXTPCommandBar::FindAccelerator(UINT nChar, BOOL& bShared) const
{
    // bShared is reset first, so every early return reports "not shared".
    bShared = FALSE;
    const int nCount = GetControlCount();
    if (nCount == 0)
        return -1;
    int nAmpersand = -1;
    int nFirstLetter = -1;
    BOOL bSharedAmpersand = FALSE;
    BOOL bSharedFirstLetter = FALSE;
    // Once around, starting after the selection.
    int nStart = m_pControls->GetNext(m_nSelected, +1);
    if (nStart == -1)
        return -1;
    int nIndex = nStart;
    do
    {
        CXTPControl* pControl = GetControl(nIndex);
        const CString strCaption = pControl ? pControl->GetCaption() : CString();
        // Disabled controls and empty captions never match.
        if (pControl && pControl->GetEnabled() && !strCaption.IsEmpty())
        {
            const int nAmp = strCaption.Find('&');
            // An '&' in the last position does not count, and the caption is then tested on its
            // first letter instead. A caption with a usable '&' is never matched on its first
            // letter.
            if (nAmp != -1 && nAmp < strCaption.GetLength() - 1)
            {
                if (CharMatchesVirtualKey(strCaption[nAmp + 1], nChar))
                {
                    // The first match in search order is kept. Any later match only marks the key
                    // as shared.
                    if (nAmpersand == -1)
                        nAmpersand = nIndex;
                    else
                        bSharedAmpersand = TRUE;
                }
            }
            else if (CharMatchesVirtualKey(strCaption[0], nChar))
            {
                if (nFirstLetter == -1)
                    nFirstLetter = nIndex;
                else
                    bSharedFirstLetter = TRUE;
            }
        }
        const int nNext = m_pControls->GetNext(nIndex, +1);
        // Stops if the walk ends or does not advance, so a collection where GetNext cannot move
        // cannot loop forever.
        if (nNext == -1 || nNext == nIndex)
            break;
        nIndex = nNext;
    } while (nIndex != nStart);
    // '&' matches win over first letters. For example, with "&Edit" and "Exit", E returns "&Edit"
    // as not shared. With two "&E" captions, E returns the first after the selection as shared, so
    // OnHookKeyDown only selects it and does not activate it.
    if (nAmpersand != -1)
    {
        bShared = bSharedAmpersand;
        return nAmpersand;
    }
    bShared = bSharedFirstLetter;
    return nFirstLetter;
}

// The virtual operations' base behaviour -------------------------------------------

void CXTPCommandBar::DelayRedraw()
{
    // The flag is consumed by OnIdleUpdate or by the next full Redraw.
    m_nIdleFlags |= xtpIdleRedraw;
}

void CXTPCommandBar::DelayLayout()
{
    // The flag is consumed by OnIdleUpdate, which calls OnRecalcLayout.
    m_nIdleFlags |= xtpIdleLayout;
}

BOOL CXTPCommandBar::LoadMenu(CMenu* pMenu, BOOL bRemoveControls)
{
    // A null or empty menu returns FALSE before any control is removed.
    if (!pMenu || !pMenu->GetSafeHmenu())
        return FALSE;
    if (bRemoveControls)
        m_pControls->RemoveAll();
    return m_pControls->FillFromMenu(pMenu);
}

BOOL CXTPCommandBar::ParseToolBarResource(const void* pData, size_t cbSize, ToolBarResource& result)
{
    // Header: version, image width, image height, item count (16-bit words).
    if (!pData || cbSize < 8)
        return FALSE;
    const BYTE* pBytes = static_cast<const BYTE*>(pData);
    // Words are read as little-endian byte pairs whatever the host order.
    auto word = [pBytes](size_t nIndex) { return static_cast<WORD>(pBytes[2 * nIndex] | (pBytes[2 * nIndex + 1] << 8)); };
    // Only version 1 is accepted.
    if (word(0) != 1)
        return FALSE;
    // The item count is clamped to the words actually present after the 8-byte header. For
    // example, with cbSize 14 and a header claiming 5 items, nStored is 3 and only 3 IDs are read.
    // An odd trailing byte is dropped by the division.
    const size_t nStored = (cbSize - 8) / 2;
    const size_t nCount = std::min(static_cast<size_t>(word(3)), nStored);
    result.nWidth = word(1);
    result.nHeight = word(2);
    result.arrIds.clear();
    result.arrIds.reserve(nCount);
    for (size_t i = 0; i < nCount; ++i)
        result.arrIds.push_back(word(4 + i));
    return TRUE;
}

BOOL CXTPCommandBar::SetButtons(const UINT* pButtons, int nCount)
{
    // The previous controls are removed even when the array is empty.
    m_pControls->RemoveAll();
    BOOL bBeginGroup = FALSE;
    for (int i = 0; i < nCount; ++i)
    {
        // A zero ID adds no control. It only makes the next button begin a group, so repeated
        // zeros act as one and a trailing zero has no effect. For example, {100, 0, 0, 101, 0}
        // gives two buttons, with 101 beginning a group.
        if (pButtons[i] == 0)
        {
            bBeginGroup = TRUE;
            continue;
        }
        CXTPControl* pControl = m_pControls->Add(xtpControlButton, static_cast<int>(pButtons[i]));
        if (!pControl)
            continue;
        if (bBeginGroup)
            pControl->SetBeginGroup(TRUE);
        bBeginGroup = FALSE;
    }
    // Layout waits for the idle pass instead of running once per button.
    DelayLayout();
    return TRUE;
}

BOOL CXTPCommandBar::LoadToolBar(UINT nIDResource, BOOL bLoadIcons)
{
    HINSTANCE hInstance = AfxGetResourceHandle();
    // Any failure to find, load or parse the resource returns FALSE with the existing controls
    // untouched.
    HRSRC hResource = ::FindResourceA(hInstance, MAKEINTRESOURCEA(nIDResource), MAKEINTRESOURCEA(241));
    if (!hResource)
        return FALSE;
    HGLOBAL hGlobal = ::LoadResource(hInstance, hResource);
    const void* pData = hGlobal ? ::LockResource(hGlobal) : nullptr;
    ToolBarResource toolbar;
    if (!ParseToolBarResource(pData, ::SizeofResource(hInstance, hResource), toolbar))
        return FALSE;
    if (bLoadIcons)
    {
        // Zero IDs are separators without images, so they are left out to keep each image paired
        // with its button's ID.
        std::vector<UINT> arrImageIds;
        for (UINT nID : toolbar.arrIds)
            if (nID)
                arrImageIds.push_back(nID);
        if (!arrImageIds.empty())
            GetImageManager()->AddImagesFromResourceId(nIDResource, arrImageIds.data(), static_cast<int>(arrImageIds.size()),
                                                       CSize(toolbar.nWidth, toolbar.nHeight));
    }
    return SetButtons(toolbar.arrIds.data(), static_cast<int>(toolbar.arrIds.size()));
}

CSize CXTPCommandBar::GetIconSize() const
{
    // Only cx is tested. A width of zero or less means unset and gives 16x16. The button size
    // below defaults to 23x22 the same way.
    return m_szIcons.cx > 0 ? m_szIcons : CSize(16, 16);
}

CSize CXTPCommandBar::GetButtonSize() const
{
    return m_szButtons.cx > 0 ? m_szButtons : CSize(23, 22);
}

// In this base class, the bar cannot pop up, change visibility or position, or lay itself out.
// These methods return FALSE or do nothing here.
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

void CXTPCommandBar::OnRecalcLayout()
{
}

void CXTPCommandBar::SetStatusText(const CString& strText)
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // Only a container can turn status descriptions off. A bar without one always sends the text.
    if (pCommandBars && !pCommandBars->GetOptions()->bShowStatusBarDescriptions)
        return;
    CWnd* pSite = GetSite();
    if (!pSite || !pSite->GetSafeHwnd())
        return;
    if (!strText.IsEmpty())
        ::SendMessageA(pSite->GetSafeHwnd(), 0x362, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(strText)));
    else
        ::SendMessageA(pSite->GetSafeHwnd(), 0x375, 57345, 0);
}

// A control became (or stopped being) the selected one: the site hears of
// it, the container takes its help id and the status bar its description.
void CXTPCommandBar::OnControlSelected(BOOL bSelected, CXTPControl* pControl)
{
    if (!pControl)
        return;
    CWnd* pSite = GetSite();
    if (pSite && pSite->GetSafeHwnd())
        ::SendMessageA(pSite->GetSafeHwnd(), 0x2856, bSelected ? reinterpret_cast<WPARAM>(pControl) : 0, 0);
    if (CXTPCommandBars* pCommandBars = GetCommandBars())
    {
        // The help ID falls back from the control's own ID, to its action's ID, to the command ID,
        // and is reset to 0 on deselection.
        int nHelpID = 0;
        if (bSelected)
        {
            nHelpID = pControl->GetHelpId();
            if (nHelpID <= 0 && pControl->GetAction())
                nHelpID = pControl->GetAction()->GetHelpId();
            if (nHelpID <= 0)
                nHelpID = pControl->GetID();
        }
        pCommandBars->SetHelpID(nHelpID);
    }
    // When the control is the one recorded in m_nLastDescribed, the status text is left as it is.
    // Deselecting that control only forgets the record.
    if (pControl->GetIndex() != m_nLastDescribed)
    {
        m_nLastDescribed = -1;
        SetStatusText(bSelected ? pControl->GetDescription() : CString());
    }
    else if (!bSelected)
    {
        m_nLastDescribed = -1;
    }
}

BOOL CXTPCommandBar::IsKeyboardCuesVisible() const
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // Keyboard cues show by default when there is no container.
    return pCommandBars ? pCommandBars->IsKeyboardCuesVisible() : TRUE;
}

void CXTPCommandBar::UnlockRedraw()
{
    // The count never drops below zero. Reaching zero repaints, with animation, only if a redraw
    // was requested while locked. For example, with a count of 2 and a Redraw during the lock: the
    // first unlock leaves 1 and does nothing, and the second does one full redraw.
    if (m_nLockRedraw > 0 && --m_nLockRedraw == 0 && (m_nIdleFlags & xtpIdleRedraw))
        Redraw(nullptr, TRUE);
}

void CXTPCommandBar::Redraw(LPCRECT lpRect, BOOL bAnimate)
{
    // While locked, any redraw, partial or full, becomes one deferred full redraw.
    if (m_nLockRedraw > 0)
    {
        m_nIdleFlags |= xtpIdleRedraw;
        return;
    }
    // Only a full redraw clears the pending flag, since a partial one leaves the rest of the bar
    // stale. The flag is cleared even if the window is hidden and nothing paints.
    if (!lpRect)
        m_nIdleFlags &= ~xtpIdleRedraw;
    if (GetSafeHwnd() && ::IsWindowVisible(GetSafeHwnd()))
        m_pAnimation->Redraw(lpRect, bAnimate);
}

void CXTPCommandBar::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    CXTPPaintManager* pPaintManager = GetPaintManager();
    // Paint order: background, then the caption (floating bars) or the gripper, then the controls,
    // then the customize marks on top.
    pPaintManager->FillCommandBar(pDC, this);
    // A gripper is drawn only for bars that are neither floating nor popups, whose type is not
    // popup, and that show a gripper.
    if (GetPosition() == xtpBarFloating)
        pPaintManager->DrawFloatingBarCaption(pDC, this, TRUE);
    else if (GetPosition() != xtpBarPopup && GetShowGripper() && GetType() != xtpBarTypePopup)
        pPaintManager->DrawCommandBarGripper(pDC, this, TRUE);
    for (int i = 0; i < GetControlCount(); ++i)
    {
        CXTPControl* pControl = GetControl(i);
        if (!pControl->IsVisible())
            continue;
        CRect rcControl = pControl->GetRect();
        CRect rcCommon;
        // Controls with an empty rectangle or outside the clip box are skipped entirely, including
        // their separator.
        if (rcControl.IsRectEmpty() || !rcCommon.IntersectRect(rcControl, rcClipBox))
            continue;
        // A separator never precedes index 0, even if that control is flagged as beginning a
        // group.
        if (pControl->GetBeginGroup() && i > 0)
            pPaintManager->DrawCommandBarSeparator(pDC, this, pControl, TRUE);
        // Drawn in the font the layout measured it in.
        CXTPFontGuard font(pDC, pPaintManager->GetCommandBarFont(this));
        pControl->Draw(pDC);
    }
    if (IsCustomizeMode())
        DrawCustomizeMarks(pDC);
}

// Window messages ------------------------------------------------------------------

void CXTPCommandBar::PaintBar(CDC* pDC)
{
    CRect rcClient;
    ::GetClientRect(GetSafeHwnd(), &rcClient);
    // A zero-sized client area would make a zero-sized bitmap, so nothing is drawn.
    if (rcClient.IsRectEmpty())
        return;
    // Drawn off screen and copied in one step, so the bar does not flicker.
    HDC hMemDC = ::CreateCompatibleDC(pDC->GetSafeHdc());
    HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC->GetSafeHdc(), rcClient.Width(), rcClient.Height());
    // The old bitmap is selected back before the new one is deleted, so the bitmap is never
    // deleted while still selected into the DC.
    HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
    // The whole client area serves as the clip box, so every visible control is drawn into the
    // copy.
    DrawCommandBar(CDC::FromHandle(hMemDC), rcClient);
    ::BitBlt(pDC->GetSafeHdc(), 0, 0, rcClient.Width(), rcClient.Height(), hMemDC, 0, 0, SRCCOPY);
    ::SelectObject(hMemDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMemDC);
}

void CXTPCommandBar::OnBarTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent)
    {
    case CXTPControlFadeAnimation::kTimerId:
        m_pAnimation->OnTimer();
        break;
    case kTimerHover:
        // While the lock count is positive, the timer is left running instead of killed, so the
        // hover is retried on the next tick.
        if (m_nLockCount > 0)
            break;
        KillTimer(kTimerHover);
        if (CXTPControl* pSelected = GetControl(m_nSelected))
            pSelected->OnMouseHover();
        break;
    case CXTPCommandBars::kTimerKeyboardTips:
        if (CXTPCommandBars* pCommandBars = GetCommandBars())
            pCommandBars->OnKeyboardTipsTimer(this);
        break;
    case kTimerShowFullMenu:
        // Postponed in the same way as the hover timer while locked.
        if (m_nLockCount > 0)
            break;
        KillTimer(kTimerShowFullMenu);
        // The popup expands only if it is still open on the selected control. The cast ensures
        // only popup controls can expand.
        if (m_nPopuped != -1 && m_nPopuped == m_nSelected)
            if (CXTPControlPopup* pPopup = dynamic_cast<CXTPControlPopup*>(GetControl(m_nPopuped)))
                pPopup->ExpandPopupBar();
        break;
    default:
        break;
    }
}

void CXTPCommandBar::OnBarMouseMove(CPoint point)
{
    HWND hWnd = GetSafeHwnd();
    if (!hWnd)
        return;
    CXTPMouseTracker* pTracker = GetMouseTracker();
    // Mouse moves are ignored when the tracker blocks this bar, the mouse is locked, the top-level
    // window is inactive (unless the bar is tracking or is a popup), in customize mode, or when a
    // popup is open on a bar without hover select.
    if (pTracker->IsMouseBlocked(this) || IsMouseLocked())
        return;
    if (!m_bTracking && !IsPopupBar() && !CXTPMouseTracker::IsTopParentActive(hWnd))
        return;
    if (IsCustomizeMode())
        return;
    if (m_nPopuped != -1 && !m_bHoverSelect)
        return;
    // The leave notification is requested once. OnBarMouseLeave clears the flag so the next move
    // requests it again.
    if (!m_bMouseTracked)
    {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hWnd, 0};
        m_bMouseTracked = ::TrackMouseEvent(&tme);
    }
    CXTPControl* pControl = m_pControls->HitTest(point);
    // Hidden controls count as empty space.
    if (pControl && !pControl->IsVisible())
        pControl = nullptr;
    if (pControl)
        pControl->OnMouseMove(point);
    int nIndex = pControl ? pControl->GetIndex() : -1;
    // Nothing under the mouse: a tracking bar keeps its selection, except a
    // popup bar with nothing open whose selection the mouse made.
    if (nIndex == -1 && m_bTracking && !(IsPopupBar() && m_nPopuped == -1 && !m_bKeyboardSelect))
        nIndex = m_nSelected;
    // The selection changes only when the index differs. For example, on a tracking menu bar the
    // mouse moving into a gap keeps the current item selected.
    if (nIndex != m_nSelected)
        SetSelected(nIndex);
}

void CXTPCommandBar::OnBarMouseLeave()
{
    // The flag is cleared before the lock check, so tracking the leave is requested again even
    // while locked.
    m_bMouseTracked = FALSE;
    if (IsMouseLocked())
        return;
    // The selection is cleared when the bar is not tracking, or is a popup bar with nothing open,
    // and no lock count holds it.
    if ((!m_bTracking || (IsPopupBar() && m_nPopuped == -1)) && m_nLockCount == 0)
        SetSelected(-1);
}

void CXTPCommandBar::OnBarLButtonDown(CPoint point)
{
    CXTPControl* pControl = m_pControls->HitTest(point);
    // In customize mode the press may be taken for dragging or editing, and the click is then not
    // delivered.
    if (pControl && pControl->IsVisible() && OnCustomizePress(pControl, point))
        return;
    if (pControl && pControl->IsVisible())
    {
        // The control is selected before OnClick, so it sees itself as selected. Double-clicks
        // land here too.
        if (m_nSelected != pControl->GetIndex())
            SetSelected(pControl->GetIndex());
        pControl->OnClick(FALSE, point);
    }
}

void CXTPCommandBar::OnBarLButtonUp(CPoint point)
{
    CXTPControl* pControl = m_pControls->HitTest(point);
    if (pControl && pControl->IsVisible())
        pControl->OnLButtonUp(point);
}

BOOL CXTPCommandBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Every message passes through the tooltip filter before it is handled.
    if (CXTPCommandBars* pCommandBars = GetCommandBars())
        if (CXTPToolTipController* pToolTips = pCommandBars->GetToolTipContext())
            pToolTips->FilterToolTipMessage(this, message, wParam, lParam);
    // Coordinates are sign-extended through short so positions left of or above the window stay
    // negative.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(GetSafeHwnd(), &ps);
        // Painting goes through the animation object with the update rectangle.
        m_pAnimation->Paint(CDC::FromHandle(hDC), ps.rcPaint);
        ::EndPaint(GetSafeHwnd(), &ps);
        *pResult = 0;
        return TRUE;
    }
    case WM_TIMER:
        // The base handler runs first, then the bar's own timer IDs are dispatched.
        CWnd::OnWndMsg(message, wParam, lParam, pResult);
        OnBarTimer(wParam);
        *pResult = 0;
        return TRUE;
    case WM_SIZE:
        // A size change resets the animation.
        m_pAnimation->Reset();
        break;
    case WM_CREATE:
        RegisterWithDropSource(TRUE);
        break;
    case WM_DESTROY:
        // On destroy, the bar leaves tracking and clears its selection before the animation is
        // emptied.
        RegisterWithDropSource(FALSE);
        SetTrackingMode(FALSE, TRUE, FALSE);
        m_pAnimation->RemoveAll();
        break;
    case WM_GETOBJECT:
        // The bar answers for the client object, the menu object, or a child ID from 1 to the
        // control count.
        if (static_cast<LONG>(lParam) == OBJID_CLIENT || static_cast<LONG>(lParam) == OBJID_MENU ||
            (static_cast<LONG>(lParam) >= 1 && static_cast<LONG>(lParam) <= GetControlCount()))
        {
            *pResult = LresultFromObject(IID_IAccessible, wParam, &m_xAccessible);
            return TRUE;
        }
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        PaintBar(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        *pResult = 0;
        return TRUE;
    case WM_ERASEBKGND:
        *pResult = TRUE;
        return TRUE;
    case WM_MOUSEMOVE:
        OnBarMouseMove(point);
        *pResult = 0;
        return TRUE;
    case WM_MOUSELEAVE:
        OnBarMouseLeave();
        *pResult = 0;
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnBarLButtonDown(point);
        *pResult = 0;
        return TRUE;
    case WM_LBUTTONUP:
        OnBarLButtonUp(point);
        *pResult = 0;
        return TRUE;
    case WM_RBUTTONDOWN:
        // A control may consume the right-button press. Otherwise it goes to the default handler.
        if (CXTPControl* pControl = m_pControls->HitTest(point))
            if (pControl->IsVisible() && pControl->OnRButtonDown(point))
            {
                *pResult = 0;
                return TRUE;
            }
        break;
    case WM_RBUTTONUP:
    {
        // No context handling happens in customize mode.
        if (IsCustomizeMode())
            break;
        CXTPControl* pControl = m_pControls->HitTest(point);
        if (!pControl || !pControl->IsVisible())
            break;
        CWnd* pSite = GetSite();
        POINT pt = point;
        // The site may claim the right-button release by returning 1. Otherwise the root bar's
        // setting decides whether the release acts as a left click or a right click.
        if (pSite && pSite->GetSafeHwnd() &&
            ::SendMessageA(pSite->GetSafeHwnd(), XTPWM_CONTROLRPOPUP, reinterpret_cast<WPARAM>(&pt),
                           reinterpret_cast<LPARAM>(pControl)) == 1)
        {
            *pResult = 0;
            return TRUE;
        }
        if (GetRootParent()->IsRightButtonChooses())
            pControl->OnLButtonUp(point);
        else
            pControl->OnRButtonUp(point);
        *pResult = 0;
        return TRUE;
    }
    case WM_MOUSEACTIVATE:
        *pResult = MA_NOACTIVATE;
        return TRUE;
    case 0x0366:  // WM_HELPHITTEST: the help context of the point
        *pResult = HelpHitTest(point);
        return TRUE;
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

LRESULT CXTPCommandBar::HelpHitTest(CPoint point) const
{
    if (CXTPControl* pControl = GetControls()->HitTest(point))
    {
        // Help context: the control's help ID, else its action's ID (taken whenever an action
        // exists, even if that ID is 0), else the command ID, offset by 0x10000. Outside any
        // control, 0x50000 is added to the bar's dialog control ID.
        if (pControl->GetHelpId() != 0)
            return 0x10000 + pControl->GetHelpId();
        if (CXTPControlAction* pAction = pControl->GetAction())
            return 0x10000 + pAction->GetHelpId();
        return 0x10000 + pControl->GetID();
    }
    return 0x50000 + (GetSafeHwnd() ? ::GetDlgCtrlID(GetSafeHwnd()) : 0);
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

BOOL CXTPCommandBar::OnHookKeyDown(UINT nChar, LPARAM lParam)
{
    CFrameWnd* pFrameSite = GetFrameSite();
    // Return values: 2 lets the key pass on (customize mode, frame help mode, focus in a child
    // window), and 1 consumes it.
    if (IsCustomizeMode() || (pFrameSite && pFrameSite->m_bHelpMode))
        return 2;
    // A locked bar swallows every key.
    if (m_nLockCount > 0)
        return 1;
    HWND hWnd = GetSafeHwnd();
    if (CWnd* pSite = GetSite())
    {
        if (pSite->GetSafeHwnd())
        {
            struct KeyArguments
            {
                UINT nChar;
                LPARAM lParam;
            } args = {nChar, lParam};
            // The extra reference keeps this object alive while the site handles the key. If the
            // window was destroyed meanwhile, the key is treated as consumed and nothing else
            // touches the bar.
            InternalAddRef();
            ::SendMessageA(pSite->GetSafeHwnd(), 0x285A, reinterpret_cast<WPARAM>(&args), reinterpret_cast<LPARAM>(this));
            const BOOL bGone = !::IsWindow(hWnd);
            InternalRelease();
            if (bGone)
                return 1;
        }
    }
    // A focused control, such as an edit box, gets the key first. Any nonzero result ends handling
    // here.
    if (CXTPControl* pSelected = GetControl(m_nSelected))
        if (pSelected->IsFocused())
        {
            const BOOL bResult = pSelected->OnFocusedKeyDown(nChar, static_cast<UINT>(lParam));
            if (bResult)
                return bResult;
        }
    const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
    const BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    switch (nChar)
    {
    case VK_TAB:
        // Ctrl+Tab moves the keyboard to the next (previous) toolbar.
        if (bCtrl)
            if (CXTPCommandBars* pCommandBars = GetCommandBars())
                if (CXTPToolBar* pToolBar = dynamic_cast<CXTPToolBar*>(this))
                    if (pCommandBars->SetToolBarFocus(pToolBar, bShift ? -1 : 1))
                        return 1;
        // Tab gives code 0 (next) and Shift+Tab gives 1 (previous). The newly selected control
        // then takes focus if it can.
        ProcessSpecialKey(bShift ? 1 : 0);
        if (CXTPControl* pSelected = GetControl(m_nSelected))
            if (pSelected->IsFocusable())
                pSelected->SetFocused(TRUE);
        return 1;
    case VK_RETURN:
        // Enter becomes code 5, a click on the selection, and Escape becomes code 4, leaving this
        // level.
        ProcessSpecialKey(5);
        return 1;
    case VK_ESCAPE:
        ProcessSpecialKey(4);
        return 1;
    case VK_SPACE:
        // Space on a menu bar closes every tracked popup and asks the site, by a posted system
        // command, to open its window menu.
        if (GetType() == xtpBarTypeMenuBar)
        {
            GetMouseTracker()->CloseAllTrackedPopups();
            if (CWnd* pSite = GetSite())
                ::PostMessageA(pSite->GetSafeHwnd(), WM_SYSCOMMAND, SC_KEYMENU, 32);
            return 1;
        }
        break;
    default:
        break;
    }
    HWND hFocus = ::GetFocus();
    // Keys are left alone while focus is inside one of the bar's child windows.
    if (hFocus && hWnd && ::IsChild(hWnd, hFocus))
        return 2;
    const int nCode = NavigationCode(nChar);
    if (nCode != -1)
    {
        ProcessSpecialKey(static_cast<UINT>(nCode));
        return 1;
    }
    // A key with no character mapping is swallowed without a beep.
    if (nChar == 0 || (::MapVirtualKeyA(nChar, 2) & 0xFFFF) == 0)
        return 1;
    // Keys type into the bar's keyboard tips while they are shown.
    if (CXTPCommandBars* pCommandBars = GetCommandBars())
        if (!bCtrl && pCommandBars->GetKeyboardTipLevel(this) > 0)
        {
            pCommandBars->OnKeyboardTipChar(nChar);
            return 1;
        }
    // A toolbar hands the key to its container first: the letter may name a
    // control of another bar (the menu bar's "&File" while a toolbar has the
    // keyboard).
    if (dynamic_cast<CXTPToolBar*>(this))
        if (CXTPCommandBars* pCommandBars = GetCommandBars())
            if (pCommandBars->ProcessAccessKey(nChar))
                return 1;
    // Ctrl combinations never select by accelerator.
    if (!bCtrl)
    {
        BOOL bShared = FALSE;
        const int nFound = FindAccelerator(nChar, bShared);
        if (nFound != -1)
        {
            // The match is selected at keyboard level 2. It is activated only when no other
            // control shares the key.
            SetSelected(nFound, 2);
            if (!bShared)
                if (CXTPControl* pControl = GetControl(nFound))
                    pControl->OnKeyboardActivate();
            return 1;
        }
    }
    // Keys not matched above beep, except Shift and Ctrl pressed alone.
    if (nChar != VK_SHIFT && nChar != VK_CONTROL)
        ::MessageBeep(0);
    return 1;
}

CSize CXTPCommandBar::CalcDynamicLayout(int, DWORD)
{
    return CSize();
}

int CXTPCommandBar::FindRowNeighbour(int nSelected, BOOL bDown) const
{
    // Rows are identified by the top of each control's row rectangle. Controls with an empty row
    // rectangle are skipped.
    CXTPControl* pSelected = GetControl(nSelected);
    if (!pSelected)
        return nSelected;
    const int nDirection = bDown ? +1 : -1;
    const int nRowTop = pSelected->GetRowRect().top;
    const int nLeft = pSelected->GetRect().left;
    const int nCount = GetControlCount();
    // The first control met in another row, walking in the key's direction
    // (wrapping once): the adjacent row's first control going down, its last
    // going up.
    int nIndex = nSelected;
    int nAdjacent = -1;
    for (int nStep = 0; nStep < nCount; ++nStep)
    {
        nIndex = m_pControls->GetNext(nIndex, nDirection);
        // If the walk ends or comes back to the start, no other row exists and the selection
        // stays.
        if (nIndex == -1 || nIndex == nSelected)
            return nSelected;
        const CRect rcRow = GetControl(nIndex)->GetRowRect();
        if (!rcRow.IsRectEmpty() && rcRow.top != nRowTop)
        {
            nAdjacent = nIndex;
            break;
        }
    }
    if (nAdjacent == -1)
        return nSelected;
    // Down: the rightmost control of that row not right of the selection's
    // left edge. Up: the leftmost not left of it.
    const int nAdjacentTop = GetControl(nAdjacent)->GetRowRect().top;
    // For example, with row 1 at lefts 0, 23, 46 and row 2 at lefts 0, 30: going down from left
    // 23, the candidates not right of 23 are 0 only, giving left 0. Going down from left 46, 0 and
    // 30 qualify and the rightmost, 30, wins.
    int nBest = -1;
    int nBestLeft = 0;
    nIndex = nAdjacent;
    for (int nStep = 0; nStep < nCount; ++nStep)
    {
        CXTPControl* pControl = GetControl(nIndex);
        const CRect rcRow = pControl->GetRowRect();
        if (!rcRow.IsRectEmpty())
        {
            // The scan ends at the first control outside the adjacent row.
            if (rcRow.top != nAdjacentTop)
                break;
            const int nControlLeft = pControl->GetRect().left;
            if (bDown ? (nControlLeft <= nLeft && (nBest == -1 || nControlLeft > nBestLeft))
                      : (nControlLeft >= nLeft && (nBest == -1 || nControlLeft < nBestLeft)))
            {
                nBest = nIndex;
                nBestLeft = nControlLeft;
            }
        }
        const int nNext = m_pControls->GetNext(nIndex, nDirection);
        if (nNext == -1 || nNext == nAdjacent || nNext == nSelected)
            break;
        nIndex = nNext;
    }
    // If no control passes the edge test, the first control met in the adjacent row is used.
    return nBest != -1 ? nBest : nAdjacent;
}

BOOL CXTPCommandBar::ProcessSpecialKey(UINT nCode)
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // Left and Right moves hide the keyboard tips.
    if ((nCode == 0 || nCode == 1) && pCommandBars)
        pCommandBars->HideKeyboardTips();
    // Escape goes back one level of keyboard tips.
    if (nCode == 4 && pCommandBars && pCommandBars->GetKeyboardTipLevel(this) >= 2)
    {
        pCommandBars->ShowKeyboardTips(this, pCommandBars->GetKeyboardTipLevel(this) - 1);
        return TRUE;
    }
    CXTPControl* pSelected = GetControl(m_nSelected);
    const BOOL bPopupToolBar = m_barPosition == xtpBarPopup && m_barType == xtpBarTypeNormal;
    // On a popup toolbar whose popup is open on the selected control, Right (0) is left unhandled,
    // and Left (1) becomes code 2, which closes the popup.
    if (bPopupToolBar && pSelected && m_nPopuped == m_nSelected)
    {
        if (nCode == 0)
            return FALSE;
        if (nCode == 1)
            nCode = 2;
    }
    // Up on an item that opens a menu opens it, like Down.
    if (nCode == 2 && m_nPopuped == -1 && pSelected && (!GetParentCommandBar() || bPopupToolBar) &&
        pSelected->GetEnabled() && pSelected->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)))
        nCode = 3;
    // Up and Down on a popup toolbar or a floating bar move between its rows.
    if ((nCode == 2 || nCode == 3) && (bPopupToolBar || m_barPosition == xtpBarFloating) && m_nPopuped == -1)
    {
        const BOOL bDown = nCode == 3;
        if (!pSelected)
        {
            // With nothing selected, Down picks the first control and Up the last. GetNext(count,
            // -1) walks back from past the end.
            SetSelected(bDown ? m_pControls->GetNext(-1, +1) : m_pControls->GetNext(GetControlCount(), -1),
                        bDown ? 2 : 3);
            return TRUE;
        }
        // An item that opens a menu keeps its meaning.
        if (!(pSelected->GetEnabled() && pSelected->IsKindOf(RUNTIME_CLASS(CXTPControlPopup))))
        {
            const int nTarget = FindRowNeighbour(m_nSelected, bDown);
            if (nTarget != m_nSelected)
                SetSelected(nTarget, bDown ? 2 : 3);
            return TRUE;
        }
    }
    switch (nCode)
    {
    case 0:
        // Forward moves select at level 2 and backward moves at level 3.
        SetSelected(m_pControls->GetNext(m_nSelected, +1), 2);
        return TRUE;
    case 1:
        SetSelected(m_pControls->GetNext(m_nSelected, -1), 3);
        return TRUE;
    case 6:
        SetSelected(m_pControls->GetNext(-1, +1), 2);
        return TRUE;
    case 7:
        SetSelected(m_pControls->GetNext(GetControlCount(), -1), 3);
        return TRUE;
    case 2:
        // Code 2 closes the open popup and returns the bar to keyboard tracking. With no popup
        // open, it reports the key as unhandled.
        if (m_nPopuped != -1)
        {
            SetPopuped(-1);
            SetTrackingMode(1, FALSE, TRUE);
            return TRUE;
        }
        return FALSE;
    case 3:
        // Code 3 marks the selection at keyboard level 2 and opens its popup, unless that popup is
        // already open.
        if (pSelected && m_nSelected != m_nPopuped)
        {
            pSelected->SetSelected(2);
            return SetPopuped(m_nSelected, TRUE);
        }
        return FALSE;
    case 4:
        // Escape returns the parent bar to keyboard tracking, then takes this bar out of tracking
        // and clears its selection.
        if (CXTPCommandBar* pParent = GetParentCommandBar())
            pParent->SetTrackingMode(1, FALSE, TRUE);
        SetTrackingMode(FALSE, TRUE, FALSE);
        return TRUE;
    case 5:
        if (pSelected)
        {
            // The flag is set before OnClick, so the click is known to come from the keyboard.
            m_bKeyboardSelect = 2;
            pSelected->OnClick(TRUE);
        }
        return TRUE;
    default:
        return FALSE;
    }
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
    // The container pointer is shared, not copied. The theme, image manager, owner and selection
    // are not copied.
    m_pCommandBars = pCommandBar->m_pCommandBars;
    // The duplicated collection is adopted through SetControls, which releases this bar's previous
    // controls.
    SetControls(pCommandBar->m_pControls->Duplicate(bRecursive));
}

int CXTPCommandBar::PtInBar(POINT point)
{
    // Returns 1 for inside and 0 otherwise, testing screen coordinates against the window
    // rectangle.
    if (!GetSafeHwnd())
        return 0;
    CRect rcWindow;
    ::GetWindowRect(GetSafeHwnd(), &rcWindow);
    if (!rcWindow.PtInRect(point))
        return 0;
    if (m_barPosition == xtpBarPopup)
    {
        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        const int nType = ::GetWindowRgn(GetSafeHwnd(), hRgn);
        // A popup window's region is tested in window-relative coordinates. GetWindowRgn returns
        // ERROR when no region is set, and the point then counts as inside.
        const BOOL bInside = nType == ERROR || ::PtInRegion(hRgn, point.x - rcWindow.left, point.y - rcWindow.top);
        ::DeleteObject(hRgn);
        return bInside ? 1 : 0;
    }
    return 1;
}

void CXTPCommandBar::OnMouseMove(UINT, CPoint point)
{
    // Same handling as the WM_MOUSEMOVE path in OnWndMsg.
    OnBarMouseMove(point);
}

void CXTPCommandBar::UpdateShortcuts()
{
}

void CXTPCommandBar::DestroyBarWindow()
{
    // The bar leaves tracking first, which also unregisters it, then clears the tracker's pointer
    // and its controls before the window is destroyed.
    SetTrackingMode(FALSE, TRUE, FALSE);
    GetKeyboardHook()->RemoveSink(this);
    CXTPMouseTracker* pTracker = GetMouseTracker();
    if (pTracker->m_pSelectedBar == this)
        pTracker->m_pSelectedBar = nullptr;
    m_pControls->RemoveAll();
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
    // The command ID for routing is the control's ID.
    explicit CXTPControlCmdUI(CXTPControl* pControl) : m_pControl(pControl) { m_nID = static_cast<UINT>(pControl->GetID()); }

    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        // For controls with an action, "enabled" is stored as -1 rather than TRUE.
        if (m_pControl->GetAction())
            m_pControl->SetEnabled(bOn ? -1 : 0);
        else
            m_pControl->SetEnabled(bOn ? TRUE : FALSE);
        // A disabled checked control loses its check unless the handler
        // sets it in this update too.
        if (!bOn && !m_bCheckSet && !m_pControl->GetAction() && m_pControl->GetCheckedState() > 0)
            m_pControl->SetChecked(0);
    }
    // The check is applied whatever the order of the calls. If the handler calls SetCheck before
    // Enable(FALSE), the flag keeps the check. If it calls it after, the cleared check is set
    // again.
    void SetCheck(int nCheck) override
    {
        m_bCheckSet = TRUE;
        m_pControl->SetChecked(nCheck);
    }
    void SetText(LPCTSTR lpszText) override { m_pControl->SetCaption(lpszText); }

private:
    CXTPControl* m_pControl;
    // One object is made per control per pass, so the flag never carries over between controls.
    BOOL m_bCheckSet = FALSE;
};

const DWORD kHideSkipForUpdate = 0x29;  // hidden by wrap, customize, or as rarely used
// Controls with this flag get their own OnIdleUpdate but are kept out of command routing.
const DWORD kFlagManualUpdate = 0x08;
} // namespace

void CXTPCommandBar::OnIdleUpdate(BOOL, BOOL)
{
    // Windowless or hidden bars skip the whole idle pass.
    if (!GetSafeHwnd() || !(::GetWindowLongA(GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE))
        return;
    // Template visibility runs first, so a control it hides or shows sets the layout flag that is
    // handled later in the same pass.
    UpdateDocTemplateControls();
    OnUpdateCmdUI();
    if (m_nIdleFlags & xtpIdleRedraw)
    {
        // Each flag is cleared before its action runs, so a request raised during Redraw or
        // OnRecalcLayout survives for the next pass.
        m_nIdleFlags &= ~xtpIdleRedraw;
        Redraw();
    }
    if (m_nIdleFlags & xtpIdleLayout)
    {
        m_nIdleFlags &= ~xtpIdleLayout;
        OnRecalcLayout();
    }
}

// Controls assigned to document templates show only while the active one
// is among them; controls excluded from templates hide while it is one.
void CXTPCommandBar::UpdateDocTemplateControls()
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars || !m_pControls)
        return;
    const UINT nTemplate = pCommandBars->GetActiveDocTemplate();
    for (int i = 0; i < m_pControls->GetCount(); ++i)
    {
        CXTPControl* pControl = m_pControls->GetAt(i);
        const CXTPDocTemplateMap& assigned = pControl->GetDocTemplatesAssigned();
        const CXTPDocTemplateMap& excluded = pControl->GetDocTemplatesExcluded();
        // Controls with neither list are never touched.
        if (assigned.IsEmpty() && excluded.IsEmpty())
            continue;
        BOOL bValue = FALSE;
        // For example, with assigned {A, B} and active template C, the control hides. With
        // excluded {C}, it also hides. With assigned {C}, it shows.
        const BOOL bHide = (!assigned.IsEmpty() && !assigned.Lookup(nTemplate, bValue)) ||
                           (!excluded.IsEmpty() && excluded.Lookup(nTemplate, bValue));
        // Only an actual change sets the hide flag and schedules layout.
        if (((pControl->GetHideFlags() & xtpHideDocTemplate) != 0) == bHide)
            continue;
        pControl->SetHideFlag(xtpHideDocTemplate, bHide);
        m_nIdleFlags |= xtpIdleLayout;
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
        // Controls hidden for the reasons in the mask get no update at all.
        if (!pControl->IsVisible(kHideSkipForUpdate))
            continue;
        pControl->OnIdleUpdate();
        if (pControl->GetFlags() & kFlagManualUpdate)
            continue;
        CXTPControlCmdUI state(pControl);
        // The reflected update goes to the bar first, then the ordinary update on the bar. Only if
        // neither handles it does DoUpdate route it to the owner site.
        state.m_pOther = this;
        if (OnCmdMsg(0, MAKELONG(CN_UPDATE_COMMAND_UI & 0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr))
            continue;
        if (OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        // In customize mode, no handlers run. Any control whose enabled state is not -1 is simply
        // enabled.
        if (!bCustomize)
            state.DoUpdate(pTarget, bDisableIfNoHandler);
        else if (pControl->GetEnabledState() != -1)
            pControl->SetEnabled(TRUE);
    }
    // Child windows of the bar get their command UI against the same target and option.
    UpdateDialogControls(pTarget, bDisableIfNoHandler);
}

CXTPCommandBar* CXTPCommandBar::Clone(BOOL bRecursive)
{
    // The new object has this bar's runtime class. If the class cannot create objects, null is
    // returned and nothing is copied.
    CXTPCommandBar* pBar = static_cast<CXTPCommandBar*>(GetRuntimeClass()->CreateObject());
    if (pBar)
        pBar->Copy(this, bRecursive);
    return pBar;
}

// Keys and the wheel while the bar is tracking (the thread's keyboard hook
// offers them with no window).
int CXTPCommandBar::OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult)
{
    // Only window-less hook messages are handled, and only while tracking. Anything else returns
    // 0.
    if (hWnd || !m_bTracking)
        return 0;
    if (message == WM_KEYDOWN)
        return OnHookKeyDown(static_cast<UINT>(wParam), lParam);
    if (message == WM_MOUSEWHEEL)
    {
        if (CXTPControl* pSelected = GetControl(m_nSelected))
            if (pSelected->IsFocused())
            {
                POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                // The wheel goes to a focused selected control, and is consumed whether or not one
                // exists.
                pSelected->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), pt, lResult);
            }
        return 1;
    }
    return 0;
}

// Accessibility -----------------------------------------------------------------------

namespace
{
HRESULT ReturnBarText(const CString& str, BSTR* pbstr)
{
    if (!pbstr)
        return E_INVALIDARG;
    // The length includes the terminator because the source length is -1. The buffer has at least
    // one element, so an empty string yields an empty BSTR.
    const int nLength = ::MultiByteToWideChar(CP_ACP, 0, str, -1, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(nLength > 0 ? nLength : 1), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, str, -1, wide.data(), nLength);
    *pbstr = ::SysAllocString(wide.data());
    return *pbstr ? S_OK : E_OUTOFMEMORY;
}
} // namespace

HRESULT CXTPCommandBar::GetAccessibleParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_INVALIDARG;
    *ppdispParent = nullptr;
    // A popup bar's accessible parent is the control that opened it. Other bars report their
    // window's standard object.
    if (CXTPPopupBar* pPopup = dynamic_cast<CXTPPopupBar*>(this))
        if (CXTPControlPopup* pControl = pPopup->GetControlPopup())
            return pControl->ExternalQueryInterface(IID_IAccessible, reinterpret_cast<void**>(ppdispParent));
    if (!GetSafeHwnd())
        return E_FAIL;
    return AccessibleObjectFromWindow(GetSafeHwnd(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(ppdispParent));
}

HRESULT CXTPCommandBar::GetAccessibleChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_INVALIDARG;
    *pcountChildren = GetControlCount();
    return S_OK;
}

HRESULT CXTPCommandBar::GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_INVALIDARG;
    *ppdispChild = nullptr;
    // Child IDs are index + 1, so ID 0 maps to index -1, finds no control, and gives E_INVALIDARG.
    CXTPControl* pControl = GetControl(GetAccessibleChildId(&varChild) - 1);
    if (!pControl)
        return E_INVALIDARG;
    return pControl->ExternalQueryInterface(IID_IAccessible, reinterpret_cast<void**>(ppdispChild));
}

HRESULT CXTPCommandBar::GetAccessibleName(VARIANT varChild, BSTR* pszName)
{
    const long nChild = GetAccessibleChildId(&varChild);
    if (nChild == CHILDID_SELF)
        return ReturnBarText(m_strTitle, pszName);
    CXTPControl* pControl = GetControl(nChild - 1);
    if (!pControl)
        return E_INVALIDARG;
    return ReturnBarText(pControl->GetAccessibleNameText(), pszName);
}

HRESULT CXTPCommandBar::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (!pvarRole)
        return E_INVALIDARG;
    const long nChild = GetAccessibleChildId(&varChild);
    pvarRole->vt = VT_I4;
    // The bar's role follows its type, and every child reports itself as a menu item.
    if (nChild == CHILDID_SELF)
        pvarRole->lVal = m_barType == xtpBarTypeMenuBar ? ROLE_SYSTEM_MENUBAR
                         : m_barType == xtpBarTypePopup ? ROLE_SYSTEM_MENUPOPUP
                                                        : ROLE_SYSTEM_TOOLBAR;
    else if (GetControl(nChild - 1))
        pvarRole->lVal = ROLE_SYSTEM_MENUITEM;
    else
        return E_INVALIDARG;
    return S_OK;
}

HRESULT CXTPCommandBar::GetAccessibleState(VARIANT varChild, VARIANT* pvarState)
{
    if (!pvarState)
        return E_INVALIDARG;
    const long nChild = GetAccessibleChildId(&varChild);
    pvarState->vt = VT_I4;
    if (nChild == CHILDID_SELF)
    {
        pvarState->lVal = GetSafeHwnd() && ::IsWindowVisible(GetSafeHwnd()) ? 0 : STATE_SYSTEM_INVISIBLE;
        return S_OK;
    }
    if (!GetControl(nChild - 1))
        return E_INVALIDARG;
    pvarState->lVal = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    // Only the selected child adds focused, hot-tracked and selected to its state.
    if (nChild - 1 == m_nSelected)
        pvarState->lVal |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_SELECTED;
    return S_OK;
}

HRESULT CXTPCommandBar::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                           VARIANT varChild)
{
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight || !GetSafeHwnd())
        return E_INVALIDARG;
    const long nChild = GetAccessibleChildId(&varChild);
    CRect rc;
    if (nChild == CHILDID_SELF)
    {
        ::GetWindowRect(GetSafeHwnd(), &rc);
    }
    else
    {
        CXTPControl* pControl = GetControl(nChild - 1);
        if (!pControl)
            return E_INVALIDARG;
        rc = pControl->GetRect();
        ::MapWindowPoints(GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
    }
    *pxLeft = rc.left;
    *pyTop = rc.top;
    *pcxWidth = rc.Width();
    *pcyHeight = rc.Height();
    return S_OK;
}

HRESULT CXTPCommandBar::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild || !GetSafeHwnd())
        return E_INVALIDARG;
    pvarChild->vt = VT_EMPTY;
    CRect rcWindow;
    ::GetWindowRect(GetSafeHwnd(), &rcWindow);
    const CPoint ptScreen(xLeft, yTop);
    // Points outside the window return S_FALSE with an empty variant.
    if (!rcWindow.PtInRect(ptScreen))
        return S_FALSE;
    CPoint point = ptScreen;
    ::ScreenToClient(GetSafeHwnd(), &point);
    if (CXTPControl* pControl = m_pControls->HitTest(point))
    {
        pvarChild->vt = VT_DISPATCH;
        return pControl->ExternalQueryInterface(IID_IAccessible, reinterpret_cast<void**>(&pvarChild->pdispVal));
    }
    // A point inside the window but on no control reports the bar itself.
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    return S_OK;
}

// Tooltips --------------------------------------------------------------------------------

CString CXTPCommandBar::GetToolTipText(CXTPControl* pControl) const
{
    CString strTip = pControl->GetTooltip();
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // The shortcut is added only to a non-empty tip and only when the container enables shortcuts
    // in tips. For example, "Save" with "Ctrl+S" becomes "Save (Ctrl+S)".
    if (strTip.IsEmpty() || !pCommandBars || !pCommandBars->GetOptions()->bToolBarAccelTips)
        return strTip;
    CString strShortcut = pControl->GetShortcutText();
    // The control's own shortcut text is preferred. Otherwise the shortcut manager looks one up by
    // command ID.
    if (strShortcut.IsEmpty())
        pCommandBars->GetShortcutManager()->FindShortcutText(static_cast<UINT>(pControl->GetID()), strShortcut);
    if (!strShortcut.IsEmpty())
        strTip += " (" + strShortcut + ")";
    return strTip;
}

INT_PTR CXTPCommandBar::OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const
{
    // No tip while a popup is open, while a non-popup bar is in popup tracking or any bar is
    // tracked, or when the container turns screen tips off.
    if ((m_bTracking == 2 && !IsPopupBar()) || m_nPopuped != -1)
        return -1;
    CXTPMouseTracker* pTracker = GetMouseTracker();
    if (pTracker->GetTrackedCount() > 0 && !IsPopupBar())
        return -1;
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (pCommandBars && !pCommandBars->GetOptions()->bToolBarScreenTips)
        return -1;
    CXTPControl* pControl = m_pControls->HitTest(point);
    if (!pControl || !pControl->IsVisible())
        return -1;
    const BOOL bPopupTips = !pCommandBars || pCommandBars->GetOptions()->bShowPopupBarToolTips;
    // On popup bars, a container option can turn tips off, but a control with flag bit 0x40 still
    // gets its tip.
    if (IsPopupBar() && !bPopupTips && !(pControl->GetFlags() & 0x40))
        return -1;
    const CString strTip = GetToolTipText(pControl);
    if (strTip.IsEmpty())
        return -1;
    const INT_PTR nHit = pControl->GetIconId();
    if (pTI)
        FillToolInfoEx(pTI, GetSafeHwnd(), pControl->GetRect(), static_cast<UINT_PTR>(nHit), strTip, strTip,
                       pControl->GetDescription(), GetImageManager());
    // The tool ID is the control's icon ID. An ID of 0 reports no tool.
    return nHit == 0 ? -1 : nHit;
}
