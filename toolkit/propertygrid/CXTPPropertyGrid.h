#pragma once

#include "CWnd.h"

class CXTPImageManager;
class CXTPPropertyGridInplaceEdit;
class CXTPPropertyGridInplaceList;
class CXTPPropertyGridItem;
class CXTPPropertyGridPaintManager;
class CXTPPropertyGridView;

// The message a grid sends its owner (wParam a code below, lParam as given).
#define XTPWM_PROPERTYGRID_NOTIFY 0x2ADF

enum XTPPropertyGridNotifyCode
{
    XTP_PGN_SORTORDER_CHANGED = 1,   // lParam: the grid's control id
    XTP_PGN_SELECTION_CHANGED = 2,   // the new selected item
    XTP_PGN_ITEMVALUE_CHANGED = 3,   // the item
    XTP_PGN_EDIT_CHANGED = 4,        // the in-place edit
    XTP_PGN_INPLACEBUTTONDOWN = 5,   // the button; 1 from the owner: handled
    XTP_PGN_ITEMEXPANDCHANGED = 7,   // the item
    XTP_PGN_DBLCLICK = 8,            // the item
    XTP_PGN_RCLICK = 9,              // the item
    XTP_PGN_REQUESTEDIT = 11,        // PropertyGridEditNotify*
    XTP_PGN_AFTEREDIT = 12,          // PropertyGridEditNotify*
    XTP_PGN_CANCELEDIT = 13,         // PropertyGridEditNotify*
};

// Commands of the two sort orders.
#define XTP_ID_PROPERTYGRID_CATEGORIZED 9501
#define XTP_ID_PROPERTYGRID_ALPHABETICAL 9502

// The property grid: a child window holding the view of rows, a help pane
// with a splitter at its bottom, the paint manager of its theme, one
// in-place edit and one drop-down list lent to the selected item, and an
// image manager for constraint icons. Everything the items, view and
// editors report reaches the owner window (else the parent) as
// XTPWM_PROPERTYGRID_NOTIFY. Construct, Create (or subclass a control),
// SetTheme, then add categories and items.
class CXTPPropertyGrid : public CWnd
{
    DECLARE_DYNAMIC(CXTPPropertyGrid)

public:
    CXTPPropertyGrid();
    ~CXTPPropertyGrid() override;

    virtual BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwListStyle = 0);
    virtual CXTPPropertyGridView* CreateGridView();
    // Moves the keyboard focus among the tab stops: 0 the view, 1 the
    // in-place edit, 3 the buttons, 6 / -2 the next / previous dialog control.
    virtual void OnNavigate(int nStart, BOOL bForward, CXTPPropertyGridItem* pItem);
    virtual LRESULT NotifyOwner(WPARAM nCode, LPARAM lParam);
    virtual void Reposition(int cx, int cy);
    // 1 on the help splitter, -1 elsewhere.
    virtual int HitTest(CPoint point);
    virtual void OnSelectionChanged(CXTPPropertyGridItem* pItem);
    virtual void OnSortOrderChanged();

    BOOL CreateViewWindow(DWORD dwListStyle);
    CXTPPropertyGridView& GetGridView();
    CXTPPropertyGridItem* GetSelectedItem();
    CXTPPropertyGridItem* AddCategory(UINT nID);
    // 0 to 7 install that theme; the number is kept in every case.
    void SetTheme(int nTheme);
    int GetCurrentTheme() const { return m_nTheme; }
    void SetCustomTheme(CXTPPropertyGridPaintManager* pPaintManager);
    CXTPPropertyGridPaintManager* GetPaintManager() const { return m_pPaintManager; }
    CXTPImageManager* GetImageManager() const { return m_pImageManager; }
    CXTPPropertyGridInplaceEdit& GetInplaceEdit() const { return *m_pInplaceEdit; }
    CXTPPropertyGridInplaceList& GetInplaceList() const { return *m_pInplaceList; }
    int GetHelpHeight() const { return m_nHelpHeight; }
    BOOL IsHelpVisible() const { return m_bHelpVisible; }

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PreSubclassWindow() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnSysColorChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The splitter's own loop; TRUE with the new bar top when accepted.
    BOOL TrackSplitter(CPoint point, int& nTop);
    void Redraw();
    // The dialog's next or previous tab stop after the grid, or null.
    HWND GetNextDialogTabItem(BOOL bPrevious);

    int m_nHelpHeight = 58;
    BOOL m_bHelpVisible = TRUE;
    HCURSOR m_hCursorSplit = nullptr;
    int m_nTheme = 0;
    CXTPPropertyGridPaintManager* m_pPaintManager = nullptr;
    CXTPPropertyGridView* m_pView = nullptr;
    CXTPImageManager* m_pImageManager = nullptr;
    BOOL m_bVariableItemsHeight = FALSE;
    BOOL m_bSubclassed = TRUE;
    CXTPPropertyGridInplaceEdit* m_pInplaceEdit = nullptr;
    CXTPPropertyGridInplaceList* m_pInplaceList = nullptr;
    CRect m_rectTracker;
    BOOL m_bInternalFocus = FALSE;
};
