// The edit control's collapsed blocks and line marks: screen lines over the
// rows hidden by "Collapsed" marks, collapsing and expanding the schema's
// blocks, bookmarks and breakpoints, and the text of a block's tooltip.
#include "CXTPSyntaxEditCtrl.h"

#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "CXTPSyntaxEditScreenSchema.h"
#include "CWaitCursor.h"

#include <algorithm>

namespace
{
// The record of a "Collapsed" mark's value; null when it has none.
CXTPSyntaxEditCollapsedBlock* RecordOf(const CXTPSyntaxEditLineMarkValue& value)
{
    // The value's pointer is taken as the record of a "Collapsed" mark, so this is only meaningful
    // for marks of that type.
    return static_cast<CXTPSyntaxEditCollapsedBlock*>(value.GetPtr());
}

// The rows a collapsed block hides are its end row minus its start row, never below 0, and 0
// without a record. A block from row 10 to row 15 hides 5.
int HiddenRows(const CXTPSyntaxEditLineMark& mark)
{
    CXTPSyntaxEditCollapsedBlock* pRecord = RecordOf(mark.value);
    return pRecord ? std::max(0, pRecord->block.nEndRow - pRecord->block.nStartRow) : 0;
}
} // namespace

// The marks come from the buffer, so this is null when there is no buffer, and every caller checks
// for that.
CXTPSyntaxEditLineMarksManager* CXTPSyntaxEditCtrl::GetMarks() const
{
    return m_pBuffer ? m_pBuffer->GetLineMarksManager() : nullptr;
}

// Returns the index of the first "Collapsed" mark at or after the row, with the row raised to at
// least 1, packed as a POSITION. It is null when the index is not above 0.
POSITION CXTPSyntaxEditCtrl::CollapsedMarkPosition(int nRow) const
{
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    if (!pMarks)
        return nullptr;
    int nFound = std::max(1, nRow);
    int nIndex = pMarks->FindNextMark(nFound, xtpEditLMT_Collapsed);
    return nIndex > 0 ? reinterpret_cast<POSITION>(static_cast<UINT_PTR>(nIndex)) : nullptr;
}

// Lists the collapsed blocks that are not inside another, in row order, each with the rows hidden
// before it. The list is rebuilt only when the marks' version or the row count has changed since
// the last build.
const std::vector<CXTPSyntaxEditCtrl::HiddenBlock>& CXTPSyntaxEditCtrl::GetHiddenIndex() const
{
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    int nRows = GetRowCount();
    if (!pMarks)
    {
        m_hiddenIndex.clear();
        return m_hiddenIndex;
    }
    if (pMarks->GetVersion() == m_nHiddenIndexVersion && nRows == m_nHiddenIndexRows)
        return m_hiddenIndex;
    m_hiddenIndex.clear();
    int nCountedTo = 0;
    int nHidden = 0;
    POSITION pos = pMarks->GetFirstMarkPosition(xtpEditLMT_Collapsed);
    while (pos)
    {
        const CXTPSyntaxEditLineMark* pMark = pMarks->GetNextMark(pos, xtpEditLMT_Collapsed);
        // Blocks inside one already counted add nothing.
        if (!pMark || pMark->nRow <= nCountedTo)
            continue;
        // The last hidden row is held to the row count, but never below the mark's own row. A mark
        // on row 8 hiding 5 rows in a 10-row text ends at 10, and a mark that hides nothing is
        // skipped.
        int nLast = std::min(pMark->nRow + HiddenRows(*pMark), std::max(nRows, pMark->nRow));
        if (nLast <= pMark->nRow)
            continue;
        // For example, blocks on rows 3 to 6 and rows 10 to 12 give the entries {3,6,0} and
        // {10,12,3}.
        m_hiddenIndex.push_back({pMark->nRow, nLast, nHidden});
        nHidden += nLast - pMark->nRow;
        // Marks up to this row lie inside the block just counted, so the test above skips them.
        nCountedTo = nLast;
    }
    m_nHiddenIndexVersion = pMarks->GetVersion();
    m_nHiddenIndexRows = nRows;
    return m_hiddenIndex;
}

// Turns a screen line, counted from nTopRow, into a buffer row by adding the rows hidden above it.
// From row 1 it uses the cached index, and from any other top row it walks the marks.
int CXTPSyntaxEditCtrl::GetRowFromScreenLine(int nTopRow, int nScreenLine) const
{
    if (nTopRow == 1)
    {
        // From row 1: the last block whose start row lies above the line's row.
        const std::vector<HiddenBlock>& index = GetHiddenIndex();
        auto it = std::upper_bound(index.begin(), index.end(), nScreenLine, [](int nLine, const HiddenBlock& block) {
            return nLine <= block.nStartRow - block.nHiddenBefore;
        });
        if (it == index.begin())
            return nScreenLine;
        --it;
        return nScreenLine + it->nHiddenBefore + (it->nLastRow - it->nStartRow);
    }
    int nResult = nTopRow + nScreenLine - 1;
    int nStart = nTopRow - 1;
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    if (!pMarks)
        return nResult;
    // Marks are visited in row order from the row above the top row only:
    // the walk costs the marks on screen, not all marks.
    POSITION pos = CollapsedMarkPosition(nTopRow - 1);
    while (pos)
    {
        const CXTPSyntaxEditLineMark* pMark = pMarks->GetNextMark(pos, xtpEditLMT_Collapsed);
        // The walk ends at the first mark at or below the row found so far, since marks further
        // down cannot hide rows above it.
        if (!pMark || pMark->nRow >= nResult)
            break;
        // Marks inside a block already counted are skipped.
        if (pMark->nRow < nStart)
            continue;
        int nHidden = HiddenRows(*pMark);
        nResult += nHidden;
        nStart = pMark->nRow + nHidden;
    }
    return nResult;
}

// Turns a buffer row into its screen line counted from nTopRow, never below 1. A row hidden in a
// block gets the block's own line.
int CXTPSyntaxEditCtrl::GetVisibleRowNumber(int nTopRow, int nRow) const
{
    if (nTopRow == 1)
    {
        // Every block that starts above the row takes off all its hidden rows.
        const std::vector<HiddenBlock>& index = GetHiddenIndex();
        // The search finds the first block starting at or after the row, and the block before it
        // starts above the row. With the example entries, row 8 gives 8 - 0 - 3 = 5, and row 12
        // gives 12 - 3 - 2 = 7, the line of row 10.
        auto it = std::lower_bound(index.begin(), index.end(), nRow,
                                   [](const HiddenBlock& block, int row) { return block.nStartRow < row; });
        if (it == index.begin())
            return std::max(1, nRow);
        --it;
        return std::max(1, nRow - it->nHiddenBefore - (it->nLastRow - it->nStartRow));
    }
    int nLine = nRow - nTopRow + 1;
    int nStart = nTopRow - 1;
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    if (!pMarks)
        return std::max(1, nLine);
    int nRows = GetRowCount();
    POSITION pos = CollapsedMarkPosition(nTopRow - 1);
    while (pos)
    {
        const CXTPSyntaxEditLineMark* pMark = pMarks->GetNextMark(pos, xtpEditLMT_Collapsed);
        if (!pMark || pMark->nRow >= nRow)
            break;
        if (pMark->nRow < nStart)
            continue;
        // The last row is held to the row count here the same way as in GetHiddenIndex.
        int nLast = std::min(pMark->nRow + HiddenRows(*pMark), std::max(nRows, pMark->nRow));
        nLine -= nLast - pMark->nRow;
        nStart = nLast;
    }
    return std::max(1, nLine);
}

// Counts the shown rows among the first nCount rows, or among all rows when nCount is negative.
int CXTPSyntaxEditCtrl::GetVisibleRowCount(int nCount) const
{
    if (nCount < 0)
        nCount = GetRowCount();
    // Blocks starting below count, the last one counted up to count only.
    const std::vector<HiddenBlock>& index = GetHiddenIndex();
    auto it = std::lower_bound(index.begin(), index.end(), nCount,
                               [](const HiddenBlock& block, int row) { return block.nStartRow < row; });
    if (it == index.begin())
        return nCount;
    --it;
    // With the example entries and nCount 11, the block on row 10 counts only row 11, giving 11 -
    // 3 - 1 = 7. That is rows 1 to 3 and 7 to 10.
    return nCount - it->nHiddenBefore - (std::min(it->nLastRow, nCount) - it->nStartRow);
}

// Gives the rows hidden under the row's "Collapsed" mark. Returns FALSE, with nHidden 0, when the
// row has no such mark or the mark has no record.
BOOL CXTPSyntaxEditCtrl::GetCollapsedRowCount(int nRow, int& nHidden) const
{
    nHidden = 0;
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    CXTPSyntaxEditLineMarkValue value;
    if (!pMarks || !pMarks->HasMark(nRow, xtpEditLMT_Collapsed, &value) || !RecordOf(value))
        return FALSE;
    nHidden = RecordOf(value)->block.nEndRow - RecordOf(value)->block.nStartRow;
    return TRUE;
}

CXTPSyntaxEditCollapsedBlock* CXTPSyntaxEditCtrl::GetCollapsedBlock(int nRow) const
{
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    CXTPSyntaxEditLineMarkValue value;
    if (!pMarks || !pMarks->HasMark(nRow, xtpEditLMT_Collapsed, &value))
        return nullptr;
    return RecordOf(value);
}

CXTPSyntaxEditScreenSchema* CXTPSyntaxEditCtrl::GetFoldSchema() const
{
    if (!m_pBuffer || !m_pBuffer->GetParseEngine())
        return nullptr;
    return m_pBuffer->GetParseEngine()->GetScreenSchema();
}

// Sets bits for the schema's foldable blocks on the row. GetFoldSchema is non-null only with a
// buffer, so GetMarks cannot be null here. Returns FALSE when no bit is set or there is no schema.
BOOL CXTPSyntaxEditCtrl::GetRowFoldFlags(int nRow, int& nFlags) const
{
    nFlags = 0;
    CXTPSyntaxEditScreenSchema* pSchema = GetFoldSchema();
    if (!pSchema)
        return FALSE;
    std::vector<CXTPSyntaxEditFoldBlock> blocks;
    pSchema->GetCollapsableBlocks(nRow, blocks);
    BOOL bCollapsed = GetMarks()->HasMark(nRow, xtpEditLMT_Collapsed);
    for (const CXTPSyntaxEditFoldBlock& block : blocks)
    {
        // A block starting here sets 1 when the row has a collapsed mark and 2 when it does not. A
        // collapsed block that runs past the row also sets 32. A block ending here sets 4, and a
        // block that started above sets 16.
        if (block.nStartRow == nRow)
        {
            nFlags |= bCollapsed ? 1 : 2;
            if (bCollapsed && block.nEndRow > nRow)
                nFlags |= 32;
        }
        if (block.nEndRow == nRow)
            nFlags |= 4;
        if (block.nStartRow < nRow)
            nFlags |= 16;
    }
    return nFlags != 0;
}

// Marks the block's start row as collapsed. Blocks of one row are refused. A row already collapsed
// has its record overwritten, so when blocks share a start row, the last one set wins.
BOOL CXTPSyntaxEditCtrl::CollapseBlock(const CXTPSyntaxEditFoldBlock& block)
{
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    if (!pMarks || block.nEndRow <= block.nStartRow)
        return FALSE;
    CXTPSyntaxEditCollapsedBlock* pRecord = GetCollapsedBlock(block.nStartRow);
    if (pRecord)
    {
        pRecord->block.Copy(block);
        // Set again so that readers of the marks see the change.
        CXTPSyntaxEditLineMarkValue value;
        pMarks->HasMark(block.nStartRow, xtpEditLMT_Collapsed, &value);
        pMarks->SetMark(block.nStartRow, xtpEditLMT_Collapsed, &value);
    }
    else
    {
        // With nothrow, a failed allocation returns FALSE instead of throwing.
        auto* pNew = new (std::nothrow) CXTPSyntaxEditCollapsedBlock;
        if (!pNew)
            return FALSE;
        pNew->block.Copy(block);
        CXTPSyntaxEditLineMarkValue value;
        value.SetPtr(pNew);
        pMarks->SetMark(block.nStartRow, xtpEditLMT_Collapsed, &value);
    }
    return TRUE;
}

// Returns FALSE when the row's record already matches the block's four bounds and text. Otherwise
// it calls CollapseBlock, which also collapses a row that had no mark.
BOOL CXTPSyntaxEditCtrl::RefreshCollapsedRecord(const CXTPSyntaxEditFoldBlock& block)
{
    const CXTPSyntaxEditCollapsedBlock* pRecord = GetCollapsedBlock(block.nStartRow);
    if (pRecord && pRecord->block.nStartRow == block.nStartRow && pRecord->block.nStartCol == block.nStartCol &&
        pRecord->block.nEndRow == block.nEndRow && pRecord->block.nEndCol == block.nEndCol &&
        pRecord->block.strCollapsedText == block.strCollapsedText)
        return FALSE;
    return CollapseBlock(block);
}

// Redraws after a fold change. A row above 0 also moves the caret there, held to the rows that
// exist and to the shown text of that row.
void CXTPSyntaxEditCtrl::AfterCollapseChange(int nRow)
{
    m_nRedrawRow = -1;
    if (nRow > 0)
    {
        m_nCurRow = std::min(nRow, std::max(1, GetRowCount()));
        // The caret stays within the row's shown text.
        m_nCurCol = std::min(SnapColumn(m_nCurRow, m_nCurCol), LineEndColumn(m_nCurRow));
        m_nCurCharPos = ColumnToCharPos(m_nCurRow, m_nCurCol);
    }
    if (GetSafeHwnd())
    {
        EnsureVisible(m_nCurRow, m_nCurCol, TRUE, FALSE);
        Invalidate(FALSE);
        UpdateScrollBars();
    }
}

// Expands the row when it is collapsed. Otherwise it collapses every schema block that starts on
// it, and since they share one mark, the last such block's bounds are kept.
void CXTPSyntaxEditCtrl::ToggleCollapse(int nRow)
{
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    if (!pMarks)
        return;
    if (pMarks->HasMark(nRow, xtpEditLMT_Collapsed))
    {
        pMarks->RemoveMark(nRow, xtpEditLMT_Collapsed);
    }
    else if (CXTPSyntaxEditScreenSchema* pSchema = GetFoldSchema())
    {
        std::vector<CXTPSyntaxEditFoldBlock> blocks;
        pSchema->GetCollapsableBlocks(nRow, blocks);
        for (const CXTPSyntaxEditFoldBlock& block : blocks)
        {
            if (block.nStartRow != nRow)
                continue;
            if (!CollapseBlock(block))
                break;
            // The box is known before the next paint finds it.
            if (std::find(m_arOnScreenCollapsed.begin(), m_arOnScreenCollapsed.end(), nRow) ==
                m_arOnScreenCollapsed.end())
                m_arOnScreenCollapsed.push_back(nRow);
        }
    }
    AfterCollapseChange(nRow);
}

void CXTPSyntaxEditCtrl::CollapseAll()
{
    CXTPSyntaxEditScreenSchema* pSchema = GetFoldSchema();
    if (!pSchema || !m_pBuffer)
        return;
    CWaitCursor wait;
    std::vector<CXTPSyntaxEditFoldBlock> blocks;
    pSchema->GetCollapsableBlocks(-1, blocks);
    // In start-row order, each block once: nested blocks get their own marks.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const CXTPSyntaxEditFoldBlock& a, const CXTPSyntaxEditFoldBlock& b) {
                         return a.nStartRow < b.nStartRow;
                     });
    int nRows = GetRowCount();
    for (const CXTPSyntaxEditFoldBlock& block : blocks)
    {
        // Blocks outside the current rows are skipped, and the first failure ends the loop.
        if (block.nStartRow < 1 || block.nStartRow > nRows)
            continue;
        if (!CollapseBlock(block))
            break;
    }
    m_nRedrawRow = -1;
    if (GetSafeHwnd())
    {
        // The caret goes to column 1 only when there is a window.
        m_nCurCol = 1;
        m_nCurCharPos = 1;
        EnsureVisible(m_nCurRow, 1, TRUE, FALSE);
        UpdateWindow();
        UpdateScrollBars();
    }
    NotifyParentUpdate(7);
}

void CXTPSyntaxEditCtrl::ExpandAll()
{
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    if (!pMarks)
        return;
    CWaitCursor wait;
    pMarks->RemoveAllMarks(xtpEditLMT_Collapsed);
    // With every mark gone, no collapsed box remains on screen.
    m_arOnScreenCollapsed.clear();
    AfterCollapseChange(m_nCurRow);
    if (GetSafeHwnd())
        UpdateWindow();
    NotifyParentUpdate(7);
}

// Removes the row's collapsed mark without moving the caret or repainting.
void CXTPSyntaxEditCtrl::ExpandCollapsedAt(int nRow)
{
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    if (pMarks && pMarks->HasMark(nRow, xtpEditLMT_Collapsed))
    {
        pMarks->RemoveMark(nRow, xtpEditLMT_Collapsed);
        m_nRedrawRow = -1;
    }
}

// Marks.

BOOL CXTPSyntaxEditCtrl::HasMark(int nRow, LPCTSTR lpszType, CXTPSyntaxEditLineMarkValue* pValue) const
{
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    return pMarks && pMarks->HasMark(nRow, lpszType, pValue);
}

// Toggles a mark of the given type on the row and repaints.
void CXTPSyntaxEditCtrl::ToggleMarkAt(int nRow, LPCTSTR lpszType)
{
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    if (!pMarks)
        return;
    pMarks->ToggleMark(nRow, lpszType);
    m_nRedrawRow = -1;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CXTPSyntaxEditCtrl::ToggleBookmark(int nRow) { ToggleMarkAt(nRow, xtpEditLMT_Bookmark); }

void CXTPSyntaxEditCtrl::ToggleBreakpoint(int nRow) { ToggleMarkAt(nRow, xtpEditLMT_Breakpoint); }

BOOL CXTPSyntaxEditCtrl::HasBookmarks() const
{
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    return pMarks && pMarks->GetMarkCount(xtpEditLMT_Bookmark) > 0;
}

// Moves the caret to column 1 of the next or previous bookmark. It wraps to the first or last
// bookmark, and does nothing when the only bookmarks are on the caret's screen line.
void CXTPSyntaxEditCtrl::GoToBookmark(BOOL bNext)
{
    CXTPSyntaxEditLineMarksManager* pMarks = GetMarks();
    if (!pMarks || !HasBookmarks())
        return;
    // Screen lines are compared, so bookmarks hidden in the same collapsed block as the caret are
    // passed over.
    int nCaretLine = GetVisibleRowNumber(1, m_nCurRow);
    int nFound = -1;
    // Marks on the caret's screen line (the caret row, or rows hidden in
    // the same collapsed block) are passed over.
    int nRow = m_nCurRow;
    for (;;)
    {
        int nProbe = bNext ? nRow + 1 : nRow - 1;
        int nIndex = bNext ? pMarks->FindNextMark(nProbe, xtpEditLMT_Bookmark)
                           : pMarks->FindPrevMark(nProbe, xtpEditLMT_Bookmark);
        if (nIndex == 0 || nProbe < 1)
            break;
        if (GetVisibleRowNumber(1, nProbe) != nCaretLine)
        {
            nFound = nProbe;
            break;
        }
        nRow = nProbe;
    }
    if (nFound < 0)
    {
        // Wrap to the first (or last) bookmark of the buffer.
        const CXTPSyntaxEditLineMark* pMark =
            pMarks->GetMarkAt(bNext ? 1 : pMarks->GetMarkCount(xtpEditLMT_Bookmark), xtpEditLMT_Bookmark);
        if (!pMark || GetVisibleRowNumber(1, pMark->nRow) == nCaretLine)
            return;
        nFound = pMark->nRow;
    }
    SetCurPos(nFound, 1, FALSE, TRUE);
    m_nRedrawRow = -1;
}

void CXTPSyntaxEditCtrl::NextBookmark() { GoToBookmark(TRUE); }

void CXTPSyntaxEditCtrl::PrevBookmark() { GoToBookmark(FALSE); }

// Builds the block's text for its tooltip, at most nMaxRows rows. The start row is cut at the
// start column and the end row after the end column, and the rows are joined with CRLF.
CString CXTPSyntaxEditCtrl::GetCollapsedText(const CXTPSyntaxEditCollapsedBlock* pRecord, int nMaxRows) const
{
    CString strText;
    if (!pRecord || !m_pBuffer)
        return strText;
    const CXTPSyntaxEditFoldBlock& block = pRecord->block;
    int nRows = GetRowCount();
    // The last row is the smallest of the end row, the row count and start + nMaxRows - 1. With a
    // start of 10 and 150 rows, that is at most row 159.
    int nLastRow = std::min({block.nEndRow, nRows, block.nStartRow + nMaxRows - 1});
    CString strIndent;
    if (block.nEndRow <= nRows)
    {
        // The end row's leading spaces and tabs are the indent taken off each later row.
        CString strLast = m_pBuffer->GetLineText(block.nEndRow);
        int n = 0;
        while (n < strLast.GetLength() && (strLast[n] == ' ' || strLast[n] == '\t'))
            ++n;
        strIndent = strLast.Left(n);
    }
    for (int nRow = block.nStartRow; nRow <= nLastRow; ++nRow)
    {
        CString strRow = m_pBuffer->GetLineText(nRow);
        // The end row is cut first, keeping characters 0 to nEndCol. The start row then drops its
        // first nStartCol characters.
        if (nRow == block.nEndRow)
            strRow = strRow.Left(std::min(strRow.GetLength(), block.nEndCol + 1));
        if (nRow == block.nStartRow)
            strRow = strRow.Mid(std::min(strRow.GetLength(), std::max(0, block.nStartCol)));
        if (nRow > block.nStartRow)
        {
            strText += "\r\n";
            // The last row's indentation comes off every row.
            if (!strIndent.IsEmpty() && strRow.Left(strIndent.GetLength()) == strIndent)
                strRow = strRow.Mid(strIndent.GetLength());
        }
        strText += strRow;
    }
    return strText;
}

// Finds the collapsed box under the point among the rows listed as on screen. Each box's rectangle
// is shifted right by m_nTextLeft before testing.
CXTPSyntaxEditCollapsedBlock* CXTPSyntaxEditCtrl::HitTestCollapsedBox(CPoint point) const
{
    for (int nRow : m_arOnScreenCollapsed)
    {
        CXTPSyntaxEditCollapsedBlock* pRecord = GetCollapsedBlock(nRow);
        if (!pRecord)
            continue;
        CRect rc = pRecord->rcCollapsed;
        rc.OffsetRect(m_nTextLeft, 0);
        if (rc.PtInRect(point))
            return pRecord;
    }
    return nullptr;
}

// Shows the tip for a collapsed box, or hides it when the point is over no box. A point equal to
// the last one is ignored, and the tip sits 8 pixels right of and 2 pixels below the point.
void CXTPSyntaxEditCtrl::UpdateCollapsedTip(CPoint point)
{
    if (point == m_ptHover)
        return;
    CXTPSyntaxEditCollapsedBlock* pRecord = HitTestCollapsedBox(point);
    if (!pRecord)
    {
        m_ptHover = point;
        m_tooltip.Hide();
        return;
    }
    m_ptHover = point;
    CPoint ptTip(point.x + 8, point.y + 2);
    ClientToScreen(&ptTip);
    m_tooltip.SetTipPosition(ptTip);
    // The tip shows at most 150 rows of the block's text.
    m_tooltip.SetTipText(GetCollapsedText(pRecord, 150));
}
