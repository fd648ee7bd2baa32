/*
 * Lets the user edit the colours and bold, italic and underline styles of each lex class of each
 * scheme, working on a private copy of the scheme store's class lists and saving the modified ones
 * on Apply. OnInitDialog copies the store's cache and fills the File Type list from the settings
 * file's schemes. Choosing a file type fills the Attributes list from the class list whose key is
 * the scheme path in lower case, and sets m_pCurrentList. Choosing an attribute reads that block's
 * txt: properties into the member values and controls. Edits arriving through OnCommand are
 * written onto the selected block and flag its list for saving.
 */
#include "CXTPSyntaxEditPropertiesPageColor.h"

#include "AfxWindowMessages.h"
#include "CMenu.h"
#include "CPropertySheet.h"
#include "CWinThread.h"
#include "CXTPResourceLoader.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditCtrl.h"
#include "CXTPSyntaxEditDrawManager.h"
#include "CXTPSyntaxEditLexSchemeRegistry.h"
#include "CXTPSyntaxEditPropertiesPage.h"
#include "CXTPSyntaxEditView.h"
#include "XTPSyntaxEditProfile.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CXTPSyntaxEditPropertiesPageColor, CPropertyPage)

namespace
{
// True only for a non-null object that still has a live window. GetSchemeEntries and OnApply use
// it so a view that is gone yields no entries and a failed Apply.
BOOL HasWindow(const CWnd* pWnd) { return pWnd && ::IsWindow(pWnd->GetSafeHwnd()); }

// The values of a property joined as the scheme writer joins them.
CString JoinValues(const CXTPSyntaxEditSchemeProperty& property)
{
    // Values {"a", "b"} give "a, b"; a property without values gives an empty string.
    CString strText;
    for (INT_PTR i = 0; i < property.m_arValues.GetSize(); ++i)
    {
        if (i)
            strText += ", ";
        strText += property.m_arValues[i];
    }
    return strText;
}

// The property of exactly that key, or null.
const CXTPSyntaxEditSchemeProperty* FindExact(const CXTPSyntaxEditSchemeClassBlock& block, LPCTSTR lpszKey)
{
    for (INT_PTR i = 0; i < block.m_arProperties.GetSize(); ++i)
    {
        // Case-sensitive, so the readers here see only keys spelled exactly as written. The
        // writers use FindNoCase instead, so a key in another case is replaced rather than
        // duplicated.
        if (block.m_arProperties[i].GetKey() == lpszKey)
            return &block.m_arProperties[i];
    }
    return nullptr;
}

// The index of the property of that key in any letter case, -1 if none.
INT_PTR FindNoCase(const CXTPSyntaxEditSchemeClassBlock& block, LPCTSTR lpszKey)
{
    for (INT_PTR i = 0; i < block.m_arProperties.GetSize(); ++i)
    {
        if (block.m_arProperties[i].GetKey().CompareNoCase(lpszKey) == 0)
            return i;
    }
    return -1;
}

// A scheme colour: 0xRRGGBB (or decimal, or octal) as a colour value.
COLORREF ParseSchemeColor(const CString& strText)
{
    // Base 0 takes "0x102030" as hex, "255" as decimal and "0377" as octal; text with no number
    // gives 0. "0x102030" becomes R 0x10, G 0x20, B 0x30, so the scheme order is red first, the
    // reverse of a COLORREF's byte order.
    unsigned long nValue = std::strtoul(strText, nullptr, 0);
    return RGB((nValue >> 16) & 0xFF, (nValue >> 8) & 0xFF, nValue & 0xFF);
}

CString FormatSchemeColor(COLORREF clr)
{
    CString strText;
    // Inverse of ParseSchemeColor, always six hex digits: RGB(0x10, 0x20, 0x30) becomes
    // "0x102030".
    strText.Format("0x%06X", static_cast<unsigned>((GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr)));
    return strText;
}

CString Trimmed(CString str)
{
    str.Trim();
    return str;
}
}  // namespace

BEGIN_MESSAGE_MAP(CXTPSyntaxEditPropertiesPageColor, CPropertyPage)
    ON_CONTROL(LBN_SELCHANGE, IDC_FILE_TYPE, OnSelChangeFileType)
    ON_CONTROL(LBN_SELCHANGE, IDC_ATTRIBUTES, OnSelChangeAttributes)
    ON_CONTROL(LBN_DBLCLK, IDC_FILE_TYPE, OnDblClkFileType)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CXTPSyntaxEditPropertiesPageColor::CXTPSyntaxEditPropertiesPageColor(CXTPSyntaxEditView* pView) : m_pView(pView)
{
    // No window exists yet, so Reset only sets the member values.
    SetTemplate(static_cast<LPCDLGTEMPLATEA>(GetResourceLoader()->LoadDialogTemplate(IDD)));
    Reset();
}

CXTPSyntaxEditPropertiesPageColor::~CXTPSyntaxEditPropertiesPageColor()
{
    // Releases the page's own copy of the class lists made in OnInitDialog.
    CXTPSyntaxEditSchemeFileStore::FreeClassListMap(m_mapClassLists);
}

void CXTPSyntaxEditPropertiesPageColor::GetSchemeEntries(std::vector<XTP_EDIT_SCHEME_ENTRY>& entries) const
{
    entries.clear();
    if (!HasWindow(m_pView) || !m_pView->GetEditCtrl().GetEditBuffer())
        return;
    CString strConfig = m_pView->GetEditCtrl().GetEditBuffer()->GetConfigFile();
    if (strConfig.IsEmpty())
        return;
    CString strFolder;
    // Takes the later of either separator, so mixed slashes work. "C:\cfg\edit.ini" gives the
    // folder "C:\cfg\"; a bare file name leaves the folder empty, so relative paths stay
    // unchanged.
    int nSlash = std::max(strConfig.ReverseFind('\\'), strConfig.ReverseFind('/'));
    if (nSlash >= 0)
        strFolder = strConfig.Left(nSlash + 1);
    // The shared registry's entries, read under a reference of the page's
    // own: the last buffer may let the registry go meanwhile.
    CXTPSyntaxEditRefT<CXTPSyntaxEditLexSchemeRegistry> ptrRegistry(
        dynamic_cast<CXTPSyntaxEditLexSchemeRegistry*>(m_pView->GetEditCtrl().GetEditBuffer()->GetSchemeRegistry()));
    // Without a registry, the "Schemes" section of the settings file is read directly.
    if (ptrRegistry)
    {
        for (const CXTPSyntaxEditIniEntry& iniEntry : ptrRegistry->GetSchemeEntries())
        {
            XTP_EDIT_SCHEME_ENTRY entry;
            entry.m_strName = iniEntry.m_strKey;
            entry.m_strTitle = iniEntry.m_strExtra;
            entry.m_strPath = iniEntry.m_strValue;
            // A path counts as relative when it has no ':' and does not start with '\'.
            // "schemes\cpp.schclass" gets the folder in front; "D:\x" and "\\srv\x" are kept as
            // they are.
            if (!entry.m_strPath.IsEmpty() && entry.m_strPath.Find(':') < 0 && entry.m_strPath[0] != '\\')
                entry.m_strPath = strFolder + entry.m_strPath;
            entries.push_back(entry);
        }
        return;
    }
    // The API fills the buffer with NUL-terminated "key=value" strings ending in an extra NUL; a
    // section longer than the buffer comes back cut short.
    std::vector<char> section(32767);
    DWORD nLength = ::GetPrivateProfileSectionA("Schemes", section.data(), static_cast<DWORD>(section.size()), strConfig);
    // Stops at the returned length or at the empty string that ends the list.
    for (DWORD nPos = 0; nPos < nLength && section[nPos];)
    {
        CString strLine(&section[nPos]);
        // Steps past the string and its terminator to the next entry.
        nPos += static_cast<DWORD>(strLine.GetLength()) + 1;
        int nEqual = strLine.Find('=');
        if (nEqual < 0)
            continue;
        XTP_EDIT_SCHEME_ENTRY entry;
        entry.m_strName = Trimmed(strLine.Left(nEqual));
        CString strValue = strLine.Mid(nEqual + 1);
        // "cpp = cpp.schclass ; C++ ; x" gives the name "cpp", the path folder + "cpp.schclass"
        // and the title "C++". Any third field, and anything after a second '=', is dropped.
        int nNextEqual = strValue.Find('=');
        if (nNextEqual >= 0)
            strValue = strValue.Left(nNextEqual);
        int nSemicolon = strValue.Find(';');
        if (nSemicolon >= 0)
        {
            CString strExtra = strValue.Mid(nSemicolon + 1);
            int nEnd = strExtra.Find(';');
            entry.m_strTitle = Trimmed(nEnd >= 0 ? strExtra.Left(nEnd) : strExtra);
            strValue = strValue.Left(nSemicolon);
        }
        entry.m_strPath = Trimmed(strValue);
        if (!entry.m_strPath.IsEmpty() && entry.m_strPath.Find(':') < 0 && entry.m_strPath[0] != '\\')
            entry.m_strPath = strFolder + entry.m_strPath;
        entries.push_back(entry);
    }
}

// Binds the lists, combos and previews, then moves the check states and colours in the direction
// pDX gives.
void CXTPSyntaxEditPropertiesPageColor::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_FILE_TYPE, m_wndListFileType);
    DDX_Control(pDX, IDC_ATTRIBUTES, m_wndListAttributes);
    DDX_Control(pDX, IDC_COLOR_TEXT, m_wndComboText);
    DDX_Control(pDX, IDC_COLOR_BACK, m_wndComboBack);
    DDX_Control(pDX, IDC_COLOR_HILITE_TEXT, m_wndComboHiliteText);
    DDX_Control(pDX, IDC_COLOR_HILITE_BACK, m_wndComboHiliteBack);
    DDX_Control(pDX, IDC_PREVIEW_NORMAL, m_wndPreviewNormal);
    DDX_Control(pDX, IDC_PREVIEW_SELECTED, m_wndPreviewSelected);
    DDX_Check(pDX, IDC_BOLD, m_bBold);
    DDX_Check(pDX, IDC_ITALIC, m_bItalic);
    DDX_Check(pDX, IDC_UNDERLINE, m_bUnderline);
    DDX_SyntaxEditColorCombo(pDX, IDC_COLOR_TEXT, m_clrText);
    DDX_SyntaxEditColorCombo(pDX, IDC_COLOR_BACK, m_clrBack);
    DDX_SyntaxEditColorCombo(pDX, IDC_COLOR_HILITE_TEXT, m_clrHiliteText);
    DDX_SyntaxEditColorCombo(pDX, IDC_COLOR_HILITE_BACK, m_clrHiliteBack);
}

// System colours and no styles are the values shown for a class that sets none of its own.
void CXTPSyntaxEditPropertiesPageColor::Reset()
{
    m_clrText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_clrBack = ::GetSysColor(COLOR_WINDOW);
    m_clrHiliteText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_clrHiliteBack = ::GetSysColor(COLOR_HIGHLIGHT);
    m_bBold = m_bItalic = m_bUnderline = 0;
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

BOOL CXTPSyntaxEditPropertiesPageColor::OnInitDialog()
{
    BOOL bResult = CPropertyPage::OnInitDialog();
    // The automatic entries equal Reset's defaults, so picking "automatic" later removes the
    // property instead of writing it out.
    m_wndComboHiliteBack.SetAutomaticColorEntry(::GetSysColor(COLOR_HIGHLIGHT));
    m_wndComboHiliteText.SetAutomaticColorEntry(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    m_wndComboBack.SetAutomaticColorEntry(::GetSysColor(COLOR_WINDOW));
    m_wndComboText.SetAutomaticColorEntry(::GetSysColor(COLOR_WINDOWTEXT));
    m_wndComboBack.SelectColor(m_clrBack);
    m_wndComboText.SelectColor(m_clrText);
    m_wndComboHiliteBack.SelectColor(m_clrHiliteBack);
    m_wndComboHiliteText.SelectColor(m_clrHiliteText);

    // Edits change only this copy; the store sees them only when OnApply saves a file.
    GetSchemeFileStore()->CopyCacheTo(m_mapClassLists);
    GetSchemeEntries(m_entries);
    m_wndListFileType.ResetContent();
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        const XTP_EDIT_SCHEME_ENTRY& entry = m_entries[i];
        // The item data holds the index into m_entries, so lookups stay right even if the list
        // reorders items. The title falls back to the name.
        int nIndex = m_wndListFileType.AddString(entry.m_strTitle.IsEmpty() ? entry.m_strName : entry.m_strTitle);
        if (nIndex >= 0)
            m_wndListFileType.SetItemData(nIndex, i);
    }
    if (m_wndListFileType.GetCount() > 0)
        m_wndListFileType.SetCurSel(0);
    // SetCurSel sends no LBN_SELCHANGE, so the attribute list is filled by calling the handler
    // directly.
    OnSelChangeFileType();
    return bResult;
}

BOOL CXTPSyntaxEditPropertiesPageColor::OnSetActive()
{
    UpdatePreviewFont();
    // The first activation follows OnInitDialog, which has already filled the controls; later ones
    // push the member values again.
    if (!m_bFirstActivation)
        UpdateData(FALSE);
    m_bFirstActivation = FALSE;
    return TRUE;
}

void CXTPSyntaxEditPropertiesPageColor::UpdatePreviewFont()
{
    LOGFONTA lf = {};
    // The font page is looked up at sheet index 1; if it is not there, the draw manager's text
    // font is used. If both are missing, an all-zero LOGFONT asks for the system's default font.
    auto* pFontPage = GetSheet() ? dynamic_cast<CXTPSyntaxEditPropertiesPageFont*>(GetSheet()->GetPage(1)) : nullptr;
    if (pFontPage)
        lf = pFontPage->GetLogFont();
    else if (CFont* pFont = GetSyntaxEditDrawManager()->GetTextFont())
        pFont->GetLogFont(&lf);
    // Only weight, italic and underline follow the class's styles, and strike-out is always
    // cleared.
    lf.lfWeight = m_bBold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = static_cast<BYTE>(m_bItalic ? 1 : 0);
    lf.lfUnderline = static_cast<BYTE>(m_bUnderline ? 1 : 0);
    lf.lfStrikeOut = 0;
    m_fontPreview.DeleteObject();
    // Stops before the previews exist, which is before OnInitDialog, or when the font cannot be
    // created.
    if (!m_fontPreview.CreateFontIndirect(&lf) || !m_wndPreviewNormal.GetSafeHwnd())
        return;
    m_wndPreviewNormal.SetFont(&m_fontPreview);
    m_wndPreviewSelected.SetFont(&m_fontPreview);
}

void CXTPSyntaxEditPropertiesPageColor::UpdatePreviews()
{
    m_wndPreviewNormal.SetTextColor(m_clrText);
    m_wndPreviewNormal.SetBackColor(m_clrBack);
    m_wndPreviewSelected.SetTextColor(m_clrHiliteText);
    m_wndPreviewSelected.SetBackColor(m_clrHiliteBack);
}

void CXTPSyntaxEditPropertiesPageColor::OnSelChangeFileType()
{
    if (m_wndListFileType.IsSelectionUnchanged())
        return;
    // Clearing m_pCurrentList first makes GetSelectedBlock return null while the list is rebuilt
    // or stays empty.
    Reset();
    m_pCurrentList = nullptr;
    // Redraw is off during the refill and turned back on at the end, followed by a repaint.
    m_wndListAttributes.SendMessage(WM_SETREDRAW, FALSE);
    m_wndListAttributes.ResetContent();
    int nSel = m_wndListFileType.GetCurSel();
    if (nSel != LB_ERR)
    {
        const XTP_EDIT_SCHEME_ENTRY& entry = m_entries[m_wndListFileType.GetItemData(nSel)];
        CString strKey = entry.m_strPath;
        strKey.MakeLower();
        CXTPSyntaxEditSchemeClassList* pList = nullptr;
        // A scheme path with no list in the copied map leaves the Attributes list empty.
        if (m_mapClassLists.Lookup(strKey, pList) && pList)
        {
            m_pCurrentList = pList;
            for (INT_PTR i = 0; i < pList->GetSize(); ++i)
            {
                const CXTPSyntaxEditSchemeClassBlock& block = pList->GetAt(i);
                CString strText = block.m_strClassName;
                if (const CXTPSyntaxEditSchemeProperty* pName = FindExact(block, "DisplayName"))
                {
                    // A DisplayName of 'Keywords' is listed as Keywords; a class without one is
                    // listed under its class name.
                    strText = JoinValues(*pName);
                    strText.Remove('\'');
                }
                int nIndex = m_wndListAttributes.AddString(strText);
                if (nIndex >= 0)
                    m_wndListAttributes.SetItemData(nIndex, static_cast<DWORD_PTR>(i));
            }
        }
    }
    if (m_wndListAttributes.GetCount() > 0)
        m_wndListAttributes.SetCurSel(0);
    // Runs even with an empty list, so the values are reset and the controls disabled.
    OnSelChangeAttributes();
    m_wndListAttributes.SendMessage(WM_SETREDRAW, TRUE);
    m_wndListAttributes.Invalidate();
}

CXTPSyntaxEditSchemeClassBlock* CXTPSyntaxEditPropertiesPageColor::GetSelectedBlock() const
{
    int nSel = m_wndListAttributes.GetCurSel();
    if (!m_pCurrentList || nSel == LB_ERR)
        return nullptr;
    INT_PTR nBlock = static_cast<INT_PTR>(m_wndListAttributes.GetItemData(nSel));
    // An index outside the current list gives null instead of a block.
    return nBlock >= 0 && nBlock < m_pCurrentList->GetSize() ? &m_pCurrentList->GetAt(nBlock) : nullptr;
}

void CXTPSyntaxEditPropertiesPageColor::OnSelChangeAttributes()
{
    if (m_wndListAttributes.IsSelectionUnchanged())
        return;
    // Properties the block lacks keep the defaults just set.
    Reset();
    if (CXTPSyntaxEditSchemeClassBlock* pBlock = GetSelectedBlock())
    {
        struct ColorKey
        {
            LPCTSTR lpszKey;
            COLORREF* pclr;
        };
        for (const ColorKey& key : {ColorKey{"txt:colorFG", &m_clrText}, ColorKey{"txt:colorBK", &m_clrBack},
                                    ColorKey{"txt:colorSelFG", &m_clrHiliteText},
                                    ColorKey{"txt:colorSelBK", &m_clrHiliteBack}})
        {
            if (const CXTPSyntaxEditSchemeProperty* pProperty = FindExact(*pBlock, key.lpszKey))
                *key.pclr = ParseSchemeColor(JoinValues(*pProperty));
        }
        struct StyleKey
        {
            LPCTSTR lpszKey;
            int* pValue;
        };
        for (const StyleKey& key : {StyleKey{"txt:Bold", &m_bBold}, StyleKey{"txt:Italic", &m_bItalic},
                                    StyleKey{"txt:Underline", &m_bUnderline}})
        {
            if (const CXTPSyntaxEditSchemeProperty* pProperty = FindExact(*pBlock, key.lpszKey))
                *key.pValue = std::atoi(JoinValues(*pProperty));
        }
    }
    UpdatePreviewFont();
    UpdatePreviews();
    EnableControls();
    UpdateData(FALSE);
}

void CXTPSyntaxEditPropertiesPageColor::EnableControls()
{
    // Attributes are usable once a file type is chosen; the colour and style controls only when an
    // attribute is chosen as well.
    BOOL bFileType = m_wndListFileType.GetCurSel() != LB_ERR;
    BOOL bBoth = bFileType && m_wndListAttributes.GetCurSel() != LB_ERR;
    m_wndListAttributes.EnableWindow(bFileType);
    for (int nID : {IDC_COLOR_TEXT, IDC_MORE_TEXT, IDC_COLOR_BACK, IDC_MORE_BACK, IDC_COLOR_HILITE_TEXT,
                    IDC_MORE_HILITE_TEXT, IDC_COLOR_HILITE_BACK, IDC_MORE_HILITE_BACK, IDC_BOLD, IDC_ITALIC,
                    IDC_UNDERLINE, IDC_PREVIEW_NORMAL, IDC_PREVIEW_SELECTED, IDC_SAMPLE_GROUP})
        ::EnableWindow(::GetDlgItem(GetSafeHwnd(), nID), bBoth);
}

CXTPSyntaxEditColorComboBox* CXTPSyntaxEditPropertiesPageColor::ComboOf(int nIDC)
{
    switch (nIDC)
    {
    case IDC_COLOR_TEXT: return &m_wndComboText;
    case IDC_COLOR_BACK: return &m_wndComboBack;
    case IDC_COLOR_HILITE_TEXT: return &m_wndComboHiliteText;
    case IDC_COLOR_HILITE_BACK: return &m_wndComboHiliteBack;
    default: return nullptr;
    }
}

BOOL CXTPSyntaxEditPropertiesPageColor::OnCommand(WPARAM wParam, LPARAM lParam)
{
    int nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    if (ComboOf(nID) && nCode == CBN_SELENDOK)
    {
        OnColorChosen(nID);
        return TRUE;
    }
    // Each More button's ID is its combo's ID plus one. A click on 109 finds the back-colour combo
    // at 108 and opens its colour dialog.
    if (nCode == BN_CLICKED && ComboOf(nID - 1))
    {
        OnMoreColors(nID - 1);
        return TRUE;
    }
    if (nCode == BN_CLICKED && (nID == IDC_BOLD || nID == IDC_ITALIC || nID == IDC_UNDERLINE))
    {
        OnStyleClicked(nID);
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CXTPSyntaxEditPropertiesPageColor::MarkListModified()
{
    // SetModified enables the sheet's Apply button, m_bModified lets OnApply skip when nothing
    // changed, and the list flag chooses which files get written.
    SetModified(TRUE);
    m_bModified = TRUE;
    if (m_pCurrentList)
        m_pCurrentList->m_nModified = 1;
}

void CXTPSyntaxEditPropertiesPageColor::SetColorProperty(LPCTSTR lpszKey, COLORREF clr, COLORREF clrAutomatic)
{
    CXTPSyntaxEditSchemeClassBlock* pBlock = GetSelectedBlock();
    if (!pBlock)
        return;
    // Matching in any case lets an existing key with other casing be replaced or removed.
    INT_PTR nIndex = FindNoCase(*pBlock, lpszKey);
    if (clr == clrAutomatic)
    {
        // The class falls back to its default colour.
        if (nIndex >= 0)
            pBlock->m_arProperties.RemoveAt(nIndex);
        return;
    }
    // The property keeps its name parts; its values are replaced by the one new colour.
    if (nIndex >= 0)
    {
        CXTPSyntaxEditSchemeProperty& property = pBlock->m_arProperties[nIndex];
        property.m_arValues.RemoveAll();
        property.m_arValues.Add(FormatSchemeColor(clr));
        return;
    }
    CXTPSyntaxEditSchemeProperty property;
    CString strKey(lpszKey);
    int nStart = 0;
    // Splits the key at each colon: "txt:colorSelFG" gives the parts "txt" and "colorSelFG".
    for (int nColon = strKey.Find(':'); nColon >= 0; nColon = strKey.Find(':', nStart))
    {
        property.m_arNameParts.Add(strKey.Mid(nStart, nColon - nStart));
        nStart = nColon + 1;
    }
    property.m_arNameParts.Add(strKey.Mid(nStart));
    property.m_arValues.Add(FormatSchemeColor(clr));
    pBlock->m_arProperties.Add(property);
}

void CXTPSyntaxEditPropertiesPageColor::SetStyleProperty(LPCTSTR lpszKey, int bOn)
{
    CXTPSyntaxEditSchemeClassBlock* pBlock = GetSelectedBlock();
    if (!pBlock)
        return;
    // Any existing entry is removed first and one is added back only when the style is on, so an
    // off style leaves no property rather than a "0".
    INT_PTR nIndex = FindNoCase(*pBlock, lpszKey);
    if (nIndex >= 0)
        pBlock->m_arProperties.RemoveAt(nIndex);
    if (!bOn)
        return;
    CXTPSyntaxEditSchemeProperty property;
    CString strKey(lpszKey);
    // Splits at the first colon only; every key passed here has exactly one.
    int nColon = strKey.Find(':');
    property.m_arNameParts.Add(strKey.Left(nColon));
    property.m_arNameParts.Add(strKey.Mid(nColon + 1));
    property.m_arValues.Add("1");
    pBlock->m_arProperties.Add(property);
}

void CXTPSyntaxEditPropertiesPageColor::OnColorChosen(int nIDC)
{
    // Reads every control into the members first, so the property gets the colour just picked.
    UpdateData(TRUE);
    UpdatePreviews();
    MarkListModified();
    CXTPSyntaxEditColorComboBox* pCombo = ComboOf(nIDC);
    switch (nIDC)
    {
    case IDC_COLOR_TEXT: SetColorProperty("txt:colorFG", m_clrText, pCombo->GetAutomaticColor()); break;
    case IDC_COLOR_BACK: SetColorProperty("txt:colorBK", m_clrBack, pCombo->GetAutomaticColor()); break;
    case IDC_COLOR_HILITE_TEXT:
        SetColorProperty("txt:colorSelFG", m_clrHiliteText, pCombo->GetAutomaticColor());
        break;
    case IDC_COLOR_HILITE_BACK:
        SetColorProperty("txt:colorSelBK", m_clrHiliteBack, pCombo->GetAutomaticColor());
        break;
    default: break;
    }
}

void CXTPSyntaxEditPropertiesPageColor::OnMoreColors(int nIDC)
{
    CXTPSyntaxEditColorComboBox* pCombo = ComboOf(nIDC);
    // A negative result leaves the colour and the list untouched.
    if (pCombo && pCombo->ChooseMoreColors() >= 0)
        OnColorChosen(nIDC);
}

void CXTPSyntaxEditPropertiesPageColor::OnStyleClicked(int nIDC)
{
    UpdateData(TRUE);
    UpdatePreviewFont();
    MarkListModified();
    switch (nIDC)
    {
    case IDC_BOLD: SetStyleProperty("txt:Bold", m_bBold); break;
    case IDC_ITALIC: SetStyleProperty("txt:Italic", m_bItalic); break;
    case IDC_UNDERLINE: SetStyleProperty("txt:Underline", m_bUnderline); break;
    default: break;
    }
}

BOOL CXTPSyntaxEditPropertiesPageColor::OnApply()
{
    // Nothing is written when nothing changed. The first file that fails to save stops the loop,
    // so later files are not tried, and m_bModified is cleared only when every file was saved.
    if (!CPropertyPage::OnApply())
        return FALSE;
    if (!m_bModified)
        return TRUE;
    if (!HasWindow(m_pView))
        return FALSE;
    CXTPSyntaxEditSchemeFileStore* pStore = GetSchemeFileStore();
    POSITION pos = m_mapClassLists.GetStartPosition();
    while (pos)
    {
        CString strPath;
        CXTPSyntaxEditSchemeClassList* pList = nullptr;
        m_mapClassLists.GetNextAssoc(pos, strPath, pList);
        if (!pList || !pList->m_nModified)
            continue;
        CString strError;
        if (!pStore->SaveFile(strPath, *pList, &strError))
        {
            // The changes stay in the page (and the list stays modified), so
            // the user can retry once the file can be written.
            CString strMessage;
            strMessage.Format("The scheme file \"%s\" could not be saved: %s", static_cast<LPCTSTR>(strPath),
                              static_cast<LPCTSTR>(strError));
            AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    m_bModified = FALSE;
    SetModified(FALSE);
    return TRUE;
}

// Double-clicking a scheme offers to open its file.
void CXTPSyntaxEditPropertiesPageColor::OnDblClkFileType() { OpenSchemaFile(m_wndListFileType.GetCurSel()); }

void CXTPSyntaxEditPropertiesPageColor::OnContextMenu(CWnd*, CPoint point)
{
    HWND hList = m_wndListFileType.GetSafeHwnd();
    CPoint ptClient = point;
    ::ScreenToClient(hList, &ptClient);
    // LB_ITEMFROMPOINT wants client coordinates; a non-zero high word means the point is outside
    // every item.
    DWORD dwHit = static_cast<DWORD>(::SendMessageA(hList, LB_ITEMFROMPOINT, 0, MAKELPARAM(ptClient.x, ptClient.y)));
    CRect rcList;
    ::GetWindowRect(hList, &rcList);
    // The menu appears only for a right-click on an item inside the File Type list's window.
    if (!rcList.PtInRect(point) || HIWORD(dwHit))
        return;
    int nItem = LOWORD(dwHit);
    // The clicked item is selected and the attributes are refreshed first, as a left click would
    // do.
    if (m_wndListFileType.GetCurSel() != nItem)
    {
        m_wndListFileType.SetCurSel(nItem);
        OnSelChangeFileType();
    }
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, XTP_IDC_EDIT_OPENSCHEMA, XTPSyntaxEditLoadString(XTP_IDS_EDIT_OPENSCHEMAMSG));
    // With TPM_RETURNCMD, the chosen command comes back as the return value instead of being
    // posted; it is 0 when the menu is dismissed.
    UINT nCommand = static_cast<UINT>(::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, point.x,
                                                       point.y, 0, GetSafeHwnd(), nullptr));
    ::DestroyMenu(hMenu);
    if (nCommand == XTP_IDC_EDIT_OPENSCHEMA)
        OpenSchemaFile(nItem);
}

BOOL CXTPSyntaxEditPropertiesPageColor::OpenSchemeDocument(LPCTSTR lpszPath)
{
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OpenDocumentFile(lpszPath) != nullptr;
}

void CXTPSyntaxEditPropertiesPageColor::OpenSchemaFile(int nItem)
{
    // Ignores LB_ERR and out-of-range items.
    if (nItem < 0 || nItem >= m_wndListFileType.GetCount())
        return;
    const CString& strPath = m_entries[m_wndListFileType.GetItemData(nItem)].m_strPath;
    DWORD dwAttributes = ::GetFileAttributesA(strPath);
    // A missing path or a directory is ignored without a message.
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    char szName[_MAX_FNAME] = "", szExt[_MAX_EXT] = "";
    // "C:\s\cpp.schclass" gives "cpp" and ".schclass" for the prompt and the error message.
    _splitpath(strPath, nullptr, nullptr, szName, szExt);
    CString strPrompt;
    strPrompt.Format(XTPSyntaxEditLoadString(XTP_IDS_EDIT_OPENSCHEMAPROMPT), szName, szExt);
    if (AfxMessageBox(strPrompt, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The sheet ends only when an editor window shows the file: an
    // application without the editor's document template opens nothing.
    if (!OpenSchemeDocument(strPath))
    {
        CString strMessage;
        strMessage.Format("The schema file \"%s%s\" could not be opened in an editor window.", szName, szExt);
        AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The sheet is closed with IDCANCEL only after the file has opened.
    if (GetSheet())
        GetSheet()->EndDialog(IDCANCEL);
}
