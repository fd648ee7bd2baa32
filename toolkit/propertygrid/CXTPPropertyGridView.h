#pragma once

#include "CGdiObject.h"
#include "CListBox.h"
#include "CXTPAccessibilityBase.h"

class CXTPImageManager;
class CXTPPropertyGrid;
class CXTPPropertyGridInplaceButton;
class CXTPPropertyGridItem;
class CXTPPropertyGridItems;
class CXTPPropertyGridPaintManager;

// Sort orders of the view.
enum XTPPropertyGridSortOrder
{
    xtpGridSortCategorized = 0,
    xtpGridSortAlphabetical = 1,
    xtpGridSortNoSort = 2,  // insertion order
};

// The tip over a name or value that does not fit its column.
class CXTPPropertyGridToolTip : public CWnd
{
public:
    // A pop-up owned by the view, made on first use.
    BOOL Create(CWnd* pOwner);
    // Shows the text over the screen rectangle in (a copy of) the font.
    void Show(const CString& strText, CRect rcScreen, CFont* pFont);
    void Hide();

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnNcHitTest(CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    CFont m_font;
};

// The owner-drawn list box of a grid: one row per shown item, category rows
// and below an expanded item the rows of its children, in categorized,
// alphabetical or insertion order; a divider between the name and value
// columns; the selected row with its in-place editors; keys, mouse and
// tips. Every change of the selected row passes OnSelectionChanged.
class CXTPPropertyGridView : public CListBox, public CXTPAccessibilityBase
{
    DECLARE_DYNAMIC(CXTPPropertyGridView)

public:
    CXTPPropertyGridView();
    ~CXTPPropertyGridView() override;

    CXTPPropertyGridItem* AddCategory(LPCTSTR lpszCaption, CXTPPropertyGridItem* pCategory = nullptr);
    CXTPPropertyGridItem* InsertCategory(int nIndex, LPCTSTR lpszCaption, CXTPPropertyGridItem* pCategory = nullptr);
    CXTPPropertyGridItems* GetCategories() const { return m_pCategories; }
    CXTPPropertyGridItem* GetSelectedItem() const;
    CXTPPropertyGridItem* GetItem(int nIndex) const;
    CXTPPropertyGridItem* GetItemFromPoint(CPoint point) const;
    // Rows inserted: the item's and its expanded descendants'.
    int InsertItemRow(CXTPPropertyGridItem* pItem, int nIndex);
    int InsertChildRows(CXTPPropertyGridItem* pItem, int nIndex);
    void RemoveChildRows(CXTPPropertyGridItem* pItem);
    void RenumberRows();
    // Empties the rows and takes the font and row height of the metrics.
    void ResetContent();
    void Refresh(int nOrder, BOOL bKeepTopRow, BOOL bRedrawOff);
    void SetFocusedButton(CXTPPropertyGridInplaceButton* pButton);
    CXTPPropertyGridInplaceButton* GetFocusedButton() const { return m_pFocusedButton; }
    CXTPPropertyGridInplaceButton* GetHotButton() const { return m_pHotButton; }
    void SetHotButton(CXTPPropertyGridInplaceButton* pButton);
    int GetDividerPos() const;
    // Kept between 10 % and 85 % of the width.
    void SetDividerPos(int x);
    double GetDividerRatio() const { return m_dDivider; }
    void ToggleRow(int nIndex);
    int GetSortOrder() const { return m_nSortOrder; }
    CXTPPropertyGrid* GetPropertyGrid() const { return m_pGrid; }
    CXTPPropertyGridPaintManager* GetPaintManager() const;
    CXTPImageManager* GetImageManager() const;
    // The one road by which the selected row changes.
    void OnSelectionChanged();
    // Raised by a removal of all items: rows are built once at the end.
    void LockUpdate();
    void UnlockUpdate();
    int GetUpdateLock() const { return m_nLockUpdate; }
    const CString& GetTipText() const { return m_strTipText; }
    CXTPPropertyGridToolTip& GetToolTip() { return m_wndTip; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT) override { return 0; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The list as an accessible table whose children are the rows' items.
    CCmdTarget* GetAccessibleCmdTarget() override { return this; }
    HRESULT GetAccessibleParent(IDispatch** ppdispParent) override;
    HRESULT GetAccessibleChildCount(long* pcountChildren) override;
    HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
    HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);

    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    LRESULT OnScroll(WPARAM wParam, LPARAM lParam);
    void OnSelChange();

    DECLARE_MESSAGE_MAP()
    DECLARE_INTERFACE_MAP()

private:
    friend class CXTPPropertyGrid;
    friend class CXTPPropertyGridItem;

    BOOL IsNearDivider(CPoint point) const;
    void ShowToolTip(CPoint point);
    void HideToolTip();
    void FilterToolTipMessage(UINT message);
    void PressComboButton(CXTPPropertyGridItem* pItem);
    // Inserts the rows of the order (categorized, or the categories' children).
    void InsertRowsInOrder(int nOrder);

    CXTPPropertyGrid* m_pGrid = nullptr;
    BOOL m_bTracking = FALSE;
    CRect m_rcToolTip;
    double m_dDivider = 0.5;
    HCURSOR m_hCursor = nullptr;
    CString m_strTipText;
    int m_nSortOrder = xtpGridSortCategorized;
    CXTPPropertyGridItem* m_pSelected = nullptr;
    CXTPPropertyGridItems* m_pCategories;
    CXTPPropertyGridToolTip m_wndTip;
    int m_nLockUpdate = 0;
    int m_nItemHeight = 0;
    CXTPPropertyGridInplaceButton* m_pFocusedButton = nullptr;
    CXTPPropertyGridInplaceButton* m_pHotButton = nullptr;
};
