/*
 * Reads INI-style files, either through the Windows private-profile functions or, on other
 * platforms, through a line parser of its own. Both paths produce plain string lists: section
 * names, or the lines of a section. The public methods then drop empty items from these lists.
 * Each section line is split by SplitEntry into a key, a value and an extra field, and the find
 * methods look these entries up without regard to case.
 */
#include "CXTPSyntaxEditIniReader.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace
{
#ifdef _WIN32
// The zero-separated list of a private-profile read, or of the portable one.
std::vector<CString> SplitZeroList(const char* pData, size_t nLength)
{
    std::vector<CString> result;
    size_t nPos = 0;
    // The walk ends at the empty string that closes the list, or at nLength. Each step skips one
    // string plus its terminating zero.
    while (nPos < nLength && pData[nPos])
    {
        CString str(pData + nPos);
        nPos += static_cast<size_t>(str.GetLength()) + 1;
        result.push_back(str);
    }
    return result;
}

// Reads with a buffer of 1024 bytes, doubled while the result fills it.
template <class READ>
std::vector<CString> ReadGrowing(READ read)
{
    std::vector<char> buffer(1024);
    for (;;)
    {
        DWORD nLength = read(buffer.data(), static_cast<DWORD>(buffer.size()));
        // When the data does not fit, the profile functions return the buffer size minus 2, so a
        // shorter result means everything fit. Once the buffer reaches 64 MiB (1 << 26), whatever
        // was read is split as it stands.
        if (nLength + 2 < buffer.size() || buffer.size() >= (1u << 26))
            return SplitZeroList(buffer.data(), std::min<size_t>(nLength, buffer.size()));
        buffer.assign(buffer.size() * 2, 0);
    }
}
#else
CString TrimmedLine(const std::string& str)
{
    CString line(str.c_str());
    line.Trim();
    return line;
}

// The lines of every section, by the profile functions' rules.
std::vector<std::pair<CString, std::vector<CString>>> ReadPortable(LPCTSTR lpszFile)
{
    std::vector<std::pair<CString, std::vector<CString>>> sections;
    std::ifstream in(lpszFile ? lpszFile : "", std::ios::binary);
    std::string raw;
    while (in && std::getline(in, raw))
    {
        CString line = TrimmedLine(raw);
        if (line.IsEmpty() || line[0] == ';')
            continue;
        // Lines before the first header are dropped. A header with no ']' takes the rest of its
        // line as its name. A repeated section stays a separate entry.
        if (line[0] == '[')
        {
            int nClose = line.Find(']');
            CString name = nClose > 0 ? line.Mid(1, nClose - 1) : line.Mid(1);
            sections.emplace_back(name.Trim(), std::vector<CString>());
            continue;
        }
        if (sections.empty())
            continue;
        int nEqual = line.Find('=');
        if (nEqual >= 0)
        {
            CString key = line.Left(nEqual);
            CString value = line.Mid(nEqual + 1);
            line = key.Trim() + "=" + value.Trim();
        }
        sections.back().second.push_back(line);
    }
    return sections;
}
#endif

CString Trimmed(CString str)
{
    str.Trim();
    return str;
}
}  // namespace

int CXTPSyntaxEditIniReader::GetSectionNames(CArray<CString>& arNames, LPCTSTR lpszFile)
{
#ifdef _WIN32
    std::vector<CString> names = ReadGrowing(
        [&](char* p, DWORD n) { return ::GetPrivateProfileSectionNamesA(p, n, lpszFile); });
#else
    std::vector<CString> names;
    for (auto& section : ReadPortable(lpszFile))
        names.push_back(section.first);
#endif
    // Names are appended to arNames without clearing it. The count is of the names added here,
    // with empty ones skipped.
    int nCount = 0;
    for (const CString& name : names)
    {
        if (name.IsEmpty())
            continue;
        arNames.Add(name);
        ++nCount;
    }
    return nCount;
}

int CXTPSyntaxEditIniReader::ReadSection(CXTPSyntaxEditIniEntryList& entries, LPCTSTR lpszFile, LPCTSTR lpszSection)
{
#ifdef _WIN32
    std::vector<CString> lines = ReadGrowing(
        [&](char* p, DWORD n) { return ::GetPrivateProfileSectionA(lpszSection, p, n, lpszFile); });
#else
    std::vector<CString> lines;
    for (auto& section : ReadPortable(lpszFile))
        if (section.first.CompareNoCase(lpszSection) == 0)
            lines.insert(lines.end(), section.second.begin(), section.second.end());
#endif
    int nCount = 0;
    for (const CString& line : lines)
    {
        if (line.IsEmpty())
            continue;
        CXTPSyntaxEditIniEntry entry;
        SplitEntry(entry, line);
        // push_front leaves the list in reverse line order, so the find methods, which scan from
        // the front, return the last matching line.
        entries.push_front(entry);
        ++nCount;
    }
    return nCount;
}

void CXTPSyntaxEditIniReader::SplitEntry(CXTPSyntaxEditIniEntry& entry, const CString& strLine)
{
    // For "Color = red ; bold ; x" the key is Color, the value red and the extra bold. A second
    // '=' cuts the value, so "a=b=c" gives the value b. A line with no '=' becomes a trimmed key
    // with an empty value and extra.
    entry = CXTPSyntaxEditIniEntry();
    int nEqual = strLine.Find('=');
    if (nEqual < 0)
    {
        entry.m_strKey = Trimmed(strLine);
        return;
    }
    entry.m_strKey = Trimmed(strLine.Left(nEqual));
    CString strValue = strLine.Mid(nEqual + 1);
    int nSecond = strValue.Find('=');
    if (nSecond >= 0)
        strValue = strValue.Left(nSecond);
    int nSemicolon = strValue.Find(';');
    if (nSemicolon >= 0)
    {
        CString strExtra = strValue.Mid(nSemicolon + 1);
        int nEnd = strExtra.Find(';');
        entry.m_strExtra = Trimmed(nEnd >= 0 ? strExtra.Left(nEnd) : strExtra);
        strValue = strValue.Left(nSemicolon);
    }
    entry.m_strValue = Trimmed(strValue);
}

const CXTPSyntaxEditIniEntry* CXTPSyntaxEditIniReader::FindIniEntryByKey(const CXTPSyntaxEditIniEntryList& entries,
                                                                         LPCTSTR lpszKey)
{
    // The key comparison ignores case, and nullptr comes back when no entry matches.
    for (const CXTPSyntaxEditIniEntry& entry : entries)
        if (entry.m_strKey.CompareNoCase(lpszKey) == 0)
            return &entry;
    return nullptr;
}

const CXTPSyntaxEditIniEntry* CXTPSyntaxEditIniReader::FindIniEntryByValue(const CXTPSyntaxEditIniEntryList& entries,
                                                                           LPCTSTR lpszValue)
{
    for (const CXTPSyntaxEditIniEntry& entry : entries)
        if (entry.m_strValue.CompareNoCase(lpszValue) == 0)
            return &entry;
    return nullptr;
}
