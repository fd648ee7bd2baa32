/*
 * Holds a counted reference to the text buffer its views share, reads and writes the text through
 * that buffer's serialisation, and closes the buffer before the document closes. After each open
 * and save it stores the file's directory entry, found with FindFirstFileA. A save marks the
 * buffer saved under the target name only after the base save succeeds, then drops the title's "
 * *" marker. A new document starts with empty text, and panes added to it take the first edit
 * view's top row.
 */
#include "CXTPSyntaxEditDoc.h"

#include "CArchive.h"
#include "CWaitCursor.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditView.h"
#include "XTPSyntaxEditProfile.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CXTPSyntaxEditDoc, CDocument)

CXTPSyntaxEditDoc::CXTPSyntaxEditDoc()
{
    // Zeroed, so GetFileInfo reads empty until the first open or save.
    std::memset(&m_fileInfo, 0, sizeof(m_fileInfo));
    m_nAutoReload = XTPGetSyntaxEditProfileInt("Settings", "AutoReload", 0, 0, 1);
}

CXTPSyntaxEditDoc::~CXTPSyntaxEditDoc()
{
    SetBufferManager(nullptr);
}

void CXTPSyntaxEditDoc::SetBufferManager(CXTPSyntaxEditBufferManager* pBuffer)
{
    // The new reference is taken before the old one is released, so passing the current buffer
    // again never lets its count reach zero in between.
    if (pBuffer)
        pBuffer->InternalAddRef();
    if (m_pBuffer)
        m_pBuffer->InternalRelease();
    m_pBuffer = pBuffer;
}

BOOL CXTPSyntaxEditDoc::SetAutoReload(int nAutoReload, BOOL bSaveToProfile)
{
    // The value is kept even when the profile write then fails.
    m_nAutoReload = nAutoReload;
    if (!bSaveToProfile)
        return TRUE;
    CXTPSyntaxEditProfile* pProfile = XTPGetSyntaxEditProfile();
    return pProfile && pProfile->WriteProfileInt("Settings", "AutoReload", nAutoReload);
}

CXTPSyntaxEditView* CXTPSyntaxEditDoc::GetFirstEditView() const
{
    for (CView* pView : m_viewList)
    {
        if (pView && pView->IsKindOf(RUNTIME_CLASS(CXTPSyntaxEditView)))
            return static_cast<CXTPSyntaxEditView*>(pView);
    }
    return nullptr;
}

BOOL CXTPSyntaxEditDoc::UpdateFileInfo(LPCTSTR lpszPathName)
{
    WIN32_FIND_DATAA data;
    // Only the first match is kept, and the search handle is closed at once.
    HANDLE hFind = ::FindFirstFileA(lpszPathName, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    ::FindClose(hFind);
    m_fileInfo = data;
    return TRUE;
}

void CXTPSyntaxEditDoc::Serialize(CArchive& ar)
{
    // Without a buffer the archive is neither read nor written.
    if (!m_pBuffer)
        return;
    CWaitCursor wait;
    if (ar.IsLoading())
        m_pBuffer->Serialize(ar);
    else
        // The save point and the file name wait until the file is in place.
        m_pBuffer->WriteText(ar);
}

BOOL CXTPSyntaxEditDoc::OnNewDocument()
{
    CWaitCursor wait;
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_bNewDocument = TRUE;
    std::memset(&m_fileInfo, 0, sizeof(m_fileInfo));
    if (m_pBuffer)
        m_pBuffer->InsertText("", 1, 1, FALSE);
    UpdateAllViews(nullptr, 1);
    return TRUE;
}

BOOL CXTPSyntaxEditDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    CWaitCursor wait;
    BOOL bRead = CDocument::OnOpenDocument(lpszPathName);
    // Views are refreshed after a successful read even if the directory lookup below fails, in
    // which case FALSE is returned.
    if (bRead)
        UpdateAllViews(nullptr, 1);
    BOOL bFound = UpdateFileInfo(lpszPathName);
    return bRead && bFound;
}

BOOL CXTPSyntaxEditDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    CWaitCursor wait;
    if (!CDocument::OnSaveDocument(lpszPathName))
        return FALSE;
    // The file is in place: only now is the text saved, under the target's
    // name (which picks the colouring scheme).
    if (m_pBuffer)
        m_pBuffer->MarkSaved(lpszPathName);
    // The title drops its modified marker with the modified state.
    int nStar = m_strTitle.ReverseFind('*');
    // "a.txt *" has its star at index 6 and a space before it, so the title becomes "a.txt"; nStar
    // > 1 requires at least one character before that space.
    if (nStar > 1 && m_strTitle[nStar - 1] == ' ')
        SetTitle(m_strTitle.Left(nStar - 1));
    if (!UpdateFileInfo(lpszPathName))
        return FALSE;
    UpdateAllViews(nullptr, 1);
    return TRUE;
}

void CXTPSyntaxEditDoc::OnCloseDocument()
{
    CWaitCursor wait;
    // The buffer is closed before the base class, which may destroy the document.
    if (m_pBuffer)
        m_pBuffer->Close();
    CDocument::OnCloseDocument();
}

void CXTPSyntaxEditDoc::OnChangedViewList()
{
    // Panes of a new document start where its first view stands.
    if (m_bNewDocument)
    {
        if (CXTPSyntaxEditView* pFirst = GetFirstEditView())
        {
            int nTopRow = pFirst->GetEditCtrl().GetTopRow();
            for (CView* pView : m_viewList)
            {
                if (pView != pFirst && pView->IsKindOf(RUNTIME_CLASS(CXTPSyntaxEditView)))
                    static_cast<CXTPSyntaxEditView*>(pView)->SetTopRowOfView(nTopRow);
            }
        }
    }
    // Opened documents too: the last view going closes the document and
    // releases its buffer.
    CDocument::OnChangedViewList();
}
