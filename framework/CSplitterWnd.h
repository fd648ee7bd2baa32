#pragma once

#include "CWnd.h"

#include <vector>

struct CCreateContext;
struct CRuntimeClass;

// A static splitter: a fixed grid of up to 16 x 16 panes, each a child
// with the id AFX_IDW_PANE_FIRST + row * 16 + column, laid out in equal
// cells separated by bars of m_cxSplitterGap pixels. The scroll style
// (WS_HSCROLL, WS_VSCROLL) records which scroll bars the panes share.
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
    void SetScrollStyle(DWORD dwStyle) { m_dwScrollStyle = dwStyle & (WS_HSCROLL | WS_VSCROLL); }
    // Places every pane in its cell of the client area.
    virtual void RecalcLayout();

    int m_cxSplitterGap = 4;
    int m_cySplitterGap = 4;

protected:
    // Registers the splitter's window class when no class is given.
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);

    int m_nRows = 0;
    int m_nCols = 0;
    DWORD m_dwScrollStyle = 0;

    DECLARE_MESSAGE_MAP()
};
