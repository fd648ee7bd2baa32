#include "CSplitterWnd.h"

#include "AfxWindowMessages.h"
#include "CDC.h"
#include "CFrameWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd || nRows < 1 || nRows > 16 || nCols < 1 || nCols > 16)
        return FALSE;
    m_nRows = nRows;
    m_nCols = nCols;
    m_dwScrollStyle = dwStyle & (WS_HSCROLL | WS_VSCROLL);
    CRect rc;
    ::GetClientRect(pParentWnd->GetSafeHwnd(), &rc);
    DWORD dwWindowStyle = (dwStyle & ~(WS_HSCROLL | WS_VSCROLL)) | WS_CHILD | WS_CLIPCHILDREN;
    return CreateEx(0, nullptr, "", dwWindowStyle, rc, pParentWnd, nID);
}

BOOL CSplitterWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (cs.lpszClass)
        return TRUE;
    WNDCLASSA wc = {};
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
    if (!GetSafeHwnd() || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || !pViewClass || GetPane(row, col))
        return FALSE;
    CObject* pObject = pViewClass->CreateObject();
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
    RecalcLayout();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (!m_hWnd || row < 0 || row >= m_nRows || col < 0 || col >= m_nCols)
        return nullptr;
    HWND hPane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return hPane ? CWnd::FromHandlePermanent(hPane) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const
{
    if (!pWnd || !m_hWnd || ::GetParent(pWnd->GetSafeHwnd()) != m_hWnd)
        return FALSE;
    int nId = pWnd->GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
    int row = nId / 16;
    int col = nId % 16;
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
    if (!m_hWnd || m_nRows < 1 || m_nCols < 1)
        return;
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    int cxFree = std::max(0, static_cast<int>(rc.Width()) - (m_nCols - 1) * m_cxSplitterGap);
    int cyFree = std::max(0, static_cast<int>(rc.Height()) - (m_nRows - 1) * m_cySplitterGap);
    for (int row = 0; row < m_nRows; ++row)
    {
        // The last row and column take what the division leaves over.
        int y = row * (cyFree / m_nRows + m_cySplitterGap);
        int cy = row + 1 < m_nRows ? cyFree / m_nRows : cyFree - row * (cyFree / m_nRows);
        for (int col = 0; col < m_nCols; ++col)
        {
            int x = col * (cxFree / m_nCols + m_cxSplitterGap);
            int cx = col + 1 < m_nCols ? cxFree / m_nCols : cxFree - col * (cxFree / m_nCols);
            if (HWND hPane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col)))
                ::MoveWindow(hPane, x, y, cx, cy, TRUE);
        }
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CSplitterWnd::OnSize(UINT, int, int)
{
    Default();
    RecalcLayout();
}

BOOL CSplitterWnd::OnEraseBkgnd(CDC* pDC)
{
    // The bars between the panes in the face colour.
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    ::FillRect(pDC->GetSafeHdc(), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}
