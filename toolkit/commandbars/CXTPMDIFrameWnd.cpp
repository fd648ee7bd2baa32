/*
 * Couples an MDI frame with a command-bars container that it creates, owns and releases. Until
 * InitCommandBars runs, every override below finds a null container and the frame behaves as the
 * plain MFC frame. Once the container exists, it gets the frame's window messages before the base
 * class. It gets key messages only after the frame's own translation. It is told of print-preview
 * changes before the frame's bars are.
 */
#include "CXTPMDIFrameWnd.h"

#include "CXTPCommandBars.h"
#include "CXTPEdit.h"
#include "CXTPAcceleratorManager.h"

IMPLEMENT_DYNCREATE(CXTPMDIFrameWnd, CMDIFrameWnd)

CXTPMDIFrameWnd::~CXTPMDIFrameWnd()
{
    if (m_pCommandBars)
    {
        CXTPCommandBars* pCommandBars = m_pCommandBars;
        // The member is cleared before the release, so anything that reaches the frame while the
        // container is torn down finds no container rather than a half-released one.
        m_pCommandBars = nullptr;
        pCommandBars->InternalRelease();
    }
}

BOOL CXTPMDIFrameWnd::InitCommandBars(CRuntimeClass* pCommandBarsClass)
{
    if (!pCommandBarsClass)
        pCommandBarsClass = RUNTIME_CLASS(CXTPCommandBars);
    CObject* pObject = pCommandBarsClass->CreateObject();
    CXTPCommandBars* pCommandBars = dynamic_cast<CXTPCommandBars*>(pObject);
    if (!pCommandBars)
    {
        // An object of another class is deleted here; when CreateObject returned null, deleting
        // the null pointer does nothing.
        delete pObject;
        return FALSE;
    }
    // An earlier container is released and replaced, so a second call does not keep the first one
    // alive.
    if (m_pCommandBars)
        m_pCommandBars->InternalRelease();
    m_pCommandBars = pCommandBars;
    m_pCommandBars->SetSite(this);
    m_pCommandBars->CreateDockBars();
    return TRUE;
}

BOOL CXTPMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // With a table of its own the shortcut manager alone translates keys.
    if (m_pCommandBars && m_pCommandBars->GetShortcutManager()->GetOriginalAcceleratorTable())
        m_hAccelTable = nullptr;
    return TRUE;
}

BOOL CXTPMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Keys typed into a toolkit edit reach it untranslated, so the frame's
    // accelerators do not take its letters; Tab, Enter and Escape still pass.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= 0x108 && pMsg->wParam != VK_TAB &&
        pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE)
    {
        // FromHandlePermanent finds only windows that have a permanent MFC object, so a focused
        // edit without one is not exempted and its keys still go through translation.
        CWnd* pFocus = CWnd::FromHandlePermanent(GetKeyFocus());
        if (pFocus && pFocus->IsKindOf(RUNTIME_CLASS(CXTPEdit)))
            return FALSE;
    }
    // The base translation comes first, so the container only sees the key messages that the
    // frame's accelerators leave.
    if (CMDIFrameWnd::PreTranslateMessage(pMsg))
        return TRUE;
    return m_pCommandBars && m_pCommandBars->PreTranslateFrameMessage(pMsg);
}

// The tab workspace commands go first to the MDI client's own object.
BOOL CXTPMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A client without a permanent MFC object, or one that declines the command, falls through to
    // the normal frame routing.
    if (nID >= 9155 && nID <= 9158 && m_hWndMDIClient)
        if (CWnd* pClient = CWnd::FromHandlePermanent(m_hWndMDIClient))
            if (pClient->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
                return TRUE;
    return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CXTPMDIFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A message the container handles never reaches the base frame.
    if (m_pCommandBars && m_pCommandBars->OnFrameWndMsg(message, wParam, lParam, pResult))
        return TRUE;
    return CMDIFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CXTPMDIFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    if (m_pCommandBars)
        m_pCommandBars->OnSetPreviewMode(bPreview);
    CMDIFrameWnd::OnSetPreviewMode(bPreview, pState);
}
