#pragma once

#include "CString.h"

#include <vector>

class CCmdUI;

// The most recently used files, newest first, kept in the application's
// profile (one entry per file, named by the entry format and its 1-based
// number). Adding a path already in the list (compared case-insensitively)
// moves it to the top.
class CRecentFileList
{
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen = 0);

    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    const CString& operator[](int nIndex) const { return m_arrNames[static_cast<size_t>(nIndex)]; }
    void Add(LPCTSTR lpszPathName);
    // The entry as it is shown: relative to the current directory when it
    // lies inside it, only the file name when longer than the most display
    // characters (when set); FALSE for a missing or empty entry.
    BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir, BOOL bAtLeastName = TRUE) const;
    void Remove(int nIndex);
    void ReadList();
    void WriteList();
    // Puts the files into the menu in place of the first command's item
    // (the "Recent File" placeholder, disabled while the list is empty).
    void UpdateMenu(CCmdUI* pCmdUI);

    UINT m_nStart;  // the command id of the first file
    CString m_strSectionName;
    CString m_strEntryFormat;
    CString m_strOriginal;  // the placeholder's text
    int m_nSize;
    int m_nMaxDisplayLength;

private:
    CString EntryName(int nIndex) const;

    std::vector<CString> m_arrNames;
};
