#pragma once

#include "CDialog.h"
#include "CStatic.h"

// A static text whose click opens its target through the shell ("open"),
// shown as the target's tooltip would show it. A small stand-in for the
// toolkit's hyperlink static, which the dialog binds in its place once the
// toolkit has it.
class CAboutLink : public CStatic
{
    DECLARE_DYNAMIC(CAboutLink)

public:
    void SetTarget(LPCTSTR lpszTarget) { m_strTarget = lpszTarget; }
    const CString& GetTarget() const { return m_strTarget; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CString m_strTarget;
};

// "About": the banner, the version line, the maker's line and two links.
class CAboutDlg : public CDialog
{
    DECLARE_DYNAMIC(CAboutDlg)

public:
    explicit CAboutDlg(CWnd* pParent = nullptr);

    // The links' targets: a new mail to the maker's support address and the
    // maker's web page.
    static const char* const kMailTarget;
    static const char* const kWebTarget;

    CAboutLink m_linkMail;
    CAboutLink m_linkWeb;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
