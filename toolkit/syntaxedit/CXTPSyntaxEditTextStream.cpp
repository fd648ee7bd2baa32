/*
 * Feeds a buffer's text to the lexer through a sliding byte window. LoadRows appends rows with
 * their line breaks on demand and records each row's length in characters. Advance moves the
 * current character and trims the window down to the look-behind. NextPos and PrevPos turn
 * character counts into (row, column) through the recorded lengths. SeekTo resets and replays
 * Advance from a few rows before the target, and SetOffset's peek offset is carried across each
 * Advance.
 */
#include "CXTPSyntaxEditTextStream.h"

#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "XTPSyntaxEditCodePage.h"

#include <algorithm>
#include <cstring>

namespace
{
// The window holds "\r\n" at this offset before the first row.
const int kLeadOffset = 10;
}  // namespace

CXTPSyntaxEditTextStream::CXTPSyntaxEditTextStream(CXTPSyntaxEditBufferManager* pBuffer)
    : CXTPSyntaxEditTextStream(pBuffer, TRUE)
{
}

CXTPSyntaxEditTextStream::CXTPSyntaxEditTextStream(CXTPSyntaxEditBufferManager* pBuffer, BOOL bHoldBuffer)
    : m_pBuffer(pBuffer), m_bHoldBuffer(bHoldBuffer)
{
    if (m_pBuffer)
    {
        if (m_bHoldBuffer)
            m_pBuffer->InternalAddRef();
        // The look-behind is at least 20 bytes, whatever the engine reports.
        m_nMaxBackOffset =
            std::max(m_pBuffer->GetParseEngine()->GetMaxBackParseOffset(m_pBuffer->GetFileName()), 20);
    }
    Reset();
}

CXTPSyntaxEditTextStream::~CXTPSyntaxEditTextStream()
{
    if (m_pBuffer && m_bHoldBuffer)
        m_pBuffer->InternalRelease();
}

CString CXTPSyntaxEditTextStream::GetEOLText() const { return m_pBuffer ? m_pBuffer->GetEOLText() : "\r\n"; }

CString CXTPSyntaxEditTextStream::GetFileName() const { return m_pBuffer ? m_pBuffer->GetFileName() : CString(); }

void CXTPSyntaxEditTextStream::Reset()
{
    m_curPos = CXTPSyntaxEditRowCol(1, 0);
    int nRows = m_pBuffer ? m_pBuffer->GetRowCount() : 0;
    m_rowLengths.clear();
    m_nFirstKnownRow = 1;
    // Ten filler bytes come first, then "\r\n" before row 1. The current character starts at
    // offset 12, so a look-behind from row 1 sees a line break.
    m_window.assign(static_cast<size_t>(kLeadOffset), '\0');
    m_window.reserve(static_cast<size_t>(std::max(500, m_nMaxBackOffset)));
    m_window += "\r\n";
    m_nStartOffset = kLeadOffset + 2;
    m_nNextRow = 1;
    m_nBytesLoaded = 0;
    m_nPeekOffset = 0;
    m_nPeekBytes = 0;
    // An empty buffer is at its end from the start. Otherwise nothing is loaded yet, and the first
    // Advance or Peek loads rows.
    m_bEOF = nRows == 0;
}

int CXTPSyntaxEditTextStream::CharCount(const char* p, int nBytes) const
{
    const char* pEnd = p + nBytes;
    // Example: "a" followed by one two-byte character is 3 bytes and 2 characters. The byte length
    // of a character is bounded by pEnd.
    int nChars = 0;
    // No lead byte of a two-byte character is below 0x80.
    for (; p < pEnd; ++nChars)
        p += static_cast<unsigned char>(*p) < 0x80 ? 1 : XTPCharByteLength(p, pEnd);
    return nChars;
}

int CXTPSyntaxEditTextStream::KnownRowLength(int nRow) const
{
    // Example: three lengths recorded from row 5 cover rows 5 to 7, so row 4 or row 8 gives -1.
    if (nRow < m_nFirstKnownRow || static_cast<size_t>(nRow - m_nFirstKnownRow) >= m_rowLengths.size())
        return -1;
    return m_rowLengths[static_cast<size_t>(nRow - m_nFirstKnownRow)];
}

const char* CXTPSyntaxEditTextStream::EnsureBuffered(int nBytes) { return Peek(nBytes); }

void CXTPSyntaxEditTextStream::LoadRows(int nBytes)
{
    int nRows = m_pBuffer ? m_pBuffer->GetRowCount() : 0;
    // Stops once nBytes are loaded or the last row is in; after that, later calls load nothing.
    while (m_nBytesLoaded < nBytes && m_nNextRow <= nRows)
    {
        // The row and its line break, copied once, straight into the window.
        const CString& strRow = m_pBuffer->GetRowText(m_nNextRow);
        size_t nOld = m_window.size();
        m_window.append(strRow, static_cast<size_t>(strRow.GetLength()));
        m_window.append(m_pBuffer->GetEOLText());
        int nRowBytes = static_cast<int>(m_window.size() - nOld);
        m_nBytesLoaded += nRowBytes;
        // Rows load consecutively from the reset or seek point on.
        if (m_rowLengths.empty())
            m_nFirstKnownRow = m_nNextRow;
        // The recorded length includes the row's line break, so a column running over it moves to
        // the next row. The extra "\r\n" after the last row is loaded but gets no length.
        if (m_nNextRow == m_nFirstKnownRow + static_cast<int>(m_rowLengths.size()))
            m_rowLengths.push_back(CharCount(m_window.data() + nOld, nRowBytes));
        if (m_nNextRow == nRows)
        {
            m_window += "\r\n";
            m_nBytesLoaded += 2;
        }
        ++m_nNextRow;
    }
}

const char* CXTPSyntaxEditTextStream::Advance(int nChars, int nPreload)
{
    // At least one byte after the step is loaded when the text has one: the
    // end of what is loaded is not taken for the end of the text.
    nPreload = std::max(nPreload, 1);
    // One single-byte character within the kept look-behind, no peek, not
    // the text's last: the common step of a parse.
    if (nChars == 1 && m_nStartOffset <= m_nReadStep && m_nPeekOffset == 0)
    {
        if (m_nBytesLoaded < nChars + nPreload)
            LoadRows(nChars + nPreload);
        // More than one loaded byte leaves at least one after the step, so this step never reaches
        // the end. A byte below 0x80 is a one-byte character.
        if (m_nBytesLoaded > 1 && static_cast<unsigned char>(m_window[static_cast<size_t>(m_nStartOffset)]) < 0x80)
        {
            ++m_nStartOffset;
            --m_nBytesLoaded;
            m_bEOF = FALSE;
            NextPos(m_curPos, 1);
            m_nPeekBytes = 0;
            return m_window.data() + m_nStartOffset;
        }
    }
    if (m_nBytesLoaded < nChars + nPreload)
        EnsureBuffered(nChars + nPreload);
    if (m_nBytesLoaded == 0)
        return nullptr;
    // Characters never outnumber bytes, so this bounds the step by what is loaded.
    nChars = std::clamp(nChars, 0, m_nBytesLoaded);

    // Keep exactly the look-behind before the current character.
    if (m_nStartOffset > m_nReadStep)
    {
        // Runs only once the current character is past m_nReadStep, and drops the bytes before the
        // look-behind. Example: start 600 with a look-behind of 20 drops 580 bytes, leaving start
        // at 20.
        int nDrop = m_nStartOffset - m_nMaxBackOffset;
        if (nDrop > 0)
        {
            m_window.erase(0, static_cast<size_t>(nDrop));
            m_nStartOffset -= nDrop;
        }
    }

    const char* p = m_window.data() + m_nStartOffset;
    const char* pEnd = p + m_nBytesLoaded;
    // Single-byte characters throughout (the common case): as many bytes.
    int nBytes = std::min(nChars, m_nBytesLoaded);
    // If the OR of the bytes stays below 0x80, every character is one byte and the step is nChars
    // bytes. Otherwise the step is walked character by character.
    unsigned char chAll = 0;
    for (int i = 0; i < nBytes; ++i)
        chAll |= static_cast<unsigned char>(p[i]);
    if (chAll >= 0x80)
    {
        nBytes = 0;
        for (int i = 0; i < nChars && nBytes < m_nBytesLoaded; ++i)
            nBytes += static_cast<unsigned char>(p[nBytes]) < 0x80 ? 1 : XTPCharByteLength(p + nBytes, pEnd);
    }
    m_nStartOffset += nBytes;
    m_nBytesLoaded -= nBytes;
    // A step that uses up the last loaded byte sets EOF and leaves m_curPos unchanged. SeekTo
    // takes that unchanged position as the end of the text.
    m_bEOF = m_nBytesLoaded <= 0;
    if (nChars != 0 && !m_bEOF)
        NextPos(m_curPos, nChars);
    // The peek offset is kept in characters and converted to bytes again from the new current
    // character.
    if (m_nPeekOffset == 0)
        m_nPeekBytes = 0;
    else
        SetOffset(m_nPeekOffset);
    return m_window.data() + m_nStartOffset + m_nPeekBytes;
}

BOOL CXTPSyntaxEditTextStream::SeekTo(const CXTPSyntaxEditRowCol& pos, const BreakTest& isBreak)
{
    Reset();
    if (m_bEOF)
        return FALSE;
    // Start far enough back for the look-behind.
    int nRow = pos.nLine;
    // Sums the byte lengths of the target row and the rows above it until they cover the
    // look-behind. Example: with a look-behind of 20, rows of 10 bytes and target row 5, loading
    // starts at row 3.
    int nSum = 0;
    while (nRow > 1)
    {
        if (isBreak && isBreak())
            return FALSE;
        nSum += GetRowLengthBytes(nRow, TRUE);
        --nRow;
        if (nSum >= m_nMaxBackOffset)
            break;
    }
    nRow = std::max(nRow, 1);
    m_nNextRow = nRow;
    // m_rowLengths is empty after Reset, so the first row loaded here becomes m_nFirstKnownRow.
    EnsureBuffered(m_nReadStep);
    m_curPos = CXTPSyntaxEditRowCol(nRow, 0);
    m_bEOF = m_nBytesLoaded <= 0;

    while (m_curPos < pos && !m_bEOF)
    {
        if (isBreak && isBreak())
            return FALSE;
        // Before the target row, a step takes the rest of the current row; on the target row it
        // takes the remaining columns. When the row length is unknown, the step is one character.
        int nStep = 1;
        if (m_curPos.nLine < pos.nLine)
        {
            int nLength = KnownRowLength(m_curPos.nLine);
            nStep = nLength > m_curPos.nCol ? nLength - m_curPos.nCol : 1;
        }
        else
        {
            nStep = pos.nCol - m_curPos.nCol;
        }
        CXTPSyntaxEditRowCol before = m_curPos;
        Advance(nStep, m_nReadStep);
        if (m_curPos == before)
            break;  // at the end of the text
    }
    // A column past its row's end steps into the next row, so the positions differ and the result
    // is FALSE.
    return m_curPos == pos;
}

void CXTPSyntaxEditTextStream::PrevPos(CXTPSyntaxEditRowCol& pos) const
{
    if (pos.nCol > 0)
    {
        --pos.nCol;
        return;
    }
    if (pos.nLine <= 1)
    {
        pos = CXTPSyntaxEditRowCol(1, 0);
        return;
    }
    // From column 0 the position moves to the last character of the row above, which is its line
    // break. If that row's length is unknown, the position stays. Example: (3, 0) with row 2 of
    // length 6 gives (2, 5).
    int nLength = KnownRowLength(pos.nLine - 1);
    if (nLength < 0)
        return;
    pos = CXTPSyntaxEditRowCol(pos.nLine - 1, std::max(nLength - 1, 0));
}

void CXTPSyntaxEditTextStream::NextPos(CXTPSyntaxEditRowCol& pos, int nChars) const
{
    while (nChars > 0)
    {
        int nLength = KnownRowLength(pos.nLine);
        if (nLength < 0)
            return;
        // Example: from (2, 4) in a row of length 6, moving 3 characters uses 2 to finish the row,
        // and the last one gives (3, 1) if row 3 is known. An unknown row stops the walk partway.
        if (nChars < nLength - pos.nCol)
        {
            pos.nCol += nChars;
            return;
        }
        nChars -= nLength - pos.nCol;
        pos = CXTPSyntaxEditRowCol(pos.nLine + 1, 0);
    }
}

int CXTPSyntaxEditTextStream::GetRowLength(int nRow, BOOL bWithEOL) const
{
    if (!m_pBuffer || nRow < 1 || nRow > m_pBuffer->GetRowCount())
        return 0;
    CString strRow;
    // Copies the row to count its characters, whereas GetRowLengthBytes asks only for byte
    // lengths.
    m_pBuffer->GetLineText(nRow, strRow, bWithEOL);
    return CharCount(strRow, strRow.GetLength());
}

int CXTPSyntaxEditTextStream::GetRowLengthBytes(int nRow, BOOL bWithEOL) const
{
    if (!m_pBuffer || nRow < 1 || nRow > m_pBuffer->GetRowCount())
        return 0;
    int nBytes = m_pBuffer->GetLineTextLength(nRow);
    // The line break adds its own bytes, e.g. 2 for "\r\n".
    if (bWithEOL)
        nBytes += static_cast<int>(std::strlen(m_pBuffer->GetEOLText()));
    return nBytes;
}

int CXTPSyntaxEditTextStream::SetOffset(int nChars)
{
    m_nPeekOffset = nChars;
    int nBytes = 0;
    if (nChars > 0)
    {
        const char* p = m_window.data() + m_nStartOffset;
        const char* pEnd = p + m_nBytesLoaded;
        // Going forward, the count stops at the loaded bytes, so a peek never runs past the
        // window's end.
        for (int i = 0; i < nChars && p + nBytes < pEnd; ++i)
            nBytes += static_cast<unsigned char>(p[nBytes]) < 0x80 ? 1 : XTPCharByteLength(p + nBytes, pEnd);
    }
    else
    {
        // Back one byte per character, never before the window's start.
        nBytes = std::max(nChars, -m_nStartOffset);
    }
    // The stored byte offset may be negative; Peek and PeekByte add it to the current offset.
    m_nPeekBytes = nBytes;
    return nBytes;
}
