#pragma once

#include "CPropertySheet.h"
#include "CXTPSyntaxEditPropertiesPage.h"
#include "CXTPSyntaxEditPropertiesPageColor.h"

class CXTPSyntaxEditView;

// The modal "Edit Options" sheet of an editor view with its Edit, Font and
// Color pages. The caller runs it with DoModal.
class CXTPSyntaxEditPropertiesDlg : public CPropertySheet
{
    DECLARE_DYNAMIC(CXTPSyntaxEditPropertiesDlg)

public:
    explicit CXTPSyntaxEditPropertiesDlg(CXTPSyntaxEditView* pView);
    ~CXTPSyntaxEditPropertiesDlg() override;

    CXTPSyntaxEditPropertiesPageEdit m_Page1;
    CXTPSyntaxEditPropertiesPageFont m_Page2;
    CXTPSyntaxEditPropertiesPageColor m_Page3;
};
