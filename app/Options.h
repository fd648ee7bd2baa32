#pragma once

#include "CDialog.h"
#include "CEdit.h"
#include "CFormView.h"
#include "CXTTabCtrl.h"
#include "FlatBorderControls.h"

class CMainFrame;

// The "Global Options" page: the path of vcvars32.bat (read-only, chosen
// with "..."), and a hidden "Auto" box.
class CGlobalOptions : public CFormView
{
    DECLARE_DYNCREATE(CGlobalOptions)

public:
    CGlobalOptions();

    void OnInitialUpdate() override;
    BOOL IsAutoChecked() const;
    CString GetPath() const;

    CFlatButton m_chkAuto;
    CEdit m_edtPath;
    CFlatButton m_btnBrowse;

protected:
    void OnAutoClicked();
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    CMainFrame* Frame() const;
};

// The "Options" dialog: one tab, "Global Options". OK stores the path and
// the flag in the main frame and in the configuration file.
class COptions : public CDialog
{
    DECLARE_DYNAMIC(COptions)

public:
    explicit COptions(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CXTTabCtrl m_tabCtrl;
    CMainFrame* m_pMainFrame = nullptr;
    CGlobalOptions* m_pPage = nullptr;
};
