#pragma once

#include "CButton.h"
#include "CComboBox.h"
#include "CDialog.h"
#include "CEdit.h"
#include "FlatBorderControls.h"
#include "ProtocolRecords.h"

#include <string>

// The two dialogs of the Project menu that edit the current project's
// settings. Each reads the project when it opens and hands back values; the
// command writes them into the project after OK.

// Transport, target platform and library type; name and folder shown read-only.
class CProjectProperties : public CDialog
{
    DECLARE_DYNAMIC(CProjectProperties)

public:
    CProjectProperties(CWnd* pParent, const ProjectRecord& project);

    BOOL OnInitDialog() override;

    int m_nProtocolBased = 0;
    int m_nTargetPlatform = 0;
    int m_nLibraryType = 0;
    std::string m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnTcp() { m_nProtocolBased = 0; }
    void OnUdp() { m_nProtocolBased = 1; }
    void OnTargetPlatformChanged();
    void OnLibraryTypeChanged();

    CFlatButton m_btnTcp;
    CFlatButton m_btnUdp;
    CFlatComboBox m_cmbTargetPlatform;
    CFlatComboBox m_cmbLibraryType;
    CEdit m_edtName;
    CEdit m_edtLocation;

    DECLARE_MESSAGE_MAP()

private:
    const ProjectRecord& m_project;
};

// TLV support and the integer types of TLV tags and lengths.
class CTlv : public CDialog
{
    DECLARE_DYNAMIC(CTlv)

public:
    CTlv(CWnd* pParent, const ProjectRecord& project);

    BOOL OnInitDialog() override;

    int m_nTlvSupport = 0;
    std::string m_strTagDatatype;
    std::string m_strLengthDatatype;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnTlvClicked();
    void EnableLists();

    CFlatButton m_chkTlvSupport;
    CComboBox m_cmbTagDatatype;
    CComboBox m_cmbLengthDatatype;

    DECLARE_MESSAGE_MAP()

private:
    const ProjectRecord& m_project;
};

// What the commands write into the project after OK.
void ApplyProjectProperties(const CProjectProperties& dialog, ProjectRecord& project);
void ApplyTlvSetting(const CTlv& dialog, ProjectRecord& project);
