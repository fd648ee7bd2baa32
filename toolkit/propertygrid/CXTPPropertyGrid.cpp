/*
 * Hosts a listbox-based property view above an optional help pane, with a 3-pixel splitter between
 * them that can be dragged. It paints double-buffered through a replaceable paint manager and
 * reports to an owner window. Create (or PreSubclassWindow for a subclassed control) creates the
 * view, Reposition sizes it to leave room for the help pane, and TrackSplitter runs a modal loop
 * with an inverted bar that returns the new bar top. OnNavigate and OnSetFocus move keyboard focus
 * among the view, an item's in-place edit and buttons, and the neighbouring dialog controls.
 */
#include "CXTPPropertyGrid.h"

#include "AfxWindowMessages.h"
#include "CXTPColorTable.h"
#include "CXTPDrawKit.h"
#include "CXTPImageManager.h"
#include "CXTPPropertyGridInplaceButton.h"
#include "CXTPPropertyGridInplaceEdit.h"
#include "CXTPPropertyGridInplaceList.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridPaintManager.h"
#include "CXTPPropertyGridView.h"
#include "CXTPResourceLoader.h"
#include "XTPResourceIds.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTPPropertyGrid, CWnd)

namespace {

const char kGridClass[] = "XTPPropertyGrid";
// The splitter between the view and the help pane.
const int kSplitterHeight = 3;
// During a drag the bar's top stays at least 45 from the client top and at least 20 above the
// client bottom.
const int kMinSplitterTop = 45;
const int kMinHelpSpace = 20;

} // namespace

BEGIN_MESSAGE_MAP(CXTPPropertyGrid, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChange)
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

CXTPPropertyGrid::CXTPPropertyGrid()
{
    // The class is registered before any window exists, so both Create and a dialog template can
    // name kGridClass.
    CXTPDrawKit::RegisterToolkitWindowClass(nullptr, kGridClass, CS_DBLCLKS, nullptr);
    m_hCursorSplit = GetResourceLoader()->LoadCursor(XTP_IDC_SPLITV);
    if (!m_hCursorSplit)
        m_hCursorSplit = ::LoadCursor(nullptr, IDC_SIZENS);

    m_pPaintManager = new CXTPPropertyGridPaintManager(this);
    // Both item fonts come from the icon title font and differ only in weight.
    LOGFONTA lf = {};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = FALSE;
    m_pPaintManager->GetItemMetrics()->m_fontNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_pPaintManager->GetItemMetrics()->m_fontBold.CreateFontIndirect(&lf);
    m_pPaintManager->RefreshMetrics();

    m_pImageManager = new CXTPImageManager;
    m_pInplaceEdit = new CXTPPropertyGridInplaceEdit;
    m_pInplaceList = new CXTPPropertyGridInplaceList;
}

CXTPPropertyGrid::~CXTPPropertyGrid()
{
    // Nothing is committed or reported while the grid goes away.
    m_pInplaceList->Hide();
    m_pInplaceEdit->HideWindow();
    // The view is created on first use and may still be null here.
    delete m_pView;
    m_pView = nullptr;
    m_pImageManager->InternalRelease();
    delete m_pInplaceEdit;
    delete m_pInplaceList;
    delete m_pPaintManager;
}

BOOL CXTPPropertyGrid::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwListStyle)
{
    DWORD dwStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_GROUP | WS_TABSTOP;
    if (!CreateEx(0, kGridClass, "", dwStyle, rect, pParentWnd, nID))
        return FALSE;
    if (!CreateViewWindow(dwListStyle))
        return FALSE;
    Reposition(rect.right - rect.left, rect.bottom - rect.top);
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    return TRUE;
}

BOOL CXTPPropertyGrid::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    // MFC also calls PreSubclassWindow for windows it creates. Clearing the flag stops a second
    // view, since Create builds the view itself with the caller's list style.
    m_bSubclassed = FALSE;
    return TRUE;
}

void CXTPPropertyGrid::PreSubclassWindow()
{
    if (!m_bSubclassed)
        return;
    // A control subclassed from a template gets the default list style and fills its client area.
    CreateViewWindow(0);
    CRect rc;
    GetClientRect(&rc);
    Reposition(rc.Width(), rc.Height());
}

CXTPPropertyGridView* CXTPPropertyGrid::CreateGridView()
{
    return new CXTPPropertyGridView;
}

CXTPPropertyGridView& CXTPPropertyGrid::GetGridView()
{
    if (!m_pView)
    {
        // The view is created only on first access, and is given its back-pointer to the grid.
        m_pView = CreateGridView();
        m_pView->m_pGrid = this;
    }
    return *m_pView;
}

BOOL CXTPPropertyGrid::CreateViewWindow(DWORD dwListStyle)
{
    // A zero style picks fixed or variable owner-draw from m_bVariableItemsHeight. The next line
    // then makes the flag follow whatever style is used, so a caller's style wins.
    if (dwListStyle == 0)
        dwListStyle = LBS_NOINTEGRALHEIGHT | (m_bVariableItemsHeight ? LBS_OWNERDRAWVARIABLE : LBS_OWNERDRAWFIXED);
    m_bVariableItemsHeight = (dwListStyle & LBS_OWNERDRAWVARIABLE) != 0;
    CXTPPropertyGridView& view = GetGridView();
    DWORD dwStyle = dwListStyle | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL |
                    WS_TABSTOP | LBS_NOTIFY;
    // The view starts with an empty rectangle; Reposition sizes it later.
    if (!view.CreateEx(0, "LISTBOX", "", dwStyle, CRect(0, 0, 0, 0), this, 0))
        return FALSE;
    view.ResetContent();
    m_pPaintManager->GetItemMetrics()->ResetCustomColors();
    m_pPaintManager->RefreshMetrics();
    Redraw();
    return TRUE;
}

CXTPPropertyGridItem* CXTPPropertyGrid::GetSelectedItem()
{
    return GetGridView().GetSelectedItem();
}

CXTPPropertyGridItem* CXTPPropertyGrid::AddCategory(UINT nID)
{
    CString strCaption;
    strCaption.LoadString(nID);
    // The caption comes from string resource nID, and the category's ID is also nID.
    CXTPPropertyGridItem* pCategory = GetGridView().AddCategory(strCaption);
    pCategory->SetID(nID);
    return pCategory;
}

void CXTPPropertyGrid::SetTheme(int nTheme)
{
    m_nTheme = nTheme;
    // m_nTheme is stored even when CreateTheme returns null, and the paint manager then stays as
    // it was.
    if (CXTPPropertyGridPaintManager* pPaintManager = CXTPPropertyGridPaintManager::CreateTheme(nTheme, this))
        SetCustomTheme(pPaintManager);
}

void CXTPPropertyGrid::SetCustomTheme(CXTPPropertyGridPaintManager* pPaintManager)
{
    // Passing the current manager is ignored, because deleting it below would leave the grid
    // without one.
    if (!pPaintManager || pPaintManager == m_pPaintManager)
        return;
    // Fonts and colours move to the new manager before the old one is deleted. The grid takes
    // ownership of pPaintManager.
    pPaintManager->SetItemMetrics(m_pPaintManager->GetItemMetrics());
    delete m_pPaintManager;
    m_pPaintManager = pPaintManager;
    m_pPaintManager->RefreshMetrics();
    Redraw();
}

void CXTPPropertyGrid::Redraw()
{
    // RDW_UPDATENOW repaints the grid and its children before returning.
    if (GetSafeHwnd())
        RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

LRESULT CXTPPropertyGrid::NotifyOwner(WPARAM nCode, LPARAM lParam)
{
    if (!GetSafeHwnd())
        return 0;
    // Without an explicit owner, notifications go to the parent. The result is 0 when there is no
    // window or no owner.
    HWND hWndOwner = m_hWndOwner ? m_hWndOwner : ::GetParent(m_hWnd);
    if (!hWndOwner)
        return 0;
    return ::SendMessageA(hWndOwner, XTPWM_PROPERTYGRID_NOTIFY, nCode, lParam);
}

BOOL CXTPPropertyGrid::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A zero lParam means the command came from a menu or accelerator rather than from a control.
    if (lParam == 0 && (LOWORD(wParam) == XTP_ID_PROPERTYGRID_CATEGORIZED ||
                        LOWORD(wParam) == XTP_ID_PROPERTYGRID_ALPHABETICAL))
    {
        int nOrder = LOWORD(wParam) == XTP_ID_PROPERTYGRID_CATEGORIZED ? xtpGridSortCategorized
                                                                        : xtpGridSortAlphabetical;
        GetGridView().Refresh(nOrder, FALSE, TRUE);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CXTPPropertyGrid::Reposition(int cx, int cy)
{
    // Resizing is skipped while the view has no window or holds an update lock.
    if (!GetSafeHwnd() || !m_pView || !m_pView->GetSafeHwnd() || m_pView->GetUpdateLock() > 0)
        return;
    // For example, cy 300 with a 58-pixel help pane leaves 300-61 = 239 for the view, and the
    // height never goes below 0.
    int nViewHeight = m_bHelpVisible ? cy - (m_nHelpHeight + kSplitterHeight) : cy;
    m_pView->MoveWindow(CRect(0, 0, cx, std::max(0, nViewHeight)));
    m_pView->Invalidate(FALSE);
    Invalidate(FALSE);
}

int CXTPPropertyGrid::HitTest(CPoint point)
{
    if (!m_bHelpVisible)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    // The bar lies just above the help pane. With bottom 300 and help height 58 it covers y 239 to
    // 241. 1 means the splitter, -1 anything else.
    CRect rcSplitter(0, rc.bottom - m_nHelpHeight - kSplitterHeight, rc.right, rc.bottom - m_nHelpHeight);
    return rcSplitter.PtInRect(point) ? 1 : -1;
}

void CXTPPropertyGrid::OnSelectionChanged(CXTPPropertyGridItem* pItem)
{
    if (!GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    // The help area is repainted for every change so the description follows the selection. The
    // owner hears only of a non-null item.
    rc.top = rc.bottom - m_nHelpHeight;
    InvalidateRect(&rc, FALSE);
    if (pItem)
        NotifyOwner(XTP_PGN_SELECTION_CHANGED, reinterpret_cast<LPARAM>(pItem));
}

void CXTPPropertyGrid::OnSortOrderChanged()
{
    OnSelectionChanged(nullptr);
    NotifyOwner(XTP_PGN_SORTORDER_CHANGED, static_cast<LPARAM>(GetDlgCtrlID()));
}

HWND CXTPPropertyGrid::GetNextDialogTabItem(BOOL bPrevious)
{
    HWND hWndParent = ::GetParent(m_hWnd);
    if (!hWndParent)
        return nullptr;
    HWND hWndDialog = hWndParent;
    // When the parent is itself a nested control parent, the tab order is searched in the
    // grandparent.
    if ((::GetWindowLongA(hWndParent, GWL_STYLE) & WS_CHILD) &&
        (::GetWindowLongA(hWndParent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
        hWndDialog = ::GetParent(hWndParent);
    return hWndDialog ? ::GetNextDlgTabItem(hWndDialog, m_hWnd, bPrevious) : nullptr;
}

void CXTPPropertyGrid::OnNavigate(int nStart, BOOL bForward, CXTPPropertyGridItem* pItem)
{
    CXTPPropertyGridView& view = GetGridView();
    if (!pItem)
        pItem = view.GetSelectedItem();
    // The stops are 0 for the view, 1 for the in-place edit, 3 for the in-place buttons, and 6 or
    // -2 for the next or previous dialog control. Other numbers are passed over. Forward wraps 7
    // to -1 and backward wraps -3 to 5, so going forward leaves only through 6 and going backward
    // only through -2. From 6 backward the order is 5, 4, 3, 2, 1, 0.
    int nStop = nStart;
    // At most one round of the stops -2 to 6.
    for (int nStep = 0; nStep < 9; ++nStep)
    {
        nStop += bForward ? 1 : -1;
        if (nStop > 6)
            nStop = -1;
        else if (nStop < -2)
            nStop = 5;
        if (nStop == nStart)
            return;
        switch (nStop)
        {
        case 0:
            view.SetFocus();
            view.SetFocusedButton(nullptr);
            return;
        case 1:
            if (pItem && (pItem->GetFlags() & xtpGridItemHasEdit))
            {
                pItem->OnSelect();
                pItem->SetFocusToInplaceControl();
                return;
            }
            break;
        case 3:
            if (pItem && pItem->IsInplaceButtonsVisible())
            {
                CXTPPropertyGridInplaceButtons* pButtons = pItem->GetInplaceButtons();
                CXTPPropertyGridInplaceButton* pFocused = view.GetFocusedButton();
                CXTPPropertyGridInplaceButton* pNext = nullptr;
                // Entering the buttons starts at the first (forward) or last (backward). Otherwise
                // the neighbour of the focused button is taken; when there is none, navigation
                // goes on to the next stop.
                if (!pFocused || pFocused->GetItem() != pItem)
                    pNext = pButtons->GetAt(bForward ? 0 : pButtons->GetCount() - 1);
                else
                    pNext = pButtons->GetAt(pFocused->GetIndex() + (bForward ? 1 : -1));
                if (pNext)
                {
                    view.SetFocusedButton(pNext);
                    return;
                }
            }
            break;
        case 6:
        case -2:
        {
            HWND hWndNext = GetNextDialogTabItem(!bForward);
            // When the grid is the only tab stop, the search returns the grid itself, so the loop
            // keeps looking.
            if (hWndNext && hWndNext != m_hWnd)
            {
                ::SetFocus(hWndNext);
                return;
            }
            break;
        }
        default:
            break;
        }
    }
}

BOOL CXTPPropertyGrid::OnEraseBkgnd(CDC*)
{
    // Nothing is erased here, since OnPaint covers the whole client area from the bitmap. This
    // prevents flicker.
    return TRUE;
}

void CXTPPropertyGrid::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CDC memDC;
    CBitmap bitmap;
    // An empty client area or a failed GDI allocation paints nothing.
    if (rc.IsRectEmpty() || !memDC.CreateCompatibleDC(&dc) ||
        !bitmap.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height()))
        return;
    HGDIOBJ hOldBitmap = memDC.SelectObject(bitmap.GetSafeHandle());
    m_pPaintManager->DrawGrid(&memDC);
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &memDC, 0, 0, SRCCOPY);
    // The old bitmap is selected back before memDC and bitmap are destroyed at scope end.
    memDC.SelectObject(hOldBitmap);
}

LRESULT CXTPPropertyGrid::OnPrintClient(WPARAM wParam, LPARAM)
{
    // The drawing goes straight into the DC passed in wParam, without buffering.
    m_pPaintManager->DrawGrid(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 0;
}

void CXTPPropertyGrid::OnSize(UINT, int cx, int cy)
{
    Default();
    CXTPPropertyGridView& view = GetGridView();
    if (view.GetSafeHwnd())
        Reposition(cx, cy);
}

BOOL CXTPPropertyGrid::OnSetCursor(CWnd*, UINT nHitTest, UINT)
{
    if (nHitTest == HTCLIENT)
    {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        // The split cursor appears only over the bar; anywhere else the default cursor handling
        // runs.
        if (HitTest(point) == 1)
        {
            ::SetCursor(m_hCursorSplit);
            return TRUE;
        }
    }
    return static_cast<BOOL>(Default());
}

void CXTPPropertyGrid::OnLButtonDown(UINT, CPoint point)
{
    if (HitTest(point) != 1)
    {
        // m_bInternalFocus makes OnSetFocus take the default path instead of passing focus on to
        // the view.
        m_bInternalFocus = TRUE;
        SetFocus();
        m_bInternalFocus = FALSE;
        Default();
        return;
    }
    int nTop = 0;
    if (TrackSplitter(point, nTop))
    {
        CRect rc;
        GetClientRect(&rc);
        // The help pane starts below the bar, so a release where the drag
        // began keeps the height.
        m_nHelpHeight = rc.bottom - nTop - kSplitterHeight;
        Reposition(rc.Width(), rc.Height());
    }
    Invalidate(FALSE);
}

BOOL CXTPPropertyGrid::TrackSplitter(CPoint, int& nTop)
{
    m_bInternalFocus = TRUE;
    SetFocus();
    m_bInternalFocus = FALSE;
    SetCapture();
    // The clip styles are removed during the drag so the bar drawn on the client DC shows over the
    // child view. They are restored afterwards.
    DWORD dwClip = GetStyle() & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    ModifyStyle(dwClip, 0);
    CRect rc;
    GetClientRect(&rc);
    nTop = rc.bottom - m_nHelpHeight - kSplitterHeight;
    m_rectTracker = CRect(0, nTop, rc.right, nTop + kSplitterHeight);

    BOOL bAccept = FALSE;
    {
        CClientDC dc(this);
        CBrush brush(GetColorTable()->GetColor(COLOR_3DFACE));
        HGDIOBJ hOldBrush = dc.SelectObject(brush.GetSafeHandle());
        // PATINVERT draws by XOR, so drawing the same bar twice erases it. A move erases the old
        // position and draws the new one, and the last call removes the bar.
        auto drawBar = [&]() {
            dc.PatBlt(m_rectTracker.left, m_rectTracker.top, m_rectTracker.Width(), m_rectTracker.Height(), PATINVERT);
        };
        drawBar();
        for (;;)
        {
            MSG msg;
            if (::GetCapture() != m_hWnd)
                break;
            if (!::GetMessageA(&msg, nullptr, 0, 0))
            {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (msg.message == WM_MOUSEMOVE)
            {
                // The coordinates are signed so positions above the window stay negative. They are
                // mapped into the grid's client area when the message names another window.
                CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
                if (msg.hwnd != m_hWnd)
                {
                    ::MapWindowPoints(msg.hwnd, m_hWnd, &pt, 1);
                }
                // With client bottom 300, the bar's top is kept between 45 and 280.
                int y = std::max(kMinSplitterTop, std::min(static_cast<int>(pt.y), static_cast<int>(rc.bottom) - kMinHelpSpace));
                if (y != m_rectTracker.top)
                {
                    drawBar();
                    m_rectTracker.OffsetRect(0, y - m_rectTracker.top);
                    drawBar();
                }
                continue;
            }
            // Escape ends the drag with bAccept FALSE, so the caller leaves the help height
            // unchanged.
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
                break;
            if (msg.message == WM_LBUTTONUP)
            {
                bAccept = TRUE;
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        drawBar();
        dc.SelectObject(hOldBrush);
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ModifyStyle(0, dwClip);
    // The final top is returned even on cancel; OnLButtonDown uses it only when the drag was
    // accepted.
    nTop = m_rectTracker.top;
    m_rectTracker.SetRectEmpty();
    return bAccept;
}

void CXTPPropertyGrid::OnSetFocus(CWnd* pOldWnd)
{
    if (m_bInternalFocus)
    {
        Default();
        return;
    }
    HWND hWndOld = CWnd::SafeHwnd(pOldWnd);
    BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
    // Shift+Tab arriving from the control after the grid starts at stop 6 going backward, so focus
    // lands on the last in-place stop. Plain Tab from the control before it starts at -2 going
    // forward.
    if (hWndOld && bShift && hWndOld == GetNextDialogTabItem(FALSE))
    {
        OnNavigate(6, FALSE, nullptr);
        return;
    }
    if (hWndOld && !bShift && hWndOld == GetNextDialogTabItem(TRUE))
    {
        OnNavigate(-2, TRUE, nullptr);
        return;
    }
    CXTPPropertyGridView& view = GetGridView();
    if (view.GetSafeHwnd())
        view.SetFocus();
}

LRESULT CXTPPropertyGrid::OnSysColorChange(WPARAM, LPARAM)
{
    // Default handling runs first, then the metrics are refreshed so colours follow the new system
    // colours.
    LRESULT lResult = Default();
    m_pPaintManager->RefreshMetrics();
    return lResult;
}

LRESULT CXTPPropertyGrid::OnGetDlgCode(WPARAM, LPARAM)
{
    // DLGC_WANTALLKEYS makes the dialog manager pass every key, Tab and Escape included, to the
    // grid rather than handling it.
    return DLGC_WANTALLKEYS;
}
