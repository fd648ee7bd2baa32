#pragma once

#include "CDialog.h"
#include "CXTHyperLink.h"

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

    CXTHyperLink m_linkMail;
    CXTHyperLink m_linkWeb;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
