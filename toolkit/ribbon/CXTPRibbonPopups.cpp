/*
 * Builds two popup toolbars for the ribbon: one shows a copy of a single collapsed group, the
 * other a copy of a whole tab when the ribbon is minimised. Each constructor takes on the ribbon's
 * paint manager and creates a copy of the source object from its runtime class. It points that
 * copy at the popup as its display bar and clears the group-hide flag so the copied controls show.
 * CalcDynamicLayout lays the copy out with a client DC and the bar font selected. The tab popup
 * also works out its screen rectangle from the ribbon window, the tab copy's rectangle and a work
 * area, and keeps a scroll offset that Scroll, EnsureVisible and the left-button handler change
 * before laying the groups out again.
 */
#include "CXTPRibbonPopups.h"

#include "CDC.h"
#include "CXTPCommandBars.h"
#include "CXTPControls.h"
#include "CXTPFontGuard.h"
#include "CXTPMonitorHelper.h"
#include "CXTPRibbonBar.h"
#include "CXTPRibbonCommandGroup.h"
#include "CXTPRibbonSkinTheme.h"
#include "CXTPRibbonTab.h"
#include "XTPControlLayout.h"
#include "XTPRibbonLayout.h"

IMPLEMENT_DYNAMIC(CXTPRibbonTabPopupToolBar, CXTPPopupToolBar)

namespace
{
// A popup of the ribbon draws with the ribbon's own theme.
void TakeRibbonTheme(CXTPCommandBar* pPopup, CXTPRibbonBar* pRibbon)
{
    // A null ribbon or a ribbon without a paint manager leaves the popup's own theme in place.
    CXTPPaintManager* pTheme = pRibbon ? pRibbon->GetPaintManager() : nullptr;
    // Returning when the popup already uses this theme keeps the reference added below from being
    // taken twice.
    if (!pTheme || pTheme == pPopup->GetPaintManager())
        return;
    // A reference is added on the popup's behalf before the theme is handed to it.
    pTheme->InternalAddRef();
    pPopup->SetPaintManager(pTheme);
}

CXTPRibbonSkinTheme* RibbonThemeOf(const CXTPCommandBar* pBar)
{
    // Null when the paint manager is not a ribbon skin theme; callers then fall back to a caption
    // height of 17 or skip their drawing.
    return dynamic_cast<CXTPRibbonSkinTheme*>(pBar->GetPaintManager());
}

CRect MonitorWorkArea(const RECT* lpRect)
{
    return GetMonitorHelper()->GetWorkRect(lpRect);
}

// Shared by every tab popup: when SetWorkAreaSeam has set it, GetPopupRect asks it for the work
// area instead of MonitorWorkArea.
CXTPRibbonTabPopupToolBar::PFNWORKAREA s_pfnWorkArea = nullptr;
}  // namespace

// CXTPRibbonGroupPopupToolBar

CXTPRibbonGroupPopupToolBar::CXTPRibbonGroupPopupToolBar(CXTPRibbonCommandGroup* pGroup)
    : m_pRibbonBar(pGroup->GetRibbonBar())
{
    // The theme must be taken first, because the caption height read from RibbonThemeOf further
    // down depends on it.
    TakeRibbonTheme(this, m_pRibbonBar);
    // The copy is an object of the group's own runtime class, so a derived group is copied as that
    // derived type.
    m_pGroupCopy = static_cast<CXTPRibbonCommandGroup*>(pGroup->GetRuntimeClass()->CreateObject());
    // The copy is wired to this popup and the ribbon and given OnAdded before Copy fills it; the
    // destructor undoes this with OnRemoved and InternalRelease.
    m_pGroupCopy->m_pDisplayBar = this;
    m_pGroupCopy->m_pRibbonBar = m_pRibbonBar;
    m_pGroupCopy->OnAdded();
    m_pGroupCopy->Copy(pGroup);
    // The copies show whatever hides the source's controls in the ribbon.
    for (int i = 0; i < m_pGroupCopy->GetCount(); ++i)
        m_pGroupCopy->GetAt(i)->SetHideFlag(xtpRibbonHideGroup, FALSE);
    CXTPRibbonSkinTheme* pTheme = RibbonThemeOf(this);
    const int nCaption = pTheme ? pTheme->m_nGroupCaptionHeight : 17;
    // Borders of 2 left and top and 3 right; the bottom is the caption height plus one, for
    // example 18 when there is no ribbon theme (17 + 1).
    m_rcGroupBorders.SetRect(2, 2, 3, nCaption + 1);
    m_dwFlags |= 0x200000;
    // Without a ribbon, animation stays enabled.
    m_bAnimationEnabled = m_pRibbonBar ? m_pRibbonBar->IsAnimationEnabled() : TRUE;
}

CXTPRibbonGroupPopupToolBar::~CXTPRibbonGroupPopupToolBar()
{
    // Mirrors the constructor: OnRemoved pairs with OnAdded, and the release drops the copy
    // created from the runtime class.
    m_pGroupCopy->OnRemoved();
    m_pGroupCopy->InternalRelease();
}

CSize CXTPRibbonGroupPopupToolBar::GetIconSize() const
{
    // A group that has no ribbon falls back to the base toolbar's sizes; GetButtonSize below does
    // the same.
    return m_pRibbonBar ? m_pRibbonBar->GetIconSize() : CXTPPopupToolBar::GetIconSize();
}

CSize CXTPRibbonGroupPopupToolBar::GetButtonSize() const
{
    return m_pRibbonBar ? m_pRibbonBar->GetButtonSize() : CXTPPopupToolBar::GetButtonSize();
}

void CXTPRibbonGroupPopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    CXTPRibbonSkinTheme* pTheme = RibbonThemeOf(this);
    if (!pTheme)
        return;
    // The popup background is filled first; transparent mode then keeps the group's text from
    // painting boxes over it.
    pTheme->FillGroupPopupBar(pDC, m_pGroupCopy, this);
    pDC->SetBkMode(TRANSPARENT);
    m_pGroupCopy->Draw(pDC, rcClipBox);
}

CSize CXTPRibbonGroupPopupToolBar::CalcDynamicLayout(int, DWORD)
{
    // Set for the whole layout and cleared at the end; nothing in between returns early.
    m_bInLayout = TRUE;
    CClientDC dc(this);
    CXTPFontGuard font(&dc, GetPaintManager()->GetCommandBarFont(this));
    UpdateShortcuts();
    CXTPRibbonSkinTheme* pTheme = RibbonThemeOf(this);
    const int nCaption = pTheme ? pTheme->m_nGroupCaptionHeight : 17;
    // The group height is the ribbon height minus 7, or 86 when there is no ribbon (93 - 7).
    const int nGroupHeight = (m_pRibbonBar ? m_pRibbonBar->GetRibbonHeight() : 93) - 7;
    // The group is prepared, measured, placed at the origin and finished in that order; its width
    // is measured only after PrepareLayout.
    m_pGroupCopy->PrepareLayout(&dc);
    const int nWidth = m_pGroupCopy->GetWidth(&dc);
    XTPPlaceRibbonGroup(*m_pGroupCopy, 0, 0, nWidth, nGroupHeight, nCaption);
    m_pGroupCopy->FinishLayout();
    m_bInLayout = FALSE;
    // Only the width gets the side borders: content 100 wide gives 100 + 2 + 3 = 105. The height
    // is the bare group height.
    return CSize(nWidth + m_rcGroupBorders.left + m_rcGroupBorders.right, nGroupHeight);
}

// CXTPRibbonTabPopupToolBar

void CXTPRibbonTabPopupToolBar::SetWorkAreaSeam(PFNWORKAREA pfn)
{
    // Affects every tab popup; passing null brings back the monitor's work area.
    s_pfnWorkArea = pfn;
}

CXTPRibbonTabPopupToolBar::CXTPRibbonTabPopupToolBar(CXTPRibbonTab* pTab)
    : m_pRibbonBar(pTab ? pTab->GetRibbonBar() : nullptr)
{
    TakeRibbonTheme(this, m_pRibbonBar);
    // The scroller's buttons, right first.
    m_pScrollRight = new CXTPRibbonScrollButton(FALSE);
    // Both scroll buttons exist even without a tab and start hidden through the scroll hide flag;
    // LayoutGroups later decides through ShowScrollButtons whether they show.
    m_pScrollLeft = new CXTPRibbonScrollButton(TRUE);
    m_pControls->Append(m_pScrollRight);
    m_pControls->Append(m_pScrollLeft);
    m_pScrollRight->SetHideFlag(xtpRibbonHideScroll, TRUE);
    m_pScrollLeft->SetHideFlag(xtpRibbonHideScroll, TRUE);
    // Without a tab, m_pTabCopy stays null, and every method below checks it.
    if (!pTab)
        return;
    // A copy of the tab's own runtime class, given this popup and the ribbon before Copy. It also
    // takes the source tab's rectangle, which GetPopupRect uses to place the popup.
    m_pTabCopy = static_cast<CXTPRibbonTab*>(pTab->GetRuntimeClass()->CreateObject());
    m_pTabCopy->SetDisplayBar(this);
    m_pTabCopy->SetRibbonBar(m_pRibbonBar);
    m_pTabCopy->Copy(pTab);
    m_pTabCopy->SetRect(pTab->GetRect());
    // A minimised ribbon hides its groups' controls; the copies show.
    for (int i = 0; i < m_pControls->GetCount(); ++i)
        m_pControls->GetAt(i)->SetHideFlag(xtpRibbonHideGroup, FALSE);
    // As in the group popup, a missing ribbon leaves animation on.
    m_dwFlags |= 0x200000;
    m_bAnimationEnabled = m_pRibbonBar ? m_pRibbonBar->IsAnimationEnabled() : TRUE;
}

CXTPRibbonTabPopupToolBar::~CXTPRibbonTabPopupToolBar()
{
    if (m_pTabCopy)
    {
        // The copy's groups are removed before the copy is released.
        m_pTabCopy->RemoveAllGroups();
        m_pTabCopy->InternalRelease();
    }
}

CXTPControl* CXTPRibbonTabPopupToolBar::GetScrollButton(BOOL bLeft) const
{
    // The cast gives both arms of the conditional the same type.
    return bLeft ? static_cast<CXTPControl*>(m_pScrollLeft) : m_pScrollRight;
}

CRect CXTPRibbonTabPopupToolBar::GetPopupRect() const
{
    // An empty rectangle means the popup cannot open: Popup refuses it.
    if (!m_pRibbonBar || !m_pTabCopy || !m_pRibbonBar->GetSafeHwnd())
        return CRect();
    CRect rcRibbon;
    ::GetWindowRect(m_pRibbonBar->GetSafeHwnd(), &rcRibbon);
    // The tab copy's rectangle is in ribbon client coordinates; the two-point MapWindowPoints call
    // below turns it into screen coordinates.
    CRect rcTab = m_pTabCopy->GetRect();
    ::MapWindowPoints(m_pRibbonBar->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcTab), 2);
    // The seam, when set, replaces the monitor lookup for the tab's screen rectangle.
    const CRect rcWork = s_pfnWorkArea ? s_pfnWorkArea(&rcTab) : MonitorWorkArea(&rcTab);
    return XTPRibbonTabPopupRect(rcRibbon, rcTab, rcWork, m_pRibbonBar->GetRibbonHeight());
}

BOOL CXTPRibbonTabPopupToolBar::Popup(CXTPControl* pControlPopup, BOOL bSelectFirst)
{
    // The rectangle is checked before the base class opens anything, so an empty one returns FALSE
    // without a window.
    if (GetPopupRect().IsRectEmpty())
        return FALSE;
    return CXTPPopupToolBar::Popup(pControlPopup, bSelectFirst);
}

CSize CXTPRibbonTabPopupToolBar::GetIconSize() const
{
    return m_pRibbonBar ? m_pRibbonBar->GetIconSize() : CXTPPopupToolBar::GetIconSize();
}

CSize CXTPRibbonTabPopupToolBar::GetButtonSize() const
{
    return m_pRibbonBar ? m_pRibbonBar->GetButtonSize() : CXTPPopupToolBar::GetButtonSize();
}

void CXTPRibbonTabPopupToolBar::LayoutGroups(CDC* pDC)
{
    // With no tab copy, the default result decides the offset and the visibility of the scroll
    // buttons.
    XTPRibbonGroupsLayoutResult result;
    if (m_pTabCopy)
    {
        XTPRibbonGroupsMargins margins;
        // Groups are inset 4 from the left and 3 from the top of m_rcGroups, with fixed right and
        // bottom margins of 6 and 3.
        margins.nLeft = m_rcGroups.left + 4;
        margins.nTop = m_rcGroups.top + 3;
        margins.nRight = 6;
        margins.nBottom = 3;
        // The current offset goes in and the result brings back the offset to keep, which is
        // stored below.
        result = m_pTabCopy->GetGroups()->LayoutGroups(pDC, m_rcGroups.Width(), LM_COMMIT, margins, m_nScrollOffset);
    }
    m_nScrollOffset = result.nScrollOffset;
    ShowScrollButtons(m_pScrollLeft, m_pScrollRight, m_rcGroups, result.bShowLeft, result.bShowRight);
}

CSize CXTPRibbonTabPopupToolBar::CalcDynamicLayout(int, DWORD)
{
    m_bInLayout = TRUE;
    // The popup rectangle supplies the width of the groups area; the height is the ribbon height,
    // or 0 without a ribbon.
    const CRect rcPopup = GetPopupRect();
    const int nHeight = m_pRibbonBar ? m_pRibbonBar->GetRibbonHeight() : 0;
    CClientDC dc(this);
    CXTPFontGuard font(&dc, GetPaintManager()->GetCommandBarFont(this));
    UpdateShortcuts();
    m_rcGroups.SetRect(0, 0, rcPopup.Width(), nHeight);
    LayoutGroups(&dc);
    m_bInLayout = FALSE;
    return CSize(rcPopup.Width(), nHeight);
}

CRect CXTPRibbonTabPopupToolBar::CalcPopupRect(CSize)
{
    // The requested size is ignored: the popup always takes the rectangle worked out from the tab
    // and work area.
    return GetPopupRect();
}

void CXTPRibbonTabPopupToolBar::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    CXTPRibbonSkinTheme* pTheme = RibbonThemeOf(this);
    if (!pTheme)
        return;
    // The window background is drawn, then the groups image over m_rcGroups, then the groups
    // themselves.
    pTheme->FillWindowBackground(pDC, this);
    pTheme->FillRibbonGroups(pDC, m_pTabCopy, m_rcGroups);
    pDC->SetBkMode(TRANSPARENT);
    if (m_pTabCopy)
    {
        CXTPRibbonGroups* pGroups = m_pTabCopy->GetGroups();
        for (int i = 0; i < pGroups->GetCount(); ++i)
        {
            CXTPRibbonCommandGroup* pGroup = pGroups->GetAt(i);
            CRect rc;
            // Only visible groups that overlap the clip box are drawn.
            if (pGroup->IsVisible() && rc.IntersectRect(pGroup->GetRect(), rcClipBox))
                pGroup->Draw(pDC, rcClipBox);
        }
    }
    // The scroll buttons are drawn last so they sit over the groups.
    for (CXTPRibbonScrollButton* pButton : {m_pScrollLeft, m_pScrollRight})
    {
        if (pButton->IsVisible())
            pButton->Draw(pDC);
    }
}

void CXTPRibbonTabPopupToolBar::Scroll(BOOL bLeft)
{
    // Any open sub-popup is closed before the content moves.
    SetPopuped(-1);
    const int nOffset = XTPRibbonScrollOffset(m_nScrollOffset, bLeft);
    // When the offset does not change, for example when already scrolled to the end, there is no
    // new layout and no redraw.
    if (nOffset == m_nScrollOffset)
        return;
    m_nScrollOffset = nOffset;
    CClientDC dc(this);
    CXTPFontGuard font(&dc, GetPaintManager()->GetCommandBarFont(this));
    LayoutGroups(&dc);
    Redraw();
}

std::vector<XTPRibbonKeyboardTip> CXTPRibbonTabPopupToolBar::GetKeyboardTips() const
{
    std::vector<XTPRibbonKeyboardTip> tips;
    // A tab popup without a ribbon theme uses a caption height of 17 when collecting tips.
    CXTPRibbonSkinTheme* pTheme = RibbonThemeOf(this);
    // Without a tab copy, the tip list is returned empty.
    if (m_pTabCopy)
        XTPCollectGroupKeyboardTips(m_pTabCopy->GetGroups(), m_rcGroups, pTheme ? pTheme->m_nGroupCaptionHeight : 17,
                                    tips);
    return tips;
}

void CXTPRibbonTabPopupToolBar::CreateKeyboardTips()
{
    XTPAddRibbonKeyboardTips(this, GetKeyboardTips());
}

void CXTPRibbonTabPopupToolBar::EnsureVisible(CXTPControl* pControl)
{
    // Only a control that lies inside a ribbon group is scrolled into view; anything else leaves
    // the offset alone.
    if (!m_pTabCopy || !pControl || !CXTPRibbonCommandGroup::FromControl(pControl))
        return;
    const CRect rc = pControl->GetRect();
    // The control's horizontal extent and the current visibility of the two scroll buttons decide
    // the new offset.
    const int nOffset = XTPRibbonEnsureVisibleOffset(m_nScrollOffset, m_rcGroups, rc.left, rc.right,
                                                     m_pScrollLeft->IsVisible(), m_pScrollRight->IsVisible());
    if (nOffset == m_nScrollOffset)
        return;
    m_nScrollOffset = nOffset;
    CClientDC dc(this);
    CXTPFontGuard font(&dc, GetPaintManager()->GetCommandBarFont(this));
    LayoutGroups(&dc);
    Redraw();
}

BOOL CXTPRibbonTabPopupToolBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_LBUTTONDOWN)
    {
        // The coordinates are taken as signed shorts so that negative positions stay negative.
        const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        for (CXTPRibbonScrollButton* pButton : {m_pScrollLeft, m_pScrollRight})
        {
            if (pButton->IsVisible() && pButton->GetRect().PtInRect(point))
            {
                const BOOL bLeft = pButton == m_pScrollLeft;
                // Tracking runs with a callback that scrolls in this button's direction; the bar
                // is redrawn afterwards to show the button's released state.
                XTPTrackRibbonScrollButton(pButton, GetSafeHwnd(), [this, bLeft] { Scroll(bLeft); });
                Redraw();
                *pResult = 0;
                // The click is consumed, so the base handler never sees a press on a scroll
                // button.
                return TRUE;
            }
        }
    }
    // Every other message, and clicks outside visible scroll buttons, go to the base popup.
    return CXTPPopupToolBar::OnWndMsg(message, wParam, lParam, pResult);
}
