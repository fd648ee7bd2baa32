// The edit control's mouse: selection by characters, words, rows and
// columns, dragging the selection (internally, by the owner through OLE, or
// with the right button and a Move/Copy menu), the auto-scroll timer, the
// cursor, the wheel and the thumb.
#include "CXTPSyntaxEditCtrl.h"

#include "CMenu.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditDrawManager.h"
#include "XTPSyntaxEditProfile.h"
#include "XTPSyntaxEditResourceIds.h"

#include <algorithm>
#include <cstring>

namespace
{
// SetTimer and KillTimer use this identifier throughout the file, and kSelectTimerMs is its period
// in milliseconds; while the left button is held, OnSelectTimer runs on each tick and scrolls the
// selection beyond the top or bottom edge.
const UINT_PTR kTimerSelect = 100;
const UINT kSelectTimerMs = 100;
const char s_szSelectWordDelimiters[] = "&%\"|\t[](){}:,;=+-/\\<>. ";

// strchr also matches the string's terminating null, so the ch != '\0' test is what keeps a NUL
// character counted as part of a word.
BOOL IsSelectWordDelimiter(char ch) { return std::strchr(s_szSelectWordDelimiters, ch) != nullptr && ch != '\0'; }

CPoint PointOf(LPARAM lParam)
{
    // Each 16-bit half is cast to short so that captured points left of or above the window come
    // out negative (LOWORD 0xFFFF gives -1), not as large positive values.
    return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}
} // namespace

// Maps client pixels to a 1-based buffer row, column, display line and character position, and
// returns TRUE when the point lay left of the text area or its row had to be clamped into the
// buffer.
BOOL CXTPSyntaxEditCtrl::HitTest(int x, int y, int& nRow, int& nCol, int& nDispRow, int& nCharPos) const
{
    BOOL bClamped = FALSE;
    int nCharWidth = GetCharWidth();
    if (x < m_nTextLeft)
    {
        nCol = 0;
        bClamped = TRUE;
    }
    else
    {
        int nPixels = x - m_nTextLeft;
        int nCells = nPixels / nCharWidth;
        // The column rounds to the nearer cell edge: with a char width of 8 and 21 pixels into the
        // text, 21 / 8 = 2 and the remainder 5 exceeds 4, so 3 cells are added to the first
        // visible column.
        if (nPixels % nCharWidth > nCharWidth / 2)
            ++nCells;
        nCol = GetFirstVisibleColumn() + nCells;
    }
    // max(1, ...) keeps a zero row height from dividing by zero.
    int nRowHeight = std::max(1, GetRowHeight());
    nDispRow = std::max(1, (y + nRowHeight - 1) / nRowHeight);
    if (y <= 0)
        nDispRow = 1;
    else if (y % nRowHeight == 0)
        nDispRow = y / nRowHeight + 1;
    // The display line is counted from m_nTopRow and translated into a buffer row, which may
    // differ from m_nTopRow + nDispRow - 1.
    nRow = GetRowFromScreenLine(m_nTopRow, nDispRow);
    // An empty buffer is treated as one row, so the clamp range is never empty.
    int nRows = std::max(1, GetRowCount());
    int nHeld = std::clamp(nRow, 1, nRows);
    if (nHeld != nRow)
    {
        nRow = nHeld;
        bClamped = TRUE;
    }
    nCharPos = ColumnToCharPos(nRow, std::max(1, nCol));
    return bClamped;
}

BOOL CXTPSyntaxEditCtrl::HitTest(CPoint point, int& nRow, int& nCol) const
{
    int nDispRow = 0, nCharPos = 0;
    return HitTest(point.x, point.y, nRow, nCol, nDispRow, nCharPos);
}

// Finds the word around a column as a half-open column range, returning FALSE without a buffer or
// for a row outside 1..GetRowCount(); an empty row yields the empty range 1..1.
BOOL CXTPSyntaxEditCtrl::WordAt(int nRow, int nCol, int& nStartCol, int& nEndCol) const
{
    if (!m_pBuffer || nRow < 1 || nRow > GetRowCount())
        return FALSE;
    CString strRow = GetRowText(nRow);
    int nLength = strRow.GetLength();
    int nPos = ColumnToCharPos(nRow, std::max(1, nCol)) - 1;
    if (nLength == 0)
    {
        nStartCol = nEndCol = 1;
        return TRUE;
    }
    // A point past the line end is clamped onto the last character, so it picks the final word.
    nPos = std::clamp(nPos, 0, nLength - 1);
    int nStart = nPos, nEnd = nPos + 1;
    // When the pointed character is itself a delimiter, the range is just that one character. For
    // "foo.bar" with the point on 'a' (index 5), the scan stops at '.' and at the end, giving
    // indices 4..7, which are character positions 5..8.
    if (!IsSelectWordDelimiter(strRow[nPos]))
    {
        while (nStart > 0 && !IsSelectWordDelimiter(strRow[nStart - 1]))
            --nStart;
        while (nEnd < nLength && !IsSelectWordDelimiter(strRow[nEnd]))
            ++nEnd;
    }
    nStartCol = CharPosToColumn(nRow, nStart + 1);
    nEndCol = CharPosToColumn(nRow, nEnd + 1);
    return TRUE;
}

// Selects the word under the point and records it as the anchor word (m_nWord*) that
// ExtendWordSelection keeps whole while dragging; the caret goes to the word's end.
void CXTPSyntaxEditCtrl::SelectWordAt(const CPoint& point)
{
    int nRow = 0, nCol = 0;
    HitTest(point, nRow, nCol);
    int nStartCol = 0, nEndCol = 0;
    if (!WordAt(nRow, nCol, nStartCol, nEndCol))
        return;
    m_nWordRow = nRow;
    m_nWordStartCol = nStartCol;
    m_nWordEndCol = nEndCol;
    m_nSelStartRow = nRow;
    m_nSelStartCol = nStartCol;
    m_nSelEndRow = nRow;
    m_nSelEndCol = nEndCol;
    // On an empty row the range is 1..1, so no selection is flagged.
    m_bSelectionExist = nEndCol > nStartCol;
    m_bColumnSelect = FALSE;
    SetCaretCharPos(nRow, ColumnToCharPos(nRow, nEndCol));
    m_nRedrawRow = -1;
    // Scrolling, the parent notification and the auto-scroll timer need a window; without one only
    // the selection state is set.
    if (GetSafeHwnd())
    {
        EnsureVisible(m_nCurRow, m_nCurCol, TRUE, TRUE);
        NotifyParentUpdate(1);
        SetTimer(kTimerSelect, kSelectTimerMs);
    }
}

// Widens a word-by-word drag from the anchor word to the word under the pointer, with the caret
// following the moving end. Anchor columns 10..14 and a pointer on the word at columns 2..5 of the
// same row give a selection from 14 back to 2.
void CXTPSyntaxEditCtrl::ExtendWordSelection(int nRow, int nCol)
{
    int nStartCol = 0, nEndCol = 0;
    if (!WordAt(nRow, nCol, nStartCol, nEndCol))
        return;
    BOOL bBefore = nRow < m_nWordRow || (nRow == m_nWordRow && nStartCol < m_nWordStartCol);
    if (bBefore)
    {
        // Backwards: the first word stays whole, the end goes to the start
        // of the pointed word.
        m_nSelStartRow = m_nWordRow;
        m_nSelStartCol = m_nWordEndCol;
        m_nSelEndRow = nRow;
        m_nSelEndCol = nStartCol;
    }
    else
    {
        m_nSelStartRow = m_nWordRow;
        m_nSelStartCol = m_nWordStartCol;
        m_nSelEndRow = nRow;
        m_nSelEndCol = nEndCol;
    }
    m_bSelectionExist = TRUE;
    SetCaretCharPos(m_nSelEndRow, ColumnToCharPos(m_nSelEndRow, m_nSelEndCol));
}

// Clears every gesture flag, but kills no timer and leaves the capture alone; press, release,
// capture loss and the context menu each call it.
void CXTPSyntaxEditCtrl::ResetMouseState()
{
    m_bMouseDownNoMove = FALSE;
    m_bSelecting = FALSE;
    m_bWordSelection = FALSE;
    m_bRowSelection = FALSE;
    m_bInternalDrag = FALSE;
    m_bRightDrag = FALSE;
    m_bDragCandidate = FALSE;
    m_bDropValid = FALSE;
}

BOOL CXTPSyntaxEditCtrl::IsMouseBusy() const { return m_bSelecting || m_bInternalDrag || m_bRightDrag; }

// FALSE when no selection exists, the point is left of the text, or HitTest had to clamp it (such
// as below the last row).
BOOL CXTPSyntaxEditCtrl::PointInSelection(CPoint point) const
{
    if (!m_bSelectionExist || point.x < m_nTextLeft)
        return FALSE;
    int nRow = 0, nCol = 0;
    if (HitTest(point, nRow, nCol))
        return FALSE;
    // In a stream selection, a point at or past the line end of the selection's last row does not
    // count, whatever IsInSelection reports.
    if (!m_bColumnSelect && nCol >= LineEndColumn(nRow) && nRow == std::max(m_nSelStartRow, m_nSelEndRow))
        return FALSE;
    return IsInSelection(nRow, nCol);
}

// With bColumnAsIs the column stays where the pointer is, even beyond the line end, as column
// selections need; otherwise it is snapped and held at the line end.
void CXTPSyntaxEditCtrl::MoveCaretToPoint(CPoint point, BOOL bColumnAsIs)
{
    int nRow = 0, nCol = 0;
    HitTest(point, nRow, nCol);
    nCol = std::max(1, nCol);
    if (!bColumnAsIs)
        nCol = std::min(SnapColumn(nRow, nCol), LineEndColumn(nRow));
    m_nCurRow = nRow;
    m_nCurCol = nCol;
    m_nPreferredCol = nCol;
    m_nCurCharPos = ColumnToCharPos(nRow, nCol);
}

// Unpacks the raw message for the typed overload below.
LRESULT CXTPSyntaxEditCtrl::OnLButtonDown(WPARAM wParam, LPARAM lParam)
{
    OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
    return 0;
}

void CXTPSyntaxEditCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    if (m_pAutoComplete && m_pAutoComplete->IsVisible())
        m_pAutoComplete->Hide();
    // Tested before anything below can change the selection.
    BOOL bOnSelection = PointInSelection(point);
    m_nFillTabs = m_nFillSpaces = m_nFillColumn = 0;
    ResetMouseState();
    SendNotify(XTP_EDIT_NM_SELINIT);
    SetCapture();

    // A press on the selection becomes a drag candidate: with m_bDragDrop the owner is asked to
    // start an OLE drag, otherwise the control tracks an internal drag through OnMouseMove and
    // finishes it in OnLButtonUp.
    if (bOnSelection)
    {
        m_bDragCandidate = TRUE;
        if (m_bDragDrop)
            SendNotify(XTP_EDIT_NM_STARTOLEDRAG);
        else
            m_bInternalDrag = TRUE;
        return;
    }

    int nRow = 0, nCol = 0, nDispRow = 0, nCharPos = 0;
    HitTest(point.x, point.y, nRow, nCol, nDispRow, nCharPos);
    // The undo history's group mode is turned off only when the click lands somewhere other than
    // the caret.
    if (m_pBuffer && (nRow != m_nCurRow || nCol != m_nCurCol))
        m_pBuffer->GetUndoHistory()->SetGroupMode(FALSE);

    int nSelMargin = GetSelMarginWidth();
    int nFoldLeft = nSelMargin + m_nLineNumberWidth;
    BOOL bCtrl = (nFlags & MK_CONTROL) != 0;
    BOOL bShift = (nFlags & MK_SHIFT) != 0;
    // Mouse flags carry no Alt bit, so the key state is read directly.
    BOOL bAlt = ::GetKeyState(VK_MENU) < 0;
    // The fold button column begins right after the selection margin and the line numbers; a row
    // whose fold flags have neither of the two low bits set falls through to the tests below.
    if (point.x >= nFoldLeft && point.x < nFoldLeft + m_nFoldButtonSize)
    {
        int nFoldFlags = 0;
        if (GetRowFoldFlags(nRow, nFoldFlags) && (nFoldFlags & 3))
        {
            ClearSelection(TRUE);
            ToggleCollapse(nRow);
            ReleaseCapture();
            return;
        }
    }
    // The owner hears of a margin click first; only when it answers 0 and the row was not clamped
    // is the breakpoint toggled. The capture is released because no drag follows.
    if (point.x < nSelMargin)
    {
        ClearSelection(TRUE);
        XTP_EDIT_NMHDR_MARGINCLICKED nm{};
        nm.nRow = nRow;
        nm.nDispRow = nDispRow;
        LRESULT nAnswer = SendNotifyRecord(&nm.nmhdr, XTP_EDIT_NM_MARGINCLICKED);
        if (nAnswer == 0 && nRow == GetRowFromScreenLine(m_nTopRow, nDispRow))
        {
            ToggleBreakpoint(nRow);
            SetCurPos(nRow, 1);
        }
        ReleaseCapture();
        return;
    }

    // Ctrl without Alt selects the word under the point, and dragging then extends the selection
    // word by word.
    if (bCtrl && !bAlt)
    {
        m_bWordSelection = TRUE;
        m_bSelecting = TRUE;
        SelectWordAt(point);
        return;
    }
    int nOldRow = m_nCurRow, nOldCol = m_nCurCol;
    BOOL bHadSelection = m_bSelectionExist;
    MoveCaretToPoint(point, bAlt);
    // With Shift alone an existing selection keeps its start, and without one the previous caret
    // becomes the anchor. Alt starts a column selection anchored at the click, and Shift+Alt
    // anchors it at the previous caret.
    if (bShift || bAlt)
    {
        if (!bHadSelection || bAlt)
        {
            m_nSelStartRow = bShift ? nOldRow : m_nCurRow;
            m_nSelStartCol = bShift ? nOldCol : m_nCurCol;
            if (bShift && bHadSelection)
            {
                m_nSelStartRow = nOldRow;
                m_nSelStartCol = nOldCol;
            }
        }
        m_bColumnSelect = bAlt;
        m_nSelEndRow = m_nCurRow;
        m_nSelEndCol = m_nCurCol;
        m_bSelectionExist = TRUE;
        m_bSelecting = TRUE;
        m_nRedrawRow = -1;
        Invalidate(FALSE);
    }
    else if (point.x < m_nTextLeft)
    {
        // The line-number and fold columns select the whole row.
        SelectRows(nRow, nRow);
        m_bRowSelection = TRUE;
        m_nRowSelectionStart = nRow;
        m_bSelecting = TRUE;
    }
    else
    {
        // A plain click only records the anchor; selecting starts with the first move while the
        // button is held.
        ClearSelection(TRUE);
        m_bColumnSelect = FALSE;
        m_bMouseDownNoMove = TRUE;
        m_nSelStartRow = m_nCurRow;
        m_nSelStartCol = m_nCurCol;
    }
    EnsureVisible(m_nCurRow, m_nCurCol, FALSE, TRUE);
    // The timer runs for every gesture that reaches here, for auto-scroll beyond the edges.
    SetTimer(kTimerSelect, kSelectTimerMs);
}

// Selects whole rows as a stream selection that ends at the start of the following row, so the
// last row's line break is included; the buffer's final row ends at its line end instead. Rows
// 3..5 of 10 give (3,1)-(6,1), and rows 9..10 give (9,1)-(10, line end).
void CXTPSyntaxEditCtrl::SelectRows(int nFirstRow, int nLastRow)
{
    m_bColumnSelect = FALSE;
    m_nSelStartRow = nFirstRow;
    m_nSelStartCol = 1;
    if (nLastRow < GetRowCount())
    {
        m_nSelEndRow = nLastRow + 1;
        m_nSelEndCol = 1;
    }
    else
    {
        m_nSelEndRow = nLastRow;
        m_nSelEndCol = LineEndColumn(nLastRow);
    }
    m_bSelectionExist = TRUE;
    SetCaretCharPos(m_nSelEndRow, ColumnToCharPos(m_nSelEndRow, m_nSelEndCol));
    m_nRedrawRow = -1;
    Invalidate(FALSE);
}

// Applies a drag position in the mode the press chose: by words, by whole rows while the pointer
// stays left of the text, or by characters.
void CXTPSyntaxEditCtrl::FollowPointer(CPoint point)
{
    int nRow = 0, nCol = 0;
    HitTest(point, nRow, nCol);
    if (m_bWordSelection)
    {
        ExtendWordSelection(nRow, nCol);
    }
    else if (m_bRowSelection && point.x < m_nTextLeft)
    {
        if (nRow >= m_nRowSelectionStart)
        {
            SelectRows(m_nRowSelectionStart, nRow);
        }
        else
        {
            // Dragging above the anchor row keeps that row selected by starting at the next row's
            // start, or at the anchor's line end when it is the last row. Anchor 5 and pointer row
            // 2 give (6,1)-(2,1), which covers rows 2..5.
            m_nSelStartRow = std::min(m_nRowSelectionStart + 1, GetRowCount());
            m_nSelStartCol = 1;
            if (m_nRowSelectionStart + 1 > GetRowCount())
                m_nSelStartCol = LineEndColumn(m_nRowSelectionStart);
            m_nSelEndRow = nRow;
            m_nSelEndCol = 1;
            SetCaretCharPos(nRow, 1);
        }
    }
    else
    {
        // Once the pointer enters the text area, row mode ends for the rest of the drag.
        m_bRowSelection = FALSE;
        MoveCaretToPoint(point, m_bColumnSelect);
        m_nSelEndRow = m_nCurRow;
        m_nSelEndCol = m_nCurCol;
        m_bSelectionExist = TRUE;
    }
    m_nRedrawRow = -1;
    EnsureVisible(m_nCurRow, m_nCurCol, TRUE, TRUE);
    UpdateWindow();
    NotifyParentUpdate(3);
}

LRESULT CXTPSyntaxEditCtrl::OnMouseMove(WPARAM wParam, LPARAM lParam)
{
    CPoint point = PointOf(lParam);
    UINT nFlags = static_cast<UINT>(wParam);
    // The capture and button tests ensure that only a move after a press in this window starts
    // selecting.
    if (m_bMouseDownNoMove && (nFlags & MK_LBUTTON) && GetCapture() == this)
    {
        // The first move after a plain press begins selecting from there.
        m_bMouseDownNoMove = FALSE;
        m_bSelecting = TRUE;
    }
    if (m_bSelecting)
    {
        // A move without the button held means it was released unseen, so selecting stops.
        if (!(nFlags & MK_LBUTTON))
            m_bSelecting = FALSE;
        else
            FollowPointer(point);
    }
    else if (m_bInternalDrag || m_bRightDrag)
    {
        UpdateDropPoint(point);
    }
    if (!IsMouseBusy())
        m_bDragCandidate = PointInSelection(point);
    UpdateCollapsedTip(point);
    return 0;
}

// Drops outside the client area or left of the text are refused with the no-drop cursor. Otherwise
// the drop column is placed the same way the caret would be, and a drop inside the selection is
// marked invalid.
void CXTPSyntaxEditCtrl::UpdateDropPoint(CPoint point)
{
    CRect rc;
    GetClientRect(rc);
    if (point.x < m_nTextLeft || !rc.PtInRect(point))
    {
        m_bDropValid = FALSE;
        ::SetCursor(GetSyntaxEditDrawManager()->GetNoCursor());
        return;
    }
    int nRow = 0, nCol = 0;
    HitTest(point, nRow, nCol);
    nCol = m_bColumnSelect ? std::max(1, nCol) : std::min(SnapColumn(nRow, std::max(1, nCol)), LineEndColumn(nRow));
    m_nDropRow = nRow;
    m_nDropCol = nCol;
    m_bDropValid = !IsInSelection(nRow, nCol);
    EnsureVisible(nRow, nCol, FALSE, TRUE);
}

LRESULT CXTPSyntaxEditCtrl::OnLButtonUp(WPARAM wParam, LPARAM)
{
    // Only a release that follows a press captured here does anything.
    if (GetCapture() != this)
        return 0;
    BOOL bCopy = (static_cast<UINT>(wParam) & MK_CONTROL) != 0;
    // These are copied because ResetMouseState clears them before they are used.
    BOOL bInternalDrag = m_bInternalDrag;
    BOOL bDropValid = m_bDropValid;
    BOOL bDragCandidate = m_bDragCandidate;
    BOOL bRowSelection = m_bRowSelection;
    // Reset before the capture goes, so that WM_CAPTURECHANGED finds
    // nothing left to end.
    ResetMouseState();
    KillTimer(kTimerSelect);
    ReleaseCapture();
    // After a row selection, a caret left past column 1 on any row but the last moves to the start
    // of the next row.
    if (bRowSelection && m_nCurRow < GetRowCount() && m_nCurCol > 1)
        SetCaretCharPos(m_nCurRow + 1, 1);
    if (bInternalDrag && bDropValid)
        DropSelection(bCopy);
    else if (bInternalDrag && bDragCandidate)
        ClearSelection(TRUE);
    m_nRedrawRow = -1;
    Invalidate(FALSE);
    EnsureVisible(m_nCurRow, m_nCurCol, TRUE, TRUE);
    return 0;
}

LRESULT CXTPSyntaxEditCtrl::OnCaptureChanged(WPARAM, LPARAM lParam)
{
    // Another window took the capture (or WM_CANCELMODE released it): the
    // drag or the selection ends here, so that keys work again.
    if (reinterpret_cast<HWND>(lParam) == GetSafeHwnd())
        return 0;
    // After a normal release the flags are already clear, so a later capture loss does nothing
    // here.
    if (IsMouseBusy() || m_bMouseDownNoMove || m_bDragCandidate)
    {
        ResetMouseState();
        KillTimer(kTimerSelect);
        m_nRedrawRow = -1;
        Invalidate(FALSE);
    }
    return 0;
}

LRESULT CXTPSyntaxEditCtrl::OnLButtonDblClk(WPARAM, LPARAM lParam)
{
    CPoint point = PointOf(lParam);
    KillTimer(kTimerSelect);
    // A double click on a collapsed block's box toggles that block instead of selecting.
    if (CXTPSyntaxEditCollapsedBlock* pRecord = HitTestCollapsedBox(point))
    {
        ToggleCollapse(pRecord->block.nStartRow);
        return 0;
    }
    m_bWordSelection = TRUE;
    m_bSelecting = TRUE;
    // The first click's release gave up the capture, so the word drag takes it again.
    if (GetCapture() != this)
        SetCapture();
    SelectWordAt(point);
    return 0;
}

// A right press off the selection in the text area moves the caret there; a press on the selection
// starts a right drag whose drop is settled by the Move/Copy menu in OnContextMenu.
LRESULT CXTPSyntaxEditCtrl::OnRButtonDown(WPARAM, LPARAM lParam)
{
    CPoint point = PointOf(lParam);
    ResetMouseState();
    m_nFillTabs = m_nFillSpaces = m_nFillColumn = 0;
    BOOL bOnSelection = PointInSelection(point);
    if (!bOnSelection && point.x >= m_nTextLeft)
    {
        ClearSelection(TRUE);
        MoveCaretToPoint(point, FALSE);
        PlaceCaret();
    }
    SendNotify(XTP_EDIT_NM_SELINIT);
    // Right-button gestures get no auto-scroll timer.
    KillTimer(kTimerSelect);
    SetCapture();
    if (bOnSelection)
    {
        m_bRightDrag = TRUE;
        m_bDragCandidate = TRUE;
        if (m_bDragDrop)
            SendNotify(XTP_EDIT_NM_STARTOLEDRAG);
    }
    return 0;
}

// Returns the chosen command ID: XTP_ID_EDIT_MOVE_HERE, XTP_ID_EDIT_COPY_HERE or IDCANCEL, or 0
// when the menu is dismissed or cannot be created. TPM_RETURNCMD hands back the ID instead of
// sending WM_COMMAND.
UINT CXTPSyntaxEditCtrl::TrackDropMenu(CPoint ptScreen)
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return 0;
    menu.AppendMenu(MF_STRING, XTP_ID_EDIT_MOVE_HERE, XTPSyntaxEditLoadString(XTP_IDS_EDIT_MOVE_HERE));
    menu.AppendMenu(MF_STRING, XTP_ID_EDIT_COPY_HERE, XTPSyntaxEditLoadString(XTP_IDS_EDIT_COPY_HERE));
    menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
    menu.AppendMenu(MF_STRING, IDCANCEL, XTPSyntaxEditLoadString(XTP_IDS_EDIT_CANCEL));
    return static_cast<UINT>(
        menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, ptScreen.x, ptScreen.y, this));
}

LRESULT CXTPSyntaxEditCtrl::OnContextMenu(WPARAM, LPARAM lParam)
{
    // The flags are read before the capture goes: losing it ends a drag.
    BOOL bRightDrop = m_bRightDrag && m_bDropValid;
    ResetMouseState();
    if (GetCapture() == this)
        ReleaseCapture();
    CPoint ptScreen = PointOf(lParam);
    if (bRightDrop)
    {
        m_bRightDrag = FALSE;
        m_bDropValid = FALSE;
        UINT nCmd = TrackDropMenu(ptScreen);
        // Cancel and dismissal (0) both leave the text unchanged.
        if (nCmd == XTP_ID_EDIT_MOVE_HERE || nCmd == XTP_ID_EDIT_COPY_HERE)
            DropSelection(nCmd == XTP_ID_EDIT_COPY_HERE);
        ResetMouseState();
        return 0;
    }
    ResetMouseState();
    // A request from the keyboard (-1, -1) has no point; the owner places it.
    CRect rcWindow;
    GetWindowRect(rcWindow);
    // A point outside this window is ignored; the keyboard form (-1, -1) always passes through.
    if (ptScreen != CPoint(-1, -1) && !rcWindow.PtInRect(ptScreen))
        return 0;
    ::HideCaret(GetSafeHwnd());
    if (CWnd* pOwner = m_pOwner ? m_pOwner : GetParent())
        pOwner->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetSafeHwnd()), lParam);
    Invalidate(FALSE);
    UpdateWindow();
    return 0;
}

// Opens the context menu at the current cursor position through the same WM_CONTEXTMENU path as a
// right click.
void CXTPSyntaxEditCtrl::ShowContextMenu()
{
    CPoint point;
    ::GetCursorPos(&point);
    SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(point.x, point.y));
}

LRESULT CXTPSyntaxEditCtrl::OnDropCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    // lParam is 0 when WM_COMMAND comes from a menu or an accelerator; other commands go to
    // default handling.
    if (lParam == 0 && (nID == XTP_ID_EDIT_MOVE_HERE || nID == XTP_ID_EDIT_COPY_HERE))
    {
        DropSelection(nID == XTP_ID_EDIT_COPY_HERE);
        return 0;
    }
    return Default();
}

// Runs on each timer tick: it stops itself once the left button is up, then moves the selection's
// end only when the pointer is above or below the client area.
void CXTPSyntaxEditCtrl::OnSelectTimer()
{
    if (::GetKeyState(VK_LBUTTON) >= 0)
    {
        m_bSelecting = FALSE;
        KillTimer(kTimerSelect);
        return;
    }
    if (!m_bSelecting)
        return;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CRect rc;
    GetClientRect(rc);
    int nRow = 0;
    if (point.y < 0)
        nRow = m_nTopRow < 4 ? 1 : m_nTopRow - 3;
    else if (point.y >= rc.bottom)
        nRow = std::min(GetRowFromScreenLine(m_nTopRow, GetRowsPerPage() + 3), std::max(1, GetRowCount()));
    else
        return;
    int nCol = 0, nHitRow = 0;
    // Only the column is taken from the hit test, because the row is the scroll target.
    HitTest(point, nHitRow, nCol);
    nCol = std::max(1, nCol);
    if (!m_bColumnSelect)
        nCol = std::min(SnapColumn(nRow, nCol), LineEndColumn(nRow));
    m_nCurRow = nRow;
    m_nCurCol = nCol;
    m_nCurCharPos = ColumnToCharPos(nRow, nCol);
    m_nSelEndRow = nRow;
    m_nSelEndCol = nCol;
    m_bSelectionExist = TRUE;
    m_nRedrawRow = -1;
    EnsureVisible(m_nCurRow, m_nCurCol, TRUE, TRUE);
    NotifyParentUpdate(3);
}

LRESULT CXTPSyntaxEditCtrl::OnSetCursor(WPARAM wParam, LPARAM lParam)
{
    // Outside this window's client area the system sets the cursor; returning TRUE tells it the
    // cursor is already set.
    if (LOWORD(lParam) != HTCLIENT || reinterpret_cast<HWND>(wParam) != GetSafeHwnd())
        return Default();
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    ::SetCursor(CursorAt(point));
    return TRUE;
}

// During an internal drag the cursor shows no-drop left of the text, copy while Ctrl is down, and
// move otherwise. In the text it is an arrow over the selection, during a right drag or over a
// collapsed box, and an I-beam elsewhere. Left of the text, the column from the margin's edge up
// to the text, minus the fold button, gets the numbers cursor.
HCURSOR CXTPSyntaxEditCtrl::CursorAt(CPoint point) const
{
    CXTPSyntaxEditDrawManager* pManager = GetSyntaxEditDrawManager();
    BOOL bText = point.x >= m_nTextLeft;
    if (m_bInternalDrag)
    {
        if (!bText)
            return pManager->GetNoCursor();
        return ::GetKeyState(VK_CONTROL) < 0 ? pManager->GetDragCopyCursor() : pManager->GetDragMoveCursor();
    }
    if (bText)
    {
        if (PointInSelection(point) || m_bRightDrag || HitTestCollapsedBox(point))
            return pManager->GetArrowCursor();
        return pManager->GetIBeamCursor();
    }
    int nFoldLeft = GetSelMarginWidth() + m_nLineNumberWidth;
    BOOL bFoldButton = point.x >= nFoldLeft && point.x < nFoldLeft + m_nFoldButtonSize;
    if (point.x >= GetSelMarginWidth() && !bFoldButton)
        return pManager->GetNumbersCursor();
    return pManager->GetArrowCursor();
}

LRESULT CXTPSyntaxEditCtrl::OnMouseWheel(WPARAM wParam, LPARAM)
{
    if (m_pAutoComplete)
        m_pAutoComplete->Hide();
    m_tooltip.Hide();
    // A negative delta (wheel turned toward the user) scrolls down.
    int nDelta = static_cast<short>(HIWORD(wParam));
    if (nDelta == 0)
        return 0;
    // Each message scrolls the same rows, whatever the delta's size.
    ScrollBy(nDelta < 0 ? m_nWheelStep : -m_nWheelStep, 0);
    return 0;
}

// Positive nRows scroll down and negative ones scroll up. nColumns moves the caret by that many
// columns, never before column 1. The parent is notified with 1 for rows only (also when both are
// 0), 2 for columns only, or 3 for both.
void CXTPSyntaxEditCtrl::ScrollBy(int nRows, int nColumns)
{
    if (nRows > 0)
        ScrollDown(nRows, FALSE);
    else if (nRows < 0)
        ScrollUp(-nRows, FALSE);
    if (nColumns != 0)
        SetCaretCharPos(m_nCurRow, ColumnToCharPos(m_nCurRow, std::max(1, m_nCurCol + nColumns)));
    UpdateVertScrollBar();
    UpdateHorzScrollBar();
    PlaceCaret();
    NotifyParentUpdate(nRows && nColumns ? 3 : (nColumns ? 2 : 1));
}
