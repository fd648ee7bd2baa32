/*
 * Builds the options sheet of one view from three pages, each given the same view. When the sheet
 * goes, it destroys every window that is still open, the pages before the sheet.
 */
#include "CXTPSyntaxEditPropertiesDlg.h"

#include "CXTPSyntaxEditView.h"
#include "XTPSyntaxEditProfile.h"

IMPLEMENT_DYNAMIC(CXTPSyntaxEditPropertiesDlg, CPropertySheet)

CXTPSyntaxEditPropertiesDlg::CXTPSyntaxEditPropertiesDlg(CXTPSyntaxEditView* pView)
    : CPropertySheet(XTPSyntaxEditLoadString(XTP_IDS_EDIT_OPTIONS), pView, 0), m_Page1(pView), m_Page2(pView),
      m_Page3(pView)
{
    // Pages become tabs in the order they are added. With start page 0 passed to the sheet, the
    // Edit page opens first.
    AddPage(&m_Page1);
    AddPage(&m_Page2);
    AddPage(&m_Page3);
}

CXTPSyntaxEditPropertiesDlg::~CXTPSyntaxEditPropertiesDlg()
{
    // The pages go in the order Color, Font, Edit, then the sheet.
    if (m_Page3.GetSafeHwnd())
        m_Page3.DestroyWindow();
    if (m_Page2.GetSafeHwnd())
        m_Page2.DestroyWindow();
    if (m_Page1.GetSafeHwnd())
        m_Page1.DestroyWindow();
    if (GetSafeHwnd())
        DestroyWindow();
}
