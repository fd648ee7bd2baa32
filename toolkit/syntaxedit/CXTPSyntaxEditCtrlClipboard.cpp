// The edit control's commands on the selection as a whole: the clipboard,
// moving or copying the selection to a drop point, case, indentation and
// whole-row deletion.
#include "CXTPSyntaxEditCtrl.h"

#include "CMemFile.h"
#include "CWaitCursor.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "XTPSyntaxEditResourceIds.h"

#include <algorithm>
#include <cstring>

namespace
{
const char s_szColumnFormat[] = "MSDEVColumnSelect";

UINT ColumnSelectFormat() { return ::RegisterClipboardFormatA(s_szColumnFormat); }

// A movable block holding the bytes; null when memory cannot be had.
HGLOBAL AllocBytes(const void* pData, SIZE_T nBytes, SIZE_T nTotal, UINT nFlags = GMEM_MOVEABLE)
{
    HGLOBAL hMem = ::GlobalAlloc(nFlags | GMEM_ZEROINIT, nTotal);
    if (!hMem)
        return nullptr;
    void* p = ::GlobalLock(hMem);
    if (!p)
    {
        ::GlobalFree(hMem);
        return nullptr;
    }
    std::memcpy(p, pData, nBytes);
    ::GlobalUnlock(hMem);
    return hMem;
}

// The text as UTF-16 in a zero-terminated movable block.
HGLOBAL AllocWide(const CString& strText, UINT nCodePage, UINT nFlags)
{
    int nChars = ::MultiByteToWideChar(nCodePage, 0, strText, strText.GetLength(), nullptr, 0);
    if (nChars < 0)
        return nullptr;
    HGLOBAL hMem = ::GlobalAlloc(nFlags | GMEM_ZEROINIT, (static_cast<SIZE_T>(nChars) + 1) * sizeof(WCHAR));
    if (!hMem)
        return nullptr;
    auto* pWide = static_cast<WCHAR*>(::GlobalLock(hMem));
    if (!pWide)
    {
        ::GlobalFree(hMem);
        return nullptr;
    }
    if (nChars > 0)
        ::MultiByteToWideChar(nCodePage, 0, strText, strText.GetLength(), pWide, nChars);
    pWide[nChars] = 0;
    ::GlobalUnlock(hMem);
    return hMem;
}

// Hands the block to the clipboard; the block stays ours (and is freed)
// when the clipboard did not take it.
void PutOnClipboard(UINT nFormat, HGLOBAL hMem)
{
    if (hMem && !::SetClipboardData(nFormat, hMem))
        ::GlobalFree(hMem);
}

// The text of a clipboard block, read no further than the block's size:
// another program's text need not end in a zero.
BOOL ReadClipboardText(CString& strText)
{
    HANDLE hData = ::GetClipboardData(CF_TEXT);
    if (!hData)
        return FALSE;
    SIZE_T nSize = ::GlobalSize(hData);
    auto* p = static_cast<const char*>(::GlobalLock(hData));
    if (!p)
        return FALSE;
    size_t nLength = 0;
    while (nLength < nSize && p[nLength] != '\0')
        ++nLength;
    strText = CString(p, static_cast<int>(nLength));
    ::GlobalUnlock(hData);
    return TRUE;
}

BOOL HasColumnMarker()
{
    HANDLE hData = ::GetClipboardData(ColumnSelectFormat());
    return hData && ::GlobalSize(hData) > 0;
}
} // namespace

BOOL CXTPSyntaxEditCtrl::Copy()
{
    if (!m_bSelectionExist)
        return FALSE;
    CWaitCursor wait;
    CString strText;
    if (!GetSelectionText(strText, TRUE))
        return FALSE;
    // Every block is made before the clipboard is emptied, so that a
    // failure keeps what the clipboard held.
    const UINT nFlags = GMEM_MOVEABLE | GMEM_DDESHARE;
    HGLOBAL hText = AllocBytes(strText.GetString(), static_cast<SIZE_T>(strText.GetLength()),
                               static_cast<SIZE_T>(strText.GetLength()) + 1, nFlags);
    HGLOBAL hWide = AllocWide(strText, m_pBuffer->GetCodePage(), nFlags);
    const BYTE byColumn = 1;
    HGLOBAL hColumn = m_bColumnSelect ? AllocBytes(&byColumn, 1, 1, nFlags) : nullptr;
    BOOL bReady = hText && hWide && (hColumn || !m_bColumnSelect);
    if (!bReady || !::OpenClipboard(GetSafeHwnd()))
    {
        for (HGLOBAL h : {hText, hWide, hColumn})
        {
            if (h)
                ::GlobalFree(h);
        }
        return FALSE;
    }
    ::EmptyClipboard();
    PutOnClipboard(CF_TEXT, hText);
    PutOnClipboard(CF_UNICODETEXT, hWide);
    if (hColumn)
        PutOnClipboard(ColumnSelectFormat(), hColumn);
    ::CloseClipboard();
    return TRUE;
}

BOOL CXTPSyntaxEditCtrl::Cut()
{
    if (!m_bSelectionExist)
        return FALSE;
    if (!Copy())
        return FALSE;
    return DeleteSelection(TRUE);
}

// Reads the clipboard into a block insert or a plain string insert at the caret, replacing the
// selection when one exists. Returns FALSE when there is no buffer, the clipboard cannot be
// opened, it holds no text or the text is empty, or the insert is refused.
BOOL CXTPSyntaxEditCtrl::Paste()
{
    if (!m_pBuffer)
        return FALSE;
    CWaitCursor wait;
    if (!::OpenClipboard(GetSafeHwnd()))
        return FALSE;
    // The marker is read while the clipboard is open. It decides how the text goes in: a marked
    // text goes in as a rectangle, any other text as running text.
    BOOL bColumn = HasColumnMarker();
    CString strText;
    BOOL bHasText = ReadClipboardText(strText);
    ::CloseClipboard();
    if (!bHasText || strText.IsEmpty())
        return FALSE;

    // Spaces-for-tabs and overwrite are switched off for the insert, so the pasted text goes in as
    // it is and pushes existing text aside. Both are restored before the result is checked, so a
    // refused insert leaves them as they were.
    BOOL bTabWithSpace = m_bTabWithSpace;
    BOOL bOverwrite = m_pBuffer->GetOverwriteFlag();
    m_bTabWithSpace = FALSE;
    m_pBuffer->SetOverwriteFlag(FALSE);
    BOOL bInserted = bColumn ? InsertBlock(strText, m_nCurRow, m_nCurCharPos, m_bSelectionExist, TRUE)
                             : InsertString(strText, m_nCurRow, m_nCurCharPos, m_bSelectionExist, TRUE) != 0;
    m_bTabWithSpace = bTabWithSpace;
    m_pBuffer->SetOverwriteFlag(bOverwrite);
    // A refused insert names no step and reports nothing: the user's last
    // step keeps its name and the document its state.
    if (!bInserted)
        return FALSE;
    // The step is named only after the insert worked, so undo lists the paste under its own name.
    m_pBuffer->GetUndoHistory()->SetLastCommandText(XTP_IDS_EDIT_PASTE);
    m_nRedrawRow = -1;
    if (GetSafeHwnd())
    {
        EnsureVisible(m_nCurRow, m_nCurCol, TRUE, TRUE);
        Invalidate(FALSE);
    }
    // Only the block path notifies here, since InsertBlock itself never calls NotifyModified.
    if (bColumn)
        NotifyModified(TRUE);
    return TRUE;
}

// Puts a rectangle of text at nRow and nCharPos, deleting the selection first when asked. Returns
// FALSE when the text cannot be edited, the deletion fails, the text is null or empty, or the
// buffer refuses the block.
BOOL CXTPSyntaxEditCtrl::InsertBlock(LPCTSTR lpszText, int nRow, int nCharPos, BOOL bDeleteSelection, BOOL bUpdate)
{
    if (!m_pBuffer || !CanEditText())
        return FALSE;
    // The row and position are raised to at least 1, and the insert point is then read back from
    // the caret. A deletion that follows can move it.
    SetCaretCharPos(std::max(1, nRow), std::max(1, nCharPos));
    BOOL bDeleted = FALSE;
    if (bDeleteSelection && m_bSelectionExist)
    {
        if (!DeleteSelection(bUpdate))
            return FALSE;
        bDeleted = TRUE;
    }
    if (!lpszText || !*lpszText)
        return FALSE;
    CXTPSyntaxEditTextEditHold hold(EditEngine());
    int nRowsBefore = GetRowCount();
    // These are read after the deletion, because deleting the selection moves the caret.
    int nInsertRow = m_nCurRow;
    int nInsertPos = m_nCurCharPos;
    CXTPSyntaxEditRowCol end;
    TextPieces pieces;
    if (!m_pBuffer->InsertTextBlock(lpszText, nInsertRow, nInsertPos, TRUE, &end, &pieces))
        return FALSE;
    // Joining the deletion to the insert makes undo restore both as one step.
    if (bDeleted)
        m_pBuffer->GetUndoHistory()->JoinLastCommand();
    SetCaretCharPos(nInsertRow, nInsertPos);
    // The rows the block appended at the end are the change in row count. For example, a three-row
    // block put on row 9 of a 10-row text fills rows 9 to 11 and adds 1.
    int nRowsAdded = GetRowCount() - nRowsBefore;
    int nLastRow = std::max(nInsertRow, end.nLine);
    UpdateMaxRowWidth(nInsertRow, nLastRow, nRowsAdded);
    UpdateScrollBars();
    OnEditPieces(pieces);
    // Every row the rectangle touched is reported, and rows it added at the
    // end of the text, so that marks and other views follow.
    // No row moves (rows added at the end carry no marks): flag 4 only.
    NotifyEditChanged(nInsertRow, nLastRow, xtpEditChangeText);
    if (bUpdate && GetSafeHwnd())
    {
        m_nRedrawRow = -1;
        EnsureVisible(m_nCurRow, m_nCurCol, TRUE, FALSE);
        UpdateWindow();
    }
    return TRUE;
}

// Stores the drop point, as a screen row and column, for DropSelection to use.
void CXTPSyntaxEditCtrl::SetDropPosition(int nRow, int nColumn)
{
    m_nDropRow = nRow;
    m_nDropCol = nColumn;
}

// Moves (bCopy FALSE) or copies the selection to the point stored by SetDropPosition. The new text
// then becomes the selection, and the two halves of a move form one undo step.
BOOL CXTPSyntaxEditCtrl::DropSelection(BOOL bCopy)
{
    CXTPSyntaxEditRowCol start, end;
    // A drop inside the selection itself is refused.
    if (!m_pBuffer || !GetSelection(start, end) || IsInSelection(m_nDropRow, m_nDropCol))
        return FALSE;
    if (m_nDropRow < 1 || m_nDropCol < 1)
        return FALSE;
    BOOL bColumn = m_bColumnSelect;
    CString strText;
    if (!GetSelectionText(strText))
        return FALSE;
    // The drop row is held to the last row, while the column is taken as given.
    int nDropRow = std::min(m_nDropRow, GetRowCount());
    int nDropCol = m_nDropCol;
    // The width is taken before the swap below, so it is the same whichever way the block was
    // dragged.
    int nWidth = std::abs(end.nCol - start.nCol);
    // A column block dragged from right to left has its columns put back in order, so start.nCol
    // is its left edge.
    if (bColumn && start.nCol > end.nCol)
        std::swap(start.nCol, end.nCol);

    // Ask before any change; a refusal changes nothing at all.
    if (!CanEditText())
        return FALSE;
    if (!bCopy)
    {
        // The source is deleted first, so the drop point must then be corrected for the text that
        // went away.
        if (!DeleteSelection(FALSE))
            return FALSE;
        if (bColumn)
        {
            // A column block removes the same columns from each of its rows
            // and no rows: a drop on one of its rows right of it moves left
            // by the block's width.
            if (nDropRow >= start.nLine && nDropRow <= end.nLine && nDropCol >= end.nCol)
                nDropCol -= nWidth;
        }
        else if (nDropRow == end.nLine && nDropCol >= end.nCol)
        {
            // In running text, a drop on the last row, right of the end, joins onto the start row.
            // For example, with selection (3,5)-(5,10), a drop at (5,14) becomes (3,9).
            nDropRow = start.nLine;
            nDropCol = start.nCol + (nDropCol - end.nCol);
        }
        else if (nDropRow > end.nLine)
        {
            // A drop below the selection moves up by the rows the deletion removed. With rows 3 to
            // 5 selected, a drop on row 8 lands on row 6.
            nDropRow -= end.nLine - start.nLine;
        }
    }
    CXTPSyntaxEditTextEditHold hold(EditEngine());
    BOOL bTabWithSpace = m_bTabWithSpace;
    m_bTabWithSpace = FALSE;
    int nRowsBefore = GetRowCount();
    // The drop column becomes a character position only after the deletion, since the deletion can
    // change the row's text.
    int nDropPos = ColumnToCharPos(nDropRow, nDropCol);
    CXTPSyntaxEditRowCol insertEnd;
    TextPieces pieces;
    BOOL bInserted = bColumn ? m_pBuffer->InsertTextBlock(strText, nDropRow, nDropPos, TRUE, &insertEnd, &pieces)
                             : m_pBuffer->InsertText(strText, nDropRow, nDropPos, TRUE, &insertEnd);
    m_bTabWithSpace = bTabWithSpace;
    CXTPSyntaxEditUndoHistory* pHistory = m_pBuffer->GetUndoHistory();
    if (!bInserted)
        return FALSE;
    // A move joins its insert to the earlier deletion, so one undo brings the text back.
    if (!bCopy)
        pHistory->JoinLastCommand();
    pHistory->SetLastCommandText(bCopy ? XTP_IDS_EDIT_COPY : XTP_IDS_EDIT_MOVE);

    // The reported rows cover the drop rows, and for a move the source rows as well.
    int nFirstRow = bCopy ? nDropRow : std::min(nDropRow, start.nLine);
    int nLastRow = std::max(insertEnd.nLine, bCopy ? insertEnd.nLine : end.nLine);
    if (bColumn)
    {
        // The dropped rectangle is selected with the same height and width at the drop column. For
        // example, rows 3 to 5 with width 4, dropped at row 7, column 10, become (7,10)-(9,14).
        int nRows = end.nLine - start.nLine;
        int nDropColumn = CharPosToColumn(nDropRow, nDropPos);
        m_nSelStartRow = nDropRow;
        m_nSelStartCol = nDropColumn;
        m_nSelEndRow = nDropRow + nRows;
        m_nSelEndCol = nDropColumn + nWidth;
        m_bSelectionExist = TRUE;
        m_bColumnSelect = TRUE;
        SetCaretCharPos(nDropRow, nDropPos);
    }
    else
    {
        // Running text is selected from the drop point to the insert's end, and the caret is left
        // at that end.
        m_nSelStartRow = nDropRow;
        m_nSelStartCol = CharPosToColumn(nDropRow, nDropPos);
        m_nSelEndRow = insertEnd.nLine;
        m_nSelEndCol = CharPosToColumn(insertEnd.nLine, insertEnd.nCol);
        m_bSelectionExist = TRUE;
        SetCaretCharPos(insertEnd.nLine, insertEnd.nCol);
    }
    // The change in row count counts only the rows the insert added, since a move's deletion was
    // counted before nRowsBefore was read.
    UpdateMaxRowWidth(nFirstRow, nLastRow, GetRowCount() - nRowsBefore);
    RecalcLeftMargin();
    m_nRedrawRow = -1;
    if (GetSafeHwnd())
        EnsureVisible(m_nCurRow, m_nCurCol, TRUE, FALSE);
    NotifyModified(TRUE);
    // The engine hears of the insert alone: a move's deletion was reported
    // by the deletion.
    if (!bColumn)
        pieces.emplace_back(CXTPSyntaxEditRowCol(nDropRow, nDropPos), insertEnd);
    OnEditPieces(pieces);
    if (GetSafeHwnd())
        UpdateWindow();
    // The marks move by the rows the insert really added (the deletion
    // already moved them), not by the span of the report.
    if (!bColumn && insertEnd.nLine > nDropRow)
        m_pBuffer->GetLineMarksManager()->AdjustRows(nDropRow + 1, insertEnd.nLine + 1, xtpEditLMA_RowsInserted);
    NotifyEditChanged(nFirstRow, nLastRow, xtpEditChangeRowsInserted | xtpEditChangeText, 0, FALSE);
    return TRUE;
}

// Makes the selected text upper or lower case as one undo step. Returns TRUE even when no
// character changed, and FALSE only without a buffer, a selection or leave to edit.
BOOL CXTPSyntaxEditCtrl::ChangeCase(BOOL bUpper)
{
    CXTPSyntaxEditRowCol start, end;
    if (!m_pBuffer || !GetSelection(start, end))
        return FALSE;
    if (!CanEditText())
        return FALSE;
    if (m_bColumnSelect && start.nCol > end.nCol)
        std::swap(start.nCol, end.nCol);
    CXTPSyntaxEditTextEditHold hold(EditEngine());
    CXTPSyntaxEditUndoHistory* pHistory = m_pBuffer->GetUndoHistory();
    // Grouping is switched off and then on, so the row changes that follow are recorded with
    // grouping on. It is switched off again after the loop.
    pHistory->SetGroupMode(FALSE);
    pHistory->SetGroupMode(TRUE);
    BOOL bChanged = FALSE;
    for (int nRow = start.nLine; nRow <= end.nLine; ++nRow)
    {
        // Running text takes the start column on the first row, everything up to the largest int
        // on middle rows and up to the end column on the last row. A column block takes the same
        // two columns on every row.
        int nFrom = (nRow == start.nLine || m_bColumnSelect) ? start.nCol : 0;
        int nTo = (nRow == end.nLine || m_bColumnSelect) ? end.nCol : 0x7FFFFFFF;
        // A change on any row counts, so a selection that is already in the right case reports
        // nothing and gets no name in undo.
        bChanged |= m_pBuffer->ChangeCase(nRow, nFrom, nTo, bUpper, TRUE);
    }
    pHistory->SetGroupMode(FALSE);
    if (bChanged)
    {
        pHistory->SetLastCommandText(XTP_IDS_EDIT_CHANGE_CASE);
        // The text was written over in place: to the engine a deletion and an
        // insert of the same range, which moves no block.
        int nFromPos = m_pBuffer->ColumnToOffset(start.nLine, start.nCol) + 1;
        int nToPos = m_pBuffer->ColumnToOffset(end.nLine, end.nCol) + 1;
        OnEditRange(start.nLine, nFromPos, end.nLine, nToPos, 2);
        OnEditRange(start.nLine, nFromPos, end.nLine, nToPos, 1);
        NotifyEditChanged(start.nLine, end.nLine, xtpEditChangeText);
        NotifyModified(TRUE);
    }
    // The screen cache is cut from the first row on, whether or not text changed.
    CutScreenCache(start.nLine);
    m_nRedrawRow = -1;
    if (GetSafeHwnd())
        Invalidate(FALSE);
    return TRUE;
}

// Finds the rows that an indent or outdent covers and always returns TRUE. A selection ending at
// column 1 of a later row leaves that row out, so (3,5)-(6,1) gives rows 3 to 5.
BOOL CXTPSyntaxEditCtrl::GetIndentRows(int& nFirstRow, int& nLastRow) const
{
    nFirstRow = std::min(m_nSelStartRow, m_nSelEndRow);
    nLastRow = std::max(m_nSelStartRow, m_nSelEndRow);
    // The end column belongs to whichever end is lower, which for a selection made upwards is the
    // start. On one row the larger column is used.
    int nLastCol = m_nSelStartRow > m_nSelEndRow ? m_nSelStartCol : m_nSelEndCol;
    if (m_nSelStartRow == m_nSelEndRow)
        nLastCol = std::max(m_nSelStartCol, m_nSelEndCol);
    if (nLastRow > nFirstRow && nLastCol <= 1)
        --nLastRow;
    return TRUE;
}

// Turns a downward selection into whole rows from nFirstRow to nLastRow and puts the caret at its
// end.
void CXTPSyntaxEditCtrl::WidenToRows(int nFirstRow, int nLastRow)
{
    // Only a selection that runs downwards becomes whole rows.
    if (m_nSelEndRow < m_nSelStartRow)
        return;
    m_nSelStartRow = nFirstRow;
    m_nSelStartCol = 1;
    // When rows follow, the selection ends at column 1 of the next row, so rows 3 to 5 of 10
    // become (3,1)-(6,1). On the last row it ends at the row's end.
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
    // The caret moves to the selection's end, and the preferred column is set so that up and down
    // keep it.
    m_nCurRow = m_nSelEndRow;
    m_nCurCol = m_nSelEndCol;
    m_nPreferredCol = m_nCurCol;
    m_nCurCharPos = ColumnToCharPos(m_nCurRow, m_nCurCol);
}

// This is the tail that indent and outdent share: repaint, a modified notice only when text
// changed, scrolling the caret into view and a parent update.
void CXTPSyntaxEditCtrl::FinishBlockCommand(BOOL bChanged)
{
    m_nRedrawRow = -1;
    if (bChanged)
        NotifyModified(TRUE);
    if (GetSafeHwnd())
    {
        EnsureVisible(m_nCurRow, m_nCurCol, TRUE, FALSE);
        UpdateWindow();
    }
    NotifyParentUpdate(7);
}

// Shifts the rows of a selection right by one indent. With no selection, or a one-row selection
// that is not on the last row, it only moves the caret in overwrite mode. Returns FALSE when
// nothing was done.
BOOL CXTPSyntaxEditCtrl::IndentSelection()
{
    if (!m_pBuffer)
        return FALSE;
    BOOL bOverwrite = m_pBuffer->GetOverwriteFlag();
    // A one-row selection on the last row takes the row path below.
    BOOL bOneRow = !m_bSelectionExist || (m_nSelStartRow == m_nSelEndRow && m_nSelStartRow != GetRowCount());
    if (bOneRow)
    {
        if (!bOverwrite)
            return FALSE;
        if (m_nCurCol >= LineEndColumn(m_nCurRow))
            return FALSE;
        ClearSelection(TRUE);
        int nTab = GetTabSize();
        // The caret goes to the next tab stop. With a tab size of 4, columns 5 and 6 both go to 9,
        // and column 1 goes to 5. It stops at the row's end and is snapped to a valid column.
        int nNext = ((m_nCurCol - 1) / nTab + 1) * nTab + 1;
        m_nCurCol = SnapColumn(m_nCurRow, std::min(nNext, LineEndColumn(m_nCurRow)));
        m_nCurCharPos = ColumnToCharPos(m_nCurRow, m_nCurCol);
        m_nPreferredCol = m_nCurCol;
        if (GetSafeHwnd())
            EnsureVisible(m_nCurRow, m_nCurCol, FALSE, TRUE);
        return TRUE;
    }
    int nFirstRow = 0, nLastRow = 0;
    GetIndentRows(nFirstRow, nLastRow);
    if (!CanEditText())
        return FALSE;
    BOOL bChanged = FALSE;
    // In overwrite mode no text changes, and the rows are only selected.
    if (!bOverwrite)
    {
        // The indent is a tab's width of spaces when spaces replace tabs, otherwise one tab
        // character.
        CString strIndent = m_bTabWithSpace ? CString(' ', GetTabSize()) : CString('\t', 1);
        CXTPSyntaxEditUndoHistory* pHistory = m_pBuffer->GetUndoHistory();
        pHistory->SetGroupMode(FALSE);
        CXTPSyntaxEditTextEditHold hold(EditEngine());
        for (int nRow = nFirstRow; nRow <= nLastRow; ++nRow)
        {
            // A row that refuses the insert is skipped. The first row that takes it opens the undo
            // step, and each later row is joined to it.
            if (!m_pBuffer->InsertText(strIndent, nRow, 1, TRUE))
                continue;
            if (bChanged)
                pHistory->JoinLastCommand();
            bChanged = TRUE;
            OnEditRange(nRow, 1, nRow, strIndent.GetLength() + 1, 1);
        }
        if (bChanged)
        {
            pHistory->SetLastCommandText(XTP_IDS_EDIT_INDENTATION);
            UpdateMaxRowWidth(nFirstRow, nLastRow, 0);
            NotifyEditChanged(nFirstRow, nLastRow, xtpEditChangeText);
        }
    }
    WidenToRows(nFirstRow, nLastRow);
    FinishBlockCommand(bChanged);
    return TRUE;
}

// Shifts the selected rows left by one tab or up to a tab's width of spaces. With no selection, or
// a one-row selection, it only moves the caret back to a tab stop.
BOOL CXTPSyntaxEditCtrl::OutdentSelection()
{
    if (!m_pBuffer)
        return FALSE;
    int nTab = GetTabSize();
    if (!m_bSelectionExist || m_nSelStartRow == m_nSelEndRow)
    {
        ClearSelection(TRUE);
        // The caret goes to the previous tab stop. With a tab size of 4, column 9 goes to 5 and
        // column 7 goes to 5. Column 1 would give -3 and is held at 1.
        int nStop = (m_nCurCol - 1) % nTab == 0 ? m_nCurCol - nTab : ((m_nCurCol - 1) / nTab) * nTab + 1;
        m_nCurCol = SnapColumn(m_nCurRow, std::max(1, nStop));
        m_nCurCharPos = ColumnToCharPos(m_nCurRow, m_nCurCol);
        m_nPreferredCol = m_nCurCol;
        if (GetSafeHwnd())
            EnsureVisible(m_nCurRow, m_nCurCol, FALSE, TRUE);
        return TRUE;
    }
    int nFirstRow = 0, nLastRow = 0;
    GetIndentRows(nFirstRow, nLastRow);
    if (!CanEditText())
        return FALSE;
    BOOL bChanged = FALSE;
    CXTPSyntaxEditUndoHistory* pHistory = m_pBuffer->GetUndoHistory();
    pHistory->SetGroupMode(FALSE);
    CXTPSyntaxEditTextEditHold hold(EditEngine());
    for (int nRow = nFirstRow; nRow <= nLastRow; ++nRow)
    {
        CString strRow = m_pBuffer->GetLineText(nRow);
        int nCount = 0;
        // A leading tab comes off alone. Otherwise up to a tab's width of leading spaces come off,
        // so "  x" loses 2 spaces and "      x" loses 4.
        if (!strRow.IsEmpty() && strRow[0] == '\t')
            nCount = 1;
        else
        {
            while (nCount < nTab && nCount < strRow.GetLength() && strRow[nCount] == ' ')
                ++nCount;
        }
        if (nCount == 0)
            continue;
        // The first nCount characters of the row are deleted. A row that refuses is skipped.
        if (!m_pBuffer->DeleteText(nRow, 1, nRow, nCount + 1, TRUE))
            continue;
        if (bChanged)
            pHistory->JoinLastCommand();
        bChanged = TRUE;
        OnEditRange(nRow, 1, nRow, nCount + 1, 2);
    }
    if (bChanged)
    {
        pHistory->SetLastCommandText(XTP_IDS_EDIT_DECINDENT);
        UpdateMaxRowWidth(nFirstRow, nLastRow, 0);
        NotifyEditChanged(nFirstRow, nLastRow, xtpEditChangeText);
    }
    WidenToRows(nFirstRow, nLastRow);
    FinishBlockCommand(bChanged);
    return TRUE;
}

// Deletes whole rows: the selected rows, or nRow when nothing is selected. Returns FALSE when a
// row is out of range.
BOOL CXTPSyntaxEditCtrl::DeleteRows(int nRow)
{
    if (!m_pBuffer)
        return FALSE;
    int nRows = GetRowCount();
    int nFirst = nRow, nLast = nRow;
    if (m_bSelectionExist)
    {
        nFirst = std::min(m_nSelStartRow, m_nSelEndRow);
        nLast = std::max(m_nSelStartRow, m_nSelEndRow);
    }
    if (nFirst < 1 || nLast > nRows)
        return FALSE;
    // An empty last row with no selection has nothing to remove.
    if (!m_bSelectionExist && nFirst == nRows && m_pBuffer->GetLineTextLength(nFirst) == 0)
        return FALSE;
    ClearSelection(TRUE);
    // The deletion runs to column 1 of the next row, so the last row's line break goes too.
    if (nLast < nRows)
        return DeleteRange(nFirst, 1, nLast + 1, 1, 3);
    // No row after the last: the text goes up to the end of the last row.
    return DeleteRange(nFirst, 1, nLast, m_pBuffer->GetLineTextLength(nLast) + 1, 3);
}
