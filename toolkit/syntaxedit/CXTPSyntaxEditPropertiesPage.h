#pragma once

#include "CGdiObject.h"
#include "CPropertyPage.h"
#include "CString.h"
#include "CXTPSyntaxEditColorComboBox.h"
#include "CXTPSyntaxEditColorPreview.h"
#include "CXTPSyntaxEditTipListBox.h"

class CXTPSyntaxEditView;

// The Edit page of the editor's options sheet: scroll bars, margins,
// indentation, colouring, tabs, caret and automatic reload of the view
// that opened the sheet. Every change marks the page; Apply (or OK) hands
// the values to the view, the document and the edit control, whose setters
// write the profile. The tab size is read quietly while it is typed and
// checked (1 to 64, with the framework's prompt) when the page is left,
// applied or OK is pressed.
class CXTPSyntaxEditPropertiesPageEdit : public CPropertyPage
{
    DECLARE_DYNCREATE(CXTPSyntaxEditPropertiesPageEdit)

public:
    enum
    {
        IDD = 9705,
        IDC_VERT_SCROLL = 100,
        IDC_HORZ_SCROLL = 101,
        IDC_LINE_NUMBERS = 102,
        IDC_SEL_MARGIN = 103,
        IDC_AUTO_INDENT = 104,
        IDC_SYNTAX_COLOR = 105,
        IDC_KEEP_TABS = 106,
        IDC_INSERT_SPACES = 107,
        IDC_TAB_SIZE = 108,
        IDC_CARET_THIN = 110,
        IDC_CARET_THICK = 111,
        IDC_AUTO_RELOAD = 112
    };

    explicit CXTPSyntaxEditPropertiesPageEdit(CXTPSyntaxEditView* pView = nullptr);

    BOOL ReadFromView();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;

    int m_bAutoReload = 1;
    int m_bHorzScrollBar = 1;
    int m_bVertScrollBar = 1;
    int m_bSyntaxColor = 1;
    int m_bAutoIndent = 1;
    int m_bSelMargin = 1;
    int m_bLineNumbers = 1;
    int m_nCaretStyle = 0;  // 0 thin, 1 thick
    int m_nTabType = 1;     // 0 insert spaces, 1 keep tabs
    int m_nTabSize = 4;
    BOOL m_bModified = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnChangeControl();
    void OnInsertSpaces() { SetRadio(m_nTabType, 0); }
    void OnKeepTabs() { SetRadio(m_nTabType, 1); }
    void OnCaretThin() { SetRadio(m_nCaretStyle, 0); }
    void OnCaretThick() { SetRadio(m_nCaretStyle, 1); }

    DECLARE_MESSAGE_MAP()

private:
    void SetRadio(int& nValue, int nNew);
    // Reads the controls without checks: the tab size as typed, 0 when it
    // is no number.
    void ReadControlsQuietly();
    void MarkModified();

    CXTPSyntaxEditView* m_pView = nullptr;
    // The controls are being filled: their change notifications are no
    // user's change.
    BOOL m_bLoading = FALSE;
};

// The Font page: the editor font (face, style, size, script) and the four
// basic colours of the draw manager, with previews of normal and selected
// text.
class CXTPSyntaxEditPropertiesPageFont : public CPropertyPage
{
    DECLARE_DYNCREATE(CXTPSyntaxEditPropertiesPageFont)

public:
    enum
    {
        IDD = 9706,
        IDC_FONT_NAME = 101,
        IDC_FONT_STYLE = 103,
        IDC_FONT_SIZE = 105,
        IDC_COLOR_TEXT = 106,
        IDC_MORE_TEXT = 107,
        IDC_COLOR_BACK = 108,
        IDC_MORE_BACK = 109,
        IDC_COLOR_HILITE_TEXT = 110,
        IDC_MORE_HILITE_TEXT = 111,
        IDC_COLOR_HILITE_BACK = 112,
        IDC_MORE_HILITE_BACK = 113,
        IDC_FONT_SCRIPT = 115,
        IDC_PREVIEW_NORMAL = 119,
        IDC_PREVIEW_SELECTED = 120
    };

    explicit CXTPSyntaxEditPropertiesPageFont(CXTPSyntaxEditView* pView = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    // The page's font, else the draw manager's.
    CFont* GetEditFont();
    LOGFONTA GetLogFont();

    CXTPSyntaxEditTipComboBox m_wndComboName;
    CXTPSyntaxEditTipComboBox m_wndComboStyle;
    CXTPSyntaxEditTipComboBox m_wndComboSize;
    CXTPSyntaxEditTipComboBox m_wndComboScript;
    CXTPSyntaxEditColorComboBox m_wndComboText;
    CXTPSyntaxEditColorComboBox m_wndComboBack;
    CXTPSyntaxEditColorComboBox m_wndComboHiliteText;
    CXTPSyntaxEditColorComboBox m_wndComboHiliteBack;
    CXTPSyntaxEditColorPreview m_wndPreviewNormal;
    CXTPSyntaxEditColorPreview m_wndPreviewSelected;

    CString m_strFaceName = "Courier";
    CString m_strStyle = "Regular";
    CString m_strSize = "10";
    int m_nCharSet = 1;
    COLORREF m_clrText = 0;
    COLORREF m_clrBack = 0;
    COLORREF m_clrHiliteText = 0;
    COLORREF m_clrHiliteBack = 0;
    BOOL m_bModified = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnSelChangeName();
    void OnSelChangeStyle();
    void OnSelChangeSize();
    void OnSelChangeScript();
    void OnSelEndOkColor();
    void OnMoreText() { ChooseMore(m_wndComboText); }
    void OnMoreBack() { ChooseMore(m_wndComboBack); }
    void OnMoreHiliteText() { ChooseMore(m_wndComboHiliteText); }
    void OnMoreHiliteBack() { ChooseMore(m_wndComboHiliteBack); }

    DECLARE_MESSAGE_MAP()

private:
    void InitFaces();
    void InitStyles();
    void InitSizes();
    void InitScripts();
    void InitColors();
    void UpdatePreviews();
    void ReadColors();
    void ChooseMore(CXTPSyntaxEditColorComboBox& combo);
    // Builds the page font from the record, gives it to the previews and
    // marks the page changed.
    void ApplyLogFont(const LOGFONTA& lf);
    // The change of a font combo counts: its list's press and release
    // selections differ, and (but for the script) it has a non-empty item.
    BOOL IsRealChange(CXTPSyntaxEditTipComboBox& combo, BOOL bNeedText, CString* pstrText);
    int LogPixelsY() const;

    CXTPSyntaxEditView* m_pView = nullptr;
    CFont m_editFont;
};
