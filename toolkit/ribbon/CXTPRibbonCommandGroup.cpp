/*
 * Holds a ribbon group's controls in three parallel vectors (controls, large flags, layout
 * records) and a process-wide map from each control to its group, and arranges them in columns for
 * the ribbon layout. The layout calls PrepareLayout to measure at full size, then Reduce one level
 * at a time, each re-running Arrange to refill the records and width. FinishLayout then pushes
 * rectangles and hide flags onto the controls. A control placed in a display bar also sits in that
 * bar's control collection with an extra reference. The popup button and the option button the
 * group makes itself go through the same adopt and drop path.
 */
#include "CXTPRibbonCommandGroup.h"

#include "CXTPCommandBar.h"
#include "CXTPRibbonBar.h"
#include "CXTPControl.h"
#include "CXTPControlButton.h"
#include "CXTPControls.h"
#include "CXTPRibbonSkinTheme.h"
#include "CXTPRibbonTab.h"

#include <algorithm>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CXTPRibbonCommandGroup, CCmdTarget)

namespace
{
// The group of each grouped control.
std::unordered_map<const CXTPControl*, CXTPRibbonCommandGroup*>& ControlGroups()
{
    // Built on first use. Entries are added in Add and AdoptOwnControl, and erased only in
    // RemoveControlAt and DropOwnControl.
    static std::unordered_map<const CXTPControl*, CXTPRibbonCommandGroup*> s_map;
    return s_map;
}

// Space between two columns of a group.
constexpr int kColumnGap = 2;

CXTPRibbonSkinTheme* RibbonTheme(CXTPCommandBar* pBar)
{
    // With no bar this falls back to the current theme. The dynamic_cast gives null for any other
    // kind of theme, and callers then use fixed sizes.
    CXTPPaintManager* pTheme = pBar ? pBar->GetPaintManager() : CXTPPaintManager::GetCurrentTheme();
    return dynamic_cast<CXTPRibbonSkinTheme*>(pTheme);
}

// The option button of a group, drawn by the ribbon theme.
class CXTPRibbonGroupOptionButton : public CXTPControlButton
{
public:
    CSize GetSize(CDC* pDC) override
    {
        CXTPRibbonSkinTheme* pTheme = RibbonTheme(GetParent());
        // The same theme call measures with FALSE and paints with TRUE. Without a ribbon theme the
        // button measures 15 x 14 and Draw paints nothing.
        return pTheme ? pTheme->DrawRibbonOptionButton(pDC, this, FALSE) : CSize(15, 14);
    }
    void Draw(CDC* pDC) override
    {
        if (CXTPRibbonSkinTheme* pTheme = RibbonTheme(GetParent()))
            pTheme->DrawRibbonOptionButton(pDC, this, TRUE);
    }
};
}  // namespace

CXTPRibbonCommandGroup::CXTPRibbonCommandGroup() = default;

CXTPRibbonCommandGroup::~CXTPRibbonCommandGroup()
{
    // Removing from the back keeps the remaining indices valid; each removal releases the group's
    // reference.
    while (!m_arrControls.empty())
        RemoveControlAt(static_cast<int>(m_arrControls.size()) - 1);
}

CXTPRibbonCommandGroup* CXTPRibbonCommandGroup::FromControl(const CXTPControl* pControl)
{
    auto it = ControlGroups().find(pControl);
    return it == ControlGroups().end() ? nullptr : it->second;
}

CXTPControl* CXTPRibbonCommandGroup::Add(CXTPControl* pControl, BOOL bLarge)
{
    if (!pControl)
        return nullptr;
    // The three vectors grow together, and every index into m_arrLarge and m_arrRecords relies on
    // their lengths staying equal.
    m_arrControls.push_back(pControl);
    m_arrLarge.push_back(bLarge);
    m_arrRecords.emplace_back();
    ControlGroups()[pControl] = this;
    // Without a display bar the control lives only in the group; otherwise the bar's collection
    // gets its own reference.
    if (m_pDisplayBar)
    {
        pControl->InternalAddRef();
        m_pDisplayBar->GetControls()->Append(pControl);
    }
    return pControl;
}

CXTPControl* CXTPRibbonCommandGroup::GetAt(int nIndex) const
{
    // An out-of-range index gives null, which RemoveControlAt takes as nothing to remove.
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_arrControls[nIndex];
}

void CXTPRibbonCommandGroup::RemoveControl(CXTPControl* pControl)
{
    auto it = std::find(m_arrControls.begin(), m_arrControls.end(), pControl);
    if (it != m_arrControls.end())
        RemoveControlAt(static_cast<int>(it - m_arrControls.begin()));
}

void CXTPRibbonCommandGroup::RemoveControlAt(int nIndex)
{
    CXTPControl* pControl = GetAt(nIndex);
    if (!pControl)
        return;
    ControlGroups().erase(pControl);
    m_arrControls.erase(m_arrControls.begin() + nIndex);
    m_arrLarge.erase(m_arrLarge.begin() + nIndex);
    m_arrRecords.erase(m_arrRecords.begin() + nIndex);
    // The control is taken out of the bar only if it still reports the bar's collection as its
    // own.
    if (m_pDisplayBar && pControl->GetControls() == m_pDisplayBar->GetControls())
        m_pDisplayBar->GetControls()->Remove(pControl);
    // Drops the reference the group took in Add.
    pControl->InternalRelease();
}

BOOL CXTPRibbonCommandGroup::IsLargeControl(const CXTPControl* pControl) const
{
    auto it = std::find(m_arrControls.begin(), m_arrControls.end(), pControl);
    // Large only at full size: any reduction level (m_nReduceLevel >= 0) or the collapsed state
    // makes every control small. A control not in the group is never large.
    return it != m_arrControls.end() && m_arrLarge[it - m_arrControls.begin()] && m_nReduceLevel < 0 && !m_bReduced;
}

CXTPRibbonTab* CXTPRibbonCommandGroup::GetParentTab() const
{
    return m_pParent ? m_pParent->GetParentTab() : nullptr;
}

BOOL CXTPRibbonCommandGroup::IsVisible() const
{
    if (!m_bVisible || IsRemoved())
        return FALSE;
    // A group shown in a bar other than its ribbon is visible by its own flag alone. On the ribbon
    // its tab must also be selected.
    if (m_pDisplayBar != reinterpret_cast<CXTPCommandBar*>(m_pRibbonBar))
        return TRUE;
    CXTPRibbonTab* pTab = GetParentTab();
    return pTab && pTab->IsSelected();
}

BOOL CXTPRibbonCommandGroup::IsHighlighted() const
{
    return m_pRibbonBar && m_pDisplayBar == static_cast<CXTPCommandBar*>(m_pRibbonBar) &&
           m_pRibbonBar->GetHighlightedGroup() == this;
}

void CXTPRibbonCommandGroup::Copy(CXTPRibbonCommandGroup* pSource)
{
    // A copy shown in a popup keeps the source's collection (not owned), and
    // so its tab and context colour; a collection copying groups sets its
    // own afterwards.
    m_pParent = pSource->m_pParent;
    m_strCaption = pSource->m_strCaption;
    m_nId = pSource->m_nId;
    m_bVisible = pSource->m_bVisible;
    ShowOptionButton(pSource->m_bShowOptionButton);
    m_bCenterColumns = pSource->m_bCenterColumns;
    m_bNoCentering = pSource->m_bNoCentering;
    // Each clone's reference passes to this group, and each clone keeps the source's large flag.
    // The option button is only made here if this group already has a display bar.
    for (int i = 0; i < pSource->GetCount(); ++i)
        Add(pSource->GetAt(i)->Clone(TRUE), pSource->m_arrLarge[i]);
}

void CXTPRibbonCommandGroup::Draw(CDC* pDC, CRect rcClip)
{
    CXTPRibbonSkinTheme* pTheme = RibbonTheme(m_pDisplayBar);
    if (!pTheme)
        return;
    // The theme draws the group's frame first and the controls go on top. A collapsed group draws
    // only its popup button.
    pTheme->DrawRibbonGroup(pDC, this);
    if (m_bReduced && m_pControlGroupPopup)
    {
        m_pControlGroupPopup->Draw(pDC);
        return;
    }
    for (CXTPControl* pControl : m_arrControls)
    {
        CRect rc;
        // Hidden controls, and controls outside the clip rectangle, are not drawn.
        if (pControl->IsVisible() && rc.IntersectRect(pControl->GetRect(), rcClip))
            pControl->Draw(pDC);
    }
    CRect rc;
    if (m_pControlOption && m_pControlOption->IsVisible() && rc.IntersectRect(m_pControlOption->GetRect(), rcClip))
        m_pControlOption->Draw(pDC);
}

void CXTPRibbonCommandGroup::ShowOptionButton(BOOL bShow)
{
    m_bShowOptionButton = bShow;
    // The button is made once, and only when a display bar exists. Hiding only clears the flag,
    // which FinishLayout applies through the hide flag. DelayLayout lets the new button get a
    // rectangle.
    if (!bShow || m_pControlOption || !m_pDisplayBar)
        return;
    AdoptOwnControl(new CXTPRibbonGroupOptionButton(), m_pControlOption);
    m_pDisplayBar->DelayLayout();
}

void CXTPRibbonCommandGroup::AdoptOwnControl(CXTPControl* pControl, CXTPControl*& pSlot)
{
    // The control issues the group's id and stays hidden until FinishLayout clears the flag. This
    // needs m_pDisplayBar; both callers check it first.
    pControl->SetID(m_nId);
    pControl->SetHideFlag(xtpHideWrap, TRUE);
    ControlGroups()[pControl] = this;
    pSlot = pControl;
    pControl->InternalAddRef();
    m_pDisplayBar->GetControls()->Append(pControl);
}

void CXTPRibbonCommandGroup::DropOwnControl(CXTPControl*& pControl)
{
    // The slot is cleared before the release, so the group never keeps a pointer to a control it
    // released.
    CXTPControl* pDropped = pControl;
    pControl = nullptr;
    ControlGroups().erase(pDropped);
    if (m_pDisplayBar && pDropped->GetControls() == m_pDisplayBar->GetControls())
        m_pDisplayBar->GetControls()->Remove(pDropped);
    pDropped->InternalRelease();
}

// The button the group collapses to lives in the display bar's controls.
void CXTPRibbonCommandGroup::OnAdded()
{
    // Made once, and only when the group already has a display bar.
    if (m_pControlGroupPopup || !m_pDisplayBar)
        return;
    CXTPRibbonGroupControlPopup* pPopup = new CXTPRibbonGroupControlPopup(this);
    pPopup->SetCaption(m_strCaption);
    AdoptOwnControl(pPopup, m_pControlGroupPopup);
}

void CXTPRibbonCommandGroup::OnRemoved()
{
    while (!m_arrControls.empty())
        RemoveControlAt(static_cast<int>(m_arrControls.size()) - 1);
    // From here IsRemoved is TRUE, so IsVisible reports FALSE.
    m_pParent = nullptr;
    // The popup holds a reference on this group: releasing it here ends the
    // cycle.
    if (m_pControlGroupPopup)
        DropOwnControl(m_pControlGroupPopup);
    if (m_pControlOption)
        DropOwnControl(m_pControlOption);
}

void CXTPRibbonCommandGroup::PrepareLayout(CDC* pDC)
{
    // Back to full size before measuring; the layout then asks Reduce(0), Reduce(1) and so on, in
    // order.
    m_nReduceLevel = -1;
    m_bReduced = FALSE;
    Arrange(pDC);
}

int CXTPRibbonCommandGroup::GetWidth(CDC* pDC)
{
    (void)pDC;
    // The width left by the last Arrange; pDC is not used.
    return m_nWidth;
}

BOOL CXTPRibbonCommandGroup::Reduce(int nLevel)
{
    // Only the next level is taken: with m_nReduceLevel at 0, Reduce(1) runs but Reduce(2) returns
    // FALSE with nothing changed. Arrange treats levels 0 to 2 alike, so levels 1 and 2 shrink
    // nothing unless control sizes change.
    if (nLevel != m_nReduceLevel + 1 || nLevel > 3)
        return FALSE;
    const int nOldWidth = m_nWidth;
    m_nReduceLevel = nLevel;
    m_bReduced = nLevel == 3;
    // m_pLayoutDC may be null; Arrange then measures each control as a row-high square.
    Arrange(m_pLayoutDC);
    return m_nWidth < nOldWidth;
}

void CXTPRibbonCommandGroup::FinishLayout()
{
    if (m_pControlGroupPopup)
    {
        // The popup shows only while the group is collapsed, and takes the group rectangle less 5
        // px on the right.
        m_pControlGroupPopup->SetHideFlag(xtpHideWrap, !m_bReduced);
        if (m_bReduced)
            m_pControlGroupPopup->SetRect(CRect(m_rcGroup.left, m_rcGroup.top, m_rcGroup.right - 5, m_rcGroup.bottom));
    }
    if (m_pControlOption)
    {
        // Centred in the square the caption leaves at the strip's right end.
        m_pControlOption->SetHideFlag(xtpHideWrap, !IsOptionButtonVisible());
        CXTPRibbonSkinTheme* pTheme = RibbonTheme(m_pDisplayBar);
        const int K = pTheme ? pTheme->m_nGroupCaptionHeight : 17;
        const CSize sz = m_pControlOption->GetSize(m_pLayoutDC);
        // With K = 17 and a group right of 200 and bottom of 100, the square is
        // (182,83)-(199,100). A 15 x 14 button goes at (183,84), ending at (198,98).
        const CRect rcSquare(m_rcGroup.right - K - 1, m_rcGroup.bottom - K, m_rcGroup.right - 1, m_rcGroup.bottom);
        const CPoint pt(rcSquare.left + (rcSquare.Width() - sz.cx) / 2, rcSquare.top + (rcSquare.Height() - sz.cy) / 2);
        m_pControlOption->SetRect(CRect(pt, sz));
    }
    for (size_t i = 0; i < m_arrControls.size(); ++i)
    {
        CXTPControl* pControl = m_arrControls[i];
        // Each shown control gets the rectangle in its record as the layout left it. Skipped
        // controls are hidden, and so is every control while collapsed.
        const BOOL bShown = !m_bReduced && !m_arrRecords[i].bSkip;
        pControl->SetHideFlag(xtpHideWrap, !bShown);
        if (bShown)
            pControl->SetRect(m_arrRecords[i].rcControl);
    }
}

// Records at the current reduction, group-relative, and the width.
void CXTPRibbonCommandGroup::Arrange(CDC* pDC)
{
    CXTPRibbonSkinTheme* pTheme = RibbonTheme(m_pDisplayBar);
    // 22 is the row height used without a ribbon theme.
    const int nRow = pTheme ? pTheme->m_nControlRowHeight : 22;
    int x = 0;
    int nColumnWidth = 0;
    int nInColumn = 0;
    for (size_t i = 0; i < m_arrControls.size(); ++i)
    {
        XTPRibbonLayoutRecord& record = m_arrRecords[i];
        // While collapsed every control is skipped. A control that fails the visibility check
        // takes no slot in any column.
        record.bSkip = m_bReduced || !m_arrControls[i]->IsVisible(xtpHideWrap);
        if (record.bSkip)
            continue;
        CSize sz = pDC ? m_arrControls[i]->GetSize(pDC) : CSize(nRow, nRow);
        const BOOL bLarge = m_arrLarge[i] && m_nReduceLevel < 0;
        // A new column starts for a large control or when the current column holds three. The gap
        // is added only after a non-empty column. With a row height of 22 and small widths 40, 50,
        // 30, 60, the first column spans x = 0 to 50 in three rows, and the fourth control starts
        // at x = 52, giving a width of 112.
        if (bLarge || nInColumn == 3)
        {
            x += nColumnWidth ? nColumnWidth + kColumnGap : 0;
            nColumnWidth = 0;
            nInColumn = 0;
        }
        if (bLarge)
        {
            sz.cy = 3 * nRow;
            record.rcControl.SetRect(x, 0, x + sz.cx, sz.cy);
            nColumnWidth = sz.cx;
            // Counting the column as full forces the next control into a new column.
            nInColumn = 3;
            continue;
        }
        sz.cy = nRow;
        record.rcControl.SetRect(x, nInColumn * nRow, x + sz.cx, (nInColumn + 1) * nRow);
        nColumnWidth = std::max(nColumnWidth, static_cast<int>(sz.cx));
        ++nInColumn;
    }
    m_nWidth = x + nColumnWidth;
    // The collapsed width is the popup's measured width, or without a DC 2 * control height - 3,
    // at least 42.
    if (m_bReduced && m_pControlGroupPopup && pDC)
        m_nWidth = m_pControlGroupPopup->GetSize(pDC).cx;
    else if (m_bReduced)
        m_nWidth = pTheme ? std::max(2 * pTheme->m_nControlHeight - 3, 42) : 42;
    if (!m_bReduced && pDC && pTheme)
    {
        CFont* pOld = pDC->SelectObject(pTheme->GetRibbonFont());
        CString strCaption = m_strCaption;
        strCaption.Remove('&');
        // The caption without '&' plus 8 px sets a minimum width when not collapsed: a 100 px
        // caption over 60 px of controls gives 108.
        m_nWidth = std::max(m_nWidth, static_cast<int>(pDC->GetTextExtent(strCaption).cx) + 8);
        pDC->SelectObject(pOld);
    }
}
