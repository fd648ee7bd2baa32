#pragma once

#include "CXTPTabManagerItem.h"

#include <vector>

class CXTPCommandBar;
class CXTPRibbonBar;
class CXTPRibbonCommandGroup;
class CXTPRibbonTab;
struct XTPRibbonGroupsMargins;
struct XTPRibbonGroupsLayoutResult;

// A coloured caption over a run of related tabs.
struct XTPRibbonTabGroupHeader
{
    CXTPRibbonTab* pFirstTab = nullptr;
    CXTPRibbonTab* pLastTab = nullptr;
    CString strCaption;
    int nColor = 0;
    CRect rcHeader;
};

// The groups of one tab, in order. Holds a reference on each group.
class CXTPRibbonGroups : public CCmdTarget
{
public:
    explicit CXTPRibbonGroups(CXTPRibbonTab* pParentTab) : m_pParentTab(pParentTab) {}
    ~CXTPRibbonGroups() override;

    int GetCount() const { return static_cast<int>(m_arrGroups.size()); }
    // Null outside 0..count - 1.
    CXTPRibbonCommandGroup* GetAt(int nIndex) const;
    // A new group of the ribbon's group type with the caption and id.
    CXTPRibbonCommandGroup* Add(LPCTSTR lpszCaption, int nId = 0);
    void RemoveAll();
    void Copy(const CXTPRibbonGroups* pSource);
    CXTPRibbonCommandGroup* HitTest(CPoint point) const;
    CXTPRibbonCommandGroup* FindGroup(int nId) const;
    // Fits the visible groups into nWidth (reducing, then scrolling) and,
    // with LM_COMMIT in dwMode, places them; nScrollerOffset is the offset
    // the scroller last asked for.
    XTPRibbonGroupsLayoutResult LayoutGroups(CDC* pDC, int nWidth, DWORD dwMode,
                                             const XTPRibbonGroupsMargins& margins, int nScrollerOffset);

    CXTPRibbonTab* GetParentTab() const { return m_pParentTab; }
    int GetScrollOffset() const { return m_nScrollOffset; }

private:
    void Renumber();

    std::vector<CXTPRibbonCommandGroup*> m_arrGroups;
    CXTPRibbonTab* m_pParentTab;
    int m_nScrollOffset = 0;
};

// A tab of the ribbon's strip, owning the groups it shows.
class CXTPRibbonTab : public CXTPTabManagerItem
{
    DECLARE_DYNCREATE(CXTPRibbonTab)

public:
    CXTPRibbonTab();
    ~CXTPRibbonTab() override;

    // Hiding the selected tab selects the first focusable one.
    void SetVisible(BOOL bVisible) override;
    void OnRemoved() override;
    virtual void RemoveAllGroups();
    virtual void Copy(CXTPRibbonTab* pSource);

    CXTPRibbonGroups* GetGroups() const { return m_pGroups; }
    CXTPRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    void SetRibbonBar(CXTPRibbonBar* pBar) { m_pRibbonBar = pBar; }
    CXTPCommandBar* GetDisplayBar() const { return m_pDisplayBar; }
    void SetDisplayBar(CXTPCommandBar* pBar) { m_pDisplayBar = pBar; }
    int GetContextColor() const { return m_nContextColor; }
    void SetContextColor(int nColor) { m_nContextColor = nColor; }
    CString GetContextCaption() const { return m_strContextCaption; }
    void SetContextCaption(LPCTSTR lpszCaption) { m_strContextCaption = lpszCaption; }
    XTPRibbonTabGroupHeader* GetHeader() const { return m_pHeader; }
    void SetHeader(XTPRibbonTabGroupHeader* pHeader) { m_pHeader = pHeader; }
    // The id the host gave the tab when it inserted it.
    int GetID() const { return m_nId; }
    void SetID(int nId) { m_nId = nId; }
    // The image of a tab without icon.
    static constexpr UINT_PTR kNoImage = static_cast<UINT_PTR>(-1);

private:
    CXTPRibbonGroups* m_pGroups;  // owned, reference counted
    CXTPRibbonBar* m_pRibbonBar = nullptr;
    CXTPCommandBar* m_pDisplayBar = nullptr;
    int m_nId = 0;
    int m_nContextColor = 0;
    CString m_strContextCaption;
    XTPRibbonTabGroupHeader* m_pHeader = nullptr;
};
