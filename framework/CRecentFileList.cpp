/*
 * Keeps the recent file names in a vector, newest first, with at most m_nSize names. Add turns a
 * path into a full path and moves a duplicate to the front. ReadList and WriteList copy the vector
 * to and from profile entries named by the entry format. UpdateMenu replaces the menu's
 * placeholder with numbered items whose command ids start at m_nStart.
 */
#include "CRecentFileList.h"

#include <algorithm>

#include "CCmdUI.h"
#include "CMenu.h"
#include "CWinThread.h"

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nStart(nStart), m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat), m_nSize(nSize),
      m_nMaxDisplayLength(nMaxDispLen)
{
}

CString CRecentFileList::EntryName(int nIndex) const
{
    CString strEntry;
    // The format takes a 1-based number, so index 0 with the format "File%d" gives "File1".
    strEntry.Format(m_strEntryFormat, nIndex + 1);
    return strEntry;
}

void CRecentFileList::Add(LPCTSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName)
        return;
    char szFull[MAX_PATH];
    // Keeps the path as given when GetFullPathNameA fails (returns 0) or needs a larger buffer
    // (returns a length at least its size).
    DWORD nLength = ::GetFullPathNameA(lpszPathName, sizeof(szFull), szFull, nullptr);
    CString strPath = (nLength > 0 && nLength < sizeof(szFull)) ? CString(szFull) : CString(lpszPathName);
    for (size_t i = 0; i < m_arrNames.size(); ++i)
    {
        if (m_arrNames[i].CompareNoCase(strPath) == 0)
        {
            m_arrNames.erase(m_arrNames.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    m_arrNames.insert(m_arrNames.begin(), strPath);
    // With m_nSize 4 and four names already held, adding a fifth new path drops the oldest.
    if (m_arrNames.size() > static_cast<size_t>(m_nSize))
        m_arrNames.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetSize())
        m_arrNames.erase(m_arrNames.begin() + nIndex);
}

void CRecentFileList::ReadList()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    // Empty or missing entries are skipped, so gaps in the profile close up.
    m_arrNames.clear();
    for (int i = 0; i < m_nSize; ++i)
    {
        CString strName = pApp->GetProfileString(m_strSectionName, EntryName(i));
        if (!strName.IsEmpty())
            m_arrNames.push_back(strName);
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    for (int i = 0; i < m_nSize; ++i)
    {
        // Numbers past the end of the list are written with a null value rather than an old name.
        if (i < GetSize())
            pApp->WriteProfileString(m_strSectionName, EntryName(i), m_arrNames[static_cast<size_t>(i)]);
        else
            pApp->WriteProfileString(m_strSectionName, EntryName(i), nullptr);
    }
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* pMenu = pCmdUI->m_pMenu;
    // The placeholder's text is read once, on the first update.
    if (m_strOriginal.IsEmpty() && pMenu)
        pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    if (m_arrNames.empty())
    {
        if (!m_strOriginal.IsEmpty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (!pMenu)
        return;
    // Every possible file command is removed first, so repeated updates do not duplicate items.
    for (int i = 0; i < m_nSize; ++i)
        pMenu->DeleteMenu(m_nStart + static_cast<UINT>(i), MF_BYCOMMAND);
    for (int i = 0; i < GetSize(); ++i)
    {
        CString strText;
        // "&1 path"; '&' in a path is doubled so it is not taken as a mnemonic.
        CString strPath = m_arrNames[static_cast<size_t>(i)];
        strPath.Replace("&", "&&");
        // Mnemonics run 1 to 9 and then 0: the tenth file gets (10 % 10) = 0.
        strText.Format("&%d %s", (i + 1) % 10, static_cast<LPCTSTR>(strPath));
        pMenu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, m_nStart + static_cast<UINT>(i), strText);
    }
    // The loop of the caller goes on after the inserted items.
    pCmdUI->m_nIndex--;
    // The menu has grown, so the caller's loop bound is reset to the new item count.
    pCmdUI->m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
    pCmdUI->m_bEnableChanged = TRUE;
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const
{
    if (nIndex < 0 || nIndex >= GetSize() || m_arrNames[static_cast<size_t>(nIndex)].IsEmpty())
        return FALSE;
    const CString& strPath = m_arrNames[static_cast<size_t>(nIndex)];
    strName = strPath;
    // Inside the current directory: the rest of the path.
    if (lpszCurDir && nCurDir > 0 && strPath.GetLength() > nCurDir + 1 && strPath[nCurDir] == '\\' &&
        strPath.Left(nCurDir).CompareNoCase(CString(lpszCurDir).Left(nCurDir)) == 0)
    {
        // With current directory C:\Work (nCurDir 7) and path C:\Work\a.txt, the name becomes
        // a.txt.
        strName = strPath.Mid(nCurDir + 1);
    }
    if (bAtLeastName && m_nMaxDisplayLength > 0 && strName.GetLength() > m_nMaxDisplayLength)
    {
        // Either separator counts; when neither is found nSlash is -1 and the whole name stays.
        const int nSlash = std::max(strName.ReverseFind('\\'), strName.ReverseFind('/'));
        strName = strName.Mid(nSlash + 1);
    }
    return TRUE;
}
