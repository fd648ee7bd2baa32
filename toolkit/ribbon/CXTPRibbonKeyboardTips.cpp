// The ribbon's keyboard tips: which controls and tabs get one, with which
// text and where, and what choosing one does.

#include "CXTPCommandBars.h"
#include "CXTPRibbonBar.h"
#include "CXTPRibbonCommandGroup.h"
#include "CXTPRibbonSkinTheme.h"
#include "CXTPRibbonTab.h"
#include "XTPControlLayout.h"

#include <algorithm>

namespace
{
XTPRibbonKeyboardTipSink s_sink;

// The character after the first '&' upper-cased, empty without one.
CString MnemonicOf(const CString& strCaption)
{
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
    if (!pControl || !pControl->IsVisible() || pControl->GetCaption().IsEmpty() || (pControl->GetFlags() & kNoTipFlag))
        return;
    const CRect rc = pControl->GetRect();
    CRect rcInside;
    if (!rcInside.IntersectRect(rc, rcGroups) || rcInside != rc)
        return;
    CRect rcClient = rcGroup;
    rcClient.bottom -= nCaption;
    XTPRibbonKeyboardTip tip;
    tip.pOwner = pControl;
    tip.strCaption = pControl->GetCaption();
    tip.bEnabled = pControl->GetEnabled();
    const CPoint ptCentre = rc.CenterPoint();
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
        const int nThird = std::min(2, std::max(0, static_cast<int>(ptCentre.y - rcClient.top) * 3 / nHeight));
        const int y = nThird == 0 ? rcClient.top : nThird == 1 ? rcClient.CenterPoint().y : rcClient.bottom;
        tip.pt = CPoint(rc.left + 11, y);
        tip.dwAlign = 4;
    }
    tips.push_back(tip);
}
}  // namespace

void XTPSetRibbonKeyboardTipSink(const XTPRibbonKeyboardTipSink* pSink)
{
    s_sink = pSink ? *pSink : XTPRibbonKeyboardTipSink();
}

const XTPRibbonKeyboardTipSink* XTPGetRibbonKeyboardTipSink()
{
    return &s_sink;
}

void XTPCollectGroupKeyboardTips(CXTPRibbonGroups* pGroups, const CRect& rcGroups, int nGroupCaptionHeight,
                                 std::vector<XTPRibbonKeyboardTip>& tips)
{
    if (!pGroups)
        return;
    for (int i = 0; i < pGroups->GetCount(); ++i)
    {
        CXTPRibbonCommandGroup* pGroup = pGroups->GetAt(i);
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
        XTPCollectGroupKeyboardTips(GetSelectedTab()->GetGroups(), m_rcGroups,
                                    pTheme ? pTheme->m_nGroupCaptionHeight : 17, tips);
    }
    return tips;
}

void CXTPRibbonBar::CreateKeyboardTips()
{
    if (!s_sink.pfnGetLevel || !s_sink.pfnAddTip)
        return;
    for (const XTPRibbonKeyboardTip& tip : GetKeyboardTips(s_sink.pfnGetLevel(this)))
        s_sink.pfnAddTip(this, tip);
}

BOOL CXTPRibbonBar::ActivateTipOwner(CCmdTarget* pOwner)
{
    if (CXTPControl* pControl = dynamic_cast<CXTPControl*>(pOwner))
    {
        pControl->OnKeyboardActivate();
        return TRUE;
    }
    CXTPRibbonTab* pTab = dynamic_cast<CXTPRibbonTab*>(pOwner);
    if (!pTab)
        return FALSE;
    m_pControlTab->SetCurSel(pTab->GetIndex());
    SetTrackingMode(TRUE, FALSE, TRUE);
    SetSelected(m_pControlTab->GetIndex(), TRUE);
    m_pControlTab->SetFocused(TRUE);
    if (!m_bMinimized && s_sink.pfnShowTips)
        s_sink.pfnShowTips(this, 2);
    return TRUE;
}
