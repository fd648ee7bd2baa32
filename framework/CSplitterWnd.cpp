/*
 * Lays out a fixed grid of child panes and optional shared scroll bars inside a splitter window.
 * CreateStatic records the grid and scroll style and makes the window; SyncScrollBars then creates
 * the bars and RecalcLayout places panes and bars. CreateView, SetScrollStyle and WM_SIZE rerun
 * the layout. Panes are looked up by control id each time, while the bars are owned in two
 * vectors. A bar's scroll messages are forwarded to every pane in its column or row.
 */
#include "CSplitterWnd.h"

#include "AfxWindowMessages.h"
#include "CDC.h"
#include "CFrameWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_HSCROLL, OnHScroll)
    ON_MESSAGE(WM_VSCROLL, OnVScroll)
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // Keeping the column below 16 lets IsChildPane decode the id row*16+col back to a single cell.
    if (!pParentWnd || nRows < 1 || nRows > 16 || nCols < 1 || nCols > 16)
        return FALSE;
    m_nRows = nRows;
    m_nCols = nCols;
    // Dropping old bars here lets SyncScrollBars build counts that match the new grid.
    m_horzBars.clear();
    m_vertBars.clear();
    // Only the scroll bits are kept for the shared bars; they are stripped from the window style
    // below so the splitter itself shows no bars.
    m_dwScrollStyle = dwStyle & (WS_HSCROLL | WS_VSCROLL);
    // The splitter starts at the size of the parent's client area.
    CRect rc;
    ::GetClientRect(pParentWnd->GetSafeHwnd(), &rc);
    DWORD dwWindowStyle = (dwStyle & ~(WS_HSCROLL | WS_VSCROLL)) | WS_CHILD | WS_CLIPCHILDREN;
    if (!CreateEx(0, nullptr, "", dwWindowStyle, rc, pParentWnd, nID))
        return FALSE;
    // Bars must exist before RecalcLayout, which reserves edge space only when a bar vector is not
    // empty.
    SyncScrollBars();
    RecalcLayout();
    return TRUE;
}

void CSplitterWnd::SetScrollStyle(DWORD dwStyle)
{
    m_dwScrollStyle = dwStyle & (WS_HSCROLL | WS_VSCROLL);
    // The layout reruns only when bars were made or removed.
    if (SyncScrollBars())
        RecalcLayout();
}

BOOL CSplitterWnd::SyncScrollBars()
{
    // Without a window no bar can be made; FALSE tells SetScrollStyle that no layout is needed.
    if (!m_hWnd)
        return FALSE;
    BOOL bChanged = FALSE;
    auto sync = [this, &bChanged](std::vector<std::unique_ptr<CScrollBar>>& bars, BOOL bWanted, int nCount,
                                  DWORD dwBarStyle, UINT nFirstId) {
        // Example: WS_HSCROLL alone on a 2 x 3 grid wants 3 horizontal bars and 0 vertical ones.
        size_t nWanted = bWanted ? static_cast<size_t>(nCount) : 0;
        // Only the count is compared; a matching count keeps the existing bars.
        if (bars.size() == nWanted)
            return;
        bChanged = TRUE;
        bars.clear();  // each destroys its window
        for (size_t i = 0; i < nWanted; ++i)
        {
            auto pBar = std::make_unique<CScrollBar>();
            // A failed Create stops the loop with fewer bars than wanted. GetScrollBarCtrl and
            // RecalcLayout check the vector size, so the remaining columns or rows simply have no
            // bar, and the next sync rebuilds since the count differs.
            if (!pBar->Create(WS_CHILD | WS_VISIBLE | dwBarStyle, CRect(0, 0, 0, 0), this,
                              nFirstId + static_cast<UINT>(i)))
                break;
            bars.push_back(std::move(pBar));
        }
    };
    // Horizontal bars follow columns and vertical ones follow rows, with ids counted up from each
    // kind's first id.
    sync(m_horzBars, (m_dwScrollStyle & WS_HSCROLL) != 0, m_nCols, SBS_HORZ, AFX_IDW_HSCROLL_FIRST);
    sync(m_vertBars, (m_dwScrollStyle & WS_VSCROLL) != 0, m_nRows, SBS_VERT, AFX_IDW_VSCROLL_FIRST);
    return bChanged;
}

CScrollBar* CSplitterWnd::GetScrollBarCtrl(CWnd* pPane, int nBar) const
{
    int row = 0, col = 0;
    // Only a direct child whose id falls inside the grid gets a bar.
    if (!IsChildPane(pPane, &row, &col))
        return nullptr;
    // The size check covers both a style without this bar and a bar whose creation failed.
    if (nBar == SB_HORZ && col < static_cast<int>(m_horzBars.size()))
        return m_horzBars[static_cast<size_t>(col)].get();
    if (nBar == SB_VERT && row < static_cast<int>(m_vertBars.size()))
        return m_vertBars[static_cast<size_t>(row)].get();
    return nullptr;
}

LRESULT CSplitterWnd::OnHScroll(WPARAM wParam, LPARAM lParam)
{
    // lParam carries the handle of the control that sent the message.
    HWND hBar = reinterpret_cast<HWND>(lParam);
    // Matching the handle finds the column; a message from any other control matches nothing and
    // is dropped.
    for (size_t col = 0; col < m_horzBars.size(); ++col)
        if (m_horzBars[col]->GetSafeHwnd() == hBar)
            ForwardScroll(WM_HSCROLL, wParam, lParam, -1, static_cast<int>(col));
    // Returns 0 whether or not a bar matched.
    return 0;
}

LRESULT CSplitterWnd::OnVScroll(WPARAM wParam, LPARAM lParam)
{
    HWND hBar = reinterpret_cast<HWND>(lParam);
    for (size_t row = 0; row < m_vertBars.size(); ++row)
        if (m_vertBars[row]->GetSafeHwnd() == hBar)
            ForwardScroll(WM_VSCROLL, wParam, lParam, static_cast<int>(row), -1);
    return 0;
}

void CSplitterWnd::ForwardScroll(UINT message, WPARAM wParam, LPARAM lParam, int nRow, int nCol)
{
    // Every cell is scanned and filtered, so -1 in nRow or nCol lets all rows or all columns
    // through.
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
        {
            if ((nRow >= 0 && row != nRow) || (nCol >= 0 && col != nCol))
                continue;
            // Empty cells have no child with that id and are skipped. The message goes out
            // unchanged, so a pane still sees the bar's handle in lParam.
            if (HWND hPane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col)))
                ::SendMessageA(hPane, message, wParam, lParam);
        }
}

BOOL CSplitterWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // A class the caller already chose is kept.
    if (cs.lpszClass)
        return TRUE;
    WNDCLASSA wc = {};
    // CS_DBLCLKS lets the splitter receive double-click messages.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = cs.hInstance;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "LantroveSplitter";
    if (!AfxRegisterClass(&wc))
        return FALSE;
    cs.lpszClass = wc.lpszClassName;
    return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE, CCreateContext* pContext)
{
    // An uncreated splitter, a cell outside the grid, a missing class or an occupied cell all
    // fail; the size argument is not used.
    if (!GetSafeHwnd() || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || !pViewClass || GetPane(row, col))
        return FALSE;
    CObject* pObject = pViewClass->CreateObject();
    // Only window classes can be panes; any other object is deleted.
    CWnd* pWnd = dynamic_cast<CWnd*>(pObject);
    if (!pWnd)
    {
        delete pObject;
        return FALSE;
    }
    // A view that fails deletes itself after its window.
    if (!pWnd->CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                        static_cast<UINT>(IdFromRowCol(row, col)), pContext))
        return FALSE;
    // The new pane was created at zero size, so the layout gives it its cell.
    RecalcLayout();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols)
        return nullptr;
    // The pane is found by its id, as in every other lookup here.
    HWND hPane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return hPane ? CWnd::FromHandlePermanent(hPane) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const
{
    // The parent check comes first, so a window elsewhere that happens to share a pane id is
    // rejected.
    if (!pWnd || !m_hWnd || ::GetParent(pWnd->GetSafeHwnd()) != m_hWnd)
        return FALSE;
    // Example: an id of AFX_IDW_PANE_FIRST + 35 decodes to row 2, column 3.
    int nId = pWnd->GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
    int row = nId / 16;
    int col = nId % 16;
    // nId < 0 must be tested: an id one below the first gives row 0 and column -1, which would
    // pass the other two checks.
    if (nId < 0 || row >= m_nRows || col >= m_nCols)
        return FALSE;
    if (pRow)
        *pRow = row;
    if (pCol)
        *pCol = col;
    return TRUE;
}

void CSplitterWnd::RecalcLayout()
{
    // There is nothing to place before CreateStatic has set the grid and made the window.
    if (!m_hWnd || m_nRows < 1 || m_nCols < 1)
        return;
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // The shared bars take the right and bottom edges.
    int cxBar = m_vertBars.empty() ? 0 : ::GetSystemMetrics(SM_CXVSCROLL);
    int cyBar = m_horzBars.empty() ? 0 : ::GetSystemMetrics(SM_CYHSCROLL);
    // The bar thickness comes off the client size, clamped at 0 for a tiny window.
    int cxPanes = std::max(0, static_cast<int>(rc.Width()) - cxBar);
    int cyPanes = std::max(0, static_cast<int>(rc.Height()) - cyBar);
    // What remains after the gaps between columns is shared among the panes.
    int cxFree = std::max(0, cxPanes - (m_nCols - 1) * m_cxSplitterGap);
    int cyFree = std::max(0, cyPanes - (m_nRows - 1) * m_cySplitterGap);
    for (int row = 0; row < m_nRows; ++row)
    {
        // The last row and column take what the division leaves over.
        int y = row * (cyFree / m_nRows + m_cySplitterGap);
        // Example: cyFree 100 over 3 rows with a 4-pixel gap gives heights 33, 33 and 34 at y 0,
        // 37 and 74.
        int cy = row + 1 < m_nRows ? cyFree / m_nRows : cyFree - row * (cyFree / m_nRows);
        for (int col = 0; col < m_nCols; ++col)
        {
            int x = col * (cxFree / m_nCols + m_cxSplitterGap);
            int cx = col + 1 < m_nCols ? cxFree / m_nCols : cxFree - col * (cxFree / m_nCols);
            if (HWND hPane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col)))
                ::MoveWindow(hPane, x, y, cx, cy, TRUE);
            // Horizontal bars are placed once, on the first row's pass, below the panes at
            // cyPanes, sharing each column's x and width.
            if (row == 0 && col < static_cast<int>(m_horzBars.size()))
                ::MoveWindow(m_horzBars[static_cast<size_t>(col)]->GetSafeHwnd(), x, cyPanes, cx, cyBar, TRUE);
        }
        // Each vertical bar runs along the right edge at its row's y and height.
        if (row < static_cast<int>(m_vertBars.size()))
            ::MoveWindow(m_vertBars[static_cast<size_t>(row)]->GetSafeHwnd(), cxPanes, y, cxBar, cy, TRUE);
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CSplitterWnd::OnSize(UINT, int, int)
{
    // The standard handling runs before the panes follow the new size.
    Default();
    RecalcLayout();
}

BOOL CSplitterWnd::OnEraseBkgnd(CDC* pDC)
{
    // The bars between the panes in the face colour.
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    ::FillRect(pDC->GetSafeHdc(), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    // TRUE reports the background as erased. WS_CLIPCHILDREN keeps the fill off the panes, so only
    // the gaps show it.
    return TRUE;
}
