// The edit control's keyboard: the key table, moving by words and screen
// lines, typing with automatic indentation and undo grouping, and the keys
// of the auto-complete window.
#include "CXTPSyntaxEditCtrl.h"

#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditDrawManager.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "XTPSyntaxEditCodePage.h"
#include "XTPSyntaxEditResourceIds.h"

#include <algorithm>
#include <cstring>

namespace
{
// Characters that end a typed word's undo group.
const char s_szGroupBreakers[] = " [{()}];.,\t\r\n\"";
// Word moves: break characters and blanks.
const char s_szBreakChars[] = "[]{}()<>.,;:=#-\"'\t/";

BOOL IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
// strchr also matches the string's terminator, so '\0' is excluded explicitly; without that check
// a NUL byte would count as a break character.
BOOL IsBreakChar(char ch) { return ch != '\0' && std::strchr(s_szBreakChars, ch) != nullptr; }

// Byte offset of the character before nOffset.
int PrevCharOffset(const CString& strRow, int nOffset)
{
    const char* pStart = strRow;
    const char* p = pStart;
    const char* pPrev = pStart;
    // Walks forward from the row's start one whole character at a time, because a multibyte
    // character can't be stepped over backwards, and remembers where the last character began. For
    // example, with single-byte text and nOffset 3, p takes the values 0, 1 and 2, and 2 is
    // returned. For nOffset 0 the result is 0.
    while (p < pStart + nOffset)
    {
        pPrev = p;
        p += XTPCharByteLength(p, pStart + nOffset);
    }
    return static_cast<int>(pPrev - pStart);
}

// Counts spaces and tabs at the row's start. On a blank or empty row the count equals the row's
// length, which callers use to tell a blank row from one with text.
int LeadingBlanks(const CString& strRow)
{
    int n = 0;
    while (n < strRow.GetLength() && IsBlank(strRow[n]))
        ++n;
    return n;
}
} // namespace

// Handles editing keys here and returns. Navigation keys go on to the move code after the switch,
// and every other key goes to Default so that it arrives as a character.
void CXTPSyntaxEditCtrl::OnKeyDown(UINT nChar, UINT, UINT)
{
    m_tooltip.Hide();
    if (!m_pBuffer)
        return;
    // While the mouse owns the control, for example during a drag, a key only refreshes the cursor
    // shape and is otherwise ignored.
    if (IsMouseBusy())
    {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        ::SetCursor(CursorAt(point));
        return;
    }
    BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
    switch (nChar)
    {
    case VK_INSERT:
        SendNotify(XTP_EDIT_NM_INSERTKEY);
        m_pBuffer->SetOverwriteFlag(!m_pBuffer->GetOverwriteFlag());
        PlaceCaret();
        return;
    case VK_DELETE:
        if (bCtrl)
            DeleteWord(TRUE);
        else if (m_bSelectionExist)
            DeleteSelection(TRUE);
        else
        {
            // Deleting at a pending fill first writes the fill as real tabs and spaces, so the
            // delete acts on the text the caret visibly stands at.
            if (m_nFillColumn > 0)
            {
                // The pending fill becomes text first.
                CString strFill = CString('\t', m_nFillTabs) + CString(' ', m_nFillSpaces);
                m_nFillTabs = m_nFillSpaces = m_nFillColumn = 0;
                InsertString(strFill, m_nCurRow, m_nCurCharPos, FALSE, TRUE);
            }
            // Positions are 1-based byte positions, so a position at or below the length has a
            // character under it. The whole multibyte character is removed.
            if (m_nCurCharPos <= m_pBuffer->GetLineTextLength(m_nCurRow))
            {
                CString strRow = m_pBuffer->GetLineText(m_nCurRow);
                const char* p = static_cast<LPCTSTR>(strRow) + m_nCurCharPos - 1;
                int nBytes = XTPCharByteLength(p, static_cast<LPCTSTR>(strRow) + strRow.GetLength());
                DeleteRange(m_nCurRow, m_nCurCharPos, m_nCurRow, m_nCurCharPos + nBytes, 1);
            }
            else if (m_nCurRow < GetRowCount())
            {
                // Past the row's end, the line break is deleted and the next row is joined onto
                // this one.
                DeleteRange(m_nCurRow, m_nCurCharPos, m_nCurRow + 1, 1, 3);
            }
        }
        return;
    case VK_BACK:
        if (m_nFillColumn > 0 && !m_bSelectionExist && !bCtrl)
        {
            // One step of the pending fill is taken back; nothing is deleted.
            if (m_nFillSpaces > 0)
                --m_nFillSpaces;
            else if (m_nFillTabs > 0)
                --m_nFillTabs;
            // The fill stands after the row's text.
            int nColumn = LineEndColumn(m_nCurRow);
            int nTab = std::max(1, GetTabSize());
            // Replays the remaining tabs from the row's end column to find the new caret column.
            // For example, with a tab size of 4 and the row ending at column 5, one tab reaches
            // column 9; one remaining space then gives column 10.
            for (int i = 0; i < m_nFillTabs; ++i)
                nColumn += nTab - (nColumn - 1) % nTab;
            m_nFillColumn = nColumn + m_nFillSpaces;
            m_nCurCol = m_nFillColumn;
            if (m_nFillTabs == 0 && m_nFillSpaces == 0)
                m_nFillColumn = 0;
            // A caret move: what is typed next is a step of its own.
            m_pBuffer->GetUndoHistory()->SetGroupMode(FALSE);
            EnsureVisible(m_nCurRow, m_nCurCol, FALSE, TRUE);
            UpdateWindow();
            NotifyParentUpdate(7);
            return;
        }
        if (bCtrl)
            DeleteWord(FALSE);
        else if (m_bSelectionExist)
            DeleteSelection(TRUE);
        else if (m_nCurCharPos > 1)
        {
            CString strRow = m_pBuffer->GetLineText(m_nCurRow);
            // If the caret stands in virtual space beyond the text, nEnd is smaller than the
            // caret's offset.
            int nEnd = std::min(m_nCurCharPos - 1, strRow.GetLength());
            if (nEnd < m_nCurCharPos - 1)
            {
                // Past the row's end: the caret only moves back.
                SetCaretCharPos(m_nCurRow, m_nCurCharPos - 1);
                PlaceCaret();
                return;
            }
            // Deletes from the start of the previous whole character up to the caret.
            DeleteRange(m_nCurRow, PrevCharOffset(strRow, nEnd) + 1, m_nCurRow, m_nCurCharPos, 1);
        }
        else if (m_nCurRow > 1)
        {
            int nPrev = m_nCurRow - 1;
            // A collapsed block ending on the previous row opens first.
            int nMarkRow = nPrev;
            // FindPrevMark updates nMarkRow. The block is expanded only when its hidden rows end
            // exactly on the previous row, so that the join does not merge hidden text.
            if (GetMarks()->FindPrevMark(nMarkRow, xtpEditLMT_Collapsed) > 0)
            {
                int nHidden = 0;
                if (GetCollapsedRowCount(nMarkRow, nHidden) && nMarkRow + nHidden == nPrev)
                    ExpandCollapsedAt(nMarkRow);
            }
            // Deletes from just past the previous row's end to the start of the current row, which
            // joins the two rows.
            DeleteRange(nPrev, m_pBuffer->GetLineTextLength(nPrev) + 1, m_nCurRow, 1, 3);
        }
        return;
    case VK_SPACE:
        if (bCtrl)
        {
            // The word before the caret, back to a delimiter, is the prefix.
            CString strRow = m_pBuffer->GetLineText(m_nCurRow);
            // For example, with '.' as a delimiter, the row "foo.ba" and the caret at position 7,
            // nEnd is 6 and nStart stops at 4, so the prefix is "ba".
            CString strDelims = m_pAutoComplete ? m_pAutoComplete->GetDelimiters() : m_strAutoCompleteDelims;
            int nEnd = std::min(m_nCurCharPos - 1, strRow.GetLength());
            int nStart = nEnd;
            while (nStart > 0 && strDelims.Find(strRow[nStart - 1]) < 0)
                --nStart;
            OpenAutoComplete(strRow.Mid(nStart, nEnd - nStart));
            return;
        }
        // A plain space is left to Default and is typed through OnChar.
        Default();
        return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        break;
    default:
        Default();
        return;
    }

    // A move: SHIFT extends the selection from the caret's old place, as a
    // column block with ALT.
    int nOldRow = m_nCurRow, nOldCol = m_nCurCol;
    // The anchor is set only when no selection exists yet, so repeated SHIFT moves keep growing
    // the selection from the same point.
    BOOL bHadSelection = m_bSelectionExist;
    if (bShift && !m_bSelectionExist)
    {
        m_nSelStartRow = nOldRow;
        m_nSelStartCol = nOldCol;
        m_bColumnSelect = ::GetKeyState(VK_MENU) < 0;
    }
    MoveCaretByKey(nChar, bCtrl);
    // Any caret move drops a pending fill. The column is then snapped and turned back into a byte
    // position for the new row.
    m_nFillTabs = m_nFillSpaces = m_nFillColumn = 0;
    m_nCurCol = SnapColumn(m_nCurRow, m_nCurCol);
    m_nCurCharPos = ColumnToCharPos(m_nCurRow, m_nCurCol);
    if (bShift)
    {
        m_nSelEndRow = m_nCurRow;
        m_nSelEndCol = m_nCurCol;
        m_bSelectionExist = TRUE;
        m_nRedrawRow = -1;
    }
    else if (bHadSelection)
    {
        ClearSelection(TRUE);
    }
    EnsureVisible(m_nCurRow, m_nCurCol, bShift || bHadSelection, TRUE);
    // After a move, the next typed text starts a new undo step instead of joining the previous
    // one.
    m_pBuffer->GetUndoHistory()->SetGroupMode(FALSE);
    UpdateWindow();
    NotifyParentUpdate(3);
}

// Changes only the caret position, through SetCaretCharPos, MoveUp, MoveDown, MoveWord or
// scrolling. OnKeyDown then snaps the column and updates the selection and the view.
void CXTPSyntaxEditCtrl::MoveCaretByKey(UINT nChar, BOOL bCtrl)
{
    BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
    int nRows = std::max(1, GetRowCount());
    int nPage = std::max(1, GetRowsPerPage());
    CXTPSyntaxEditRowCol start, end;
    switch (nChar)
    {
    // LEFT without CTRL: with a fill pending it goes to the row's first position; with a selection
    // and no SHIFT it collapses to the selection's start; otherwise it steps back one character or
    // one virtual column.
    case VK_LEFT:
        if (bCtrl)
            MoveWord(1);
        else if (m_nFillColumn > 0)
            SetCaretCharPos(m_nCurRow, 1);
        else if (m_bSelectionExist && !bShift && GetSelection(start, end))
            SetCaretCharPos(start.nLine, ColumnToCharPos(start.nLine, start.nCol));
        else if (m_nCurCharPos > 1)
        {
            CString strRow = m_pBuffer->GetLineText(m_nCurRow);
            int nEnd = std::min(m_nCurCharPos - 1, strRow.GetLength());
            // In virtual space the caret moves back one column; inside the text it moves to the
            // start of the previous multibyte character.
            int nPos = nEnd < m_nCurCharPos - 1 ? m_nCurCharPos - 1 : PrevCharOffset(strRow, nEnd) + 1;
            SetCaretCharPos(m_nCurRow, nPos);
        }
        else if (m_nCurRow > 1)
        {
            // At a row's start, the caret goes to the end of the row on the screen line above,
            // which skips collapsed rows.
            int nRow = GetRowFromScreenLine(1, std::max(1, GetVisibleRowNumber(1, m_nCurRow) - 1));
            SetCaretCharPos(nRow, GetRowText(nRow).GetLength() + 1);
        }
        break;
    case VK_RIGHT:
        if (bCtrl)
            MoveWord(2);
        else if (m_bSelectionExist && !bShift && GetSelection(start, end))
            SetCaretCharPos(end.nLine, ColumnToCharPos(end.nLine, end.nCol));
        else if (m_nCurCharPos <= GetRowText(m_nCurRow).GetLength())
        {
            CString strRow = m_pBuffer->GetLineText(m_nCurRow);
            const char* p = static_cast<LPCTSTR>(strRow) + m_nCurCharPos - 1;
            SetCaretCharPos(m_nCurRow,
                            m_nCurCharPos + XTPCharByteLength(p, static_cast<LPCTSTR>(strRow) + strRow.GetLength()));
        }
        else
        {
            int nNext = GetRowFromScreenLine(m_nCurRow, 2);
            if (nNext <= nRows)
                SetCaretCharPos(nNext, 1);
        }
        break;
    case VK_UP:
        if (bCtrl)
            ScrollUp(1, TRUE);
        else if (m_nCurRow > 1)
            MoveUp(1);
        return;
    case VK_DOWN:
        if (bCtrl)
            ScrollDown(1, TRUE);
        else if (GetRowFromScreenLine(m_nCurRow, 2) > nRows)
            SetCaretCharPos(m_nCurRow, GetRowText(m_nCurRow).GetLength() + 1);
        else
            MoveDown(1);
        return;
    case VK_PRIOR:
        // PAGE UP moves a page only when the top screen line is more than a page from the first
        // line; otherwise it jumps to row 1 at the preferred column, clamped to that row's end.
        if (GetTopScreenLine() - nPage > 0)
            MoveUp(nPage);
        else
            SetCaretCharPos(1, ColumnToCharPos(1, std::min(m_nPreferredCol, LineEndColumn(1))));
        return;
    case VK_NEXT:
        // When everything from the top row to the last row fits in one page, PAGE DOWN goes
        // straight to the last row.
        if (GetVisibleRowNumber(m_nTopRow, nRows) <= nPage)
            SetCaretCharPos(nRows, ColumnToCharPos(nRows, std::min(m_nPreferredCol, LineEndColumn(nRows))));
        else
            MoveDown(nPage);
        return;
    case VK_HOME:
    {
        if (bCtrl)
        {
            SetCaretCharPos(1, 1);
            break;
        }
        // HOME alternates between the first non-blank and column 1. For example, on "    x" the
        // caret goes to position 5, and pressed again at position 5 it goes to 1.
        int nFirst = LeadingBlanks(m_pBuffer->GetLineText(m_nCurRow));
        SetCaretCharPos(m_nCurRow, m_nCurCharPos == nFirst + 1 ? 1 : nFirst + 1);
        break;
    }
    case VK_END:
    {
        // CTRL+END goes to the end of the last row.
        int nRow = bCtrl ? nRows : m_nCurRow;
        SetCaretCharPos(nRow, GetRowText(nRow).GetLength() + 1);
        break;
    }
    default:
        break;
    }
}

BOOL CXTPSyntaxEditCtrl::MoveUp(int nLines)
{
    // Steps by screen lines, so collapsed rows count once. The preferred column is read first and
    // written back at the end, so passing a short row doesn't lower it. For example, with a
    // preferred column of 20 and a row ending at column 8, the caret lands at 8, and the next
    // longer row gets column 20 again.
    int nPreferred = m_nPreferredCol;
    int nCaretLine = GetVisibleRowNumber(1, m_nCurRow);
    int nTarget = std::max(1, nCaretLine - nLines);
    int nRow = GetRowFromScreenLine(1, nTarget);
    BOOL bScrolled = FALSE;
    if (nRow < m_nTopRow)
    {
        // The top row moves with the caret, keeping its screen line.
        int nTopLine = GetTopScreenLine();
        m_nTopRow = GetRowFromScreenLine(1, std::max(1, nTopLine - (nCaretLine - nTarget)));
        bScrolled = TRUE;
    }
    m_nCurRow = nRow;
    m_nCurCol = std::min(nPreferred, LineEndColumn(nRow));
    m_nCurCharPos = ColumnToCharPos(nRow, m_nCurCol);
    m_nPreferredCol = nPreferred;
    // The view moved before EnsureVisible looks at it: it repaints now.
    if (bScrolled)
        RedrawAllRows();
    return bScrolled;
}

BOOL CXTPSyntaxEditCtrl::MoveDown(int nLines)
{
    int nPreferred = m_nPreferredCol;
    int nVisible = GetVisibleRowCount(-1);
    int nCaretLine = GetVisibleRowNumber(1, m_nCurRow);
    // The target screen line is clamped to the number of visible lines, and the row to the number
    // of rows, so moving past the end lands on the last row.
    int nTarget = std::min(nVisible, nCaretLine + nLines);
    int nRow = std::min(GetRowFromScreenLine(m_nCurRow, nTarget - nCaretLine + 1), std::max(1, GetRowCount()));
    BOOL bScrolled = FALSE;
    int nPage = std::max(1, GetRowsPerPage());
    if (GetVisibleRowNumber(m_nTopRow, nRow) > nPage)
    {
        // The top line is advanced by nLines but never past the last full page. For example, with
        // 100 visible lines and a 30-line page, the top line stops at 71.
        int nMaxTopLine = std::max(1, nVisible - nPage + 1);
        int nTopLine = std::min(nMaxTopLine, GetTopScreenLine() + nLines);
        m_nTopRow = GetRowFromScreenLine(1, nTopLine);
        bScrolled = TRUE;
    }
    m_nCurRow = nRow;
    m_nCurCol = std::min(nPreferred, LineEndColumn(nRow));
    m_nCurCharPos = ColumnToCharPos(nRow, m_nCurCol);
    m_nPreferredCol = nPreferred;
    // The view moved before EnsureVisible looks at it: it repaints now.
    if (bScrolled)
        RedrawAllRows();
    return bScrolled;
}

// Direction 2 moves forward; any other value moves backward. A word is a run of break characters
// or a run of other characters, and blanks separate runs. Rows are crossed only when the caret is
// already at a row boundary.
void CXTPSyntaxEditCtrl::MoveWord(int nDirection)
{
    if (!m_pBuffer)
        return;
    CString strRow = m_pBuffer->GetLineText(m_nCurRow);
    int nLength = strRow.GetLength();
    int nPos = std::min(m_nCurCharPos - 1, nLength);
    if (nDirection == 2)
    {
        if (nPos >= nLength)
        {
            if (m_nCurRow < GetRowCount())
                SetCaretCharPos(m_nCurRow + 1, 1);
            return;
        }
        // For example, in "foo.bar" with the caret at position 1, 'f' is not a break character, so
        // "foo" is skipped and the caret stops at position 4, on the '.'. Trailing blanks are then
        // skipped too.
        BOOL bBreak = IsBreakChar(strRow[nPos]);
        while (nPos < nLength && !IsBlank(strRow[nPos]) && IsBreakChar(strRow[nPos]) == bBreak)
            ++nPos;
        while (nPos < nLength && IsBlank(strRow[nPos]))
            ++nPos;
    }
    else
    {
        if (nPos <= 0)
        {
            if (m_nCurRow > 1)
                SetCaretCharPos(m_nCurRow - 1, m_pBuffer->GetLineTextLength(m_nCurRow - 1) + 1);
            return;
        }
        // Backward, the blanks before the caret are skipped first, then one run of the class of
        // the character before them.
        while (nPos > 0 && IsBlank(strRow[nPos - 1]))
            --nPos;
        if (nPos > 0)
        {
            BOOL bBreak = IsBreakChar(strRow[nPos - 1]);
            while (nPos > 0 && !IsBlank(strRow[nPos - 1]) && IsBreakChar(strRow[nPos - 1]) == bBreak)
                --nPos;
        }
    }
    SetCaretCharPos(m_nCurRow, nPos + 1);
}

void CXTPSyntaxEditCtrl::DeleteWord(BOOL bForward)
{
    // The selection is deleted first. The word's other end is found by running MoveWord and then
    // putting the caret back, and the range between the two ends is deleted.
    CXTPSyntaxEditUndoHistory* pHistory = m_pBuffer->GetUndoHistory();
    BOOL bDeleted = FALSE;
    if (m_bSelectionExist)
    {
        if (!DeleteSelection(TRUE))
            return;
        bDeleted = TRUE;
    }
    int nRow = m_nCurRow, nPos = m_nCurCharPos;
    MoveWord(bForward ? 2 : 1);
    int nOtherRow = m_nCurRow, nOtherPos = m_nCurCharPos;
    SetCaretCharPos(nRow, nPos);
    // When MoveWord could not move, for example at the start of the first row, nothing is deleted.
    if (nOtherRow == nRow && nOtherPos == nPos)
        return;
    // The selection deletion and the word deletion become one undo step.
    if (DeleteRange(nRow, nPos, nOtherRow, nOtherPos, 3) && bDeleted)
        pHistory->JoinLastCommand();
}

LRESULT CXTPSyntaxEditCtrl::OnKeyUp(WPARAM, LPARAM)
{
    // CTRL switches a drag between moving and copying.
    if (m_bInternalDrag)
    {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        ::SetCursor(CursorAt(point));
    }
    return Default();
}

LRESULT CXTPSyntaxEditCtrl::OnSysKeyDown(WPARAM wParam, LPARAM lParam)
{
    // ALT with navigation keys is sent to OnKeyDown, which reads VK_MENU to make the selection a
    // column block. Other ALT keys keep their default handling.
    switch (wParam)
    {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    default:
        return Default();
    }
}

LRESULT CXTPSyntaxEditCtrl::OnActivate(WPARAM wParam, LPARAM)
{
    // On deactivation m_nRedrawRow is reset before SetActive is called with the new state.
    if (LOWORD(wParam) == WA_INACTIVE)
        m_nRedrawRow = -1;
    SetActive(LOWORD(wParam) != WA_INACTIVE);
    return 0;
}

LRESULT CXTPSyntaxEditCtrl::OnShowWindow(WPARAM wParam, LPARAM)
{
    if (!wParam)
        m_nRedrawRow = -1;
    return Default();
}

BOOL CXTPSyntaxEditCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Only key messages aimed at this control are given to the auto-complete window while it is
    // shown. Messages not consumed below still reach the edit control as well.
    if (m_pAutoComplete && m_pAutoComplete->IsVisible() && pMsg->hwnd == GetSafeHwnd())
    {
        UINT message = pMsg->message;
        if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_DEADCHAR)
        {
            m_pAutoComplete->OnKeyMessage(message, pMsg->wParam, pMsg->lParam);
            // Return and the keys 32 to 47 (space, paging, arrows, insert,
            // delete...) belong to the list alone.
            if (message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || (pMsg->wParam >= 32 && pMsg->wParam <= 47)))
                return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CXTPSyntaxEditCtrl::OpenAutoComplete(const CString& strPrefix)
{
    if (!m_pAutoComplete)
        return;
    FillAutoCompleteList();
    int nLine = GetVisibleRowNumber(m_nTopRow, m_nCurRow);
    CPoint point(m_nTextLeft + (m_nCurCol - GetFirstVisibleColumn()) * GetCharWidth(), nLine * GetRowHeight());
    ClientToScreen(&point);
    m_pAutoComplete->Show(point, strPrefix);
}

LRESULT CXTPSyntaxEditCtrl::OnChar(WPARAM wParam, LPARAM)
{
    char ch = static_cast<char>(wParam);
    if (!m_pBuffer || IsMouseBusy())
        return 0;
    SendNotify(XTP_EDIT_NM_SELINIT);
    BOOL bRefused = FALSE;
    // Escape clears the selection. Backspace is ignored here because OnKeyDown already handled it.
    if (ch == 27)
    {
        ClearSelection(TRUE);
        NotifyParentUpdate(7);
    }
    else if (ch == '\b')
    {
    }
    else if (::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_MENU) >= 0)
    {
        if (ch == 12)
            DeleteRows(m_nCurRow);
    }
    else if (ch == '\t' && (::GetKeyState(VK_SHIFT) < 0 ? OutdentSelection() : IndentSelection()))
    {
    }
    else if (static_cast<unsigned char>(ch) >= 32 || ch == '\r' || ch == '\t')
    {
        bRefused = !TypeCharacter(ch);
    }
    // A character the edit refused does not open the auto-complete list.
    if (!bRefused && m_pAutoComplete && m_pAutoComplete->IsOpenTag(CString(ch)))
        OpenAutoComplete(CString());
    return 0;
}

BOOL CXTPSyntaxEditCtrl::TypeCharacter(char ch)
{
    if (!CanEditText())
        return FALSE;
    CXTPSyntaxEditUndoHistory* pHistory = m_pBuffer->GetUndoHistory();
    // The overwrite flag is saved because deleting a selection switches it off for this keystroke;
    // it is restored at the end.
    BOOL bOverwrite = m_pBuffer->GetOverwriteFlag();
    BOOL bEnter = ch == '\r';
    if (bEnter && bOverwrite)
    {
        // Rows are not split and the selection stays text: only a row added
        // at the end changes the text, and holds the engine for it.
        m_bSelectionExist = FALSE;
        ExpandCollapsedAt(m_nCurRow);
        EnterInOverwrite();
        m_pBuffer->SetOverwriteFlag(bOverwrite);
        return TRUE;
    }
    // The whole keystroke is one change for the engine: a deletion of blanks
    // or spaces before the insert is held with it.
    CXTPSyntaxEditTextEditHold hold(EditEngine());
    BOOL bDeleted = FALSE;
    if (m_bSelectionExist)
    {
        pHistory->SetGroupMode(FALSE);
        bDeleted = DeleteSelection(TRUE);
        // The character goes in beside the deleted text, not over it.
        m_pBuffer->SetOverwriteFlag(FALSE);
    }
    m_bSelectionExist = FALSE;
    if (bEnter)
    {
        ExpandCollapsedAt(m_nCurRow);
        TypeEnter(bDeleted);
    }
    else if (ch == '\t' && !m_bTabWithSpace && m_nFillColumn == 0)
    {
        TypeTab(bDeleted);
    }
    else
    {
        // A tab typed with TabWithSpace becomes spaces up to the next stop. For example, with a
        // tab size of 4 at column 6, 4 - (5 % 4) = 3 spaces reach column 9.
        CString strText = ch == '\t' ? CString(' ', GetTabSize() - ((m_nCurCol - 1) % GetTabSize())) : CString(ch);
        if (m_nFillColumn > 0 && ch == '\t' && !m_bTabWithSpace)
        {
            // The fill as text and the tab after it: the fill's spaces stand
            // before the caret and, with the tab, become one tab to the next
            // stop (they cover no stop of their own).
            strText = CString('\t', m_nFillTabs + 1);
            m_nFillTabs = m_nFillSpaces = m_nFillColumn = 0;
            SetCaretCharPos(m_nCurRow, m_pBuffer->GetLineTextLength(m_nCurRow) + 1);
        }
        else if (m_nFillColumn > 0)
        {
            strText = CString('\t', m_nFillTabs) + CString(' ', m_nFillSpaces) + strText;
            m_nFillTabs = m_nFillSpaces = m_nFillColumn = 0;
            SetCaretCharPos(m_nCurRow, m_pBuffer->GetLineTextLength(m_nCurRow) + 1);
        }
        BOOL bBreaker = std::strchr(s_szGroupBreakers, ch) != nullptr;
        // Characters typed in insert mode that are not group breakers share one undo group.
        // Breakers and characters typed in overwrite mode each start their own step.
        pHistory->SetGroupMode(!m_pBuffer->GetOverwriteFlag() && !bBreaker);
        InsertTyped(strText, FALSE, bDeleted);
    }
    m_pBuffer->SetOverwriteFlag(bOverwrite);
    return TRUE;
}

void CXTPSyntaxEditCtrl::InsertTyped(const CString& strText, BOOL bEnter, BOOL bDeletedBefore)
{
    CXTPSyntaxEditUndoHistory* pHistory = m_pBuffer->GetUndoHistory();
    int nRow = m_nCurRow, nPos = m_nCurCharPos;
    int nRowsBefore = GetRowCount();
    CXTPSyntaxEditRowCol end;
    // Inserts at the caret and joins the insert to a preceding deletion, so that both undo as one
    // step named as typing.
    BOOL bInserted = m_pBuffer->InsertText(strText, nRow, nPos, TRUE, &end);
    if (bInserted && bDeletedBefore)
    {
        pHistory->JoinLastCommand();
        pHistory->SetLastCommandText(XTP_IDS_EDIT_TYPING);
    }
    if (!bInserted)
    {
        // A failed insert after a deletion still reports the deletion as a modification.
        if (bDeletedBefore)
            NotifyModified(TRUE);
        return;
    }
    SetCaretCharPos(end.nLine, end.nCol);
    // The change in the row count lets the maximum row width be updated for any rows the text
    // added.
    UpdateMaxRowWidth(nRow, end.nLine, GetRowCount() - nRowsBefore);
    OnEditRange(nRow, nPos, end.nLine, end.nCol, 1);
    NotifyEditChanged(nRow, end.nLine, xtpEditChangeText | (bEnter ? xtpEditChangeRowsInserted : 0), nPos);
    // With a fill pending, the caret is shown at the fill's column rather than at the end of the
    // text.
    if (m_nFillColumn > 0)
        m_nCurCol = m_nFillColumn;
    EnsureVisible(m_nCurRow, m_nCurCol, TRUE, TRUE);
    UpdateScrollBars();
    UpdateWindow();
    NotifyModified(TRUE);
}

int CXTPSyntaxEditCtrl::IndentWidthFrom(int nRow) const
{
    // Walks up to the nearest row that has non-blank text and returns its indentation in columns,
    // counted from 0. For example, "\tx" with a tab size of 4 gives column 5 and a width of 4. It
    // returns 0 when no such row exists or when nRow is below 1.
    for (; nRow >= 1; --nRow)
    {
        CString strRow = m_pBuffer->GetLineText(nRow);
        int nLead = LeadingBlanks(strRow);
        if (nLead < strRow.GetLength())
            return CharPosToColumn(nRow, nLead + 1) - 1;
    }
    return 0;
}

void CXTPSyntaxEditCtrl::SetFillTo(int nTargetColumn)
{
    // From the caret (at its row's end) tabs to each tab stop within the
    // target, then spaces; spaces only with "TabWithSpace".
    int nTab = std::max(1, GetTabSize());
    int nColumn = m_nCurCol;
    m_nFillTabs = 0;
    // A tab is added only while the next tab stop stays within the target. For example, from
    // column 3 to a target of 11 with a tab size of 4, tabs reach 5 and then 9, and 2 spaces
    // follow.
    while (!m_bTabWithSpace && nColumn + nTab - (nColumn - 1) % nTab <= nTargetColumn)
    {
        nColumn += nTab - (nColumn - 1) % nTab;
        ++m_nFillTabs;
    }
    m_nFillSpaces = nTargetColumn - nColumn;
    m_nFillColumn = m_nFillTabs || m_nFillSpaces ? nTargetColumn : 0;
    if (m_nFillColumn)
        m_nCurCol = m_nFillColumn;
}

void CXTPSyntaxEditCtrl::EnterInOverwrite()
{
    int nRows = GetRowCount();
    if (m_nCurRow < nRows)
    {
        // Rows are not split: the caret goes to the next row, towards the
        // indentation as far as that row's text reaches; the rest of the
        // way is a pending fill.
        int nNext = m_nCurRow + 1;
        int nTarget = 1;
        if (m_bAutoIndent)
        {
            CString strRow = m_pBuffer->GetLineText(m_nCurRow);
            int nLead = LeadingBlanks(strRow);
            // The target is this row's own text column or, for a blank row, the indentation of the
            // rows above plus 1. Without auto-indent the target is column 1.
            nTarget = nLead < strRow.GetLength() ? CharPosToColumn(m_nCurRow, nLead + 1)
                                                  : IndentWidthFrom(m_nCurRow - 1) + 1;
        }
        int nEnd = LineEndColumn(nNext);
        m_nFillTabs = m_nFillSpaces = m_nFillColumn = 0;
        SetCaretCharPos(nNext, ColumnToCharPos(nNext, SnapColumn(nNext, std::min(nTarget, nEnd))));
        // The caret reaches the next row's end, and the remaining distance to the target becomes a
        // pending fill.
        if (nTarget > nEnd)
            SetFillTo(nTarget);
        EnsureVisible(m_nCurRow, m_nCurCol, FALSE, TRUE);
        return;
    }
    // On the last row, a new row is added only when the caret stands at or beyond the row's end;
    // otherwise Enter does nothing there. Overwrite is switched off for the insert, and the caller
    // restores it.
    if (m_nCurCharPos > m_pBuffer->GetLineTextLength(m_nCurRow))
    {
        CXTPSyntaxEditTextEditHold hold(EditEngine());
        m_pBuffer->SetOverwriteFlag(FALSE);
        m_pBuffer->GetUndoHistory()->SetGroupMode(FALSE);
        InsertTyped(m_pBuffer->GetEOLText(), TRUE, FALSE);
    }
}

void CXTPSyntaxEditCtrl::TypeEnter(BOOL bDeletedBefore)
{
    CXTPSyntaxEditUndoHistory* pHistory = m_pBuffer->GetUndoHistory();
    pHistory->SetGroupMode(FALSE);
    CString strText = m_pBuffer->GetEOLText();
    if (!m_bAutoIndent)
    {
        InsertTyped(strText, TRUE, bDeletedBefore);
        return;
    }
    CString strRow = m_pBuffer->GetLineText(m_nCurRow);
    int nLead = LeadingBlanks(strRow);
    BOOL bRowBlank = nLead == strRow.GetLength();
    int nBefore = std::min(m_nCurCharPos - 1, strRow.GetLength());
    // The caret counts as standing within the indentation when only blanks precede it.
    BOOL bOnlyBlanksBefore = nBefore <= nLead;
    int nWidth = CharPosToColumn(m_nCurRow, nLead + 1) - 1;
    BOOL bDeleted = bDeletedBefore;
    if (bOnlyBlanksBefore || bRowBlank)
    {
        // Within the indentation, the width comes from the rows above for a blank row, or from
        // this row itself otherwise.
        nWidth = IndentWidthFrom(m_nCurRow - (bRowBlank ? 1 : 0));
        if (!bRowBlank && nBefore > 0)
        {
            // The blanks before the caret go: the text after them moves down
            // with its new indentation.
            int nRow = m_nCurRow;
            if (m_pBuffer->DeleteText(nRow, 1, nRow, nBefore + 1, TRUE))
            {
                if (bDeleted)
                    pHistory->JoinLastCommand();
                bDeleted = TRUE;
                OnEditRange(nRow, 1, nRow, nBefore + 1, 2);
                NotifyEditChanged(nRow, nRow, xtpEditChangeText);
                SetCaretCharPos(nRow, 1);
                strRow = m_pBuffer->GetLineText(nRow);
            }
        }
    }
    int nTab = GetTabSize();
    // For example, a width of 6 with a tab size of 4 gives 1 tab and 2 spaces, or 6 spaces with
    // TabWithSpace.
    int nTabs = m_bTabWithSpace ? 0 : nWidth / nTab;
    int nSpaces = nWidth - nTabs * nTab;
    BOOL bTextAfter = !bRowBlank && m_nCurCharPos - 1 < strRow.GetLength();
    // Text after the caret moves to the new row behind its indentation, so the indentation is
    // typed with the line break.
    if (bTextAfter)
    {
        strText += CString('\t', nTabs) + CString(' ', nSpaces);
        InsertTyped(strText, TRUE, bDeleted);
        return;
    }
    InsertTyped(strText, TRUE, bDeleted);
    if (nWidth > 0)
    {
        // The new row stays empty; the indentation waits as a fill.
        m_nFillTabs = nTabs;
        m_nFillSpaces = nSpaces;
        m_nFillColumn = nWidth + 1;
        m_nCurCol = m_nFillColumn;
        EnsureVisible(m_nCurRow, m_nCurCol, TRUE, TRUE);
    }
}

// Turns spaces directly before the caret into tabs. With no such spaces, or with the caret beyond
// the row's end, it types a plain tab.
void CXTPSyntaxEditCtrl::TypeTab(BOOL bDeletedBefore)
{
    CXTPSyntaxEditUndoHistory* pHistory = m_pBuffer->GetUndoHistory();
    pHistory->SetGroupMode(FALSE);
    CString strRow = m_pBuffer->GetLineText(m_nCurRow);
    int nBefore = std::min(m_nCurCharPos - 1, strRow.GetLength());
    int nSpaceStart = nBefore;
    while (nSpaceStart > 0 && strRow[nSpaceStart - 1] == ' ')
        --nSpaceStart;
    if (nSpaceStart == nBefore || nBefore < m_nCurCharPos - 1)
    {
        InsertTyped("\t", FALSE, bDeletedBefore);
        return;
    }
    // The spaces before the caret become tabs, one per tab stop they cover,
    // then the typed tab: one step with the deletion.
    int nRow = m_nCurRow;
    int nStartCol = CharPosToColumn(nRow, nSpaceStart + 1);
    int nEndCol = CharPosToColumn(nRow, nBefore + 1);
    int nTab = GetTabSize();
    int nStops = 0;
    // Counts the tab stops inside the run of spaces. For example, "ab" followed by 3 spaces with a
    // tab size of 4 spans columns 3 to 6, and only column 5 is a stop. The 3 spaces are deleted
    // and 2 tabs are typed, which ends at column 9, as a plain tab would.
    for (int nCol = nStartCol + 1; nCol <= nEndCol; ++nCol)
    {
        if ((nCol - 1) % nTab == 0)
            ++nStops;
    }
    if (!m_pBuffer->DeleteText(nRow, nSpaceStart + 1, nRow, nBefore + 1, TRUE))
    {
        InsertTyped("\t", FALSE, bDeletedBefore);
        return;
    }
    if (bDeletedBefore)
        pHistory->JoinLastCommand();
    pHistory->SetLastCommandText(XTP_IDS_EDIT_FORMAT);
    OnEditRange(nRow, nSpaceStart + 1, nRow, nBefore + 1, 2);
    SetCaretCharPos(nRow, nSpaceStart + 1);
    // The insert is joined to the deletion, and through it to any earlier one, so the whole
    // keystroke undoes as one step.
    InsertTyped(CString('\t', nStops + 1), FALSE, TRUE);
}
