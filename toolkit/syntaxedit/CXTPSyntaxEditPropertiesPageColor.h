#pragma once

#include "CButton.h"
#include "CGdiObject.h"
#include "CPropertyPage.h"
#include "CString.h"
#include "CXTPSyntaxEditColorComboBox.h"
#include "CXTPSyntaxEditColorPreview.h"
#include "CXTPSyntaxEditSchemeFileStore.h"
#include "CXTPSyntaxEditTipListBox.h"

#include <vector>

class CXTPSyntaxEditView;

// A scheme listed in the editor's settings file: its name, the path of its
// scheme file and the title the colour page lists it under (may be empty).
struct XTP_EDIT_SCHEME_ENTRY
{
    CString m_strName;
    CString m_strPath;
    CString m_strTitle;
};

// The Color page of the options sheet: the colours and font styles of each
// lex class of each scheme, kept in the page's own copy of the scheme files'
// class blocks and written back into the scheme files on Apply. A file that
// cannot be written is named with the reason; the page, its changes and the
// sheet stay.
class CXTPSyntaxEditPropertiesPageColor : public CPropertyPage
{
    DECLARE_DYNCREATE(CXTPSyntaxEditPropertiesPageColor)

public:
    enum
    {
        IDD = 9707,
        IDC_COLOR_TEXT = 106,
        IDC_MORE_TEXT = 107,
        IDC_COLOR_BACK = 108,
        IDC_MORE_BACK = 109,
        IDC_COLOR_HILITE_TEXT = 110,
        IDC_MORE_HILITE_TEXT = 111,
        IDC_COLOR_HILITE_BACK = 112,
        IDC_MORE_HILITE_BACK = 113,
        IDC_UNDERLINE = 117,
        IDC_SAMPLE_GROUP = 118,
        IDC_PREVIEW_NORMAL = 119,
        IDC_PREVIEW_SELECTED = 120,
        IDC_FILE_TYPE = 201,
        IDC_ATTRIBUTES = 203,
        IDC_BOLD = 204,
        IDC_ITALIC = 205
    };

    explicit CXTPSyntaxEditPropertiesPageColor(CXTPSyntaxEditView* pView = nullptr);
    ~CXTPSyntaxEditPropertiesPageColor() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    // The schemes of the settings file, in its order (section "Schemes":
    // name = path ; title, relative paths from the file's folder).
    virtual void GetSchemeEntries(std::vector<XTP_EDIT_SCHEME_ENTRY>& entries) const;
    // Opens the scheme file in an editor window; FALSE when the application
    // opened nothing.
    virtual BOOL OpenSchemeDocument(LPCTSTR lpszPath);
    // Asks and opens the file of the File Type list's item.
    void OpenSchemaFile(int nItem);
    CXTPSyntaxEditSchemeClassList* GetCurrentList() const { return m_pCurrentList; }
    CXTPSyntaxEditSchemeClassListMap& GetClassLists() { return m_mapClassLists; }

    CXTPSyntaxEditTipListBox m_wndListFileType;
    CXTPSyntaxEditTipListBox m_wndListAttributes;
    CXTPSyntaxEditColorComboBox m_wndComboText;
    CXTPSyntaxEditColorComboBox m_wndComboBack;
    CXTPSyntaxEditColorComboBox m_wndComboHiliteText;
    CXTPSyntaxEditColorComboBox m_wndComboHiliteBack;
    CXTPSyntaxEditColorPreview m_wndPreviewNormal;
    CXTPSyntaxEditColorPreview m_wndPreviewSelected;

    COLORREF m_clrText = 0;
    COLORREF m_clrBack = 0;
    COLORREF m_clrHiliteText = 0;
    COLORREF m_clrHiliteBack = 0;
    int m_bBold = 0;
    int m_bItalic = 0;
    int m_bUnderline = 0;
    BOOL m_bModified = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnSelChangeFileType();
    void OnSelChangeAttributes();
    void OnDblClkFileType();
    void OnColorChosen(int nIDC);
    void OnMoreColors(int nIDC);
    void OnStyleClicked(int nIDC);
    // void OnContextMenu(CWnd*, CPoint)
    void OnContextMenu(CWnd* pWnd, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void Reset();
    void UpdatePreviewFont();
    void UpdatePreviews();
    void EnableControls();
    CXTPSyntaxEditSchemeClassBlock* GetSelectedBlock() const;
    CXTPSyntaxEditColorComboBox* ComboOf(int nIDC);
    void MarkListModified();
    void SetColorProperty(LPCTSTR lpszKey, COLORREF clr, COLORREF clrAutomatic);
    void SetStyleProperty(LPCTSTR lpszKey, int bOn);

    CXTPSyntaxEditView* m_pView = nullptr;
    std::vector<XTP_EDIT_SCHEME_ENTRY> m_entries;
    CXTPSyntaxEditSchemeClassListMap m_mapClassLists;
    CXTPSyntaxEditSchemeClassList* m_pCurrentList = nullptr;
    CFont m_fontPreview;
    BOOL m_bFirstActivation = TRUE;
};
