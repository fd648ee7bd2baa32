/*
 * Splits text into lines from either a memory block or a CFile. In memory mode m_pMemory points at
 * the text and m_bEnd is set, so Fill does nothing and each unit is a byte of the block; in file
 * mode Fill tops up m_buffer from Read in 64 KiB blocks and Unit reads bytes or little-endian
 * 16-bit pairs at m_nPos. ReadLine scans the available units for CR or LF, appends the span to the
 * line or collects it as UTF-16, refills when the span runs out, and converts a wide line to
 * multi-byte text once at the end.
 */
#include "CXTPSyntaxEditLineReader.h"

#include "CFile.h"
#include "XTPSyntaxEditCodePage.h"

#include <cstring>

namespace
{
const size_t kBlockBytes = 64 * 1024;
}  // namespace

LPCTSTR XTPSyntaxEditEOLText(int nKind)
{
    // The order matches the values of XTPSyntaxEditEOLKind.
    static const LPCTSTR s_texts[] = {"\r\n", "\n\r", "\n"};
    return (nKind >= 0 && nKind <= 2) ? s_texts[nKind] : s_texts[0];
}

// Null text reads as empty, and a negative n takes the length up to the terminating zero.
CXTPSyntaxEditLineReader::CXTPSyntaxEditLineReader(LPCTSTR lpszText, int n)
    : m_bEnd(TRUE), m_pMemory(lpszText ? lpszText : ""),
      m_nMemory(n >= 0 ? static_cast<size_t>(n) : std::strlen(lpszText ? lpszText : ""))
{
}

// A null file sets the end at once, so ReadLine returns FALSE.
CXTPSyntaxEditLineReader::CXTPSyntaxEditLineReader(CFile* pFile, BOOL bUnicode, UINT nCodePage)
    : m_pFile(pFile), m_bUnicode(bUnicode), m_nCodePage(nCodePage), m_bEnd(pFile == nullptr)
{
}

void CXTPSyntaxEditLineReader::Fill(size_t nUnits)
{
    if (m_pMemory || m_bEnd)
        return;
    size_t nUnitBytes = m_bUnicode ? 2 : 1;
    // Loops because one Read may return fewer bytes than needed; a Read of 0 ends the file.
    while (!m_bEnd && m_buffer.size() - m_nPos < nUnits * nUnitBytes)
    {
        // Drop what was consumed before growing, so the buffer stays one block large.
        if (m_nPos > 0)
        {
            m_buffer.erase(0, m_nPos);
            m_nPos = 0;
        }
        size_t nOld = m_buffer.size();
        // The buffer grows by a whole block for Read and is then trimmed to the bytes actually
        // read.
        m_buffer.resize(nOld + kBlockBytes);
        UINT nRead = m_pFile->Read(&m_buffer[nOld], static_cast<UINT>(kBlockBytes));
        m_buffer.resize(nOld + nRead);
        if (nRead == 0)
            m_bEnd = TRUE;
    }
}

unsigned CXTPSyntaxEditLineReader::Unit(size_t nIndex) const
{
    if (m_pMemory)
        return static_cast<unsigned char>(m_pMemory[m_nPos + nIndex]);
    if (!m_bUnicode)
        return static_cast<unsigned char>(m_buffer[m_nPos + nIndex]);
    size_t nByte = m_nPos + 2 * nIndex;
    // Low byte first: the bytes 0x41 0x00 give 0x41.
    return static_cast<unsigned char>(m_buffer[nByte]) | (static_cast<unsigned char>(m_buffer[nByte + 1]) << 8);
}

BOOL CXTPSyntaxEditLineReader::ReadLine(std::string& strLine, int& nEOLKind)
{
    strLine.clear();
    nEOLKind = xtpEditEOLNone;
    std::u16string strWide;
    size_t nUnitBytes = m_bUnicode ? 2 : 1;
    // Counts units, so in UTF-16 mode a trailing odd byte counts as no unit.
    auto available = [&]() -> size_t {
        return m_pMemory ? m_nMemory - m_nPos : (m_buffer.size() - m_nPos) / nUnitBytes;
    };
    BOOL bGotAny = FALSE;
    for (;;)
    {
        Fill(1);
        size_t nAvail = available();
        if (nAvail == 0)
            break;
        // Scan the units at hand for the end of the line.
        size_t i = 0;
        unsigned ch = 0;
        for (; i < nAvail; ++i)
        {
            ch = Unit(i);
            if (ch == '\r' || ch == '\n')
                break;
        }
        if (i > 0)
        {
            bGotAny = TRUE;
            if (m_pMemory)
                strLine.append(m_pMemory + m_nPos, i);
            else if (!m_bUnicode)
                strLine.append(m_buffer, m_nPos, i);
            else
            {
                // Wide units are gathered across refills and converted only once the line is
                // complete.
                for (size_t k = 0; k < i; ++k)
                    strWide.push_back(static_cast<char16_t>(Unit(k)));
            }
        }
        if (i == nAvail)
        {
            // No break in what was at hand: consume it and read on.
            m_nPos += i * (m_pMemory ? 1 : nUnitBytes);
            continue;
        }
        // A break: step onto it, classify it and consume it.
        bGotAny = TRUE;
        size_t nStep = m_pMemory ? 1 : nUnitBytes;
        m_nPos += i * nStep;
        size_t nConsumed = 1;
        // Makes the unit after the break available; when there is none, 0xFFFFFFFF matches neither
        // CR nor LF.
        Fill(2);
        unsigned next = available() >= 2 ? Unit(1) : 0xFFFFFFFFu;
        // For example, "a\r\nb" and "a\rb" give "a" with kind 0, "a\n\rb" gives kind 1, and "a\nb"
        // gives kind 2.
        if (ch == '\r')
        {
            nEOLKind = xtpEditEOLCrLf;
            if (next == '\n')
                nConsumed = 2;
        }
        else if (next == '\r')
        {
            nEOLKind = xtpEditEOLLfCr;
            nConsumed = 2;
        }
        else
        {
            nEOLKind = xtpEditEOLLf;
        }
        m_nPos += nConsumed * nStep;
        break;
    }
    // In UTF-16 mode strLine is still empty here, since only strWide was filled; the conversion
    // sets m_bLost when characters could not be held.
    if (m_bUnicode && !strWide.empty())
        XTPWideToMultiByte(m_nCodePage, strWide.data(), static_cast<int>(strWide.size()), strLine, &m_bLost);
    return bGotAny;
}
