/*
 * Implements the Edit and Font pages of the options sheet. The Edit page loads the view's settings
 * in its constructor and copies them into its controls through data exchange. Control
 * notifications re-read the controls and mark the page, except while it is filling them. OnApply
 * checks the tab size, then pushes the values to the view, the document and the edit control. The
 * Font page copies the draw manager's font and colours, fills its combos by enumerating installed
 * fonts, and rebuilds its own font on each real change. Apply then hands the font to the view and
 * the colours to the draw manager.
 */
#include "CXTPSyntaxEditPropertiesPage.h"

#include "CDC.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPResourceLoader.h"
#include "CXTPSyntaxEditCtrl.h"
#include "CXTPSyntaxEditDoc.h"
#include "CXTPSyntaxEditDrawManager.h"
#include "CXTPSyntaxEditView.h"
#include "XTPSyntaxEditProfile.h"

#include <cstdlib>
#include <set>
#include <string>

IMPLEMENT_DYNCREATE(CXTPSyntaxEditPropertiesPageEdit, CPropertyPage)
IMPLEMENT_DYNCREATE(CXTPSyntaxEditPropertiesPageFont, CPropertyPage)

namespace
{
// True only for a non-null pointer whose handle is a live window. It keeps the pages from touching
// a view closed while the sheet is open.
BOOL HasWindow(const CWnd* pWnd) { return pWnd && ::IsWindow(pWnd->GetSafeHwnd()); }

// Sizes offered when enumeration lists no size, as for a face whose entries are all TrueType.
const char* const s_szStandardSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                         "20", "22", "24", "26", "28", "36", "48", "72"};
}  // namespace

// Edit page.

BEGIN_MESSAGE_MAP(CXTPSyntaxEditPropertiesPageEdit, CPropertyPage)
    ON_COMMAND(IDC_VERT_SCROLL, OnChangeControl)
    ON_COMMAND(IDC_HORZ_SCROLL, OnChangeControl)
    ON_COMMAND(IDC_LINE_NUMBERS, OnChangeControl)
    ON_COMMAND(IDC_SEL_MARGIN, OnChangeControl)
    ON_COMMAND(IDC_AUTO_INDENT, OnChangeControl)
    ON_COMMAND(IDC_SYNTAX_COLOR, OnChangeControl)
    ON_COMMAND(IDC_AUTO_RELOAD, OnChangeControl)
    ON_CONTROL(EN_CHANGE, IDC_TAB_SIZE, OnChangeControl)
    ON_COMMAND(IDC_INSERT_SPACES, OnInsertSpaces)
    ON_COMMAND(IDC_KEEP_TABS, OnKeepTabs)
    ON_COMMAND(IDC_CARET_THIN, OnCaretThin)
    ON_COMMAND(IDC_CARET_THICK, OnCaretThick)
END_MESSAGE_MAP()

CXTPSyntaxEditPropertiesPageEdit::CXTPSyntaxEditPropertiesPageEdit(CXTPSyntaxEditView* pView) : m_pView(pView)
{
    // Reading in the constructor fills the members before any window exists. The exchange in
    // OnInitDialog then copies them into the controls.
    SetTemplate(static_cast<LPCDLGTEMPLATEA>(GetResourceLoader()->LoadDialogTemplate(IDD)));
    ReadFromView();
}

BOOL CXTPSyntaxEditPropertiesPageEdit::ReadFromView()
{
    // Without a view window the members keep their defaults: every check on, thin caret, keep
    // tabs, tab size 4.
    if (!HasWindow(m_pView))
        return FALSE;
    CXTPSyntaxEditCtrl& edit = m_pView->GetEditCtrl();
    m_bHorzScrollBar = edit.GetHorzScrollBar() ? 1 : 0;
    m_bVertScrollBar = edit.GetVertScrollBar() ? 1 : 0;
    if (CXTPSyntaxEditDoc* pDoc = m_pView->GetEditDocument())
        m_bAutoReload = pDoc->GetAutoReload() ? 1 : 0;
    // With no control window yet, only the scroll bars and auto reload come from the view. The
    // rest keep their defaults, and the result is still TRUE.
    if (!edit.GetSafeHwnd())
        return TRUE;
    m_bSyntaxColor = edit.GetSyntaxColor() ? 1 : 0;
    m_bAutoIndent = edit.GetAutoIndent() ? 1 : 0;
    m_bSelMargin = edit.GetSelMargin() ? 1 : 0;
    m_bLineNumbers = edit.GetLineNumbers() ? 1 : 0;
    m_nCaretStyle = edit.GetWideCaret() ? 1 : 0;
    // The sense flips: tabs made of spaces become 0, insert spaces, and real tabs become 1, keep
    // tabs.
    m_nTabType = edit.GetTabWithSpace() ? 0 : 1;
    m_nTabSize = edit.GetTabSize();
    return TRUE;
}

// The radio groups are not exchanged here; OnInitDialog checks them and their handlers keep the
// members. When saving, a tab size outside the buffer manager's bounds prompts the user and makes
// UpdateData fail.
void CXTPSyntaxEditPropertiesPageEdit::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_AUTO_RELOAD, m_bAutoReload);
    DDX_Check(pDX, IDC_HORZ_SCROLL, m_bHorzScrollBar);
    DDX_Check(pDX, IDC_VERT_SCROLL, m_bVertScrollBar);
    DDX_Check(pDX, IDC_SYNTAX_COLOR, m_bSyntaxColor);
    DDX_Check(pDX, IDC_AUTO_INDENT, m_bAutoIndent);
    DDX_Check(pDX, IDC_SEL_MARGIN, m_bSelMargin);
    DDX_Check(pDX, IDC_LINE_NUMBERS, m_bLineNumbers);
    DDX_Text(pDX, IDC_TAB_SIZE, m_nTabSize);
    DDV_MinMaxInt(pDX, m_nTabSize, CXTPSyntaxEditBufferManager::kMinTabSize, CXTPSyntaxEditBufferManager::kMaxTabSize);
}

BOOL CXTPSyntaxEditPropertiesPageEdit::OnInitDialog()
{
    // The base dialog setup writes the controls through the exchange. The tab box then sends
    // EN_CHANGE, which must not mark the page.
    m_bLoading = TRUE;
    BOOL bResult = CPropertyPage::OnInitDialog();
    m_bLoading = FALSE;
    ::CheckRadioButton(GetSafeHwnd(), IDC_KEEP_TABS, IDC_INSERT_SPACES, m_nTabType ? IDC_KEEP_TABS : IDC_INSERT_SPACES);
    ::CheckRadioButton(GetSafeHwnd(), IDC_CARET_THIN, IDC_CARET_THICK, m_nCaretStyle ? IDC_CARET_THICK : IDC_CARET_THIN);
    // Cleared after setup so that opening the page counts as no change.
    m_bModified = FALSE;
    return bResult;
}

void CXTPSyntaxEditPropertiesPageEdit::ReadControlsQuietly()
{
    // Only BST_CHECKED reads as 1; an indeterminate box reads as 0.
    auto checked = [this](int nID) { return ::IsDlgButtonChecked(GetSafeHwnd(), nID) == BST_CHECKED ? 1 : 0; };
    m_bAutoReload = checked(IDC_AUTO_RELOAD);
    m_bHorzScrollBar = checked(IDC_HORZ_SCROLL);
    m_bVertScrollBar = checked(IDC_VERT_SCROLL);
    m_bSyntaxColor = checked(IDC_SYNTAX_COLOR);
    m_bAutoIndent = checked(IDC_AUTO_INDENT);
    m_bSelMargin = checked(IDC_SEL_MARGIN);
    m_bLineNumbers = checked(IDC_LINE_NUMBERS);
    char szText[32] = "";
    ::GetDlgItemTextA(GetSafeHwnd(), IDC_TAB_SIZE, szText, sizeof(szText));
    // strtol stops at the first non-digit. "12x" gives 12, while "" and "abc" give 0.
    long nValue = std::strtol(szText, nullptr, 10);
    // Only 1 to 99999 is kept; "-3" and "100000" both become 0. The range check is left to the
    // exchange on Apply or leaving the page.
    m_nTabSize = nValue > 0 && nValue < 100000 ? static_cast<int>(nValue) : 0;
}

void CXTPSyntaxEditPropertiesPageEdit::MarkModified()
{
    // SetModified enables the sheet's Apply button. The page's own flag lets OnApply skip a page
    // the user never changed.
    SetModified(TRUE);
    m_bModified = TRUE;
}

BOOL CXTPSyntaxEditPropertiesPageEdit::OnSetActive()
{
    // Guarded like OnInitDialog, so a refill of the controls on activation does not mark the page.
    m_bLoading = TRUE;
    BOOL bResult = CPropertyPage::OnSetActive();
    m_bLoading = FALSE;
    return bResult;
}

void CXTPSyntaxEditPropertiesPageEdit::OnChangeControl()
{
    // Notifications sent while the page fills its controls are no user change.
    if (m_bLoading)
        return;
    // No range prompt while the user types: an emptied box on the way to
    // another number is no error yet.
    ReadControlsQuietly();
    MarkModified();
}

void CXTPSyntaxEditPropertiesPageEdit::SetRadio(int& nValue, int nNew)
{
    // The page is marked even when the user clicks the radio that was already checked.
    nValue = nNew;
    MarkModified();
}

BOOL CXTPSyntaxEditPropertiesPageEdit::OnKillActive()
{
    return CPropertyPage::OnKillActive();
}

BOOL CXTPSyntaxEditPropertiesPageEdit::OnApply()
{
    // The base runs first; if it refuses, nothing is applied.
    if (!CPropertyPage::OnApply())
        return FALSE;
    // A page that was never shown has no window. Its values from ReadFromView are used unchecked.
    if (GetSafeHwnd() && !UpdateData(TRUE))
        return FALSE;
    // An unchanged page writes nothing, so applying the sheet leaves the settings of untouched
    // pages alone.
    if (!m_bModified)
        return TRUE;
    // The view closed while the sheet was open: the apply fails and nothing is written.
    if (!HasWindow(m_pView))
        return FALSE;
    m_pView->SetScrollBars(m_bHorzScrollBar, m_bVertScrollBar, TRUE, TRUE);
    if (CXTPSyntaxEditDoc* pDoc = m_pView->GetEditDocument())
        pDoc->SetAutoReload(m_bAutoReload, TRUE);
    CXTPSyntaxEditCtrl& edit = m_pView->GetEditCtrl();
    // Without a control window the control's settings are skipped, but scroll bars and auto reload
    // above are still applied.
    if (edit.GetSafeHwnd())
    {
        edit.SetSyntaxColor(m_bSyntaxColor, TRUE);
        edit.SetAutoIndent(m_bAutoIndent, TRUE);
        edit.SetSelMargin(m_bSelMargin, TRUE);
        edit.SetLineNumbers(m_bLineNumbers, TRUE);
        edit.SetWideCaret(m_nCaretStyle, TRUE);
        edit.SetTabSize(m_nTabSize, TRUE);
        // The sense flips back: m_nTabType 0, insert spaces, passes TRUE.
        edit.SetTabWithSpace(!m_nTabType, TRUE);
    }
    // Both flags are cleared only after success, so a second Apply with no new change writes
    // nothing.
    m_bModified = FALSE;
    SetModified(FALSE);
    return TRUE;
}

// Font page.

BEGIN_MESSAGE_MAP(CXTPSyntaxEditPropertiesPageFont, CPropertyPage)
    ON_CONTROL(CBN_SELCHANGE, IDC_FONT_NAME, OnSelChangeName)
    ON_CONTROL(CBN_SELCHANGE, IDC_FONT_STYLE, OnSelChangeStyle)
    ON_CONTROL(CBN_SELCHANGE, IDC_FONT_SIZE, OnSelChangeSize)
    ON_CONTROL(CBN_SELCHANGE, IDC_FONT_SCRIPT, OnSelChangeScript)
    ON_CONTROL(CBN_SELENDOK, IDC_COLOR_TEXT, OnSelEndOkColor)
    ON_CONTROL(CBN_SELENDOK, IDC_COLOR_BACK, OnSelEndOkColor)
    ON_CONTROL(CBN_SELENDOK, IDC_COLOR_HILITE_TEXT, OnSelEndOkColor)
    ON_CONTROL(CBN_SELENDOK, IDC_COLOR_HILITE_BACK, OnSelEndOkColor)
    ON_COMMAND(IDC_MORE_TEXT, OnMoreText)
    ON_COMMAND(IDC_MORE_BACK, OnMoreBack)
    ON_COMMAND(IDC_MORE_HILITE_TEXT, OnMoreHiliteText)
    ON_COMMAND(IDC_MORE_HILITE_BACK, OnMoreHiliteBack)
END_MESSAGE_MAP()

CXTPSyntaxEditPropertiesPageFont::CXTPSyntaxEditPropertiesPageFont(CXTPSyntaxEditView* pView) : m_pView(pView)
{
    // The page works on its own copy of the draw manager's font and colours. The editor changes
    // only when OnApply hands them over.
    SetTemplate(static_cast<LPCDLGTEMPLATEA>(GetResourceLoader()->LoadDialogTemplate(IDD)));
    CXTPSyntaxEditDrawManager* pDraw = GetSyntaxEditDrawManager();
    LOGFONTA lf = pDraw->GetLogFont();
    m_editFont.CreateFontIndirect(&lf);
    m_clrText = pDraw->GetColorText();
    m_clrBack = pDraw->GetColorBack();
    m_clrHiliteText = pDraw->GetColorHiliteText();
    m_clrHiliteBack = pDraw->GetColorHiliteBack();
}

CFont* CXTPSyntaxEditPropertiesPageFont::GetEditFont()
{
    // With no page font, because creating it failed here or in ApplyLogFont, the draw manager's
    // text font is used.
    if (m_editFont.GetSafeHandle())
        return &m_editFont;
    return GetSyntaxEditDrawManager()->GetTextFont();
}

LOGFONTA CXTPSyntaxEditPropertiesPageFont::GetLogFont()
{
    // Zeroed so a missing font yields an empty record rather than garbage.
    LOGFONTA lf = {};
    if (CFont* pFont = GetEditFont())
        pFont->GetLogFont(&lf);
    return lf;
}

int CXTPSyntaxEditPropertiesPageFont::LogPixelsY() const
{
    HDC hDC = ::GetDC(nullptr);
    int nDpi = ::GetDeviceCaps(hDC, LOGPIXELSY);
    ::ReleaseDC(nullptr, hDC);
    // The screen's vertical dots per inch; 96 when the device reports 0 or less.
    return nDpi > 0 ? nDpi : 96;
}

void CXTPSyntaxEditPropertiesPageFont::DoDataExchange(CDataExchange* pDX)
{
    // Binding the controls comes before the colour exchange, which works on the bound colour
    // combos.
    DDX_Control(pDX, IDC_FONT_NAME, m_wndComboName);
    DDX_Control(pDX, IDC_FONT_STYLE, m_wndComboStyle);
    DDX_Control(pDX, IDC_FONT_SIZE, m_wndComboSize);
    DDX_Control(pDX, IDC_FONT_SCRIPT, m_wndComboScript);
    DDX_Control(pDX, IDC_COLOR_TEXT, m_wndComboText);
    DDX_Control(pDX, IDC_COLOR_BACK, m_wndComboBack);
    DDX_Control(pDX, IDC_COLOR_HILITE_TEXT, m_wndComboHiliteText);
    DDX_Control(pDX, IDC_COLOR_HILITE_BACK, m_wndComboHiliteBack);
    DDX_Control(pDX, IDC_PREVIEW_NORMAL, m_wndPreviewNormal);
    DDX_Control(pDX, IDC_PREVIEW_SELECTED, m_wndPreviewSelected);
    DDX_SyntaxEditColorCombo(pDX, IDC_COLOR_TEXT, m_clrText);
    DDX_SyntaxEditColorCombo(pDX, IDC_COLOR_BACK, m_clrBack);
    DDX_SyntaxEditColorCombo(pDX, IDC_COLOR_HILITE_TEXT, m_clrHiliteText);
    DDX_SyntaxEditColorCombo(pDX, IDC_COLOR_HILITE_BACK, m_clrHiliteBack);
    DDX_CBString(pDX, IDC_FONT_NAME, m_strFaceName);
    // The face name is limited to 32 characters when the page is saved.
    DDV_MaxChars(pDX, m_strFaceName, 32);
    DDX_CBString(pDX, IDC_FONT_STYLE, m_strStyle);
    DDX_CBString(pDX, IDC_FONT_SIZE, m_strSize);
}

BOOL CXTPSyntaxEditPropertiesPageFont::OnInitDialog()
{
    // Set before the base setup, whose exchange writes these members into the controls. The Init
    // calls after it refill the lists and reselect.
    LOGFONTA lf = GetLogFont();
    m_strFaceName = lf.lfFaceName;
    m_nCharSet = lf.lfCharSet;
    BOOL bResult = CPropertyPage::OnInitDialog();
    InitFaces();
    InitStyles();
    InitSizes();
    InitScripts();
    InitColors();
    m_wndPreviewNormal.SetFont(GetEditFont());
    m_wndPreviewSelected.SetFont(GetEditFont());
    // Cleared after filling, so opening the page counts as no change.
    m_bModified = FALSE;
    return bResult;
}

void CXTPSyntaxEditPropertiesPageFont::InitFaces()
{
    // Carries the combo to the callback through LPARAM, since a lambda without captures becomes a
    // plain function pointer.
    struct Faces
    {
        CComboBox* pCombo;
    } faces{&m_wndComboName};
    m_wndComboName.ResetContent();
    HDC hDC = ::GetDC(nullptr);
    LOGFONTA lfEnum = {};
    // An empty face name with DEFAULT_CHARSET enumerates every face once for each of its character
    // sets, so one face may arrive several times.
    lfEnum.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExA(
        hDC, &lfEnum,
        [](const LOGFONTA* plf, const TEXTMETRICA*, DWORD, LPARAM lParam) -> int {
            auto* pFaces = reinterpret_cast<Faces*>(lParam);
            const auto* pelf = reinterpret_cast<const ENUMLOGFONTEXA*>(plf);
            // Keeps only fixed-pitch faces, read from the low two bits, and skips faces whose
            // names start with '@'.
            if ((plf->lfPitchAndFamily & 0x03) != FIXED_PITCH || plf->lfFaceName[0] == '@')
                return 1;
            // A face is added only when neither its full name nor its face name is listed yet.
            // Each face therefore appears once whatever the number of its character sets.
            if (pFaces->pCombo->FindStringExact(-1, reinterpret_cast<LPCTSTR>(pelf->elfFullName)) == CB_ERR &&
                pFaces->pCombo->FindStringExact(-1, plf->lfFaceName) == CB_ERR)
                pFaces->pCombo->AddString(plf->lfFaceName);
            // Returning 1 continues the enumeration.
            return 1;
        },
        reinterpret_cast<LPARAM>(&faces), 0);
    ::ReleaseDC(nullptr, hDC);
    // A face not in the list, such as one that is not fixed-pitch, is shown as the combo's text
    // instead of a selection.
    if (m_wndComboName.SelectString(-1, m_strFaceName) == CB_ERR)
        m_wndComboName.SetWindowText(m_strFaceName);
}

void CXTPSyntaxEditPropertiesPageFont::InitStyles()
{
    m_wndComboStyle.ResetContent();
    for (UINT nID : {XTP_IDS_EDIT_REGULAR, XTP_IDS_EDIT_BOLD, XTP_IDS_EDIT_ITALIC, XTP_IDS_EDIT_BOLDITALIC})
        m_wndComboStyle.AddString(XTPSyntaxEditLoadString(nID));
    LOGFONTA lf = GetLogFont();
    // Bold from FW_BOLD (700) up; a weight of 600 counts as regular.
    BOOL bBold = lf.lfWeight >= FW_BOLD;
    UINT nID = bBold ? (lf.lfItalic ? XTP_IDS_EDIT_BOLDITALIC : XTP_IDS_EDIT_BOLD)
                     : (lf.lfItalic ? XTP_IDS_EDIT_ITALIC : XTP_IDS_EDIT_REGULAR);
    m_strStyle = XTPSyntaxEditLoadString(nID);
    m_wndComboStyle.SelectString(-1, m_strStyle);
}

void CXTPSyntaxEditPropertiesPageFont::InitSizes()
{
    struct Sizes
    {
        CComboBox* pCombo;
        int nDpi;
        std::set<int> points;
    } sizes{&m_wndComboSize, LogPixelsY(), {}};
    m_wndComboSize.ResetContent();
    LOGFONTA lf = GetLogFont();
    LOGFONTA lfEnum = {};
    lfEnum.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lfEnum.lfFaceName, lf.lfFaceName, LF_FACESIZE);
    HDC hDC = ::GetDC(nullptr);
    ::EnumFontFamiliesExA(
        hDC, &lfEnum,
        [](const LOGFONTA*, const TEXTMETRICA* ptm, DWORD dwType, LPARAM lParam) -> int {
            auto* pSizes = reinterpret_cast<Sizes*>(lParam);
            // TrueType entries are skipped, so only sizes of the other entries are listed.
            if (dwType & TRUETYPE_FONTTYPE)
                return 1;
            // The character height in points, rounded by MulDiv. At 96 dpi, a tmHeight of 16 with
            // internal leading 3 gives 13 * 72 / 96 = 9.75, listed as 10.
            int nPoints = ::MulDiv(ptm->tmHeight - ptm->tmInternalLeading, 72, pSizes->nDpi);
            // The set drops repeated sizes, so each point size is added once.
            if (pSizes->points.insert(nPoints).second)
            {
                CString strSize;
                strSize.Format("%i", nPoints);
                pSizes->pCombo->AddString(strSize);
            }
            return 1;
        },
        reinterpret_cast<LPARAM>(&sizes), 0);
    ::ReleaseDC(nullptr, hDC);
    if (sizes.points.empty())
    {
        for (const char* pszSize : s_szStandardSizes)
            m_wndComboSize.AddString(pszSize);
    }
    // A negative height is made positive first. -13 at 96 dpi gives 9.75, shown as 10.
    int nPoints = ::MulDiv(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight, 72, sizes.nDpi);
    m_strSize.Format("%i", nPoints);
    // A size not in the list is shown as the combo's text.
    if (m_wndComboSize.SelectString(-1, m_strSize) == CB_ERR)
        m_wndComboSize.SetWindowText(m_strSize);
}

void CXTPSyntaxEditPropertiesPageFont::InitScripts()
{
    m_wndComboScript.ResetContent();
    LOGFONTA lf = GetLogFont();
    LOGFONTA lfEnum = {};
    lfEnum.lfCharSet = DEFAULT_CHARSET;
    // Enumerating with the current face calls back once for each character set of that face.
    lstrcpynA(lfEnum.lfFaceName, lf.lfFaceName, LF_FACESIZE);
    HDC hDC = ::GetDC(nullptr);
    ::EnumFontFamiliesExA(
        hDC, &lfEnum,
        [](const LOGFONTA* plf, const TEXTMETRICA*, DWORD, LPARAM lParam) -> int {
            auto* pCombo = reinterpret_cast<CComboBox*>(lParam);
            const auto* pelf = reinterpret_cast<const ENUMLOGFONTEXA*>(plf);
            LPCTSTR lpszScript = reinterpret_cast<LPCTSTR>(pelf->elfScript);
            // Each script name is listed once; its item data holds the character set it was
            // enumerated with.
            if (pCombo->FindStringExact(-1, lpszScript) != CB_ERR)
                return 1;
            int nIndex = pCombo->AddString(lpszScript);
            if (nIndex >= 0)
                pCombo->SetItemData(nIndex, plf->lfCharSet);
            return 1;
        },
        reinterpret_cast<LPARAM>(&m_wndComboScript), 0);
    ::ReleaseDC(nullptr, hDC);
    // Selects the first item whose character set matches the font's, else item 0.
    int nSelect = 0;
    for (int i = 0; i < m_wndComboScript.GetCount(); ++i)
    {
        if (static_cast<int>(m_wndComboScript.GetItemData(i)) == lf.lfCharSet)
        {
            nSelect = i;
            break;
        }
    }
    m_wndComboScript.SetCurSel(nSelect);
}

void CXTPSyntaxEditPropertiesPageFont::InitColors()
{
    // The automatic entry of each combo is the matching system colour.
    m_wndComboText.SetAutomaticColorEntry(::GetSysColor(COLOR_WINDOWTEXT));
    m_wndComboBack.SetAutomaticColorEntry(::GetSysColor(COLOR_WINDOW));
    m_wndComboHiliteText.SetAutomaticColorEntry(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    m_wndComboHiliteBack.SetAutomaticColorEntry(::GetSysColor(COLOR_HIGHLIGHT));
    m_wndComboText.SelectColor(m_clrText);
    m_wndComboBack.SelectColor(m_clrBack);
    m_wndComboHiliteText.SelectColor(m_clrHiliteText);
    m_wndComboHiliteBack.SelectColor(m_clrHiliteBack);
    // The previews show the colours as selected in the combos.
    UpdatePreviews();
}

void CXTPSyntaxEditPropertiesPageFont::UpdatePreviews()
{
    m_wndPreviewNormal.SetTextColor(m_clrText);
    m_wndPreviewNormal.SetBackColor(m_clrBack);
    m_wndPreviewSelected.SetTextColor(m_clrHiliteText);
    m_wndPreviewSelected.SetBackColor(m_clrHiliteBack);
}

void CXTPSyntaxEditPropertiesPageFont::ReadColors()
{
    // All four combos are read, not only the one that changed.
    m_clrText = m_wndComboText.GetSelectedColor();
    m_clrBack = m_wndComboBack.GetSelectedColor();
    m_clrHiliteText = m_wndComboHiliteText.GetSelectedColor();
    m_clrHiliteBack = m_wndComboHiliteBack.GetSelectedColor();
}

void CXTPSyntaxEditPropertiesPageFont::ApplyLogFont(const LOGFONTA& lf)
{
    // A font that cannot be made leaves the page without one of its own;
    // nothing is marked.
    m_editFont.DeleteObject();
    if (!m_editFont.CreateFontIndirect(&lf))
        return;
    m_wndPreviewNormal.SetFont(&m_editFont);
    m_wndPreviewSelected.SetFont(&m_editFont);
    SetModified(TRUE);
    m_bModified = TRUE;
}

BOOL CXTPSyntaxEditPropertiesPageFont::IsRealChange(CXTPSyntaxEditTipComboBox& combo, BOOL bNeedText,
                                                   CString* pstrText)
{
    // The list's press and release selections are the same: the user picked the item already
    // chosen.
    if (combo.GetTipListBox().GetSafeHwnd() && combo.GetTipListBox().IsSelectionUnchanged())
        return FALSE;
    int nIndex = combo.GetCurSel();
    // With no selection, the change counts only where no text is needed, as for the script.
    if (nIndex == CB_ERR)
        return !bNeedText;
    CString strText;
    combo.GetLBText(nIndex, strText);
    if (pstrText)
        *pstrText = strText;
    // An empty item is rejected where text is needed.
    return !bNeedText || !strText.IsEmpty();
}

void CXTPSyntaxEditPropertiesPageFont::OnSelChangeName()
{
    CString strFace;
    if (!IsRealChange(m_wndComboName, TRUE, &strFace))
        return;
    // Starts from the current page font, so a new face keeps the chosen style, size and character
    // set.
    LOGFONTA lf = GetLogFont();
    lstrcpynA(lf.lfFaceName, strFace, LF_FACESIZE);
    m_strFaceName = strFace;
    ApplyLogFont(lf);
    // Sizes and scripts are enumerated again for the new face. Their selection follows the font's
    // height and character set.
    InitSizes();
    InitScripts();
}

void CXTPSyntaxEditPropertiesPageFont::OnSelChangeStyle()
{
    CString strStyle;
    if (!IsRealChange(m_wndComboStyle, TRUE, &strStyle))
        return;
    LOGFONTA lf = GetLogFont();
    // Decided by finding the loaded Italic and Bold names inside the chosen text. A combined item
    // sets both when its text contains both names.
    lf.lfItalic = strStyle.Find(XTPSyntaxEditLoadString(XTP_IDS_EDIT_ITALIC)) >= 0;
    lf.lfWeight = strStyle.Find(XTPSyntaxEditLoadString(XTP_IDS_EDIT_BOLD)) >= 0 ? FW_BOLD : FW_NORMAL;
    m_strStyle = strStyle;
    ApplyLogFont(lf);
}

void CXTPSyntaxEditPropertiesPageFont::OnSelChangeSize()
{
    CString strSize;
    if (!IsRealChange(m_wndComboSize, TRUE, &strSize))
        return;
    // atoi turns "10" into 10; text that is not a number gives 0 and is ignored.
    int nPoints = std::atoi(strSize);
    if (nPoints <= 0)
        return;
    LOGFONTA lf = GetLogFont();
    // A negative height asks for the character height. 10 points at 96 dpi is MulDiv(10, 96, 72) =
    // 13, stored as -13. A width of 0 lets the font mapper choose the width.
    lf.lfHeight = -::MulDiv(nPoints, LogPixelsY(), 72);
    lf.lfWidth = 0;
    m_strSize = strSize;
    ApplyLogFont(lf);
}

void CXTPSyntaxEditPropertiesPageFont::OnSelChangeScript()
{
    if (!IsRealChange(m_wndComboScript, FALSE, nullptr))
        return;
    int nIndex = m_wndComboScript.GetCurSel();
    if (nIndex == CB_ERR)
        return;
    LOGFONTA lf = GetLogFont();
    // The character set stored as item data when InitScripts listed the script.
    lf.lfCharSet = static_cast<BYTE>(m_wndComboScript.GetItemData(nIndex));
    m_nCharSet = lf.lfCharSet;
    ApplyLogFont(lf);
}

void CXTPSyntaxEditPropertiesPageFont::OnSelEndOkColor()
{
    // The page is marked even when the same colour was chosen again.
    ReadColors();
    UpdatePreviews();
    SetModified(TRUE);
    m_bModified = TRUE;
}

void CXTPSyntaxEditPropertiesPageFont::ChooseMore(CXTPSyntaxEditColorComboBox& combo)
{
    // A negative result means the colour dialog was cancelled: nothing is read or marked.
    if (combo.ChooseMoreColors() < 0)
        return;
    OnSelEndOkColor();
}

BOOL CXTPSyntaxEditPropertiesPageFont::OnApply()
{
    // The base runs first; if it refuses, nothing is applied.
    if (!CPropertyPage::OnApply())
        return FALSE;
    if (!m_bModified)
        return TRUE;
    // The view closed while the sheet was open: the apply fails and nothing is written.
    if (!HasWindow(m_pView))
        return FALSE;
    // GetLogFont gives the page font, or the draw manager's font when the page has none.
    m_pView->SetEditorFont(GetLogFont(), TRUE);
    CXTPSyntaxEditDrawManager* pDraw = GetSyntaxEditDrawManager();
    pDraw->SetColorText(m_clrText, TRUE);
    pDraw->SetColorBack(m_clrBack, TRUE);
    pDraw->SetColorHiliteText(m_clrHiliteText, TRUE);
    pDraw->SetColorHiliteBack(m_clrHiliteBack, TRUE);
    // Repaints the control with the new colours without erasing its background first.
    m_pView->GetEditCtrl().Invalidate(FALSE);
    m_bModified = FALSE;
    SetModified(FALSE);
    return TRUE;
}
