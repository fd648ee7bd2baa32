/*
 * Builds documents and their frames from run-time classes and keeps each document's link back to
 * the template that made it. CreateNewDocument makes the document and registers it through the
 * virtual AddDocument. CreateNewFrame makes a frame and loads it with a creation context naming
 * that document, the view class and this template. The multi-document template's OpenDocumentFile
 * chains these steps, opens or initializes the document, and then runs the frame's initial update.
 * The multi template also owns a menu and an accelerator table loaded under the same resource id,
 * and it keeps a list of its documents in step with each document's m_pDocTemplate.
 */
#include "CDocTemplate.h"

#include "CDocument.h"
#include "CFrameWnd.h"
#include "CModuleState.h"
#include "CWinThread.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    // The string resource under nIDResource holds the '\n'-separated fields that GetDocString
    // reads.
    m_strDocStrings.LoadString(nIDResource);
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    // The fields are separated by '\n'; a missing field is empty.
    int nStart = 0;
    // Skips index fields. For example, with "Title\nDoc\nNew" and docName (1), the first '\n' is
    // at 5, so nStart becomes 6, nEnd is 9, and the field is "Doc".
    for (int i = 0; i < index; ++i)
    {
        int nNewLine = m_strDocStrings.Find('\n', nStart);
        // The string has fewer fields than index, so the result is empty and FALSE.
        if (nNewLine < 0)
        {
            rString.Empty();
            return FALSE;
        }
        nStart = nNewLine + 1;
    }
    int nEnd = m_strDocStrings.Find('\n', nStart);
    // The last field has no trailing '\n', so it runs to the end of the string.
    rString = nEnd < 0 ? m_strDocStrings.Mid(nStart) : m_strDocStrings.Mid(nStart, nEnd - nStart);
    return !rString.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* pObject = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    // A class that does not derive from CDocument is refused, and the object it made is deleted.
    CDocument* pDocument = dynamic_cast<CDocument*>(pObject);
    if (!pDocument)
    {
        delete pObject;
        return nullptr;
    }
    // AddDocument is virtual, so the multi template also puts the document in its list here.
    AddDocument(pDocument);
    return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // The context hands the document, the view class and this template to frame creation, so the
    // frame can make a view attached to pDoc.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* pObject = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(pObject);
    if (!pFrame)
    {
        delete pObject;
        return nullptr;
    }
    // A frame that fails deletes itself.
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = nullptr;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // The loop ends only because each close takes the document out of the count, as the document's
    // destructor does through RemoveDocument.
    while (GetDocumentCount() > 0)
        GetDocument(0)->OnCloseDocument();
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
    // The same integer id names the menu and the accelerators. Each is loaded only when a module
    // holding it is found.
    LPCTSTR lpszResource = MAKEINTRESOURCEA(nIDResource);
    if (HINSTANCE hInst = AfxFindResourceHandle(lpszResource, MAKEINTRESOURCEA(4)))  // RT_MENU
        m_hMenuShared = ::LoadMenuA(hInst, lpszResource);
    if (HINSTANCE hInst = AfxFindResourceHandle(lpszResource, MAKEINTRESOURCEA(9)))  // RT_ACCELERATOR
        m_hAccelTable = ::LoadAcceleratorsA(hInst, lpszResource);
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents left open lose their template, not their data.
    for (CDocument* pDoc : m_docList)
        pDoc->m_pDocTemplate = nullptr;
    // Both handles belong to the template and are released only here.
    if (m_hMenuShared)
        ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    // The erase-remove idiom drops every occurrence of pDoc and does nothing when it is absent.
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString strName;
    if (!GetDocString(strName, docName))
        strName = "Untitled";
    CString strTitle;
    // For example, docName "Sheet" with m_nUntitledCount 0 gives "Sheet1". The counter advances
    // only in OpenDocumentFile after OnNewDocument succeeds.
    strTitle.Format("%s%u", static_cast<LPCTSTR>(strName), m_nUntitledCount + 1);
    pDocument->SetTitle(strTitle);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = CreateNewDocument();
    if (!pDocument)
        return nullptr;
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;  // the frame failing must not take the document yet
    CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (!pFrame)
    {
        // The direct delete runs the destructor, which takes the document out of m_docList.
        delete pDocument;
        return nullptr;
    }
    if (!lpszPathName)
    {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument())
        {
            pFrame->DestroyWindow();  // its view closes the document
            return nullptr;
        }
        // The counter advances only after success, so a failed new document does not use up a
        // number.
        ++m_nUntitledCount;
    }
    else
    {
        if (!pDocument->OnOpenDocument(lpszPathName))
        {
            pFrame->DestroyWindow();
            return nullptr;
        }
        // The path is set only after a successful read. SetPathName also makes the file name the
        // title and, by default, adds the path to the recent-file list.
        pDocument->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}
