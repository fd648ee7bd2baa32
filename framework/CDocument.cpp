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

namespace
{
// The system's text for a Win32 error code, without the trailing line break.
CString SystemErrorText(DWORD dwError)
{
    char szText[512] = "";
    DWORD nLength = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, dwError, 0,
                                     szText, sizeof(szText), nullptr);
    while (nLength > 0 && (szText[nLength - 1] == '\r' || szText[nLength - 1] == '\n' || szText[nLength - 1] == ' '))
        szText[--nLength] = 0;
    if (nLength == 0)
    {
        CString strCode;
        strCode.Format("System error %lu.", static_cast<unsigned long>(dwError));
        return strCode;
    }
    return CString(szText);
}

CString ExceptionReason(CException* e)
{
    CString strReason = e->GetReasonText();
    return strReason.IsEmpty() ? CString("The data could not be processed.") : strReason;
}

// The file a save writes before it takes the target's place: beside the
// target (one volume for the rename) and named after it, so that what a save
// cut short leaves is found by the next save or open of the same file.
CString TemporaryOf(LPCTSTR lpszPathName)
{
    return CString(lpszPathName) + ".tmp";
}

void RemoveFile(LPCTSTR lpszPath)
{
    ::SetFileAttributesA(lpszPath, FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(lpszPath);
}
}  // namespace

void CDocument::ReportFileError(LPCTSTR lpszPathName, BOOL bSaving, const CString& strReason)
{
    m_strLastFileError = strReason;
    if (!m_bReportFileErrors)
        return;
    CString strPrompt = CString(bSaving ? "The file " : "The file ") + lpszPathName +
                        (bSaving ? " could not be saved: " : " could not be opened: ") + strReason;
    AfxMessageBox(strPrompt, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    m_strLastFileError.Empty();
    RemoveFile(TemporaryOf(lpszPathName));
    CFile file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeRead, &error))
    {
        ReportFileError(lpszPathName, FALSE, ExceptionReason(&error));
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
        CString strReason = ExceptionReason(e);
        e->Delete();
        DeleteContents();
        SetModifiedFlag(FALSE);
        ReportFileError(lpszPathName, FALSE, strReason);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    // The text goes to a new file in the target's folder (so the final
    // rename stays on one volume) and takes the target's place in one step:
    // whatever fails, the target keeps the bytes it had.
    m_strLastFileError.Empty();
    // A read-only target is refused as the system refuses writing into it
    // (the rename alone would replace it on some file systems).
    DWORD dwAttributes = ::GetFileAttributesA(lpszPathName);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_READONLY))
    {
        ReportFileError(lpszPathName, TRUE, SystemErrorText(ERROR_ACCESS_DENIED));
        return FALSE;
    }
    const CString strTemp = TemporaryOf(lpszPathName);
    LPCTSTR szTemp = strTemp;
    RemoveFile(szTemp);
    CString strReason;
    {
        CFile file;
        CFileException error;
        if (!file.Open(szTemp, CFile::modeCreate | CFile::modeWrite, &error))
        {
            strReason = ExceptionReason(&error);
        }
        else
        {
            try
            {
                CArchive saveArchive(&file, CArchive::store);
                Serialize(saveArchive);
                saveArchive.Close();
                file.Flush();
                file.Close();
            }
            catch (CException* e)
            {
                strReason = ExceptionReason(e);
                e->Delete();
                file.Abort();
            }
        }
    }
    if (strReason.IsEmpty() && !::MoveFileExA(szTemp, lpszPathName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        strReason = SystemErrorText(::GetLastError());
    if (!strReason.IsEmpty())
    {
        ::DeleteFileA(szTemp);
        ReportFileError(lpszPathName, TRUE, strReason);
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
