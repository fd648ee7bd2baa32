/*
 * Shows a pop-up over a list box item whose text is wider than the list, so the whole text can be
 * read. CXTPSyntaxEditTipListBox watches its own mouse and key messages in PreTranslateMessage,
 * creates the tip lazily in ShowTipAt and asks it to show the item under the cursor. The tip
 * measures the item with GetTipRect, covers it on screen and hides itself by timer.
 * CXTPSyntaxEditTipComboBox attaches a tip list box to its drop-down list.
 */
#include "CXTPSyntaxEditTipListBox.h"

#include "AfxWindowMessages.h"
#include "CDC.h"

namespace
{
const char s_szTipClass[] = "ZelkorSEListBoxTipWnd";
const UINT_PTR kTimerHide = 1001;
const UINT_PTR kTimerCheck = 1002;
const UINT kHideTime = 5000;   // ms
const UINT kCheckTime = 100;   // ms
}  // namespace

BEGIN_MESSAGE_MAP(CXTPSyntaxEditListBoxTipWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_NCPAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CXTPSyntaxEditListBoxTipWnd::CXTPSyntaxEditListBoxTipWnd() { RegisterWindowClass(::GetModuleHandleA(nullptr)); }

CXTPSyntaxEditListBoxTipWnd::~CXTPSyntaxEditListBoxTipWnd()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

// Registers the class once per module: when GetClassInfoA already finds it, TRUE is returned at
// once. CS_SAVEBITS lets the system restore what the pop-up covered when it hides.
BOOL CXTPSyntaxEditListBoxTipWnd::RegisterWindowClass(HINSTANCE hInstance)
{
    WNDCLASSA wc = {};
    if (::GetClassInfoA(hInstance, s_szTipClass, &wc))
        return TRUE;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
    wc.lpszClassName = s_szTipClass;
    return AfxRegisterClass(&wc);
}

// The list pointer is stored before the checks, so a failed call still sets it; once the window
// exists, a call only updates that pointer. The window starts hidden at zero size until ShowTip
// places it.
BOOL CXTPSyntaxEditListBoxTipWnd::Create(CListBox* pListBox)
{
    m_pListBox = pListBox;
    if (!pListBox || !pListBox->GetSafeHwnd())
        return FALSE;
    if (GetSafeHwnd())
        return TRUE;
    return CreateEx(WS_EX_TOOLWINDOW, s_szTipClass, "", WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, 0, 0, 0, 0, nullptr,
                    nullptr);
}

BOOL CXTPSyntaxEditListBoxTipWnd::IsOwnerDraw() const
{
    DWORD dwStyle = m_pListBox ? m_pListBox->GetStyle() : 0;
    return (dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

// The tip takes the selection colors when its item is the selected one, so it looks like the row
// it covers.
COLORREF CXTPSyntaxEditListBoxTipWnd::GetTextColor() const
{
    BOOL bSelected = m_pListBox && m_nItem >= 0 && m_pListBox->GetCurSel() == m_nItem;
    return ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_INFOTEXT);
}

COLORREF CXTPSyntaxEditListBoxTipWnd::GetBackColor() const
{
    BOOL bSelected = m_pListBox && m_nItem >= 0 && m_pListBox->GetCurSel() == m_nItem;
    return ::GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_INFOBK);
}

// LB_GETITEMRECT gives the item in list client coordinates, and mapping both corners gives its
// screen place. The text is measured with the list's own font, and the rectangle only grows: an
// item 100 pixels wide with 120 pixels of text and 2-pixel edges becomes 124 wide, while a shorter
// text leaves it unchanged.
BOOL CXTPSyntaxEditListBoxTipWnd::GetTipRect(int nItem, CRect& rect) const
{
    if (!m_pListBox || IsOwnerDraw() || nItem < 0 || nItem >= m_pListBox->GetCount())
        return FALSE;
    HWND hList = m_pListBox->GetSafeHwnd();
    if (::SendMessageA(hList, LB_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
        return FALSE;
    ::MapWindowPoints(hList, nullptr, reinterpret_cast<LPPOINT>(&rect), 2);
    CString strText;
    m_pListBox->GetText(nItem, strText);
    HDC hDC = ::GetDC(hList);
    HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(::SendMessageA(hList, WM_GETFONT, 0, 0)));
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, strText, strText.GetLength(), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(hList, hDC);
    int nWidth = size.cx + 2 * ::GetSystemMetrics(SM_CXEDGE);
    if (nWidth > rect.Width())
        rect.right = rect.left + nWidth;
    return TRUE;
}

// The rectangle from GetTipRect is compared with the item's own screen rectangle; equal means the
// text already fits, and the tip hides. Otherwise the tip grows 2 pixels above and below, is
// placed topmost without taking focus, and both timers restart.
BOOL CXTPSyntaxEditListBoxTipWnd::ShowTip(int nItem)
{
    if (!m_pListBox || nItem < 0 || nItem >= m_pListBox->GetCount())
    {
        HideTip();
        return FALSE;
    }
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    // Same item under an unmoved cursor: only a repaint, and the timers keep running, so a resting
    // cursor still lets the display time run out.
    if (nItem == m_nItem && ptCursor == m_ptLast && IsWindowVisible())
    {
        Invalidate(FALSE);
        return TRUE;
    }
    m_ptLast = ptCursor;
    KillTimer(kTimerHide);
    KillTimer(kTimerCheck);
    CRect rcItem, rcTip;
    if (!GetTipRect(nItem, rcTip))
    {
        HideTip();
        return FALSE;
    }
    ::SendMessageA(m_pListBox->GetSafeHwnd(), LB_GETITEMRECT, static_cast<WPARAM>(nItem),
                   reinterpret_cast<LPARAM>(&rcItem));
    ::MapWindowPoints(m_pListBox->GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rcItem), 2);
    if (rcTip == rcItem || rcTip.IsRectEmpty())
    {
        HideTip();
        return FALSE;
    }
    rcTip.InflateRect(0, 2);
    if (nItem != m_nItem)
    {
        m_nItem = nItem;
        Invalidate(FALSE);
    }
    m_rcCurrent = rcTip;
    ::SetWindowPos(GetSafeHwnd(), HWND_TOPMOST, rcTip.left, rcTip.top, rcTip.Width(), rcTip.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetTimer(kTimerHide, kHideTime, nullptr);
    SetTimer(kTimerCheck, kCheckTime, nullptr);
    return TRUE;
}

void CXTPSyntaxEditListBoxTipWnd::HideTip()
{
    if (!GetSafeHwnd() || !IsWindowVisible())
        return;
    KillTimer(kTimerHide);
    KillTimer(kTimerCheck);
    ShowWindow(SW_HIDE);
}

// LB_ITEMFROMPOINT puts a nonzero high word in its result when the point is outside the items;
// that, or a cursor outside the client rectangle, hides the tip on the next check tick.
void CXTPSyntaxEditListBoxTipWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerHide)
    {
        HideTip();
        return;
    }
    if (nIDEvent != kTimerCheck || !m_pListBox || !m_pListBox->GetSafeHwnd())
        return;
    CPoint pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_pListBox->GetSafeHwnd(), &pt);
    DWORD dwHit = static_cast<DWORD>(::SendMessageA(m_pListBox->GetSafeHwnd(), LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    CRect rcClient;
    ::GetClientRect(m_pListBox->GetSafeHwnd(), &rcClient);
    if (HIWORD(dwHit) || !rcClient.PtInRect(pt))
        HideTip();
}

// Builds the DRAWITEMSTRUCT the list would send for the item and sends WM_DRAWITEM to the list's
// parent, so the owner paints the item into the tip's DC with the same selected and focus states.
void CXTPSyntaxEditListBoxTipWnd::DrawOwnerDrawItem(CDC* pDC, const CRect& rect)
{
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(m_pListBox->GetDlgCtrlID());
    dis.itemID = static_cast<UINT>(m_nItem);
    dis.itemAction = ODA_DRAWENTIRE;
    if (m_pListBox->GetCurSel() == m_nItem)
        dis.itemState |= ODS_SELECTED;
    if (::SendMessageA(m_pListBox->GetSafeHwnd(), LB_GETCARETINDEX, 0, 0) == m_nItem)
        dis.itemState |= ODS_FOCUS;
    dis.hwndItem = m_pListBox->GetSafeHwnd();
    dis.hDC = pDC->GetSafeHdc();
    dis.rcItem = rect;
    dis.itemData = static_cast<ULONG_PTR>(::SendMessageA(m_pListBox->GetSafeHwnd(), LB_GETITEMDATA,
                                                        static_cast<WPARAM>(m_nItem), 0));
    ::SendMessageA(::GetParent(m_pListBox->GetSafeHwnd()), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// The tip is the text's width plus two system edges, so centring leaves one edge of space on each
// side.
void CXTPSyntaxEditListBoxTipWnd::DrawItemText(CDC* pDC, const CRect& rect)
{
    pDC->FillSolidRect(&rect, GetBackColor());
    CString strText;
    m_pListBox->GetText(m_nItem, strText);
    HGDIOBJ hOld = pDC->SelectObject(reinterpret_cast<HGDIOBJ>(m_pListBox->SendMessage(WM_GETFONT)));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetTextColor());
    CRect rcText = rect;
    pDC->DrawText(strText, rcText, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX);
    pDC->SelectObject(hOld);
}

// The CPaintDC is made before the early return so the update region is validated even when nothing
// is drawn; otherwise WM_PAINT would keep coming.
void CXTPSyntaxEditListBoxTipWnd::OnPaint()
{
    CPaintDC dc(this);
    if (!m_pListBox || m_nItem < 0)
        return;
    CRect rc;
    GetClientRect(&rc);
    if (IsOwnerDraw())
        DrawOwnerDrawItem(&dc, rc);
    else
        DrawItemText(&dc, rc);
}

// Default processing is not called, so the tip draws its own border: the window rectangle moved to
// a 0,0 origin, framed in the background color and then overdrawn with a focus rectangle.
void CXTPSyntaxEditListBoxTipWnd::OnNcPaint()
{
    CWindowDC dc(this);
    CRect rc;
    GetWindowRect(&rc);
    rc.OffsetRect(-rc.left, -rc.top);
    HBRUSH hBack = ::CreateSolidBrush(GetBackColor());
    ::FrameRect(dc.GetSafeHdc(), &rc, hBack);
    ::DeleteObject(hBack);
    dc.DrawFocusRect(&rc);
}

CXTPSyntaxEditTipListBox::CXTPSyntaxEditTipListBox() = default;

// The tip goes first, while the list window still exists; the list window itself is only detached
// here, not destroyed.
CXTPSyntaxEditTipListBox::~CXTPSyntaxEditTipListBox()
{
    m_pTip.reset();
    if (GetSafeHwnd())
        UnsubclassWindow();
}

BOOL CXTPSyntaxEditTipListBox::ShowTipAt(CPoint ptClient)
{
    // The low word of the result is the item and the high word is nonzero outside the items: a
    // result of 3 shows the tip for item 3.
    DWORD dwHit = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(ptClient.x, ptClient.y)));
    if (HIWORD(dwHit))
        return FALSE;  // outside the items
    if (!m_pTip)
        m_pTip = std::make_unique<CXTPSyntaxEditListBoxTipWnd>();
    if (!m_pTip->Create(this))
        return FALSE;
    return m_pTip->ShowTip(LOWORD(dwHit));
}

BOOL CXTPSyntaxEditTipListBox::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == GetSafeHwnd())
    {
        CPoint pt(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
        switch (pMsg->message)
        {
        case WM_MOUSEMOVE:
            ShowTipAt(pt);
            break;
        // PreTranslateMessage sees the message before the list handles it, so the press records
        // the selection as it was before the list saw the press. The starting values -1 and -2
        // differ, so IsSelectionUnchanged is FALSE until both have been recorded.
        case WM_LBUTTONDOWN:
            m_nPressSel = static_cast<short>(GetCurSel());
            ShowTipAt(pt);
            break;
        case WM_LBUTTONUP:
            m_nReleaseSel = static_cast<short>(GetCurSel());
            break;
        case WM_KEYDOWN:
        case WM_MOUSEWHEEL:
            if (m_pTip)
                m_pTip->HideTip();
            break;
        default:
            break;
        }
    }
    return CListBox::PreTranslateMessage(pMsg);
}

BEGIN_MESSAGE_MAP(CXTPSyntaxEditTipComboBox, CComboBox)
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

HBRUSH CXTPSyntaxEditTipComboBox::OnCtlColor(CDC*, CWnd* pWnd, UINT nCtlColor)
{
    // The drop-down list sends WM_CTLCOLORLISTBOX to the combo box when it paints; the first one
    // attaches the list to m_wndList, and Default keeps the brush the system would give.
    if (nCtlColor == CTLCOLOR_LISTBOX && pWnd && !m_wndList.GetSafeHwnd())
        m_wndList.SubclassWindow(pWnd->GetSafeHwnd());
    return reinterpret_cast<HBRUSH>(Default());
}

void CXTPSyntaxEditTipComboBox::OnDestroy()
{
    if (m_wndList.GetSafeHwnd())
        m_wndList.UnsubclassWindow();
    Default();
}
