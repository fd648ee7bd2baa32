#include "CXTPControlWorkspaceActions.h"

#include "CMDIFrameWnd.h"
#include "CXTPCommandBar.h"
#include "CXTPControls.h"
#include "CXTPTabClientWnd.h"

IMPLEMENT_DYNCREATE(CXTPControlWorkspaceActions, CXTPControlButton)

namespace
{

// Generated items are not updated through command UI: their state is set here.
const DWORD kNoUpdate = 0x08;
const DWORD kHideGenerated = 1;

bool IsWorkspaceCommand(int nID)
{
    return nID >= XTP_ID_WORKSPACE_MOVEPREVIOUS && nID <= XTP_ID_WORKSPACE_NEWVERTICAL;
}

} // namespace

void CXTPControlWorkspaceActions::PrepareLayout(DWORD)
{
    CXTPControls* pControls = GetControls();
    if (!pControls)
        return;
    const int nIndex = GetIndex();
    while (CXTPControl* pNext = pControls->GetAt(nIndex + 1))
    {
        if (!IsWorkspaceCommand(pNext->GetID()))
            break;
        pControls->Remove(pNext);
    }
    CXTPCommandBar* pBar = GetParent();
    CMDIFrameWnd* pFrame = pBar ? dynamic_cast<CMDIFrameWnd*>(pBar->GetSite()) : nullptr;
    CXTPTabClientWnd* pClient =
        pFrame ? dynamic_cast<CXTPTabClientWnd*>(CWnd::FromHandlePermanent(pFrame->m_hWndMDIClient)) : nullptr;
    if (!pClient)
        return;
    SetHideFlags(GetHideFlags() | kHideGenerated);
    const UINT ids[] = {XTP_ID_WORKSPACE_NEWHORIZONTAL, XTP_ID_WORKSPACE_NEWVERTICAL, XTP_ID_WORKSPACE_MOVEPREVIOUS,
                        XTP_ID_WORKSPACE_MOVENEXT};
    int nInsert = nIndex + 1;
    BOOL bFirst = TRUE;
    for (UINT nID : ids)
    {
        if (!pClient->IsWorkspaceCommandEnabled(nID))
            continue;
        CXTPControl* pControl = pControls->Add(xtpControlButton, static_cast<int>(nID), nullptr, nInsert, TRUE);
        if (!pControl)
            continue;
        pControl->SetFlags(pControl->GetFlags() | kNoUpdate);
        if (bFirst)
            pControl->SetBeginGroup(GetBeginGroup());
        bFirst = FALSE;
        ++nInsert;
    }
}

CXTPControl* CXTPControlWorkspaceActions::Clone(BOOL bRecursive)
{
    CXTPControl* pControl = new CXTPControlWorkspaceActions;
    pControl->Copy(this, bRecursive);
    return pControl;
}

CString CXTPControlWorkspaceActions::FormatNumberedCaption(const CString& strText, int nNumber)
{
    CString strDoubled;
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength; ++i)
    {
        const char ch = strText[i];
        if (::IsDBCSLeadByte(static_cast<BYTE>(ch)) && i + 1 < nLength)
        {
            strDoubled += ch;
            strDoubled += strText[++i];
            continue;
        }
        if (ch == '&')
            strDoubled += '&';
        strDoubled += ch;
    }
    CString strCaption;
    if (nNumber <= 0)
        return strDoubled;
    if (nNumber < 10)
        strCaption.Format("&%i %s", nNumber, static_cast<LPCTSTR>(strDoubled));
    else if (nNumber == 10)
        strCaption.Format("1&0 %s", static_cast<LPCTSTR>(strDoubled));
    else
        strCaption.Format("%i %s", nNumber, static_cast<LPCTSTR>(strDoubled));
    return strCaption;
}
