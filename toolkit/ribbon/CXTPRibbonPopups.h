#pragma once

#include "CXTPPopupBar.h"

#include <vector>

class CXTPRibbonBar;
class CXTPRibbonCommandGroup;
class CXTPRibbonScrollButton;
class CXTPRibbonTab;
struct XTPRibbonKeyboardTip;

// The popup of a collapsed group: lays out and draws a copy of the whole
// group, as tall as a ribbon group and 5 pixels wider than its content.
class CXTPRibbonGroupPopupToolBar : public CXTPPopupToolBar
{
public:
    explicit CXTPRibbonGroupPopupToolBar(CXTPRibbonCommandGroup* pGroup);
    ~CXTPRibbonGroupPopupToolBar() override;

    CSize GetIconSize() const override;
    CSize GetButtonSize() const override;
    CRect GetBorders() const override { return m_rcGroupBorders; }
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;

    CXTPRibbonCommandGroup* GetGroupCopy() const { return m_pGroupCopy; }
    CXTPRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

private:
    CXTPRibbonCommandGroup* m_pGroupCopy = nullptr;  // owned reference
    CXTPRibbonBar* m_pRibbonBar = nullptr;
    CRect m_rcGroupBorders;
};

// The popup a minimised ribbon opens under a tab: the tab's groups, laid
// out across the ribbon's width, below the tab strip or above it.
class CXTPRibbonTabPopupToolBar : public CXTPPopupToolBar
{
    DECLARE_DYNAMIC(CXTPRibbonTabPopupToolBar)

public:
    explicit CXTPRibbonTabPopupToolBar(CXTPRibbonTab* pTab = nullptr);
    ~CXTPRibbonTabPopupToolBar() override;

    // Does not open when no width is left for it inside the work area.
    BOOL Popup(CXTPControl* pControlPopup, BOOL bSelectFirst = FALSE) override;
    CSize GetIconSize() const override;
    CSize GetButtonSize() const override;
    CRect GetBorders() const override { return CRect(); }
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    CRect CalcPopupRect(CSize size) override;
    void EnsureVisible(CXTPControl* pControl) override;
    // The tips of the tab copy's groups (the ribbon's level 2).
    std::vector<XTPRibbonKeyboardTip> GetKeyboardTips() const;
    void CreateKeyboardTips() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The screen rectangle the popup takes (empty: it does not open).
    CRect GetPopupRect() const;
    // Scrolls the groups 40 pixels left or right and lays out again.
    void Scroll(BOOL bLeft);
    CXTPRibbonTab* GetTabCopy() const { return m_pTabCopy; }
    CXTPRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    CRect GetGroupsRect() const { return m_rcGroups; }
    CXTPControl* GetScrollButton(BOOL bLeft) const;

    // Replaces the work area of a screen rectangle (null: the monitor's).
    using PFNWORKAREA = CRect (*)(const RECT* lpRect);
    static void SetWorkAreaSeam(PFNWORKAREA pfn);

private:
    void LayoutGroups(CDC* pDC);

    CXTPRibbonTab* m_pTabCopy = nullptr;  // owned reference
    CXTPRibbonBar* m_pRibbonBar = nullptr;
    CXTPRibbonScrollButton* m_pScrollLeft = nullptr;
    CXTPRibbonScrollButton* m_pScrollRight = nullptr;
    int m_nScrollOffset = 0;
    CRect m_rcGroups;
};
