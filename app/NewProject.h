#pragma once

#include "CButton.h"
#include "CComboBox.h"
#include "CDialog.h"
#include "CEdit.h"
#include "FlatBorderControls.h"
#include "CXTMaskEdit.h"

#include <string>
#include <vector>

class FileOperations;

// The New Project dialog: transport, target platform, library type, the
// protocol's name and the folder to create it in. It checks the entries
// and hands them back; it creates nothing.
class CNewProject : public CDialog
{
    DECLARE_DYNAMIC(CNewProject)

public:
    // The names of the open projects and the file system, for the checks.
    CNewProject(CWnd* pParent, std::vector<std::string> openProjectNames, FileOperations& files);

    BOOL OnInitDialog() override;

    // The results, read after OK.
    int m_nProtocolBased = 0;   // ProtocolBased
    int m_nTargetPlatform = 0;  // TargetPlatform
    int m_nLibraryType = 0;     // LibraryType
    std::string m_strName;      // without the trailing prompt characters
    std::string m_strLocation;  // ending in a backslash

protected:
    // What the folder browser gave: nothing (cancelled), or a pick and its
    // file-system path (empty when the pick has none).
    struct FolderPick
    {
        bool picked = false;
        std::string path;
    };
    virtual FolderPick BrowseForFolder();

    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnExplore();
    void OnTcp() { m_nProtocolBased = 0; }
    void OnUdp() { m_nProtocolBased = 1; }
    void OnTargetPlatformChanged();
    void OnLibraryTypeChanged();

    CFlatButton m_btnTcp;
    CFlatButton m_btnUdp;
    CFlatComboBox m_cmbTargetPlatform;
    CFlatComboBox m_cmbLibraryType;
    CXTMaskEdit m_edtName;
    CFlatEdit m_edtLocation;
    CFlatButton m_btnExplore;

    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::string> m_openProjectNames;
    FileOperations& m_files;
};
