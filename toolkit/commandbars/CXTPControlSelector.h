#pragma once

#include "CXTPControl.h"
#include "CXTPControlButton.h"

class CMenu;

// A grid of cells in a menu (a table-size picker): the mouse selects the
// columns and rows up to the cursor; dragging past the right or bottom edge
// with the button held grows the grid up to its maximum; releasing the
// button on a selection executes the control with it as the result.
class CXTPControlSelector : public CXTPControl
{
    DECLARE_DYNCREATE(CXTPControlSelector)

public:
    // Notification sent to the site when the selection changes.
    static const UINT kNotifySelectionChanged = 4102;

    CXTPControlSelector();

    // Stores the selection when it differs (or when forced), redraws and
    // notifies the site.
    void SetSelection(int nColumns, int nRows, BOOL bForce = FALSE);
    CSize GetSelection() const { return m_szSelection; }
    // The selection at the last execution.
    CSize GetResult() const { return m_szResult; }
    // The columns and rows shown now.
    CSize GetGrid() const { return m_szGrid; }
    CSize GetItemsCount() const { return m_szItemsCount; }
    void SetItemsCount(CSize szCount) { m_szItemsCount = m_szGrid = szCount; }
    CSize GetItemsMax() const { return m_szItemsMax; }
    void SetItemsMax(CSize szMax) { m_szItemsMax = szMax; }
    CSize GetItemSize() const { return m_szItem; }
    void SetItemSize(CSize szItem) { m_szItem = szItem; }

    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    // The content of one cell; nothing here.
    virtual void DrawItem(CDC* pDC, CRect rcItem, COLORREF clrText);
    void OnMouseMove(CPoint point) override;
    BOOL SetSelected(int bSelected) override;
    void PrepareLayout(DWORD dwMode) override;
    void OnLButtonUp(CPoint point) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;

private:
    // The columns and rows whose left and top edges lie before the point.
    CSize CellsBefore(CPoint point) const;

    CSize m_szItemsCount{5, 4};
    CSize m_szItemsMax{12, 12};
    CSize m_szSelection{0, 0};
    CSize m_szItem{28, 28};
    CSize m_szResult{0, 0};
    CSize m_szGrid{5, 4};
    BOOL m_bGrowing = FALSE;
};

// The placeholder of the selected OLE object's verbs (id 0xE210): hidden
// outside customize mode, where it stands for a popup of the verbs right
// after it. The framework has no OLE container documents, so the verb menu
// is asked of GetVerbMenu, which has none here.
class CXTPControlOleItems : public CXTPControlButton
{
    DECLARE_DYNCREATE(CXTPControlOleItems)

public:
    // The parameter of the generated popup.
    static const char* const kPopupParameter;

    CXTPControlOleItems() = default;
    void PrepareLayout(DWORD dwMode) override;
    BOOL CanDropInCustomize(CXTPCommandBar* pCommandBar, CPoint point, DWORD dwEffect) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;

protected:
    // Fills the empty menu with the verbs of the selected OLE object of the
    // site's active document; FALSE when there is none.
    virtual BOOL GetVerbMenu(CMenu* pMenu);
};
