#pragma once

#include "CCmdTarget.h"
#include "CRect.h"
#include "CString.h"
#include "XTPRibbonLayout.h"

#include <vector>

class CDC;
class CXTPCommandBar;
class CXTPControl;
class CXTPRibbonBar;
class CXTPRibbonGroups;
class CXTPRibbonTab;

// A captioned block of controls on a tab. Its controls are arranged as a
// group panel: a large control takes a column of its own, small ones stack
// three to a column. Reductions, one at a time: level 0 turns the large
// controls small, levels 1 and 2 have nothing more to take, level 3
// collapses the group to its popup button. Reference counted: its
// collection holds one reference, a quick-access button another.
class CXTPRibbonCommandGroup : public CCmdTarget, public XTPRibbonLayoutGroup
{
    DECLARE_DYNCREATE(CXTPRibbonCommandGroup)

public:
    CXTPRibbonCommandGroup();
    ~CXTPRibbonCommandGroup() override;

    // Appends a control (the group takes the caller's reference); bLarge
    // gives it a column of its own at full size.
    CXTPControl* Add(CXTPControl* pControl, BOOL bLarge = FALSE);
    void RemoveControl(CXTPControl* pControl);
    void RemoveControlAt(int nIndex);
    int GetCount() const { return static_cast<int>(m_arrControls.size()); }
    CXTPControl* GetAt(int nIndex) const;
    // The group a control belongs to, or null (the controls keep no group
    // of their own).
    static CXTPRibbonCommandGroup* FromControl(const CXTPControl* pControl);

    virtual void SetRect(CRect rc) { m_rcGroup = rc; }
    virtual void Copy(CXTPRibbonCommandGroup* pSource);
    virtual void Draw(CDC* pDC, CRect rcClip);
    virtual void OnAdded();
    virtual void OnRemoved();
    virtual void PrepareLayout(CDC* pDC);
    virtual void FinishLayout() override;
    virtual int GetWidth(CDC* pDC);
    virtual BOOL Reduce(int nLevel) override;

    // The control takes a column of its own at the current reduction, as an
    // icon-and-caption-below control does.
    BOOL IsLargeControl(const CXTPControl* pControl) const;
    CXTPRibbonTab* GetParentTab() const;
    BOOL IsVisible() const;
    BOOL IsHighlighted() const;
    BOOL IsOptionButtonVisible() const { return !m_bReduced && m_bShowOptionButton; }
    // The small button at the right of the caption strip (its command is
    // the group's id), made in the display bar's controls when first shown.
    void ShowOptionButton(BOOL bShow);
    CXTPControl* GetControlOption() const { return m_pControlOption; }
    BOOL IsReduced() const { return m_bReduced; }
    void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
    BOOL GetVisibleFlag() const { return m_bVisible; }
    CString GetCaption() const { return m_strCaption; }
    void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption; }
    int GetID() const { return m_nId; }
    void SetID(int nId) { m_nId = nId; }
    int GetIndex() const { return m_nIndex; }
    CRect GetRect() const { return m_rcGroup; }
    CXTPControl* GetControlGroupPopup() const { return m_pControlGroupPopup; }
    CXTPCommandBar* GetDisplayBar() const { return m_pDisplayBar; }
    CXTPRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    // A group that left its collection (a removed group) counts as none.
    BOOL IsRemoved() const { return m_pParent == nullptr; }

    // The group's controls are joined into strips (drawn as joined pieces).
    BOOL IsControlsGrouping() const { return m_bControlsGrouping; }
    void SetControlsGrouping(BOOL bGrouping) { m_bControlsGrouping = bGrouping; }

    BOOL m_bCenterColumns = TRUE;
    BOOL m_bNoCentering = FALSE;

protected:
    // XTPRibbonLayoutGroup, for the layout arithmetic with m_pLayoutDC.
    BOOL IsLayoutVisible() override { return IsVisible(); }
    void PrepareLayout() override { PrepareLayout(m_pLayoutDC); }
    int GetWidth() override { return GetWidth(m_pLayoutDC); }
    BOOL IsCenteredColumns() override { return m_bCenterColumns && !m_bNoCentering; }
    std::vector<XTPRibbonLayoutRecord>& GetLayoutRecords() override { return m_arrRecords; }
    void SetLayoutRect(const CRect& rc) override { SetRect(CRect(rc)); }

private:
    friend class CXTPRibbonGroups;
    friend class CXTPRibbonBar;
    friend class CXTPRibbonGroupPopupToolBar;
    void Arrange(CDC* pDC);
    // A control the group makes (popup or option button): hidden until the
    // layout shows it, held in pSlot and in the display bar's controls.
    void AdoptOwnControl(CXTPControl* pControl, CXTPControl*& pSlot);
    // Takes such a control out of the display bar and releases it.
    void DropOwnControl(CXTPControl*& pControl);

    CString m_strCaption;
    int m_nIndex = -1;
    CXTPRibbonGroups* m_pParent = nullptr;
    CRect m_rcGroup;
    std::vector<CXTPControl*> m_arrControls;     // one reference each
    std::vector<BOOL> m_arrLarge;
    CXTPCommandBar* m_pDisplayBar = nullptr;
    CXTPRibbonBar* m_pRibbonBar = nullptr;
    int m_nId = 0;
    CXTPControl* m_pControlOption = nullptr;      // one reference
    CXTPControl* m_pControlGroupPopup = nullptr;  // one reference
    BOOL m_bReduced = FALSE;
    BOOL m_bShowOptionButton = FALSE;
    BOOL m_bControlsGrouping = FALSE;
    BOOL m_bVisible = TRUE;
    std::vector<XTPRibbonLayoutRecord> m_arrRecords;
    int m_nReduceLevel = -1;   // the last level taken, -1 at full size
    int m_nWidth = 0;
    CDC* m_pLayoutDC = nullptr;
};
