#include "CDocument.h"

#include "CArchive.h"
#include "CDocTemplate.h"
#include "CException.h"
#include "CFile.h"
#include "CFrameWnd.h"
#include "CView.h"
#include "CWinThread.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument()
{
    // Views still attached must not reach a deleted document.
    for (CView* pView : m_viewList)
        pView->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    for (CView* pView : m_viewList)
    {
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName;
    int nSeparator = std::max(m_strPathName.ReverseFind('\\'), m_strPathName.ReverseFind('/'));
    SetTitle(m_strPathName.Mid(nSeparator + 1));
    CWinApp* pApp = AfxGetApp();
    if (bAddToMRU && pApp)
        pApp->AddToRecentFileList(lpszPathName);
}

void CDocument::AddView(CView* pView)
{
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (CView* pView : m_viewList)
    {
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList()
{
    // The last view going closes an auto-deleting document.
    if (m_viewList.empty() && m_bAutoDelete)
        OnCloseDocument();
}

void CDocument::DeleteContents()
{
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException* pError = nullptr;
    if (!file.Open(lpszPathName, CFile::modeRead, pError))
    {
        CString strPrompt("Cannot open the file ");
        AfxMessageBox(strPrompt + lpszPathName + ".", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE);  // dirty while the load runs
    try
    {
        CArchive loadArchive(&file, CArchive::load);
        Serialize(loadArchive);
        loadArchive.Close();
    }
    catch (CException* e)
    {
        e->Delete();
        DeleteContents();
        SetModifiedFlag(FALSE);
        CString strPrompt("The file ");
        AfxMessageBox(strPrompt + lpszPathName + " could not be read.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    CString strTemp = CString(lpszPathName) + ".tmp";
    BOOL bWritten = FALSE;
    {
        CFile file;
        if (file.Open(strTemp, CFile::modeCreate | CFile::modeWrite, nullptr))
        {
            try
            {
                CArchive saveArchive(&file, CArchive::store);
                Serialize(saveArchive);
                saveArchive.Close();
                file.Close();
                bWritten = TRUE;
            }
            catch (CException* e)
            {
                e->Delete();
            }
        }
    }
    if (!bWritten || !::MoveFileExA(strTemp, lpszPathName, MOVEFILE_REPLACE_EXISTING))
    {
        ::DeleteFileA(strTemp);
        CString strPrompt("The file ");
        AfxMessageBox(strPrompt + lpszPathName + " could not be written.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Destroying the frames removes the views, which must not close the
    // document a second time.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.empty())
    {
        CView* pView = m_viewList.front();
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame)
        {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        }
        else
        {
            pView->DestroyWindow();
        }
        // A view whose window could not go is dropped from the list anyway.
        if (!m_viewList.empty() && m_viewList.front() == pView)
            RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::PreCloseFrame(CFrameWnd*)
{
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    for (CView* pView : m_viewList)
    {
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame && pFrame != pFrameArg)
            return TRUE;  // another frame keeps showing it
    }
    return SaveModified();
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString strName = m_strTitle.IsEmpty() ? CString("Untitled") : m_strTitle;
    switch (AfxMessageBox("Save changes to " + strName + "?", MB_YESNOCANCEL | MB_ICONEXCLAMATION))
    {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoFileSave()
{
    // Choosing a new name belongs to the application's save command.
    if (m_strPathName.IsEmpty())
        return FALSE;
    return OnSaveDocument(m_strPathName);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
