// The ribbon's keyboard tips: which controls and tabs get one, with which
// text and where, and what choosing one does.

#include "CXTPCommandBars.h"
#include "CXTPKeyboardTipWnd.h"
#include "CXTPRibbonBar.h"
#include "CXTPRibbonCommandGroup.h"
#include "CXTPRibbonSkinTheme.h"
#include "CXTPRibbonTab.h"
#include "XTPControlLayout.h"

#include <algorithm>

namespace
{
// The character after the first '&' upper-cased, empty without one.
CString MnemonicOf(const CString& strCaption)
{
    // "&Home" gives "H". A trailing '&' gives an empty string, and "A&&B" gives "&".
    const int nAmp = strCaption.Find('&');
    if (nAmp < 0 || nAmp + 1 >= strCaption.GetLength())
        return CString();
    CString strText(strCaption[nAmp + 1]);
    strText.MakeUpper();
    return strText;
}

// Controls of this flag take no keyboard selection and get no tip.
constexpr DWORD kNoTipFlag = xtpFlagSkipFocus;

void AddGroupControlTip(CXTPRibbonCommandGroup* pGroup, CXTPControl* pControl, const CRect& rcGroup, const CRect& rcGroups, int nCaption,
                        std::vector<XTPRibbonKeyboardTip>& tips)
{
    // Only visible, captioned controls without the skip-focus flag get a tip.
    if (!pControl || !pControl->IsVisible() || pControl->GetCaption().IsEmpty() || (pControl->GetFlags() & kNoTipFlag))
        return;
    const CRect rc = pControl->GetRect();
    CRect rcInside;
    // The control must lie wholly inside the groups area; a partly clipped control gets none.
    if (!rcInside.IntersectRect(rc, rcGroups) || rcInside != rc)
        return;
    CRect rcClient = rcGroup;
    // The client part of the group excludes its caption strip.
    rcClient.bottom -= nCaption;
    XTPRibbonKeyboardTip tip;
    tip.pOwner = pControl;
    tip.strCaption = pControl->GetCaption();
    tip.bEnabled = pControl->GetEnabled();
    const CPoint ptCentre = rc.CenterPoint();
    // With a caption height of 17 and a group bottom of 100, a control whose top is at 85 or below
    // counts as in the strip.
    if (rc.top >= rcGroup.bottom - (nCaption - 2))
    {
        // In the group's caption strip: under the groups.
        tip.pt = CPoint(ptCentre.x, rcGroups.bottom - 6);
        tip.dwAlign = 1;
    }
    else if (((pControl->GetStyle() == xtpButtonIconAndCaptionBelow || pGroup->IsLargeControl(pControl)) &&
              rc.Height() > rcClient.Height() / 2) ||
             pControl->GetType() == xtpControlGallery)
    {
        tip.pt = CPoint(pControl->GetType() == xtpControlGallery ? rc.right : ptCentre.x, ptCentre.y);
        tip.dwAlign = 5;
    }
    else
    {
        // On the top, middle or bottom row by the third that holds the centre.
        const int nHeight = std::max(1, rcClient.Height());
        // Picks a row by the third of the client area that holds the centre. With a client top of
        // 0 and height 66, a centre y of 33 gives 1 (middle row) and 60 gives 2 (bottom row).
        // max(1, ...) avoids a division by zero, and the result is clamped to 0..2.
        const int nThird = std::min(2, std::max(0, static_cast<int>(ptCentre.y - rcClient.top) * 3 / nHeight));
        const int y = nThird == 0 ? rcClient.top : nThird == 1 ? rcClient.CenterPoint().y : rcClient.bottom;
        tip.pt = CPoint(rc.left + 11, y);
        tip.dwAlign = 4;
    }
    tips.push_back(tip);
}
}  // namespace

void XTPAddRibbonKeyboardTips(CXTPCommandBar* pBar, const std::vector<XTPRibbonKeyboardTip>& tips)
{
    // Needs the command bars and a window; otherwise no tips are made.
    CXTPCommandBars* pCommandBars = pBar ? pBar->GetCommandBars() : nullptr;
    if (!pCommandBars || !pBar->GetSafeHwnd())
        return;
    for (const XTPRibbonKeyboardTip& tip : tips)
    {
        CXTPKeyboardTipWnd* pTip = nullptr;
        // Control tips are built from the control's own point in the bar's coordinates. Any other
        // owner is taken as a tab.
        if (CXTPControl* pControl = dynamic_cast<CXTPControl*>(tip.pOwner))
        {
            pTip = new CXTPKeyboardTipWnd(pCommandBars, pControl, tip.pt, tip.bEnabled);
            pTip->SetCaption(tip.strCaption);
            pTip->SetAnchorFlags(static_cast<int>(tip.dwAlign));
        }
        else
        {
            // A tab: the tip window takes its point on the screen.
            CPoint pt = tip.pt;
            ::ClientToScreen(pBar->GetSafeHwnd(), &pt);
            pTip = new CXTPKeyboardTipWnd(pCommandBars, tip.pOwner, tip.strCaption, pt, static_cast<int>(tip.dwAlign),
                                          tip.bEnabled);
        }
        pTip->SetTipText(tip.strText);
        pCommandBars->AddKeyboardTip(pTip);
    }
}

void XTPCollectGroupKeyboardTips(CXTPRibbonGroups* pGroups, const CRect& rcGroups, int nGroupCaptionHeight,
                                 std::vector<XTPRibbonKeyboardTip>& tips)
{
    if (!pGroups)
        return;
    for (int i = 0; i < pGroups->GetCount(); ++i)
    {
        CXTPRibbonCommandGroup* pGroup = pGroups->GetAt(i);
        // Hidden groups get no tips. A collapsed group gets one only for its popup button.
        if (!pGroup->IsVisible())
            continue;
        const CRect rcGroup = pGroup->GetRect();
        if (pGroup->IsReduced())
        {
            AddGroupControlTip(pGroup, pGroup->GetControlGroupPopup(), rcGroup, rcGroups, nGroupCaptionHeight, tips);
            continue;
        }
        for (int j = 0; j < pGroup->GetCount(); ++j)
            AddGroupControlTip(pGroup, pGroup->GetAt(j), rcGroup, rcGroups, nGroupCaptionHeight, tips);
    }
}

std::vector<XTPRibbonKeyboardTip> CXTPRibbonBar::GetKeyboardTips(int nLevel) const
{
    std::vector<XTPRibbonKeyboardTip> tips;
    if (nLevel == 1)
    {
        int nNumber = 0;
        // At most 18 quick-access controls are numbered: 1 to 9, then "01" to "09", so the tenth
        // visible control gets "01".
        for (int i = 0; i < m_pQuickAccessControls->GetCount() && nNumber < 18; ++i)
        {
            CXTPControl* pControl = m_pQuickAccessControls->GetAt(i);
            if (!pControl->IsVisible())
                continue;
            ++nNumber;
            XTPRibbonKeyboardTip tip;
            tip.pOwner = pControl;
            tip.strCaption = pControl->GetCaption();
            tip.strText.Format(nNumber <= 9 ? "%i" : "0%i", nNumber <= 9 ? nNumber : nNumber - 9);
            const CRect rc = pControl->GetRect();
            tip.pt = CPoint(rc.CenterPoint().x, rc.bottom - 11);
            tip.dwAlign = 1;
            tip.bEnabled = pControl->GetEnabled();
            tips.push_back(tip);
        }
        for (int i = 0; i < GetTabCount(); ++i)
        {
            CXTPRibbonTab* pTab = GetTab(i);
            // A tab's text is its mnemonic, which is empty when the caption has no '&'.
            if (!pTab->IsVisible() || !pTab->IsEnabled() || pTab->GetCaption().IsEmpty())
                continue;
            XTPRibbonKeyboardTip tip;
            tip.pOwner = pTab;
            tip.strCaption = pTab->GetCaption();
            tip.strText = MnemonicOf(tip.strCaption);
            const CRect rc = pTab->GetRect();
            tip.pt = CPoint(rc.CenterPoint().x, rc.bottom - 9);
            tip.dwAlign = 1;
            tips.push_back(tip);
        }
        if (m_pSystemButton && m_pSystemButton->IsVisible())
        {
            XTPRibbonKeyboardTip tip;
            tip.pOwner = m_pSystemButton;
            tip.strCaption = m_pSystemButton->GetCaption();
            tip.pt = m_pSystemButton->GetRect().CenterPoint();
            tip.dwAlign = 5;
            tip.bEnabled = m_pSystemButton->GetEnabled();
            tips.push_back(tip);
        }
    }
    else if (nLevel == 2 && IsGroupsVisible())
    {
        CXTPRibbonSkinTheme* pTheme = GetRibbonTheme();
        // Level 2 shows the selected tab's groups. 17 is the caption height used without a ribbon
        // theme.
        XTPCollectGroupKeyboardTips(GetSelectedTab()->GetGroups(), m_rcGroups,
                                    pTheme ? pTheme->m_nGroupCaptionHeight : 17, tips);
    }
    return tips;
}

void CXTPRibbonBar::CreateKeyboardTips()
{
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!pCommandBars)
        return;
    // A tab chosen just now has its groups laid out first: the tips stand
    // on their rectangles.
    if (m_nIdleFlags & xtpIdleLayout)
    {
        // The flag is cleared before the layout runs, which marks the pending idle layout as done.
        m_nIdleFlags &= ~xtpIdleLayout;
        OnRecalcLayout();
    }
    // The command bars' current tip level decides between the top-level tips and the group tips.
    XTPAddRibbonKeyboardTips(this, GetKeyboardTips(pCommandBars->GetKeyboardTipLevel(this)));
}

BOOL CXTPRibbonBar::ActivateOwnerOf(CXTPKeyboardTipWnd* pTip)
{
    // Owners that are not tabs go to the menu bar's handling.
    CXTPRibbonTab* pTab = pTip ? dynamic_cast<CXTPRibbonTab*>(pTip->GetOwnerItem()) : nullptr;
    if (!pTab)
        return CXTPMenuBar::ActivateOwnerOf(pTip);
    // The tips, this one among them, go when the groups' tips show: the tab
    // is held meanwhile.
    pTab->InternalAddRef();
    // The tab is selected and the ribbon enters tracking mode with its tab control focused. Group
    // tips then show unless the ribbon is minimised.
    m_pControlTab->SetCurSel(pTab->GetIndex());
    SetTrackingMode(TRUE, FALSE, TRUE);
    SetSelected(m_pControlTab->GetIndex(), TRUE);
    m_pControlTab->SetFocused(TRUE);
    CXTPCommandBars* pCommandBars = GetCommandBars();
    if (!m_bMinimized && pCommandBars)
        pCommandBars->ShowKeyboardTips(this, 2);
    pTab->InternalRelease();
    return TRUE;
}
