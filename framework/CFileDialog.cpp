#include "CFileDialog.h"

#include "CWinThread.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

AfxFileDialogAnswer& FileDialogAnswer()
{
    static AfxFileDialogAnswer s_answer;
    return s_answer;
}

// The system's dialog opens centred on its owner: the hook, a child dialog
// of the system's one, centres it once it is set up.
UINT_PTR CALLBACK CenterWhenSetUp(HWND hWndHook, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE)
        CWnd::FromHandle(::GetParent(hWndHook))->CenterWindow();
    return 0;
}

} // namespace

AfxFileDialogAnswer AfxSetFileDialogAnswer(AfxFileDialogAnswer answer)
{
    AfxFileDialogAnswer previous = std::move(FileDialogAnswer());
    FileDialogAnswer() = std::move(answer);
    return previous;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog)
{
    m_pParentWnd = pParentWnd;
    std::memset(&m_ofn, 0, sizeof(m_ofn));
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING | OFN_ENABLEHOOK;
    m_ofn.lpfnHook = CenterWhenSetUp;
    m_ofn.lpstrDefExt = lpszDefExt;
    if (lpszFileName)
    {
        std::strncpy(m_szFile, lpszFileName, sizeof(m_szFile) - 1);
        m_szFile[sizeof(m_szFile) - 1] = '\0';
    }
    m_ofn.lpstrFile = m_szFile;
    m_ofn.nMaxFile = sizeof(m_szFile);
    if (lpszFilter && *lpszFilter)
    {
        // "A|*.a||" becomes "A\0*.a\0\0": the pieces end in zero bytes.
        m_strFilter = lpszFilter;
        for (char& ch : m_strFilter)
            if (ch == '|')
                ch = '\0';
        m_strFilter.push_back('\0');
        m_ofn.lpstrFilter = m_strFilter.c_str();
    }
}

INT_PTR CFileDialog::DoModal()
{
    if (FileDialogAnswer())
    {
        CString path;
        const INT_PTR nResult = FileDialogAnswer()(*this, path);
        if (nResult == IDOK)
        {
            std::strncpy(m_szFile, path, sizeof(m_szFile) - 1);
            m_szFile[sizeof(m_szFile) - 1] = '\0';
        }
        return nResult == IDOK ? IDOK : IDCANCEL;
    }
    CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_ofn.hwndOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    const BOOL bOK = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    // The system's dialog runs its own loop; a quit it took is posted again.
    MSG msg;
    if (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
        return IDCANCEL;
    return bOK ? IDOK : IDCANCEL;
}
