/*
 * Implements the ribbon command bar and the controls it builds for itself: two control collections
 * kept in step, the quick-access customize and more buttons, the two group-scroll buttons, the
 * button that stands for a group, and the tab strip. A control put on the quick-access bar is held
 * by both the quick-access collection and the ribbon's own collection; before either collection
 * removes it, TakeNumbering numbers it as that collection's. Sizing runs through
 * CalcDockingLayout, which computes the bar height and, on commit, LayoutRibbon places the
 * caption, system button, tab-row controls, quick-access controls, tab strip, groups of the
 * selected tab and tab-group headers in that order. DrawCommandBar paints from the rectangles that
 * layout leaves. A tab change goes through CXTPRibbonControlTab::SetSelectedItem, which lets the
 * owner veto it, updates which groups show, lays out and redraws once, then notifies.
 */
#include "CXTPRibbonBar.h"

#include "CArchive.h"
#include "CException.h"
#include "CXTPAcceleratorManager.h"
#include "CXTPCommandBarList.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPDockBar.h"
#include "CXTPDwmApi.h"
#include "CXTPImageManager.h"
#include "CXTPMouseTracker.h"
#include "CXTPPropExchange.h"
#include "CXTPRibbonBarFrameHelper.h"
#include "CXTPRibbonCommandGroup.h"
#include "CXTPRibbonPopups.h"
#include "CXTPRibbonSkinTheme.h"
#include "CXTPRibbonSystemButton.h"
#include "CXTPTabPaintManager.h"
#include "CXTPToolTipController.h"
#include "XTPControlLayout.h"
#include "XTPRibbonLayout.h"

#include <algorithm>

// The four serial classes share schema 23 with VERSIONABLE_SCHEMA, so an archive written with an
// older schema still loads; DoPropExchange reads the Minimized flag only when the stored schema is
// above 18.
IMPLEMENT_DYNCREATE(CXTPRibbonControls, CXTPControls)
IMPLEMENT_SERIAL(CXTPRibbonBarControlQuickAccessPopup, CXTPControlPopup, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPRibbonGroupControlPopup, CXTPControlPopup, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPRibbonControlTab, CXTPControl, VERSIONABLE_SCHEMA | 23)
IMPLEMENT_SERIAL(CXTPRibbonBar, CXTPMenuBar, VERSIONABLE_SCHEMA | 23)

namespace
{
// dynamic_cast yields null both for a null bar and for a bar of another type, so every caller
// tests the result before use.
CXTPRibbonBar* RibbonOf(CXTPCommandBar* pBar)
{
    return dynamic_cast<CXTPRibbonBar*>(pBar);
}

// The flags word of the scroll buttons (decimal 18).
constexpr DWORD kScrollButtonFlags = 18;
}  // namespace

// A control lives in two collections but records one of them as its own
// (its collection, index and parent); a collection removes only its own.
// Before one removes, the control is numbered as that collection's.
namespace
{
// Calls the base OnChanged by qualified name, which skips an override such as the quick-access one
// that would insert the control into the ribbon again. Any control of the collection serves as the
// argument, so the first is passed; an empty collection is left alone.
void TakeNumbering(CXTPControls* pControls)
{
    if (pControls->GetCount() > 0)
        pControls->CXTPControls::OnChanged(pControls->GetAt(0));
}

// Linear scan by pointer identity, so a clone with the same ID does not count as contained.
BOOL Contains(const CXTPControls* pControls, const CXTPControl* pControl)
{
    for (int i = 0; i < pControls->GetCount(); ++i)
    {
        if (pControls->GetAt(i) == pControl)
            return TRUE;
    }
    return FALSE;
}
}  // namespace

// CXTPRibbonControls

void CXTPRibbonControls::OnControlRemoved(CXTPControl* pControl)
{
    // A control inside a command group is taken out of the group before the base bookkeeping runs.
    // The extra reference keeps it alive through both steps, and the release at the end may be the
    // last one.
    if (CXTPRibbonCommandGroup* pGroup = CXTPRibbonCommandGroup::FromControl(pControl))
    {
        pControl->InternalAddRef();
        pGroup->RemoveControl(pControl);
        CXTPControls::OnControlRemoved(pControl);
        pControl->InternalRelease();
        return;
    }
    // Outside a ribbon pRibbon is null and only the base removal runs.
    CXTPRibbonBar* pRibbon = RibbonOf(GetParent());
    // Cleared so the ribbon keeps no pointer to a control that is leaving; SetSystemButton then
    // finds nothing to remove.
    if (pRibbon && pRibbon->m_pSystemButton == pControl)
        pRibbon->m_pSystemButton = nullptr;
    // A quick-access control leaves both collections: it is renumbered as a quick-access control
    // first so that collection's Remove accepts it as its own.
    CXTPControls* pQuickAccess = pRibbon ? pRibbon->GetQuickAccessControls() : nullptr;
    if (pQuickAccess && Contains(pQuickAccess, pControl))
    {
        TakeNumbering(pQuickAccess);
        pQuickAccess->Remove(pControl);
    }
    // The base step runs last, after both memberships are undone.
    CXTPControls::OnControlRemoved(pControl);
}

// Decides which controls survive a RemoveAll of the ribbon's controls: the tab strip, the
// customize and more buttons and both scroll buttons made by the ribbon's constructor, and for a
// group control the group's popup button and option control. Outside a ribbon nothing is kept.
BOOL CXTPRibbonControls::KeepOnRemoveAll(CXTPControl* pControl) const
{
    CXTPRibbonBar* pRibbon = RibbonOf(GetParent());
    if (!pRibbon)
        return FALSE;
    if (CXTPRibbonCommandGroup* pGroup = CXTPRibbonCommandGroup::FromControl(pControl))
        return pGroup->GetControlGroupPopup() == pControl || pGroup->GetControlOption() == pControl;
    return pControl == pRibbon->GetControlTab() || pControl == pRibbon->GetCustomizeButton() ||
           pControl == pRibbon->GetMoreButton() || pControl == pRibbon->GetScrollButton(TRUE) ||
           pControl == pRibbon->GetScrollButton(FALSE);
}

// CXTPRibbonQuickAccessControls

void CXTPRibbonQuickAccessControls::Remove(CXTPControl* pControl)
{
    // A control that is not a member is ignored without renumbering, so removing it twice does
    // nothing the second time.
    if (!Contains(this, pControl))
        return;
    // Renumbering first makes the control count as this collection's, which the base Remove needs.
    TakeNumbering(this);
    CXTPControls::Remove(pControl);
}

// Runs when a control joins the quick-access collection and mirrors it into the ribbon's
// collection; with no ribbon parent or no control nothing happens.
void CXTPRibbonQuickAccessControls::OnChanged(CXTPControl* pControl)
{
    CXTPRibbonBar* pRibbon = RibbonOf(GetParent());
    if (!pRibbon || !pControl)
        return;
    // The control gets one more reference as it enters a second collection.
    pControl->InternalAddRef();
    // The quick-access controls head the ribbon's, after the system button.
    pRibbon->GetControls()->InsertAt(pControl, pRibbon->GetSystemButton() ? GetCount() : GetCount() - 1);
    // The command state is refreshed so the new button shows its enabled and checked state at
    // once; the layout is only scheduled.
    pRibbon->OnUpdateCmdUI();
    pRibbon->DelayLayout();
}

void CXTPRibbonQuickAccessControls::OnControlRemoved(CXTPControl* pControl)
{
    // The base step runs first so this collection has finished with the control before the
    // ribbon's collection is touched.
    CXTPControls::OnControlRemoved(pControl);
    CXTPRibbonBar* pRibbon = RibbonOf(GetParent());
    if (!pRibbon)
        return;
    CXTPControls* pControls = pRibbon->GetControls();
    // The rest of the quick-access controls are numbered as the ribbon's
    // again; the removed one goes from the ribbon too when still there.
    TakeNumbering(pControls);
    // The membership test keeps a control already taken from the ribbon by
    // CXTPRibbonControls::OnControlRemoved from being removed a second time.
    if (Contains(pControls, pControl))
        pControls->Remove(pControl);
    // Only scheduled; the removed button's space is given back on the next layout.
    pRibbon->DelayLayout();
}

// CXTPRibbonBarControlQuickAccessPopup

CXTPRibbonBarControlQuickAccessPopup::CXTPRibbonBarControlQuickAccessPopup()
{
    m_dwFlags = 0x18;
}

// Width is 13/22 of the row height: the fallback height 22 gives 13 x 22, and a theme row height
// of 33 gives 429 / 22 = 19, so 19 x 33.
CSize CXTPRibbonBarControlQuickAccessPopup::GetSize(CDC*)
{
    CXTPRibbonSkinTheme* pTheme = dynamic_cast<CXTPRibbonSkinTheme*>(GetPaintManager());
    const int h = pTheme ? pTheme->m_nControlRowHeight : 22;
    return CSize(h * 13 / 22, h);
}

// Without a ribbon theme nothing is drawn; the control ID chooses between the more and the
// customize glyph.
void CXTPRibbonBarControlQuickAccessPopup::Draw(CDC* pDC)
{
    CXTPRibbonSkinTheme* pTheme = dynamic_cast<CXTPRibbonSkinTheme*>(GetPaintManager());
    if (!pTheme)
        return;
    if (GetID() == XTP_ID_RIBBONCONTROLQUICKACCESSMORE)
        pTheme->DrawQuickAccessMoreButton(pDC, this);
    else
        pTheme->DrawQuickAccessCustomizeButton(pDC, this);
}

// Clone builds an empty button and lets Copy carry the state, with bRecursive passed through.
CXTPControl* CXTPRibbonBarControlQuickAccessPopup::Clone(BOOL bRecursive)
{
    CXTPRibbonBarControlQuickAccessPopup* pClone = new CXTPRibbonBarControlQuickAccessPopup();
    pClone->Copy(this, bRecursive);
    return pClone;
}

// CXTPRibbonScrollButton

CXTPRibbonScrollButton::CXTPRibbonScrollButton(BOOL bLeft) : m_bLeft(bLeft)
{
    // A plain button type; its press is caught by CXTPRibbonBar::OnWndMsg before the normal button
    // handling and drives the repeat-scroll loop.
    m_dwFlags = kScrollButtonFlags;
    m_controlType = xtpControlButton;
}

// The direction stored at construction tells the theme which arrow to paint; no theme, no drawing.
void CXTPRibbonScrollButton::Draw(CDC* pDC)
{
    if (CXTPRibbonSkinTheme* pTheme = dynamic_cast<CXTPRibbonSkinTheme*>(GetPaintManager()))
        pTheme->DrawRibbonScrollButton(pDC, this, m_bLeft);
}

// Each button is 13 pixels wide and sticks out one pixel beyond the groups area: for groups
// spanning 0 to 800 the left button covers -1 to 12 and the right one 788 to 801. The rectangles
// are set even for hidden buttons; only the hide flag decides whether they show.
void ShowScrollButtons(CXTPControl* pLeft, CXTPControl* pRight, const CRect& rcGroups,
                       BOOL bLeft, BOOL bRight)
{
    pLeft->SetHideFlag(xtpRibbonHideScroll, !bLeft);
    pRight->SetHideFlag(xtpRibbonHideScroll, !bRight);
    pLeft->SetRect(CRect(rcGroups.left - 1, rcGroups.top, rcGroups.left + 12, rcGroups.bottom));
    pRight->SetRect(CRect(rcGroups.right - 12, rcGroups.top, rcGroups.right + 1, rcGroups.bottom));
}

// CXTPRibbonGroupControlPopup

CXTPRibbonGroupControlPopup::CXTPRibbonGroupControlPopup(CXTPRibbonCommandGroup* pGroup)
{
    m_dwFlags = 8;
    // Typed as a button with a popup, so opening it goes through SetPopup.
    m_controlType = xtpControlButtonPopup;
    // Takes a reference on the group through SetSourceGroup; a null group is allowed.
    SetSourceGroup(pGroup);
    // A popup bar without command bars until the button opens.
    CXTPPopupBar* pDefault = new CXTPPopupBar();
    // The placeholder is swapped for a real popup on each open.
    SetCommandBar(pDefault);
    // Released right after SetCommandBar, as SetPopup does with each new popup, leaving the
    // control's reference as the one that keeps the bar.
    pDefault->InternalRelease();
}

// A button restored from a stored layout knows only its ID. When the menu bar is a ribbon it is
// rebound to the ribbon group with that ID; otherwise, or when no group matches, the current
// source group stays.
void CXTPRibbonGroupControlPopup::RestoreCommandBars(void*)
{
    CXTPCommandBars* pBars = GetCommandBars();
    CXTPMenuBar* pMenuBar = pBars ? pBars->GetMenuBar() : nullptr;
    if (pMenuBar && pMenuBar->IsRibbonBar())
    {
        if (CXTPRibbonCommandGroup* pGroup = static_cast<CXTPRibbonBar*>(pMenuBar)->FindGroup(GetID()))
            SetSourceGroup(pGroup);
    }
}

// Each opening builds a fresh popup: a group popup toolbar showing the source group, or an empty
// popup bar when the group is gone or was removed. Closing ends tracking of the current popup.
BOOL CXTPRibbonGroupControlPopup::SetPopup(BOOL bPopup)
{
    CXTPCommandBar* pParent = GetParent();
    m_bPopup = bPopup;
    if (bPopup)
    {
        CXTPRibbonCommandGroup* pGroup = GetSourceGroup();
        CXTPPopupBar* pPopup = pGroup ? new CXTPRibbonGroupPopupToolBar(pGroup) : new CXTPPopupBar();
        pPopup->SetCommandBars(pParent ? pParent->GetCommandBars() : nullptr);
        pPopup->SetCustomizable(FALSE);
        // The new popup replaces the old one, so a second open never reuses a popup from an
        // earlier one.
        SetCommandBar(pPopup);  // releases the previous popup
        pPopup->InternalRelease();
        // Opening fails with no parent, a parent without a window, or a Popup call that refuses;
        // the popup flag is reset so the button does not look open.
        if (!pParent || !pParent->GetSafeHwnd() || !pPopup->Popup(this, m_bSelected >= 2))
        {
            m_bPopup = FALSE;
            return FALSE;
        }
    }
    else if (m_pCommandBar)
    {
        m_pCommandBar->SetTrackingMode(FALSE, TRUE, FALSE);
    }
    // The parent repaints the button in its new open or closed look.
    RedrawParent(FALSE);
    return TRUE;
}

// Drops the reference on the group the button held.
CXTPRibbonGroupControlPopup::~CXTPRibbonGroupControlPopup()
{
    SetSourceGroup(nullptr);
}

// The new group is referenced before the old one is released, so passing the group already held
// never lets its count reach zero in between.
void CXTPRibbonGroupControlPopup::SetSourceGroup(CXTPRibbonCommandGroup* pGroup)
{
    if (pGroup)
        pGroup->InternalAddRef();
    if (m_pSourceGroup)
        m_pSourceGroup->InternalRelease();
    m_pSourceGroup = pGroup;
}

CXTPRibbonCommandGroup* CXTPRibbonGroupControlPopup::GetSourceGroup() const
{
    // A removed group is reported as none, though its reference stays until the group is replaced
    // or the button is destroyed.
    return m_pSourceGroup && !m_pSourceGroup->IsRemoved() ? m_pSourceGroup : nullptr;
}

// The button is hidden when the base says so, when its group was removed, or when its live group
// is flagged invisible; a button with no group at all stays visible.
BOOL CXTPRibbonGroupControlPopup::IsVisible(DWORD dwSkipFlags) const
{
    if (!CXTPControl::IsVisible(dwSkipFlags))
        return FALSE;
    // A held group that was removed is hidden with it.
    if (m_pSourceGroup && m_pSourceGroup->IsRemoved())
        return FALSE;
    CXTPRibbonCommandGroup* pGroup = GetSourceGroup();
    return !pGroup || pGroup->GetVisibleFlag();
}

// Without a ribbon theme the size is a fixed 42 x 66. Without a live group, or outside any command
// group (as on the quick-access bar), the plain popup size is used; otherwise the theme measures
// the group button without drawing it.
CSize CXTPRibbonGroupControlPopup::GetSize(CDC* pDC)
{
    CXTPRibbonSkinTheme* pTheme = dynamic_cast<CXTPRibbonSkinTheme*>(GetPaintManager());
    if (!pTheme)
        return CSize(42, 66);
    if (!GetSourceGroup() || !CXTPRibbonCommandGroup::FromControl(this))
        return CXTPControlPopup::GetSize(pDC);
    return pTheme->DrawRibbonGroupButton(pDC, this, FALSE);
}

// Painted as a group button inside a group or on a non-popup bar such as the quick-access bar; in
// a popup it looks like an ordinary popup item.
void CXTPRibbonGroupControlPopup::Draw(CDC* pDC)
{
    CXTPRibbonSkinTheme* pTheme = dynamic_cast<CXTPRibbonSkinTheme*>(GetPaintManager());
    if (!pTheme)
        return;
    // In a group, or on a bar other than a popup (the quick-access bar).
    if (CXTPRibbonCommandGroup::FromControl(this) || (GetParent() && GetParent()->GetType() != xtpBarTypePopup))
        pTheme->DrawRibbonGroupButton(pDC, this, TRUE);
    else
        CXTPControlPopup::Draw(pDC);
}

// After the base copy the clone shares the source's group and takes its own reference; a removed
// source group is copied as none.
void CXTPRibbonGroupControlPopup::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlPopup::Copy(pControl, bRecursive);
    if (CXTPRibbonGroupControlPopup* pSource = dynamic_cast<CXTPRibbonGroupControlPopup*>(pControl))
        SetSourceGroup(pSource->GetSourceGroup());
}

// Built empty and filled by Copy, so the clone holds its own reference on the group.
CXTPControl* CXTPRibbonGroupControlPopup::Clone(BOOL bRecursive)
{
    CXTPRibbonGroupControlPopup* pClone = new CXTPRibbonGroupControlPopup();
    pClone->Copy(this, bRecursive);
    return pClone;
}

// CXTPRibbonControlTab

CXTPRibbonControlTab::CXTPRibbonControlTab()
{
    m_dwFlags = 0x10;
    m_controlType = xtpControlButton;
    // The strip's tab order stays as the tabs were inserted.
    SetAllowReorder(FALSE);
}

CXTPRibbonControlTab::~CXTPRibbonControlTab()
{
    // The strip deletes its tabs itself when it goes.
    DeleteAllItems();
}

// Null when the strip sits on a bar that is not a ribbon; callers below handle that case.
CXTPRibbonBar* CXTPRibbonControlTab::GetRibbonBar() const
{
    return RibbonOf(GetParent());
}

// An unchanged state returns early to save a redraw. Gaining focus with no selected tab (as on a
// minimised ribbon) selects the first focusable tab so the arrow keys have a starting point.
void CXTPRibbonControlTab::SetFocused(BOOL bFocused)
{
    if (m_bFocused == bFocused)
        return;
    m_bFocused = bFocused;
    if (bFocused && !GetSelectedItem())
    {
        if (CXTPTabManagerItem* pFirst = FindNextFocusable(-1, +1))
            SetSelectedItem(pFirst);
    }
    RedrawControl(nullptr, FALSE);
}

// A tab popup only opens on a minimised ribbon with a selected tab; otherwise the groups already
// show on the bar and the request fails with the flag cleared.
BOOL CXTPRibbonControlTab::SetPopup(BOOL bPopup)
{
    CXTPRibbonBar* pRibbon = GetRibbonBar();
    CXTPRibbonTab* pTab = static_cast<CXTPRibbonTab*>(GetSelectedItem());
    if (bPopup && (!pTab || !pRibbon || !pRibbon->IsMinimized()))
    {
        m_bPopup = FALSE;
        return FALSE;
    }
    m_bPopup = bPopup;
    if (bPopup)
    {
        // The popup shows the groups of the selected tab.
        CXTPRibbonTabPopupToolBar* pPopup = new CXTPRibbonTabPopupToolBar(pTab);
        pPopup->SetCommandBars(pRibbon->GetCommandBars());
        pPopup->SetCustomizable(FALSE);
        SetCommandBar(pPopup);  // releases the previous popup
        pPopup->InternalRelease();
        // When the popup cannot open, the tab selection is cleared through the base class, which
        // skips the ribbon's tab-change notifications and layout.
        if (!pRibbon->GetSafeHwnd() || !pPopup->Popup(this, m_bSelected >= 2))
        {
            m_bPopup = FALSE;
            CXTPTabManager::SetSelectedItem(nullptr);
            RedrawControl(nullptr, FALSE);
            return FALSE;
        }
    }
    else
    {
        if (m_pCommandBar)
            m_pCommandBar->SetTrackingMode(FALSE, TRUE, FALSE);
        // Closing the popup of a minimised ribbon deselects the tab, except while SetSelectedItem
        // is switching tabs and reopening the popup, flagged by m_bReopening.
        if (pRibbon && pRibbon->IsMinimized() && !m_bReopening)
            CXTPTabManager::SetSelectedItem(nullptr);
    }
    RedrawControl(nullptr, FALSE);
    return TRUE;
}

CXTPControl* CXTPRibbonControlTab::Clone(BOOL bRecursive)
{
    CXTPRibbonControlTab* pClone = new CXTPRibbonControlTab();
    pClone->Copy(this, bRecursive);
    return pClone;
}

// Steps from the current tab in the given direction; returns FALSE when FindNextFocusable finds no
// tab there, leaving the selection as it was.
BOOL CXTPRibbonControlTab::SelectAdjacentTab(BOOL bForward)
{
    CXTPTabManagerItem* pNext = FindNextFocusable(GetCurSel(), bForward ? +1 : -1);
    if (!pNext)
        return FALSE;
    SetSelectedItem(pNext);
    return TRUE;
}

// Only handles keys while the strip has focus, and a FALSE result leaves the key to the caller.
BOOL CXTPRibbonControlTab::OnFocusedKeyDown(UINT nChar, UINT)
{
    if (!m_bFocused)
        return FALSE;
    CXTPCommandBar* pBar = GetParent();
    // On a mirrored (right-to-left) window left and right are swapped so the arrows still move the
    // way they point on screen.
    const BOOL bMirrored =
        pBar && pBar->GetSafeHwnd() && (::GetWindowLongA(pBar->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    if (bMirrored && (nChar == VK_LEFT || nChar == VK_RIGHT))
        nChar = nChar == VK_LEFT ? VK_RIGHT : VK_LEFT;
    if (nChar == VK_LEFT || nChar == VK_RIGHT)
        return SelectAdjacentTab(nChar == VK_RIGHT);
    if ((nChar == VK_UP || nChar == VK_DOWN) && pBar)
    {
        // Up: the first control of the bar; Down: the control after the
        // strip, the first of the groups.
        const int nFrom = nChar == VK_UP ? -1 : GetIndex();
        // Up starts the search at -1, so it lands on the bar's first control; Down starts at the
        // strip's own index, so it lands on the control after it.
        pBar->SetSelected(pBar->GetControls()->GetNext(nFrom, +1), nChar == VK_UP ? 3 : 2);
        return TRUE;
    }
    return FALSE;
}

// Moving the strip's mouse position to (-1, -1), outside every tab, drops the hot tab; without a
// paint manager there is nothing hot to clear.
void CXTPRibbonControlTab::ClearHotItem()
{
    if (GetPaintManager())
        PerformMouseMove(nullptr, CPoint(-1, -1));
}

// Returns FALSE for an unchanged value. States 2 and 3 give the strip focus and close a popped-up
// control of an open ribbon; state 0 takes focus and the hot tab away; any other value announces
// focus on the selected tab to accessibility clients.
BOOL CXTPRibbonControlTab::SetSelected(int nSelected)
{
    if (nSelected == m_bSelected)
        return FALSE;
    CXTPRibbonBar* pRibbon = GetRibbonBar();
    if ((nSelected == 2 || nSelected == 3) && pRibbon && !pRibbon->IsMinimized() && pRibbon->GetPopupedIndex() != -1)
        pRibbon->SetPopuped(-1);
    m_bSelected = nSelected;
    if (m_pParent)
        m_pParent->OnControlSelected(nSelected, this);
    if (nSelected == 2 || nSelected == 3)
    {
        SetFocused(TRUE);
    }
    else if (nSelected == 0)
    {
        SetFocused(FALSE);
        ClearHotItem();
    }
    else if (CXTPTabManagerItem* pTab = GetSelectedItem())
    {
        if (m_pParent && m_pParent->GetSafeHwnd())
            NotifyWinEvent(EVENT_OBJECT_FOCUS, m_pParent->GetSafeHwnd(), OBJID_CLIENT, pTab->GetIndex() + 1);
    }
    RedrawControl(nullptr, FALSE);
    return TRUE;
}

// Only integer child ids map to tabs, shifted down by one, so child 1 is the tab at index 0.
CXTPTabManagerItem* CXTPRibbonControlTab::ChildTab(const VARIANT& varChild) const
{
    if (varChild.vt != VT_I4)
        return nullptr;
    return GetItem(varChild.lVal - 1);
}

// Counts every tab, hidden ones included; GetAccessibleState marks the hidden ones invisible.
HRESULT CXTPRibbonControlTab::GetAccessibleChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = GetItemCount();
    return S_OK;
}

HRESULT CXTPRibbonControlTab::GetAccessibleName(VARIANT varChild, BSTR* pszName)
{
    if (IsSelf(varChild))
        return CXTPControlPopup::GetAccessibleName(varChild, pszName);
    CXTPTabManagerItem* pTab = ChildTab(varChild);
    if (!pTab)
        return E_INVALIDARG;
    CString strName = pTab->GetCaption();
    // The mnemonic marker is dropped, so a caption "&Home" is read out as "Home".
    strName.Remove('&');
    *pszName = XTPAllocAccessibleString(strName);
    return S_OK;
}

HRESULT CXTPRibbonControlTab::GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (!IsSelf(varChild) && !ChildTab(varChild))
        return E_INVALIDARG;
    pvarRole->vt = VT_I4;
    // The control answers as the tab list and each child as a page tab; an unknown child id is
    // rejected before the role is written.
    pvarRole->lVal = IsSelf(varChild) ? ROLE_SYSTEM_PAGETABLIST : ROLE_SYSTEM_PAGETAB;
    return S_OK;
}

HRESULT CXTPRibbonControlTab::GetAccessibleState(VARIANT varChild, VARIANT* pvarState)
{
    pvarState->vt = VT_I4;
    if (IsSelf(varChild))
    {
        CXTPCommandBar* pBar = GetParent();
        const BOOL bVisible = pBar && pBar->IsVisible() && IsVisible();
        // The strip is reported invisible when either the bar or the strip itself is hidden.
        pvarState->lVal = STATE_SYSTEM_FOCUSABLE | (bVisible ? 0 : STATE_SYSTEM_INVISIBLE);
        return S_OK;
    }
    CXTPTabManagerItem* pTab = ChildTab(varChild);
    if (!pTab)
        return E_INVALIDARG;
    pvarState->lVal = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    // The selected tab is reported both selected and focused.
    if (pTab->IsSelected())
        pvarState->lVal |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
    if (!pTab->IsVisible())
        pvarState->lVal |= STATE_SYSTEM_INVISIBLE;
    return S_OK;
}

HRESULT CXTPRibbonControlTab::GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    if (IsSelf(varChild))
        return CXTPControlPopup::GetAccessibleDefaultAction(varChild, pszDefaultAction);
    if (!ChildTab(varChild))
        return E_INVALIDARG;
    *pszDefaultAction = ::SysAllocString(L"Switch");
    return S_OK;
}

HRESULT CXTPRibbonControlTab::AccessibleSelect(long flagsSelect, VARIANT varChild)
{
    if (IsSelf(varChild))
        return CXTPControlPopup::AccessibleSelect(flagsSelect, varChild);
    if (!ChildTab(varChild))
        return E_INVALIDARG;
    // The selection flags are not examined for a tab: the tab is simply made current.
    SetCurSel(varChild.lVal - 1);
    return S_OK;
}

HRESULT CXTPRibbonControlTab::AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                                 VARIANT varChild)
{
    if (IsSelf(varChild))
        return CXTPControlPopup::AccessibleLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild);
    CXTPTabManagerItem* pTab = ChildTab(varChild);
    if (!pTab)
        return E_INVALIDARG;
    // Tab rectangles are in the bar's client coordinates, so the bar's window is passed for the
    // conversion to screen coordinates.
    return XTPAccessibleScreenLocation(m_pParent ? m_pParent->GetSafeHwnd() : nullptr, pTab->GetRect(), pxLeft,
                                       pyTop, pcxWidth, pcyHeight);
}

HRESULT CXTPRibbonControlTab::AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    // Inside the strip the control answers itself; the tab under the point
    // makes it that tab's child id.
    const HRESULT hr = CXTPControlPopup::AccessibleHitTest(xLeft, yTop, pvarChild);
    if (hr != S_OK)
        return hr;
    // The screen point is turned into the bar's client coordinates, the system the tab rectangles
    // use.
    POINT pt = {xLeft, yTop};
    ::ScreenToClient(m_pParent->GetSafeHwnd(), &pt);
    // A point inside the strip but between tabs keeps the strip's own child id from the base hit
    // test.
    if (CXTPTabManagerItem* pTab = HitTest(pt))
        pvarChild->lVal = pTab->GetIndex() + 1;
    return S_OK;
}

HRESULT CXTPRibbonControlTab::AccessibleDoDefaultAction(VARIANT varChild)
{
    if (IsSelf(varChild))
        return CXTPControlPopup::AccessibleDoDefaultAction(varChild);
    CXTPTabManagerItem* pTab = ChildTab(varChild);
    if (!pTab)
        return E_INVALIDARG;
    // The same path a click takes, with the same veto, layout and notifications.
    SetSelectedItem(pTab);
    return S_OK;
}

// The bar lays out later; a bar without a window is skipped.
void CXTPRibbonControlTab::Reposition()
{
    CXTPCommandBar* pBar = GetParent();
    if (pBar && pBar->GetSafeHwnd())
        pBar->DelayLayout();
}

CString CXTPRibbonControlTab::GetItemTooltip(const CXTPTabManagerItem* pItem) const
{
    // A tab without its own tooltip shows its caption instead.
    CString strTip = pItem->GetTooltip();
    return strTip.IsEmpty() ? pItem->GetCaption() : strTip;
}

void CXTPRibbonControlTab::SetSelectedItem(CXTPTabManagerItem* pItem)
{
    CXTPRibbonBar* pRibbon = GetRibbonBar();
    // Clicking a tab of an open ribbon while the strip is not focused closes any open popup menus
    // first, even when the tab is already selected.
    if (!m_bFocused && pItem && pRibbon && !pRibbon->IsMinimized())
    {
        if (CXTPCommandBars* pBars = pRibbon->GetCommandBars())
            pBars->CloseAllPopups();
    }
    // Reselecting the current tab does nothing more.
    if (pItem == GetSelectedItem())
        return;
    // The tips of the groups of the tab that goes go with it.
    if (CXTPCommandBars* pBars = pRibbon ? pRibbon->GetCommandBars() : nullptr)
        if (pBars->GetKeyboardTipLevel(pRibbon) >= 2)
            pBars->HideKeyboardTips();
    CXTPRibbonTab* pTab = static_cast<CXTPRibbonTab*>(pItem);
    // A nonzero answer from the owner to the changing notification vetoes the switch.
    if (pRibbon && pRibbon->OnTabChanging(pTab))
        return;
    // A strip outside a ribbon only changes its selection.
    if (!pRibbon)
    {
        CXTPTabManager::SetSelectedItem(pItem);
        return;
    }
    // One redraw of the whole bar once the new tab's groups are laid out and
    // their controls carry their command state.
    pRibbon->LockRedraw();
    // Group controls of the new tab are shown before the selection moves, so the delayed layout
    // places the right groups.
    pRibbon->UpdateGroupVisibility(pTab);
    CXTPTabManager::SetSelectedItem(pItem);
    pRibbon->DelayLayout();
    pRibbon->Redraw();
    pRibbon->OnIdleUpdate(TRUE, TRUE);
    pRibbon->UnlockRedraw();
    pRibbon->OnTabChanged(pTab);
    // A minimised ribbon shows the tab's groups in a popup.
    if (pRibbon->IsMinimized() && pTab && m_pParent)
    {
        // Set so SetPopup(FALSE) below keeps the new tab selected instead of clearing it as a
        // closing popup normally does on a minimised ribbon.
        m_bReopening = TRUE;
        if (m_bPopup)
        {
            m_pParent->SetPopuped(-1);
            // The ribbon's delayed layout of the tab change forgot which
            // control was popped up: the open popup is closed here.
            if (m_bPopup)
                SetPopup(FALSE);
        }
        // A popup that cannot open (no room for it) leaves no tracking.
        if (!m_pParent->SetPopuped(GetIndex()))
            m_pParent->SetTrackingMode(FALSE);
        m_bReopening = FALSE;
    }
    // The site hears of the change as an executed command after the layout and the popup are
    // settled.
    NotifySite(XTP_CN_EXECUTE);
    if (pTab && pRibbon->GetSafeHwnd())
        NotifyWinEvent(EVENT_OBJECT_FOCUS, pRibbon->GetSafeHwnd(), OBJID_CLIENT, pTab->GetIndex() + 1);
}

// Tab painting comes from the ribbon theme; null when the strip has no ribbon or the ribbon no
// ribbon theme.
CXTPTabPaintManager* CXTPRibbonControlTab::GetPaintManager() const
{
    CXTPRibbonBar* pRibbon = GetRibbonBar();
    CXTPRibbonSkinTheme* pTheme = pRibbon ? pRibbon->GetRibbonTheme() : nullptr;
    return pTheme ? pTheme->GetTabPaintManager() : nullptr;
}

// The strip has no window of its own, so the bar repaints the rectangle.
void CXTPRibbonControlTab::RedrawControl(const RECT* lpRect, BOOL bAnimate)
{
    if (CXTPCommandBar* pBar = GetParent())
        pBar->Redraw(lpRect, bAnimate);
}

// With a null item it only reports whether the paint manager shows icons. An item with kNoImage,
// icons off or no matching image returns FALSE; with bDraw FALSE it only tells whether an icon of
// width szIcon.cx exists.
BOOL CXTPRibbonControlTab::DrawIcon(CDC* pDC, CPoint pt, CXTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon)
{
    CXTPTabPaintManager* pPaintManager = GetPaintManager();
    const BOOL bShowIcons = pPaintManager && pPaintManager->m_bShowIcons;
    if (!pItem)
        return bShowIcons;
    if (!bShowIcons || pItem->GetImage() == CXTPRibbonTab::kNoImage)
        return FALSE;
    CXTPImageManager* pImages = GetImageManager();
    CXTPImageManagerIcon* pIcon =
        pImages ? pImages->GetImage(static_cast<UINT>(pItem->GetImage()), szIcon.cx) : nullptr;
    if (!pIcon)
        return FALSE;
    if (bDraw)
        pItem->DrawImage(pDC, CRect(pt, szIcon), pIcon);
    return TRUE;
}

BOOL CXTPRibbonControlTab::IsMouseLocked() const
{
    // Locked while the mouse tracker follows at least one popup.
    return GetMouseTracker()->GetTrackedCount() > 0;
}

BOOL CXTPRibbonControlTab::HasFocus() const
{
    CXTPCommandBar* pBar = GetParent();
    // Focus counts only while the bar is in tracking mode.
    return m_bFocused && pBar && pBar->IsTrackingMode();
}

// CXTPRibbonBar

CXTPRibbonBar::CXTPRibbonBar()
{
    // The ribbon's collection replaces the inherited one before any of its
    // own controls are added, so that none is left in the old one.
    SetControls(new CXTPRibbonControls());  // the bar takes the reference
    // Kept as a separate collection; its parent is set so its overrides find the ribbon through
    // RibbonOf(GetParent()).
    m_pQuickAccessControls = new CXTPRibbonQuickAccessControls();
    m_pQuickAccessControls->SetParent(this);

    SetType(xtpBarTypeRibbon);
    m_dwFlags = 0x440;
    m_dwStyle = 0;
    m_bCustomizable = FALSE;
    m_bAnimationEnabled = TRUE;

    // These five controls are made once here and listed by CXTPRibbonControls::KeepOnRemoveAll, so
    // a RemoveAll on the bar leaves them in place.
    m_pScrollRight = m_pControls->Append(new CXTPRibbonScrollButton(FALSE));
    m_pScrollLeft = m_pControls->Append(new CXTPRibbonScrollButton(TRUE));
    // Both scroll buttons start hidden; LayoutGroupsOfSelectedTab shows them when the groups
    // overflow.
    m_pScrollRight->SetHideFlag(xtpRibbonHideScroll, TRUE);
    m_pScrollLeft->SetHideFlag(xtpRibbonHideScroll, TRUE);
    m_pControlCustomize = m_pControls->Add(new CXTPRibbonBarControlQuickAccessPopup(), XTP_ID_RIBBONCONTROLQUICKACCESS);
    m_pControlMore = m_pControls->Add(new CXTPRibbonBarControlQuickAccessPopup(), XTP_ID_RIBBONCONTROLQUICKACCESSMORE);
    m_pControlTab = static_cast<CXTPRibbonControlTab*>(
        m_pControls->Add(new CXTPRibbonControlTab(), XTP_ID_RIBBONCONTROLTAB));
}

CXTPRibbonBar::~CXTPRibbonBar()
{
    // DestroyBarWindow may have deleted the helper already: the field is
    // null then.
    delete m_pFrameHelper;
    m_pFrameHelper = nullptr;
    // Releases the reference SetHighlightedGroup took.
    if (m_pHighlightedGroup)
        m_pHighlightedGroup->InternalRelease();
    if (m_pControlTab)
        m_pControlTab->DeleteAllItems();
    // The collection is emptied before its own reference is released.
    if (m_pQuickAccessControls)
    {
        m_pQuickAccessControls->RemoveAll();
        m_pQuickAccessControls->InternalRelease();
    }
}

// The frame helper goes first, then the highlighted group's reference; emptying the quick-access
// controls also takes their copies out of the ribbon's collection, and the tabs are deleted before
// the base tears the window down.
void CXTPRibbonBar::DestroyBarWindow()
{
    DeleteFrameHelper();
    SetHighlightedGroup(nullptr);
    m_pQuickAccessControls->RemoveAll();
    m_pControlTab->DeleteAllItems();
    CXTPMenuBar::DestroyBarWindow();
}

void CXTPRibbonBar::DoPropExchange(CXTPPropExchange* pPX)
{
    PX_Bool(pPX, "ShowQuickAccessBelow", m_bQuickAccessBelow, FALSE);
    // Stored layouts of schema 18 or below have no Minimized entry, so the flag keeps its default
    // there.
    if (pPX->GetSchema() > 18)
        PX_Bool(pPX, "Minimized", m_bMinimized, FALSE);
    CXTPPropExchange* pSection = pPX->GetSection("QuickAccessControls");
    // The section object releases the section on scope exit, also when an exception leaves the
    // exchange.
    CXTPPropExchangeSection release(pSection);
    m_pQuickAccessControls->DoPropExchange(pSection);
}

// Copies only from another ribbon and never from itself. The quick-access controls are rebuilt as
// non-recursive clones, and each group button is rebound to this ribbon's group with the same ID,
// or to none when no group matches.
void CXTPRibbonBar::Copy(CXTPCommandBar* pCommandBar, BOOL)
{
    CXTPRibbonBar* pSource = RibbonOf(pCommandBar);
    if (!pSource || pSource == this)
        return;
    m_bQuickAccessBelow = pSource->m_bQuickAccessBelow;
    SetMinimized(pSource->m_bMinimized);
    m_pQuickAccessControls->RemoveAll();
    CXTPControls* pFrom = pSource->GetQuickAccessControls();
    for (int i = 0; i < pFrom->GetCount(); ++i)
    {
        CXTPControl* pClone = pFrom->GetAt(i)->Clone(FALSE);
        if (CXTPRibbonGroupControlPopup* pGroupButton = dynamic_cast<CXTPRibbonGroupControlPopup*>(pClone))
            pGroupButton->SetSourceGroup(FindGroup(pGroupButton->GetID()));
        m_pQuickAccessControls->Append(pClone);
    }
    DelayLayout();
}

// A ribbon already in the list returns at once, which stops a loop through bars that lead back to
// it. Temporary quick-access controls add no bars.
void CXTPRibbonBar::CollectCommandBars(void* pCommandBarList, void* pParam)
{
    CXTPCommandBarList* pList = static_cast<CXTPCommandBarList*>(pCommandBarList);
    if (pList->Contains(this))
        return;
    pList->Add(this);
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i)
    {
        CXTPControl* pControl = m_pQuickAccessControls->GetAt(i);
        if (!pControl->GetTemporary())
            pControl->CollectCommandBars(pList, pParam, nullptr);
    }
}

// Each quick-access control rebinds itself after a load; a group button finds its group again
// through FindGroup.
void CXTPRibbonBar::RestoreCommandBars(void* pCommandBarList)
{
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i)
        m_pQuickAccessControls->GetAt(i)->RestoreCommandBars(pCommandBarList);
}

// The state is read into a fresh object of the same runtime class, so a load that throws leaves
// this ribbon unchanged; only a complete load is copied over.
BOOL CXTPRibbonBar::LoadRibbonState(CXTPPropExchange* pPX)
{
    CXTPRibbonBar* pLoaded = static_cast<CXTPRibbonBar*>(GetRuntimeClass()->CreateObject());
    BOOL bLoaded = TRUE;
    try
    {
        pLoaded->DoPropExchange(pPX);
    }
    catch (CException* pException)
    {
        // MFC exceptions are caught by pointer and must be deleted by the catcher.
        pException->Delete();
        bLoaded = FALSE;
    }
    if (bLoaded)
        Copy(pLoaded, FALSE);
    // The temporary ribbon is released whether or not the load succeeded.
    pLoaded->InternalRelease();
    return bLoaded;
}

CXTPRibbonSkinTheme* CXTPRibbonBar::GetRibbonTheme() const
{
    // Null when the paint manager is not a ribbon theme; many callers then fall back to fixed
    // sizes.
    return dynamic_cast<CXTPRibbonSkinTheme*>(GetPaintManager());
}

void CXTPRibbonBar::SetSystemButton(CXTPControlPopup* pButton)
{
    // Removing the old button also makes CXTPRibbonControls::OnControlRemoved clear
    // m_pSystemButton.
    if (m_pSystemButton)
        m_pControls->Remove(m_pSystemButton);
    m_pSystemButton = pButton;
    // The button goes to index 0, ahead of the quick-access controls that
    // CXTPRibbonQuickAccessControls::OnChanged places after it; a null button just removes the
    // current one.
    if (pButton)
        m_pControls->InsertAt(pButton, 0);
    DelayLayout();
}

CXTPRibbonTab* CXTPRibbonBar::InsertTab(int nIndex, LPCTSTR lpszCaption, int nId)
{
    CXTPRibbonTab* pTab = new CXTPRibbonTab();
    pTab->SetRibbonBar(this);
    pTab->SetDisplayBar(this);
    pTab->SetCaption(lpszCaption);
    pTab->SetID(nId);
    m_pControlTab->AddItem(nIndex, pTab);
    // The first tab added becomes selected unless the ribbon is minimised, where no tab stays
    // selected.
    if (!GetSelectedTab() && !m_bMinimized)
        m_pControlTab->SetSelectedItem(pTab);
    DelayLayout();
    return pTab;
}

CXTPRibbonTab* CXTPRibbonBar::GetTab(int nIndex) const
{
    return static_cast<CXTPRibbonTab*>(m_pControlTab->GetItem(nIndex));
}

int CXTPRibbonBar::GetTabCount() const
{
    return m_pControlTab->GetItemCount();
}

CXTPRibbonTab* CXTPRibbonBar::GetSelectedTab() const
{
    return static_cast<CXTPRibbonTab*>(m_pControlTab->GetSelectedItem());
}

BOOL CXTPRibbonBar::IsGroupsVisible() const
{
    // Groups show only with the groups flag on, a selected tab, and the ribbon not minimised.
    return m_bGroupsVisible && GetSelectedTab() && !m_bMinimized;
}

int CXTPRibbonBar::GetCaptionHeight() const
{
    // A ribbon without a visible caption takes no caption height.
    if (!IsCaptionVisible())
        return 0;
    CXTPRibbonSkinTheme* pTheme = GetRibbonTheme();
    const int nBorder = m_pFrameHelper ? m_pFrameHelper->frameBorder : 0;
    const int c = (pTheme ? pTheme->GetFrameCaptionHeight() : ::GetSystemMetrics(SM_CYCAPTION)) + nBorder;
    if (!m_bQuickAccessVisible || m_bQuickAccessBelow)
        return c;
    // With quick access above the ribbon the row also fits the quick-access bar and the tab height
    // less 2. Example: theme caption 30 and border 4 give c = 34; a quick-access height of 26 and
    // tabs of 23 give max(26, 21) + 4 = 30, so 34 stays; a quick-access height of 32 gives 36.
    return std::max(c, std::max(m_nQuickAccessHeight, GetTabsHeight() - 2) + nBorder);
}

int CXTPRibbonBar::GetTabsHeight() const
{
    CXTPRibbonSkinTheme* pTheme = GetRibbonTheme();
    // Hidden tabs still reserve a 2-pixel strip; without a ribbon theme the row is 23 pixels.
    return m_bTabsVisible ? (pTheme ? pTheme->m_nTabRowHeight : 23) : 2;
}

int CXTPRibbonBar::GetGroupsHeight() const
{
    return IsGroupsVisible() ? GetRibbonHeight() : 0;
}

// An explicit groups height wins; otherwise the theme decides, or 93 pixels without a theme.
int CXTPRibbonBar::GetRibbonHeight() const
{
    if (m_nGroupsHeight > 0)
        return m_nGroupsHeight;
    CXTPRibbonSkinTheme* pTheme = GetRibbonTheme();
    return pTheme ? pTheme->GetRibbonHeight() : 93;
}

CSize CXTPRibbonBar::GetIconSize() const
{
    // An icon size set on the ribbon wins over the command bars' option, which wins over the paint
    // manager's default; a width of 0 means unset at each level.
    if (m_szIcons.cx > 0)
        return m_szIcons;
    CXTPCommandBars* pBars = GetCommandBars();
    if (pBars && pBars->GetOptions()->szIcons.cx > 0)
        return pBars->GetOptions()->szIcons;
    return GetPaintManager()->GetDefaultIconSize();
}

CSize CXTPRibbonBar::GetButtonSize() const
{
    // Buttons are square at the theme's control height, 22 without a theme, unless a size is set
    // on the ribbon.
    if (m_szButtons.cx > 0)
        return m_szButtons;
    CXTPRibbonSkinTheme* pTheme = GetRibbonTheme();
    const int h = pTheme ? pTheme->m_nControlHeight : 22;
    return CSize(h, h);
}

int CXTPRibbonBar::CalcQuickAccessHeight()
{
    CClientDC dc(this);
    // The bar's font is selected because a control's GetSize may measure its text.
    CFont* pOld = dc.SelectObject(GetPaintManager()->GetCommandBarFont(this));
    // The row is at least the button height plus 4, and each taller visible control raises it:
    // buttons of 22 give 26, a 30-pixel control gives 34.
    int nHeight = GetButtonSize().cy + 4;
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i)
    {
        CXTPControl* pControl = m_pQuickAccessControls->GetAt(i);
        // The wrap flag is skipped, so controls hidden only because they overflowed still count
        // toward the height.
        if (pControl->IsVisible(xtpHideWrap))
            nHeight = std::max(nHeight, static_cast<int>(pControl->GetSize(&dc).cy) + 4);
    }
    dc.SelectObject(pOld);
    return nHeight;
}

CSize CXTPRibbonBar::CalcDockingLayout(int nLength, DWORD dwMode, int)
{
    // Cleared here and set by LayoutGroupsOfSelectedTab during this call, so only a layout that
    // placed groups triggers the command-state update below.
    m_bUpdatePending = FALSE;
    CWnd* pSite = GetSite();
    CRect rcSite;
    if (pSite && pSite->GetSafeHwnd())
        ::GetWindowRect(pSite->GetSafeHwnd(), &rcSite);
    // The ribbon shows only when both the requested length and the site window's height reach the
    // minimum; otherwise its height is 0.
    const BOOL bShow = nLength >= m_nMinVisibleWidth && rcSite.Height() >= m_nMinVisibleWidth;
    if (bShow != m_bRibbonVisible)
    {
        m_bRibbonVisible = bShow;
        // This runs inside the frame's own layout: the frame recalculates
        // itself later, at its idle update.
        if (m_pFrameHelper)
            m_pFrameHelper->DelayRecalcFrame();
    }
    if (!bShow)
        return CSize(nLength, 0);

    // The quick-access height feeds the caption height: compute it first.
    m_nQuickAccessHeight = CalcQuickAccessHeight();
    // Example: caption 34, groups 93 and tabs 23 give 150; a 26-pixel quick-access bar below adds
    // 27 for 177. Without groups and with quick access above, 2 pixels are added.
    int nHeight = GetCaptionHeight() + GetGroupsHeight() + GetTabsHeight();
    if (m_bQuickAccessVisible && m_bQuickAccessBelow)
        nHeight += m_nQuickAccessHeight + 1;
    if (!IsGroupsVisible() && !m_bQuickAccessBelow)
        nHeight += 2;
    // Only a committing call moves controls; a query only measures.
    if (dwMode & LM_COMMIT)
        LayoutRibbon(nLength, nHeight);
    if (m_bUpdatePending)
    {
        m_bUpdatePending = FALSE;
        // Runs after the layout so the controls just placed show their command state.
        OnUpdateCmdUI();
    }
    if ((m_nIdleFlags & xtpIdleLayout) && (dwMode & LM_COMMIT))
    {
        // A pending idle layout is consumed by this commit and answered with one animated full
        // redraw.
        m_nIdleFlags &= ~xtpIdleLayout;
        Redraw(nullptr, TRUE);
    }
    return CSize(nLength, nHeight);
}

void CXTPRibbonBar::LayoutRibbon(int nWidth, int nHeight)
{
    (void)nHeight;
    // The tab row starts at the top and moves below the caption row when there is a caption; the
    // groups area follows the tab row.
    const int T = GetTabsHeight();
    const int G = GetGroupsHeight();
    CRect rcTabs(2, 0, nWidth - 2, T);
    m_rcGroups.SetRect(0, T, nWidth, T + G);
    // Without a caption 4 serves as the vertical offset of the quick-access row; with one the
    // frame border takes its place.
    int b = 4;
    if (IsCaptionVisible())
    {
        b = m_pFrameHelper ? m_pFrameHelper->frameBorder : 0;
        const int nCaption = GetCaptionHeight();
        m_rcCaption.SetRect(-b, 0, nWidth + b, nCaption);
        rcTabs.OffsetRect(0, nCaption);
        m_rcGroups.OffsetRect(0, nCaption);
        m_rcTitle.SetRect(0, 0, nWidth, nCaption);
        m_rcCaptionFree = m_rcTitle;
        // Without a frame helper the title rectangle is emptied, so PlaceTitleBesideHeaders has no
        // title to make room for.
        if (!m_pFrameHelper)
            m_rcTitle.SetRectEmpty();
    }
    else
    {
        m_rcCaption.SetRectEmpty();
        m_rcTitle.SetRectEmpty();
        m_rcCaptionFree.SetRectEmpty();
    }

    // The controls a host put on the tab row, without group.
    std::vector<CXTPControl*> left, right;
    for (int i = 0; i < m_pControls->GetCount(); ++i)
    {
        CXTPControl* pControl = m_pControls->GetAt(i);
        const UINT nId = static_cast<UINT>(pControl->GetID());
        // Skipped are quick-access controls, group controls, the system button, both scroll
        // buttons, the strip itself, the listed ID range, and controls hidden for any reason other
        // than the tab-row and wrap flags; what remains is laid out on the tab row.
        if (IsQuickAccessControl(pControl) || CXTPRibbonCommandGroup::FromControl(pControl) ||
            pControl == m_pSystemButton || pControl == m_pScrollLeft || pControl == m_pScrollRight ||
            pControl == m_pControlTab || (nId >= 0xF020 && nId <= 0xF120) ||
            !pControl->IsVisible(xtpRibbonHideTabs | xtpHideWrap))
            continue;
        ((pControl->GetFlags() & xtpFlagRightAlign) ? right : left).push_back(pControl);
    }

    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetPaintManager()->GetCommandBarFont(this));
    int x = 2;
    // The system button's right edge is where the rest of the row starts.
    if (m_pSystemButton)
        x = LayoutSystemButton(&dc, rcTabs, b);
    // Left controls push x rightward, right controls pull nCursor leftward from the full width,
    // and the tab strip gets what lies between.
    LayoutTabRowControls(&dc, left, FALSE, x, rcTabs);
    LayoutQuickAccess(&dc, nWidth, x, rcTabs, b);
    int nCursor = nWidth;
    LayoutTabRowControls(&dc, right, TRUE, nCursor, rcTabs);

    if (!m_bTabsVisible)
        rcTabs.bottom = rcTabs.top;
    // The strip gets a rectangle only when at least 6 pixels remain: x = 300 with nCursor = 310
    // leaves a 10-pixel strip, while x = 305 gives 311 > 310 and an empty one.
    m_rcTabControl = x + 6 > nCursor ? CRect() : CRect(x, rcTabs.top, nCursor, rcTabs.bottom);
    m_pControlTab->SetHideFlag(xtpHideGeneric, !m_bTabsVisible);
    m_pControlTab->SetRect(m_rcTabControl);
    if (CXTPTabPaintManager* pTabPaint = m_pControlTab->GetPaintManager())
        pTabPaint->LayoutTabStrip(m_pControlTab, &dc, m_rcTabControl);

    // The groups are laid out after the strip, and the headers last because they use the tab
    // rectangles the strip just computed and the title rectangle of the caption.
    LayoutGroupsOfSelectedTab(&dc);
    dc.SelectObject(pOld);
    if (m_pFrameHelper)
        LayoutCaption();
    LayoutTabGroupHeaders(nWidth);
}

void CXTPRibbonBar::LayoutTabRowControls(CDC* pDC, const std::vector<CXTPControl*>& items, BOOL bRight, int& x,
                                         const CRect& rcTabs)
{
    // Each control is hidden with the tabs or shown and vertically centred in the tab row: a
    // 20-pixel control in a 23-pixel row sits 1 pixel below its top. A hidden control leaves x
    // unchanged.
    auto place = [&](CXTPControl* pControl) {
        pControl->SetHideFlag(xtpRibbonHideTabs, !m_bTabsVisible);
        if (!pControl->IsVisible())
            return;
        const CSize sz = pControl->GetSize(pDC);
        // A begin-group flag adds a 6-pixel gap, on the left side only.
        if (!bRight && pControl->GetBeginGroup())
            x += 6;
        const int y = rcTabs.top + (rcTabs.Height() - sz.cy) / 2;
        const int nLeft = bRight ? x - sz.cx : x;
        pControl->SetRect(CRect(nLeft, y, nLeft + sz.cx, y + sz.cy));
        x = bRight ? nLeft : x + sz.cx;
        pControl->SetHideFlag(xtpHideWrap, FALSE);
        pControl->SetRowRect(rcTabs);
        pControl->SetWrap(bRight);
        // Right-side controls lose the begin-group flag, so no gap or separator goes with them.
        if (bRight)
            pControl->SetBeginGroup(FALSE);
    };
    // The right side is filled backwards from the right edge, so the controls keep their list
    // order from left to right.
    if (bRight)
        std::for_each(items.rbegin(), items.rend(), place);
    else
        std::for_each(items.begin(), items.end(), place);
}

// The pointers are owned by m_arrHeaders and last only until the next layout clears them.
std::vector<XTPRibbonTabGroupHeader*> CXTPRibbonBar::GetTabGroupHeaders() const
{
    std::vector<XTPRibbonTabGroupHeader*> headers;
    for (const auto& pHeader : m_arrHeaders)
        headers.push_back(pHeader.get());
    return headers;
}

// Runs of adjacent visible tabs of one context colour and caption share a
// header in the caption row; when the headers cannot keep 40 pixels each in
// the free part of the caption row beside the title, there are none.
void CXTPRibbonBar::LayoutTabGroupHeaders(int nWidth)
{
    // Headers are rebuilt from nothing on each layout, and every tab loses its header pointer
    // first.
    RemoveTabGroupHeaders();
    if (!IsCaptionVisible())
        return;
    int nFreeLeft = m_pFrameHelper ? m_rcCaptionFree.left : 0;
    // Without a frame helper the free part starts after the quick-access bar and the customize
    // button plus 2, or 12 pixels past the bar when that button is hidden.
    if (m_bQuickAccessVisible && !m_bQuickAccessBelow && !m_pFrameHelper)
        nFreeLeft = m_rcQuickAccess.right + (m_pControlCustomize->IsVisible() ? m_pControlCustomize->GetRect().Width() + 2 : 12);
    if (m_pFrameHelper)
        nWidth = m_rcCaptionFree.right;
    CXTPRibbonTab* pPrevious = nullptr;
    for (int i = 0; i < GetTabCount(); ++i)
    {
        CXTPRibbonTab* pTab = GetTab(i);
        if (!pTab->IsVisible())
            continue;
        // A tab is contextual only with a nonzero colour and a non-empty caption.
        const BOOL bContext = pTab->GetContextColor() != 0 && !pTab->GetContextCaption().IsEmpty();
        XTPRibbonTabGroupHeader* pLast = m_arrHeaders.empty() ? nullptr : m_arrHeaders.back().get();
        // A tab joins the last header only when the visible tab just before it ended that header
        // and colour and caption match. Tabs A and B red "Tools", C plain, D red "Tools" give one
        // header over A and B and a second over D, since C breaks the run; hidden tabs do not
        // break it.
        if (bContext && pLast && pLast->pLastTab == pPrevious && pLast->nColor == pTab->GetContextColor() &&
            pLast->strCaption == pTab->GetContextCaption())
        {
            pLast->pLastTab = pTab;
            pLast->rcHeader.right = pTab->GetRect().right;
            pTab->SetHeader(pLast);
        }
        else if (bContext)
        {
            auto pHeader = std::make_unique<XTPRibbonTabGroupHeader>();
            pHeader->pFirstTab = pHeader->pLastTab = pTab;
            pHeader->strCaption = pTab->GetContextCaption();
            pHeader->nColor = pTab->GetContextColor();
            // A new header spans its tab horizontally and the caption row from 4 pixels below its
            // top.
            pHeader->rcHeader.SetRect(pTab->GetRect().left, m_rcCaption.top + 4, pTab->GetRect().right,
                                      m_rcCaption.bottom);
            pTab->SetHeader(pHeader.get());
            m_arrHeaders.push_back(std::move(pHeader));
        }
        pPrevious = pTab;
    }
    if (m_arrHeaders.empty())
        return;
    std::vector<CRect> rects;
    for (const auto& pHeader : m_arrHeaders)
        rects.push_back(pHeader->rcHeader);
    // When the headers cannot be fitted into the free part, or not beside the title, all of them
    // are dropped.
    if (!XTPFitRibbonHeaders(rects, nFreeLeft, nWidth) || !PlaceTitleBesideHeaders(rects, nFreeLeft, nWidth))
    {
        RemoveTabGroupHeaders();
        return;
    }
    // Fitted rectangles are written back in the same order they were taken.
    for (size_t i = 0; i < rects.size(); ++i)
        m_arrHeaders[i]->rcHeader = rects[i];
}

void CXTPRibbonBar::RemoveTabGroupHeaders()
{
    m_arrHeaders.clear();
    for (int i = 0; i < GetTabCount(); ++i)
        GetTab(i)->SetHeader(nullptr);
}

// Headers that overlap the title push it to the side of them that holds its
// centre: into the room left there, or, when the room is too small, the
// headers are fitted again without the title's width at that end.
BOOL CXTPRibbonBar::PlaceTitleBesideHeaders(std::vector<CRect>& headers, int nFreeLeft, int nFreeRight)
{
    // The headers are in left-to-right order, so the first and last give the span they cover.
    const int nSpanLeft = headers.front().left;
    const int nSpanRight = headers.back().right;
    // An empty title, or one wholly left or right of the span, needs no change.
    if (m_rcTitle.IsRectEmpty() || m_rcTitle.right <= nSpanLeft || m_rcTitle.left >= nSpanRight)
        return TRUE;
    const int nTitle = m_rcTitle.Width();
    const CRect rcCentred = m_rcTitle;
    // Headers that cannot share the row go, and the title stays centred.
    auto fitWithout = [&](int nLeft, int nRight) {
        if (XTPFitRibbonHeaders(headers, nLeft, nRight))
            return TRUE;
        m_rcTitle = rcCentred;
        return FALSE;
    };
    // Example: headers spanning 200 to 500 and a title at 300 to 420 whose centre 360 is past the
    // middle 350 send the title right; with free room up to 900, 400 pixels are left and the title
    // is centred there at 640 to 760.
    const BOOL bRight = m_rcTitle.CenterPoint().x >= (nSpanLeft + nSpanRight) / 2;
    if (bRight)
    {
        if (nFreeRight - nSpanRight >= nTitle)
        {
            m_rcTitle.left = nSpanRight + (nFreeRight - nSpanRight - nTitle) / 2;
            m_rcTitle.right = m_rcTitle.left + nTitle;
            return TRUE;
        }
        // Too little room: the title is pinned to the free edge and the headers are fitted into
        // what remains on the other side.
        m_rcTitle.SetRect(nFreeRight - nTitle, m_rcTitle.top, nFreeRight, m_rcTitle.bottom);
        return fitWithout(nFreeLeft, nFreeRight - nTitle);
    }
    if (nSpanLeft - nFreeLeft >= nTitle)
    {
        m_rcTitle.left = nFreeLeft + (nSpanLeft - nFreeLeft - nTitle) / 2;
        m_rcTitle.right = m_rcTitle.left + nTitle;
        return TRUE;
    }
    m_rcTitle.SetRect(nFreeLeft, m_rcTitle.top, nFreeLeft + nTitle, m_rcTitle.bottom);
    return fitWithout(nFreeLeft + nTitle, nFreeRight);
}

// With both a caption and tabs the button spans both rows: Q = 26, T = 23 and b = 4 with the
// caption at 0 give y = 3 and a rectangle 0,3 to 46,48. Otherwise it is centred at its own size in
// whichever row exists and hidden when neither does. The right edge returned is where the tab row
// starts.
int CXTPRibbonBar::LayoutSystemButton(CDC* pDC, const CRect& rcTabs, int b)
{
    const int Q = m_nQuickAccessHeight;
    const int T = GetTabsHeight();
    const BOOL bCaption = IsCaptionVisible();
    m_pSystemButton->SetHideFlag(xtpHideWrap, !bCaption && !m_bTabsVisible);
    m_pSystemButton->SetFlags(m_pSystemButton->GetFlags() | xtpFlagWrapRow);
    CRect rc;
    if (bCaption && m_bTabsVisible)
    {
        // A square over the caption row and the tab row.
        const int y = b + m_rcCaption.top - 1;
        rc.SetRect(0, y, Q + T - 3, y + Q + T - 4);
    }
    else
    {
        const CSize sz = m_pSystemButton->GetSize(pDC);
        const CRect rcRow = bCaption ? m_rcCaption : rcTabs;
        const int y = rcRow.top + (rcRow.Height() - sz.cy) / 2;
        rc.SetRect(bCaption ? 0 : rcTabs.left, y, (bCaption ? 0 : rcTabs.left) + sz.cx, y + sz.cy);
    }
    m_pSystemButton->SetRect(rc);
    return rc.right;
}

void CXTPRibbonBar::LayoutQuickAccess(CDC* pDC, int nWidth, int& x, const CRect& rcTabs, int b)
{
    const int Q = m_nQuickAccessHeight;
    const BOOL bCaption = IsCaptionVisible();
    // Below the ribbon the bar spans the full width under the groups; above it, it starts after
    // the system button's square in the caption row.
    if (m_bQuickAccessVisible && m_bQuickAccessBelow)
        m_rcQuickAccess.SetRect(0, m_rcGroups.bottom, nWidth, m_rcGroups.bottom + Q);
    else
        m_rcQuickAccess.SetRect(Q + GetTabsHeight(), b - 2, m_rcCaption.right, Q + b - 3);
    // Beside a system button in the caption row of a ribbon without tabs.
    if (m_pSystemButton && bCaption && !m_bTabsVisible && !m_bQuickAccessBelow)
        m_rcQuickAccess.left = m_pSystemButton->GetRect().right + 15;

    // Without a caption row, quick access above the ribbon shares the tab row, starting 5 pixels
    // past the row's current x.
    const BOOL bInline = m_bQuickAccessVisible && !m_bQuickAccessBelow && !bCaption;
    const int nSavedX = x;
    int nLeft = m_rcQuickAccess.left + (m_bQuickAccessBelow ? 2 : 0);
    if (bInline)
    {
        m_rcQuickAccess.SetRect(x + 5, rcTabs.top, nWidth, rcTabs.bottom);
        nLeft = x + 5;
    }
    // The right limit for ordinary controls: width less 15 below the ribbon, width less 115 with
    // DWM composition, else width less three caption heights. Example: width 1000 and caption 34
    // without DWM give 898.
    const int nLimit = m_bQuickAccessBelow ? nWidth - 15
                       : IsDwmEnabled()    ? nWidth - 115
                                           : nWidth - 3 * GetCaptionHeight();
    // The more button shows only once an ordinary control overflows.
    m_pControlMore->SetHideFlag(xtpHideGeneric, TRUE);

    std::vector<CXTPControl*> items;
    for (int i = 0; i < m_pControls->GetCount(); ++i)
    {
        CXTPControl* pControl = m_pControls->GetAt(i);
        if (pControl == m_pControlCustomize || pControl == m_pControlMore || IsQuickAccessControl(pControl))
            items.push_back(pControl);
    }
    // The customise and more buttons come last whatever their index.
    std::stable_partition(items.begin(), items.end(), [this](CXTPControl* p) {
        return p != m_pControlCustomize && p != m_pControlMore;
    });
    int qx = nLeft;
    BOOL bOverflow = FALSE;
    BOOL bPlaced = FALSE;
    for (CXTPControl* pControl : items)
    {
        const BOOL bSpecial = pControl == m_pControlCustomize || pControl == m_pControlMore;
        // Everything hides when quick access is off or there is neither a caption nor a tab row to
        // hold it. After the first overflow every later control but the more button hides too, the
        // customize button included.
        BOOL bHide = !m_bQuickAccessVisible || (!bCaption && !m_bTabsVisible);
        if (pControl != m_pControlMore)
            bHide = bHide || bOverflow;
        pControl->SetHideFlag(xtpHideWrap, bHide);
        if (bHide || !pControl->IsVisible())
            continue;
        // In the caption row a 12-pixel gap separates the customize button from the controls
        // placed before it.
        if (pControl == m_pControlCustomize && bPlaced && !bInline && !m_bQuickAccessBelow)
            qx += 12;
        const CSize sz = pControl->GetSize(pDC);
        // Centred vertically with the extra pixel rounding down; ordinary controls in the caption
        // row sit 2 pixels lower.
        int y = m_rcQuickAccess.top + (m_rcQuickAccess.Height() - sz.cy + 1) / 2;
        if (!bSpecial && !bInline && !m_bQuickAccessBelow)
            y += 2;
        // Only ordinary controls are checked against the limit; the customize and more buttons are
        // always placed.
        if (!bSpecial && qx + sz.cx > nLimit)
        {
            pControl->SetHideFlag(xtpHideWrap, TRUE);
            bOverflow = TRUE;
            m_pControlMore->SetHideFlag(xtpHideGeneric, FALSE);
            continue;
        }
        pControl->SetRect(CRect(qx, y, qx + sz.cx, y + sz.cy));
        pControl->SetRowRect(m_rcQuickAccess);
        pControl->SetWrap(FALSE);
        // Outside the inline row the customize and more buttons do not advance qx and share one
        // spot, but after an overflow the customize button is hidden and without one the more
        // button is, so only one of them shows there.
        if (!bSpecial)
        {
            bPlaced = TRUE;
            qx += sz.cx;
        }
        else if (bInline)
        {
            qx += sz.cx;
        }
    }
    // In the caption row the bar ends at the last control; LayoutTabGroupHeaders starts its free
    // space from that edge.
    if (!m_bQuickAccessBelow)
        m_rcQuickAccess.right = qx;
    // Only the inline bar moves the tab row onward; otherwise x is handed back unchanged.
    x = bInline ? qx : nSavedX;
}

void CXTPRibbonBar::LayoutGroupsOfSelectedTab(CDC* pDC)
{
    CXTPRibbonTab* pTab = GetSelectedTab();
    XTPRibbonGroupsLayoutResult result;
    // Without a selected tab or visible groups the default result shows neither scroll button.
    if (pTab && IsGroupsVisible())
    {
        XTPRibbonGroupsMargins margins;
        margins.nLeft = m_rcGroups.left + 4;
        margins.nTop = m_rcGroups.top + 3;
        margins.nRight = 6;
        margins.nBottom = 3;
        // The group layout receives the current scroll offset and returns whether each scroll
        // button is needed.
        result = pTab->GetGroups()->LayoutGroups(pDC, m_rcGroups.Width(), LM_COMMIT, margins, m_nScrollOffset);
        // Controls the layout brought into view show their command state
        // at the end of the size computation.
        m_bUpdatePending = TRUE;
    }
    ShowScrollButtons(m_pScrollLeft, m_pScrollRight, m_rcGroups, result.bShowLeft, result.bShowRight);
}

void CXTPRibbonBar::EnsureVisible(CXTPControl* pControl)
{
    CXTPRibbonCommandGroup* pGroup = CXTPRibbonCommandGroup::FromControl(pControl);
    CXTPRibbonTab* pTab = GetSelectedTab();
    // Only controls in a group of the selected tab shown on this bar can be scrolled into view.
    if (!pGroup || !pTab || pGroup->GetParentTab() != pTab || pGroup->GetDisplayBar() != this)
        return;
    const CRect rc = pControl->GetRect();
    const int nOffset = XTPRibbonEnsureVisibleOffset(pTab->GetGroups()->GetScrollOffset(), m_rcGroups, rc.left,
                                                     rc.right, m_pScrollLeft->IsVisible(), m_pScrollRight->IsVisible());
    // An offset equal to the current one means the control is already in view.
    if (nOffset == pTab->GetGroups()->GetScrollOffset())
        return;
    m_nScrollOffset = nOffset;
    CRect rcClient;
    ::GetClientRect(GetSafeHwnd(), &rcClient);
    // The whole bar is laid out again at its client width with the new offset.
    CalcDockingLayout(rcClient.Width(), LM_COMMIT);
    Redraw();
}

void CXTPRibbonBar::ScrollGroups(BOOL bLeft)
{
    // Popups are closed before the groups move.
    if (CXTPCommandBars* pBars = GetCommandBars())
        pBars->CloseAllPopups();
    CXTPRibbonTab* pTab = GetSelectedTab();
    if (!pTab)
        return;
    // The step is computed from the groups' current offset; an unchanged result skips the layout.
    const int nOffset = XTPRibbonScrollOffset(pTab->GetGroups()->GetScrollOffset(), bLeft);
    if (nOffset == m_nScrollOffset)
        return;
    m_nScrollOffset = nOffset;
    CRect rc;
    ::GetClientRect(GetSafeHwnd(), &rc);
    CalcDockingLayout(rc.Width(), LM_COMMIT);
    Redraw();
}

// Runs a modal loop while the button is held: one scroll at once, the timer's first tick after 4/5
// of the double-click time, then every tenth of it. With a 500 ms double-click time the first
// repeat comes at 400 ms and later ones every 50 ms.
void XTPTrackRibbonScrollButton(CXTPRibbonScrollButton* pButton, HWND hWnd, const std::function<void()>& scroll)
{
    constexpr UINT_PTR kScrollTimer = 17821;
    const UINT nDoubleClickMs = ::GetDoubleClickTime();
    pButton->SetPressedState(TRUE);
    scroll();
    ::SetTimer(hWnd, kScrollTimer, nDoubleClickMs * 4 / 5, nullptr);
    ::SetCapture(hWnd);
    BOOL bFirstTick = TRUE;
    // The loop ends when capture is lost, the button hides (the groups reached the end), the left
    // button is released, or WM_QUIT arrives.
    while (::GetCapture() == hWnd && pButton->IsVisible())
    {
        MSG msg;
        if (!::GetMessageA(&msg, nullptr, 0, 0))
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Ticks of this timer are consumed here and never dispatched.
        if (msg.message == WM_TIMER && msg.hwnd == hWnd && msg.wParam == kScrollTimer)
        {
            scroll();
            if (bFirstTick)
                ::SetTimer(hWnd, kScrollTimer, nDoubleClickMs / 10, nullptr);
            bFirstTick = FALSE;
            continue;
        }
        // The button-up message is swallowed; the loop only needs it to stop.
        if (msg.message == WM_LBUTTONUP)
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // Capture is released only if this window still holds it; the timer and the pressed look are
    // always cleared.
    if (::GetCapture() == hWnd)
        ::ReleaseCapture();
    ::KillTimer(hWnd, kScrollTimer);
    pButton->SetPressedState(FALSE);
}

void CXTPRibbonBar::TrackScrollButton(CXTPControl* pControl)
{
    CXTPRibbonScrollButton* pButton = static_cast<CXTPRibbonScrollButton*>(pControl);
    const BOOL bLeft = pButton == m_pScrollLeft;
    XTPTrackRibbonScrollButton(pButton, GetSafeHwnd(), [this, bLeft] { ScrollGroups(bLeft); });
    // A button that hid while selected gives up the selection so the keyboard does not rest on a
    // hidden control.
    if (!pButton->IsVisible() && pButton->GetSelected())
        SetSelected(-1);
    Redraw();
}

void CXTPRibbonBar::UpdateGroupVisibility(CXTPRibbonTab* pTab)
{
    // A minimised ribbon hides every group control, since no tab's groups show on the bar.
    if (m_bMinimized)
        pTab = nullptr;
    for (int i = m_pControls->GetCount() - 1; i >= 0; --i)
    {
        CXTPControl* pControl = m_pControls->GetAt(i);
        CXTPRibbonCommandGroup* pGroup = CXTPRibbonCommandGroup::FromControl(pControl);
        // Controls outside groups always lose this flag; a group's controls show only when the
        // group belongs to the given tab and is flagged visible.
        const BOOL bShown = !pGroup || (pTab && pGroup->GetParentTab() == pTab && pGroup->GetVisibleFlag());
        pControl->SetHideFlag(xtpRibbonHideGroup, !bShown);
    }
}

void CXTPRibbonBar::SetMinimized(BOOL bMinimized)
{
    if (m_bMinimized == bMinimized)
        return;
    // Open popups are closed before the state changes.
    if (CXTPCommandBars* pBars = GetCommandBars())
        pBars->CloseAllPopups();
    m_bMinimized = bMinimized;
    if (!bMinimized)
    {
        if (!GetSelectedTab())
        {
            // Restoring with no selected tab selects the first focusable one; SetSelectedItem then
            // updates the groups itself.
            if (CXTPTabManagerItem* pFirst = m_pControlTab->FindNextFocusable(-1, +1))
                m_pControlTab->SetSelectedItem(pFirst);
        }
        else
        {
            UpdateGroupVisibility(GetSelectedTab());
        }
    }
    else
    {
        // Minimising clears the selection through the base class, without the ribbon's tab-change
        // notifications.
        m_pControlTab->CXTPTabManager::SetSelectedItem(nullptr);
        UpdateGroupVisibility(nullptr);
    }
    // The bar height changes, so the frame lays out again.
    if (CXTPCommandBars* pBars = GetCommandBars())
        pBars->RecalcFrameLayout();
}

void CXTPRibbonBar::ShowQuickAccessBelowRibbon(BOOL bBelow)
{
    m_bQuickAccessBelow = bBelow;
    if (CXTPCommandBars* pBars = GetCommandBars())
        pBars->RecalcFrameLayout();
}

CXTPRibbonCommandGroup* CXTPRibbonBar::HitTestGroup(CPoint point) const
{
    CXTPRibbonTab* pTab = GetSelectedTab();
    // Only the groups of the selected tab are tested, and none while groups are hidden.
    if (!pTab || !IsGroupsVisible())
        return nullptr;
    return pTab->GetGroups()->HitTest(point);
}

CXTPRibbonCommandGroup* CXTPRibbonBar::FindGroup(int nId) const
{
    // Tabs are searched in order and the first group with the ID wins.
    for (int i = 0; i < GetTabCount(); ++i)
    {
        if (CXTPRibbonCommandGroup* pGroup = GetTab(i)->GetGroups()->FindGroup(nId))
            return pGroup;
    }
    return nullptr;
}

BOOL CXTPRibbonBar::IsQuickAccessControl(CXTPControl* pControl) const
{
    // The customize and more buttons count as quick-access controls; controls inside a command
    // group never do, even when listed.
    if (pControl == m_pControlCustomize || pControl == m_pControlMore)
        return TRUE;
    if (CXTPRibbonCommandGroup::FromControl(pControl))
        return FALSE;
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i)
    {
        if (m_pQuickAccessControls->GetAt(i) == pControl)
            return TRUE;
    }
    return FALSE;
}

CXTPControl* CXTPRibbonBar::FindQuickAccessControl(CXTPControl* pControl) const
{
    for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i)
    {
        CXTPControl* pQuick = m_pQuickAccessControls->GetAt(i);
        // A match needs the same ID and type and must be visible.
        if (pQuick->GetID() == pControl->GetID() && pQuick->GetType() == pControl->GetType() && pQuick->IsVisible())
            return pQuick;
    }
    return nullptr;
}

BOOL CXTPRibbonBar::IsAllowQuickAccessControl(CXTPControl* pControl) const
{
    if (!pControl)
        return FALSE;
    // Unless duplicates are allowed, a control whose ID and type already show on the bar is
    // refused.
    if (!m_bAllowQuickAccessDuplicates && FindQuickAccessControl(pControl))
        return FALSE;
    // A group button needs a positive ID, since FindGroup rebinds group buttons by ID after a load
    // or copy.
    if (dynamic_cast<CXTPRibbonGroupControlPopup*>(pControl))
        return pControl->GetID() > 0;
    return (pControl->GetFlags() & 0x10) == 0;
}

BOOL CXTPRibbonBar::OnTabChanging(CXTPRibbonTab* pTab)
{
    // Without an owner window nothing can object, so the change goes ahead.
    CWnd* pSite = GetOwnerSite();
    if (!pSite || !pSite->GetSafeHwnd())
        return FALSE;
    NMXTPRIBBONTAB nm = {};
    nm.hdr.hwndFrom = GetSafeHwnd();
    nm.hdr.idFrom = XTP_ID_RIBBONCONTROLTAB;
    nm.hdr.code = static_cast<UINT>(XTP_RIBBON_TCN_SELCHANGING);
    nm.pTab = pTab;
    // Sent synchronously, so the structure on the stack is still valid while the owner reads it; a
    // nonzero reply vetoes the change.
    return ::SendMessageA(pSite->GetSafeHwnd(), WM_NOTIFY, XTP_ID_RIBBONCONTROLTAB, reinterpret_cast<LPARAM>(&nm)) != 0;
}

void CXTPRibbonBar::OnTabChanged(CXTPRibbonTab* pTab)
{
    CWnd* pSite = GetOwnerSite();
    if (!pSite || !pSite->GetSafeHwnd())
        return;
    NMXTPRIBBONTAB nm = {};
    nm.hdr.hwndFrom = GetSafeHwnd();
    nm.hdr.idFrom = XTP_ID_RIBBONCONTROLTAB;
    nm.hdr.code = static_cast<UINT>(XTP_RIBBON_TCN_SELCHANGE);
    nm.pTab = pTab;
    ::SendMessageA(pSite->GetSafeHwnd(), WM_NOTIFY, XTP_ID_RIBBONCONTROLTAB, reinterpret_cast<LPARAM>(&nm));
}

// Paints back to front: the bar background, the caption, the groups' background, the tab strip,
// the groups, the remaining controls, then customize or drop marks; each part is skipped when it
// misses the clip box.
void CXTPRibbonBar::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    CXTPRibbonSkinTheme* pTheme = GetRibbonTheme();
    if (!pTheme)
        return;
    pDC->SetBkMode(TRANSPARENT);
    pTheme->FillRibbonBar(pDC, this);
    CRect rc;
    if (rc.IntersectRect(m_rcCaption, rcClipBox))
    {
        // Either caption draws the tab-group headers.
        if (m_pFrameHelper)
            pTheme->DrawRibbonFrameCaption(pDC, this, m_pFrameHelper->active);
        else
            pTheme->DrawRibbonCaptionBar(pDC, this);
    }
    CXTPRibbonTab* pTab = GetSelectedTab();
    if (IsGroupsVisible())
        pTheme->FillRibbonGroups(pDC, pTab, m_rcGroups);
    if (CXTPTabPaintManager* pTabPaint = m_pControlTab->GetPaintManager())
    {
        pTabPaint->m_bHidePrefix = !IsKeyboardCuesVisible();
        if (rc.IntersectRect(m_rcTabControl, rcClipBox))
            pTabPaint->PaintTabStrip(m_pControlTab, pDC, m_rcTabControl);
    }
    if (pTab && IsGroupsVisible())
    {
        CXTPRibbonGroups* pGroups = pTab->GetGroups();
        for (int i = 0; i < pGroups->GetCount(); ++i)
        {
            CXTPRibbonCommandGroup* pGroup = pGroups->GetAt(i);
            if (pGroup->IsVisible() && rc.IntersectRect(pGroup->GetRect(), rcClipBox))
                pGroup->Draw(pDC, rcClipBox);
        }
    }
    BOOL bFirst = TRUE;
    for (int i = 0; i < m_pControls->GetCount(); ++i)
    {
        CXTPControl* pControl = m_pControls->GetAt(i);
        if (CXTPRibbonCommandGroup::FromControl(pControl) || !pControl->IsVisible())
            continue;
        // A begin-group control gets a separator unless it is the first visible one.
        if (pControl->GetBeginGroup() && !bFirst)
            pTheme->DrawCommandBarSeparator(pDC, this, pControl, TRUE);
        bFirst = FALSE;
        if (rc.IntersectRect(pControl->GetRect(), rcClipBox))
        {
            // Each control draws with the bar's font, and the previous font is put back after it.
            CFont* pOld = pDC->SelectObject(pTheme->GetCommandBarFont(this));
            pControl->Draw(pDC);
            pDC->SelectObject(pOld);
        }
    }
    // The selected control's two black frames and the drop marker.
    if (IsCustomizeMode())
        DrawCustomizeMarks(pDC);
    else
        DrawDropMarker(pDC);
}

void CXTPRibbonBar::SetHighlightedGroup(CXTPRibbonCommandGroup* pGroup)
{
    if (pGroup == m_pHighlightedGroup)
        return;
    // The new group is referenced first, so passing the group already highlighted never drops it
    // to zero.
    if (pGroup)
        pGroup->InternalAddRef();
    if (CXTPRibbonCommandGroup* pOld = m_pHighlightedGroup)
    {
        m_pHighlightedGroup = nullptr;
        // The old rectangle is read before the release, which may destroy the group; both the old
        // and the new area are repainted.
        const CRect rcOld = pOld->GetRect();
        pOld->InternalRelease();
        Redraw(&rcOld);
    }
    m_pHighlightedGroup = pGroup;
    if (pGroup)
    {
        const CRect rcNew = pGroup->GetRect();
        Redraw(&rcNew);
    }
}

INT_PTR CXTPRibbonBar::OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const
{
    // Tabs answer first; a point in the strip that misses every tab falls through to the bar's
    // controls.
    if (m_pControlTab->GetPaintManager() && m_rcTabControl.PtInRect(point))
    {
        const INT_PTR nHit = m_pControlTab->PerformToolHitTest(GetSafeHwnd(), point, pTI);
        if (nHit != -1)
            return nHit;
    }
    const INT_PTR nHit = CXTPMenuBar::OnToolHitTest(point, pTI);
    // Tips with a placement (the extended record) show below the ribbon:
    // a control of a group is a tool as wide as the groups.
    if (nHit != -1 && pTI && pTI->cbSize >= TTTOOLINFOA_V2_SIZE && pTI->lParam &&
        CXTPRibbonCommandGroup::FromControl(m_pControls->HitTest(point)))
    {
        pTI->rect = m_rcGroups;
        reinterpret_cast<XTP_TOOLTIP_CONTEXT*>(pTI->lParam)->rcExclude = m_rcGroups;
    }
    return nHit;
}

int CXTPRibbonBar::OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult)
{
    if (!hWnd && IsTrackingMode())
    {
        // A context menu from the keyboard (lParam -1) opens at the selected control's top-left
        // corner in screen coordinates.
        if (message == WM_CONTEXTMENU && lParam == -1)
        {
            if (CXTPControl* pSelected = GetControl(m_nSelected))
            {
                CPoint pt = pSelected->GetRect().TopLeft();
                ::ClientToScreen(GetSafeHwnd(), &pt);
                ShowContextMenu(pt, pSelected);
            }
            lResult = 0;
            return 1;
        }
        // While tracking, the wheel switches tabs unless a popup is being tracked; a delta of 0 or
        // less moves to the next tab.
        if (message == WM_MOUSEWHEEL && GetMouseTracker()->GetTrackedCount() == 0)
        {
            SelectAdjacentTab(static_cast<short>(HIWORD(wParam)) <= 0);
            lResult = 0;
            return 1;
        }
    }
    return CXTPMenuBar::OnHookMessage(hWnd, message, wParam, lParam, lResult);
}

BOOL CXTPRibbonBar::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    // The strip's hot tab and the highlighted group go when tracking starts
    // or ends.
    m_pControlTab->ClearHotItem();
    SetHighlightedGroup(nullptr);
    return CXTPMenuBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
}

BOOL CXTPRibbonBar::OnHookAccessKey(UINT nChar)
{
    // Ctrl held, or no tabs, leaves the key to others.
    if (::GetKeyState(VK_CONTROL) < 0 || GetTabCount() == 0)
        return FALSE;
    CXTPTabManagerItem* pMatch = nullptr;
    // The Alt key alone matches no tab and only puts the bar in keyboard mode.
    if (nChar != VK_MENU)
    {
        for (int i = 0; i < GetTabCount() && !pMatch; ++i)
        {
            CXTPRibbonTab* pTab = GetTab(i);
            const CString strCaption = pTab->GetCaption();
            const int nAmp = strCaption.Find('&');
            // The character after the first '&' must match the key: a caption "&Home" answers to
            // H. Hidden and disabled tabs are skipped.
            if (pTab->IsVisible() && pTab->IsEnabled() && nAmp >= 0 && nAmp + 1 < strCaption.GetLength() &&
                CharMatchesVirtualKey(strCaption[nAmp + 1], nChar))
                pMatch = pTab;
        }
        if (!pMatch)
            return FALSE;
    }
    CXTPCommandBars* pBars = GetCommandBars();
    if (pBars)
    {
        pBars->CloseAllPopups();
        pBars->ShowKeyboardCues(TRUE);
    }
    // On a minimised ribbon the Alt key alone focuses the bar's first control instead of the
    // strip.
    if (!pMatch && m_bMinimized)
    {
        // Minimised: the first control takes the keyboard.
        SetTrackingMode(TRUE, FALSE, TRUE);
        SetSelected(m_pControls->GetNext(-1, +1), TRUE);
    }
    else
    {
        // A matched tab is selected, which on a minimised ribbon opens its popup.
        if (pMatch)
            m_pControlTab->SetSelectedItem(pMatch);
        SetTrackingMode(TRUE, FALSE, TRUE);
        SetSelected(m_pControlTab->GetIndex(), TRUE);
        m_pControlTab->SetFocused(TRUE);
    }
    // Keyboard tips show at level 2 after a tab match and level 1 otherwise; a match on a
    // minimised ribbon shows none here.
    if (pBars && (!pMatch || !m_bMinimized))
        pBars->ShowKeyboardTips(this, pMatch ? 2 : 1);
    return TRUE;
}

BOOL CXTPRibbonBar::OnRibbonLButtonDown(CPoint point)
{
    for (const auto& pHeader : m_arrHeaders)
    {
        // A click on a header selects the first tab of its run.
        if (pHeader->rcHeader.PtInRect(point))
        {
            m_pControlTab->SetSelectedItem(pHeader->pFirstTab);
            return TRUE;
        }
    }
    if (!m_rcTabControl.PtInRect(point))
        return FALSE;
    CXTPTabManagerItem* pItem = m_pControlTab->HitTest(point);
    if (!pItem)
        return FALSE;
    // On an open ribbon popups close first; on a minimised one SetSelectedItem handles the tab
    // popup.
    if (GetCommandBars() && !m_bMinimized)
        GetCommandBars()->CloseAllPopups();
    m_pControlTab->SetSelectedItem(pItem);
    return TRUE;
}

BOOL CXTPRibbonBar::OnRibbonLButtonDblClk(CPoint point)
{
    // Double-clicks only toggle minimising where it is allowed and over a tab.
    if (!m_bAllowMinimize || !m_rcTabControl.PtInRect(point))
        return FALSE;
    CXTPTabManagerItem* pItem = m_pControlTab->HitTest(point);
    if (!pItem)
        return FALSE;
    // A minimised ribbon is restored with the clicked tab; an open one is minimised only by a
    // double-click on the tab already selected.
    if (m_bMinimized)
    {
        SetMinimized(FALSE);
        m_pControlTab->SetSelectedItem(pItem);
    }
    else if (pItem == m_pControlTab->GetSelectedItem())
    {
        SetMinimized(TRUE);
    }
    return TRUE;
}

BOOL CXTPRibbonBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Coordinates are read as signed shorts so points left of or above the window stay negative.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message)
    {
    case WM_LBUTTONDOWN:
        // Scroll buttons are tested first; TrackScrollButton returns only when the button is
        // released.
        for (CXTPControl* pButton : {m_pScrollLeft, m_pScrollRight})
        {
            if (pButton->IsVisible() && pButton->GetRect().PtInRect(point))
            {
                TrackScrollButton(pButton);
                *pResult = 0;
                return TRUE;
            }
        }
        if (OnCaptionLButtonDown(point) || OnRibbonLButtonDown(point))
        {
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_MOUSEWHEEL:
        // Towards the next tab for a delta of 0 or less; an open popup keeps
        // the tab it belongs to.
        if (GetMouseTracker()->GetTrackedCount() == 0)
            SelectAdjacentTab(static_cast<short>(HIWORD(wParam)) <= 0);
        *pResult = 0;
        return TRUE;
    case WM_MOUSEMOVE:
    {
        HWND hWnd = GetSafeHwnd();
        CXTPRibbonSkinTheme* pTheme = GetRibbonTheme();
        // Groups light up only when no popup is tracked, the bar's top window is active, the mouse
        // is not locked and no control is selected; the leave tracking asked for here delivers
        // WM_MOUSELEAVE, which clears the highlight.
        if (GetMouseTracker()->GetTrackedCount() == 0 && ::GetActiveWindow() == ::GetAncestor(hWnd, GA_ROOT) &&
            !IsMouseLocked() && m_nSelected == -1)
        {
            SetHighlightedGroup(pTheme && pTheme->m_bHotGroups ? HitTestGroup(point) : nullptr);
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, hWnd, 0};
            ::TrackMouseEvent(&tme);
        }
        // The strip follows the hot tab only outside tracking mode.
        if (!IsTrackingMode() && m_pControlTab->GetPaintManager())
            m_pControlTab->PerformMouseMove(hWnd, point);
        break;
    }
    case WM_MOUSELEAVE:
        m_pControlTab->ClearHotItem();
        SetHighlightedGroup(nullptr);
        break;
    case WM_RBUTTONUP:
        // A right click on the caption opens the frame's system menu at that point, after popups
        // close and the bar repaints.
        if (HitTestCaption(point) == HTCAPTION)
        {
            if (CXTPCommandBars* pBars = GetCommandBars())
                pBars->CloseAllPopups();
            ::UpdateWindow(GetSafeHwnd());
            CPoint ptScreen = point;
            ::ClientToScreen(GetSafeHwnd(), &ptScreen);
            if (CWnd* pSite = GetSite())
                ::SendMessageA(pSite->GetSafeHwnd(), 0x313 /* WM_POPUPSYSTEMMENU */, 0,
                               MAKELPARAM(ptScreen.x, ptScreen.y));
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_SETCURSOR:
        if (m_pFrameHelper)
        {
            CPoint pt;
            ::GetCursorPos(&pt);
            ::ScreenToClient(GetSafeHwnd(), &pt);
            const int nHit = HitTestCaption(pt);
            // Over a frame border the site answers WM_SETCURSOR with the border's hit code, so the
            // resize cursor shows.
            if (nHit >= HTLEFT && nHit <= HTBOTTOMRIGHT && GetSite())
            {
                *pResult = ::SendMessageA(GetSite()->GetSafeHwnd(), WM_SETCURSOR,
                                          reinterpret_cast<WPARAM>(GetSite()->GetSafeHwnd()),
                                          MAKELPARAM(nHit, HIWORD(lParam)));
                return TRUE;
            }
        }
        break;
    case WM_NCHITTEST:
        if (IsDwmEnabled() && GetSite())
        {
            LRESULT lResult = 0;
            // Points over the caption buttons DWM draws are made transparent so they reach the
            // frame window below.
            if (CXTPDwmApi(m_pFrameHelper->GetDwm()).DwmDefWindowProc(GetSite()->GetSafeHwnd(), message, wParam, lParam, &lResult) &&
                (lResult == HTMINBUTTON || lResult == HTMAXBUTTON || lResult == HTCLOSE || lResult == HTHELP))
            {
                *pResult = HTTRANSPARENT;
                return TRUE;
            }
        }
        break;
    case WM_SHOWWINDOW:
    {
        // Visibility is read before the base handles the message, so the frame recalculates only
        // on a real change.
        const BOOL bWasVisible = ::IsWindowVisible(GetSafeHwnd());
        CXTPMenuBar::OnWndMsg(message, wParam, lParam, pResult);
        if (m_pFrameHelper && bWasVisible != (wParam != FALSE))
            m_pFrameHelper->RecalcFrame();
        return TRUE;
    }
    case WM_RBUTTONDOWN:
        if (OnRibbonRButtonDown(point))
        {
            *pResult = 0;
            return TRUE;
        }
        break;
    case XTPWM_CONTROLNOTIFY:
        // Quick-access notifications the ribbon handles return TRUE; others go to the base class.
        if (OnQuickAccessCommand(static_cast<UINT>(wParam), reinterpret_cast<NMXTPCONTROL*>(lParam)))
        {
            *pResult = TRUE;
            return TRUE;
        }
        break;
    case WM_SYSCOLORCHANGE:
        CXTPMenuBar::OnWndMsg(message, wParam, lParam, pResult);
        // After a colour change the theme reloads its metrics and the strip lays out again.
        if (CXTPRibbonSkinTheme* pTheme = GetRibbonTheme())
            pTheme->RefreshMetrics();
        m_pControlTab->Reposition();
        return TRUE;
    case WM_LBUTTONDBLCLK:
        if (OnCaptionLButtonDblClk(point) || OnRibbonLButtonDblClk(point))
        {
            *pResult = 0;
            return TRUE;
        }
        // The system button takes its own double click.
        if (m_pSystemButton && m_pSystemButton->IsVisible() && m_pSystemButton->GetRect().PtInRect(point) &&
            m_pSystemButton->OnLButtonDblClk(point))
        {
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_COMMAND:
        // The two placement commands move the quick-access bar; the minimise command toggles the
        // state.
        if (LOWORD(wParam) == XTP_ID_RIBBONCUSTOMIZE_QUICKACCESSBELOW ||
            LOWORD(wParam) == XTP_ID_RIBBONCUSTOMIZE_QUICKACCESSABOVE)
        {
            ShowQuickAccessBelowRibbon(LOWORD(wParam) == XTP_ID_RIBBONCUSTOMIZE_QUICKACCESSBELOW);
            *pResult = 0;
            return TRUE;
        }
        if (LOWORD(wParam) == XTP_ID_RIBBONCUSTOMIZE_MINIMIZE)
        {
            SetMinimized(!m_bMinimized);
            *pResult = 0;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CXTPMenuBar::OnWndMsg(message, wParam, lParam, pResult);
}

CXTPRibbonBar* AddRibbonBar(CXTPCommandBars* pCommandBars, LPCTSTR lpszCaption)
{
    // Null when the bar made is not a ribbon.
    CXTPRibbonBar* pRibbon =
        dynamic_cast<CXTPRibbonBar*>(pCommandBars->Add(lpszCaption, xtpBarTop, RUNTIME_CLASS(CXTPRibbonBar)));
    if (!pRibbon)
        return nullptr;
    // The ribbon takes bar ID 1.
    pRibbon->SetBarID(1);
    // As the menu bar, the ribbon takes the frame's own menu away.
    CWnd* pSite = pRibbon->GetSite();
    if (pSite && pSite->GetSafeHwnd() && ::GetMenu(pSite->GetSafeHwnd()))
        ::SetMenu(pSite->GetSafeHwnd(), nullptr);
    // A ribbon theme is installed when the current paint manager is not one, since most sizing and
    // all painting use it.
    if (!dynamic_cast<CXTPRibbonSkinTheme*>(pRibbon->GetPaintManager()))
    {
        CXTPRibbonSkinTheme* pTheme = new CXTPRibbonSkinTheme();
        pTheme->RefreshMetrics();
        pRibbon->SetPaintManager(pTheme);
    }
    // The frame lays out again to make room for the new bar.
    pCommandBars->RecalcFrameLayout();
    return pRibbon;
}

namespace
{
CXTPPaintManager* CreateRibbonTheme()
{
    return new CXTPRibbonSkinTheme();
}
}  // namespace

void XTPRegisterRibbonClasses()
{
    // The factory is installed before the classes are registered.
    CXTPPaintManager::SetRibbonThemeFactory(CreateRibbonTheme);
    CRuntimeClass::Register(RUNTIME_CLASS(CXTPRibbonBar));
    CRuntimeClass::Register(RUNTIME_CLASS(CXTPRibbonBarControlQuickAccessPopup));
    CRuntimeClass::Register(RUNTIME_CLASS(CXTPRibbonGroupControlPopup));
    CRuntimeClass::Register(RUNTIME_CLASS(CXTPRibbonControlTab));
    CRuntimeClass::Register(RUNTIME_CLASS(CXTPRibbonTab));
    CRuntimeClass::Register(RUNTIME_CLASS(CXTPRibbonControls));
    CRuntimeClass::Register(RUNTIME_CLASS(CXTPRibbonControlSystemButton));
    CRuntimeClass::Register(RUNTIME_CLASS(CXTPRibbonSystemPopupBar));
    CRuntimeClass::Register(RUNTIME_CLASS(CXTPRibbonSystemPopupBarPage));
    CRuntimeClass::Register(RUNTIME_CLASS(CXTPRibbonControlSystemPopupBarButton));
    CRuntimeClass::Register(RUNTIME_CLASS(CXTPRibbonControlSystemPopupBarListItem));
    CRuntimeClass::Register(RUNTIME_CLASS(CXTPRibbonControlSystemPopupBarListCaption));
    CRuntimeClass::Register(RUNTIME_CLASS(CXTPRibbonControlSystemRecentFileList));
    // What a stored layout may hold of the ribbon: the bar itself and, among
    // its quick-access controls, a collapsed group's button. The tab strip,
    // the scroll and quick-access buttons and the system menu are built by
    // the ribbon and never stored, so a layout may not create them.
    CXTPCommandBars::RegisterLayoutClass(RUNTIME_CLASS(CXTPRibbonBar));
    CXTPCommandBars::RegisterLayoutClass(RUNTIME_CLASS(CXTPRibbonGroupControlPopup));
}
