#pragma once

#include "CXTPTabManagerItem.h"
#include "CXTPTabNavigateButton.h"
#include "XTPTabLayout.h"

#include <commctrl.h>

#include <memory>
#include <vector>

class CXTPTabPaintManager;
class CXTPUxTheme;

// Something laid out again on request: Refresh calls Reposition.
class CXTPRepositionTarget
{
public:
    virtual void Refresh() { Reposition(); }
    virtual ~CXTPRepositionTarget() = default;
    // The host lays its strip out again (now or in its next layout pass)
    // and invalidates it.
    virtual void Reposition() = 0;
};

// The rows of a multi-row strip as {first, last} item indexes.
class CXTPTabRowTable
{
public:
    explicit CXTPTabRowTable(CXTPTabManager* pOwner) : m_pOwner(pOwner) {}

    // A new count replaces the rows; row 0 then covers every item.
    void SetRowCount(int nCount);
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    XTPTabRowRange& operator[](int nRow) { return m_rows[static_cast<size_t>(nRow)]; }
    const XTPTabRowRange& operator[](int nRow) const { return m_rows[static_cast<size_t>(nRow)]; }

private:
    std::vector<XTPTabRowRange> m_rows;
    CXTPTabManager* m_pOwner;
};

// The window-less engine of a tab strip: the items, which one is selected,
// hot and pressed, the scroll offset and the navigate buttons, and the
// strip's answers to mouse, keyboard and tooltip requests. The host embeds
// it, passes its window handle with every input call, answers the paint
// manager that lays the strip out and draws it, and redraws its window.
//
// The click, drag and held-button loops capture the mouse for the host's
// window and dispatch what they do not consume; items are held by a
// reference for the length of a loop, and a click on an item that left the
// strip meanwhile is dropped.
class CXTPTabManager : public CXTPRepositionTarget
{
public:
    CXTPTabManager();
    ~CXTPTabManager() override;
    CXTPTabManager(const CXTPTabManager&) = delete;
    CXTPTabManager& operator=(const CXTPTabManager&) = delete;

    // Items; an index outside the array appends. A new item is created when
    // none is given.
    CXTPTabManagerItem* AddItem(int nIndex, CXTPTabManagerItem* pItem = nullptr);
    BOOL DeleteItem(int nIndex);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_arrItems.size()); }
    // Null outside the array.
    CXTPTabManagerItem* GetItem(int nIndex) const;
    CXTPTabManagerItem* GetSelectedItem() const { return m_pSelected; }
    CXTPTabManagerItem* GetHighlightedItem() const { return m_pHighlighted; }
    CXTPTabManagerItem* GetPressedItem() const { return m_pPressed; }
    // -1 when nothing is selected.
    int GetCurSel() const;
    // Clamped to the items; none when there are no items.
    void SetCurSel(int nIndex);
    // The first enabled, visible item whose rectangle holds the point.
    CXTPTabManagerItem* HitTest(CPoint pt) const;
    // An enabled button under the point (a disabled one swallows the hit);
    // pIndex receives its place in its array.
    CXTPTabNavigateButton* HitTestNavigateButton(CPoint pt, BOOL bHeaderOnly, int* pIndex = nullptr) const;
    CXTPTabNavigateButton* FindNavigateButton(UINT nID) const;
    // Takes ownership; the button is placed after the others.
    void AddNavigateButton(CXTPTabNavigateButton* pButton);
    // Takes ownership; a position outside the array appends.
    void InsertNavigateButton(int nIndex, CXTPTabNavigateButton* pButton);
    const std::vector<std::unique_ptr<CXTPTabNavigateButton>>& GetNavigateButtons() const
    {
        return m_arrNavigateButtons;
    }
    CXTPTabNavigateButton* GetHighlightedNavigateButton() const { return m_pHighlightedButton; }
    void ClearHighlightedNavigateButton(const CXTPTabNavigateButton* pButton);
    CXTPTabManagerItem* FindNextFocusable(int nIndex, int nStep) const;
    void EnsureVisible(CXTPTabManagerItem* pItem);
    int GetScrollOffset() const { return m_nScrollOffset; }
    // Never positive.
    void SetScrollOffset(int nOffset);
    int GetScrollStep() const { return m_nScrollStep; }
    BOOL IsActive() const { return m_bActive; }
    void SetActive(BOOL bActive);
    TabButtonVisibility GetItemCloseButtonMode() const { return m_itemCloseButtonMode; }
    void SetItemCloseButtonMode(TabButtonVisibility mode) { m_itemCloseButtonMode = mode; }
    // The items' length along the strip (rows of the rotated layout count
    // one row height each).
    int GetItemsLength() const;
    void SetItemMetrics(CSize szNormal, CSize szMin = CSize(0, 0), CSize szMax = CSize(0, 0));
    BOOL IsHorizontalPosition() const;
    int GetLayout() const;

    // Input from the host window.
    BOOL PerformClick(HWND hWnd, CPoint pt, BOOL bNoItemClick = FALSE);
    void PerformMouseMove(HWND hWnd, CPoint pt);
    void TrackClick(HWND hWnd, CPoint pt, CXTPTabManagerItem* pItem);

    // Written by the paint manager's layout.
    CRect GetHeaderRect() const { return m_rcHeader; }
    CRect GetControlRect() const { return m_rcControl; }
    CRect GetClientRect() const { return m_rcClient; }
    void SetHeaderRect(CRect rc) { m_rcHeader = rc; }
    void SetControlRect(CRect rc) { m_rcControl = rc; }
    void SetClientRect(CRect rc) { m_rcClient = rc; }
    CXTPTabRowTable& GetRowTable() { return m_rowTable; }
    const CXTPTabRowTable& GetRowTable() const { return m_rowTable; }
    CXTPUxTheme* GetVisualStyleTheme() const { return m_pTheme.get(); }
    const std::vector<CXTPTabManagerItem*>& GetItems() const { return m_arrItems; }

    virtual CString GetItemCaption(const CXTPTabManagerItem* pItem) const;
    // The item's image value; hosts answer an icon handle of their own.
    virtual UINT_PTR GetItemIcon(const CXTPTabManagerItem* pItem) const;
    // Tint indexes 0x1000000-0x1000007 resolved through the paint manager.
    virtual COLORREF GetItemColor(const CXTPTabManagerItem* pItem) const;
    virtual CString GetItemTooltip(const CXTPTabManagerItem* pItem) const;
    // Renumbers the items and re-lays the strip out.
    virtual void OnItemsChanged();
    virtual void SetSelectedItem(CXTPTabManagerItem* pItem);
    virtual void ClickItem(CXTPTabManagerItem* pItem);
    virtual void GetItemMetrics(CSize* pszNormal, CSize* pszMin, CSize* pszMax) const;
    // Must answer whenever the strip takes input or is laid out.
    virtual CXTPTabPaintManager* GetPaintManager() const = 0;
    // Invalidates rc (null: the whole strip) without erasing.
    virtual void RedrawControl(const RECT* lpRect, BOOL bAnimate) = 0;
    virtual BOOL IsAllowReorder() const { return m_bAllowReorder; }
    virtual void SetAllowReorder(BOOL bAllow) { m_bAllowReorder = bAllow; }
    virtual BOOL IsDrawStaticFrame() const;
    // bDraw FALSE: is room for an icon reserved for the item (null: does
    // the strip show icons); may change size. bDraw TRUE: also draws it.
    virtual BOOL DrawIcon(CDC* pDC, CPoint pt, CXTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) = 0;
    // 0 top, 1 left, 2 bottom, 3 right.
    virtual int GetPosition() const;
    virtual void Scroll(BOOL bNext);
    // The tool id, -1 for none.
    virtual INT_PTR PerformToolHitTest(HWND hWnd, CPoint pt, TTTOOLINFOA* pToolInfo);
    virtual BOOL PerformKeyDown(HWND hWnd, UINT nKey);
    // TRUE when the host painted its own background into rc.
    virtual BOOL FillHostBackground(CDC* pDC, CRect rc);
    virtual BOOL IsNavigateButtonVisible(CXTPTabNavigateButton* pButton);
    virtual void OnItemClick(CXTPTabManagerItem* pItem);
    virtual BOOL CanSelectItem(CXTPTabManagerItem* pItem) const;
    virtual void ReOrder(HWND hWnd, CPoint pt, CXTPTabManagerItem* pItem);
    virtual void OnNavigateButtonClick(UINT nID);
    virtual void ExecuteNavigateButton(CXTPTabNavigateButton* pButton);
    // TRUE while a popup tracks the mouse: no hot tracking, no tooltips.
    virtual BOOL IsMouseLocked() const;
    // TRUE draws the selected item focused.
    virtual BOOL HasFocus() const;

protected:
    // Whether the item is still one of this strip's (it may have been
    // deleted while a loop dispatched messages).
    BOOL HasItem(const CXTPTabManagerItem* pItem) const;
    // For drags that reorder or select without the selection's side effects.
    void SwapItems(int nFirst, int nSecond);
    void SetSelectedNoNotify(CXTPTabManagerItem* pItem) { m_pSelected = pItem; }
    void SetHighlightedNoNotify(CXTPTabManagerItem* pItem) { m_pHighlighted = pItem; }
    BOOL IsHotTracking() const;

private:
    friend class CXTPTabPaintManager;  // the layout keeps the offset in range

    void RequestLeaveNotification(HWND hWnd);

    CXTPTabManagerItem* m_pSelected = nullptr;
    CXTPTabManagerItem* m_pHighlighted = nullptr;
    CXTPTabManagerItem* m_pPressed = nullptr;
    CXTPTabNavigateButton* m_pHighlightedButton = nullptr;
    int m_nScrollOffset = 0;
    BOOL m_bAllowReorder = TRUE;
    BOOL m_bActive = TRUE;
    TabButtonVisibility m_itemCloseButtonMode = ButtonHidden;
    CRect m_rcHeader;
    CRect m_rcControl;
    CRect m_rcClient;
    std::vector<CXTPTabManagerItem*> m_arrItems;  // one reference each
    std::vector<std::unique_ptr<CXTPTabNavigateButton>> m_arrNavigateButtons;
    std::unique_ptr<CXTPUxTheme> m_pTheme;
    CXTPTabRowTable m_rowTable{this};
    int m_nScrollStep = 20;
};
