/*
 * Implements the toolbar command bar, which lays out its controls in three ways: docked along a
 * frame edge, floating in its own popup window with a caption, or as a plain child window.
 * OnRecalcLayout sizes a floating bar through CalcDynamicLayout. For a docked or plain bar it asks
 * the command bars, or the site through WM_SIZE, to lay out the frame, and OnSizeParent then
 * measures through CalcDockingLayout. The expand and close buttons are temporary controls created
 * on demand. The generic hide flag keeps them out of the controls' own layout, and they are placed
 * afterwards. The expand button's popup comes from CreateExpandPopup, whose "Add or Remove
 * Buttons" items toggle the user's hide flag or reset the bar to its loaded snapshot.
 */
#include "CXTPToolBar.h"

#include "CArchive.h"
#include "CWinThread.h"
#include "AfxMessageMap.h"
#include "CDC.h"
#include "CModuleState.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControlButton.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPDockBar.h"
#include "CMiniFrameWnd.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPAcceleratorManager.h"
#include "CXTPToolBarDragContext.h"
#include "XTPControlLayout.h"

#include <algorithm>

// VERSIONABLE_SCHEMA lets loading accept archives written with other schema numbers; the stored
// number is read through the archive.
IMPLEMENT_SERIAL(CXTPToolBar, CXTPCommandBar, VERSIONABLE_SCHEMA | 23)

namespace
{
const char kToolBarClass[] = "XTPToolBar";
const DWORD kFlagControlsHidden = 0x10000000;  // the bar has controls hidden for lack of room
const DWORD kDockFlags = 0x3F;                 // may dock at the four edges and float
const DWORD kStyleSyncActive = 0x100;          // the window follows the frame's activation

// Registers the window class at most once per module instance: when GetClassInfoA already finds
// it, construction of further toolbars returns early. CS_DBLCLKS is needed for the
// WM_LBUTTONDBLCLK handling in OnWndMsg.
void RegisterToolBarClass()
{
    WNDCLASSA wc = {};
    if (::GetClassInfoA(AfxGetInstanceHandle(), kToolBarClass, &wc))
        return;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.lpszClassName = kToolBarClass;
    AfxRegisterClass(&wc);
}

// The "Toolbar Options" button at the far end of a docked toolbar: the theme
// places and draws it; its rectangle setter records whether the bar has
// controls hidden for lack of room, which the theme shows as chevrons.
class CXTPControlToolbarExpand : public CXTPControlPopup
{
public:
    CXTPControlToolbarExpand() { m_controlType = xtpControlPopup; }
    // After the base places the button, scans every other control. Only a control whose hide flags
    // are exactly xtpHideWrap counts as hidden for lack of room, so a control also hidden for
    // another reason does not set the flag. kFlagControlsHidden is set when such a control exists
    // and cleared otherwise.
    void SetRect(CRect rcControl) override
    {
        CXTPControlPopup::SetRect(rcControl);
        CXTPCommandBar* pBar = GetParent();
        if (!pBar)
            return;
        BOOL bHidden = FALSE;
        for (int i = 0; i < pBar->GetControlCount(); ++i)
            if (pBar->GetControl(i) != this && pBar->GetControl(i)->GetHideFlags() == xtpHideWrap)
                bHidden = TRUE;
        pBar->SetFlags(bHidden ? kFlagControlsHidden : 0, bHidden ? 0 : kFlagControlsHidden);
    }
    void Draw(CDC* pDC) override
    {
        if (CXTPCommandBar* pBar = GetParent())
            pBar->GetPaintManager()->DrawSpecialControl(
                pDC, pBar->GetPosition() == xtpBarFloating ? xtpButtonExpandFloating : xtpButtonExpandToolbar, this,
                pBar, TRUE, nullptr);
    }
    CSize GetSize(CDC*) override { return CSize(13, 22); }
    // Opening fills a new popup bar first.
    BOOL SetPopup(BOOL bPopup) override
    {
        if (bPopup)
            if (CXTPToolBar* pBar = dynamic_cast<CXTPToolBar*>(GetParent()))
            {
                CXTPPopupBar* pPopup = pBar->CreateExpandPopup();
                SetCommandBar(pPopup);
                pPopup->InternalRelease();
            }
        return CXTPControlPopup::SetPopup(bPopup);
    }
};

// An item of the "Add or Remove Buttons" list: linked to a control of the
// bar (toggles whether the user hides it) or to the bar ("&Reset Toolbar").
class CXTPControlButtonListItem : public CXTPControlButton
{
public:
    // Both pointers are held raw. A null pLinked makes this the "Reset Toolbar" item.
    CXTPControlButtonListItem(CXTPControl* pLinked, CXTPToolBar* pToolBar) : m_pLinked(pLinked), m_pToolBar(pToolBar) {}
    // Marks the customization dirty before acting. The reset path first closes every tracked
    // popup, because the reset may show a confirmation box and rebuilds the controls. For a linked
    // control the hide flag is flipped and the check mark follows: a control hidden before becomes
    // shown, and the item is checked (1). The linked control's bar is then laid out again, and it
    // and each parent command bar up the chain are redrawn.
    void OnExecute() override
    {
        CXTPCommandBars* pCommandBars = m_pToolBar->GetCommandBars();
        if (pCommandBars)
            pCommandBars->GetOptions()->bDirtyState = TRUE;
        if (!m_pLinked)
        {
            GetMouseTracker()->CloseAllTrackedPopups();
            m_pToolBar->ResetToolBar(TRUE);
            return;
        }
        const BOOL bHidden = (m_pLinked->GetHideFlags() & xtpHideCustomize) != 0;
        m_pLinked->SetHideFlag(xtpHideCustomize, !bHidden);
        SetChecked(bHidden ? 1 : 0);
        if (CXTPCommandBar* pBar = m_pLinked->GetParent())
        {
            pBar->OnRecalcLayout();
            for (CXTPCommandBar* p = pBar; p; p = p->GetParentCommandBar())
                p->Redraw();
        }
    }
    CXTPControl* GetLinked() const { return m_pLinked; }

private:
    CXTPControl* m_pLinked;
    CXTPToolBar* m_pToolBar;
};

// The "Close" button of a floating bar's caption: drawn by the theme;
// executing it hides the bar.
class CXTPControlToolbarClose : public CXTPControlButton
{
public:
    void Draw(CDC* pDC) override
    {
        if (CXTPCommandBar* pBar = GetParent())
            pBar->GetPaintManager()->DrawSpecialControl(pDC, xtpButtonHideFloating, this, pBar, TRUE, nullptr);
    }
    // Hides through SetVisible, so a bar set to be removed when hidden is also removed from its
    // command bars.
    void OnExecute() override
    {
        if (CXTPCommandBar* pBar = GetParent())
            pBar->SetVisible(FALSE);
    }
};

// A screen device context for measuring.
class CScreenDC
{
public:
    // Uses the whole screen's device context to measure gripper, caption and controls without a
    // window. The destructor releases it, and copying is deleted so it is released once. The CDC
    // from DC() is a temporary MFC wrapper, so use it only while this object lives.
    CScreenDC() : m_hDC(::GetDC(nullptr)) {}
    ~CScreenDC() { ::ReleaseDC(nullptr, m_hDC); }
    CScreenDC(const CScreenDC&) = delete;
    CScreenDC& operator=(const CScreenDC&) = delete;
    CDC* DC() const { return CDC::FromHandle(m_hDC); }

private:
    HDC m_hDC;
};
} // namespace

// New bars may dock on all four edges and float, and start at the top. The drag context is owned
// here and deleted in the destructor or by CreateToolBar.
CXTPToolBar::CXTPToolBar()
{
    m_dwFlags |= kDockFlags;
    m_barPosition = xtpBarTop;
    m_pDragContext = new CXTPToolBarDragContext(this);
    RegisterToolBarClass();
}

CXTPToolBar::~CXTPToolBar()
{
    delete m_pDragContext;
}

// Makes a plain child bar. dwStyle is split by two masks, one part kept as the bar style and the
// rest passed on as window style. With no drag context, the dragging, resizing and gripper-cursor
// paths are off and Tab moves focus out of the bar. The dock flags are cleared, and visibility
// follows WS_VISIBLE. The zero rectangle is sized later by OnSizeParent.
BOOL CXTPToolBar::CreateToolBar(DWORD dwStyle, CWnd* pParent, UINT nID)
{
    m_dwStyle = dwStyle & 0x40FFFF;
    if (!CreateEx(0, kToolBarClass, nullptr, (dwStyle & 0xFFBF0000) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                  pParent, nID))
        return FALSE;
    m_bPlainChild = TRUE;
    delete m_pDragContext;
    m_pDragContext = nullptr;
    m_barPosition = xtpBarTop;
    m_dwFlags &= ~kDockFlags;
    m_bVisible = (dwStyle & WS_VISIBLE) != 0;
    return TRUE;
}

// With no window yet, one is created as a popup when floating or a child when docked. It starts as
// an empty rectangle at the drag context's floating position, or (100,100) without one, and layout
// gives it its size. An existing window is converted instead. Floating detaches it and sets the
// site as its owner, which keeps it above the site. Docking only switches the style bits.
// SW_SHOWNA shows the bar without activating it.
BOOL CXTPToolBar::Create(CWnd* pSite, BOOL bFloating)
{
    const DWORD dwCommon = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x100;
    if (!GetSafeHwnd())
    {
        const DWORD dwStyle = (bFloating ? WS_POPUP : WS_CHILD) | dwCommon;
        const CPoint ptStart = m_pDragContext ? m_pDragContext->GetFloatingPosition() : CPoint(100, 100);
        CRect rc(ptStart, ptStart);
        if (!CreateEx(0, kToolBarClass, m_strTitle, dwStyle, rc, pSite, 0))
            return FALSE;
    }
    else if (bFloating)
    {
        ::SetParent(GetSafeHwnd(), nullptr);
        ::SetWindowLongA(GetSafeHwnd(), GWL_STYLE, (GetStyle() & ~WS_CHILD) | WS_POPUP | 0x100);
        ::SetWindowLongPtrA(GetSafeHwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pSite->GetSafeHwnd()));
    }
    else
    {
        ::SetWindowLongA(GetSafeHwnd(), GWL_STYLE, (GetStyle() & ~WS_POPUP) | WS_CHILD);
    }
    if (m_bVisible)
        ::ShowWindow(GetSafeHwnd(), SW_SHOWNA);
    return TRUE;
}

// Null until EnsureSpecialControl has created the expand button.
CXTPControl* CXTPToolBar::GetExpandControl() const
{
    return m_pControls->FindControl(ID_EXPAND);
}

// Returns the existing control for nID or creates it. Any id other than ID_EXPAND yields a close
// button. Both are marked temporary, so FillButtonList, ResetToolBar and CreateExpandPopup's clone
// paths skip them.
CXTPControl* CXTPToolBar::EnsureSpecialControl(int nID)
{
    CXTPControl* pControl = m_pControls->FindControl(nID);
    if (pControl)
        return pControl;
    CXTPControl* pNew = nullptr;
    if (nID == ID_EXPAND)
    {
        pNew = new CXTPControlToolbarExpand;
        pNew->SetCaption("Toolbar Options");
        pNew->SetFlags(0x1C);
    }
    else
    {
        pNew = new CXTPControlToolbarClose;
        pNew->SetCaption("Close");
    }
    pControl = m_pControls->Add(pNew, nID);
    if (pControl)
        pControl->SetTemporary(TRUE);
    return pControl;
}

// A floating bar has a fixed 3-pixel border, the band HitTestEdge uses for resizing. A docked bar
// takes the theme's borders plus the gripper length on its leading edge. For example, with theme
// borders of 2 and a gripper 8 wide, a top-docked bar gets a left border of 10, and a left-docked
// one a top border of 10. A plain child bar reserves no gripper space.
CRect CXTPToolBar::GetBorders() const
{
    if (m_barPosition == xtpBarFloating)
        return CRect(3, 3, 3, 3);
    CXTPPaintManager* pPaintManager = GetPaintManager();
    CRect rcBorders = pPaintManager->GetCommandBarBorders(const_cast<CXTPToolBar*>(this));
    if (GetShowGripper() && !m_bPlainChild)
    {
        CScreenDC dc;
        const CSize szGripper = pPaintManager->DrawCommandBarGripper(dc.DC(), const_cast<CXTPToolBar*>(this), FALSE);
        if (m_barPosition == xtpBarLeft || m_barPosition == xtpBarRight)
            rcBorders.top += szGripper.cx;
        else
            rcBorders.left += szGripper.cx;
    }
    return rcBorders;
}

// The close button is always kept out of a docked bar. LM_HIDEWRAP is always added, and the commit
// pass looks for controls flagged xtpHideWrap. Without the "always show" option, a query returns
// the size for nLength. With more than one visible control, the length is at least the shortest
// layout plus 11 pixels of room for the expand button. For example, a shortest horizontal layout
// of 40 gives a minimum cx of 51. A commit with no wrapped control, or no expand button, ends
// after the first layout.
CSize CXTPToolBar::CalcDockingLayout(int nLength, DWORD dwMode, int nRowHeight)
{
    CScreenDC dc;
    CRect rcBorder = GetBorders();
    if (CXTPControl* pClose = m_pControls->FindControl(ID_CLOSE))
        pClose->SetHideFlag(xtpHideGeneric, TRUE);
    CXTPControl* pExpand = m_bShowExpandButton && !m_bPlainChild ? EnsureSpecialControl(ID_EXPAND) : nullptr;
    if (pExpand)
        pExpand->SetHideFlag(xtpHideGeneric, TRUE);
    const BOOL bHorz = (dwMode & LM_VERTDOCK) == 0;
    dwMode |= LM_HIDEWRAP;
    CXTPCommandBars* pCommandBars = GetCommandBars();
    const BOOL bAlways = pExpand && pCommandBars && pCommandBars->GetOptions()->bShowExpandButtonAlways;

    CSize size;
    if (!bAlways)
    {
        if (!(dwMode & LM_COMMIT))
        {
            size = m_pControls->CalcDynamicSize(dc.DC(), nLength, dwMode, rcBorder, nRowHeight);
            if (m_pControls->GetVisibleCount() > 1)
            {
                const CSize szShortest = m_pControls->CalcDynamicSize(dc.DC(), 1, dwMode, rcBorder, nRowHeight);
                if (bHorz)
                    size.cx = std::max(size.cx, szShortest.cx + 11);
                else
                    size.cy = std::max(size.cy, szShortest.cy + 11);
            }
            return size;
        }
        size = m_pControls->CalcDynamicSize(dc.DC(), nLength, dwMode, rcBorder, nRowHeight);
        BOOL bHidden = FALSE;
        for (int i = 0; i < m_pControls->GetCount(); ++i)
            if (m_pControls->GetAt(i) != pExpand && (m_pControls->GetAt(i)->GetHideFlags() & xtpHideWrap))
                bHidden = TRUE;
        if (!bHidden || !pExpand)
        {
            m_nIdleFlags &= ~xtpIdleLayout;
            Redraw();
            return size;
        }
    }
    // Otherwise, 11 pixels are reserved at the far end (right, or bottom when vertical), the
    // controls are laid out again, and the expand button is shown. The theme is called with FALSE,
    // as with the caption and gripper measurements, and gets the size by pointer. In "always" mode
    // this reserved path is taken for queries too.
    if (bHorz)
        rcBorder.right += 11;
    else
        rcBorder.bottom += 11;
    size = m_pControls->CalcDynamicSize(dc.DC(), nLength, dwMode, rcBorder, nRowHeight);
    if (pExpand)
    {
        pExpand->SetHideFlag(xtpHideGeneric, FALSE);
        pExpand->SetHideFlag(xtpHideWrap, FALSE);
        GetPaintManager()->DrawSpecialControl(dc.DC(), xtpButtonExpandToolbar, pExpand, this, FALSE, &size);
    }
    if (dwMode & LM_COMMIT)
    {
        m_nIdleFlags &= ~xtpIdleLayout;
        Redraw();
    }
    return size;
}

// For a floating bar, the caption height is measured through the theme, and the top border grows
// by it plus 1. The close button is created only when the bar is closeable; an existing one is
// otherwise kept hidden. The expand button is created only with command bars present. Both are
// kept out of the layout, then placed as squares of caption height at the top right. For example,
// with w=200 and h=14, close is (183,3,197,17) and expand (169,3,183,17). Expand is shown only
// under the "always" option and when its left edge stays above 0.
CSize CXTPToolBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    CScreenDC dc;
    CRect rcBorder = GetBorders();
    const int nCaption = GetPaintManager()->DrawFloatingBarCaption(dc.DC(), this, FALSE).cy;
    rcBorder.top += nCaption + 1;
    // The caption's buttons take no part in the controls' layout.
    CXTPControl* pClose = m_bCloseable ? EnsureSpecialControl(ID_CLOSE) : m_pControls->FindControl(ID_CLOSE);
    if (pClose)
        pClose->SetHideFlag(xtpHideGeneric, TRUE);
    CXTPControl* pExpand =
        m_bShowExpandButton && GetCommandBars() ? EnsureSpecialControl(ID_EXPAND) : GetExpandControl();
    if (pExpand)
        pExpand->SetHideFlag(xtpHideGeneric, TRUE);

    const CSize size = m_pControls->CalcDynamicSize(dc.DC(), nLength, dwMode, rcBorder);
    const int w = size.cx;
    const int h = nCaption;
    if (pClose && m_bCloseable)
    {
        pClose->SetHideFlag(xtpHideGeneric, FALSE);
        pClose->SetRect(CRect(w - 3 - h, 3, w - 3, h + 3));
    }
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (pExpand && m_bShowExpandButton && pCommandBars && pCommandBars->GetOptions()->bShowExpandButtonAlways)
    {
        const CRect rcExpand = pClose && m_bCloseable ? CRect(w - 3 - 2 * h, 3, w - 3 - h, h + 3)
                                                      : CRect(w - 3 - h, 3, w - 3, h + 3);
        if (rcExpand.left > 0)
        {
            pExpand->SetHideFlag(xtpHideGeneric, FALSE);
            pExpand->SetRect(rcExpand);
        }
    }
    if (dwMode & LM_COMMIT)
        m_nIdleFlags &= ~xtpIdleLayout;
    return size;
}

// The resource id is kept because ResetToolBar needs a non-zero one. The snapshot taken after
// loading becomes the original set used by ResetToolBar, IsResetable and FillButtonList.
BOOL CXTPToolBar::LoadToolBar(UINT nIDResource, BOOL bLoadIcons)
{
    m_nBarID = nIDResource;
    if (!CXTPCommandBar::LoadToolBar(nIDResource, bLoadIcons))
        return FALSE;
    m_pControls->SnapshotOriginal();
    OnRecalcLayout();
    return TRUE;
}

// Needs a window, the bar's own flag and Windows visibility, which includes the parents. A bar
// laid out to an empty rectangle also counts as not visible.
BOOL CXTPToolBar::IsBarVisible() const
{
    if (!GetSafeHwnd() || !m_bVisible || !::IsWindowVisible(GetSafeHwnd()))
        return FALSE;
    CRect rc;
    ::GetWindowRect(GetSafeHwnd(), &rc);
    return !rc.IsRectEmpty();
}

// The value is normalized so that any non-zero value compares equal to TRUE. Hiding ends tracking
// mode. m_bVisible is set before OnRecalcLayout, because that call returns at once for a hidden
// bar. Hiding a docked bar lays out the frame again, or sends the site a WM_SIZE of its current
// client size when there are no command bars; that path ends there. Hiding a floating bar needs no
// frame layout.
void CXTPToolBar::SetVisible(BOOL bVisible)
{
    bVisible = bVisible ? TRUE : FALSE;
    if (m_bVisible == bVisible)
        return;
    m_bVisible = bVisible;
    if (!bVisible)
        SetTrackingMode(FALSE);
    if (GetSafeHwnd())
        ::ShowWindow(GetSafeHwnd(), bVisible ? SW_SHOWNA : SW_HIDE);
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (bVisible)
        OnRecalcLayout();
    else if (m_barPosition != xtpBarFloating)
    {
        if (pCommandBars)
            pCommandBars->RecalcFrameLayout(FALSE);
        else if (CWnd* pSite = GetSite())
        {
            CRect rc;
            ::GetClientRect(pSite->GetSafeHwnd(), &rc);
            ::SendMessageA(pSite->GetSafeHwnd(), WM_SIZE, 0, MAKELPARAM(rc.Width(), rc.Height()));
            return;
        }
    }
    if (!pCommandBars)
        return;
    // The command bars' site is told of the bar and its new visibility. The removal is the last
    // step, so nothing here touches the bar after it.
    if (CWnd* pSite = pCommandBars->GetSite())
        if (pSite->GetSafeHwnd())
            ::SendMessageA(pSite->GetSafeHwnd(), 0x2855, reinterpret_cast<WPARAM>(this), bVisible);
    // The print preview's hiding is no change of the user's layout.
    if (m_bPreviewMode)
        return;
    pCommandBars->GetOptions()->bDirtyState = TRUE;
    if (!bVisible && m_bRemoveWhenHidden)
        pCommandBars->Remove(this);
}

// Resettable only when customizable and the controls differ from the snapshot taken at loading.
BOOL CXTPToolBar::IsResetable() const
{
    return IsCustomizable() && m_pControls->IsChanged();
}

// Entering preview remembers the visibility and sets m_bPreviewMode before SetVisible(FALSE), so
// SetVisible marks nothing dirty and removes nothing. Leaving shows the bar again while the mode
// is still set, for the same reason, and clears the mode only afterwards. A repeated call with the
// same mode does nothing.
void CXTPToolBar::OnSetPreviewMode(BOOL bPreview)
{
    bPreview = bPreview ? TRUE : FALSE;
    if (bPreview == m_bPreviewMode)
        return;
    if (bPreview)
    {
        m_bPreviewVisible = m_bVisible;
        m_bPreviewMode = TRUE;
        if (m_bVisible)
            SetVisible(FALSE);
        return;
    }
    if (m_bPreviewVisible)
        SetVisible(TRUE);
    m_bPreviewMode = FALSE;
}

// Only a bar without a drag context (a plain child) handles Tab itself. Focus moves to the
// parent's next tab stop, or the previous one while Shift is down (a negative GetKeyState).
// Tracking ends, and 1 reports the key as handled. Other keys go to the base.
BOOL CXTPToolBar::OnHookKeyDown(UINT nChar, LPARAM lParam)
{
    HWND hWnd = GetSafeHwnd();
    HWND hParent = hWnd ? ::GetParent(hWnd) : nullptr;
    if (nChar == VK_TAB && !m_pDragContext && hParent)
    {
        ::SetFocus(::GetNextDlgTabItem(hParent, hWnd, ::GetKeyState(VK_SHIFT) < 0));
        SetTrackingMode(FALSE);
        return 1;
    }
    return CXTPCommandBar::OnHookKeyDown(nChar, lParam);
}

// The root owner maps a floating bar to its frame. The frame counts as active when it is the
// foreground window, or when the foreground is its last active popup.
BOOL CXTPToolBar::IsTopParentActive() const
{
    HWND hWnd = GetSafeHwnd();
    HWND hTop = hWnd ? ::GetAncestor(hWnd, GA_ROOTOWNER) : nullptr;
    HWND hForeground = GetForeground();
    if (!hTop || !hForeground)
        return FALSE;
    return hForeground == hTop || hForeground == ::GetLastActivePopup(hTop);
}

// Walks from the focus window up through parents while each one has the child style, checking the
// first non-child window too. Only windows with a permanent MFC object can match, since
// FromHandlePermanent returns null for others.
BOOL CXTPToolBar::IsFocusInMiniFrame() const
{
    for (HWND h = GetKeyFocus(); h; h = (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : nullptr)
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
            return TRUE;
    }
    return FALSE;
}

// A floating bar, a bar in customize mode, and a bar clicked while a
// floating frame of the active program has the focus leave the activation
// where it is; a docked bar otherwise activates its frame as any child does.
LRESULT CXTPToolBar::OnMouseActivate(WPARAM wParam, LPARAM lParam)
{
    if (m_barPosition == xtpBarFloating || IsCustomizeMode() || (IsTopParentActive() && IsFocusInMiniFrame()))
        return MA_NOACTIVATE;
    return DefWindowProc(WM_MOUSEACTIVATE, wParam, lParam);
}

// Only a visible floating bar with a window reacts. Syncing applies when there are no command bars
// or the options ask for it. A deactivation hides the bar only when its frame is no longer active,
// so clicking into another window of the program keeps it. An activation shows it again unless the
// foreground window is hidden or minimized. Show, hide, enable and disable requests apply in every
// case.
LRESULT CXTPToolBar::OnFloatStatus(WPARAM wParam)
{
    HWND hWnd = GetSafeHwnd();
    if (m_barPosition != xtpBarFloating || !m_bVisible || !hWnd)
        return 0;
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars || pCommandBars->GetOptions()->bSyncFloatingBars)
    {
        if ((wParam & FS_DEACTIVATE) && !IsTopParentActive())
            ::ShowWindow(hWnd, SW_HIDE);
        if (wParam & FS_ACTIVATE)
        {
            HWND hForeground = GetForeground();
            if (hForeground && ::IsWindowVisible(hForeground) && !::IsIconic(hForeground))
                ::ShowWindow(hWnd, SW_SHOWNA);
        }
    }
    if (wParam & (FS_SHOW | FS_HIDE))
        ::ShowWindow(hWnd, (wParam & FS_SHOW) ? SW_SHOWNA : SW_HIDE);
    if (wParam & (FS_ENABLE | FS_DISABLE))
        ::EnableWindow(hWnd, (wParam & FS_ENABLE) != 0);
    // Non-zero only for a bar with the sync style when FS_SYNCACTIVE is asked, which in MFC's
    // float-status protocol keeps the frame's caption drawn as active.
    return (GetStyle() & kStyleSyncActive) && (wParam & FS_SYNCACTIVE);
}

// Relies on the four edge positions lying between xtpBarTop and xtpBarRight. Any other position,
// or a bar without command bars, returns FALSE.
BOOL CXTPToolBar::SetPosition(XTPBarPosition barPosition)
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars)
        return FALSE;
    if (barPosition >= xtpBarTop && barPosition <= xtpBarRight)
        return pCommandBars->DockCommandBar(this, barPosition);
    if (barPosition == xtpBarFloating)
        return pCommandBars->FloatCommandBar(this);
    return FALSE;
}

// The guard makes re-entry during a running layout return at once, because laying out the frame or
// sending WM_SIZE can lead back here. A floating bar is measured at its most recently used width
// and resized in place. Docked and plain bars are placed by the frame's layout. Redraw comes after
// the guard is cleared.
void CXTPToolBar::OnRecalcLayout()
{
    if (!GetSafeHwnd() || !m_bVisible || m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    if (m_barPosition == xtpBarFloating)
    {
        const CSize size = CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH | LM_COMMIT);
        ::SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    else if (CXTPCommandBars* pCommandBars = GetCommandBars())
    {
        pCommandBars->RecalcFrameLayout(FALSE);
    }
    else if (CWnd* pSite = GetSite())
    {
        CRect rc;
        ::GetClientRect(pSite->GetSafeHwnd(), &rc);
        ::SendMessageA(pSite->GetSafeHwnd(), WM_SIZE, 0, MAKELPARAM(rc.Width(), rc.Height()));
    }
    m_bInRecalcLayout = FALSE;
    Redraw();
}

void CXTPToolBar::Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive)
{
    CXTPCommandBar::Copy(pCommandBar, bRecursive);
    // The base copies the shared state; the toolbar fields are copied only when the source is
    // itself a toolbar.
    if (CXTPToolBar* pToolBar = dynamic_cast<CXTPToolBar*>(pCommandBar))
    {
        m_bBuiltIn = pToolBar->m_bBuiltIn;
        m_bRemoveWhenHidden = pToolBar->m_bRemoveWhenHidden;
        m_bCloseable = pToolBar->m_bCloseable;
    }
}

// A plain child toolbar takes its height from the top of the parent's
// remaining rectangle.
LRESULT CXTPToolBar::OnSizeParent(LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // Both the bar's own flag and the window style must say visible; otherwise the bar takes no
    // room.
    if (!m_bVisible || !(GetStyle() & WS_VISIBLE))
        return 0;
    DWORD dwMode = LM_HORZ | LM_HORZDOCK | LM_COMMIT;
    if (m_dwFlags & 0x40)
        dwMode |= LM_STRETCH;
    if (m_dwFlags & 0x20)
        dwMode |= LM_HIDEWRAP;
    // A pass without a deferred-position handle only measures, so the layout is not committed.
    if (!lpLayout->hDWP)
        dwMode &= ~LM_COMMIT;
    CRect rcFree(lpLayout->rect);
    CSize size = CalcDockingLayout(rcFree.Width(), dwMode);
    // The size is clipped to the free rectangle, and the bar takes that much from its top. For
    // example, with 500x400 free and a layout of 520x26, the bar gets 500x26 at the top, the
    // rectangle's top moves down 26, and the total height grows by 26.
    size.cx = std::min(size.cx, static_cast<LONG>(rcFree.Width()));
    size.cy = std::min(size.cy, static_cast<LONG>(rcFree.Height()));
    CRect rc(rcFree.left, rcFree.top, rcFree.left + size.cx, rcFree.top + size.cy);
    lpLayout->rect.top += size.cy;
    lpLayout->sizeTotal.cx = std::max(lpLayout->sizeTotal.cx, size.cx);
    lpLayout->sizeTotal.cy += size.cy;
    AfxRepositionWindow(lpLayout, GetSafeHwnd(), &rc);
    Redraw();
    return 0;
}

BOOL CXTPToolBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_SIZEPARENT:
        *pResult = OnSizeParent(lParam);
        return TRUE;
    // Swallowing WM_CLOSE keeps the system close from destroying the bar.
    case WM_CLOSE:
        *pResult = 0;
        return TRUE;
    case WM_MOUSEACTIVATE:
        *pResult = OnMouseActivate(wParam, lParam);
        return TRUE;
    // A deactivation goes to the base, while an activation is answered TRUE with no default
    // caption drawing.
    case WM_NCACTIVATE:
        if (!wParam)
            break;
        // Activation draws nothing.
        *pResult = TRUE;
        return TRUE;
    // A bar with the sync style asks for its float status at creation, so it starts shown or
    // hidden to match its frame's activation.
    case WM_NCCREATE:
        if (GetStyle() & kStyleSyncActive)
            ::SendMessageA(GetSafeHwnd(), WM_FLOATSTATUS, IsTopParentActive() ? FS_ACTIVATE : FS_DEACTIVATE, 0);
        break;
    case WM_FLOATSTATUS:
        *pResult = OnFloatStatus(wParam);
        return TRUE;
    // wParam is the window that had the focus, kept in m_hWndPreviousFocus. A plain child enters
    // tracking mode on focus, for keyboard use.
    case WM_SETFOCUS:
        m_hWndPreviousFocus = reinterpret_cast<HWND>(wParam);
        if (m_bPlainChild)
            SetTrackingMode(TRUE, TRUE, TRUE);
        break;
    // A floating bar is raised without being activated. Clicks on a visible control go to the
    // base. A click elsewhere closes open popups and, when docking is allowed, starts a drag from
    // the screen point. The short casts keep negative coordinates signed.
    case WM_LBUTTONDOWN:
    {
        if (m_barPosition == xtpBarFloating)
            ::SetWindowPos(GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CXTPControl* pControl = m_pControls->HitTest(point);
        if (pControl && pControl->IsVisible())
            break;
        GetMouseTracker()->CloseAllTrackedPopups();
        if (m_pDragContext && IsDockingAllowed())
        {
            CPoint ptScreen = point;
            ::ClientToScreen(GetSafeHwnd(), &ptScreen);
            m_pDragContext->Move(ptScreen);
        }
        *pResult = 0;
        return TRUE;
    }
    // A visible control may take the click. In customize mode, or without command bars, the base
    // handles it. Otherwise tracking and selection are cleared before the toolbars context menu
    // opens at the screen point.
    case WM_RBUTTONDOWN:
    {
        const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CXTPControl* pControl = m_pControls->HitTest(point);
        if (pControl && pControl->IsVisible() && pControl->OnRButtonDown(point))
        {
            *pResult = 0;
            return TRUE;
        }
        CXTPCommandBars* pCommandBars = GetCommandBars();
        if (!pCommandBars || pCommandBars->IsCustomizeMode())
            break;
        SetTrackingMode(FALSE);
        SetSelected(-1);
        Redraw();
        CPoint ptScreen = point;
        ::ClientToScreen(GetSafeHwnd(), &ptScreen);
        pCommandBars->ShowToolBarsContextMenu(this, ptScreen.x, ptScreen.y);
        *pResult = 0;
        return TRUE;
    }
    // A double-click on empty bar space toggles between docked and floating; it arrives only
    // because the class has CS_DBLCLKS.
    case WM_LBUTTONDBLCLK:
    {
        const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CXTPControl* pControl = m_pControls->HitTest(point);
        if (pControl && pControl->IsVisible())
            break;
        if (m_pDragContext)
            m_pDragContext->ToggleDocking();
        *pResult = 0;
        return TRUE;
    }
    case WM_NCHITTEST:
    {
        const int nHit = HitTestEdge(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        if (nHit == HTNOWHERE)
            break;
        *pResult = nHit;
        return TRUE;
    }
    // A plain child ignores non-client clicks. A sizing hit code with a drag context activates the
    // frame, raises the bar, closes popups and starts a resize from the screen point that
    // non-client messages carry.
    case WM_NCLBUTTONDOWN:
        if (m_bPlainChild)
        {
            *pResult = 0;
            return TRUE;
        }
        if (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT && m_pDragContext)
        {
            if (HWND hTop = ::GetAncestor(GetSafeHwnd(), GA_ROOTOWNER))
                ::SetActiveWindow(hTop);
            ::SetWindowPos(GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            GetMouseTracker()->CloseAllTrackedPopups();
            m_pDragContext->Resize(static_cast<int>(wParam),
                                   CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_SETCURSOR:
        if (OnGripperCursor())
        {
            *pResult = TRUE;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CXTPCommandBar::OnWndMsg(message, wParam, lParam, pResult);
}

// The point is in screen coordinates, as WM_NCHITTEST gives them. Only a floating, non-popup bar
// has resize edges, 3 pixels wide like its border. Top and bottom are tested first, so corners
// give HTTOP or HTBOTTOM. For example, with a window of (100,100,300,150), the point (101,101)
// gives HTTOP.
int CXTPToolBar::HitTestEdge(CPoint point) const
{
    if (m_barPosition != xtpBarFloating || IsPopupBar() || !GetSafeHwnd())
        return HTNOWHERE;
    CRect rc;
    ::GetWindowRect(GetSafeHwnd(), &rc);
    if (!rc.PtInRect(point))
        return HTNOWHERE;
    if (point.y < rc.top + 3)
        return HTTOP;
    if (point.y >= rc.bottom - 3)
        return HTBOTTOM;
    if (point.x < rc.left + 3)
        return HTLEFT;
    if (point.x >= rc.right - 3)
        return HTRIGHT;
    return HTNOWHERE;
}

// A docked bar that may move shows the four-way arrow over its gripper.
BOOL CXTPToolBar::OnGripperCursor() const
{
    // The gripper is the leading strip of the client rectangle: its theme border plus gripper
    // length, the same space GetBorders reserves. For example, with a left border of 2 and a
    // gripper 8 wide, a top-docked bar's strip is x 0 to 10.
    if (m_barPosition == xtpBarFloating || !GetShowGripper() || !m_pDragContext || !IsDockingAllowed())
        return FALSE;
    CPoint point;
    ::GetCursorPos(&point);
    ::ScreenToClient(GetSafeHwnd(), &point);
    CRect rcClient;
    ::GetClientRect(GetSafeHwnd(), &rcClient);
    CXTPPaintManager* pPaintManager = GetPaintManager();
    const CRect rcBorders = pPaintManager->GetCommandBarBorders(const_cast<CXTPToolBar*>(this));
    CScreenDC dc;
    const CSize szGripper = pPaintManager->DrawCommandBarGripper(dc.DC(), const_cast<CXTPToolBar*>(this), FALSE);
    CRect rcGripper = rcClient;
    if (m_barPosition == xtpBarLeft || m_barPosition == xtpBarRight)
        rcGripper.bottom = rcGripper.top + rcBorders.top + szGripper.cx;
    else
        rcGripper.right = rcGripper.left + rcBorders.left + szGripper.cx;
    if (!rcGripper.PtInRect(point))
        return FALSE;
    ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32646)));
    return TRUE;
}

// Each non-temporary original control missing from the bar, matched by id and type, is cloned back
// at its original index, clamped to the current count, and hidden by the user flag. For example,
// an original at index 5 on a bar of 3 controls is appended at 3.
void CXTPToolBar::FillButtonList(CXTPPopupBar* pPopup)
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars)
        return;
    CXTPControls* pOriginal = m_pControls->GetOriginalControls();
    // The original buttons the bar lacks come back, hidden by the user, at
    // their original places.
    if (pOriginal)
    {
        for (int i = 0; i < pOriginal->GetCount(); ++i)
        {
            CXTPControl* pSource = pOriginal->GetAt(i);
            if (pSource->GetTemporary())
                continue;
            BOOL bFound = FALSE;
            for (int j = 0; j < m_pControls->GetCount() && !bFound; ++j)
                bFound = m_pControls->GetAt(j)->GetID() == pSource->GetID() &&
                         m_pControls->GetAt(j)->GetType() == pSource->GetType();
            if (bFound)
                continue;
            if (CXTPControl* pBack = m_pControls->AddClone(pSource, std::min(i, m_pControls->GetCount())))
                pBack->SetHideFlags(xtpHideCustomize);
        }
    }
    // One item per listed control, skipping special and temporary controls, controls hidden for
    // generic, document-template or ribbon reasons, and non-customizable ones. Icons are copied
    // only for the button type range. The shortcut text is the control's own, or else the
    // accelerator manager's for its id. Manual update keeps command UI from changing the item.
    // Only controls in the original set, or any control when there is none, can be toggled. A
    // control not hidden by the user is checked.
    CXTPAcceleratorManager* pShortcuts = pCommandBars->GetShortcutManager();
    for (int i = 0; i < m_pControls->GetCount(); ++i)
    {
        CXTPControl* pControl = m_pControls->GetAt(i);
        if (pControl->GetID() == ID_EXPAND || pControl->GetID() == ID_CLOSE || pControl->GetTemporary())
            continue;
        if (pControl->GetHideFlags() & (xtpHideGeneric | xtpHideDocTemplate | xtpHideRibbon))
            continue;
        if (!pControl->IsCustomizable())
            continue;
        CXTPControl* pItem = pPopup->GetControls()->Add(new CXTPControlButtonListItem(pControl, this), 0);
        if (!pItem)
            continue;
        pItem->SetCaption(pControl->GetCaption());
        if (pControl->GetType() >= xtpControlButton && pControl->GetType() <= xtpControlSplitButtonPopup)
            pItem->SetIconId(pControl->GetIconId());
        CString strShortcut = pControl->GetShortcutText();
        if (strShortcut.IsEmpty() && pShortcuts)
            pShortcuts->FindShortcutText(static_cast<UINT>(pControl->GetID()), strShortcut);
        pItem->SetShortcutText(strShortcut);
        pItem->SetFlags(pItem->GetFlags() | xtpFlagManualUpdate);
        pItem->SetEnabled(!pOriginal || pOriginal->FindControl(pControl->GetID()) != nullptr);
        pItem->SetChecked((pControl->GetHideFlags() & xtpHideCustomize) ? 0 : 1);
    }
    // The reset item exists only for a built-in bar with a snapshot that is not removed when
    // hidden.
    if (m_bBuiltIn && pOriginal && !m_bRemoveWhenHidden)
    {
        CXTPControl* pReset = pPopup->GetControls()->Add(new CXTPControlButtonListItem(nullptr, this), 9123);
        if (pReset)
        {
            pReset->SetCaption("&Reset Toolbar");
            pReset->SetFlags(pReset->GetFlags() | xtpFlagManualUpdate);
            pReset->SetBeginGroup(TRUE);
        }
    }
}

// The format comes from the string resource of that id, or the English fallback, with the bar's
// title in place of %s. OK gives TRUE.
BOOL CXTPToolBar::ConfirmReset() const
{
    CString strFormat;
    if (!strFormat.LoadString(9173))
        strFormat = "Are you sure you want to reset the changes made to the '%s' toolbar?";
    CString strMessage;
    strMessage.Format(strFormat, static_cast<LPCTSTR>(m_strTitle));
    return AfxMessageBox(strMessage, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

// Only a built-in, customizable bar with a resource id resets. With a snapshot, the controls are
// rebuilt from it without the temporary ones, which the next layout recreates on demand. Without
// one, the resource is loaded again without icons. The site is then told, and the bar updates its
// controls and its layout.
void CXTPToolBar::ResetToolBar(BOOL bAsk)
{
    if (!m_bBuiltIn || !m_nBarID || !IsCustomizable())
        return;
    if (bAsk && !ConfirmReset())
        return;
    if (CXTPControls* pOriginal = m_pControls->GetOriginalControls())
    {
        m_pControls->RemoveAll();
        for (int i = 0; i < pOriginal->GetCount(); ++i)
            if (!pOriginal->GetAt(i)->GetTemporary())
                m_pControls->AddClone(pOriginal->GetAt(i), -1, TRUE);
    }
    else
    {
        CXTPCommandBar::LoadToolBar(m_nBarID, FALSE);
    }
    if (CWnd* pSite = GetSite())
        if (pSite->GetSafeHwnd())
            ::SendMessageA(pSite->GetSafeHwnd(), 0x2864, 0, reinterpret_cast<LPARAM>(this));
    OnIdleUpdate(TRUE, TRUE);
    OnRecalcLayout();
}

// The site may supply the popup through XTPWM_CREATECOMMANDBAR. Its popup is used only for a
// non-zero answer with a popup bar; otherwise a default one is made. The caller gets the creation
// reference.
CXTPPopupBar* CXTPToolBar::CreateExpandPopup()
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    CXTPPopupBar* pPopup = nullptr;
    CWnd* pSite = GetSite();
    if (pSite && pSite->GetSafeHwnd())
    {
        XTP_COMMANDBARS_CREATEBAR record = {};
        record.bPopup = TRUE;
        if (pSite->SendMessage(XTPWM_CREATECOMMANDBAR, 0, reinterpret_cast<LPARAM>(&record)) != 0 &&
            record.pCommandBar && record.pCommandBar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
            pPopup = static_cast<CXTPPopupBar*>(record.pCommandBar);
    }
    if (!pPopup)
        pPopup = CXTPPopupBar::CreatePopupBar(pCommandBars);
    pPopup->SetCustomizable(FALSE);
    // Without command bars the popup just lists clones of the controls whose only hide flag is
    // xtpHideWrap, made visible and without group separators.
    if (!pCommandBars)
    {
        for (int i = 0; i < GetControlCount(); ++i)
            if (GetControl(i)->GetHideFlags() == xtpHideWrap)
                if (CXTPControl* pClone = pPopup->GetControls()->AddClone(GetControl(i), -1, TRUE))
                {
                    pClone->SetHideFlags(0);
                    pClone->SetBeginGroup(FALSE);
                }
        return pPopup;
    }
    // With command bars they fill the popup. The "Add or Remove Buttons" submenu follows when the
    // options always show the expand button or customizing is available. Its separator appears
    // only when the popup has more than two controls, and the submenu's creation reference is
    // released once attached.
    pCommandBars->FillExpandPopup(this, pPopup);
    if (pCommandBars->GetOptions()->bShowExpandButtonAlways || pCommandBars->IsCustomizeAvail())
    {
        CXTPControlPopup* pAddRemove = static_cast<CXTPControlPopup*>(pPopup->GetControls()->Add(xtpControlPopup, 0));
        if (pAddRemove)
        {
            pAddRemove->SetID(9122);
            pAddRemove->SetCaption("&Add or Remove Buttons");
            pAddRemove->SetFlags(pAddRemove->GetFlags() | xtpFlagManualUpdate);
            pAddRemove->SetBeginGroup(pPopup->GetControlCount() > 2);
            CXTPPopupBar* pSubMenu = CXTPPopupBar::CreatePopupBar(pCommandBars);
            pCommandBars->FillAddRemovePopup(this, pSubMenu);
            pAddRemove->SetCommandBar(pSubMenu);
            pSubMenu->InternalRelease();
        }
    }
    return pPopup;
}
