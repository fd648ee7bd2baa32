/*
 * Paints an owner-drawn property grid: the grid background and help pane, each list row, expand
 * glyphs, in-place buttons and drop-down list entries. DrawItem renders a row off-screen through
 * DrawItemRow, which for ordinary rows goes through DrawOrdinaryRow into DrawItemValue,
 * DrawItemCaption and DrawInplaceButtons, and ends with DrawExpandButton. The theme subclasses
 * override RefreshMetrics to change colors, and some also override DrawItemRow,
 * DrawCategoryBackground or DrawExpandButton. Colors and fonts live in a reference-counted metrics
 * object that managers can share through SetItemMetrics. The drawing methods read colors and theme
 * handles that RefreshMetrics fills, so it has to run before painting.
 */
#include "CXTPPropertyGridPaintManager.h"

#include "CDC.h"
#include "CXTPDrawKit.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPPropertyGrid.h"
#include "CXTPPropertyGridInplaceButton.h"
#include "CXTPPropertyGridItem.h"
#include "CXTPPropertyGridView.h"

#include <vssym32.h>

namespace {

// Indentation per nesting level and the width of a glyph column.
const int kIndent = 14;

// Looks up entry nIndex in the global color table; callers pass both COLOR_* system indexes and
// plain numeric indexes.
COLORREF TableColor(int nIndex)
{
    return GetColorTable()->GetColor(static_cast<UINT>(nIndex));
}

// Draws a one-pixel-high line from x0 up to but not including x1. Nothing is drawn when x1 <= x0,
// so callers can pass computed ends without checking them; for example, x0=28 and x1=20 draw
// nothing.
void HorizontalLine(CDC* pDC, int x0, int y, int x1, COLORREF clr)
{
    if (x1 > x0)
        pDC->FillSolidRect(x0, y, x1 - x0, 1, clr);
}

// Vertical counterpart of HorizontalLine: it covers y0 up to but not including y1, and draws
// nothing when y1 <= y0.
void VerticalLine(CDC* pDC, int x, int y0, int y1, COLORREF clr)
{
    if (y1 > y0)
        pDC->FillSolidRect(x, y0, 1, y1 - y0, clr);
}

// Selects a GDI object into a DC for a scope.
class CSelectGuard
{
public:
    // Stores whatever object was selected before, and the destructor selects it back. Copying is
    // deleted so the restore happens exactly once. Nested guards restore in reverse order of
    // creation.
    CSelectGuard(CDC* pDC, HGDIOBJ hObject) : m_pDC(pDC), m_hOld(pDC->SelectObject(hObject)) {}
    ~CSelectGuard() { m_pDC->SelectObject(m_hOld); }
    CSelectGuard(const CSelectGuard&) = delete;
    CSelectGuard& operator=(const CSelectGuard&) = delete;

private:
    CDC* m_pDC;
    HGDIOBJ m_hOld;
};

} // namespace

// Resets the custom value of each of these eight colors. The standard values that RefreshMetrics
// writes are left untouched.
void CXTPPropertyGridItemMetrics::ResetCustomColors()
{
    for (CXTPColorValue* pColor : {&m_clrHelpBack, &m_clrHelpFore, &m_clrLine, &m_clrFore, &m_clrCategoryFore,
                                   &m_clrBack, &m_clrReadOnlyFore, &m_clrVerbFace})
        pColor->SetCustomValue(XTP_COLOR_UNSET);
}

// The metrics object is created here with a reference owned by this manager and released in the
// destructor. Both fonts are built from the system icon-title font.
CXTPPropertyGridPaintManager::CXTPPropertyGridPaintManager(CXTPPropertyGrid* pGrid)
    : m_pGrid(pGrid), m_pMetrics(new CXTPPropertyGridItemMetrics)
{
    LOGFONTA lf = {};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
    // Forces normal weight whatever the system font uses.
    lf.lfWeight = FW_NORMAL;
    m_fontNormal.CreateFontIndirect(&lf);
    // Reuses the same LOGFONT, so the underlined font differs from the normal one only in the
    // underline flag.
    lf.lfUnderline = TRUE;
    m_fontUnderline.CreateFontIndirect(&lf);
}

// Releases the metrics reference instead of deleting it, because SetItemMetrics may have made the
// object shared with other managers.
CXTPPropertyGridPaintManager::~CXTPPropertyGridPaintManager()
{
    m_pMetrics->InternalRelease();
}

// Maps theme numbers 0 to 7 onto the base manager and its seven subclasses, each newly allocated
// with new. Any other number yields nullptr, so callers must check the result.
CXTPPropertyGridPaintManager* CXTPPropertyGridPaintManager::CreateTheme(int nTheme, CXTPPropertyGrid* pGrid)
{
    switch (nTheme)
    {
    case 0:
        return new CXTPPropertyGridPaintManager(pGrid);
    case 1:
        return new CXTPPropertyGridThemeVisualStyle(pGrid);
    case 2:
        return new CXTPPropertyGridThemeXPScheme(pGrid);
    case 3:
        return new CXTPPropertyGridThemeBands(pGrid);
    case 4:
        return new CXTPPropertyGridThemeGlyphColumn(pGrid);
    case 5:
        return new CXTPPropertyGridThemeEtched(pGrid);
    case 6:
        return new CXTPPropertyGridThemeFlat(pGrid);
    case 7:
        return new CXTPPropertyGridThemeGradient(pGrid);
    default:
        return nullptr;
    }
}

// Null and the current pointer are ignored. The new object gets its reference before the old one
// is released. Its colors are not refreshed here; only RefreshMetrics writes standard values.
void CXTPPropertyGridPaintManager::SetItemMetrics(CXTPPropertyGridItemMetrics* pMetrics)
{
    if (!pMetrics || pMetrics == m_pMetrics)
        return;
    pMetrics->InternalAddRef();
    m_pMetrics->InternalRelease();
    m_pMetrics = pMetrics;
}

// Rebuilds the color table, takes face and shadow colors from it, and writes standard values into
// the metrics, leaving custom values separate. It then opens tree, button and combo-box theme data
// for the grid window, or for a null window when there is no grid. Subclasses call this first and
// then overwrite selected values.
void CXTPPropertyGridPaintManager::RefreshMetrics()
{
    RefreshColorTable();
    m_clrFace = TableColor(COLOR_3DFACE);
    m_clrShadow = TableColor(COLOR_3DSHADOW);
    m_pMetrics->m_clrHelpBack.SetStandardValue(m_clrFace);
    m_pMetrics->m_clrHelpFore.SetStandardValue(TableColor(COLOR_BTNTEXT));
    // Unlike the other colors, the line color comes straight from the system colors rather than
    // the color table.
    m_pMetrics->m_clrLine.SetStandardValue(::GetSysColor(COLOR_SCROLLBAR));
    m_pMetrics->m_clrFore.SetStandardValue(TableColor(COLOR_WINDOWTEXT));
    m_pMetrics->m_clrCategoryFore.SetStandardValue(TableColor(COLOR_GRAYTEXT));
    m_pMetrics->m_clrBack.SetStandardValue(TableColor(COLOR_WINDOW));
    m_pMetrics->m_clrReadOnlyFore.SetStandardValue(TableColor(COLOR_GRAYTEXT));
    m_pMetrics->m_clrVerbFace.SetStandardValue(TableColor(COLOR_ACTIVECAPTION));
    HWND hWndGrid = m_pGrid ? m_pGrid->GetSafeHwnd() : nullptr;
    m_themeTree.OpenThemeData(hWndGrid, L"TREEVIEW");
    m_themeButton.OpenThemeData(hWndGrid, L"BUTTON");
    m_themeCombo.OpenThemeData(hWndGrid, L"COMBOBOX");
}

// Category is tested before read-only, so a read-only category still gets the category color. A
// null item gets the normal foreground. The BOOL argument is ignored here.
COLORREF CXTPPropertyGridPaintManager::GetItemTextColor(CXTPPropertyGridItem* pItem, BOOL)
{
    if (pItem && pItem->IsCategory())
        return m_pMetrics->m_clrCategoryFore;
    if (pItem && pItem->GetReadOnly())
        return m_pMetrics->m_clrReadOnlyFore;
    return m_pMetrics->m_clrFore;
}

// Every row gets the same background in the base manager; both arguments are ignored.
COLORREF CXTPPropertyGridPaintManager::GetItemBackColor(CXTPPropertyGridItem*, BOOL)
{
    return m_pMetrics->m_clrBack;
}

// Categories get the bold metrics font and everything else gets the normal metrics font. A null
// item gets the normal font.
CFont* CXTPPropertyGridPaintManager::GetItemFont(CXTPPropertyGridItem* pItem, BOOL)
{
    if (pItem && pItem->IsCategory())
        return &m_pMetrics->m_fontBold;
    return &m_pMetrics->m_fontNormal;
}

// Fills the whole client area with the face color. When help is visible, it paints a strip of the
// help height at the bottom and writes the selected item's caption in bold, with the wrapped
// description below it. Example: a client area 300 high with help height 60 gives a strip from 240
// to 300 and a caption starting at 243. A 13-pixel caption puts the description top at
// 243+13+6=262.
void CXTPPropertyGridPaintManager::DrawGrid(CDC* pDC)
{
    CRect rc;
    m_pGrid->GetClientRect(&rc);
    pDC->FillSolidRect(&rc, m_clrFace);
    if (!m_pGrid->IsHelpVisible())
        return;
    CRect rcHelp(rc.left, rc.bottom - m_pGrid->GetHelpHeight(), rc.right, rc.bottom);
    pDC->FillSolidRect(&rcHelp, m_pMetrics->m_clrHelpBack);
    // With bAdjust FALSE only the frame is drawn, so the text rectangles below are computed from
    // the full strip.
    DrawViewBorder(pDC, rcHelp, FALSE);
    CXTPPropertyGridItem* pItem = m_pGrid->GetSelectedItem();
    if (!pItem)
        return;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_pMetrics->m_clrHelpFore);
    CRect rcCaption(rcHelp);
    rcCaption.DeflateRect(6, 3);
    int nCaptionHeight = 0;
    {
        // The inner scope deselects the bold font before the normal font is selected further down.
        CSelectGuard font(pDC, m_pMetrics->m_fontBold.GetSafeHandle());
        // DrawText returns the height of the drawn text, which positions the description.
        nCaptionHeight = pDC->DrawText(pItem->GetCaption(), &rcCaption, DT_SINGLELINE | DT_NOPREFIX);
    }
    CString strDescription = pItem->GetDescription();
    if (strDescription.IsEmpty())
        return;
    CSelectGuard font(pDC, m_pMetrics->m_fontNormal.GetSafeHandle());
    CRect rcDescription(rcHelp.left + 6, rcCaption.top + nCaptionHeight + 6, rcHelp.right - 6, rcHelp.bottom - 3);
    pDC->DrawText(strDescription, &rcDescription, DT_WORDBREAK | DT_NOPREFIX);
}

// Fills the list view's client area with the metrics background color.
void CXTPPropertyGridPaintManager::FillView(CDC* pDC)
{
    CRect rc;
    m_pGrid->GetGridView().GetClientRect(&rc);
    pDC->FillSolidRect(&rc, m_pMetrics->m_clrBack);
}

// Draws a one-pixel frame in the shadow color. With a null DC it only adjusts. With bAdjust the
// rectangle shrinks by one pixel on each side so callers get the inner area; for example,
// 0,0,100,50 becomes 1,1,99,49.
void CXTPPropertyGridPaintManager::DrawViewBorder(CDC* pDC, RECT& rc, BOOL bAdjust)
{
    if (pDC)
        pDC->Draw3dRect(&rc, m_clrShadow, m_clrShadow);
    if (bAdjust)
        ::InflateRect(&rc, -1, -1);
}

// Forwards to the item only when the view exists and has variable-height owner-draw style.
// Otherwise the height in the struct is left as the caller set it.
void CXTPPropertyGridPaintManager::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    CXTPPropertyGridView& view = m_pGrid->GetGridView();
    auto* pItem = reinterpret_cast<CXTPPropertyGridItem*>(lpMeasureItemStruct->itemData);
    if (pItem && view.GetSafeHwnd() && (view.GetStyle() & LBS_OWNERDRAWVARIABLE))
        pItem->OnMeasureItem(lpMeasureItemStruct);
}

// True when focus is on the view, on a child of it, or on a window owned by it. Selected rows use
// this to choose between highlight colors and the plain line color.
BOOL CXTPPropertyGridPaintManager::IsViewFocused() const
{
    HWND hWndView = m_pGrid->GetGridView().GetSafeHwnd();
    HWND hWndFocus = ::GetFocus();
    if (!hWndView || !hWndFocus)
        return FALSE;
    return hWndFocus == hWndView || ::IsChild(hWndView, hWndFocus) || ::GetWindow(hWndFocus, GW_OWNER) == hWndView;
}

// The divider position is relative to the view's left edge, which is why callers add rc.left.
int CXTPPropertyGridPaintManager::GetDividerPos() const
{
    return m_pGrid->GetGridView().GetDividerPos();
}

// Draws the row into a bitmap the size of the row and copies it to the target in one step. If the
// DC or the bitmap cannot be created, nothing is drawn for the row.
void CXTPPropertyGridPaintManager::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    auto* pItem = reinterpret_cast<CXTPPropertyGridItem*>(lpDrawItemStruct->itemData);
    CRect rc(lpDrawItemStruct->rcItem);
    if (!pItem || rc.IsRectEmpty())
        return;
    CDC* pTarget = CDC::FromHandle(lpDrawItemStruct->hDC);
    // Each row is drawn off-screen in the row's own coordinates.
    CDC memDC;
    CBitmap bitmap;
    if (!memDC.CreateCompatibleDC(pTarget) || !bitmap.CreateCompatibleBitmap(pTarget, rc.Width(), rc.Height()))
        return;
    HGDIOBJ hOldBitmap = memDC.SelectObject(bitmap.GetSafeHandle());
    // Shifts the origin so DrawItemRow can use the row's list coordinates. Example: for a row at
    // 0,40,200,58, drawing at y=40 lands on bitmap row 0 of a 200x18 bitmap.
    memDC.SetViewportOrg(-rc.left, -rc.top);
    DrawItemRow(&memDC, pItem, rc, lpDrawItemStruct->itemState);
    // Reset before BitBlt, because the source coordinates 0,0 must refer to the bitmap's origin.
    memDC.SetViewportOrg(0, 0);
    pTarget->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &memDC, 0, 0, SRCCOPY);
    // The old bitmap is put back before the CBitmap and memory DC destructors run, so the bitmap
    // is not destroyed while still selected.
    memDC.SelectObject(hOldBitmap);
}

// Selects the value font and fills the row first. A category row gets its background and a
// right-aligned caption in a box measured to fit the text, plus a focus rectangle around it.
// Example: indent 0 and a 50-pixel caption give a text box from rc.left+13 to rc.left+67. Other
// rows go to DrawOrdinaryRow.
void CXTPPropertyGridPaintManager::DrawItemRow(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rc, UINT nState)
{
    CXTPPropertyGridView& view = m_pGrid->GetGridView();
    CSelectGuard valueFont(pDC, GetItemFont(pItem, TRUE)->GetSafeHandle());
    pDC->FillSolidRect(&rc, GetItemBackColor(pItem, TRUE));
    pDC->SetBkMode(TRANSPARENT);
    if (pItem->IsCategory())
    {
        DrawCategoryBackground(pDC, rc);
        CSelectGuard captionFont(pDC, GetItemFont(pItem, FALSE)->GetSafeHandle());
        pDC->SetTextColor(GetItemTextColor(pItem, FALSE));
        CRect rcCalc(0, 0, 0, 0);
        pDC->DrawText(pItem->GetCaption(), &rcCalc, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        int x = rc.left + kIndent * pItem->GetIndent() + 13;
        CRect rcText(x, rc.top + 1, x + rcCalc.Width() + 4, rc.bottom - 2);
        pDC->DrawText(pItem->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        if (nState & ODS_FOCUS)
        {
            pDC->SetTextColor(0);
            pDC->DrawFocusRect(&rcText);
        }
    }
    else
    {
        DrawOrdinaryRow(pDC, pItem, rc, (nState & ODS_SELECTED) != 0);
    }
    // The next list row, or null at the end of the list; a visible category there gets a
    // face-colored separator under this row, starting at its indent.
    CXTPPropertyGridItem* pNext = view.GetItem(pItem->GetIndex() + 1);
    if (pNext && pNext->IsCategory() && pNext->IsVisible())
        HorizontalLine(pDC, rc.left + kIndent * pNext->GetIndent(), rc.bottom - 1, rc.right, m_clrFace);
    if (pItem->HasChildren())
    {
        // SaveDC and RestoreDC keep the clip from leaking into later drawing. Non-categories clip
        // the button to the name column so it cannot paint into the value column.
        int nSaved = pDC->SaveDC();
        if (!pItem->IsCategory())
            pDC->IntersectClipRect(rc.left, rc.top, rc.left + GetDividerPos(), rc.bottom);
        DrawExpandButton(pDC, pItem, rc);
        pDC->RestoreDC(nSaved);
    }
}

// The value is drawn first because it selects its own font and fills its own background. The value
// rectangle stops one pixel short of the bottom so the grid line drawn later stays visible.
void CXTPPropertyGridPaintManager::DrawOrdinaryRow(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rc, BOOL bSelected)
{
    int nDivider = rc.left + GetDividerPos();
    COLORREF clrLine = m_pMetrics->m_clrLine;
    DrawItemValue(pDC, pItem, CRect(nDivider, rc.top, rc.right, rc.bottom - 1));

    CSelectGuard captionFont(pDC, GetItemFont(pItem, FALSE)->GetSafeHandle());
    COLORREF clrCaption = GetItemTextColor(pItem, FALSE);
    // A selected row highlights only the name part, and uses highlight colors only while the view
    // has focus.
    if (bSelected)
    {
        CRect rcName(rc.left, rc.top, nDivider, rc.bottom);
        if (IsViewFocused())
        {
            pDC->FillSolidRect(&rcName, TableColor(COLOR_HIGHLIGHT));
            clrCaption = TableColor(COLOR_HIGHLIGHTTEXT);
        }
        else
        {
            pDC->FillSolidRect(&rcName, clrLine);
        }
    }
    // Walks every ancestor. Each category ancestor paints a kIndent-wide strip at its indent
    // column; for example, a category at indent 1 gives a strip from x=14 to x=28.
    for (CXTPPropertyGridItem* pParent = pItem->GetParentItem(); pParent; pParent = pParent->GetParentItem())
    {
        if (pParent->IsCategory())
            pDC->FillSolidRect(rc.left + kIndent * pParent->GetIndent(), rc.top, kIndent, rc.Height(), clrLine);
    }
    HorizontalLine(pDC, rc.left, rc.bottom - 1, rc.right, clrLine);
    VerticalLine(pDC, nDivider, rc.top, rc.bottom, clrLine);
    pDC->SetTextColor(clrCaption);
    DrawItemCaption(pDC, pItem, CRect(rc.left, rc.top, nDivider, rc.bottom));
    // In-place buttons are painted only on the selected row.
    if (bSelected)
        DrawInplaceButtons(pDC, pItem, CRect(nDivider, rc.top, rc.right, rc.bottom - 1));
}

// The text starts at left + 14 × (indent, plus one for categories) + 3. For example, a
// non-category at indent 2 starts 31 pixels in. One pixel is kept off the right and bottom edges
// so the text stays clear of the divider and bottom lines.
void CXTPPropertyGridPaintManager::DrawItemCaption(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rcCaption)
{
    int x = rcCaption.left + kIndent * (pItem->GetIndent() + (pItem->IsCategory() ? 1 : 0)) + 3;
    CRect rcText(x, rcCaption.top, rcCaption.right - 1, rcCaption.bottom - 1);
    pDC->DrawText(pItem->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Text color and background are set before the item's own OnDrawItemValue runs, so custom drawing
// starts on a prepared cell. A nonzero return skips the default text.
void CXTPPropertyGridPaintManager::DrawItemValue(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rcValue)
{
    pDC->SetTextColor(GetItemTextColor(pItem, TRUE));
    pDC->FillSolidRect(&rcValue, GetItemBackColor(pItem, TRUE));
    if (pItem->OnDrawItemValue(*pDC, rcValue))
        return;
    CSelectGuard font(pDC, GetItemFont(pItem, TRUE)->GetSafeHandle());
    // The text starts where the in-place edit shows it (its left margin).
    CRect rcText(rcValue.left + 4, rcValue.top, rcValue.right, rcValue.bottom);
    // DT_NOPREFIX makes an ampersand in the value print literally instead of underlining the next
    // character.
    pDC->DrawText(pItem->GetViewValue(), &rcText, m_pMetrics->m_uTextFormat | DT_NOPREFIX);
}

// Fills the whole category row with the line color; the gradient theme overrides this.
void CXTPPropertyGridPaintManager::DrawCategoryBackground(CDC* pDC, CRect rc)
{
    pDC->FillSolidRect(&rc, m_pMetrics->m_clrLine);
}

// The box is 9x9 pixels, centered on the row's middle. Categories are offset by their indent and
// other items by one level less, never below 0. Example: a row from 40 to 58 has its middle at 49,
// so the box spans y 45 to 54; a non-category at indent 2 gets offset 14 and x from 16 to 25.
void CXTPPropertyGridPaintManager::DrawExpandButton(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rcRow)
{
    int nOffset = kIndent * (pItem->IsCategory() ? pItem->GetIndent() : pItem->GetIndent() - 1);
    if (nOffset < 0)
        nOffset = 0;
    int nMiddle = (rcRow.top + rcRow.bottom) / 2;
    CRect rcBox(rcRow.left + 2 + nOffset, nMiddle - 4, rcRow.left + 11 + nOffset, nMiddle + 5);
    // The themed glyph is used only with the themed button style, an open tree theme and a
    // successful draw. Otherwise the box is drawn by hand.
    if (m_nButtonStyle == xtpGridButtonsThemed && m_themeTree.GetThemeHandle() &&
        SUCCEEDED(m_themeTree.DrawThemeBackground(pDC->GetSafeHdc(), TVP_GLYPH,
                                                   pItem->IsExpanded() ? GLPS_OPENED : GLPS_CLOSED, &rcBox, nullptr)))
        return;
    COLORREF clrFore = m_pMetrics->m_clrFore;
    // Only non-category boxes are filled, so a category's box shows the category background
    // through it.
    if (!pItem->IsCategory())
        pDC->FillSolidRect(&rcBox, m_pMetrics->m_clrBack);
    pDC->Draw3dRect(&rcBox, clrFore, clrFore);
    int xCenter = rcBox.left + 4;
    // A 5-pixel minus sign across the middle. The vertical bar added when collapsed turns it into
    // a plus sign.
    pDC->FillSolidRect(xCenter - 2, nMiddle, 5, 1, clrFore);
    if (!pItem->IsExpanded())
        pDC->FillSolidRect(xCenter, nMiddle - 2, 1, 5, clrFore);
}

// Lays the buttons out from the value cell's right edge leftwards, so the last button is
// rightmost. Each button spans the full cell height and its own width. Example: right edge 200 and
// two 17-pixel buttons give 183 to 200 for the last and 166 to 183 for the first.
void CXTPPropertyGridPaintManager::DrawInplaceButtons(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rcValue)
{
    if (!pItem->IsInplaceButtonsVisible())
        return;
    CXTPPropertyGridInplaceButtons* pButtons = pItem->GetInplaceButtons();
    int nRight = rcValue.right;
    for (int i = pButtons->GetCount() - 1; i >= 0; --i)
    {
        CXTPPropertyGridInplaceButton* pButton = pButtons->GetAt(i);
        CRect rcButton(nRight - pButton->GetWidth(), rcValue.top, nRight, rcValue.bottom);
        pButton->Draw(pDC, rcButton);
        nRight = rcButton.left;
    }
}

void CXTPPropertyGridPaintManager::DrawInplaceButton(CDC* pDC, CXTPPropertyGridInplaceButton* pButton)
{
    CRect rc = pButton->GetRect();
    BOOL bHot = pButton->IsHot();
    // A button counts as pressed only while the pointer is also over it.
    BOOL bPressed = pButton->IsPressed() && bHot;
    BOOL bCombo = pButton->GetID() == XTP_ID_PROPERTYGRID_COMBOBUTTON;

    // The visual style draws the drop-down part with its own arrow.
    BOOL bThemed = FALSE;
    // The themed path needs both button and combo theme handles. A failed theme draw leaves
    // bThemed FALSE, so a themed-style button then falls through to the classic 3D drawing below.
    if (m_nButtonStyle == xtpGridButtonsThemed && m_themeButton.GetThemeHandle() && m_themeCombo.GetThemeHandle())
    {
        pDC->FillSolidRect(&rc, m_pMetrics->m_clrBack);
        HRESULT hr = bCombo ? m_themeCombo.DrawThemeBackground(pDC->GetSafeHdc(), CP_DROPDOWNBUTTON,
                                                                bPressed ? CBXS_PRESSED : bHot ? CBXS_HOT : CBXS_NORMAL,
                                                                &rc, nullptr)
                            : m_themeButton.DrawThemeBackground(
                                  pDC->GetSafeHdc(), BP_PUSHBUTTON,
                                  bPressed ? PBS_PRESSED : bHot ? PBS_HOT : pButton->IsFocused() ? PBS_DEFAULTED : PBS_NORMAL,
                                  &rc, nullptr);
        bThemed = SUCCEEDED(hr);
    }
    if (!bThemed && m_nButtonStyle == xtpGridButtonsFlat)
    {
        // Fill and frame come from color-table entries chosen by pressed first, then hot, then
        // normal.
        pDC->FillSolidRect(&rc, TableColor(bPressed ? 33 : bHot ? 31 : 30));
        COLORREF clrFrame = TableColor(bPressed ? 50 : bHot ? 32 : COLOR_3DSHADOW);
        pDC->Draw3dRect(&rc, clrFrame, clrFrame);
    }
    else if (!bThemed)
    {
        pDC->FillSolidRect(&rc, TableColor(COLOR_3DFACE));
        // Pressed buttons get a flat shadow frame. Otherwise two nested frames give a raised look.
        if (bPressed)
        {
            pDC->Draw3dRect(&rc, TableColor(COLOR_3DSHADOW), TableColor(COLOR_3DSHADOW));
        }
        else
        {
            pDC->Draw3dRect(&rc, TableColor(COLOR_3DFACE), TableColor(COLOR_3DDKSHADOW));
            CRect rcInner(rc);
            rcInner.DeflateRect(1, 1);
            pDC->Draw3dRect(&rcInner, TableColor(COLOR_WINDOW), TableColor(COLOR_3DSHADOW));
        }
    }
    int cx = (rc.left + rc.right) / 2;
    int cy = (rc.top + rc.bottom) / 2;
    COLORREF clrGlyph = TableColor(COLOR_BTNTEXT);
    // The combo arrow is drawn by hand only when the theme did not draw the button, because the
    // themed drop-down part already has its own arrow. Example: center 100,50 gives the points
    // (97,49), (103,49) and (100,52).
    if (bCombo && !bThemed)
        FillTriangle(pDC, CPoint(cx - 3, cy - 1), CPoint(cx + 3, cy - 1), CPoint(cx, cy + 2), clrGlyph);
    if (pButton->GetID() == XTP_ID_PROPERTYGRID_EXPANDBUTTON)
    {
        // Three 2x2 dots just below center; with cx=100 they start at x=95, 99 and 103.
        for (int dx : {-5, -1, 3})
            pDC->FillSolidRect(cx + dx, cy + 1, 2, 2, clrGlyph);
    }
    // The focus rectangle sits two pixels inside the button edge.
    if (pButton->IsFocused())
    {
        CRect rcFocus(rc);
        rcFocus.DeflateRect(2, 2);
        pDC->SetTextColor(0);
        pDC->DrawFocusRect(&rcFocus);
    }
}

// Draws one entry of an in-place drop-down list, in highlight colors when selected. An optional
// icon is centered vertically 2 pixels from the left, and the text moves right by the icon width
// plus 5. Example: an 18-pixel row and a 16-pixel icon put the icon 1 pixel below the top.
void CXTPPropertyGridPaintManager::DrawInplaceListItem(CDC* pDC, CXTPPropertyGridItemConstraint* pConstraint, CRect rc,
                                                       BOOL bSelected)
{
    pDC->SetBkMode(TRANSPARENT);
    pDC->FillSolidRect(&rc, TableColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    pDC->SetTextColor(TableColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CRect rcText(rc.left + 2, rc.top, rc.right - 2, rc.bottom);
    if (CXTPImageManagerIcon* pImage = pConstraint->GetImage())
    {
        int y = rc.top + (rc.Height() - pImage->GetHeight()) / 2;
        pImage->DrawNormal(pDC, rc.left + 2, y);
        rcText.left += pImage->GetWidth() + 5;
    }
    pDC->DrawText(pConstraint->m_strConstraint, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// ---------------------------------------------------------------------------
// Themes

CXTPPropertyGridThemeVisualStyle::CXTPPropertyGridThemeVisualStyle(CXTPPropertyGrid* pGrid)
    : CXTPPropertyGridPaintManager(pGrid)
{
    // Uses themed in-place buttons and expand glyphs.
    m_nButtonStyle = xtpGridButtonsThemed;
}

void CXTPPropertyGridThemeVisualStyle::RefreshMetrics()
{
    CXTPPropertyGridPaintManager::RefreshMetrics();
    // Only some schemes replace the shadow color; any other scheme keeps the color-table shadow
    // set by the base class.
    switch (GetColorTable()->GetCurrentXPScheme())
    {
    case xpBlue:
    case xpSilver:
        m_clrShadow = RGB(127, 157, 185);
        break;
    case xpOlive:
        m_clrShadow = RGB(164, 185, 127);
        break;
    default:
        break;
    }
}

CXTPPropertyGridThemeXPScheme::CXTPPropertyGridThemeXPScheme(CXTPPropertyGrid* pGrid)
    : CXTPPropertyGridPaintManager(pGrid)
{
    // Uses themed buttons, like the visual-style theme.
    m_nButtonStyle = xtpGridButtonsThemed;
}

void CXTPPropertyGridThemeXPScheme::RefreshMetrics()
{
    CXTPPropertyGridPaintManager::RefreshMetrics();
    // With schemes disabled, or with an unlisted scheme (the default case returns), the base
    // colors stay in place. That return also means the uninitialized colors struct is never read.
    if (GetColorTable()->IsXPSchemeDisabled())
        return;
    struct SchemeColors
    {
        COLORREF clrFace, clrBorder, clrHelpBack, clrLine;
    };
    SchemeColors colors;
    switch (GetColorTable()->GetCurrentXPScheme())
    {
    case xpBlue:
        colors = {RGB(221, 236, 254), RGB(123, 164, 224), RGB(221, 236, 254), RGB(169, 199, 240)};
        break;
    case xpOlive:
        colors = {RGB(243, 242, 231), RGB(188, 187, 177), RGB(243, 242, 231), RGB(197, 212, 159)};
        break;
    case xpSilver:
        colors = {RGB(238, 238, 244), RGB(161, 160, 187), RGB(238, 238, 244), RGB(192, 192, 211)};
        break;
    default:
        return;
    }
    m_clrFace = colors.clrFace;
    m_clrShadow = colors.clrBorder;
    m_pMetrics->m_clrHelpBack.SetStandardValue(colors.clrHelpBack);
    m_pMetrics->m_clrLine.SetStandardValue(colors.clrLine);
    // A COLORREF of 0 is black, so category captions turn black under a scheme.
    m_pMetrics->m_clrCategoryFore.SetStandardValue(0);
}

CXTPPropertyGridThemeBands::CXTPPropertyGridThemeBands(CXTPPropertyGrid* pGrid) : CXTPPropertyGridPaintManager(pGrid)
{
}

void CXTPPropertyGridThemeBands::RefreshMetrics()
{
    CXTPPropertyGridPaintManager::RefreshMetrics();
    // Sets the line color, and with it category rows and ancestor strips, to the 3D face color.
    m_pMetrics->m_clrLine.SetStandardValue(TableColor(COLOR_3DFACE));
}

// Category rows are filled with the line color. A focused category is highlighted from one indent
// level in, and its caption starts at that level plus 3. Its bottom line starts one level further
// in when the category is expanded, so it runs along the first child's ancestor strip.
void CXTPPropertyGridThemeBands::DrawItemRow(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rc, UINT nState)
{
    CXTPPropertyGridView& view = m_pGrid->GetGridView();
    COLORREF clrShadow = TableColor(COLOR_3DSHADOW);
    CSelectGuard valueFont(pDC, GetItemFont(pItem, TRUE)->GetSafeHandle());
    pDC->FillSolidRect(&rc, GetItemBackColor(pItem, TRUE));
    pDC->SetBkMode(TRANSPARENT);
    int nIndent = pItem->GetIndent();
    if (pItem->IsCategory())
    {
        pDC->FillSolidRect(&rc, m_pMetrics->m_clrLine);
        CSelectGuard captionFont(pDC, GetItemFont(pItem, FALSE)->GetSafeHandle());
        COLORREF clrCaption = GetItemTextColor(pItem, FALSE);
        if (nState & ODS_FOCUS)
        {
            pDC->FillSolidRect(rc.left + kIndent * (nIndent + 1), rc.top, rc.right - (rc.left + kIndent * (nIndent + 1)),
                               rc.Height(), TableColor(COLOR_HIGHLIGHT));
            clrCaption = TableColor(COLOR_HIGHLIGHTTEXT);
        }
        pDC->SetTextColor(clrCaption);
        CRect rcText(rc.left + kIndent * (nIndent + 1) + 3, rc.top, rc.right, rc.bottom);
        pDC->DrawText(pItem->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        int x = rc.left + kIndent * (nIndent + (pItem->IsExpanded() ? 1 : 0)) - 1;
        HorizontalLine(pDC, x, rc.bottom - 1, rc.right, clrShadow);
    }
    else
    {
        DrawOrdinaryRow(pDC, pItem, rc, (nState & ODS_SELECTED) != 0);
        for (CXTPPropertyGridItem* pParent = pItem->GetParentItem(); pParent; pParent = pParent->GetParentItem())
        {
            // x = indent×14 + 13 is the last pixel of the ancestor's kIndent-wide strip, so this
            // draws the strip's right edge.
            if (pParent->IsCategory())
                VerticalLine(pDC, rc.left + kIndent * pParent->GetIndent() + 13, rc.top, rc.bottom, clrShadow);
        }
    }
    // Closing lines: below the last row, above a category, below a category's last child.
    CXTPPropertyGridItem* pNext = view.GetItem(pItem->GetIndex() + 1);
    // Three cases, checked in order. The last row always closes at full width. A row before a
    // category closes from that category's indent. The last child of a visible category closes
    // from the parent's indent, unless it is itself expanded with children, whose rows come next.
    CXTPPropertyGridItem* pParent = pItem->GetParentItem();
    if (!pNext)
        HorizontalLine(pDC, rc.left, rc.bottom - 1, rc.right, clrShadow);
    else if (pNext->IsCategory())
        HorizontalLine(pDC, rc.left + kIndent * pNext->GetIndent(), rc.bottom - 1, rc.right, clrShadow);
    else if (pParent && pParent->IsCategory() && pParent->IsVisible() &&
             pParent->GetChilds()->GetAt(pParent->GetChilds()->GetCount() - 1) == pItem &&
             !(pItem->IsExpanded() && pItem->HasChildren()))
        HorizontalLine(pDC, rc.left + kIndent * pParent->GetIndent(), rc.bottom - 1, rc.right, clrShadow);
    // Same clipping as the base row: only non-categories are limited to the name column.
    if (pItem->HasChildren())
    {
        int nSaved = pDC->SaveDC();
        if (!pItem->IsCategory())
            pDC->IntersectClipRect(rc.left, rc.top, rc.left + GetDividerPos(), rc.bottom);
        DrawExpandButton(pDC, pItem, rc);
        pDC->RestoreDC(nSaved);
    }
}

CXTPPropertyGridThemeGlyphColumn::CXTPPropertyGridThemeGlyphColumn(CXTPPropertyGrid* pGrid)
    : CXTPPropertyGridPaintManager(pGrid)
{
}

void CXTPPropertyGridThemeGlyphColumn::RefreshMetrics()
{
    CXTPPropertyGridPaintManager::RefreshMetrics();
    // Sets the line color to the 3D face color, which draws this theme's column and grid lines.
    m_pMetrics->m_clrLine.SetStandardValue(TableColor(COLOR_3DFACE));
}

// Keeps the leftmost kIndent pixels as a glyph column. A vertical line at x=13 closes it, and the
// bottom line and selection fill start after it. Only the last row's bottom line runs the full
// width. Categories skip the value and buttons. Every caption starts one indent level in, and the
// expand button is clipped to the name column even for categories.
void CXTPPropertyGridThemeGlyphColumn::DrawItemRow(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rc, UINT nState)
{
    CXTPPropertyGridView& view = m_pGrid->GetGridView();
    COLORREF clrLine = m_pMetrics->m_clrLine;
    int nDivider = rc.left + GetDividerPos();
    CSelectGuard valueFont(pDC, GetItemFont(pItem, TRUE)->GetSafeHandle());
    pDC->FillSolidRect(&rc, GetItemBackColor(pItem, TRUE));
    pDC->SetBkMode(TRANSPARENT);
    if (!pItem->IsCategory())
        DrawItemValue(pDC, pItem, CRect(nDivider, rc.top, rc.right, rc.bottom - 1));
    CSelectGuard captionFont(pDC, GetItemFont(pItem, FALSE)->GetSafeHandle());
    COLORREF clrCaption = GetItemTextColor(pItem, FALSE);
    if (nState & ODS_SELECTED)
    {
        CRect rcName(rc.left + kIndent, rc.top, nDivider, rc.bottom);
        if (IsViewFocused())
        {
            pDC->FillSolidRect(&rcName, TableColor(COLOR_HIGHLIGHT));
            clrCaption = TableColor(COLOR_HIGHLIGHTTEXT);
        }
        else
        {
            pDC->FillSolidRect(&rcName, clrLine);
        }
    }
    VerticalLine(pDC, rc.left + 13, rc.top, rc.bottom, clrLine);
    HorizontalLine(pDC, rc.left + kIndent, rc.bottom - 1, rc.right, clrLine);
    VerticalLine(pDC, nDivider, rc.top, rc.bottom, clrLine);
    if (!view.GetItem(pItem->GetIndex() + 1))
        HorizontalLine(pDC, rc.left, rc.bottom - 1, rc.right, clrLine);
    pDC->SetTextColor(clrCaption);
    CRect rcText(rc.left + kIndent * (pItem->GetIndent() + 1) + 3, rc.top, nDivider - 1, rc.bottom - 1);
    pDC->DrawText(pItem->GetCaption(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if ((nState & ODS_SELECTED) && !pItem->IsCategory())
        DrawInplaceButtons(pDC, pItem, CRect(nDivider, rc.top, rc.right, rc.bottom - 1));
    if (pItem->HasChildren())
    {
        int nSaved = pDC->SaveDC();
        pDC->IntersectClipRect(rc.left, rc.top, nDivider, rc.bottom);
        DrawExpandButton(pDC, pItem, rc);
        pDC->RestoreDC(nSaved);
    }
}

CXTPPropertyGridThemeEtched::CXTPPropertyGridThemeEtched(CXTPPropertyGrid* pGrid)
    : CXTPPropertyGridPaintManager(pGrid)
{
}

void CXTPPropertyGridThemeEtched::RefreshMetrics()
{
    CXTPPropertyGridPaintManager::RefreshMetrics();
    // Rows use the 3D face color as background, and non-category text uses a fixed dark color.
    m_pMetrics->m_clrBack.SetStandardValue(TableColor(COLOR_3DFACE));
    m_pMetrics->m_clrFore.SetStandardValue(RGB(0, 0, 128));
}

// Two adjacent lines, shadow at nDivider-1 and highlight at nDivider, give an etched divider. A
// selected row is framed shadow top-left and highlight bottom-right. Other rows get a dotted
// bottom line drawn on every second pixel.
void CXTPPropertyGridThemeEtched::DrawItemRow(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rc, UINT nState)
{
    COLORREF clrShadow = TableColor(COLOR_3DSHADOW);
    COLORREF clrLight = TableColor(COLOR_3DHILIGHT);
    int nDivider = rc.left + GetDividerPos();
    BOOL bSelected = (nState & ODS_SELECTED) != 0;
    CSelectGuard valueFont(pDC, GetItemFont(pItem, TRUE)->GetSafeHandle());
    pDC->FillSolidRect(&rc, GetItemBackColor(pItem, TRUE));
    pDC->SetBkMode(TRANSPARENT);
    if (!pItem->IsCategory())
        DrawItemValue(pDC, pItem, CRect(nDivider, rc.top, rc.right, rc.bottom - 1));
    VerticalLine(pDC, nDivider - 1, rc.top, rc.bottom, clrShadow);
    VerticalLine(pDC, nDivider, rc.top, rc.bottom, clrLight);
    if (bSelected)
    {
        pDC->Draw3dRect(&rc, clrShadow, clrLight);
    }
    else
    {
        for (int x = rc.left; x < rc.right; x += 2)
            pDC->SetPixel(x, rc.bottom - 1, clrShadow);
    }
    CSelectGuard captionFont(pDC, GetItemFont(pItem, FALSE)->GetSafeHandle());
    pDC->SetTextColor(GetItemTextColor(pItem, FALSE));
    DrawItemCaption(pDC, pItem, CRect(rc.left, rc.top, nDivider, rc.bottom));
    if (bSelected && !pItem->IsCategory())
        DrawInplaceButtons(pDC, pItem, CRect(nDivider, rc.top, rc.right, rc.bottom - 1));
    if (pItem->HasChildren())
    {
        int nSaved = pDC->SaveDC();
        // The clip ends at nDivider-1 (exclusive), so the expand button cannot cover the etched
        // shadow line.
        pDC->IntersectClipRect(rc.left, rc.top, nDivider - 1, rc.bottom);
        DrawExpandButton(pDC, pItem, rc);
        pDC->RestoreDC(nSaved);
    }
}

CXTPPropertyGridThemeFlat::CXTPPropertyGridThemeFlat(CXTPPropertyGrid* pGrid) : CXTPPropertyGridPaintManager(pGrid)
{
    // Uses the flat in-place button drawing.
    m_nButtonStyle = xtpGridButtonsFlat;
}

void CXTPPropertyGridThemeFlat::RefreshMetrics()
{
    CXTPPropertyGridPaintManager::RefreshMetrics();
    m_pMetrics->m_clrCategoryFore.SetStandardValue(TableColor(COLOR_BTNTEXT));
    // Line color comes from a numeric color-table entry rather than a COLOR_* index.
    m_pMetrics->m_clrLine.SetStandardValue(TableColor(30));
}

CXTPPropertyGridThemeGradient::CXTPPropertyGridThemeGradient(CXTPPropertyGrid* pGrid)
    : CXTPPropertyGridPaintManager(pGrid)
{
    // Requests themed buttons, but this theme's own DrawExpandButton ignores that style for expand
    // glyphs.
    m_nButtonStyle = xtpGridButtonsThemed;
}

void CXTPPropertyGridThemeGradient::RefreshMetrics()
{
    CXTPPropertyGridPaintManager::RefreshMetrics();
    m_pMetrics->m_clrLine.SetStandardValue(TableColor(COLOR_3DFACE));
    m_pMetrics->m_clrCategoryFore.SetStandardValue(TableColor(COLOR_BTNTEXT));
    // Shadow, used for view borders, comes from a numeric color-table entry.
    m_clrShadow = TableColor(57);
}

// Fills the category row with the line color and adds a one-pixel gradient strip three pixels
// above the bottom, running from the line color to the highlight color.
void CXTPPropertyGridThemeGradient::DrawCategoryBackground(CDC* pDC, CRect rc)
{
    COLORREF clrLine = m_pMetrics->m_clrLine;
    pDC->FillSolidRect(&rc, clrLine);
    CRect rcGradient(rc.left, rc.bottom - 3, rc.right, rc.bottom - 2);
    GetDrawKit()->GradientFill(pDC, &rcGradient, clrLine, TableColor(COLOR_3DHILIGHT), TRUE);
}

// Same box geometry as the base class, but always drawn by hand. The 7x7 interior is face-colored
// with its top half white: 7/2 = 3 rows. The outline lines start one pixel in, so the four corners
// stay open. A black minus sign always appears, with a bar added when collapsed.
void CXTPPropertyGridThemeGradient::DrawExpandButton(CDC* pDC, CXTPPropertyGridItem* pItem, CRect rcRow)
{
    int nOffset = kIndent * (pItem->IsCategory() ? pItem->GetIndent() : pItem->GetIndent() - 1);
    if (nOffset < 0)
        nOffset = 0;
    int nMiddle = (rcRow.top + rcRow.bottom) / 2;
    CRect rcBox(rcRow.left + 2 + nOffset, nMiddle - 4, rcRow.left + 11 + nOffset, nMiddle + 5);
    CRect rcInner(rcBox);
    rcInner.DeflateRect(1, 1);
    pDC->FillSolidRect(&rcInner, TableColor(COLOR_3DFACE));
    pDC->FillSolidRect(rcInner.left, rcInner.top, rcInner.Width(), rcInner.Height() / 2, RGB(255, 255, 255));
    COLORREF clrOutline = TableColor(COLOR_3DSHADOW);
    HorizontalLine(pDC, rcBox.left + 1, rcBox.top, rcBox.right - 1, clrOutline);
    HorizontalLine(pDC, rcBox.left + 1, rcBox.bottom - 1, rcBox.right - 1, clrOutline);
    VerticalLine(pDC, rcBox.left, rcBox.top + 1, rcBox.bottom - 1, clrOutline);
    VerticalLine(pDC, rcBox.right - 1, rcBox.top + 1, rcBox.bottom - 1, clrOutline);
    int xCenter = rcBox.left + 4;
    pDC->FillSolidRect(xCenter - 2, nMiddle, 5, 1, RGB(0, 0, 0));
    if (!pItem->IsExpanded())
        pDC->FillSolidRect(xCenter, nMiddle - 2, 1, 5, RGB(0, 0, 0));
}
