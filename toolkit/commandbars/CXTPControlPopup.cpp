/*
 * Adds to a command-bar button a child bar that it opens as a popup, in the plain, button and
 * split-button variants. The control holds a counted reference to that bar through SetCommandBar,
 * and copies either share it or clone it. Clicks, hovering, selection and keyboard activation all
 * end in asking the parent bar to mark this control's index as popped up. The parent then comes
 * back through SetPopup, which redraws, shows the bar and adds the control's shadow. Split buttons
 * divide the control into a button part and a drop-arrow part, whose width comes from the paint
 * manager.
 */
#include "CXTPControlPopup.h"

#include "CArchive.h"

#include "CXTPCommandBar.h"
#include "CXTPCommandBars.h"
#include "CXTPControls.h"
#include "CXTPPaintManager.h"
#include "CXTPPopupBar.h"
#include "CXTPPopupShadowManager.h"
#include "CXTPPropExchange.h"

#include <set>
#include <vector>

IMPLEMENT_SERIAL(CXTPControlPopup, CXTPControlButton, VERSIONABLE_SCHEMA | 23)

namespace
{
// The parent bar's hover timer, stopped when a split button's button part is
// pressed in a popup bar.
const UINT_PTR kTimerHover = 0x1B65F;
// Split-button states of Enabled: the arrow part disabled, the button part
// disabled.
const int kArrowDisabled = 3;
const int kButtonDisabled = 4;
}

CXTPControlPopup::CXTPControlPopup()
{
    m_controlType = xtpControlPopup;
}

CXTPControlPopup::~CXTPControlPopup()
{
    if (m_pCommandBar)
        m_pCommandBar->InternalRelease();
}

void CXTPControlPopup::SetCommandBar(CXTPCommandBar* pBar)
{
    if (pBar == m_pCommandBar)
        return;
    // The new bar gets its reference before the old one is released, so the swap never drops a bar
    // still in use to zero.
    if (pBar)
        pBar->InternalAddRef();
    if (m_pCommandBar)
        m_pCommandBar->InternalRelease();
    m_pCommandBar = pBar;
}

BOOL CXTPControlPopup::Compare(CXTPControl* pOther)
{
    if (!CXTPControl::Compare(pOther) || !pOther->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)))
        return FALSE;
    CXTPCommandBar* pOtherBar = static_cast<CXTPControlPopup*>(pOther)->m_pCommandBar;
    // When either control has no bar, the two are equal as soon as the base comparison holds.
    if (m_pCommandBar && pOtherBar)
        return m_pCommandBar->GetControls()->Compare(pOtherBar->GetControls());
    return TRUE;
}

void CXTPControlPopup::DoPropExchange(CXTPPropExchange* pPX)
{
    CXTPControl::DoPropExchange(pPX);
    // Only the bar's ID is stored, 0 when there is none; on loading the ID is kept in
    // m_dwCommandBarID and the bar itself is not attached here.
    LONG nBarId = m_pCommandBar ? static_cast<LONG>(m_pCommandBar->GetBarID()) : 0;
    PX_Long(pPX, "CommandBarId", nBarId, 0);
    if (pPX->IsLoading())
        m_dwCommandBarID = static_cast<UINT>(nBarId);
    // The style is exchanged only for schemas 5 through 17.
    if (pPX->GetSchema() >= 5 && pPX->GetSchema() <= 17)
    {
        LONG nStyle = m_nStyle;
        PX_Long(pPX, "Style", nStyle, 0);
        m_nStyle = nStyle;
    }
}

void CXTPControlPopup::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlButton::Copy(pControl, bRecursive);
    if (!pControl->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)))
        return;
    CXTPCommandBar* pSourceBar = static_cast<CXTPControlPopup*>(pControl)->m_pCommandBar;
    if (bRecursive && pSourceBar)
    {
        // SetCommandBar adds its own reference, and the release afterwards drops the one held
        // here, so the control's reference is what keeps the clone alive.
        CXTPCommandBar* pClone = pSourceBar->Clone(TRUE);
        SetCommandBar(pClone);
        if (pClone)
            pClone->InternalRelease();
        return;
    }
    // A non-recursive copy shares the source's bar instead of cloning it.
    SetCommandBar(pSourceBar);
}

CXTPControl* CXTPControlPopup::Clone(BOOL bRecursive)
{
    return CXTPControl::Clone(bRecursive);
}

void CXTPControlPopup::OnKeyboardActivate()
{
    if (m_pCommandBar && m_pParent)
        m_pParent->SetPopuped(m_nIndex, TRUE);
    else
        CXTPControl::OnKeyboardActivate();
}

BOOL CXTPControlPopup::SetPopup(BOOL bPopup)
{
    // Opening or closing needs a bar, a parent and a parent window; without any of them nothing
    // changes and FALSE is returned.
    if (!m_pCommandBar || !m_pParent || !m_pParent->GetSafeHwnd())
        return FALSE;
    // A split button whose arrow part is disabled cannot open.
    if (m_controlType == xtpControlSplitButtonPopup && m_bEnabled == kArrowDisabled)
        return FALSE;
    m_bPopup = bPopup;
    if (!bPopup)
    {
        m_pCommandBar->SetTrackingMode(FALSE);
        RedrawParent(TRUE);
        return TRUE;
    }
    // The parent and its site are painted at once, so the control's new look is on screen before
    // the popup appears.
    RedrawParent(FALSE);
    if (CWnd* pSite = m_pParent->GetSite())
    {
        if (pSite->GetSafeHwnd())
            ::UpdateWindow(pSite->GetSafeHwnd());
    }
    ::UpdateWindow(m_pParent->GetSafeHwnd());
    // A bar already tracking counts as open and is not popped up again.
    if (m_pCommandBar->IsTrackingMode())
        return TRUE;
    if (!m_pCommandBar->Popup(this, m_bSelected >= 2))
        return FALSE;
    UpdateShadow();
    return TRUE;
}

void CXTPControlPopup::OnClick(BOOL bKeyboard, CPoint pt)
{
    if (!GetEnabled() || !m_pParent)
        return;
    const BOOL bCustomize = IsCustomizeMode();
    if (bCustomize)
    {
        if (CXTPCommandBars* pCommandBars = GetCommandBars())
            pCommandBars->SetDragControl(this);
    }
    // A second click on an open popup in a bar that is not a popup closes it by ending the
    // parent's tracking.
    if (m_bPopup && m_pParent->GetPosition() != xtpBarPopup)
    {
        m_pParent->SetTrackingMode(FALSE);
        return;
    }
    if (m_controlType == xtpControlSplitButtonPopup && !bCustomize)
    {
        if (bKeyboard)
        {
            // From the keyboard, a split button opens its popup only when its button part is
            // disabled; otherwise it runs its command.
            if (m_bEnabled == kButtonDisabled)
                m_pParent->SetPopuped(m_nIndex, TRUE);
            else
                OnExecute();
            return;
        }
        const BOOL bInPopupBar = m_pParent->GetType() == xtpBarTypePopup;
        CRect rcButton = m_rcControl;
        // The button part is the control minus the drop-arrow width, e.g. a control from 0 to 100
        // with a 12-pixel arrow leaves 0 to 88.
        rcButton.right -= bInPopupBar ? GetPaintManager()->popupSplitDropWidth : GetPaintManager()->splitDropWidth;
        if (rcButton.PtInRect(pt))
        {
            // In a popup bar, pressing the button part stops the hover timer, and the command runs
            // on button up in OnLButtonUp.
            if (bInPopupBar)
                ::KillTimer(m_pParent->GetSafeHwnd(), kTimerHover);
            else if (m_bEnabled != kButtonDisabled)
                TrackPressed(rcButton);
            return;
        }
        if (m_bEnabled == kArrowDisabled)
            return;
    }
    // In customize mode the popup opens only when its bar allows customizing, and the drag starts
    // either way.
    if (!bCustomize || !m_pCommandBar || m_pCommandBar->IsCustomizable())
        m_pParent->SetPopuped(m_nIndex, bKeyboard);
    if (bCustomize)
        StartCustomizeDrag(pt);
}

void CXTPControlPopup::OnLButtonUp(CPoint point)
{
    if (!m_pCommandBar)
    {
        CXTPControlButton::OnLButtonUp(point);
        return;
    }
    // With a bar, only a split button in a popup bar reacts to the button going up.
    if (m_controlType != xtpControlSplitButtonPopup || !m_pParent || m_pParent->GetType() != xtpBarTypePopup)
        return;
    // Runs the command only left of the drop arrow; with right 100 and an arrow 12 wide, x 87
    // gives 99 < 100 and executes, while x 88 does not.
    if (GetEnabled() && m_bEnabled != kButtonDisabled && point.x + GetPaintManager()->popupSplitDropWidth < m_rcControl.right)
        OnExecute();
}

BOOL CXTPControlPopup::OnLButtonDblClk(CPoint point)
{
    if ((m_controlType != xtpControlPopup && m_controlType != xtpControlButtonPopup) || !m_pParent ||
        !m_pCommandBar || !m_pCommandBar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
    {
        return CXTPControl::OnLButtonDblClk(point);
    }
    CXTPCommandBar* pBar = m_pCommandBar;
    if (!m_bPopup)
    {
        OnClick(FALSE, point);
        // If the click replaced the bar or failed to open it, the double click is not handled.
        if (pBar != m_pCommandBar || !m_bPopup)
            return FALSE;
    }
    CXTPControls* pControls = pBar->GetControls();
    // The first visible default item runs its command; only without one is a bar with hidden
    // commands expanded.
    for (int i = 0; i < pControls->GetCount(); ++i)
    {
        CXTPControl* pItem = pControls->GetAt(i);
        if (pItem->IsItemDefault() && pItem->IsVisible())
        {
            pItem->OnExecute();
            return TRUE;
        }
    }
    CXTPPopupBar* pPopupBar = static_cast<CXTPPopupBar*>(pBar);
    if (m_bPopup && pPopupBar->HasHiddenCommands() && !pPopupBar->IsExpanded())
    {
        pPopupBar->ExpandBar();
        return TRUE;
    }
    return FALSE;
}

void CXTPControlPopup::OnMouseMove(CPoint point)
{
    if (m_controlType != xtpControlSplitButtonPopup || !m_pParent || m_pParent->GetType() == xtpBarTypePopup ||
        !m_pCommandBar || !GetEnabled() || m_bPressed == 0)
    {
        return;
    }
    CRect rcButton = m_rcControl;
    rcButton.right -= GetPaintManager()->splitDropWidth;
    // 3 marks the button part pressed and 4 the arrow part; the parent is redrawn only when that
    // changes.
    const int nPressed = rcButton.PtInRect(point) ? 3 : 4;
    if (nPressed != m_bPressed)
    {
        m_bPressed = nPressed;
        RedrawParent(FALSE);
    }
}

void CXTPControlPopup::OnMouseHover()
{
    // Hover opens the popup only while the parent tracks in mode 2 or is itself a popup.
    if (m_pCommandBar && m_pParent && GetEnabled() &&
        (m_pParent->GetTrackingMode() == 2 || m_pParent->GetPosition() == xtpBarPopup))
    {
        m_pParent->SetPopuped(m_nIndex);
        return;
    }
    CXTPControl::OnMouseHover();
}

BOOL CXTPControlPopup::SetSelected(int bSelected)
{
    // A refused selection is passed on without touching the popup.
    if (!CXTPControl::SetSelected(bSelected))
        return FALSE;
    if (!m_pCommandBar || !m_pParent)
        return TRUE;
    const BOOL bInPopupBar = m_pParent->GetType() == xtpBarTypePopup;
    const BOOL bParentIsPopup = m_pParent->GetPosition() == xtpBarPopup;
    if (m_controlType == xtpControlPopup || bInPopupBar)
    {
        // Selecting while the parent tracks in mode 2 opens the popup, except in a parent that is
        // itself a popup.
        if (bSelected && GetEnabled() && m_pParent->GetTrackingMode() == 2 && !bParentIsPopup)
        {
            m_pParent->SetPopuped(m_nIndex, bSelected >= 2);
            return TRUE;
        }
        // Losing the selection closes an open popup, again only outside a popup parent.
        if (!bSelected && m_bPopup && !bParentIsPopup)
            m_pParent->SetPopuped(-1);
        return TRUE;
    }
    // The remaining case, a button or split popup in a bar that is not a popup bar, opens only for
    // selection values 2 and 3.
    if ((bSelected == 2 || bSelected == 3) && m_pParent->GetTrackingMode() == 2)
        m_pParent->SetPopuped(m_nIndex, TRUE);
    return TRUE;
}

void CXTPControlPopup::OnCustomizeDragOver(CXTPControl* pDataObject, CPoint, DWORD&)
{
    if (!m_pCommandBar || !m_pCommandBar->IsCustomizable() || !m_pParent)
        return;
    // When the dragged popup contains this control somewhere in its bar tree, the parent closes
    // its popup and clears its selection rather than opening this one.
    if (pDataObject && pDataObject->IsKindOf(RUNTIME_CLASS(CXTPControlPopup)) &&
        static_cast<CXTPControlPopup*>(pDataObject)->IsAncestorOf(this))
    {
        m_pParent->SetPopuped(-1);
        m_pParent->SetSelected(-1);
        return;
    }
    m_pParent->SetPopuped(m_nIndex);
}

// The theme shrinks the rectangle the popup must not cover.
void CXTPControlPopup::AdjustExcludeRect(CRect& rc, BOOL bVertical)
{
    GetPaintManager()->AdjustExcludeRect(rc, this, bVertical);
}

// An open popup of a bar (not of a menu) lets the control cast a shadow of
// its own, joining the popup's shadow.
void CXTPControlPopup::UpdateShadow()
{
    // No shadow is added inside a menu, for types other than the three popup types, or in a
    // floating popup bar.
    if (!m_pCommandBar || !m_pParent || m_pParent->GetPosition() == xtpBarPopup)
        return;
    if (m_controlType != xtpControlPopup && m_controlType != xtpControlButtonPopup &&
        m_controlType != xtpControlSplitButtonPopup)
        return;
    if (m_pParent->GetType() == xtpBarTypePopup && m_pParent->GetPosition() == xtpBarFloating)
        return;
    const CXTPPopupBar* pPopupBar = dynamic_cast<const CXTPPopupBar*>(m_pCommandBar);
    if (pPopupBar && pPopupBar->IsShowShadow() && m_bShowShadow)
        GetPopupShadowManager()->CreateControlShadows(this);
}

BOOL CXTPControlPopup::IsAncestorOf(CXTPControl* pControl) const
{
    if (!pControl || !m_pCommandBar)
        return FALSE;
    // Bars can be shared, so the walk remembers where it has been.
    std::set<const CXTPCommandBar*> visited;
    // Walks depth first from this control's bar through the bars of every nested popup; e.g. this
    // opens bar A, A holds a popup opening bar B, and a control on B yields TRUE.
    std::vector<const CXTPCommandBar*> pending{m_pCommandBar};
    while (!pending.empty())
    {
        const CXTPCommandBar* pBar = pending.back();
        pending.pop_back();
        // A bar reached a second time is skipped, so shared or cyclic bars end the walk instead of
        // looping.
        if (!visited.insert(pBar).second)
            continue;
        if (pControl->GetParent() == pBar)
            return TRUE;
        const CXTPControls* pControls = pBar->GetControls();
        for (int i = 0; pControls && i < pControls->GetCount(); ++i)
            if (CXTPCommandBar* pChild = pControls->GetAt(i)->GetCommandBar())
                pending.push_back(pChild);
    }
    return FALSE;
}

void CXTPControlPopup::ExpandPopupBar()
{
    // Only an open plain popup whose bar is a popup bar is expanded; otherwise nothing happens.
    if (m_bPopup && m_controlType == xtpControlPopup && m_pCommandBar &&
        m_pCommandBar->IsKindOf(RUNTIME_CLASS(CXTPPopupBar)))
    {
        static_cast<CXTPPopupBar*>(m_pCommandBar)->ExpandBar();
    }
}
