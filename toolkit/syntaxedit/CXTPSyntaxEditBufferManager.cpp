/*
 * Keeps an edited text as numbered rows and changes it: insertion at a position, insertion of a
 * rectangular block, deletion and case change, each recording an undo command in m_undo when
 * asked. Rows and positions count from 1; positions are byte positions within a row, while the
 * column-based calls use display columns, in which a tab reaches the next multiple of the tab
 * size. Before each edit, CheckEditHold lets a process-wide check run. For syntax colouring, a
 * schema is picked from the scheme registry by file name, handed to the parse engine and reparsed,
 * and this is redone when the registry reports a reloaded scheme, theme or configuration, which is
 * then passed on to the buffer's own listeners. Load reads a file, guessing UTF-16 when it has no
 * byte-order mark, and WriteText writes the rows back in that same encoding.
 */
#include "CXTPSyntaxEditBufferManager.h"

#include "CArchive.h"
#include "CMemFile.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "CXTPSyntaxEditSchemeRegistry.h"
#include "CXTPSyntaxEditScreenSchema.h"
#include "CXTPSyntaxEditTextStream.h"
#include "XTPSyntaxEditCodePage.h"
#include "XTPSyntaxEditProfile.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

IMPLEMENT_DYNCREATE(CXTPSyntaxEditBufferManager, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPSyntaxEditEncodingException, CException)

namespace
{
// Profile section and key for the tab size, shared by the constructor's read and SetTabSize's
// write.
const char s_szSettings[] = "Settings";
const char s_szTabSize[] = "TabSize";

// Reads every line of a text; lastKind receives the kind of the last line.
std::vector<std::string> SplitLines(const CString& strText, int& nLastKind)
{
    std::vector<std::string> lines;
    CXTPSyntaxEditLineReader reader(strText, strText.GetLength());
    std::string strLine;
    int nKind = xtpEditEOLNone;
    nLastKind = xtpEditEOLNone;
    while (reader.ReadLine(strLine, nKind))
    {
        lines.push_back(strLine);
        nLastKind = nKind;
    }
    return lines;
}
}  // namespace

CXTPSyntaxEditBufferManager::CXTPSyntaxEditBufferManager()
    : m_pConnection(new CXTPNotificationSource), m_pParseEngine(CXTPSyntaxEditParseEngine::CreateEngine())
{
    // The attach is paired with DetachProcessRegistry in the destructor, and SetSchemeRegistry
    // takes a reference of its own, which the destructor also releases.
    CXTPSyntaxEditSchemeRegistry* pRegistry = CXTPSyntaxEditSchemeRegistry::AttachProcessRegistry();
    SetSchemeRegistry(pRegistry);
    // The current tab size is the default when the profile holds none, and the tab-size limits are
    // passed along with it.
    m_nTabSize = XTPGetSyntaxEditProfileInt(s_szSettings, s_szTabSize, m_nTabSize, kMinTabSize, kMaxTabSize);
}

CXTPSyntaxEditBufferManager::~CXTPSyntaxEditBufferManager()
{
    // Unsubscribing comes first, so no registry event reaches a buffer that is partly torn down.
    m_registrySink.UnadviseAll();
    m_pParseEngine->Close();
    m_lines.RemoveAll();
    m_undo.Clear();
    m_strFileName.Empty();
    if (m_pRegistry)
        m_pRegistry->InternalRelease();
    CXTPSyntaxEditSchemeRegistry::DetachProcessRegistry();
    m_pParseEngine->InternalRelease();
    m_pConnection->InternalRelease();
}

void CXTPSyntaxEditBufferManager::Close()
{
    // Clears the text, undo history and name but keeps the registry, engine and connection; the
    // registry events stay unsubscribed until SetSchemeRegistry is called again. Clearing the
    // lost-characters flag lets the next text be written.
    m_registrySink.UnadviseAll();
    m_pParseEngine->Close();
    m_lines.RemoveAll();
    m_undo.Clear();
    m_strFileName.Empty();
    m_bLostCharacters = FALSE;
}

CString CXTPSyntaxEditBufferManager::GetLineText(int nRow, BOOL bAddEOL, int nEOLKind) const
{
    CString strText;
    GetLineText(nRow, strText, bAddEOL, nEOLKind);
    return strText;
}

void CXTPSyntaxEditBufferManager::GetLineText(int nRow, CString& strText, BOOL bAddEOL, int nEOLKind) const
{
    strText = m_lines.GetRowText(nRow);
    if (bAddEOL)
        strText += XTPSyntaxEditEOLText((nEOLKind >= 0 && nEOLKind <= 2) ? nEOLKind : m_nEOLKind);
}

// Writes a range of the text to the file, with start and end given as display columns. In stream
// mode the first row starts at the start column, inner rows go whole, the last row ends at the end
// column, and breaks go only between rows. In column mode each row is cut to the same column span,
// padded with spaces to its width, and followed by a break.
BOOL CXTPSyntaxEditBufferManager::GetText(int nStartRow, int nStartColumn, int nEndRow, int nEndColumn, CFile* pFile,
                                          BOOL bColumnMode, BOOL bForceCRLF) const
{
    // Columns are not checked: a column of 1 or less maps to offset 0 and one past the row maps to
    // its end.
    if (!pFile || nStartRow < 1 || nEndRow < 1)
        return FALSE;
    if (nEndRow < nStartRow)
    {
        std::swap(nStartRow, nEndRow);
        std::swap(nStartColumn, nEndColumn);
    }
    // In a multi-row stream the start column may well exceed the end column (row 2 column 10 to
    // row 3 column 2), so the columns are swapped only for a single row or column mode.
    if ((nStartRow == nEndRow || bColumnMode) && nEndColumn < nStartColumn)
        std::swap(nStartColumn, nEndColumn);
    LPCTSTR lpszEOL = bForceCRLF ? "\r\n" : GetEOLText();
    UINT nEOLBytes = static_cast<UINT>(std::strlen(lpszEOL));
    int nWidth = std::abs(nEndColumn - nStartColumn);
    for (int nRow = nStartRow; nRow <= nEndRow; ++nRow)
    {
        const CString& strRow = m_lines.GetRowText(nRow);
        int nLength = strRow.GetLength();
        int nFrom = (nRow == nStartRow || bColumnMode) ? std::min(ColumnToOffset(nRow, nStartColumn), nLength) : 0;
        int nTo = nLength;
        if (nRow == nEndRow || bColumnMode)
            nTo = std::min(ColumnToOffset(nRow, nEndColumn), nLength);
        if (nTo > nFrom)
            pFile->Write(static_cast<LPCTSTR>(strRow) + nFrom, static_cast<UINT>(nTo - nFrom));
        if (bColumnMode)
        {
            // Example in column mode, columns 3 to 7 on the row "ab": both ends clamp to offset 2,
            // nothing is written, the piece width is 0 and four spaces fill the gap before the
            // break.
            int nPieceWidth = nTo > nFrom ? OffsetToColumn(nRow, nTo) - OffsetToColumn(nRow, nFrom) : 0;
            if (nWidth > nPieceWidth)
            {
                CString strFill(' ', nWidth - nPieceWidth);
                pFile->Write(static_cast<LPCTSTR>(strFill), static_cast<UINT>(strFill.GetLength()));
            }
        }
        if (bColumnMode || nRow < nEndRow)
            pFile->Write(lpszEOL, nEOLBytes);
    }
    return TRUE;
}

// Walks the row one character at a time, multi-byte aware, advancing display columns (a tab jumps
// to the next tab stop) until the next character would begin at or after nColumn. Example with tab
// size 4 on "\tab": column 5 gives offset 1 ('a'), and column 3, inside the tab, also gives 1. A
// column past the row's end gives the row length.
int CXTPSyntaxEditBufferManager::ColumnToOffset(int nRow, int nColumn) const
{
    const CString& strRow = m_lines.GetRowText(nRow);
    const char* p = strRow;
    const char* pEnd = p + strRow.GetLength();
    int nDisplay = 0;  // 0-based display column before the character
    int nOffset = 0;
    while (p < pEnd && nDisplay + 1 < nColumn)
    {
        int nBytes = XTPCharByteLength(p, pEnd);
        nDisplay = (*p == '\t') ? nDisplay + m_nTabSize - (nDisplay % m_nTabSize) : nDisplay + 1;
        nOffset += nBytes;
        p += nBytes;
    }
    return nOffset;
}

// The inverse of ColumnToOffset: the offset is clamped into the row and the result is the 1-based
// column where the byte at that offset is drawn. Example with tab size 4 on "\tab": offset 1 gives
// column 5 and offset 2 gives column 6.
int CXTPSyntaxEditBufferManager::OffsetToColumn(int nRow, int nOffset) const
{
    const CString& strRow = m_lines.GetRowText(nRow);
    nOffset = std::clamp(nOffset, 0, strRow.GetLength());
    const char* p = strRow;
    const char* pEnd = p + nOffset;
    int nColumn = 1;
    while (p < pEnd)
    {
        nColumn += (*p == '\t') ? m_nTabSize - ((nColumn - 1) % m_nTabSize) : 1;
        p += XTPCharByteLength(p, pEnd);
    }
    return nColumn;
}

int CXTPSyntaxEditBufferManager::EstimateTextSize(int nRowA, int nRowB) const
{
    // Row distance times m_nTextSizeFactor, rounded up to the next whole KiB, always adding at
    // least one KiB and capped at 1 GiB. Example: rows 3 and 7 with a factor of 100 make 400
    // bytes, which becomes 1024.
    long long nBytes = static_cast<long long>(std::abs(static_cast<long long>(nRowA) - nRowB)) * m_nTextSizeFactor;
    return static_cast<int>(std::min<long long>(((nBytes >> 10) + 1) << 10, 1 << 30));
}

BOOL CXTPSyntaxEditBufferManager::IsEOLAt(LPCTSTR lpszText, BOOL bBackward) const
{
    if (!lpszText)
        return FALSE;
    LPCTSTR lpszEOL = GetEOLText();
    size_t nLength = std::strlen(lpszEOL);
    // Backward, the buffer's break text is compared so that it ends at lpszText, so the caller
    // must have that many bytes before the pointer.
    LPCTSTR p = bBackward ? lpszText - nLength : lpszText;
    return std::strncmp(p, lpszEOL, nLength) == 0;
}

void CXTPSyntaxEditBufferManager::EnsureRow(int nRow)
{
    // Rows already present are left alone; a row past the end comes into being through
    // GetRowForWrite.
    if (nRow > GetRowCount())
        m_lines.GetRowForWrite(nRow);
}

BOOL CXTPSyntaxEditBufferManager::InsertText(LPCTSTR lpszText, int nRow, int nCharPos, BOOL bAddUndo,
                                             CXTPSyntaxEditRowCol* pEnd)
{
    // A null text fails instead of being taken as empty.
    return lpszText ? InsertText(CString(lpszText), nRow, nCharPos, bAddUndo, pEnd) : FALSE;
}

// Inserts text at a byte position: the first line joins the row, the further lines become new
// rows, and the row's old tail follows the last line, or starts its own row when the text ends in
// a break. Example: "X\nY" at position 3 of "abcd" leaves "abX" and a new row "Ycd", with the end
// at (row + 1, 2). pEnd receives the position just after the inserted text.
BOOL CXTPSyntaxEditBufferManager::InsertText(const CString& strText, int nRow, int nCharPos, BOOL bAddUndo,
                                             CXTPSyntaxEditRowCol* pEnd)
{
    if (nRow < 1 || nCharPos < 1)
        return FALSE;
    // The check runs before any row changes, even for an empty insert.
    CheckEditHold();
    if (strText.IsEmpty())
    {
        // A text without rows and one with one empty row are the same text:
        // a new document gets its first row this way.
        if (nRow == 1 && GetRowCount() == 0)
            EnsureRow(1);
        if (pEnd)
            *pEnd = CXTPSyntaxEditRowCol(nRow, GetLineTextLength(nRow) + 1);
        return TRUE;
    }
    int nLastKind = xtpEditEOLNone;
    std::vector<std::string> lines = SplitLines(strText, nLastKind);
    if (lines.empty())
        return FALSE;

    // The first line goes into the row, at the position or after padding.
    EnsureRow(nRow);
    CString& strRow = m_lines.GetRowForWrite(nRow);
    int nPos = nCharPos - 1;
    CString strTail, strOverwritten;
    // In overwrite mode only the tail of this row is replaced, byte for byte against the first
    // line, so the overwrite never reaches the next row. Example: tail "cd" with first line "XYZ"
    // replaces both bytes and leaves no tail.
    if (nPos < strRow.GetLength())
    {
        strTail = strRow.Mid(nPos);
        strRow = strRow.Left(nPos);
        if (m_bOverwrite)
        {
            int nReplaced = std::min(static_cast<int>(lines[0].size()), strTail.GetLength());
            strOverwritten = strTail.Left(nReplaced);
            strTail = strTail.Mid(nReplaced);
        }
    }
    else
    {
        // A position past the row's end is reached with spaces. Example: "ab" at position 5 gets
        // two spaces before the text.
        strRow += CString(' ', nPos - strRow.GetLength());
    }
    strRow += CString(lines[0].c_str(), static_cast<int>(lines[0].size()));

    // The further lines become new rows, inserted in one move.
    std::vector<CString> newRows;
    newRows.reserve(lines.size());
    for (size_t i = 1; i < lines.size(); ++i)
        newRows.emplace_back(lines[i].c_str(), static_cast<int>(lines[i].size()));
    CXTPSyntaxEditRowCol end;
    // Row that holds the last inserted line.
    int nLastRow = nRow + static_cast<int>(newRows.size());
    if (nLastKind != xtpEditEOLNone)
    {
        newRows.push_back(strTail);
        end = CXTPSyntaxEditRowCol(nLastRow + 1, 1);
    }
    else
    {
        // A reference into either the edited row itself or the last new row, so the tail is
        // appended before the rows are moved into the buffer.
        CString& strLast = newRows.empty() ? strRow : newRows.back();
        end = CXTPSyntaxEditRowCol(nLastRow, strLast.GetLength() + 1);
        strLast += strTail;
    }
    // The vector is empty for a one-line text without a break, and then no rows are added.
    m_lines.InsertRows(nRow + 1, std::move(newRows));

    if (pEnd)
        *pEnd = end;
    if (!bAddUndo)
        return TRUE;
    CXTPSyntaxEditRowCol start(nRow, nCharPos);
    // An overwrite that replaced something records both texts, so an undo gives the old characters
    // back.
    if (m_bOverwrite && !strOverwritten.IsEmpty())
    {
        m_undo.SetGroupMode(FALSE);
        m_undo.AddCommand(
            std::make_unique<CXTPSyntaxEditReplaceStringCommand>(this, strText, strOverwritten, start, end));
    }
    else
    {
        m_undo.AddCommand(std::make_unique<CXTPSyntaxEditInsertStringCommand>(this, strText, start, end));
    }
    return TRUE;
}

// Inserts each line of the text into successive rows at the display column that nCharPos has on
// the first row, padding short rows with spaces and adding rows past the end. pPieces receives the
// start and end of every inserted piece, including the line breaks that create rows.
BOOL CXTPSyntaxEditBufferManager::InsertTextBlock(
    const CString& strText, int nRow, int nCharPos, BOOL bAddUndo, CXTPSyntaxEditRowCol* pEnd,
    std::vector<std::pair<CXTPSyntaxEditRowCol, CXTPSyntaxEditRowCol>>* pPieces)
{
    if (nRow < 1 || nCharPos < 1)
        return FALSE;
    CheckEditHold();
    int nLastKind = xtpEditEOLNone;
    std::vector<std::string> lines = SplitLines(strText, nLastKind);
    if (lines.empty())
        return FALSE;
    // The column is fixed from the first row and reused for every row, so the block stays
    // rectangular even when rows hold tabs.
    int nColumn = OffsetToColumn(nRow, nCharPos - 1);
    // One undo step for the whole block, unless a group is already open.
    BOOL bGroup = bAddUndo && !m_undo.GetGroupMode();
    if (bGroup)
        m_undo.SetGroupMode(TRUE);
    CXTPSyntaxEditRowCol end;
    for (const std::string& strLine : lines)
    {
        // A row past the end is added as an undoable line break, so that an
        // undo of the block takes it away again.
        if (nRow > GetRowCount() && nRow > 1)
        {
            CXTPSyntaxEditRowCol breakAt(nRow - 1, GetLineTextLength(nRow - 1) + 1);
            InsertText(GetEOLText(), breakAt.nLine, breakAt.nCol, bAddUndo);
            if (pPieces)
                pPieces->emplace_back(breakAt, CXTPSyntaxEditRowCol(nRow, 1));
        }
        int nLength = GetLineTextLength(nRow);
        int nWidth = OffsetToColumn(nRow, nLength);
        // Example with a row "ab" (width up to column 3) and the column 6: the offset becomes 2 +
        // 3 = 5, inserted at 2 behind three spaces. A row wide enough maps the column straight to
        // its offset.
        int nOffset = nWidth < nColumn ? nLength + (nColumn - nWidth) : ColumnToOffset(nRow, nColumn);
        // The padding of a short row is part of the insert (and of its undo).
        int nInsertAt = std::min(nOffset, nLength);
        std::string strPadded = std::string(static_cast<size_t>(nOffset - nInsertAt), ' ') + strLine;
        CString strInsert(strPadded.c_str(), static_cast<int>(strPadded.size()));
        m_lines.InsertWithFill(nRow, nInsertAt, strInsert, ' ');
        int nLineLength = static_cast<int>(strLine.size());
        // The end is a byte position, counting the padding as well as the line.
        end = CXTPSyntaxEditRowCol(nRow, nOffset + nLineLength + 1);
        if (pPieces)
            pPieces->emplace_back(CXTPSyntaxEditRowCol(nRow, nInsertAt + 1), end);
        if (bAddUndo)
        {
            m_undo.AddCommand(std::make_unique<CXTPSyntaxEditInsertStringCommand>(
                this, strInsert, CXTPSyntaxEditRowCol(nRow, nInsertAt + 1), end));
        }
        ++nRow;
    }
    if (bGroup)
        m_undo.SetGroupMode(FALSE);
    if (pEnd)
        *pEnd = end;
    return TRUE;
}

// Deletes from start to end, both 1-based byte positions or, with bDisplayColumns, display
// columns; reversed ends are swapped first. Rows between are removed, and the end row's rest is
// joined to the start row.
BOOL CXTPSyntaxEditBufferManager::DeleteText(int nStartRow, int nStartPos, int nEndRow, int nEndPos, BOOL bAddUndo,
                                             BOOL bDisplayColumns)
{
    if (nStartRow < 1 || nEndRow < 1 || nStartPos < 1 || nEndPos < 1)
        return FALSE;
    CheckEditHold();
    if (CXTPSyntaxEditRowCol(nEndRow, nEndPos) < CXTPSyntaxEditRowCol(nStartRow, nStartPos))
    {
        std::swap(nStartRow, nEndRow);
        std::swap(nStartPos, nEndPos);
    }
    int nRows = GetRowCount();
    if (nStartRow > nRows)
        return FALSE;
    int nStartOffset = bDisplayColumns ? ColumnToOffset(nStartRow, nStartPos) : nStartPos - 1;
    int nEndOffset = bDisplayColumns ? ColumnToOffset(nEndRow, nEndPos) : nEndPos - 1;
    if (nEndRow > nRows)
    {
        // An end past the text is the text's end: the undo record then holds
        // exactly what went, and gives back no rows that never were.
        nEndRow = nRows;
        nEndOffset = GetLineTextLength(nRows);
        nEndPos = bDisplayColumns ? OffsetToColumn(nRows, nEndOffset) : nEndOffset + 1;
    }
    BOOL bOneRow = nStartRow == nEndRow;
    // An empty range, or one starting at or past the end of its only row, fails with nothing
    // changed and nothing recorded.
    if (bOneRow && (nStartOffset >= nEndOffset || nStartOffset >= GetLineTextLength(nStartRow)))
        return FALSE;

    // The text goes into the undo record before it is deleted.
    CString strDeleted;
    if (bAddUndo)
    {
        // GetText works in display columns, so byte offsets are turned back into columns before
        // the text is captured.
        int nStartColumn = bDisplayColumns ? nStartPos : OffsetToColumn(nStartRow, nStartOffset);
        int nEndColumn = bDisplayColumns ? nEndPos : OffsetToColumn(nEndRow, nEndOffset);
        // The estimate only sizes the memory file's growth step; the file grows beyond it when
        // needed.
        CMemFile file(static_cast<UINT>(EstimateTextSize(nStartRow, nEndRow)));
        GetText(nStartRow, nStartColumn, nEndRow, nEndColumn, &file);
        auto nBytes = static_cast<UINT>(file.GetLength());
        file.SeekToBegin();
        file.Read(strDeleted.GetBufferSetLength(static_cast<int>(nBytes)), nBytes);
        strDeleted.ReleaseBuffer(static_cast<int>(nBytes));
    }

    if (bOneRow)
    {
        m_lines.DeleteBytes(nStartRow, nStartOffset, nEndOffset - nStartOffset);
    }
    else
    {
        int nLastRow = nEndRow;
        CString strRest = m_lines.GetRowText(nEndRow).Mid(nEndOffset);
        CString& strStart = m_lines.GetRowForWrite(nStartRow);
        // A start offset past the row's end keeps the row whole and appends the rest without
        // padding. Example: "ab" with offset 5 stays "ab" before the rest.
        if (nStartOffset < strStart.GetLength())
            strStart = strStart.Left(nStartOffset);
        strStart += strRest;
        // Removes the end row too, since its rest has moved up. Example: start row 2 and end row 5
        // remove rows 3 to 5.
        m_lines.RemoveRows(nStartRow + 1, nLastRow - nStartRow);
    }

    if (bAddUndo)
    {
        // The record always holds byte positions, even when the caller gave display columns.
        CXTPSyntaxEditRowCol start(nStartRow, nStartOffset + 1);
        CXTPSyntaxEditRowCol end(nEndRow, nEndOffset + 1);
        m_undo.AddCommand(std::make_unique<CXTPSyntaxEditDeleteStringCommand>(this, strDeleted, start, end));
    }
    return TRUE;
}

// Changes the case of one row between two display columns, converted to byte offsets. An empty
// span fails, and the undo record holds the new text and the old one for the same span.
BOOL CXTPSyntaxEditBufferManager::ChangeCase(int nRow, int nStartColumn, int nEndColumn, BOOL bUpper, BOOL bAddUndo)
{
    if (nRow < 1 || nRow > GetRowCount())
        return FALSE;
    CheckEditHold();
    int nStart = ColumnToOffset(nRow, nStartColumn);
    int nEnd = ColumnToOffset(nRow, nEndColumn);
    if (nEnd < nStart)
        std::swap(nStart, nEnd);
    if (nStart == nEnd)
        return FALSE;
    CString& strRow = m_lines.GetRowForWrite(nRow);
    CString strOld = strRow.Mid(nStart, nEnd - nStart);
    std::string strNew(strOld.GetString(), static_cast<size_t>(strOld.GetLength()));
    XTPChangeCase(&strNew[0], static_cast<int>(strNew.size()), bUpper);
    strRow = strRow.Left(nStart) + CString(strNew.c_str(), static_cast<int>(strNew.size())) + strRow.Mid(nEnd);
    if (bAddUndo)
    {
        m_undo.AddCommand(std::make_unique<CXTPSyntaxEditReplaceStringCommand>(
            this, strNew.c_str(), strOld, CXTPSyntaxEditRowCol(nRow, nStart + 1), CXTPSyntaxEditRowCol(nRow, nEnd + 1)));
    }
    return TRUE;
}

BOOL CXTPSyntaxEditBufferManager::SetTabSize(int nTabSize, BOOL bSaveToProfile)
{
    // A tab stop needs a width, and a tab is drawn as that many spaces.
    if (nTabSize < kMinTabSize || nTabSize > kMaxTabSize)
        return FALSE;
    // The size is set before the profile write, so it stays set even if that write fails, and the
    // call then returns FALSE.
    m_nTabSize = nTabSize;
    if (!bSaveToProfile)
        return TRUE;
    CXTPSyntaxEditProfile* pProfile = XTPGetSyntaxEditProfile();
    return pProfile && pProfile->WriteProfileInt(s_szSettings, s_szTabSize, nTabSize);
}

namespace
{
// Holds the reference a registry look-up gives.
class CSchemaHold
{
public:
    explicit CSchemaHold(CXTPSyntaxEditTextSchema* pSchema) : m_pSchema(pSchema) {}
    ~CSchemaHold()
    {
        if (m_pSchema)
            m_pSchema->InternalRelease();
    }
    CSchemaHold(const CSchemaHold&) = delete;
    CSchemaHold& operator=(const CSchemaHold&) = delete;
    CXTPSyntaxEditTextSchema* Get() const { return m_pSchema; }

private:
    CXTPSyntaxEditTextSchema* m_pSchema;
};
}  // namespace

namespace
{
// One check for all buffers in the process, set by SetEditCheck and read at each edit.
std::atomic<CXTPSyntaxEditBufferManager::PFN_EDIT_CHECK> s_pfnEditCheck{nullptr};
}  // namespace

void CXTPSyntaxEditBufferManager::SetEditCheck(PFN_EDIT_CHECK pfnCheck) { s_pfnEditCheck = pfnCheck; }

// The check runs only when one is set, the engine has a text schema and the engine is not already
// holding its queue for an edit; it receives this buffer.
void CXTPSyntaxEditBufferManager::CheckEditHold()
{
    PFN_EDIT_CHECK pfnCheck = s_pfnEditCheck.load();
    if (pfnCheck && m_pParseEngine->GetTextSchema() && !m_pParseEngine->IsEditHoldingQueue())
        pfnCheck(this);
}

void CXTPSyntaxEditBufferManager::SetEngineSchema(CXTPSyntaxEditTextSchema* pSchema)
{
    m_pParseEngine->SetTextSchema(pSchema);
}

// A null engine or the current one is ignored. No reference is added to the new engine; the
// destructor releases the one the buffer holds.
void CXTPSyntaxEditBufferManager::SetParseEngine(CXTPSyntaxEditParseEngine* pEngine)
{
    if (!pEngine || pEngine == m_pParseEngine)
        return;
    m_pParseEngine->Close();
    m_pParseEngine->InternalRelease();
    m_pParseEngine = pEngine;
}

// Does nothing without a schema. Otherwise the engine is asked to parse from row 1 in its own
// pass, or else the screen schema parses the whole text at once through a stream over this buffer.
void CXTPSyntaxEditBufferManager::ReparseAll()
{
    if (!m_pParseEngine->GetTextSchema())
        return;
    if (m_pParseEngine->IsConfigChangedReparseInSeparateThread(m_strFileName))
    {
        CXTPSyntaxEditRowCol start(1, 0);
        m_pParseEngine->RequestParse(this, &start, nullptr, 0, TRUE);
    }
    else if (CXTPSyntaxEditScreenSchema* pSchema = m_pParseEngine->GetScreenSchema())
    {
        CXTPSyntaxEditTextStream stream(this);
        pSchema->RunParse(&stream);
    }
}

void CXTPSyntaxEditBufferManager::SetSyntaxColor(BOOL bSyntaxColor)
{
    // Normalised so that any nonzero value, such as 2, compares equal to TRUE and a repeated call
    // changes nothing.
    bSyntaxColor = bSyntaxColor ? TRUE : FALSE;
    if (m_bSyntaxColor == bSyntaxColor)
        return;
    m_bSyntaxColor = bSyntaxColor;
    if (!bSyntaxColor)
    {
        SetEngineSchema(nullptr);
        return;
    }
    // The schema found for the file name goes to the engine before the holder releases the
    // look-up's reference at the end of the call.
    CSchemaHold schema(FindSchemeForFile());
    SetEngineSchema(schema.Get());
    ReparseAll();
}

void CXTPSyntaxEditBufferManager::SetFileName(LPCTSTR lpszFileName)
{
    // Compared without regard to case, with null taken as empty; an equal name changes nothing.
    if (m_strFileName.CompareNoCase(lpszFileName ? lpszFileName : "") == 0)
        return;
    m_strFileName = lpszFileName;
    // A new name only swaps the schema; no reparse is started here.
    if (!m_bSyntaxColor)
        return;
    CSchemaHold schema(FindSchemeForFile());
    SetEngineSchema(schema.Get());
}

CXTPSyntaxEditTextSchema* CXTPSyntaxEditBufferManager::FindSchemeForFile() const
{
    return m_pRegistry ? m_pRegistry->FindScheme(m_strFileName) : nullptr;
}

void CXTPSyntaxEditBufferManager::SetSchemeRegistry(CXTPSyntaxEditSchemeRegistry* pRegistry)
{
    m_registrySink.UnadviseAll();
    // The new registry gets its reference before the old one is released, so passing the current
    // registry again never frees it in between.
    if (pRegistry)
        pRegistry->InternalAddRef();
    if (m_pRegistry)
        m_pRegistry->InternalRelease();
    m_pRegistry = pRegistry;
    if (!pRegistry)
        return;
    // Subscribes to the three reload events, which OnRegistryEvent turns into a new schema or
    // theme.
    for (XTP_NOTIFY_CODE code : {xtpEditOnSchemeReloaded, xtpEditOnThemeReloaded, xtpEditOnConfigReloaded})
        m_registrySink.Advise(pRegistry->GetConnection(), code, this, &CXTPSyntaxEditBufferManager::OnRegistryEvent);
}

CString CXTPSyntaxEditBufferManager::GetConfigFile() const
{
    return m_pRegistry ? m_pRegistry->GetConfigFile() : CString();
}

BOOL CXTPSyntaxEditBufferManager::SetConfigFile(LPCTSTR lpszPath)
{
    return m_pRegistry ? m_pRegistry->SetConfigFile(lpszPath) : FALSE;
}

// The schema and theme in lParam live while the registry sends the event:
// the buffer's sink delivers it before the send returns.
void CXTPSyntaxEditBufferManager::OnRegistryEvent(XTP_NOTIFY_CODE code, WPARAM wParam, LPARAM lParam)
{
    if (!m_bSyntaxColor)
        return;
    // Only a configuration reload needs a fresh look-up; the holder keeps it until the end of the
    // call, after SetEngineSchema has run.
    CSchemaHold found(code == xtpEditOnConfigReloaded ? FindSchemeForFile() : nullptr);
    CXTPSyntaxEditTextSchema* pSchema = nullptr;
    switch (code)
    {
    case xtpEditOnSchemeReloaded:
        pSchema = reinterpret_cast<CXTPSyntaxEditTextSchema*>(lParam);
        if (pSchema)
        {
            // A reloaded scheme that serves this file becomes its schema; one
            // that no longer does leaves the file plain when it coloured it.
            if (pSchema->IsFileServed(m_strFileName))
                break;
            CXTPSyntaxEditTextSchema* pCurrent = m_pParseEngine->GetTextSchema();
            if (!pCurrent || pCurrent->GetName().CompareNoCase(pSchema->GetName()) != 0)
                return;
            pSchema = nullptr;
            break;
        }
        {
            // A removed scheme file: plain when no other scheme serves it.
            CSchemaHold other(FindSchemeForFile());
            if (other.Get())
                return;
        }
        break;
    case xtpEditOnConfigReloaded:
        pSchema = found.Get();
        break;
    case xtpEditOnThemeReloaded:
        if (!m_pParseEngine->GetTextSchema())
            return;
        // Only the theme in use colours: another one reloaded changes nothing.
        if (m_pRegistry && m_pRegistry->IsThemeInUse(reinterpret_cast<LPCTSTR>(wParam)))
            m_pParseEngine->ApplyTheme(reinterpret_cast<const CXTPSyntaxEditTheme*>(lParam));
        // A theme event is passed on whether or not the theme is in use, and it never reparses.
        m_pConnection->SendEvent(code, wParam, lParam, 0);
        return;
    default:
        return;
    }
    // Reached by the scheme and configuration cases; a null schema leaves the text plain, and
    // ReparseAll then does nothing.
    SetEngineSchema(pSchema);
    ReparseAll();
    m_pConnection->SendEvent(code, wParam, lParam, 0);
}

// Text files.

namespace
{
const char s_szLostCharacters[] =
    "The text holds characters that the ANSI code page cannot represent; they were replaced by '?' when the "
    "file was read. It is not saved, so that the file keeps them.";

// The encoding test on the first bytes (up to 1024) of a file that has no
// byte-order mark.
BOOL LooksLikeUtf16(const BYTE* pBytes, UINT nBytes)
{
    // Text in a single-byte or multi-byte code page holds no bytes below 9,
    // while UTF-16 of any alphabetic script puts them in every high byte.
    // Without one in the sample the statistics below are not trusted: short
    // plain text would otherwise pass for UTF-16 and load as garbage.
    if (std::none_of(pBytes, pBytes + nBytes, [](BYTE b) { return b < 9; }))
        return FALSE;
    UINT nPairs = nBytes / 2;
    std::vector<BYTE> lows(nPairs), highs(nPairs);
    for (UINT i = 0; i < nPairs; ++i)
    {
        lows[i] = pBytes[2 * i];
        highs[i] = pBytes[2 * i + 1];
        if ((lows[i] == '\n' || lows[i] == '\r') && highs[i] == 0)
            return TRUE;
    }
    std::sort(lows.begin(), lows.end());
    std::sort(highs.begin(), highs.end());
    UINT nLowChanges = 0, nHighChanges = 0, nSmallHighs = 0;
    for (UINT i = 1; i < nPairs; ++i)
    {
        nLowChanges += lows[i] != lows[i - 1];
        nHighChanges += highs[i] != highs[i - 1];
        nSmallHighs += highs[i] < 9;
    }
    // Fewer than 10 pairs make the percentages meaningless, so plain comparisons decide.
    if (nPairs < 10)
        return nLowChanges > nHighChanges || nSmallHighs > 0;
    return nLowChanges * 100 / std::max(nHighChanges, 1u) > 150 || nSmallHighs * 100 / nPairs > 3;
}
}  // namespace

BOOL CXTPSyntaxEditBufferManager::IsUnicodeFile(CFile* pFile)
{
    if (!pFile)
        return FALSE;
    BYTE bom[2] = {0, 0};
    UINT nRead = pFile->Read(bom, 2);
    // With the mark found, the file is left just past it; every other path rewinds to the start.
    if (nRead == 2 && bom[0] == 0xFF && bom[1] == 0xFE)
        return TRUE;
    pFile->SeekToBegin();
    // A UTF-16 file without a mark is made of two-byte units, so an odd length rules it out.
    if (pFile->GetLength() % 2 != 0)
        return FALSE;
    BYTE head[1024];
    UINT nHead = pFile->Read(head, sizeof(head));
    pFile->SeekToBegin();
    return LooksLikeUtf16(head, nHead);
}

CString CXTPSyntaxEditBufferManager::FileExtension(const CString& strPath)
{
    // Only a dot after the last slash or backslash counts. Example: "a.cpp" gives ".cpp", and
    // "dir.v2\\file" gives an empty string.
    int nSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    int nDot = strPath.ReverseFind('.');
    return nDot > nSlash ? strPath.Mid(nDot) : CString();
}

void CXTPSyntaxEditBufferManager::Load(CFile* pFile, LPCTSTR lpszFileName)
{
    // No pass reads the rows while they are replaced; the blocks of the old
    // text go with them.
    CXTPSyntaxEditTextEditHold hold(m_pParseEngine);
    LoadRows(pFile, lpszFileName);
    // The engine is told of the new text while the hold is still in place; the hold ends with the
    // call.
    m_pParseEngine->OnTextReplaced();
}

void CXTPSyntaxEditBufferManager::LoadRows(CFile* pFile, LPCTSTR lpszFileName)
{
    m_lines.RemoveAll();
    m_undo.Clear();
    // The text now equals the file: not modified.
    m_undo.SetSavePoint();
    m_strFileName.Empty();
    if (!pFile)
        return;
    m_bUnicode = IsUnicodeFile(pFile);
    CXTPSyntaxEditLineReader reader(pFile, m_bUnicode, 0);
    std::string strLine;
    int nKind = xtpEditEOLNone;
    int nFirstKind = xtpEditEOLNone;
    int nRow = 0;
    int nLastKind = xtpEditEOLNone;
    while (reader.ReadLine(strLine, nKind))
    {
        m_lines.GetRowForWrite(++nRow) = CString(strLine.c_str(), static_cast<int>(strLine.size()));
        if (nFirstKind == xtpEditEOLNone)
            nFirstKind = nKind;
        nLastKind = nKind;
    }
    // The break kind of the first line that has one becomes the buffer's kind; a text without
    // breaks keeps the previous kind.
    if (nFirstKind != xtpEditEOLNone)
        m_nEOLKind = nFirstKind;
    if (nRow > 0 && nLastKind != xtpEditEOLNone)
        m_lines.GetRowForWrite(nRow + 1);
    m_bLostCharacters = reader.HasLostCharacters();
    // Without a given name, only the path's extension becomes the file name, which is enough for
    // the scheme look-up.
    SetFileName(lpszFileName ? CString(lpszFileName) : FileExtension(pFile->GetFilePath()));
}

void CXTPSyntaxEditBufferManager::Serialize(CArchive& ar)
{
    if (m_bSyntaxColor)
        m_pParseEngine->BreakCurrentParse();
    if (ar.IsLoading())
        Load(ar.GetFile());
    else
        Store(ar);
}

void CXTPSyntaxEditBufferManager::Store(CArchive& ar)
{
    WriteText(ar);
    // When WriteText throws, no save point is set and the name is not changed.
    MarkSaved(ar.GetFile()->GetFilePath());
}

void CXTPSyntaxEditBufferManager::MarkSaved(LPCTSTR lpszPathName)
{
    m_undo.SetSavePoint();
    SetFileName(FileExtension(CString(lpszPathName)));
}

void CXTPSyntaxEditBufferManager::WriteText(CArchive& ar)
{
    // The exception is allocated with new, in the way MFC throws exceptions, so the catcher
    // deletes it.
    if (m_bLostCharacters)
        throw new CXTPSyntaxEditEncodingException(s_szLostCharacters);
    static const BYTE s_bom[2] = {0xFF, 0xFE};
    if (m_bUnicode)
        ar.Write(s_bom, 2);
    LPCTSTR lpszEOL = GetEOLText();
    std::u16string strWide;
    int nRows = GetRowCount();
    for (int nRow = 1; nRow <= nRows; ++nRow)
    {
        const CString& strRow = m_lines.GetRowText(nRow);
        BOOL bBreak = nRow < nRows;
        if (!m_bUnicode)
        {
            ar.Write(static_cast<LPCTSTR>(strRow), static_cast<UINT>(strRow.GetLength()));
            if (bBreak)
                ar.Write(lpszEOL, static_cast<UINT>(std::strlen(lpszEOL)));
            continue;
        }
        strWide.clear();
        // Each row is converted from the buffer's code page, and the break bytes are widened one
        // by one after it.
        XTPMultiByteToWide(m_nCodePage, strRow, strRow.GetLength(), strWide);
        if (bBreak)
        {
            for (LPCTSTR p = lpszEOL; *p; ++p)
                strWide.push_back(static_cast<char16_t>(*p));
        }
        // UTF-16 little-endian on every host.
        std::string bytes;
        bytes.reserve(strWide.size() * 2);
        for (char16_t ch : strWide)
        {
            // Low byte first whatever the host's byte order; for example U+00E9 is written as E9
            // 00.
            bytes.push_back(static_cast<char>(ch & 0xFF));
            bytes.push_back(static_cast<char>(ch >> 8));
        }
        ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
}
