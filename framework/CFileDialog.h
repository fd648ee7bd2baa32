#pragma once

#include "CDialog.h"
#include "CString.h"

#include <commdlg.h>

#include <functional>
#include <string>

// The system's file-open or file-save dialog. The filter is given as
// "Text|pattern|...||" ('|' separating the pieces); the chosen path is read
// after DoModal answered IDOK. Tests answer the dialogs through
// AfxSetFileDialogAnswer instead of a person.
class CFileDialog : public CDialog
{
    DECLARE_DYNAMIC(CFileDialog)

public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    // IDOK with a path, IDCANCEL otherwise. A quit seen while the dialog
    // runs is posted again.
    INT_PTR DoModal() override;
    CString GetPathName() const { return m_szFile; }
    BOOL IsOpenDialog() const { return m_bOpenFileDialog; }

    OPENFILENAMEA m_ofn;

private:
    BOOL m_bOpenFileDialog;
    std::string m_strFilter;  // the pieces, each ending in a zero byte
    char m_szFile[MAX_PATH * 4] = "";
};

// What a test answers for a file dialog: IDOK with the path written, or
// IDCANCEL. It sees the dialog's settings (initial folder, filter, flags).
using AfxFileDialogAnswer = std::function<INT_PTR(const CFileDialog& dialog, CString& path)>;
// Null shows the system's dialogs again; returns the previous answerer.
AfxFileDialogAnswer AfxSetFileDialogAnswer(AfxFileDialogAnswer answer);
