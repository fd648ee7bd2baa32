/*
 * Builds the numbered recent-file entries of a menu. FormatNumberedCaption turns a name into a
 * caption with '&' doubled and an optional numeric prefix. PrepareLayout runs each time the
 * placeholder's bar is laid out. It first removes the buttons left from the last layout, found by
 * id range after the placeholder. It then either shows the placeholder alone (customize mode, or
 * an empty list shown disabled) or hides it and inserts one temporary button per recent file right
 * after it. The list comes from the application object through AfxGetApp.
 */
#include "CXTPControlRecentFileList.h"

#include "CArchive.h"
#include "CRecentFileList.h"
#include "CWinThread.h"
#include "CXTPCommandBar.h"
#include "CXTPControls.h"
#include "XTPControlLayout.h"

#include <cstdio>

IMPLEMENT_SERIAL(CXTPControlRecentFileList, CXTPControlButton, VERSIONABLE_SCHEMA | 23)

CString FormatNumberedCaption(LPCTSTR lpszText, int nNumber)
{
    CString strText;
    // A null text is treated as an empty one, so the caption is just the number prefix.
    for (LPCTSTR p = lpszText ? lpszText : ""; *p; ++p)
    {
        // A lead byte and its trail byte are copied together, so a trail byte that equals '&' is
        // not doubled; a lead byte at the very end falls through and is copied alone.
        if (::IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1])
        {
            strText += *p++;
            strText += *p;
            continue;
        }
        // Doubling keeps a literal '&' in a file name from becoming a mnemonic marker.
        if (*p == '&')
            strText += '&';
        strText += *p;
    }
    // Number 0 means no prefix; the toolbars list uses it to escape titles only.
    if (nNumber == 0)
        return strText;
    CString strCaption;
    // For example, 3 gives "&3 a.txt" and 10 gives "1&0 a.txt" (mnemonic on the 0); 12 gives "12
    // a.txt" with no mnemonic.
    if (nNumber < 10)
        strCaption.Format("&%i %s", nNumber, static_cast<LPCTSTR>(strText));
    else if (nNumber == 10)
        strCaption.Format("1&0 %s", static_cast<LPCTSTR>(strText));
    else
        strCaption.Format("%i %s", nNumber, static_cast<LPCTSTR>(strText));
    return strCaption;
}

CRecentFileList* CXTPControlRecentFileList::GetRecentFileList() const
{
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pRecentFileList : nullptr;
}

CXTPControl* CXTPControlRecentFileList::Clone(BOOL bRecursive)
{
    CXTPControl* pClone = new CXTPControlRecentFileList;
    pClone->Copy(this, bRecursive);
    return pClone;
}

// In customize mode only a popup bar takes the placeholder.
BOOL CXTPControlRecentFileList::CanDropInCustomize(CXTPCommandBar* pCommandBar, CPoint, DWORD)
{
    return pCommandBar && pCommandBar->GetType() == xtpBarTypePopup;
}

void CXTPControlRecentFileList::PrepareLayout(DWORD)
{
    CRecentFileList* pList = GetRecentFileList();
    CXTPControls* pControls = GetControls();
    if (!pList || !pControls)
        return;
    const int nFirst = GetFirstID();
    // The range is inclusive, so it spans one id more than the list size: 4 files from 0xE110
    // covers 0xE110 to 0xE114.
    const int nLast = nFirst + pList->GetSize();
    // Walks back from the end to just after the placeholder, so each removal shifts only controls
    // already visited; any control there with an id in the range goes, generated or not.
    for (int i = pControls->GetCount() - 1; i > GetIndex(); --i)
    {
        CXTPControl* pControl = pControls->GetAt(i);
        if (pControl->GetID() >= nFirst && pControl->GetID() <= nLast)
            pControls->Remove(pControl);
    }
    CXTPCommandBar* pBar = GetParent();
    if (pBar && pBar->IsCustomizeMode())
    {
        // Customize mode clears every hide flag and enables the placeholder, so it is the only
        // thing shown and can be moved; the generated items were already removed above.
        SetHideFlags(0);
        SetEnabled(TRUE);
        return;
    }
    if (pList->GetSize() == 0 || (*pList)[0].IsEmpty())
    {
        // No files: the placeholder itself stays visible but disabled, standing in for the list.
        SetHideFlag(xtpHideGeneric, FALSE);
        SetEnabled(FALSE);
        return;
    }
    SetHideFlag(xtpHideGeneric, TRUE);

    char szCurDir[MAX_PATH + 1] = {};
    // If the directory does not fit, or the call fails, the length passed on is 0 instead of the
    // returned size.
    const DWORD nCurDir = ::GetCurrentDirectoryA(MAX_PATH, szCurDir);
    int nAt = GetIndex() + 1;
    for (int i = 0; i < pList->GetSize(); ++i)
    {
        CString strName;
        // The first entry the list cannot name ends the loop, so later entries are not shown.
        if (!pList->GetDisplayName(strName, i, szCurDir, nCurDir <= MAX_PATH ? static_cast<int>(nCurDir) : 0))
            break;
        // Each button is temporary and is inserted at the next position, so the files keep list
        // order. Temporary controls are skipped by CXTPControls::Compare, Duplicate and storing.
        CXTPControl* pItem = pControls->Add(new CXTPControlButton, nFirst + i, nullptr, nAt++, TRUE);
        if (!pItem)
            break;
        pItem->SetCaption(FormatNumberedCaption(strName, i + 1));
        pItem->SetFlags(pItem->GetFlags() | xtpFlagManualUpdate);
        if (i == 0)
        {
            // The first file starts a group unless the placeholder is the bar's first control. It
            // takes the placeholder's wrap-row flag, so the list starts a new column or row where
            // the placeholder would have.
            pItem->SetBeginGroup(GetIndex() != 0);
            if (GetFlags() & xtpFlagWrapRow)
                pItem->SetFlags(pItem->GetFlags() | xtpFlagWrapRow);
        }
    }
}
