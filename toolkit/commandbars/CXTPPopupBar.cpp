/*
 * Shows a command bar in its own topmost popup window, dropped from a control or placed at a
 * screen point, and tracks it until tracking ends and the window is destroyed. Popup runs the
 * chain: UpdateLocation sets the placement flags and the screen exclude rectangle,
 * CalcDynamicLayout hides rarely used commands and sizes the controls, CalcPopupRect fits the
 * result to a monitor and may switch to scrolling, and AnimatePopup shows it.
 * m_bHasHiddenCommands, m_bExpanded and m_bExpanding link ExpandBar, the expand button and
 * OnRecalcLayout. m_nFirstVisible, m_nEndVisible, the scroll strips and their timers are shared by
 * ScrollLayout, SetSelected and the message handler. CXTPPopupToolBar lays out like a toolbar
 * instead.
 */
#include "CXTPPopupBar.h"

#include "CArchive.h"
#include "CDC.h"
#include "CFrameWnd.h"
#include "CModuleState.h"
#include "CXTPAcceleratorManager.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControlPopup.h"
#include "CXTPControls.h"
#include "CXTPFontGuard.h"
#include "CXTPMonitorHelper.h"
#include "CXTPMouseTracker.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupShadowManager.h"
#include "CXTPSoundPlayer.h"
#include "XTPControlLayout.h"

#include <algorithm>
#include <cstdlib>
#include <windowsx.h>

// VERSIONABLE_SCHEMA lets an archive load objects stored with another schema number instead of
// failing, and 23 is the schema written.
IMPLEMENT_SERIAL(CXTPPopupBar, CXTPCommandBar, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPPopupToolBar, CXTPPopupBar, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_DYNCREATE(CXTPPopupExpandButton, CXTPControlButton)

namespace
{
const char kPopupBarClass[] = "XTPPopupBar";
// Sent to the owner site before and after a popup, with this bar in lParam.
const UINT kMsgBeforePopup = 0x285B;
const UINT kMsgAfterPopup = 0x285D;
// Timer ids are per window, so these only need to differ from one another and from the tear-off
// timer handled in OnWndMsg.
const UINT_PTR kTimerScrollDown = 5001;
const UINT_PTR kTimerScrollUp = 5002;
const UINT kScrollIntervalMs = 80;
// Height in pixels of each scroll strip, at the top and bottom of a scrolling bar.
const int kScrollStrip = 16;
const UINT_PTR kTimerExpand = 5004;
// How long the mouse must rest on the expand button before the bar expands by itself.
const UINT kExpandDelayMs = 900;
// Command id that marks the expand button among the controls; UpdateHiddenCommands does not count
// it as an ordinary visible item.
const int kExpandButtonId = 9150;

// Registers each class once per instance: a class that GetClassInfoA already finds is left as it
// is. The save-bits class asks the system to keep the screen under the window, so closing the
// popup can restore it without repainting what lay beneath.
void RegisterPopupBarClass(BOOL bSaveBits)
{
    const char* lpszClass = bSaveBits ? "XTPPopupBar" : "XTPPopupBarNoSaveBits";
    WNDCLASSA wc = {};
    if (::GetClassInfoA(AfxGetInstanceHandle(), lpszClass, &wc))
        return;
    wc.style = CS_DBLCLKS | (bSaveBits ? CS_SAVEBITS : 0);
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.lpszClassName = lpszClass;
    AfxRegisterClass(&wc);
}

// A client DC of the window (the screen's without one), released at the end.
class CLayoutDC
{
public:
    // GetDC with a null window gives the screen DC, so measuring also works before the popup
    // window exists.
    explicit CLayoutDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)) {}
    ~CLayoutDC() { ::ReleaseDC(m_hWnd, m_hDC); }
    // Copying is blocked so ReleaseDC runs only once for each DC.
    CLayoutDC(const CLayoutDC&) = delete;
    CLayoutDC& operator=(const CLayoutDC&) = delete;
    CDC* DC() const { return CDC::FromHandle(m_hDC); }

private:
    HWND m_hWnd;
    HDC m_hDC;
};
} // namespace

// Marks the bar as a popup by type and position; GetBorders and the layout paths branch on these.
CXTPPopupBar::CXTPPopupBar()
{
    m_barType = xtpBarTypePopup;
    m_barPosition = xtpBarPopup;
    m_nMRUWidth = 0;
}

CXTPPopupBar::~CXTPPopupBar()
{
    // Shadows are removed before the window goes; DestroyPopupWindow also moves hosted child
    // windows back to the site.
    GetPopupShadowManager()->RemoveShadows(this);
    if (GetSafeHwnd())
        DestroyPopupWindow();
}

CXTPPopupBar* CXTPPopupBar::CreatePopupBar(CXTPCommandBars* pCommandBars)
{
    // Binds the command bars before any layout, as layout, placement and animation read their
    // options through them.
    CXTPPopupBar* pPopupBar = new CXTPPopupBar;
    pPopupBar->SetCommandBars(pCommandBars);
    return pPopupBar;
}

CXTPCommandBar* CXTPPopupBar::GetParentCommandBar() const
{
    // The bar that holds the control this popup dropped from; null when opened with PopupAt.
    return m_pControlPopup ? m_pControlPopup->GetParent() : nullptr;
}

CXTPCommandBar* CXTPPopupBar::Clone(BOOL bRecursive)
{
    return CXTPCommandBar::Clone(bRecursive);
}

void CXTPPopupBar::Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive)
{
    // Base state first; the popup-only settings follow only when the source is itself a popup bar,
    // otherwise they stay as they were.
    CXTPCommandBar::Copy(pCommandBar, bRecursive);
    if (CXTPPopupBar* pPopup = dynamic_cast<CXTPPopupBar*>(pCommandBar))
    {
        m_bShowShadow = pPopup->m_bShowShadow;
        m_rcBorders = pPopup->m_rcBorders;
        m_bContextMenu = pPopup->m_bContextMenu;
        m_bTearOffPopup = pPopup->m_bTearOffPopup;
        m_strTearOffCaption = pPopup->m_strTearOffCaption;
        m_nTearOffID = pPopup->m_nTearOffID;
        m_nTearOffWidth = pPopup->m_nTearOffWidth;
    }
}

// Returns the expanded state from before the call, and does nothing when already expanded or when
// nothing is hidden.
BOOL CXTPPopupBar::ExpandBar()
{
    const BOOL bWasExpanded = m_bExpanded;
    if (m_bExpanded || !m_bHasHiddenCommands)
        return bWasExpanded;
    CancelToolTip();
    m_bExpanding = TRUE;
    m_bExpanded = TRUE;
    // Selection and open submenu are cleared because the controls' indices and places change in
    // the new layout.
    SetPopuped(-1);
    SetSelected(-1);
    // m_bExpanding makes OnRecalcLayout move and animate the window even when the rectangle is
    // unchanged; OnRecalcLayout returns early when not tracking, hence the reset that follows.
    OnRecalcLayout();
    m_bExpanding = FALSE;  // also when the layout did not run
    // Later popups of this tracking open expanded; the release of the click
    // that expanded is swallowed.
    GetMouseTracker()->m_bPopupState = TRUE;
    GetMouseTracker()->m_bSwallowButtonUp = TRUE;
    return bWasExpanded;
}

// With bAlwaysShowFullMenus no control is a candidate and the bar counts as expanded. Otherwise a
// candidate is a control of this bar that the command bars report hidden and that is visible apart
// from scroll and expand hiding. Example: three items, two hidden and one ordinary: the two get
// xtpHideExpand and m_bHasHiddenCommands is set; if all three are hidden, bOrdinaryVisible stays
// FALSE and all show.
void CXTPPopupBar::UpdateHiddenCommands()
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars)
        return;
    if (pCommandBars->GetOptions()->bAlwaysShowFullMenus)
    {
        for (int i = 0; i < GetControlCount(); ++i)
            GetControl(i)->SetExpandCandidate(FALSE);
        m_bExpanded = TRUE;
        return;
    }
    m_bHasHiddenCommands = FALSE;
    BOOL bOrdinaryVisible = FALSE;
    for (int i = 0; i < GetControlCount(); ++i)
    {
        CXTPControl* pControl = GetControl(i);
        // Controls held by another bar keep their candidate flag as it is and do not count as
        // ordinary.
        if (pControl->GetParent() != this)
            continue;
        // Scroll and expand hiding are ignored, so flags left by an earlier layout do not decide
        // the outcome.
        const BOOL bVisible = pControl->IsVisible(xtpHideScroll | xtpHideExpand);
        if (pCommandBars->IsControlHidden(pControl))
        {
            pControl->SetExpandCandidate(bVisible);
        }
        else
        {
            pControl->SetExpandCandidate(FALSE);
            if (bVisible && pControl->GetID() != kExpandButtonId)
                bOrdinaryVisible = TRUE;
        }
    }
    // A menu made only of rarely used commands shows them all.
    for (int i = 0; i < GetControlCount(); ++i)
    {
        CXTPControl* pControl = GetControl(i);
        // Cleared first, so hiding from before an expansion or an earlier layout does not linger.
        pControl->SetHideFlag(xtpHideExpand, FALSE);
        if (pControl->IsExpandCandidate() && !m_bExpanded && bOrdinaryVisible)
        {
            pControl->SetHideFlag(xtpHideExpand, TRUE);
            m_bHasHiddenCommands = TRUE;
        }
    }
}

// Finds the expand button, adding it only when bCreate is set, and hides it generically so the
// column layout leaves it out; PlaceExpandButton later unhides and positions it. Without hidden
// commands an existing button simply stays hidden.
CXTPControl* CXTPPopupBar::PrepareExpandButton(BOOL bCreate)
{
    CXTPControl* pButton = m_pControls->FindControl(kExpandButtonId);
    if (!pButton && bCreate)
        pButton = m_pControls->Add(new CXTPPopupExpandButton, kExpandButtonId, "", -1, TRUE);
    if (pButton)
        pButton->SetHideFlags(xtpHideGeneric);
    return pButton;
}

int CXTPPopupBar::ExpandButtonHeight()
{
    CLayoutDC dc(GetSafeHwnd());
    // Measured only: bDraw is FALSE, so the theme returns the size without painting.
    return GetPaintManager()->DrawSpecialControl(dc.DC(), xtpButtonExpandMenu, nullptr, this, FALSE, nullptr).cy;
}

// The bottom border passed in already includes the button's height, so the button fills that
// reserve. Example: height 200, border 3 plus button 12 gives a bottom of 15; the button spans 185
// to 197, leaving the 3-pixel border under it.
void CXTPPopupBar::PlaceExpandButton(int nWidth, int nHeight, const CRect& rcBorders)
{
    CXTPControl* pButton = m_pControls->FindControl(kExpandButtonId);
    if (!pButton)
        return;
    pButton->SetHideFlags(0);
    const int nBottom = nHeight - rcBorders.bottom + ExpandButtonHeight();
    pButton->SetRect(CRect(rcBorders.left, nHeight - rcBorders.bottom, nWidth - rcBorders.right, nBottom));
}

BOOL CXTPPopupBar::IsVisible() const
{
    return GetSafeHwnd() && ::IsWindowVisible(GetSafeHwnd());
}

void CXTPPopupBar::DelayRedraw()
{
    // Redraws at once through Redraw.
    Redraw(nullptr, TRUE);
}

void CXTPPopupBar::DelayLayout()
{
    // Selection and open submenu are cleared before the layout because indices and rectangles may
    // change.
    m_nSelected = -1;
    m_nPopuped = -1;
    OnRecalcLayout();
}

CRect CXTPPopupBar::GetBorders() const
{
    // Popup toolbars (normal type) use their own m_rcBorders; popup menus take the theme's
    // borders.
    if (m_barType == xtpBarTypeNormal)
        return m_rcBorders;
    return GetPaintManager()->GetCommandBarBorders(const_cast<CXTPPopupBar*>(this));
}

// The popup menu's layout: the list controls expand, then the items stack
// in columns inside the theme's borders.
CSize CXTPPopupBar::CalcDynamicLayout(int nLength, DWORD)
{
    // Guards OnRecalcLayout against re-entering while controls are being prepared and sized.
    m_bInLayout = TRUE;
    CLayoutDC dc(GetSafeHwnd());
    CXTPPaintManager* pPaintManager = GetPaintManager();
    CXTPFontGuard font(dc.DC(), pPaintManager->GetCommandBarFont(this));
    // Length 0 is the full pass from Popup and OnRecalcLayout; CalcPopupRect passes the work-area
    // height to refit without rebuilding hidden commands and shortcuts.
    if (nLength == 0)
    {
        for (int i = 0; i < GetControlCount(); ++i)
            GetControl(i)->PrepareLayout(0);
        UpdateHiddenCommands();
        UpdateShortcuts();
    }
    CRect rcBorders = GetBorders();
    // The tear-off strip sits above the controls.
    rcBorders.top += TearOffGripperHeight();
    // The expand button takes a strip below the other controls.
    PrepareExpandButton(m_bHasHiddenCommands);
    // The button's strip is added to the bottom border so CalcPopupSize leaves room for it.
    if (m_bHasHiddenCommands)
        rcBorders.bottom += ExpandButtonHeight();
    const CSize size = m_pControls->CalcPopupSize(dc.DC(), nLength, rcBorders);
    if (m_bHasHiddenCommands)
        PlaceExpandButton(size.cx, size.cy, rcBorders);
    PlaceTearOffRect(size.cx, rcBorders);
    m_bInLayout = FALSE;
    return size;
}

void CXTPPopupBar::UpdateLocation()
{
    // With no control (PopupAt), the point and exclude rectangle set by PopupAt stay as they are.
    CXTPControlPopup* pControl = m_pControlPopup;
    if (!pControl)
        return;
    CXTPCommandBars* pCommandBars = GetCommandBars();
    const BOOL bRTL = pCommandBars && pCommandBars->IsLayoutRTL();
    // Starts leftward when the control asks for it or the command bars are right-to-left.
    m_nPopupFlags = ((pControl->GetFlags() & xtpFlagLeftPopup) || bRTL) ? XTPPopupPlacement::flagLeft : 0;
    CXTPCommandBar* pParent = GetParentCommandBar();
    if (!pParent)
        return;
    const XTPBarPosition position = pParent->GetPosition();
    // A popup parent carrying this flag drops the bar below the control rather than beside it.
    if ((pParent->GetFlags() & 0x200000) && position == xtpBarPopup)
    {
        m_nPopupFlags |= XTPPopupPlacement::flagDropDown;
    }
    else if (position == xtpBarRight)
    {
        // A bar docked on the right opens its popups to the left, replacing the flags set above.
        m_nPopupFlags = XTPPopupPlacement::flagLeft;
    }
    else if (position == xtpBarLeft || position == xtpBarPopup ||
             (position == xtpBarFloating && pParent->GetType() == xtpBarTypePopup))
    {
        // A submenu follows its parent popup: once a chain opens leftward, its deeper levels open
        // leftward too.
        CXTPPopupBar* pParentPopup = dynamic_cast<CXTPPopupBar*>(pParent);
        if (pParentPopup && (pParentPopup->m_nPopupFlags & XTPPopupPlacement::flagLeft))
            m_nPopupFlags = XTPPopupPlacement::flagLeft;
    }
    else
    {
        // Top, bottom and floating toolbars drop the popup down below the control.
        m_nPopupFlags |= XTPPopupPlacement::flagDropDown;
    }
    m_rcExclude = pControl->GetRect();
    // A combo box on a non-popup bar drops down with its rectangle left unadjusted.
    if (pControl->GetType() == xtpControlComboBox && pParent->GetType() != xtpBarTypePopup)
    {
        m_nPopupFlags |= XTPPopupPlacement::flagDropDown;
    }
    else
    {
        // Vertical means the parent stacks its controls in a column, so the popup goes beside the
        // control.
        const BOOL bVertical = position == xtpBarLeft || position == xtpBarRight || position == xtpBarPopup ||
                               (pParent->GetType() == xtpBarTypePopup && position == xtpBarFloating);
        AdjustExcludeRect(m_rcExclude, bVertical);
    }
    if (pParent->GetSafeHwnd())
        ::MapWindowPoints(pParent->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&m_rcExclude), 2);
    // Dropdown anchors at the control's bottom-left, otherwise at its top-right.
    m_ptPopup = (m_nPopupFlags & XTPPopupPlacement::flagDropDown) ? CPoint(m_rcExclude.left, m_rcExclude.bottom)
                                                                 : CPoint(m_rcExclude.right, m_rcExclude.top);
}

void CXTPPopupBar::AdjustExcludeRect(CRect& rc, BOOL bVertical)
{
    // Without a control the rectangle is left unchanged.
    if (m_pControlPopup)
        m_pControlPopup->AdjustExcludeRect(rc, bVertical);
}

CRect CXTPPopupBar::CalcPopupRect(CSize size)
{
    CXTPMonitorHelper* pMonitors = GetMonitorHelper();
    XTPPopupPlacement placement;
    // The monitor is chosen by the exclude rectangle, or by the point when there is none (PopupAt
    // without a rectangle).
    if (m_rcExclude.IsRectEmpty())
    {
        placement.rcWork = pMonitors->GetWorkRect(m_ptPopup);
        placement.rcMonitor = pMonitors->GetMonitorRect(m_ptPopup);
    }
    else
    {
        placement.rcWork = pMonitors->GetWorkRect(&m_rcExclude);
        placement.rcMonitor = pMonitors->GetMonitorRect(&m_rcExclude);
    }
    placement.rcExclude = m_rcExclude;
    placement.rcExcludeBeside = m_rcExclude;
    if (m_pControlPopup && GetParentCommandBar())
    {
        CXTPCommandBar* pParent = GetParentCommandBar();
        CRect rcBeside = m_pControlPopup->GetRect();
        // Besides the placement exclude, the control's rectangle adjusted as in a vertical bar is
        // passed in screen coordinates.
        AdjustExcludeRect(rcBeside, TRUE);
        if (pParent->GetSafeHwnd())
            ::MapWindowPoints(pParent->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcBeside), 2);
        placement.rcExcludeBeside = rcBeside;
    }
    placement.ptPopup = m_ptPopup;
    placement.nFlags = m_nPopupFlags;
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // bNoPopupScrolling is passed as bCover.
    placement.bCover = pCommandBars && pCommandBars->GetOptions()->bNoPopupScrolling;
    CRect rc = XTPCalcPopupRect(placement, size);
    // Only popup menus relayout against the work-area height; the rectangle keeps its top-left
    // corner and takes the new size.
    if (placement.bRelayout && m_barType == xtpBarTypePopup)
    {
        const CSize szCovering = CalcDynamicLayout(placement.rcWork.Height(), 0);
        rc = CRect(rc.TopLeft(), szCovering);
    }
    // The placement may have changed the exclude rectangle, flags and point; they are kept for the
    // next layout and for the shadows.
    m_rcExclude = placement.rcExclude;
    m_nPopupFlags = placement.nFlags;
    m_ptPopup = placement.ptPopup;
    m_bScrolling = placement.bScroll && m_barType == xtpBarTypePopup;
    if (m_bScrolling)
    {
        // Scrolling always starts from the first control, laid out from the top to the rectangle's
        // size.
        m_nFirstVisible = 0;
        const CSize szWindow = rc.Size();
        ScrollLayout(&szWindow, FALSE, FALSE);
    }
    else
    {
        // Empty strips make DrawCommandBar and the mouse handling skip them.
        m_rcScrollUp.SetRectEmpty();
        m_rcScrollDown.SetRectEmpty();
    }
    return rc;
}

BOOL CXTPPopupBar::CreatePopupWindow()
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // Without command bars the save-bits class is used.
    const BOOL bSaveBits = !pCommandBars || pCommandBars->GetOptions()->bUseSystemSaveBitsStyle;
    RegisterPopupBarClass(bSaveBits);
    const DWORD dwExStyle = WS_EX_TOOLWINDOW | (pCommandBars && pCommandBars->IsLayoutRTL() ? WS_EX_LAYOUTRTL : 0);
    CWnd* pSite = GetSite();
    // The window starts empty at 0,0; Popup gives it its place. The 0x100 style bit is the one
    // WM_FLOATSTATUS tests in OnWndMsg.
    return CreateEx(dwExStyle, bSaveBits ? "XTPPopupBar" : "XTPPopupBarNoSaveBits", m_strTitle,
                    WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x100, CRect(0, 0, 0, 0), pSite, 0);
}

// Windows that controls host outlive the popup: they go back to the site.
void CXTPPopupBar::DestroyPopupWindow()
{
    HWND hWnd = GetSafeHwnd();
    if (!hWnd)
        return;
    // Zeroed ids let OnScrollMouseMove start the timers again when the bar reopens.
    m_nScrollUpTimer = 0;  // the window's timers end with it
    m_nScrollDownTimer = 0;
    m_nTearOffTimer = 0;
    m_bTearOffHot = FALSE;
    CWnd* pSite = GetSite();
    HWND hChild = ::GetWindow(hWnd, GW_CHILD);
    while (hChild)
    {
        // The next sibling is taken before SetParent, since a reparented child would lead
        // GetWindow into the site's children.
        HWND hNext = ::GetWindow(hChild, GW_HWNDNEXT);
        ::ShowWindow(hChild, SW_HIDE);
        ::SetParent(hChild, pSite ? pSite->GetSafeHwnd() : nullptr);
        hChild = hNext;
    }
    DestroyWindow();
}

// Kinds 2 to 4 follow the header's unfold, slide and fade; 5 lies outside that range, so callers
// skip the animation. It is returned without command bars or when the window hosts child windows.
int CXTPPopupBar::GetAnimationType() const
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars || (GetSafeHwnd() && ::GetWindow(GetSafeHwnd(), GW_CHILD)))
        return 5;
    switch (pCommandBars->GetOptions()->nAnimationType)
    {
    // Option 0 follows the system menu settings: no animation when turned off, fade when fading is
    // on, else slide.
    case 0:
    {
        BOOL bAnimation = FALSE;
        ::SystemParametersInfoA(SPI_GETMENUANIMATION, 0, &bAnimation, 0);
        if (!bAnimation)
            return 5;
        BOOL bFade = FALSE;
        ::SystemParametersInfoA(SPI_GETMENUFADE, 0, &bFade, 0);
        return bFade ? 4 : 3;
    }
    case 1:
    {
        // Option 1 picks fade, slide or unfold at random for each popup.
        static const int kinds[] = {4, 3, 2};
        return kinds[std::rand() % 3];
    }
    default:
        // Any other option is returned as it stands.
        return pCommandBars->GetOptions()->nAnimationType;
    }
}

void CXTPPopupBar::AnimatePopup()
{
    CXTPPaintManager* pPaintManager = GetPaintManager();
    CXTPCommandBar* pParent = GetParentCommandBar();
    // Animation needs the parent (if any) to be tracked by the mouse, no customize mode and no
    // hosted child windows.
    const BOOL bMayAnimate = (!pParent || pParent->IsTrackedByMouse()) && !IsCustomizeMode() &&
                             !::GetWindow(GetSafeHwnd(), GW_CHILD);
    const int nKind = bMayAnimate ? GetAnimationType() : 5;
    if (nKind >= 2 && nKind <= 4)
    {
        // What lies under the bar is drawn first, so that the screen copied
        // below shows the parent control in its open state.
        if (m_pControlPopup && pParent)
        {
            // The parent and site are painted before the screen copy, so the background shows the
            // parent control in its open state.
            m_pControlPopup->RedrawParent(TRUE);
            ::UpdateWindow(pParent->GetSafeHwnd());
        }
        if (CWnd* pSite = GetSite())
            ::UpdateWindow(pSite->GetSafeHwnd());
        CRect rcClient;
        ::GetClientRect(GetSafeHwnd(), &rcClient);
        HDC hWindowDC = ::GetDC(GetSafeHwnd());
        HDC hMemDC = ::CreateCompatibleDC(hWindowDC);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hWindowDC, rcClient.Width(), rcClient.Height());
        HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
        // The finished bar is drawn off screen; the theme animates it from this memory DC into the
        // window.
        DrawCommandBar(CDC::FromHandle(hMemDC), rcClient);
        // The animation starts from the screen the bar covers.
        CPoint ptScreen(0, 0);
        ::ClientToScreen(GetSafeHwnd(), &ptScreen);
        HDC hScreenDC = ::GetDC(nullptr);
        ::BitBlt(hWindowDC, 0, 0, rcClient.Width(), rcClient.Height(), hScreenDC, ptScreen.x, ptScreen.y, SRCCOPY);
        ::ReleaseDC(nullptr, hScreenDC);
        pPaintManager->PreparePopupBar(this);
        pPaintManager->AnimatePopupBar(CDC::FromHandle(hWindowDC), CDC::FromHandle(hMemDC), rcClient, nKind);
        ::SelectObject(hMemDC, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hMemDC);
        ::ReleaseDC(GetSafeHwnd(), hWindowDC);
    }
    else
    {
        // PreparePopupBar runs on both paths, before the bar is shown.
        pPaintManager->PreparePopupBar(this);
    }
    if (pParent)
        pParent->SetTrackedByMouse(FALSE);
}

BOOL CXTPPopupBar::Popup(CXTPControl* pControlPopup, BOOL bSelectFirst)
{
    // Null when the control is not a popup control, as with PopupAt.
    m_pControlPopup = dynamic_cast<CXTPControlPopup*>(pControlPopup);
    // Fails only when the window cannot be created; an existing window is reused.
    if (!GetSafeHwnd() && !CreatePopupWindow())
        return FALSE;
    CancelToolTip();
    // Redraw stays locked until the end; the idle redraw flag set before unlocking paints the bar
    // once.
    LockRedraw();
    CWnd* pOwner = GetOwnerSite();
    if (pOwner && pOwner->GetSafeHwnd())
        ::SendMessageA(pOwner->GetSafeHwnd(), kMsgBeforePopup, 0, reinterpret_cast<LPARAM>(this));
    m_bHasHiddenCommands = FALSE;
    // A bar opens expanded in customize mode, or when ExpandBar has set the tracker's popup state
    // earlier in this tracking.
    m_bExpanded = IsCustomizeMode() || GetMouseTracker()->m_bPopupState;

    UpdateLocation();
    const CSize size = CalcDynamicLayout(0, 0);
    const CRect rc = CalcPopupRect(size);
    // HWND_TOPMOST is applied on the first show only; a visible bar keeps its z-order.
    const BOOL bShown = ::IsWindowVisible(GetSafeHwnd());
    ::SetWindowPos(GetSafeHwnd(), bShown ? nullptr : HWND_TOPMOST, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER | (bShown ? SWP_NOZORDER : 0));
    CXTPCommandBar* pParent = GetParentCommandBar();
    // The parent window vanished while the bar was being placed, so the popup is torn down and
    // FALSE returned.
    if (m_pControlPopup && pParent && !pParent->GetSafeHwnd())
    {
        UnlockRedraw();
        DestroyPopupWindow();
        return FALSE;
    }

    // bSelectFirst also decides keyboard mode.
    SetTrackingMode(TRUE, bSelectFirst, bSelectFirst);
    // Layout has just run, so the pending idle layout is dropped.
    m_nIdleFlags &= ~xtpIdleLayout;
    if (!GetRootParent()->IsNoNotify())
        OnUpdateCmdUI();
    AnimatePopup();
    if (m_barPosition == xtpBarPopup && m_bShowShadow)
    {
        // Old shadows are removed first so that a second Popup does not stack them.
        GetPopupShadowManager()->RemoveShadows(this);
        GetPopupShadowManager()->CreateShadows(this, m_rcExclude);
    }

    GetSoundPlayer()->PlaySystemSound(CXTPSoundPlayer::soundMenuPopup);
    m_nIdleFlags |= xtpIdleRedraw;  // the bar is drawn when the lock goes
    UnlockRedraw();
    return TRUE;
}

BOOL CXTPPopupBar::PopupAt(int x, int y, LPCRECT lpExclude)
{
    // The point is in screen coordinates; UpdateLocation returns early without a control, so these
    // values reach CalcPopupRect unchanged.
    m_ptPopup = CPoint(x, y);
    m_rcExclude = lpExclude ? CRect(lpExclude) : CRect();
    return Popup(nullptr, FALSE);
}

BOOL CXTPPopupBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    // When the base refuses, nothing else happens and FALSE is returned.
    if (!CXTPCommandBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard))
        return FALSE;
    HWND hWnd = GetSafeHwnd();
    if (bMode)
    {
        NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, hWnd, OBJID_MENU, 0);
    }
    else
    {
        // Closing: accessibility event, shadows, window, the parent's open marker and the owner's
        // notice, in that order.
        NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, hWnd, OBJID_MENU, 0);
        GetPopupShadowManager()->RemoveShadows(this);
        DestroyPopupWindow();
        if (CXTPCommandBar* pParent = GetParentCommandBar())
            pParent->SetPopuped(-1);
        CWnd* pOwner = GetOwnerSite();
        if (pOwner && ::IsWindow(pOwner->GetSafeHwnd()))
            ::SendMessageA(pOwner->GetSafeHwnd(), kMsgAfterPopup, 0, reinterpret_cast<LPARAM>(this));
        // The windows below paint first.
        ::Sleep(1);
        // Cleared last because GetParentCommandBar above reads it.
        m_pControlPopup = nullptr;
    }
    // The site repaints in both modes.
    if (CWnd* pSite = GetSite())
        if (pSite->GetSafeHwnd())
            ::UpdateWindow(pSite->GetSafeHwnd());
    return TRUE;
}

void CXTPPopupBar::OnRecalcLayout()
{
    // Skips while laying out, without a window, or when not tracking.
    if (m_bInLayout || !GetSafeHwnd() || !m_bTracking)
        return;
    UpdateShortcuts();
    UpdateLocation();
    const CSize size = CalcDynamicLayout(0, 0);
    const CRect rc = CalcPopupRect(size);
    CRect rcWindow;
    ::GetWindowRect(GetSafeHwnd(), &rcWindow);
    // Same rectangle and not expanding: only a redraw is needed.
    if (!m_bExpanding && rc == rcWindow)
    {
        Redraw(nullptr, TRUE);
        return;
    }
    // Tips of this bar are made again for the new places.
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // Keyboard tips are hidden now and brought back by posting the tips timer once the bar has
    // moved.
    const BOOL bTips = pCommandBars && pCommandBars->GetKeyboardTipLevel(this) > 0;
    if (bTips)
        pCommandBars->HideKeyboardTips();
    GetPopupShadowManager()->RemoveShadows(this);
    // Only an expansion animates; an ordinary relayout just moves the window.
    const int nKind = m_bExpanding ? GetAnimationType() : 5;
    if (nKind >= 2 && nKind <= 4)
        AnimateExpansion(rc, rc.top == rcWindow.top);
    else
    {
        ::SetWindowPos(GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
        GetPaintManager()->PreparePopupBar(this);
    }
    if (m_barPosition == xtpBarPopup && m_bShowShadow)
        GetPopupShadowManager()->CreateShadows(this, m_rcExclude);
    // The control's shadow follows the bar's new size.
    if (m_pControlPopup)
        m_pControlPopup->UpdateShadow();
    Redraw(nullptr, TRUE);
    if (bTips && GetSafeHwnd())
        ::PostMessageA(GetSafeHwnd(), WM_TIMER, CXTPCommandBars::kTimerKeyboardTips, 0);
    m_bExpanding = FALSE;
}

// The expansion's animation: the screen under the new rectangle is kept,
// the window moves there without drawing and shows that screen, then the
// theme grows the hidden rows in from the bar painted off screen.
void CXTPPopupBar::AnimateExpansion(const CRect& rc, BOOL bDownward)
{
    // Taken before the window hides, so the copy still shows the bar as it stood and the resized
    // window first looks unchanged.
    HDC hScreen = ::GetDC(nullptr);
    HDC hSaved = ::CreateCompatibleDC(hScreen);
    HBITMAP hSavedBitmap = ::CreateCompatibleBitmap(hScreen, rc.Width(), rc.Height());
    HGDIOBJ hOldSaved = ::SelectObject(hSaved, hSavedBitmap);
    ::BitBlt(hSaved, 0, 0, rc.Width(), rc.Height(), hScreen, rc.left, rc.top, SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);

    ::ShowWindow(GetSafeHwnd(), SW_HIDE);
    if (CWnd* pSite = GetSite())
        if (pSite->GetSafeHwnd())
            ::UpdateWindow(pSite->GetSafeHwnd());
    ::SetWindowPos(GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOOWNERZORDER);
    CXTPPaintManager* pPaintManager = GetPaintManager();
    // The theme prepares the bar after the move and before the off-screen drawing.
    pPaintManager->PreparePopupBar(this);

    HDC hWindowDC = ::GetDC(GetSafeHwnd());
    ::BitBlt(hWindowDC, 0, 0, rc.Width(), rc.Height(), hSaved, 0, 0, SRCCOPY);
    CRect rcClient;
    ::GetClientRect(GetSafeHwnd(), &rcClient);
    HDC hBar = ::CreateCompatibleDC(hWindowDC);
    HBITMAP hBarBitmap = ::CreateCompatibleBitmap(hWindowDC, rcClient.Width(), rcClient.Height());
    HGDIOBJ hOldBar = ::SelectObject(hBar, hBarBitmap);
    DrawCommandBar(CDC::FromHandle(hBar), rcClient);
    // The theme grows the bar from the saved screen in the window to the full bar in hBar.
    pPaintManager->AnimateExpansion(this, CDC::FromHandle(hWindowDC), CDC::FromHandle(hBar), bDownward);
    ::SelectObject(hBar, hOldBar);
    ::DeleteObject(hBarBitmap);
    ::DeleteDC(hBar);
    ::ReleaseDC(GetSafeHwnd(), hWindowDC);

    ::SelectObject(hSaved, hOldSaved);
    ::DeleteObject(hSavedBitmap);
    ::DeleteDC(hSaved);
    GetSoundPlayer()->PlaySystemSound(CXTPSoundPlayer::soundMenuPopup);
}

BOOL CXTPPopupBar::OnHookKeyDown(UINT nChar, LPARAM lParam)
{
    // Ctrl+Down, or Down on the last selectable control, expands the bar.
    if (m_bHasHiddenCommands && nChar == VK_DOWN)
    {
        // Ctrl+Down expands at once.
        if (::GetKeyState(VK_CONTROL) < 0)
        {
            ExpandBar();
            return TRUE;
        }
        // GetNext wrapping to an index not past the selection means the selection is last.
        // Example: selected 7, next wraps to 0; 0 is not above 7, so the bar expands.
        if (m_nSelected != -1 && m_pControls->GetNext(m_nSelected, +1) <= m_nSelected)
        {
            ExpandBar();
            return TRUE;
        }
    }
    CXTPCommandBar* pParent = GetParentCommandBar();
    const int nCode = NavigationCode(nChar);
    // Only under a non-popup parent, unlocked and not customizing; codes 2 and 3 are the only ones
    // handed on.
    if (pParent && !pParent->IsPopupBar() && GetLockCount() == 0 && !IsCustomizeMode() && (nCode == 2 || nCode == 3))
    {
        CXTPControl* pSelected = GetControl(m_nSelected);
        const BOOL bOpensSubmenu =
            pSelected && pSelected->GetEnabled() && pSelected->IsKindOf(RUNTIME_CLASS(CXTPControlPopup));
        // Code 3 on a control that opens no enabled submenu, or code 2 with no submenu open,
        // passes the key to the parent (0 for code 3, 1 for code 2) and is reported handled.
        if ((nCode == 3 && !bOpensSubmenu) || (nCode == 2 && m_nPopuped == -1))
        {
            pParent->ProcessSpecialKey(nCode == 3 ? 0 : 1);
            return 1;
        }
    }
    return CXTPCommandBar::OnHookKeyDown(nChar, lParam);
}

// Returns the first visible default item, as an index or as its command id, or -1 when there is
// none.
int CXTPPopupBar::GetDefaultItem(BOOL bByPosition) const
{
    for (int i = 0; i < GetControlCount(); ++i)
    {
        CXTPControl* pControl = GetControl(i);
        if (pControl->IsVisible() && pControl->IsItemDefault())
            return bByPosition ? i : pControl->GetID();
    }
    return -1;
}

// Places the controls in a window of fixed height, either downward from m_nFirstVisible or upward
// to m_nEndVisible, and hides the rest with xtpHideScroll. The size comes from pSize or the
// current window. The expand-button reserve and the tear-off strip are placed after the controls.
void CXTPPopupBar::ScrollLayout(const CSize* pSize, BOOL bFromBottom, BOOL bRedraw)
{
    CSize size;
    if (pSize)
    {
        size = *pSize;
    }
    else
    {
        CRect rcWindow;
        ::GetWindowRect(GetSafeHwnd(), &rcWindow);
        size = rcWindow.Size();
    }
    const int W = size.cx;
    const int H = size.cy;
    m_rcScrollUp.SetRectEmpty();
    m_rcScrollDown.SetRectEmpty();
    CRect rcBorders = GetBorders();
    rcBorders.top += TearOffGripperHeight();
    int nSeparator = 6;
    {
        CLayoutDC dc(GetSafeHwnd());
        // The separator's height is measured once from the theme; 6 is used only if this block is
        // removed.
        nSeparator = GetPaintManager()->DrawCommandBarSeparator(dc.DC(), this, nullptr, FALSE).cy;
    }
    const int T = rcBorders.top;
    const int nExpand = m_bHasHiddenCommands ? ExpandButtonHeight() : 0;
    const int B = rcBorders.bottom + nExpand;
    PrepareExpandButton(m_bHasHiddenCommands);
    const int nCount = GetControlCount();

    if (!bFromBottom)
    {
        // A first index of 1 snaps back to 0, so the up strip never hides exactly one control.
        if (m_nFirstVisible == 1)
            m_nFirstVisible = 0;
        m_nFirstVisible = std::max(0, std::min(m_nFirstVisible, nCount));
        int y = T;
        if (m_nFirstVisible > 0)
        {
            m_rcScrollUp = CRect(rcBorders.left, T, W - rcBorders.right, T + kScrollStrip);
            y = T + kScrollStrip;
        }
        for (int i = 0; i < m_nFirstVisible; ++i)
            GetControl(i)->SetHideFlag(xtpHideScroll, TRUE);
        int nIndex = m_nFirstVisible;
        BOOL bFirstPlaced = TRUE;
        for (; nIndex < nCount; ++nIndex)
        {
            CXTPControl* pControl = GetControl(nIndex);
            pControl->SetHideFlag(xtpHideScroll, FALSE);
            if (!pControl->IsVisible())
                continue;
            int h = pControl->GetRect().Height();
            if (pControl->GetBeginGroup() && !bFirstPlaced)
                y += nSeparator;
            // Stops when the strip and bottom reserve no longer fit below. Example: H 300, B 3, h
            // 22: placing stops once y exceeds 259.
            if (H - h - y < B + kScrollStrip)
            {
                if (!bFirstPlaced)
                    break;
                // Only the first control can be squeezed to the full inner height; any later one
                // ends the loop instead.
                h = H - B - T;  // a control taller than the window is squeezed
            }
            pControl->SetRect(CRect(rcBorders.left, y, W - rcBorders.right, y + h));
            y += h;
            bFirstPlaced = FALSE;
        }
        // First unplaced index; it and everything after are hidden and the down strip is shown.
        m_nEndVisible = nIndex;
        for (int i = nIndex; i < nCount; ++i)
            GetControl(i)->SetHideFlag(xtpHideScroll, TRUE);
        if (nIndex < nCount)
            m_rcScrollDown = CRect(rcBorders.left, H - B - kScrollStrip, W - rcBorders.right, H - B);
    }
    else
    {
        // Mirror of the top case: an end of nCount - 1 becomes nCount, so the down strip never
        // hides exactly one control.
        if (m_nEndVisible == nCount - 1)
            m_nEndVisible = nCount;
        m_nEndVisible = std::max(0, std::min(m_nEndVisible, nCount));
        int y = H - B;
        if (m_nEndVisible != nCount)
        {
            m_rcScrollDown = CRect(rcBorders.left, y - kScrollStrip, W - rcBorders.right, y);
            y -= kScrollStrip;
        }
        for (int i = m_nEndVisible; i < nCount; ++i)
            GetControl(i)->SetHideFlag(xtpHideScroll, TRUE);
        int nIndex = m_nEndVisible - 1;
        for (; nIndex >= 0; --nIndex)
        {
            CXTPControl* pControl = GetControl(nIndex);
            pControl->SetHideFlag(xtpHideScroll, FALSE);
            if (!pControl->IsVisible())
                continue;
            const int h = pControl->GetRect().Height();
            // The top strip's room is kept below the top border.
            if (y - h < T + kScrollStrip)
                break;
            pControl->SetRect(CRect(rcBorders.left, y - h, W - rcBorders.right, y));
            y -= h;
            // Going upward, a group's separator goes above the control that begins it.
            if (pControl->GetBeginGroup())
                y -= nSeparator;
        }
        for (int i = nIndex; i >= 0; --i)
            GetControl(i)->SetHideFlag(xtpHideScroll, TRUE);
        // nIndex is the first control that did not fit, or -1 when all fit.
        m_nFirstVisible = nIndex + 1;
        if (nIndex >= 0)
            m_rcScrollUp = CRect(rcBorders.left, T, W - rcBorders.right, T + kScrollStrip);
    }
    if (m_bHasHiddenCommands)
    {
        CRect rcReserve = rcBorders;
        rcReserve.bottom = B;
        // The reserve's bottom is B, so the button sits right above the bottom border as in
        // CalcDynamicLayout.
        PlaceExpandButton(W, H, rcReserve);
    }
    PlaceTearOffRect(W, rcBorders);
    if (bRedraw)
        Redraw(nullptr, TRUE);
}

BOOL CXTPPopupBar::SetSelected(int nSelected, int bKeyboard)
{
    // A refused selection returns FALSE with no timer or scroll change.
    if (!CXTPCommandBar::SetSelected(nSelected, bKeyboard))
        return FALSE;
    CXTPControl* pControl = GetControl(nSelected);
    // Resting the mouse on the expand button expands the bar after a delay.
    CXTPCommandBars* pCommandBars = GetCommandBars();
    // Only a mouse selection of the expand button, with bShowFullAfterDelay set, starts the delay;
    // any other selection stops it.
    if (pControl && pControl->GetID() == kExpandButtonId && !bKeyboard)
    {
        if (pCommandBars && pCommandBars->GetOptions()->bShowFullAfterDelay)
            SetTimer(kTimerExpand, kExpandDelayMs, nullptr);
    }
    else
    {
        KillTimer(kTimerExpand);
    }
    // A control scrolled out of view is brought in: before the end it becomes the first visible,
    // else the last. Example: visible 5 to 12, selecting 14 sets the end to 15 and lays out from
    // the bottom.
    if (m_bScrolling && pControl && (pControl->GetHideFlags() & xtpHideScroll))
    {
        if (nSelected < m_nEndVisible)
        {
            m_nFirstVisible = nSelected;
            ScrollLayout(nullptr, FALSE, TRUE);
        }
        else
        {
            m_nEndVisible = nSelected + 1;
            ScrollLayout(nullptr, TRUE, TRUE);
        }
    }
    return TRUE;
}

void CXTPPopupBar::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    CXTPCommandBar::DrawCommandBar(pDC, rcClipBox);
    // The tear-off gripper is drawn over the base drawing, only with controls and a placed strip.
    if (m_bTearOffPopup && GetControlCount() > 0 && !m_rcTearOff.IsRectEmpty())
        GetPaintManager()->DrawTearOffGripper(pDC, m_rcTearOff, m_bTearOffHot, TRUE);
    if (!m_bScrolling)
        return;
    // A solid triangle 6 wide and 3 high in the middle of each shown strip.
    const COLORREF clrArrow = GetPaintManager()->GetColor(COLOR_BTNTEXT);
    const CRect* strips[] = {&m_rcScrollUp, &m_rcScrollDown};
    for (const CRect* pStrip : strips)
    {
        if (pStrip->IsRectEmpty())
            continue;
        const CPoint pt = pStrip->CenterPoint();
        const BOOL bDown = pStrip == &m_rcScrollDown;
        for (int nRow = 0; nRow < 3; ++nRow)
        {
            // Rows from top: the up arrow is 2, 4, 6 pixels wide, the down arrow 6, 4, 2, centred
            // on the strip's middle row.
            const int nHalf = bDown ? 3 - nRow : nRow + 1;
            pDC->FillSolidRect(pt.x - nHalf, pt.y - 1 + nRow, 2 * nHalf, 1, clrArrow);
        }
    }
}

// Entering a strip starts its timer and closes the open submenu; leaving it
// stops the timer.
void CXTPPopupBar::OnScrollMouseMove(CPoint point)
{
    // References let the loop update the members themselves.
    struct Strip
    {
        const CRect& rc;
        UINT_PTR& nTimer;
        UINT_PTR nID;
    } strips[] = {{m_rcScrollDown, m_nScrollDownTimer, kTimerScrollDown},
                  {m_rcScrollUp, m_nScrollUpTimer, kTimerScrollUp}};
    for (Strip& strip : strips)
    {
        const BOOL bInside = strip.rc.PtInRect(point);
        if (bInside && !strip.nTimer)
        {
            strip.nTimer = SetTimer(strip.nID, kScrollIntervalMs, nullptr);
            // Entering a strip closes any open submenu, as the controls under it are about to
            // move.
            SetPopuped(-1);
        }
        else if (!bInside && strip.nTimer)
        {
            KillTimer(strip.nID);
            strip.nTimer = 0;
        }
    }
}

// One control more at the bottom (5001) or the top (5002) per tick.
void CXTPPopupBar::OnScrollTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerScrollDown)
    {
        // The timer stops itself when scrolling has ended or the last control is already shown;
        // the zeroed id lets mouse movement restart it.
        if (!m_bScrolling || m_nEndVisible >= GetControlCount())
        {
            KillTimer(kTimerScrollDown);
            m_nScrollDownTimer = 0;
            return;
        }
        ++m_nEndVisible;
        ScrollLayout(nullptr, TRUE, TRUE);
    }
    else
    {
        // Same for the top: stops once the first control is shown.
        if (!m_bScrolling || m_nFirstVisible <= 0)
        {
            KillTimer(kTimerScrollUp);
            m_nScrollUpTimer = 0;
            return;
        }
        --m_nFirstVisible;
        ScrollLayout(nullptr, FALSE, TRUE);
    }
}

BOOL CXTPPopupBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_MOUSEMOVE:
        // The parent bar keeps the item this bar dropped from selected.
        if (GetLockCount() == 0 && m_pControlPopup)
            if (CXTPCommandBar* pParent = GetParentCommandBar())
                if (pParent->GetSelectedIndex() != m_pControlPopup->GetIndex())
                    pParent->SetSelected(m_pControlPopup->GetIndex());
        if (GetLockCount() == 0 && m_bScrolling)
            OnScrollMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        if (GetLockCount() == 0)
            OnTearOffMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case WM_LBUTTONDOWN:
        if (m_bTearOffPopup && !IsCustomizeMode() &&
            m_rcTearOff.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
        {
            ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32646)));  // IDC_SIZEALL
            CXTPMouseTracker* pTracker = GetMouseTracker();
            // The tracker is locked for the whole tear-off drag and unlocked afterwards, whatever
            // TrackTearOff returns.
            ++pTracker->m_nLock;
            m_bTearOffTracking = TRUE;
            const BOOL bGone = TrackTearOff();
            m_bTearOffTracking = FALSE;
            --pTracker->m_nLock;
            // When TrackTearOff reports the bar gone, the message is ended here without reaching
            // the base handler.
            if (bGone)
            {
                *pResult = 0;
                return TRUE;
            }
        }
        break;
    case WM_TIMER:
        if (wParam == kTimerScrollDown || wParam == kTimerScrollUp)
        {
            OnScrollTimer(wParam);
            *pResult = 0;
            return TRUE;
        }
        // The tear-off timer id.
        if (wParam == 5003)
        {
            OnTearOffTimer();
            *pResult = 0;
            return TRUE;
        }
        if (wParam == kTimerExpand)
        {
            // One shot: the bar expands only if the expand button is still selected when the delay
            // ends.
            KillTimer(kTimerExpand);
            CXTPControl* pSelected = GetControl(m_nSelected);
            if (pSelected && pSelected->GetID() == kExpandButtonId)
                pSelected->OnExecute();
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_FLOATSTATUS:
        *pResult = (GetStyle() & 0x100) && (wParam & FS_SYNCACTIVE);
        return TRUE;
    default:
        break;
    }
    return CXTPCommandBar::OnWndMsg(message, wParam, lParam, pResult);
}

CXTPPopupExpandButton::CXTPPopupExpandButton()
{
    // A plain button; the flag bits are set as they stand.
    m_controlType = xtpControlButton;
    m_dwFlags = 0x5A;
}

void CXTPPopupExpandButton::Draw(CDC* pDC)
{
    // Drawn as the theme's expand-menu special control; nothing is drawn without a parent.
    if (m_pParent)
        m_pParent->GetPaintManager()->DrawSpecialControl(pDC, xtpButtonExpandMenu, this, m_pParent, TRUE, nullptr);
}

void CXTPPopupExpandButton::OnExecute()
{
    // Expands only when its parent is a popup bar.
    if (CXTPPopupBar* pBar = dynamic_cast<CXTPPopupBar*>(m_pParent))
        pBar->ExpandBar();
}

void CXTPPopupExpandButton::OnClick(BOOL, CPoint)
{
    // A disabled button ignores clicks.
    if (GetEnabled())
        OnExecute();
}

CXTPPopupToolBar::CXTPPopupToolBar()
{
    // Normal type makes GetBorders use m_rcBorders instead of the theme's borders.
    m_barType = xtpBarTypeNormal;
}

CXTPPopupToolBar* CXTPPopupToolBar::CreatePopupToolBar(CXTPCommandBars* pCommandBars)
{
    CXTPPopupToolBar* pBar = new CXTPPopupToolBar;
    pBar->SetCommandBars(pCommandBars);
    return pBar;
}

// A popup toolbar lays its controls out as a toolbar at its width.
CSize CXTPPopupToolBar::CalcDynamicLayout(int, DWORD)
{
    // The requested length is ignored; the width comes from m_nMRUWidth.
    m_bInLayout = TRUE;
    CLayoutDC dc(GetSafeHwnd());
    CXTPFontGuard font(dc.DC(), GetPaintManager()->GetCommandBarFont(this));
    UpdateShortcuts();
    CRect rcBorders = GetBorders();
    rcBorders.top += TearOffGripperHeight();
    // Laid out horizontally and committed, with no hidden commands or expand button, unlike popup
    // menus.
    const CSize size = m_pControls->CalcDynamicSize(dc.DC(), m_nMRUWidth, LM_HORZ | LM_COMMIT | LM_POPUP, rcBorders);
    PlaceTearOffRect(size.cx, rcBorders);
    m_bInLayout = FALSE;
    return size;
}
