/*
 * Runs a thread's message loop and the application object built on it. Run alternates idle passes
 * with message pumping. An idle pass calls OnIdle with a rising count until it returns FALSE or a
 * message is queued, and any message that IsIdleMessage counts as activity earns another pass.
 * Each message first goes through PreTranslateMessage, and an exception thrown there is reported
 * and the message dropped. CWinApp adds the single application object, settings kept in an INI
 * file or, once a registry key is set, under HKEY_CURRENT_USER, the recent-file list, document
 * templates and message boxes that an installed function can answer.
 */
#include "CWinThread.h"

#include "CException.h"
#include "CHandleMap.h"
#include "CModuleState.h"
#include "CThreadState.h"
#include "CWnd.h"
#include "CCmdUI.h"
#include "CDocTemplate.h"
#include "CDocument.h"
#include "CFrameWnd.h"
#include "CRecentFileList.h"
#include "CView.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// The one CWinApp. Its constructor sets this, its destructor clears it, and AfxGetApp returns it.
CWinApp* s_pApp = nullptr;

// The caret blink, which does not end an idle period.
const UINT kSysTimer = 0x0118;

} // namespace

CWinThread::CWinThread()
{
    // The first CWinThread made on a thread becomes its current one. Later ones on the same thread
    // do not replace it.
    CThreadState* pState = AfxGetThreadState();
    if (!pState->m_pCurrentWinThread)
        pState->m_pCurrentWinThread = this;
}

CWinThread::~CWinThread()
{
    // Uses the form that does not create, so a thread whose state is already gone is not given a
    // new one while it shuts down.
    CThreadState* pState = AfxGetThreadStateNA();
    if (pState && pState->m_pCurrentWinThread == this)
        pState->m_pCurrentWinThread = nullptr;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return m_nExitCode;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    for (;;)
    {
        if (bIdle)
        {
            // An idle pass runs before the first wait, and again after each batch of messages that
            // held at least one activity message.
            RunIdlePass();
            bIdle = FALSE;
        }
        do
        {
            // GetMessage waits here. WM_QUIT ends the loop, with its code left in m_nExitCode for
            // ExitInstance to return.
            if (!PumpMessage())
                return ExitInstance();
            // Paint messages, the caret blink and mouse moves that did not move do not start a new
            // idle pass, so they cannot keep OnIdle running without end.
            if (IsIdleMessage(&m_msgCur))
                bIdle = TRUE;
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpUntilIdle()
{
    for (;;)
    {
        BOOL bIdle = FALSE;
        // Taken without waiting: a message seen by a look-ahead can still be
        // swallowed by a hook when it is taken, and GetMessage would then
        // wait for the next one.
        while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_REMOVE))
        {
            if (m_msgCur.message == WM_QUIT)
            {
                // The quit is posted again so that the outer loop that called this also stops, and
                // the exit code is kept for it.
                m_nExitCode = static_cast<int>(m_msgCur.wParam);
                ::PostQuitMessage(m_nExitCode);
                return FALSE;
            }
            DispatchCurrent();
            if (IsIdleMessage(&m_msgCur))
                bIdle = TRUE;
        }
        // Returns TRUE once the queue is empty and no idle work is due. Otherwise it runs a pass
        // and looks at the queue again.
        if (!bIdle)
            return TRUE;
        RunIdlePass();
    }
}

void CWinThread::RunIdlePass()
{
    MSG msg;
    // Example: with an empty queue, the default OnIdle updates command UI at count 0 and returns
    // TRUE. It then deletes temp maps at count 1 and returns FALSE, so the pass makes two calls. A
    // message arriving in between stops it earlier.
    for (LONG lCount = 0; !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE); ++lCount)
    {
        if (!OnIdle(lCount))
            break;
    }
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessageA(&m_msgCur, nullptr, 0, 0))
    {
        // GetMessage returns 0 only for WM_QUIT, whose wParam holds the code given to
        // PostQuitMessage.
        m_nExitCode = static_cast<int>(m_msgCur.wParam);
        return FALSE;
    }
    DispatchCurrent();
    return TRUE;
}

void CWinThread::DispatchCurrent()
{
    BOOL bTranslated = FALSE;
    try
    {
        // An exception thrown while translating is reported. The message then counts as
        // translated, so it is neither translated nor dispatched again.
        bTranslated = PreTranslateMessage(&m_msgCur);
    }
    catch (...)
    {
        AfxProcessWndProcException(m_msgCur);
        bTranslated = TRUE;
    }
    if (!bTranslated)
    {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hWndMain = CWnd::SafeHwnd(pMainWnd);
    if (CWnd::WalkPreTranslateTree(hWndMain, pMsg))
        return TRUE;
    // A message of a window outside the main window's family (a modeless
    // window of its own) still gets the main window's translation.
    if (pMainWnd && hWndMain && pMsg->hwnd && !::IsChild(hWndMain, pMsg->hwnd) && pMsg->hwnd != hWndMain)
        return pMainWnd->PreTranslateMessage(pMsg);
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    // On the first idle call, a visible main window and all its descendants refresh their command
    // UI. TRUE asks for another call.
    if (lCount == 0)
    {
        CWnd* pMainWnd = AfxGetMainWnd();
        if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible())
        {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    // The second call releases the temporary handle maps, and FALSE ends the pass.
    if (lCount == 1)
        AfxDeleteTempMaps();
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE)
    {
        // Example: two WM_MOUSEMOVE in a row at the same point make the second one give FALSE. A
        // WM_NCMOUSEMOVE at that same point then gives TRUE, because the kind of message changed.
        BOOL bSame = m_nMsgLast == pMsg->message && m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return !bSame;
    }
    return pMsg->message != WM_PAINT && pMsg->message != kSysTimer;
}

LRESULT CWinThread::ProcessWndProcException(CException*, const MSG* pMsg)
{
    return DefaultWndProcExceptionResult(pMsg);
}

LRESULT CWinThread::DefaultWndProcExceptionResult(const MSG* pMsg)
{
    char szText[96];
    std::snprintf(szText, sizeof(szText), "Lantrove: exception in the handler of message 0x%04X\n", pMsg->message);
    ::OutputDebugStringA(szText);
    if (pMsg->message == WM_CREATE)
        return -1;  // the window is not made
    if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, nullptr);  // or it would be asked to paint again at once
    return 0;
}

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {

AfxMessageBoxAnswer& MessageBoxAnswer()
{
    // Made on first use, so it is ready for calls made during static initialisation as well.
    static AfxMessageBoxAnswer s_answer;
    return s_answer;
}

// The executable's name without folder and extension.
CString ModuleTitle()
{
    char szPath[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, szPath, sizeof(szPath));
    CString strPath(szPath);
    // ReverseFind gives -1 when there is no backslash, so Mid(0) keeps the whole path. Example: a
    // path ending in \tool.exe gives tool.exe here, then tool.
    CString strName = strPath.Mid(strPath.ReverseFind('\\') + 1);
    int nDot = strName.ReverseFind('.');
    // The check is nDot > 0, so a name whose only dot comes first, such as .exe, is kept whole.
    return nDot > 0 ? strName.Left(nDot) : strName;
}

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_hInstance(AfxGetInstanceHandle())
{
    // Only one application object may exist at a time.
    ASSERT(s_pApp == nullptr);
    s_pApp = this;
    m_strAppName = lpszAppName ? CString(lpszAppName) : ModuleTitle();
    // This serves as the INI file name. SetRegistryKey replaces it with the bare application name.
    m_strProfileName = m_strAppName + ".INI";
}

CWinApp::~CWinApp()
{
    // The application owns the templates handed to AddDocTemplate and the recent-file list, and
    // deletes them here.
    for (CDocTemplate* pTemplate : m_templateList)
        delete pTemplate;
    delete m_pRecentFileList;
    if (s_pApp == this)
        s_pApp = nullptr;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return CWinThread::ExitInstance();
}

// A non-empty key moves every profile method from the INI file to the registry key the key, app
// name and section spell out.
void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey;
    m_strProfileName = m_strAppName;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection, BOOL bCreate)
{
    // Example: key K, profile name A and section S give Software\K\A\S under HKEY_CURRENT_USER.
    CString strPath = "Software\\" + m_strRegistryKey + "\\" + m_strProfileName + "\\" + lpszSection;
    HKEY hKey = nullptr;
    // Writers create missing keys. Readers only open them, so a missing section gives null and the
    // caller returns its default.
    LONG nResult = bCreate ? ::RegCreateKeyExA(HKEY_CURRENT_USER, strPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                               KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr)
                           : ::RegOpenKeyExA(HKEY_CURRENT_USER, strPath, 0, KEY_READ | KEY_WRITE, &hKey);
    return nResult == ERROR_SUCCESS ? hKey : nullptr;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    if (m_strRegistryKey.IsEmpty())
        return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_strProfileName);
    HKEY hKey = GetSectionKey(lpszSection, FALSE);
    if (!hKey)
        return static_cast<UINT>(nDefault);
    DWORD dwValue = 0;
    DWORD dwType = 0;
    DWORD dwCount = sizeof(dwValue);
    LONG nResult = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &dwCount);
    ::RegCloseKey(hKey);
    // A value of the wrong type or size falls back to the default, so a value stored as a string
    // is never read as a number.
    if (nResult != ERROR_SUCCESS || dwType != REG_DWORD || dwCount != sizeof(dwValue))
        return static_cast<UINT>(nDefault);
    return dwValue;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    if (m_strRegistryKey.IsEmpty())
    {
        CString strValue;
        strValue.Format("%d", nValue);
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, strValue, m_strProfileName);
    }
    HKEY hKey = GetSectionKey(lpszSection, TRUE);
    if (!hKey)
        return FALSE;
    // Negative values keep their bits. For example, -1 is stored as 0xFFFFFFFF and read back as
    // that same UINT.
    DWORD dwValue = static_cast<DWORD>(nValue);
    LONG nResult = ::RegSetValueExA(hKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof(dwValue));
    ::RegCloseKey(hKey);
    return nResult == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    if (m_strRegistryKey.IsEmpty())
    {
        // A longer value is cut to fit the buffer, leaving at most 4095 characters.
        char szValue[4096] = "";
        ::GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "", szValue, sizeof(szValue),
                                   m_strProfileName);
        return szValue;
    }
    HKEY hKey = GetSectionKey(lpszSection, FALSE);
    if (!hKey)
        return lpszDefault;
    DWORD dwType = 0;
    DWORD dwCount = 0;
    // This first query asks only for the size in bytes.
    LONG nResult = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    CString strValue;
    // A string longer than the binary limit is damaged, not a setting.
    if (nResult == ERROR_SUCCESS && dwType == REG_SZ && dwCount <= kMaxProfileBinary)
    {
        // The buffer is one byte longer than reported and zero-filled, so the text ends with a
        // null even when the stored value does not.
        std::vector<char> buffer(dwCount + 1, '\0');
        nResult = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(buffer.data()), &dwCount);
        if (nResult == ERROR_SUCCESS)
            strValue = buffer.data();
    }
    else
    {
        nResult = ERROR_INVALID_DATA;
    }
    ::RegCloseKey(hKey);
    return nResult == ERROR_SUCCESS ? strValue : CString(lpszDefault);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (m_strRegistryKey.IsEmpty())
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_strProfileName);
    // A null entry deletes the section's key. A missing application key or a missing section
    // counts as already deleted.
    if (!lpszEntry)
    {
        CString strPath = "Software\\" + m_strRegistryKey + "\\" + m_strProfileName;
        HKEY hAppKey = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, strPath, 0, KEY_READ | KEY_WRITE, &hAppKey) != ERROR_SUCCESS)
            return TRUE;  // nothing to delete
        LONG nResult = ::RegDeleteKeyA(hAppKey, lpszSection);
        ::RegCloseKey(hAppKey);
        return nResult == ERROR_SUCCESS || nResult == ERROR_FILE_NOT_FOUND;
    }
    HKEY hKey = GetSectionKey(lpszSection, TRUE);
    if (!hKey)
        return FALSE;
    LONG nResult = ERROR_SUCCESS;
    // A null value deletes the entry, and an entry that is already missing counts as deleted.
    if (!lpszValue)
    {
        nResult = ::RegDeleteValueA(hKey, lpszEntry);
        if (nResult == ERROR_FILE_NOT_FOUND)
            nResult = ERROR_SUCCESS;
    }
    else
    {
        // The size includes the terminating null.
        nResult = ::RegSetValueExA(hKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                                   static_cast<DWORD>(lstrlenA(lpszValue) + 1));
    }
    ::RegCloseKey(hKey);
    return nResult == ERROR_SUCCESS;
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, std::vector<BYTE>& data)
{
    if (m_strRegistryKey.IsEmpty())
    {
        // The INI form: two hexadecimal letters per byte, 'A' to 'P'.
        CString strValue = GetProfileString(lpszSection, lpszEntry);
        // The length must be even and come to at most kMaxProfileBinary bytes. An empty string
        // fails too, since a missing entry reads as empty.
        if (strValue.IsEmpty() || strValue.GetLength() % 2 || static_cast<UINT>(strValue.GetLength()) / 2 > kMaxProfileBinary)
            return FALSE;
        std::vector<BYTE> bytes(static_cast<size_t>(strValue.GetLength()) / 2);
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            int nHigh = strValue[static_cast<int>(2 * i)] - 'A';
            int nLow = strValue[static_cast<int>(2 * i + 1)] - 'A';
            if (nHigh < 0 || nHigh > 15 || nLow < 0 || nLow > 15)
                return FALSE;
            // Example: the letters B and P give 1 and 15, which make the byte 0x1F.
            bytes[i] = static_cast<BYTE>(nHigh << 4 | nLow);
        }
        // data changes only on success. The swap sends the caller's old contents away with bytes
        // when it is destroyed.
        data.swap(bytes);
        return TRUE;
    }
    HKEY hKey = GetSectionKey(lpszSection, FALSE);
    if (!hKey)
        return FALSE;
    DWORD dwType = 0;
    DWORD dwCount = 0;
    LONG nResult = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    BOOL bRead = FALSE;
    if (nResult == ERROR_SUCCESS && dwType == REG_BINARY && dwCount <= kMaxProfileBinary)
    {
        std::vector<BYTE> bytes(dwCount);
        nResult = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &dwType, bytes.data(), &dwCount);
        // The value may change between the two queries, so only a read of exactly the measured
        // size is taken.
        if (nResult == ERROR_SUCCESS && dwCount == bytes.size())
        {
            data.swap(bytes);
            bRead = TRUE;
        }
    }
    ::RegCloseKey(hKey);
    return bRead;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes)
{
    // The limit is checked before the form is chosen, so the INI and registry forms accept the
    // same sizes.
    if (nBytes > kMaxProfileBinary)
        return FALSE;
    if (m_strRegistryKey.IsEmpty())
    {
        CString strValue;
        for (UINT i = 0; i < nBytes; ++i)
        {
            // Example: the byte 0x3C becomes the letters D and M.
            strValue += static_cast<char>('A' + (pData[i] >> 4));
            strValue += static_cast<char>('A' + (pData[i] & 0x0F));
        }
        return WriteProfileString(lpszSection, lpszEntry, strValue);
    }
    HKEY hKey = GetSectionKey(lpszSection, TRUE);
    if (!hKey)
        return FALSE;
    LONG nResult = ::RegSetValueExA(hKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
    ::RegCloseKey(hKey);
    return nResult == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // Calling again replaces the list. nMaxMRU 0 leaves no list, and each recent-file method then
    // does nothing.
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU == 0)
        return;
    m_pRecentFileList = new CRecentFileList(ID_FILE_MRU_FILE1, "Recent File List", "File%d", static_cast<int>(nMaxMRU));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return FALSE;
    // nID is unsigned, so an id below ID_FILE_MRU_FILE1 wraps and turns negative after the cast,
    // where the range check rejects it. Example: ID_FILE_MRU_FILE1 + 2 opens entry 2.
    int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize())
        return FALSE;
    CString strPath = (*m_pRecentFileList)[nIndex];
    // A file that cannot be opened any more leaves the list.
    if (!OpenDocumentFile(strPath))
        m_pRecentFileList->Remove(nIndex);
    // Returns TRUE even when the open failed, since the command was handled.
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (!m_pRecentFileList)
    {
        pCmdUI->Enable(FALSE);
        return;
    }
    m_pRecentFileList->UpdateMenu(pCmdUI);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // The application takes ownership. The first template added also opens new documents and any
    // file that no open document matches.
    m_templateList.push_back(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (m_templateList.empty())
        return nullptr;
    if (!lpszFileName)
        return m_templateList.front()->OpenDocumentFile(nullptr);
    char szFull[MAX_PATH];
    // The path is compared in full form, so a relative name still finds a document opened under
    // its full path. A result that does not fit the buffer falls back to the name as given.
    DWORD nLength = ::GetFullPathNameA(lpszFileName, sizeof(szFull), szFull, nullptr);
    CString strPath = (nLength > 0 && nLength < sizeof(szFull)) ? CString(szFull) : CString(lpszFileName);
    for (CDocTemplate* pTemplate : m_templateList)
    {
        for (int i = 0; i < pTemplate->GetDocumentCount(); ++i)
        {
            CDocument* pDoc = pTemplate->GetDocument(i);
            // An open document with the same path but no views is not reused, because it has no
            // frame to bring forward.
            if (pDoc->GetPathName().CompareNoCase(strPath) != 0 || pDoc->GetViewCount() == 0)
                continue;
            if (CFrameWnd* pFrame = pDoc->GetView(0)->GetParentFrame())
                pFrame->ActivateFrame();
            return pDoc;
        }
    }
    return m_templateList.front()->OpenDocumentFile(strPath);
}

BOOL CWinApp::SaveAllModified()
{
    for (CDocTemplate* pTemplate : m_templateList)
    {
        for (int i = 0; i < pTemplate->GetDocumentCount(); ++i)
        {
            // Stops at the first document whose SaveModified returns FALSE, so later documents are
            // not asked.
            if (!pTemplate->GetDocument(i)->SaveModified())
                return FALSE;
        }
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate* pTemplate : m_templateList)
        pTemplate->CloseAllDocuments(bEndSession);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    // An installed answer function replies in place of the box, and no window is shown.
    if (MessageBoxAnswer())
        return MessageBoxAnswer()(lpszPrompt, nType);
    CWnd* pOwner = AfxGetThreadState()->m_pRoutingFrame;
    if (!pOwner || !pOwner->GetSafeHwnd())
        pOwner = AfxGetMainWnd();
    // The box is owned by the last active popup of the owner's top-level window, so it appears
    // above an open dialog rather than behind it.
    HWND hWndOwner = pOwner ? ::GetLastActivePopup(pOwner->GetTopLevelParent()->m_hWnd) : nullptr;
    return ::MessageBoxA(hWndOwner, lpszPrompt, m_strAppName, nType);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    if (MessageBoxAnswer())
        return MessageBoxAnswer()(lpszText, nType);
    return ::MessageBoxA(nullptr, lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString strPrompt;
    strPrompt.LoadString(nIDPrompt);
    // An nIDHelp of -1 means the prompt's own id is used as the help id.
    return AfxMessageBox(strPrompt, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

AfxMessageBoxAnswer AfxSetMessageBoxAnswer(AfxMessageBoxAnswer answer)
{
    // The previous function is returned so that a caller can restore it.
    AfxMessageBoxAnswer previous = MessageBoxAnswer();
    MessageBoxAnswer() = std::move(answer);
    return previous;
}

CWinThread* AfxGetThread()
{
    return AfxGetThreadState()->m_pCurrentWinThread;
}

CWinApp* AfxGetApp()
{
    return s_pApp;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    // The current thread's own main window comes first, then the application's.
    if (pThread && pThread->m_pMainWnd)
        return pThread->m_pMainWnd;
    return s_pApp ? s_pApp->m_pMainWnd : nullptr;
}
