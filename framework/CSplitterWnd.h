#pragma once

#include "CScrollBar.h"
#include "CWnd.h"

#include <memory>
#include <vector>

struct CCreateContext;
struct CRuntimeClass;

// Ids of the scroll bars a splitter's panes share: one horizontal bar per
// column, one vertical bar per row.
#define AFX_IDW_HSCROLL_FIRST 0xEA00u
#define AFX_IDW_VSCROLL_FIRST 0xEA10u

// A static splitter: a fixed grid of up to 16 x 16 panes, each a child
// with the id AFX_IDW_PANE_FIRST + row * 16 + column, laid out in equal
// cells separated by bars of m_cxSplitterGap pixels. The scroll style
// (WS_HSCROLL, WS_VSCROLL) says which scroll bars the panes share: a
// horizontal bar below each column, a vertical bar right of each row. A
// shared bar's scroll messages go to every pane of its column or row.
class CSplitterWnd : public CWnd
{
    DECLARE_DYNAMIC(CSplitterWnd)

public:
    CSplitterWnd() = default;

    // FALSE for a grid outside 1 to 16 rows and columns or without a parent.
    virtual BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                              UINT nID = AFX_IDW_PANE_FIRST);
    // Makes the pane's window from the runtime class with the context.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const;

    DWORD GetScrollStyle() const { return m_dwScrollStyle; }
    // Makes or removes the shared bars; the layout follows when they changed.
    void SetScrollStyle(DWORD dwStyle);
    // The bar a pane shares (SB_HORZ: its column's, SB_VERT: its row's),
    // or null when the scroll style has none.
    virtual CScrollBar* GetScrollBarCtrl(CWnd* pPane, int nBar) const;
    // Places every pane in its cell of the client area, the shared bars
    // along the right and bottom edges.
    virtual void RecalcLayout();

    int m_cxSplitterGap = 4;
    int m_cySplitterGap = 4;

protected:
    // Registers the splitter's window class when no class is given.
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);

    int m_nRows = 0;
    int m_nCols = 0;
    DWORD m_dwScrollStyle = 0;

private:
    // Makes the bars the scroll style asks for and removes the others;
    // TRUE when any was made or removed.
    BOOL SyncScrollBars();
    // Sends the bar's message to the panes of column nCol (or row nRow; -1
    // for all).
    void ForwardScroll(UINT message, WPARAM wParam, LPARAM lParam, int nRow, int nCol);

    std::vector<std::unique_ptr<CScrollBar>> m_horzBars;  // per column
    std::vector<std::unique_ptr<CScrollBar>> m_vertBars;  // per row

    DECLARE_MESSAGE_MAP()
};
