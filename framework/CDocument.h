#pragma once

#include "CCmdTarget.h"
#include "CString.h"

#include <vector>

class CArchive;
class CDocTemplate;
class CFrameWnd;
class CView;

// The data of one file in the document/view architecture: its views, its
// path and title, its modified state, and opening, saving and closing.
// A document made by a template belongs to it and, with m_bAutoDelete,
// deletes itself when it closes (its last view going closes it).
class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // The title becomes the file's name; with bAddToMRU the path joins the
    // application's recent files.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    int GetViewCount() const { return static_cast<int>(m_viewList.size()); }
    CView* GetView(int nIndex) const { return m_viewList[static_cast<size_t>(nIndex)]; }
    // Calls OnUpdate of every view but pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; FALSE (after telling the user) when
    // it cannot be read, and the contents are then empty.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes a temporary file in the target's folder through Serialize,
    // flushes it and puts it in the target's place in one step. On any
    // failure the target keeps its bytes, the temporary file is removed and
    // the result is FALSE; the modified flag is cleared only on success.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Closes every frame that shows the document, then deletes it (m_bAutoDelete).
    virtual void OnCloseDocument();
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    // Whether the frame may close: the last frame of a modified document
    // asks the user to save (SaveModified).
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // "Save changes to <title>?" through AfxMessageBox: Yes saves, No drops
    // the changes, Cancel keeps the document open (FALSE).
    virtual BOOL SaveModified();
    virtual BOOL DoFileSave();
    virtual void OnChangedViewList();

    // Whether a failed open or save tells the user (one message naming the
    // file and the system's reason); a caller that gathers failures itself
    // turns it off and reads GetLastFileError.
    void SetReportFileErrors(BOOL bReport) { m_bReportFileErrors = bReport; }
    // The reason of the last failed open or save, empty after a success.
    const CString& GetLastFileError() const { return m_strLastFileError; }
    virtual HMENU GetDefaultMenu() { return nullptr; }

    // Commands go to the document, then to its template.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;

protected:
    friend class CDocTemplate;

    // Records the reason and, unless turned off, tells the user.
    virtual void ReportFileError(LPCTSTR lpszPathName, BOOL bSaving, const CString& strReason);

    std::vector<CView*> m_viewList;
    BOOL m_bModified = FALSE;
    BOOL m_bReportFileErrors = TRUE;
    CString m_strLastFileError;
};
