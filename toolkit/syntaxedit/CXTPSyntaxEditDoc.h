#pragma once

#include "CDocument.h"

#include <windows.h>

class CXTPSyntaxEditBufferManager;
class CXTPSyntaxEditView;

// The editor's document: a counted reference to the text buffer that its
// views share, the file's directory information after every load and save,
// and the "AutoReload" setting. Loading and saving go through the buffer's
// text-file serialisation; a save writes a temporary file and marks the
// buffer saved (save point, file name) only once that file is in place.
class CXTPSyntaxEditDoc : public CDocument
{
    DECLARE_DYNCREATE(CXTPSyntaxEditDoc)

public:
    CXTPSyntaxEditDoc();
    ~CXTPSyntaxEditDoc() override;

    CXTPSyntaxEditBufferManager* GetBufferManager() const { return m_pBuffer; }
    // Takes a reference to the new buffer and releases the previous one.
    void SetBufferManager(CXTPSyntaxEditBufferManager* pBuffer);

    int GetAutoReload() const { return m_nAutoReload; }
    // With bSaveToProfile also writes "Settings"/"AutoReload"; FALSE when
    // there is no profile or the write fails.
    BOOL SetAutoReload(int nAutoReload, BOOL bSaveToProfile);

    CXTPSyntaxEditView* GetFirstEditView() const;
    BOOL IsNewDocument() const { return m_bNewDocument; }
    const WIN32_FIND_DATAA& GetFileInfo() const { return m_fileInfo; }

    void Serialize(CArchive& ar) override;
    void OnChangedViewList() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    void OnCloseDocument() override;

    // Stores the directory information of exactly that file; FALSE when it
    // does not exist.
    virtual BOOL UpdateFileInfo(LPCTSTR lpszPathName);

protected:
    CXTPSyntaxEditBufferManager* m_pBuffer = nullptr;
    int m_nAutoReload = 0;
    BOOL m_bNewDocument = FALSE;
    WIN32_FIND_DATAA m_fileInfo;
};
