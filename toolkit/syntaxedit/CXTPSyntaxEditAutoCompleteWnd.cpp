/*
 * A popup list of completion words that the edit control shows under the caret. Show filters the
 * sorted entries by a case-insensitive prefix into m_shown, which holds pointers into m_entries.
 * It then sizes the window through Layout and records the prefix and the column range it covers.
 * Keys reach it either forwarded by the control through OnKeyMessage or sent to the window itself;
 * they move the selection, extend the prefix, close the list or call Accept, which writes the
 * selected word over that column range. m_nSelected, m_nTopIndex, m_nVisibleRows and m_rcRows
 * together decide what is painted and hit-tested, so Layout must run before either.
 */
#include "CXTPSyntaxEditAutoCompleteWnd.h"

#include "AfxWindowMessages.h"
#include "CDC.h"
#include "CXTPResourceLoader.h"
#include "CXTPSyntaxEditCtrl.h"
#include "XTPSyntaxEditResourceIds.h"

#include <algorithm>
#include <cctype>

namespace
{
// Registered once per module; the constructor checks GetClassInfoA first, so later instances reuse
// the class.
const char s_szClassName[] = "ZelkorSEAutoCompleteWnd";
const int kListSize = 160;     // width and maximal height, pixels
const int kPlaceLeft = 21;     // the list starts this far left of the point
// The 16-pixel image is drawn at the row's left edge, so the text begins three pixels past it.
const int kTextLeft = 19;      // the text area starts right of the image
const int kTextTop = 3;

// An empty prefix matches every text, and a text shorter than the prefix never matches; "Forward"
// with "for" gives TRUE.
BOOL StartsWithNoCase(const CString& strText, const CString& strPrefix)
{
    return strText.GetLength() >= strPrefix.GetLength() && strText.Left(strPrefix.GetLength()).CompareNoCase(strPrefix) == 0;
}
}  // namespace

BEGIN_MESSAGE_MAP(CXTPSyntaxEditAutoCompleteWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEACTIVATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_VSCROLL()
    ON_MESSAGE(WM_KEYDOWN, OnKeyDownMessage)
    ON_MESSAGE(WM_CHAR, OnCharMessage)
END_MESSAGE_MAP()

CXTPSyntaxEditAutoCompleteWnd::CXTPSyntaxEditAutoCompleteWnd()
{
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(hInstance, s_szClassName, &wc))
    {
        // CS_DBLCLKS is what lets WM_LBUTTONDBLCLK reach OnLButtonDblClk.
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInstance;
        wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = s_szClassName;
        // A failed registration shows as a failed Create.
        AfxRegisterClass(&wc);
    }
    // 16x16 masked images; white becomes transparent when the bitmap is added.
    m_images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 16);
    CBitmap bitmap;
    // When the bitmap cannot be loaded the list stays empty and OnPaint draws text only.
    if (GetResourceLoader()->LoadBitmap(&bitmap, XTP_IDB_EDIT_AUTOCOMPLETE))
        m_images.Add(&bitmap, RGB(255, 255, 255));
}

CXTPSyntaxEditAutoCompleteWnd::~CXTPSyntaxEditAutoCompleteWnd()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CXTPSyntaxEditAutoCompleteWnd::Create(CXTPSyntaxEditCtrl* pEditCtrl)
{
    if (!pEditCtrl)
        return FALSE;
    // The control is stored even when the window already exists, so a repeated Create retargets it
    // and returns TRUE.
    m_pEditCtrl = pEditCtrl;
    if (GetSafeHwnd())
        return TRUE;
    // Created disabled and hidden; Show enables and shows it, and Hide disables it again.
    if (!CreateEx(WS_EX_TOOLWINDOW, s_szClassName, "", WS_CHILD | WS_DISABLED | WS_DLGFRAME | WS_VSCROLL,
                  CRect(0, 0, kListSize, kListSize), CWnd::FromHandle(::GetDesktopWindow()), 0))
        return FALSE;
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    // Frame and border height, measured once; with a 160-pixel window and a 154-pixel client area
    // it is 6, which Layout adds to the rows' height.
    m_nNonClientHeight = rcWindow.Height() - rcClient.Height();
    return TRUE;
}

void CXTPSyntaxEditAutoCompleteWnd::SetEntries(std::vector<XTP_EDIT_ACDATA> entries)
{
    // m_shown points into the old m_entries, so it is cleared before those entries are replaced.
    m_shown.clear();
    m_entries = std::move(entries);
    // A stable sort keeps entries that differ only in case in their given order.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const XTP_EDIT_ACDATA& a, const XTP_EDIT_ACDATA& b) {
        return a.m_strText.CompareNoCase(b.m_strText) < 0;
    });
}

std::vector<CString> CXTPSyntaxEditAutoCompleteWnd::GetShownTexts() const
{
    std::vector<CString> texts;
    for (const XTP_EDIT_ACDATA* pEntry : m_shown)
        texts.push_back(pEntry->m_strText);
    return texts;
}

void CXTPSyntaxEditAutoCompleteWnd::Show(CPoint ptScreen, const CString& strPrefix)
{
    // The control's word list, when it has one, replaces the entries at every show, each with icon
    // 0; otherwise the entries from SetEntries stay.
    if (m_pEditCtrl && !m_pEditCtrl->GetAutoCompleteList().empty())
    {
        std::vector<XTP_EDIT_ACDATA> entries;
        for (const CString& strWord : m_pEditCtrl->GetAutoCompleteList())
            entries.push_back(XTP_EDIT_ACDATA{0, strWord});
        SetEntries(std::move(entries));
    }
    Show(ptScreen.x, ptScreen.y, strPrefix);
}

void CXTPSyntaxEditAutoCompleteWnd::Show(int x, int y, const CString& strPrefix)
{
    m_shown.clear();
    for (const XTP_EDIT_ACDATA& entry : m_entries)
    {
        if (StartsWithNoCase(entry.m_strText, strPrefix))
            m_shown.push_back(&entry);
    }
    // With no match or no window nothing is shown, and m_bVisible keeps its earlier value.
    if (m_shown.empty() || !GetSafeHwnd())
        return;
    m_nSelected = 0;
    m_nTopIndex = 0;
    // Font and colours are read again at each show, so a change of system colours shows up the
    // next time.
    m_hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    m_clrBack = ::GetSysColor(COLOR_WINDOW);
    m_clrText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_clrHiliteBack = ::GetSysColor(COLOR_HIGHLIGHT);
    m_clrHiliteText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_bHighlight = TRUE;
    Layout();

    ::SetWindowPos(GetSafeHwnd(), HWND_TOP, x - kPlaceLeft, y, kListSize, m_nWndHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate(TRUE);
    UpdateWindow();
    EnableWindow(TRUE);
    m_bVisible = TRUE;
    // Opened with a typed prefix, the list closes by itself on space, on an exact match or when
    // nothing matches; opened with an empty prefix, it stays open.
    m_bAutoClose = !strPrefix.IsEmpty();
    m_nEndCol = m_pEditCtrl ? m_pEditCtrl->GetCurCol() : 0;
    // Caret at column 10 with prefix "fo" gives start 8 and end 10, the range Accept replaces.
    m_nStartCol = m_nEndCol - strPrefix.GetLength();
    m_strPrefix = strPrefix;
}

void CXTPSyntaxEditAutoCompleteWnd::Layout()
{
    {
        CClientDC dc(this);
        HGDIOBJ hOldFont = dc.SelectObject(m_hFont);
        // Row height is the font's text height plus 6 pixels.
        m_nRowHeight = dc.GetTextExtent("A", 1).cy + 6;
        dc.SelectObject(hOldFont);
    }
    int nCount = ShownCount();
    // With 19-pixel rows, 12 entries need 228 pixels, more than 160, so 160/19 = 8 rows show with
    // a scroll bar; 5 entries need 95 pixels and all show.
    m_nVisibleRows = nCount * m_nRowHeight <= kListSize ? nCount : kListSize / m_nRowHeight;
    ::ShowScrollBar(GetSafeHwnd(), SB_VERT, m_nVisibleRows < nCount);
    UpdateScrollBar();
    m_nWndHeight = m_nVisibleRows * m_nRowHeight + m_nNonClientHeight;
    // The client width once the window has its final height and scroll bar.
    SetWindowPos(nullptr, 0, 0, kListSize, m_nWndHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rcClient;
    GetClientRect(&rcClient);
    m_rcRows.clear();
    // One rectangle per visible row in client coordinates; painting and hit-testing add
    // m_nTopIndex to the row index.
    for (int i = 0; i < m_nVisibleRows; ++i)
        m_rcRows.emplace_back(0, i * m_nRowHeight, rcClient.right, (i + 1) * m_nRowHeight);
}

void CXTPSyntaxEditAutoCompleteWnd::UpdateScrollBar()
{
    // When every entry fits, the bar is hidden and its range is left untouched.
    if (!GetSafeHwnd() || m_nVisibleRows >= ShownCount())
        return;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = ShownCount() - 1;
    si.nPage = static_cast<UINT>(m_nVisibleRows);
    si.nPos = m_nTopIndex;
    ::SetScrollInfo(GetSafeHwnd(), SB_VERT, &si, TRUE);
}

void CXTPSyntaxEditAutoCompleteWnd::ScrollTo(int nIndex)
{
    // With 12 entries and 8 rows the last possible top is 4; larger and negative indexes are
    // clamped into 0..4.
    int nLastTop = std::max(0, ShownCount() - m_nVisibleRows);
    m_nTopIndex = std::clamp(nIndex, 0, nLastTop);
    UpdateScrollBar();
}

void CXTPSyntaxEditAutoCompleteWnd::Hide()
{
    // A second Hide does nothing, so the control gets only one posted button-up.
    if (!m_bVisible)
        return;
    m_bVisible = FALSE;
    EnableWindow(FALSE);
    ShowWindow(SW_HIDE);
    m_bAutoClose = FALSE;
    if (m_pEditCtrl && m_pEditCtrl->GetSafeHwnd())
        m_pEditCtrl->PostMessage(WM_LBUTTONUP, 0, 0);
    RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE);
}

const CString& CXTPSyntaxEditAutoCompleteWnd::GetDelimiters() const
{
    // The control gathers the separators of its scheme; without a control
    // the list's own string serves.
    return m_pEditCtrl && m_strDelims.IsEmpty() ? m_pEditCtrl->GetAutoCompleteDelimiters() : m_strDelims;
}

// A whole-text, case-insensitive match against the open tags.
BOOL CXTPSyntaxEditAutoCompleteWnd::IsOpenTag(const CString& strText) const
{
    return std::any_of(m_openTags.begin(), m_openTags.end(),
                       [&](const CString& strTag) { return strTag.CompareNoCase(strText) == 0; });
}

BOOL CXTPSyntaxEditAutoCompleteWnd::IsCloseTag(const CString& strText) const
{
    return std::any_of(m_closeTags.begin(), m_closeTags.end(),
                       [&](const CString& strTag) { return strTag.CompareNoCase(strText) == 0; });
}

BOOL CXTPSyntaxEditAutoCompleteWnd::HitTest(CPoint ptScreen) const
{
    if (!m_bVisible || !GetSafeHwnd())
        return FALSE;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    return rcWindow.PtInRect(ptScreen);
}

void CXTPSyntaxEditAutoCompleteWnd::OnKeyMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Key-up and dead-character messages are ignored.
    if (message == WM_KEYDOWN)
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam));
    else if (message == WM_CHAR)
        OnChar(static_cast<char>(wParam));
}

LRESULT CXTPSyntaxEditAutoCompleteWnd::OnKeyDownMessage(WPARAM wParam, LPARAM lParam)
{
    OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam));
    // The key is handled first, then the window's default processing runs.
    return Default();
}

LRESULT CXTPSyntaxEditAutoCompleteWnd::OnCharMessage(WPARAM wParam, LPARAM)
{
    OnChar(static_cast<char>(wParam));
    return 0;
}

void CXTPSyntaxEditAutoCompleteWnd::Accept(BOOL bLastCharPending)
{
    // Nothing is written when no row is selected, when the highlight is off because the typed text
    // matched nothing, or without a control.
    if (m_nSelected < 0 || m_nSelected >= ShownCount() || !m_bHighlight || !m_pEditCtrl)
        return;
    CString strWord = m_shown[static_cast<size_t>(m_nSelected)]->m_strText;
    int nEndCol = m_nEndCol;
    if (bLastCharPending)
    {
        // The character being typed supplies the last letter.
        strWord = strWord.Left(std::max(0, strWord.GetLength() - 1));
        // Prefix "i" at column 8 and typing "f" toward "if": OnChar has already moved the end to
        // 10, but the control holds only "i" at 8..9, so "i" replaces 8..9 and the pending "f"
        // completes the word.
        nEndCol = std::max(m_nStartCol, nEndCol - 1);
    }
    int nRow = m_pEditCtrl->GetCurRow();
    m_pEditCtrl->SetSelection(nRow, m_nStartCol, nRow, nEndCol);
    // An empty range means nothing was typed, so the word is inserted at the caret instead of
    // replacing a selection.
    if (m_nStartCol == nEndCol)
        m_pEditCtrl->InsertString(strWord, nRow, m_pEditCtrl->GetCurCharPos(), FALSE, FALSE);
    else
        m_pEditCtrl->ReplaceSelection(strWord, FALSE);
    m_pEditCtrl->EnsureVisible(m_pEditCtrl->GetCurRow(), m_pEditCtrl->GetCurCol(), TRUE);
    m_pEditCtrl->NotifyModified(TRUE);
}

void CXTPSyntaxEditAutoCompleteWnd::OnKeyDown(UINT nChar, UINT nRepCnt)
{
    if (!m_bVisible)
        return;
    // Any key restores the highlight that an unmatched character turned off.
    m_bHighlight = TRUE;
    int nPage = m_nVisibleRows;
    int nLast = ShownCount() - 1;
    switch (nChar)
    {
    case VK_BACK:
        --m_nEndCol;
        m_strPrefix = m_strPrefix.Left(std::max(0, m_strPrefix.GetLength() - 1));
        // Start 8 and end 9, then Backspace: the end reaches 8 and the list closes.
        if (m_nEndCol <= m_nStartCol)
        {
            Hide();
            if (m_pEditCtrl && m_pEditCtrl->GetSafeHwnd())
                m_pEditCtrl->SendMessage(WM_LBUTTONUP, 0, 0);
        }
        break;
    case VK_SPACE:
        // In auto-close mode space closes without accepting; otherwise it accepts like Enter.
        if (m_bAutoClose)
        {
            Hide();
            break;
        }
        [[fallthrough]];
    case VK_RETURN:
        Accept(FALSE);
        Hide();
        break;
    case VK_CONTROL:
    case VK_MENU:
    // These keys close the list without writing anything.
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT:
        Hide();
        break;
    case VK_UP:
    case VK_DOWN:
    {
        // The repeat count moves several rows at once; a count of 0 moves one.
        int nStep = static_cast<int>(std::max(1u, nRepCnt));
        int nNew = m_nSelected + (nChar == VK_UP ? -nStep : nStep);
        if (nNew < 0 || nNew > nLast)
        {
            // Past either end: that end is selected, nothing scrolls.
            m_nSelected = nNew < 0 ? 0 : nLast;
            return;
        }
        m_nSelected = nNew;
        // Scrolls only when the selection leaves the page: top 0, 8 rows, selection 8 gives
        // ScrollTo(1).
        if (m_nSelected < m_nTopIndex)
            ScrollTo(m_nSelected);
        else if (m_nSelected >= m_nTopIndex + nPage)
            ScrollTo(m_nSelected - nPage + 1);
        break;
    }
    case VK_PRIOR:
        // Page Up first jumps to the page's top row, and only from there moves up a page less one
        // row.
        if (m_nSelected > m_nTopIndex)
            m_nSelected = m_nTopIndex;
        else
        {
            m_nSelected = std::max(0, m_nSelected - (nPage - 1));
            ScrollTo(m_nSelected);
        }
        break;
    case VK_NEXT:
        // Page Down first jumps to the page's last row, then moves down a page less one.
        if (m_nSelected < m_nTopIndex + nPage - 1)
            m_nSelected = std::min(nLast, m_nTopIndex + nPage - 1);
        else
        {
            m_nSelected = std::min(nLast, m_nSelected + (nPage - 1));
            ScrollTo(m_nSelected - nPage + 1);
        }
        break;
    case VK_HOME:
        if (m_nSelected != 0 && ShownCount() >= nPage)
        {
            m_nSelected = 0;
            ScrollTo(0);
        }
        break;
    case VK_END:
        m_nSelected = nLast;
        // ScrollTo clamps the top: 12 entries and 8 rows give top 4.
        ScrollTo(nLast - nPage + 1);
        break;
    default:
        break;
    }
    // Every handled key repaints, the selection having possibly changed.
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CXTPSyntaxEditAutoCompleteWnd::OnChar(char ch)
{
    if (!m_bVisible)
        return;
    // A close-tag character accepts the selection as a pending-character accept and closes the
    // list.
    if (IsCloseTag(CString(ch)))
    {
        Accept(TRUE);
        Hide();
        return;
    }
    // Other non-alphanumeric characters neither extend the prefix nor change the list.
    if (!std::isalnum(static_cast<unsigned char>(ch)))
        return;
    m_strPrefix += ch;
    ++m_nEndCol;
    // m_shown is sorted, so the first entry matching the longer prefix is the first one in
    // alphabetical order.
    for (int i = 0; i < ShownCount(); ++i)
    {
        const CString& strText = m_shown[static_cast<size_t>(i)]->m_strText;
        if (!StartsWithNoCase(strText, m_strPrefix))
            continue;
        m_nSelected = i;
        m_bHighlight = TRUE;
        if (m_nSelected < m_nTopIndex || m_nSelected >= m_nTopIndex + m_nVisibleRows)
            ScrollTo(m_nSelected);
        Invalidate(FALSE);
        // In auto-close mode an exact match accepts at once: prefix "whil" plus "e" with the entry
        // "while".
        if (m_bAutoClose && strText.CompareNoCase(m_strPrefix) == 0)
        {
            Accept(TRUE);
            Hide();
        }
        return;
    }
    // No entry matches: an auto-close list closes; otherwise it stays with the highlight off, so
    // Enter writes nothing.
    if (m_bAutoClose)
        Hide();
    else
    {
        m_bHighlight = FALSE;
        Invalidate(FALSE);
    }
}

// A point over an empty row below the last entry gives -1, as does a point outside every row.
int CXTPSyntaxEditAutoCompleteWnd::RowFromPoint(CPoint point) const
{
    for (size_t i = 0; i < m_rcRows.size(); ++i)
    {
        if (m_rcRows[i].PtInRect(point) && m_nTopIndex + static_cast<int>(i) < ShownCount())
            return m_nTopIndex + static_cast<int>(i);
    }
    return -1;
}

BOOL CXTPSyntaxEditAutoCompleteWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    return TRUE;
}

// A click does not activate the popup, so focus stays with the edit control.
int CXTPSyntaxEditAutoCompleteWnd::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CXTPSyntaxEditAutoCompleteWnd::OnLButtonDown(UINT, CPoint point)
{
    int nIndex = RowFromPoint(point);
    if (nIndex < 0)
        return;
    m_nSelected = nIndex;
    m_bHighlight = TRUE;
    Invalidate(FALSE);
}

void CXTPSyntaxEditAutoCompleteWnd::OnRButtonDown(UINT, CPoint point)
{
    int nIndex = RowFromPoint(point);
    if (nIndex < 0)
        return;
    // A right click moves the selection but leaves the highlight as it was.
    m_nSelected = nIndex;
    Invalidate(FALSE);
}

void CXTPSyntaxEditAutoCompleteWnd::OnLButtonDblClk(UINT, CPoint)
{
    // Accepts the row that the double click's first button-down selected.
    m_bHighlight = TRUE;
    Accept(FALSE);
    Hide();
}

void CXTPSyntaxEditAutoCompleteWnd::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    int nTop = m_nTopIndex;
    switch (nSBCode)
    {
    case SB_LINEUP: nTop -= 1; break;
    case SB_LINEDOWN: nTop += 1; break;
    case SB_PAGEUP: nTop -= m_nVisibleRows - 1; break;
    case SB_PAGEDOWN: nTop += m_nVisibleRows - 1; break;
    case SB_THUMBTRACK:
    {
        // The 32-bit track position, not the message's 16 bits.
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(GetSafeHwnd(), SB_VERT, &si);
        nTop = si.nTrackPos;
        break;
    }
    case SB_TOP: nTop = 0; break;
    // With 12 entries and 8 rows, SB_BOTTOM gives top 4; a top of 5 would fail the check below and
    // be ignored.
    case SB_BOTTOM: nTop = ShownCount() - m_nVisibleRows; break;
    default: return;
    }
    // Only while a full page of entries still follows the new top.
    if (nTop >= 0 && nTop + m_nVisibleRows <= ShownCount())
        m_nTopIndex = nTop;
    UpdateScrollBar();
    Invalidate(FALSE);
}

void CXTPSyntaxEditAutoCompleteWnd::OnPaint()
{
    CPaintDC dc(this);
    // The stock font serves when Show has not yet set one.
    HGDIOBJ hOldFont = dc.SelectObject(m_hFont ? m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    dc.SetBkMode(TRANSPARENT);
    CRect rcClient;
    GetClientRect(&rcClient);
    dc.FillSolidRect(&rcClient, m_clrBack);
    int nImages = m_images.GetImageCount();
    for (size_t i = 0; i < m_rcRows.size(); ++i)
    {
        int nEntry = m_nTopIndex + static_cast<int>(i);
        if (nEntry >= ShownCount())
            break;
        const XTP_EDIT_ACDATA& entry = *m_shown[static_cast<size_t>(nEntry)];
        const CRect& rcRow = m_rcRows[i];
        if (nImages > 0)
        {
            // Icon indexes past the image count use the last image: 3 images and icon 7 give image
            // 2.
            int nImage = entry.m_nIcon < nImages - 1 ? entry.m_nIcon : nImages - 1;
            // Centred vertically: a 19-pixel row puts the image one pixel down.
            ImageList_Draw(m_images.GetSafeHandle(), nImage, dc.GetSafeHdc(), rcRow.left,
                           rcRow.top + (rcRow.Height() - 16) / 2, ILD_TRANSPARENT);
        }
        CRect rcText(rcRow.left + kTextLeft, rcRow.top, rcRow.right, rcRow.bottom);
        BOOL bSelected = nEntry == m_nSelected;
        if (bSelected && m_bHighlight)
        {
            dc.FillSolidRect(&rcText, m_clrHiliteBack);
            dc.SetTextColor(m_clrHiliteText);
        }
        else
        {
            dc.SetTextColor(m_clrText);
        }
        dc.TextOut(rcText.left, rcText.top + kTextTop, entry.m_strText);
        // The focus rectangle marks the selected row even while the highlight is off.
        if (bSelected)
            dc.DrawFocusRect(&rcText);
    }
    dc.SelectObject(hOldFont);
}
