/*
 * Fills an owner-drawn combo box with the sixteen named standard colours, keeping each colour as
 * its item's data, and draws every item as a framed swatch followed by its name. The list is built
 * once: in OnCreate for a control made with Create, or in PreSubclassWindow for a template
 * control, told apart by m_bCreatedBySubclassing. The optional automatic and custom entries are
 * found by label and added, recoloured or removed through SetEntry, which also remembers their
 * colours. PreTranslateMessage and OnCloseUp work as a pair: a key press records a selection in
 * m_nRememberedSel, and closing the list applies it.
 */
#include "CXTPSyntaxEditColorComboBox.h"

#include "AfxWindowMessages.h"
#include "CColorDialog.h"
#include "CDC.h"
#include "CDialog.h"
#include "CException.h"
#include "CXTPColorTable.h"
#include "XTPSyntaxEditProfile.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTPSyntaxEditColorComboBox, CComboBox)

namespace
{
// One table entry: a colour and the string resource of its name.
struct StandardColor
{
    COLORREF clr;
    UINT nID;
};

// InitColorList adds these in table order and then selects item 0.
const StandardColor s_standardColors[] = {
    {RGB(0, 0, 0), XTP_IDS_CLR_BLACK},         {RGB(255, 255, 255), XTP_IDS_CLR_WHITE},
    {RGB(128, 0, 0), XTP_IDS_CLR_MAROON},      {RGB(0, 128, 0), XTP_IDS_CLR_DARK_GREEN},
    {RGB(128, 128, 0), XTP_IDS_CLR_OLIVE},     {RGB(0, 0, 128), XTP_IDS_CLR_DARK_BLUE},
    {RGB(128, 0, 128), XTP_IDS_CLR_PURPLE},    {RGB(0, 128, 128), XTP_IDS_CLR_TEAL},
    {RGB(192, 192, 192), XTP_IDS_CLR_GRAY25},  {RGB(128, 128, 128), XTP_IDS_CLR_GRAY50},
    {RGB(255, 0, 0), XTP_IDS_CLR_RED},         {RGB(0, 255, 0), XTP_IDS_CLR_GREEN},
    {RGB(255, 255, 0), XTP_IDS_CLR_YELLOW},    {RGB(0, 0, 255), XTP_IDS_CLR_BLUE},
    {RGB(255, 0, 255), XTP_IDS_CLR_PINK},      {RGB(0, 255, 255), XTP_IDS_CLR_TURQUOISE},
};

// All bits set, so it equals no RGB value, which uses only the low 24 bits.
const COLORREF kNoColor = static_cast<COLORREF>(-1);
// Side of the square swatch.
const int kSwatchSize = 11;  // pixels

// The resource may hold more text after a newline; only the part before the first newline is used,
// so "A\nB" gives "A".
CString AutomaticLabel()
{
    CString strLabel = XTPSyntaxEditLoadString(XTP_IDS_CLR_AUTOMATIC);
    int nBreak = strLabel.Find('\n');
    return nBreak >= 0 ? strLabel.Left(nBreak) : strLabel;
}

// R+G+B, from 0 for black to 765 for white.
int ColorSum(COLORREF clr) { return GetRValue(clr) + GetGValue(clr) + GetBValue(clr); }
}  // namespace

BEGIN_MESSAGE_MAP(CXTPSyntaxEditColorComboBox, CComboBox)
    ON_WM_CREATE()
    ON_WM_MOUSEWHEEL()
    ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

BOOL CXTPSyntaxEditColorComboBox::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Only Create goes through here, so clearing the flag leaves the filling to OnCreate; a
    // template control keeps TRUE and is filled when subclassed.
    if (!CComboBox::PreCreateWindow(cs))
        return FALSE;
    m_bCreatedBySubclassing = FALSE;
    return TRUE;
}

void CXTPSyntaxEditColorComboBox::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    if (m_bCreatedBySubclassing)
        InitColorList();
}

int CXTPSyntaxEditColorComboBox::OnCreate(LPCREATESTRUCTA)
{
    // The combo box must create its window before items can be added; -1 stops the creation.
    if (Default() == -1)
        return -1;
    InitColorList();
    return 0;
}

int CXTPSyntaxEditColorComboBox::ItemHeight() const
{
    // Item height: the vertical scroll thumb height less one edge width.
    return ::GetSystemMetrics(SM_CYVTHUMB) - ::GetSystemMetrics(SM_CYEDGE);
}

void CXTPSyntaxEditColorComboBox::InitColorList()
{
    // Index -1 sets the height of the selection field, 0 that of the list items.
    SetItemHeight(-1, static_cast<UINT>(ItemHeight()));
    // A template's control measured its items before it was attached.
    SetItemHeight(0, static_cast<UINT>(ItemHeight()));
    ResetContent();
    // The reset removed both optional entries, so their remembered colours go back to none.
    m_clrAutomatic = kNoColor;
    m_clrCustom = kNoColor;
    for (const StandardColor& color : s_standardColors)
        AddColor(color.clr, color.nID);
    SetCurSel(0);
}

int CXTPSyntaxEditColorComboBox::AddColor(COLORREF clr, UINT nID)
{
    CString strName = XTPSyntaxEditLoadString(nID);
    // A name that fails to load adds no item and gives -1.
    if (strName.IsEmpty())
        return -1;
    int nIndex = AddString(strName);
    // AddString gives a negative value when it fails; no data is set then.
    if (nIndex >= 0)
        SetItemData(nIndex, clr);
    return nIndex;
}

void CXTPSyntaxEditColorComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(ItemHeight());
}

COLORREF CXTPSyntaxEditColorComboBox::GetSelectedColor() const
{
    int nIndex = GetCurSel();
    // With no selection the item data of CB_ERR is not read; kNoColor is returned instead.
    return nIndex == CB_ERR ? kNoColor : static_cast<COLORREF>(GetItemData(nIndex));
}

int CXTPSyntaxEditColorComboBox::FindColor(COLORREF clr) const
{
    int nCount = GetCount();
    // The first match wins, so a colour held by two items maps to the earlier one.
    for (int i = 0; i < nCount; ++i)
    {
        if (static_cast<COLORREF>(GetItemData(i)) == clr)
            return i;
    }
    return -1;
}

int CXTPSyntaxEditColorComboBox::FindLabel(const CString& strLabel) const
{
    int nIndex = FindStringExact(-1, strLabel);
    return nIndex == CB_ERR ? -1 : nIndex;
}

int CXTPSyntaxEditColorComboBox::SetEntry(COLORREF clr, COLORREF& clrRemembered, const CString& strLabel,
                                          BOOL bAtTop)
{
    // The entry is looked up by its label, not by its colour.
    int nIndex = FindLabel(strLabel);
    // Removing forgets the colour and gives -1, whether or not an item was deleted.
    if (clr == kNoColor)
    {
        clrRemembered = kNoColor;
        if (nIndex >= 0)
            DeleteString(static_cast<UINT>(nIndex));
        return -1;
    }
    // An item is added only when no colour is remembered or the label is missing; otherwise the
    // existing item is recoloured. The automatic entry goes to the top, the custom one to the end.
    if (clrRemembered == kNoColor || nIndex < 0)
        nIndex = bAtTop ? InsertString(0, strLabel) : AddString(strLabel);
    if (nIndex >= 0)
        SetItemData(nIndex, clr);
    clrRemembered = clr;
    // The recoloured swatch must be repainted.
    Invalidate();
    return nIndex;
}

int CXTPSyntaxEditColorComboBox::SetAutomaticColorEntry(COLORREF clr, LPCTSTR lpszLabel)
{
    return SetEntry(clr, m_clrAutomatic, lpszLabel ? CString(lpszLabel) : AutomaticLabel(), TRUE);
}

int CXTPSyntaxEditColorComboBox::SetCustomColorEntry(COLORREF clr, LPCTSTR lpszLabel)
{
    return SetEntry(clr, m_clrCustom, lpszLabel ? CString(lpszLabel) : XTPSyntaxEditLoadString(XTP_IDS_EDIT_CUSTOM),
                    FALSE);
}

int CXTPSyntaxEditColorComboBox::SelectColor(COLORREF clr)
{
    int nIndex = FindColor(clr);
    // An unlisted colour becomes the custom entry: SelectColor(RGB(1,2,3)) adds it at the end, and
    // a later SelectColor(RGB(4,5,6)) recolours that same item.
    if (nIndex < 0)
        nIndex = SetCustomColorEntry(clr);
    // The custom entry could not be added; the selection stays as it was.
    if (nIndex < 0)
        return -1;
    SetCurSel(nIndex);
    return nIndex;
}

BOOL CXTPSyntaxEditColorComboBox::RunColorDialog(COLORREF& clr)
{
    // CC_RGBINIT opens the dialog on the colour passed in.
    CColorDialog dlg(clr, CC_RGBINIT, GetParent());
    if (dlg.DoModal() != IDOK)
        return FALSE;
    clr = dlg.GetColor();
    return TRUE;
}

int CXTPSyntaxEditColorComboBox::ChooseMoreColors()
{
    COLORREF clr = GetSelectedColor();
    // Without a selection the dialog opens on black.
    if (clr == kNoColor)
        clr = 0;
    if (!RunColorDialog(clr))
        return -1;
    // A colour that some item already shows drops the custom entry, so it is not listed twice; any
    // other colour becomes the custom entry. SelectColor then selects its item.
    if (FindColor(clr) >= 0)
        SetCustomColorEntry(kNoColor);
    else
        SetCustomColorEntry(clr);
    return SelectColor(clr);
}

void CXTPSyntaxEditColorComboBox::NotifyOwner(UINT nCode)
{
    CWnd* pOwner = GetOwner();
    if (!pOwner)
        return;
    // Sent like a combo box's own notification: control ID and code in wParam, the control's
    // handle in lParam.
    pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

HWND CXTPSyntaxEditColorComboBox::GetListWindow() const
{
    COMBOBOXINFO info = {};
    // GetComboBoxInfo needs cbSize filled in before the call.
    info.cbSize = sizeof(info);
    if (!GetSafeHwnd() || !::GetComboBoxInfo(GetSafeHwnd(), &info))
        return nullptr;
    return info.hwndList;
}

int CXTPSyntaxEditColorComboBox::GetDroppedSelection() const
{
    if (!GetDroppedState())
        return -1;
    HWND hList = GetListWindow();
    // Asks the open list itself for its current item.
    return hList ? static_cast<int>(::SendMessageA(hList, LB_GETCURSEL, 0, 0)) : -1;
}

BOOL CXTPSyntaxEditColorComboBox::PreTranslateMessage(MSG* pMsg)
{
    // Only key presses are handled here.
    if (pMsg->message != WM_KEYDOWN)
        return CComboBox::PreTranslateMessage(pMsg);
    BOOL bDropped = GetDroppedState();
    switch (pMsg->wParam)
    {
    case VK_RETURN:
    case VK_SPACE:
        if (!bDropped)
            break;
        // Closing the list reaches OnCloseUp, which makes this highlighted item the selection;
        // returning TRUE keeps the key from the control.
        m_nRememberedSel = GetDroppedSelection();
        ShowDropDown(FALSE);
        NotifyOwner(CBN_SELENDOK);
        return TRUE;
    case VK_ESCAPE:
        if (!bDropped)
            break;
        // m_nRememberedSel is left alone: if the arrows opened the list it holds the selection
        // from that moment, and OnCloseUp restores it.
        ShowDropDown(FALSE);
        NotifyOwner(CBN_SELENDCANCEL);
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        // In an open list the arrows move the highlight as usual.
        if (bDropped)
            break;
        // On a closed list the arrows open it instead of changing the colour, and the current
        // selection is kept for Escape.
        m_nRememberedSel = GetCurSel();
        ShowDropDown(TRUE);
        return TRUE;
    default:
        break;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

void CXTPSyntaxEditColorComboBox::OnCloseUp()
{
    // -1, as after opening with the mouse, restores nothing; the value is reset so the next close
    // is neutral unless a key sets it again.
    if (m_nRememberedSel != -1 && m_nRememberedSel != GetCurSel())
        SetCurSel(m_nRememberedSel);
    m_nRememberedSel = -1;
}

BOOL CXTPSyntaxEditColorComboBox::OnMouseWheel(UINT, short, CPoint)
{
    // A closed list scrolls as the combo box normally does.
    HWND hList = GetDroppedState() ? GetListWindow() : nullptr;
    if (!hList)
        return static_cast<BOOL>(Default());
    ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
    LRESULT lResult = Default();
    ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(hList, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return static_cast<BOOL>(lResult);
}

void CXTPSyntaxEditColorComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // itemID -1 comes when there are no items; nothing is drawn.
    if (static_cast<int>(lpDrawItemStruct->itemID) == -1)
        return;
    CXTPColorTable* pColors = GetColorTable();
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcItem(lpDrawItemStruct->rcItem);
    BOOL bDisabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    // Disabled: gray text on the button face; selected: highlight colours; otherwise window
    // colours.
    COLORREF clrText = pColors->GetColor(bDisabled ? COLOR_GRAYTEXT : bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    COLORREF clrBack = pColors->GetColor(bDisabled ? COLOR_BTNFACE : bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    pDC->FillSolidRect(&rcItem, clrBack);
    if ((lpDrawItemStruct->itemState & ODS_FOCUS) && !bDisabled)
        pDC->DrawFocusRect(&rcItem);

    CRect rcSwatch = rcItem;
    // An 11-pixel square, 2 pixels in from the item's top left corner.
    rcSwatch.DeflateRect(2, 2);
    rcSwatch.right = rcSwatch.left + kSwatchSize;
    rcSwatch.bottom = rcSwatch.top + kSwatchSize;
    // A disabled item shows the button face instead of its colour.
    COLORREF clrItem = bDisabled ? pColors->GetColor(COLOR_BTNFACE) : static_cast<COLORREF>(lpDrawItemStruct->itemData);
    pDC->FillSolidRect(&rcSwatch, clrItem);
    HBRUSH hFrame = ::CreateSolidBrush(pColors->GetColor(bDisabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    ::FrameRect(pDC->GetSafeHdc(), &rcSwatch, hFrame);
    ::DeleteObject(hFrame);

    CString strText;
    GetLBText(static_cast<int>(lpDrawItemStruct->itemID), strText);
    // The text starts 4 pixels right of the swatch and spans the item's full height, so DT_VCENTER
    // centres it in the item.
    CRect rcText(rcSwatch.right + 4, rcSwatch.top - 2, rcItem.right, rcSwatch.top - 2 + rcItem.Height());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    pDC->DrawText(strText, rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

int CXTPSyntaxEditColorComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    COLORREF clr1 = static_cast<COLORREF>(lpCompareItemStruct->itemData1);
    COLORREF clr2 = static_cast<COLORREF>(lpCompareItemStruct->itemData2);
    if (clr1 == clr2)
        return 0;
    // Darker colours sort first by R+G+B: black (0) before maroon (128).
    return ColorSum(clr1) > ColorSum(clr2) ? 1 : -1;
}

void DDX_SyntaxEditColorCombo(CDataExchange* pDX, int nIDC, COLORREF& clr)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Only a permanently attached window is of this class; a temporary wrapper fails the cast.
    auto* pCombo = dynamic_cast<CXTPSyntaxEditColorComboBox*>(CWnd::FromHandlePermanent(hWndCtrl));
    if (!pCombo)
        AfxThrowUserException();  // the control must be attached first (DDX_Control)
    // Saving reads the selection; loading selects the colour, adding the custom entry if needed.
    if (pDX->m_bSaveAndValidate)
        clr = pCombo->GetSelectedColor();
    else
        pCombo->SelectColor(clr);
}
