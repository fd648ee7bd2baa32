#pragma once

#include "CCmdTarget.h"
#include "CString.h"

#include <functional>
#include <vector>

class CException;
class CWnd;

// Sent at idle time to the main window and its descendants that have
// objects, so they can bring their command state up to date.
#define WM_IDLEUPDATECMDUI 0x0363
// Sent by a modal loop to its window each time its queue runs empty.
#define WM_KICKIDLE 0x036A

// A thread's message loop: PumpMessage takes one message, offers it to
// PreTranslateMessage (the windows from the target up to the main window)
// and dispatches it; when the queue runs empty after a message that counts
// (IsIdleMessage), OnIdle runs with the count 0, 1, ... until it returns
// FALSE or a message arrives. The object made on a thread is that thread's
// (AfxGetThread) while it lives.
class CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)

public:
    CWinThread();
    ~CWinThread() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The loop; returns ExitInstance's result after WM_QUIT.
    virtual int Run();
    // FALSE when WM_QUIT was taken.
    virtual BOOL PumpMessage();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Idle work number lCount of this pass: 0 updates the command state of
    // the main window and its permanent descendants (WM_IDLEUPDATECMDUI,
    // called directly), 1 deletes the temporary handle wrappers. TRUE asks
    // for another call.
    virtual BOOL OnIdle(LONG lCount);
    // FALSE for messages that do not end an idle period: WM_PAINT, the
    // caret blink, and a mouse move to where the cursor already was.
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // An exception caught at a window or hook procedure (pException null for
    // one that is not the framework's): reports it and returns the result
    // for Windows. The caller deletes the exception.
    virtual LRESULT ProcessWndProcException(CException* pException, const MSG* pMsg);
    static LRESULT DefaultWndProcExceptionResult(const MSG* pMsg);

    // Dispatches every waiting message and runs the idle pass they earned,
    // until the queue is empty: what Run does, without blocking. FALSE when
    // WM_QUIT was taken (it is posted again for the real loop).
    BOOL PumpUntilIdle();

    CWnd* GetMainWnd() const { return m_pMainWnd; }

    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur = {};

private:
    // Pre-translates and dispatches m_msgCur.
    void DispatchCurrent();
    void RunIdlePass();

    POINT m_ptCursorLast = {-1, -1};
    UINT m_nMsgLast = 0;
    int m_nExitCode = 0;
};

class CDocTemplate;
class CDocument;
class CRecentFileList;
class CCmdUI;

// The first and last commands of the recent-file list.
#define ID_FILE_MRU_FILE1 0xE110u
#define ID_FILE_MRU_LAST 0xE11Fu

// The application: the thread object of the process's GUI thread. It keeps
// the document templates, the recent-file list and the profile (the
// registry under HKEY_CURRENT_USER\Software\<key>\<profile name> once
// SetRegistryKey ran, else a private INI file), and shows message boxes.
class CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // The profile lives under HKEY_CURRENT_USER\Software\<lpszRegistryKey>\<application name>.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    // A null entry deletes the section, a null value the entry.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // FALSE (and nothing read) for a missing entry or one larger than kMaxProfileBinary.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::vector<BYTE>& data);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes);
    static const UINT kMaxProfileBinary = 1024 * 1024;

    // The recent files (nMaxMRU entries, section "Recent File List").
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);

    // Templates are owned by the application from here on.
    void AddDocTemplate(CDocTemplate* pTemplate);
    int GetDocTemplateCount() const { return static_cast<int>(m_templateList.size()); }
    CDocTemplate* GetDocTemplate(int nIndex) const { return m_templateList[static_cast<size_t>(nIndex)]; }
    // Through the first template; a file already open is activated instead.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);

    // Shows a message box owned by the main window; tests answer through
    // AfxSetMessageBoxAnswer instead.
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    int ExitInstance() override;

    HINSTANCE m_hInstance = nullptr;
    CString m_strAppName;
    CString m_strRegistryKey;
    CString m_strProfileName;
    CRecentFileList* m_pRecentFileList = nullptr;  // owned
    UINT m_nNumPreviewPages = 0;  // pages a print preview shows at once; 0: its choice

protected:
    BOOL OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    HKEY GetSectionKey(LPCTSTR lpszSection, BOOL bCreate);

    std::vector<CDocTemplate*> m_templateList;
};

// A message box through the application (or the system's when there is no
// application object); the button pressed (IDOK, IDYES, ...).
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
// Answers message boxes instead of a person (tests); null shows them
// again. Returns the previous answerer.
typedef std::function<int(LPCTSTR lpszText, UINT nType)> AfxMessageBoxAnswer;
AfxMessageBoxAnswer AfxSetMessageBoxAnswer(AfxMessageBoxAnswer answer);

CWinThread* AfxGetThread();
CWinApp* AfxGetApp();
// The current thread's main window, else the application's.
CWnd* AfxGetMainWnd();
