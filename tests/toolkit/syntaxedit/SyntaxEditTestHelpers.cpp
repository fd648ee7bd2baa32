#include "SyntaxEditTestHelpers.h"

#include "CArchive.h"
#include "CMemFile.h"

#include <algorithm>

// Joins rows with CRLF and no trailing break, so {"a","b"} loads "a\r\nb". An empty list leaves
// the buffer as constructed, while {""} loads zero bytes.
BufferPtr MakeBuffer(const std::vector<std::string>& rows)
{
    BufferPtr pBuffer(new CXTPSyntaxEditBufferManager);
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (i > 0)
            text += "\r\n";
        text += rows[i];
    }
    if (!rows.empty())
        LoadBytes(*pBuffer, text);
    return pBuffer;
}

std::vector<std::string> RowsOf(const CXTPSyntaxEditBufferManager& buffer)
{
    std::vector<std::string> rows;
    // Rows are numbered from 1 to GetRowCount inclusive.
    for (int nRow = 1; nRow <= buffer.GetRowCount(); ++nRow)
    {
        CString strRow = buffer.GetLineText(nRow);
        rows.emplace_back(strRow.GetString(), static_cast<size_t>(strRow.GetLength()));
    }
    return rows;
}

void LoadBytes(CXTPSyntaxEditBufferManager& buffer, const std::string& bytes)
{
    // CMemFile takes a writable BYTE pointer, so it gets a local copy instead of the caller's
    // string. The copy is declared first, so it outlives the file and the archive.
    std::string copy = bytes;
    // Empty input attaches a null buffer of size 0.
    CMemFile file(reinterpret_cast<BYTE*>(copy.empty() ? nullptr : &copy[0]), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    buffer.Serialize(ar);
}

std::string SaveBytes(CXTPSyntaxEditBufferManager& buffer)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        buffer.Serialize(ar);
        // Closing inside the inner scope flushes the archive's buffered bytes into the file before
        // its length is read.
        ar.Close();
    }
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    // The store left the position at the end, so it must rewind before reading.
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

std::string TextOf(const CXTPSyntaxEditBufferManager& buffer)
{
    std::string text;
    for (int nRow = 1; nRow <= buffer.GetRowCount(); ++nRow)
    {
        // The flag passed is true for every row except the last.
        CString strRow = buffer.GetLineText(nRow, nRow < buffer.GetRowCount());
        text.append(strRow.GetString(), static_cast<size_t>(strRow.GetLength()));
    }
    return text;
}

std::string Utf16(const std::string& text, bool bBom)
{
    // Produces little-endian UTF-16 by following each byte with a zero byte, optionally after an
    // FF FE mark. "ab" with the mark gives FF FE 61 00 62 00. Bytes above 0x7F become code units
    // of the same value.
    std::string bytes = bBom ? std::string("\xFF\xFE", 2) : std::string();
    for (char ch : text)
    {
        bytes.push_back(ch);
        bytes.push_back('\0');
    }
    return bytes;
}

namespace
{
std::string ProfileKey(LPCTSTR lpszSection, LPCTSTR lpszEntry) { return std::string(lpszSection) + "\\" + lpszEntry; }
}  // namespace

UINT CMemoryProfile::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    auto it = m_ints.find(ProfileKey(lpszSection, lpszEntry));
    // Unknown keys return nDefault. Unlike the text profile, no reads or writes are counted.
    return static_cast<UINT>(it == m_ints.end() ? nDefault : it->second);
}

BOOL CMemoryProfile::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    m_ints[ProfileKey(lpszSection, lpszEntry)] = nValue;
    return TRUE;
}

BOOL CMemoryProfile::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::vector<BYTE>& data)
{
    auto it = m_binaries.find(ProfileKey(lpszSection, lpszEntry));
    if (it == m_binaries.end())
        return FALSE;
    data = it->second;
    return TRUE;
}

BOOL CMemoryProfile::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes)
{
    m_binaries[ProfileKey(lpszSection, lpszEntry)] = std::vector<BYTE>(pData, pData + nBytes);
    return TRUE;
}

BOOL CFakeScreenSchema::GetRowColors(CXTPSyntaxEditTextStream*, int nRow, int nFirstOffset, int nLastOffset,
                                     const CXTPSyntaxEditColorSet&, std::vector<CXTPSyntaxEditTextStyle>& runs,
                                     CCmdTarget*)
{
    if (!m_pBuffer)
        return FALSE;
    std::string row = m_pBuffer->GetLineText(nRow).GetString();
    std::vector<CXTPSyntaxEditTextStyle> found;
    for (const Word& word : m_words)
    {
        // Searching again from at+1 also finds overlapping matches, so "aa" in "aaa" is found at 0
        // and 1.
        for (size_t at = row.find(word.text); at != std::string::npos; at = row.find(word.text, at + 1))
        {
            CXTPSyntaxEditTextStyle style;
            style.nStart = static_cast<int>(at);
            style.nEnd = static_cast<int>(at + word.text.size());
            style.colors.clrText = CXTPColorValue(word.clrText);
            style.colors.clrBack = CXTPColorValue(word.clrBack);
            // Keeps matches that end after nFirstOffset and start before nLastOffset plus the word
            // length. With nFirstOffset 5, a match at [2,5) is dropped and one at [4,7) is kept.
            if (style.nEnd > nFirstOffset && style.nStart < nLastOffset + static_cast<int>(word.text.size()))
                found.push_back(style);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const CXTPSyntaxEditTextStyle& a, const CXTPSyntaxEditTextStyle& b) { return a.nStart < b.nStart; });
    // Runs in order without overlaps, the gaps in the default style.
    int nAt = 0;
    for (const CXTPSyntaxEditTextStyle& style : found)
    {
        // A match starting before the end of the last kept run overlaps it and is skipped, so
        // after sorting the earliest start wins.
        if (style.nStart < nAt)
            continue;
        // Gaps are measured from offset 0, not nFirstOffset, and no run follows the last match.
        // For "int a = int" with word "int", the runs are [0,3), gap [3,8), then [8,11).
        if (style.nStart > nAt)
        {
            CXTPSyntaxEditTextStyle gap;
            gap.nStart = nAt;
            gap.nEnd = style.nStart;
            runs.push_back(gap);
        }
        runs.push_back(style);
        nAt = style.nEnd;
    }
    // runs is not cleared first, so the result is TRUE whenever it holds any entry, including ones
    // it had before the call.
    return !runs.empty();
}

namespace
{
// Reports only the row range it was constructed with.
class CFakeScreenBlock : public CXTPSyntaxEditScreenBlock
{
public:
    CFakeScreenBlock(int nFirst, int nLast) : m_nFirst(nFirst), m_nLast(nLast) {}
    int GetStartRow() const override { return m_nFirst; }
    int GetEndRow() const override { return m_nLast; }

private:
    int m_nFirst, m_nLast;
};
}  // namespace

// The caller owns the returned block.
CXTPSyntaxEditScreenBlock* MakeScreenBlock(int nFirstRow, int nLastRow) { return new CFakeScreenBlock(nFirstRow, nLastRow); }

CCmdTarget* CFakeScreenSchema::ParseScreen(CXTPSyntaxEditTextStream*, int nFirstRow, int nLastRow)
{
    // The count and the last range let a test check how often, and for which rows, the screen was
    // parsed.
    ++m_nScreenParses;
    m_lastScreenParse = {nFirstRow, nLastRow};
    return MakeScreenBlock(nFirstRow, nLastRow);
}

void CFakeScreenSchema::GetCollapsableBlocks(int nRow, std::vector<CXTPSyntaxEditFoldBlock>& blocks)
{
    for (const CXTPSyntaxEditFoldBlock& block : m_blocks)
    {
        // nRow of -1 selects every block. Otherwise a block matches when nRow lies within its
        // start and end rows inclusive, so a 3..7 block matches rows 3, 5 and 7.
        if (nRow == -1 || (block.nStartRow <= nRow && block.nEndRow >= nRow))
        {
            blocks.emplace_back();
            blocks.back().Copy(block);
        }
    }
}

// Blocks are returned in the order they were added.
void CFakeScreenSchema::AddBlock(int nStartRow, int nStartCol, int nEndRow, int nEndCol, const char* pszText)
{
    CXTPSyntaxEditFoldBlock block;
    block.nStartRow = nStartRow;
    block.nStartCol = nStartCol;
    block.nEndRow = nEndRow;
    block.nEndCol = nEndCol;
    block.strCollapsedText = pszText;
    m_blocks.push_back(block);
}

#ifdef _WIN32
namespace
{
// Called once per metafile record with lParam pointing at the caller's vector. Only text-output
// records add an entry, and returning 1 continues the enumeration.
int CALLBACK CollectTexts(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam)
{
    auto* pTexts = reinterpret_cast<std::vector<std::string>*>(lParam);
    const auto* pBytes = reinterpret_cast<const BYTE*>(pRecord);
    if (pRecord->iType == EMR_EXTTEXTOUTW)
    {
        const auto* pText = reinterpret_cast<const EMREXTTEXTOUTW*>(pRecord);
        // offString counts from the start of the record, hence the byte pointer.
        const auto* pWide = reinterpret_cast<const WCHAR*>(pBytes + pText->emrtext.offString);
        std::string text;
        for (DWORD i = 0; i < pText->emrtext.nChars; ++i)
            text.push_back(static_cast<char>(pWide[i]));
        pTexts->push_back(text);
    }
    else if (pRecord->iType == EMR_EXTTEXTOUTA)
    {
        const auto* pText = reinterpret_cast<const EMREXTTEXTOUTA*>(pRecord);
        // ANSI text is taken byte for byte, nChars long.
        pTexts->emplace_back(reinterpret_cast<const char*>(pBytes + pText->emrtext.offString), pText->emrtext.nChars);
    }
    return 1;
}
}  // namespace

void SendWheelDown()
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // A negative WHEEL_DELTA is one notch toward the user, that is, scrolling down. Nothing is
    // pumped afterwards.
    in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    ::SendInput(1, &in, sizeof(INPUT));
}

std::vector<std::string> MetafileTexts(HENHMETAFILE hMeta)
{
    std::vector<std::string> texts;
    ::EnumEnhMetaFile(nullptr, hMeta, CollectTexts, &texts, nullptr);
    return texts;
}
#endif
