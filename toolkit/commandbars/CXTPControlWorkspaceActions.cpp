/*
 * Implements the workspace-actions placeholder's layout. On each layout it removes the run of
 * workspace commands directly after itself. It then finds the frame's MDI client if that is the
 * tab client, recognised by run-time class name. It asks that client, through a test command-UI
 * update, which of four commands are enabled now, and inserts those as temporary buttons in a
 * fixed order. Without a tab client nothing is inserted and the hide flags stay as they were.
 */
#include "CXTPControlWorkspaceActions.h"

#include "CArchive.h"
#include "CCmdUI.h"
#include "CMDIFrameWnd.h"
#include "CXTPCommandBar.h"
#include "CXTPControls.h"
#include "XTPControlLayout.h"
#include "XTPResourceIds.h"

IMPLEMENT_SERIAL(CXTPControlWorkspaceActions, CXTPControlButton, VERSIONABLE_SCHEMA | 23)

namespace
{
bool IsWorkspaceCommand(int nID)
{
    // Any id from XTP_ID_WORKSPACE_MOVEPREVIOUS to XTP_ID_WORKSPACE_NEWVERTICAL, both included,
    // counts as a workspace command.
    return nID >= XTP_ID_WORKSPACE_MOVEPREVIOUS && nID <= XTP_ID_WORKSPACE_NEWVERTICAL;
}

// The frame's MDI client when it is the toolkit's tab client, else null.
CWnd* FindTabClient(CXTPCommandBar* pBar)
{
    CMDIFrameWnd* pFrame = pBar ? dynamic_cast<CMDIFrameWnd*>(pBar->GetSite()) : nullptr;
    CWnd* pClient = pFrame ? CWnd::FromHandlePermanent(pFrame->m_hWndMDIClient) : nullptr;
    // If no class of that name is registered, the lookup gives null and no client is found.
    const CRuntimeClass* pTabClientClass = CRuntimeClass::FromName("CXTPTabClientWnd");
    if (!pClient || !pTabClientClass || !pClient->GetRuntimeClass()->IsDerivedFrom(pTabClientClass))
        return nullptr;
    return pClient;
}

BOOL IsEnabledBy(CWnd* pClient, UINT nID)
{
    CTestCmdUI state;
    state.m_nID = nID;
    // Runs the client's update handlers for the id without executing the command; only the
    // resulting enabled state is kept.
    state.DoUpdate(pClient, FALSE);
    return state.m_bEnabled;
}
} // namespace

void CXTPControlWorkspaceActions::PrepareLayout(DWORD)
{
    CXTPControls* pControls = GetControls();
    if (!pControls)
        return;
    const int nIndex = GetIndex();
    // Remove shifts the next control into the same slot, so index + 1 is tested again until a
    // non-workspace id ends the run.
    while (CXTPControl* pNext = pControls->GetAt(nIndex + 1))
    {
        if (!IsWorkspaceCommand(pNext->GetID()))
            break;
        pControls->Remove(pNext);
    }
    CWnd* pClient = FindTabClient(GetParent());
    if (!pClient)
        return;
    // ORs in the generic flag, so hide flags set for other reasons are kept.
    SetHideFlags(GetHideFlags() | xtpHideGeneric);
    const UINT ids[] = {XTP_ID_WORKSPACE_NEWHORIZONTAL, XTP_ID_WORKSPACE_NEWVERTICAL, XTP_ID_WORKSPACE_MOVEPREVIOUS,
                        XTP_ID_WORKSPACE_MOVENEXT};
    int nInsert = nIndex + 1;
    BOOL bFirst = TRUE;
    for (UINT nID : ids)
    {
        if (!IsEnabledBy(pClient, nID))
            continue;
        // Disabled commands are skipped. nInsert advances only after a successful add, so the
        // inserted buttons sit together in the order New Horizontal, New Vertical, Move Previous,
        // Move Next.
        CXTPControl* pControl = pControls->Add(xtpControlButton, static_cast<int>(nID), nullptr, nInsert, TRUE);
        if (!pControl)
            continue;
        pControl->SetFlags(pControl->GetFlags() | xtpFlagManualUpdate);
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
