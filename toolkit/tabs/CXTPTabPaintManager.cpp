/*
 * Shared painting and layout engine for tab managers, holding one appearance set, one colour set,
 * four fonts and layout options. Setters replace a set or option and call NotifyClients, which
 * refreshes each registered manager. Layout runs from LayoutTabStrip through the appearance set
 * into LayoutItems or LayoutMultiRow, which measure items with DrawItemContent(bDraw FALSE), place
 * navigate buttons through GetVisibleHeaderRect, correct the scroll offset and write each item's
 * rectangle and row. Painting runs from DrawControlFrame, which draws the frame and background,
 * then each row through DrawRowItems with the selected item last, then the strip's buttons. Item
 * content is drawn through DrawItemContent(bDraw TRUE) and the horizontal or vertical caption
 * helpers.
 */
#include "CXTPTabPaintManager.h"

#include "CXTPDrawKit.h"
#include "CXTPFontGuard.h"
#include "CXTPOSVersionInfo.h"
#include "CXTPTabAppearanceSet.h"
#include "CXTPTabColorSet.h"
#include "CXTPTabManager.h"
#include "XTPTabLayout.h"

#include <algorithm>

namespace {

// Item colours at or above this value are tint indexes rather than RGB colours. An item stores
// kFirstTint + n.
const COLORREF kFirstTint = 0x1000000;
const COLORREF kTintColors[8] = {0xE4A88A, 0x75DBFF, 0x9FCDBD, 0x9F9EF0, 0xE1A6BA, 0xB4BF9A, 0x83B6F7, 0xC0ABD8};

// Top and bottom strips run horizontally. Every other position value counts as vertical.
BOOL IsHorizontal(int nPosition)
{
    return nPosition == xtpTabPositionTop || nPosition == xtpTabPositionBottom;
}

// The start and the length of a rectangle along the strip.
int StartAlong(const CRect& rc, int nPosition)
{
    return IsHorizontal(nPosition) ? rc.left : rc.top;
}

int LengthAlong(const CRect& rc, int nPosition)
{
    return IsHorizontal(nPosition) ? rc.Width() : rc.Height();
}

CXTPTabColorSet* CreateColorSet(int nColorStyle)
{
    // Each style yields a set, and an unknown style falls back to the Style1 colours.
    switch (nColorStyle)
    {
    case xtpTabColorDefault:
        return new CXTPTabColorSetDefault();
    case xtpTabColorXPScheme:
        return new CXTPTabColorSetXPScheme();
    case xtpTabColorVisualStyles:
        return new CXTPTabColorSetVisualStyles();
    case xtpTabColorStyle16:
        return new CXTPTabColorSetStyle16();
    case xtpTabColorOffice2007:
        return new CXTPTabColorSetOffice2007();
    default:
        return new CXTPTabColorSetStyle1();
    }
}

BOOL GetIconTitleFont(LOGFONTA* pLogFont)
{
    return ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(LOGFONTA), pLogFont, 0);
}

} // namespace

CXTPTabPaintManager::CXTPTabPaintManager()
{
    // The appearance set is installed first because the default colour style is read from it.
    InstallAppearanceSet(XTPCreateTabAppearanceSet(xtpTabAppearance3D));
    SetColor(m_pAppearanceSet->GetDefaultColorStyle());
    // The clients list is empty in a fresh paint manager, so this notify reaches no manager.
    NotifyClients();
    LOGFONTA lf = {};
    if (m_bUseSystemFont && GetIconTitleFont(&lf))
        SetFontIndirect(&lf, TRUE);
    // Both sets are refreshed again once the fonts have been made.
    m_pColorSet->RefreshMetrics();
    m_pAppearanceSet->RefreshMetrics();
}

CXTPTabPaintManager::~CXTPTabPaintManager() = default;

void CXTPTabPaintManager::InstallAppearanceSet(CXTPTabAppearanceSet* pAppearanceSet)
{
    // The paint manager takes ownership, and the previous set is deleted here.
    m_pAppearanceSet.reset(pAppearanceSet);
    // The back-pointer is in place before RefreshMetrics runs.
    pAppearanceSet->SetPaintManager(this);
    pAppearanceSet->RefreshMetrics();
}

void CXTPTabPaintManager::InstallColorSet(CXTPTabColorSet* pColorSet)
{
    m_pColorSet.reset(pColorSet);
    pColorSet->SetPaintManager(this);
    pColorSet->RefreshMetrics();
}

CXTPTabAppearanceSet* CXTPTabPaintManager::SetAppearance(int nAppearance)
{
    m_nAppearance = nAppearance;
    // If the id yields no set, the previous set stays, though m_nAppearance already holds the new
    // id.
    if (CXTPTabAppearanceSet* pSet = XTPCreateTabAppearanceSet(nAppearance))
    {
        InstallAppearanceSet(pSet);
        // Installing an appearance resets the colour style to its default. A custom colour must
        // therefore be set after the appearance.
        SetColor(pSet->GetDefaultColorStyle());
    }
    NotifyClients();
    return m_pAppearanceSet.get();
}

CXTPTabAppearanceSet* CXTPTabPaintManager::SetAppearanceSet(CXTPTabAppearanceSet* pAppearanceSet)
{
    // A null set changes nothing but still refreshes the clients.
    if (pAppearanceSet)
    {
        InstallAppearanceSet(pAppearanceSet);
        SetColor(pAppearanceSet->GetDefaultColorStyle());
    }
    NotifyClients();
    return m_pAppearanceSet.get();
}

CXTPTabColorSet* CXTPTabPaintManager::SetColor(int nColorStyle)
{
    m_nColorStyle = nColorStyle;
    if (CXTPTabColorSet* pSet = CreateColorSet(nColorStyle))
        InstallColorSet(pSet);
    NotifyClients();
    return m_pColorSet.get();
}

CXTPTabColorSet* CXTPTabPaintManager::SetColorSet(CXTPTabColorSet* pColorSet)
{
    if (pColorSet)
        InstallColorSet(pColorSet);
    NotifyClients();
    return m_pColorSet.get();
}

void CXTPTabPaintManager::SetPosition(int nPosition)
{
    m_nPosition = nPosition;
    NotifyClients();
}

void CXTPTabPaintManager::SetLayout(int nLayout)
{
    m_nLayout = nLayout;
    NotifyClients();
}

void CXTPTabPaintManager::NotifyClients()
{
    for (CXTPTabManager* pManager : m_arrClients)
        pManager->Refresh();
}

void CXTPTabPaintManager::RefreshMetrics()
{
    LOGFONTA lf = {};
    if (m_bUseSystemFont && GetIconTitleFont(&lf))
        SetFontIndirect(&lf, TRUE);
    m_pColorSet->RefreshMetrics();
    m_pAppearanceSet->RefreshMetrics();
}

void CXTPTabPaintManager::SetFontIndirect(const LOGFONTA* pLogFont, BOOL bUseSystemFont)
{
    m_bUseSystemFont = bUseSystemFont;
    if (!pLogFont)
        return;
    LOGFONTA lf = *pLogFont;
    if (m_bClearTypeText && GetOSVersionInfo()->IsWinXPOrLater())
        lf.lfQuality = 5;
    // All four fonts are rebuilt together so they stay matched to one LOGFONT.
    m_fontNormal.DeleteObject();
    m_fontBold.DeleteObject();
    m_fontVertical.DeleteObject();
    m_fontVerticalBold.DeleteObject();

    // The normal font becomes bold too when m_bBoldNormal is set. The bold font is always bold.
    lf.lfWeight = m_bBoldNormal ? FW_BOLD : FW_NORMAL;
    m_fontNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&lf);

    // The vertical fonts use a face chosen by ChooseDefaultFontFace instead of the caller's face.
    CopyStringToBuffer(lf.lfFaceName, LF_FACESIZE, ChooseDefaultFontFace(FALSE));
    lf.lfOrientation = 900;
    // Escapement is in tenths of a degree, so 2700 turns the text to run downwards.
    lf.lfEscapement = 2700;
    // Small negative heights grow to -11. A height of -8 becomes -11, while -12 and positive
    // heights are unchanged.
    if (lf.lfHeight < 0 && lf.lfHeight > -11)
        lf.lfHeight = -11;
    lf.lfWeight = m_bBoldNormal ? FW_BOLD : FW_NORMAL;
    m_fontVertical.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontVerticalBold.CreateFontIndirect(&lf);
}

BOOL CXTPTabPaintManager::IsLunaColorsDisabled() const
{
    return m_bDisableLunaColors || GetColorTable()->IsXPSchemeDisabled();
}

COLORREF CXTPTabPaintManager::GetTintColor(COLORREF clrTint) const
{
    // The low three bits pick the table entry, so any index wraps into the eight entries.
    // 0x1000009 picks entry 1.
    return kTintColors[(clrTint - kFirstTint) & 7];
}

COLORREF CXTPTabPaintManager::NextTintColorValue()
{
    // Successive calls cycle through the eight tints. The ninth returns kFirstTint again.
    const COLORREF clr = kFirstTint + static_cast<COLORREF>(m_nNextTintIndex % 8);
    m_nNextTintIndex++;
    return clr;
}

CFont* CXTPTabPaintManager::GetFont(BOOL bBold, BOOL bVertical)
{
    if (bVertical)
        return bBold ? &m_fontVerticalBold : &m_fontVertical;
    return bBold ? &m_fontBold : &m_fontNormal;
}

CFont* CXTPTabPaintManager::GetItemFont(const CXTPTabManagerItem* pItem, BOOL bVertical)
{
    const CXTPTabManager* pManager = pItem->GetTabManager();
    // Bold is used only for the selected item of an active manager, and only with m_bBoldSelected.
    const BOOL bBold = m_bBoldSelected && pManager && pManager->GetSelectedItem() == pItem && pManager->IsActive();
    return GetFont(bBold, bVertical);
}

void CXTPTabPaintManager::InflateRectByPosition(CRect* pRect, int nLeft, int nTop, int nRight, int nBottom,
                                                int nPosition) const
{
    XTPInflateRectByPosition(*pRect, nLeft, nTop, nRight, nBottom, nPosition);
}

void CXTPTabPaintManager::DeflateRectByPosition(CRect* pRect, int nLeft, int nTop, int nRight, int nBottom,
                                                int nPosition) const
{
    XTPDeflateRectByPosition(*pRect, nLeft, nTop, nRight, nBottom, nPosition);
}

void CXTPTabPaintManager::PaintTabStrip(CXTPTabManager* pManager, CDC* pDC, CRect rcControl)
{
    m_pAppearanceSet->DrawTabControl(pManager, pDC, rcControl);
}

void CXTPTabPaintManager::AdjustClientArea(CXTPTabManager* pManager, CRect* pRect)
{
    // The static frame takes 2, 1, 2 and 2 pixels, oriented by strip position. The same inset is
    // used in LayoutItems and, as 1,1,1,1 then 1,0,1,1, in DrawControlFrame.
    if (pManager->IsDrawStaticFrame())
        DeflateRectByPosition(pRect, 2, 1, 2, 2, pManager->GetPosition());
    // An empty manager keeps the whole client area, with no room taken for a header.
    if (pManager->GetItemCount() > 0)
        m_pAppearanceSet->AdjustClientRect(pManager, *pRect);
}

void CXTPTabPaintManager::LayoutTabStrip(CXTPTabManager* pManager, CDC* pDC, CRect rcControl)
{
    // The rectangles are reset to one row, with every item on row 0, before the appearance set
    // lays out. A strip that left multi-row layout therefore starts from a clean row table.
    pManager->SetHeaderRect(CRect());
    pManager->SetControlRect(rcControl);
    pManager->SetClientRect(rcControl);
    pManager->GetRowTable().SetRowCount(1);
    for (CXTPTabManagerItem* pItem : pManager->GetItems())
        pItem->SetRow(0);
    m_pAppearanceSet->RepositionTabControl(pManager, pDC, rcControl);
    CRect rcClient = pManager->GetClientRect();
    // The client rectangle written during layout is narrowed afterwards by the frame and the
    // appearance set.
    AdjustClientArea(pManager, &rcClient);
    pManager->SetClientRect(rcClient);
}

CRect CXTPTabPaintManager::GetVisibleHeaderRect(CXTPTabManager* pManager, CRect rcControl)
{
    CRect rc = m_pAppearanceSet->GetHeaderRect(rcControl, pManager);
    // The far end loses one pixel before the buttons take their room.
    if (pManager->IsHorizontalPosition())
        rc.right -= 1;
    else
        rc.bottom -= 1;
    const auto& buttons = pManager->GetNavigateButtons();
    // Buttons are placed in reverse order, each taking room from the far end. The last button ends
    // at the far edge, and the array reads start to end on screen.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        (*it)->Reposition(rc);
    return rc;
}

void CXTPTabPaintManager::LayoutItems(CXTPTabManager* pManager, CDC* pDC, CRect rcControl)
{
    const int nPosition = pManager->GetPosition();
    CRect rc = rcControl;
    if (pManager->IsDrawStaticFrame())
        DeflateRectByPosition(&rc, 2, 1, 2, 2, nPosition);
    DeflateRectByPosition(&rc, m_rcControlMargin, nPosition);

    // Multi-row layout measures and places items itself, so it leaves before the single-row pass.
    if (m_nLayout == xtpTabLayoutMultiRow)
    {
        LayoutMultiRow(pManager, pDC, rc);
        return;
    }
    for (CXTPTabManagerItem* pItem : pManager->GetItems())
    {
        // A hidden item gets length 0, so it takes no room and is skipped when painted.
        const int nLength = pItem->IsVisible() ? m_pAppearanceSet->GetItemLength(pDC, pItem) : 0;
        pItem->SetContentLength(nLength);
        // Only single-row layout adds m_nExtraItemLength. CalcRowCount stores plain content
        // lengths.
        pItem->SetLength(pItem->IsVisible() ? nLength + m_nExtraItemLength : 0);
    }
    // The header is set before the empty check, so an empty strip still has a header.
    pManager->SetHeaderRect(m_pAppearanceSet->GetHeaderRect(rc, pManager));
    if (pManager->GetItemCount() == 0)
        return;

    const CRect rcMargin = m_pAppearanceSet->GetHeaderMargin();
    if (m_nLayout == xtpTabLayoutCompressed)
    {
        // The available length is the strip minus its margins and the room of buttons that reserve
        // it. Compression then fits the item lengths into that.
        int nAvailable = LengthAlong(rc, nPosition) - rcMargin.left - rcMargin.right;
        const auto& buttons = pManager->GetNavigateButtons();
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
            (*it)->AdjustLength(nAvailable);
        CompressItems(pManager, nAvailable);
    }
    CRect rcHeader = GetVisibleHeaderRect(pManager, rc);
    const int nAvailable = LengthAlong(rcHeader, nPosition) - rcMargin.left - rcMargin.right;
    // XTPCorrectScrollOffset brings the stored offset back to a value valid for the current
    // lengths and room.
    const int nOffset = XTPCorrectScrollOffset(pManager->GetScrollOffset(), pManager->GetItemsLength(), nAvailable);
    if (nOffset != pManager->GetScrollOffset())
    {
        // Set without a new layout: this is the layout.
        pManager->m_nScrollOffset = nOffset;
        // The scroll buttons' visibility and enabled state depend on the offset, so the header and
        // buttons are placed again with the corrected value.
        rcHeader = GetVisibleHeaderRect(pManager, rc);
    }
    pManager->SetHeaderRect(rcHeader);
    PlaceItems(pManager, rc);
}

void CXTPTabPaintManager::PlaceItems(CXTPTabManager* pManager, const CRect& rc)
{
    const int nPosition = pManager->GetPosition();
    const CRect rcMargin = m_pAppearanceSet->GetHeaderMargin();
    const CRect rcHeader = pManager->GetHeaderRect();
    const int nHeight = m_pAppearanceSet->GetItemHeight(pManager);
    // Items start at the header start plus the scroll offset and the start margin. With
    // header.left 10, offset -40 and margin 4, the first item begins at -26, partly outside the
    // header.
    int nPos = StartAlong(rcHeader, nPosition) + pManager->GetScrollOffset() + rcMargin.left;

    for (CXTPTabManagerItem* pItem : pManager->GetItems())
    {
        const int nLength = pItem->GetLength();
        CRect rcItem;
        // In rotated layout items take the fixed item height along the strip and their measured
        // length across it. They are anchored to the header edge through margin.bottom.
        if (m_nLayout == xtpTabLayoutRotated)
        {
            // Hidden rotated items get 0 along the strip. In the other layouts their length is
            // already 0.
            const int nAlong = pItem->IsVisible() ? nHeight : 0;
            switch (nPosition)
            {
            case xtpTabPositionLeft:
                rcItem.SetRect(rcHeader.right - rcMargin.bottom - nLength, nPos, rcHeader.right - rcMargin.bottom,
                               nPos + nAlong);
                break;
            case xtpTabPositionBottom:
                rcItem.SetRect(nPos, rcHeader.top + rcMargin.bottom, nPos + nAlong,
                               rcHeader.top + rcMargin.bottom + nLength);
                break;
            case xtpTabPositionRight:
                rcItem.SetRect(rcHeader.left + rcMargin.bottom, nPos, rcHeader.left + rcMargin.bottom + nLength,
                               nPos + nAlong);
                break;
            // The default case covers the top strip and any other position value.
            default:
                rcItem.SetRect(nPos, rcHeader.bottom - rcMargin.bottom - nLength, nPos + nAlong,
                               rcHeader.bottom - rcMargin.bottom);
                break;
            }
            nPos += nAlong;
        }
        else
        {
            // In the other layouts the across extent is the item height, anchored to the control
            // rectangle's edge through margin.top.
            switch (nPosition)
            {
            case xtpTabPositionLeft:
                rcItem.SetRect(rc.left + rcMargin.top, nPos, rc.left + rcMargin.top + nHeight, nPos + nLength);
                break;
            case xtpTabPositionBottom:
                rcItem.SetRect(nPos, rc.bottom - rcMargin.top - nHeight, nPos + nLength, rc.bottom - rcMargin.top);
                break;
            case xtpTabPositionRight:
                rcItem.SetRect(rc.right - rcMargin.top - nHeight, nPos, rc.right - rcMargin.top, nPos + nLength);
                break;
            default:
                rcItem.SetRect(nPos, rc.top + rcMargin.top, nPos + nLength, rc.top + rcMargin.top + nHeight);
                break;
            }
            nPos += nLength;
        }
        pItem->SetRect(rcItem);
    }
}

void CXTPTabPaintManager::CompressItems(CXTPTabManager* pManager, int nAvailable)
{
    std::vector<int> lengths;
    lengths.reserve(pManager->GetItems().size());
    for (CXTPTabManagerItem* pItem : pManager->GetItems())
        lengths.push_back(pItem->GetLength());
    // Lengths are compressed as a plain list and written back in the same order as the items.
    XTPCompressItems(lengths, nAvailable);
    for (size_t i = 0; i < lengths.size(); i++)
        pManager->GetItems()[i]->SetLength(lengths[i]);
}

void CXTPTabPaintManager::LayoutMultiRow(CXTPTabManager* pManager, CDC* pDC, CRect rc)
{
    const int nPosition = pManager->GetPosition();
    // The header is placed first only to learn the width available for rows.
    pManager->SetHeaderRect(GetVisibleHeaderRect(pManager, rc));
    // Multi-row strips never scroll, so the offset is forced to 0 directly.
    pManager->m_nScrollOffset = 0;
    if (pManager->GetItemCount() == 0)
        return;

    const CRect rcMargin = m_pAppearanceSet->GetHeaderMargin();
    const int nHeight = m_pAppearanceSet->GetItemHeight(pManager);
    const int nGap = m_pAppearanceSet->m_nRowGap;
    const int nWidth = LengthAlong(pManager->GetHeaderRect(), nPosition) - rcMargin.left - rcMargin.right;
    CalcRowCount(pManager, pDC, nWidth);

    CXTPTabRowTable& rows = pManager->GetRowTable();
    const int nRows = rows.GetRowCount();
    const int nStart = StartAlong(pManager->GetHeaderRect(), nPosition) + rcMargin.left;
    // The across position of row 0 and the step to the next row outwards.
    int nAcross = 0;
    int nStep = 0;
    switch (nPosition)
    {
    case xtpTabPositionLeft:
        // Row 0 lies innermost, next to the client area, and later rows step outwards. For a top
        // strip with 3 rows, height 20, gap 2, rc.top 0 and margin.top 2, rows 0 to 2 start at 46,
        // 24 and 2.
        nAcross = rc.left + (nRows - 1) * (nHeight + nGap) + rcMargin.top;
        nStep = -(nHeight + nGap);
        break;
    case xtpTabPositionBottom:
        // For a bottom strip with rc.bottom 100 and the same values, rows 0 to 2 start at 34, 56
        // and 78. Row 2 ends at 98, which is rc.bottom minus margin.top.
        nAcross = rc.bottom - (nRows - 1) * nGap - nRows * nHeight - rcMargin.top;
        nStep = nHeight + nGap;
        break;
    case xtpTabPositionRight:
        nAcross = rc.right - (nRows - 1) * nGap - nRows * nHeight - rcMargin.top;
        nStep = nHeight + nGap;
        break;
    default:
        nAcross = rc.top + (nRows - 1) * (nHeight + nGap) + rcMargin.top;
        nStep = -(nHeight + nGap);
        break;
    }
    const auto& items = pManager->GetItems();
    for (int nRow = 0; nRow < nRows; nRow++, nAcross += nStep)
    {
        const XTPTabRowRange range = rows[nRow];
        std::vector<int> lengths;
        for (int i = range.first; i <= range.second; i++)
            lengths.push_back(items[static_cast<size_t>(i)]->GetLength());
        // Rows are stretched only when there are at least two. A single row keeps its natural
        // lengths.
        if (m_bJustifyRows && nRows >= 2 && !lengths.empty())
            XTPJustifyRow(lengths, nWidth);
        int nPos = nStart;
        for (int i = range.first; i <= range.second; i++)
        {
            CXTPTabManagerItem* pItem = items[static_cast<size_t>(i)];
            const int nLength = lengths[static_cast<size_t>(i - range.first)];
            // The justified length is stored back, so later drawing centres the content in the
            // extra room.
            pItem->SetLength(nLength);
            if (IsHorizontal(nPosition))
                pItem->SetRect(CRect(nPos, nAcross, nPos + nLength, nAcross + nHeight));
            else
                pItem->SetRect(CRect(nAcross, nPos, nAcross + nHeight, nPos + nLength));
            pItem->SetRow(nRow);
            nPos += nLength;
        }
    }
    // The header is placed again now that the row table holds the final row count and ranges.
    pManager->SetHeaderRect(GetVisibleHeaderRect(pManager, rc));
}

void CXTPTabPaintManager::CalcRowCount(CXTPTabManager* pManager, CDC* pDC, int nWidth)
{
    std::vector<int> lengths;
    for (CXTPTabManagerItem* pItem : pManager->GetItems())
    {
        const int nLength = pItem->IsVisible() ? m_pAppearanceSet->GetItemLength(pDC, pItem) : 0;
        pItem->SetContentLength(nLength);
        pItem->SetLength(nLength);
        lengths.push_back(nLength);
    }
    const int nRows = XTPCountRows(lengths, nWidth);
    CXTPTabRowTable& rows = pManager->GetRowTable();
    rows.SetRowCount(nRows);
    // With one row or none, the ranges are left as SetRowCount made them.
    if (nRows <= 1)
        return;
    const std::vector<XTPTabRowRange> ranges = XTPFitRows(lengths, nWidth, nRows, m_bJustifyRows != FALSE);
    for (int nRow = 0; nRow < nRows; nRow++)
        rows[nRow] = ranges[static_cast<size_t>(nRow)];
    // By default the row holding the selection is swapped into row 0, the row LayoutMultiRow
    // places next to the client area. A selection of -1 matches no row.
    if (m_bKeepRowOrder)
        return;
    const int nSelected = pManager->GetCurSel();
    for (int nRow = 1; nRow < nRows; nRow++)
    {
        if (nSelected >= rows[nRow].first && nSelected <= rows[nRow].second)
        {
            std::swap(rows[0], rows[nRow]);
            break;
        }
    }
}

void CXTPTabPaintManager::EnsureItemVisible(CXTPTabManager* pManager, CXTPTabManagerItem* pItem)
{
    const CRect rcHeader = pManager->GetHeaderRect();
    const CRect rcItem = pItem->GetRect();
    // Nothing scrolls while the header or item has no area yet, or in compressed layout, which
    // already fits every item.
    if (rcHeader.IsRectEmpty() || rcItem.IsRectEmpty() || m_nLayout == xtpTabLayoutCompressed)
        return;
    const CRect rcMargin = m_pAppearanceSet->GetHeaderMargin();
    int nOffset = pManager->GetScrollOffset();
    // A vertical strip uses the same rule on top and bottom, with the start margin in both cases.
    if (pManager->IsHorizontalPosition())
        nOffset = XTPOffsetToShowItem(nOffset, rcHeader.left, rcHeader.right, rcItem.left, rcItem.right,
                                      rcMargin.left);
    else
        nOffset = XTPOffsetToShowItem(nOffset, rcHeader.top, rcHeader.bottom, rcItem.top, rcItem.bottom,
                                      rcMargin.left);
    pManager->SetScrollOffset(nOffset);
}

void CXTPTabPaintManager::DrawNavigateButton(CDC* pDC, CXTPTabNavigateButton* pButton, CRect rc)
{
    m_pColorSet->DrawNavigateButtonFrame(pDC, pButton, rc);
    const COLORREF clrText = pDC->GetTextColor();
    CXTPPenGuard pen(pDC->GetSafeHdc(), clrText);
    CBrush brush;
    HGDIOBJ hBrush = ::GetStockObject(NULL_BRUSH);
    // A disabled button gets a null brush, so its glyph is outlined only. An enabled one is filled
    // in the text colour.
    if (pButton->IsEnabled())
    {
        brush.CreateSolidBrush(clrText);
        hBrush = brush.GetSafeHandle();
    }
    HGDIOBJ hOldBrush = ::SelectObject(pDC->GetSafeHdc(), hBrush);
    // The glyph is drawn with the frame's text colour as both pen and brush.
    pButton->DrawEntry(pDC, rc);
    ::SelectObject(pDC->GetSafeHdc(), hOldBrush);
}

void CXTPTabPaintManager::DrawFocusRect(CDC* pDC, CXTPTabManagerItem*, CRect rc)
{
    if (!m_bShowFocusRect)
        return;
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkColor(RGB(0xFF, 0xFF, 0xFF));
    // The focus rectangle sits 3 pixels inside the item.
    rc.DeflateRect(3, 3);
    ::DrawFocusRect(pDC->GetSafeHdc(), &rc);
}

void CXTPTabPaintManager::DrawControlFrame(CXTPTabManager* pManager, CDC* pDC, CRect rc)
{
    const int nPosition = pManager->GetPosition();
    if (pManager->IsDrawStaticFrame())
    {
        // The outer ring is drawn in the border colour and the next ring in the face colour. The
        // content area then loses one more pixel on three sides.
        const CRect rcOuter = rc;
        DeflateRectByPosition(&rc, 1, 1, 1, 1, nPosition);
        const CRect rcInner = rc;
        DeflateRectByPosition(&rc, 1, 0, 1, 1, nPosition);
        ::FrameRect(pDC->GetSafeHdc(), &rcOuter, CBrush(m_pColorSet->m_clrFrameBorder));
        ::FrameRect(pDC->GetSafeHdc(), &rcInner, CBrush(m_pColorSet->m_clrControlFace));
    }
    if (m_bFillBackground)
        pDC->FillSolidRect(rc, m_pColorSet->m_clrControlFace);
    DeflateRectByPosition(&rc, m_rcControlMargin, nPosition);
    pDC->SetBkMode(TRANSPARENT);
    if (m_bFillBackground)
        m_pAppearanceSet->FillHeader(pManager, pDC, rc);

    CRect rcPaint;
    pDC->GetClipBox(&rcPaint);
    // With header clipping, items are painted only inside the header. An empty intersection skips
    // item painting entirely.
    if (m_bClipToHeader)
        rcPaint.IntersectRect(&rcPaint, pManager->GetHeaderRect());
    if (!rcPaint.IsRectEmpty())
    {
        // The saved DC state undoes the clip before the navigate buttons are drawn, so the buttons
        // are not clipped to the header.
        const int nSaved = ::SaveDC(pDC->GetSafeHdc());
        if (m_bClipToHeader)
        {
            pDC->IntersectClipRect(rcPaint);
            m_pColorSet->ExcludeClientCorners(pDC, rc, pManager);
        }
        // Rows are painted from the outermost inwards, so row 0, next to the client area, is
        // painted last and lies on top.
        for (int nRow = pManager->GetRowTable().GetRowCount() - 1; nRow >= 0; nRow--)
            DrawRowItems(pManager, pDC, rcPaint, nRow);
        ::RestoreDC(pDC->GetSafeHdc(), nSaved);
    }
    const auto& buttons = pManager->GetNavigateButtons();
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        (*it)->Draw(pDC);
}

void CXTPTabPaintManager::DrawRowItems(CXTPTabManager* pManager, CDC* pDC, const CRect& rcClip, int nRow)
{
    const CXTPTabRowTable& rows = pManager->GetRowTable();
    if (nRow < 0 || nRow >= rows.GetRowCount())
        return;
    const int nCount = pManager->GetItemCount();
    const int nFirst = rows[nRow].first;
    // The row's end is clamped to the last item in case the row table runs past the item count.
    const int nLast = std::min(rows[nRow].second, nCount - 1);
    CXTPTabManagerItem* pSelected = pManager->GetSelectedItem();
    auto paint = [&](CXTPTabManagerItem* pItem) {
        CRect rcDraw = m_pAppearanceSet->GetItemDrawRect(pItem);
        CRect rcMeet;
        if (pItem->IsVisible() && rcMeet.IntersectRect(&rcDraw, &rcClip))
            m_pAppearanceSet->DrawItem(pDC, pItem);
    };
    // The paint loops stop at the first index that falls outside the row.
    auto inRow = [&](int i) { return i >= 0 && i < nCount && pManager->GetItem(i)->GetRow() == nRow; };
    const int nSelected = pSelected ? pSelected->GetIndex() : -1;
    const BOOL bSelectedHere = nSelected >= nFirst && nSelected <= nLast && inRow(nSelected);

    // In this mode, items before the selection are painted start to end and those after it end to
    // start, so each overlaps toward the selection. With items 0 to 4 and item 2 selected, the
    // order is 0, 1, 4, 3, 2.
    if (m_pAppearanceSet->m_bDrawTowardSelected && bSelectedHere)
    {
        for (int i = nFirst; i < nSelected && inRow(i); i++)
            paint(pManager->GetItem(i));
        for (int i = nLast; i > nSelected && inRow(i); i--)
            paint(pManager->GetItem(i));
    }
    else
    {
        // Otherwise items are painted from the row's end to its start, and the selected item is
        // skipped here.
        for (int i = nLast; i >= nFirst && inRow(i); i--)
        {
            if (pManager->GetItem(i) != pSelected)
                paint(pManager->GetItem(i));
        }
    }
    // The selected item is painted last, over its neighbours, but only when it lies in this row.
    if (bSelectedHere)
        paint(pSelected);
}

int CXTPTabPaintManager::MeasureCaption(CDC* pDC, const CString& strCaption) const
{
    CRect rc(0, 0, 0, 0);
    // DT_CALCRECT only measures, filling rc with the single-line extent without drawing.
    const UINT nFormat = DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE | (m_bNoPrefix ? DT_NOPREFIX : 0);
    ::DrawTextA(pDC->GetSafeHdc(), strCaption, strCaption.GetLength(), &rc, nFormat);
    return rc.Width();
}

int CXTPTabPaintManager::GetWidestCaption(CXTPTabManager* pManager, CDC* pDC, BOOL bVertical)
{
    // Every caption is measured in the bold font whenever the manager is active, so the widest
    // length is not understated.
    const BOOL bBold = m_bBoldSelected && pManager->IsActive();
    CXTPFontGuard font(pDC, GetFont(bBold, bVertical));
    int nWidest = 0;
    for (CXTPTabManagerItem* pItem : pManager->GetItems())
        nWidest = std::max(nWidest, MeasureCaption(pDC, pItem->GetCaption()));
    return nWidest;
}

int CXTPTabPaintManager::GetItemButtonsLength(CXTPTabManagerItem* pItem, BOOL bVertical) const
{
    int nLength = 0;
    for (CXTPTabNavigateButton* pButton : pItem->GetButtons())
    {
        // Only ButtonAlways buttons, and ButtonAutomatic buttons on the selected item, count.
        if (pButton->GetMode() == ButtonAlways || (pButton->GetMode() == ButtonAutomatic && pItem->IsSelected()))
            nLength += bVertical ? pButton->GetSize().cy : pButton->GetSize().cx;
    }
    // Three pixels of padding are added when any button shows. Two 14-pixel buttons give 31.
    return nLength > 0 ? nLength + 3 : 0;
}

int CXTPTabPaintManager::DrawItemContent(CDC* pDC, CXTPTabManagerItem* pItem, CRect rcItem, BOOL bDraw)
{
    CXTPTabManager* pManager = pItem->GetTabManager();
    const int nPosition = pManager->GetPosition();
    const BOOL bVertical = !IsHorizontal(nPosition) || m_nLayout == xtpTabLayoutRotated;
    CXTPFontGuard font(pDC, GetItemFont(pItem, bVertical));
    CSize szIcon = m_szIcon;
    // This call with FALSE only asks whether the item has an icon. Drawing the icon happens in the
    // caption helpers.
    const BOOL bHasIcon = pManager->DrawIcon(pDC, CPoint(0, 0), pItem, FALSE, szIcon);
    // In selected-caption layout, only the selected item shows its caption and buttons.
    const BOOL bShowCaption = m_nLayout != xtpTabLayoutSelectedCaption || pItem->IsSelected();
    const int nButtons = bShowCaption ? GetItemButtonsLength(pItem, bVertical) : 0;
    const int nIconLength = bVertical ? szIcon.cy : szIcon.cx;
    const CRect& bm = m_rcButtonMargin;
    const CRect& ci = m_rcCaptionIndent;

    // With bDraw FALSE, the item's length is measured and returned. With TRUE, the item is drawn
    // and 0 is returned.
    if (!bDraw)
    {
        int nLength = 0;
        if (m_nLayout == xtpTabLayoutFixed)
            nLength = m_nFixedItemLength + bm.left + bm.right;
        else if (m_nLayout == xtpTabLayoutSelectedCaption && !bShowCaption)
            nLength = bm.left + bm.right + nIconLength + 8;
        else if (m_nLayout == xtpTabLayoutSelectedCaption)
            nLength = ci.left + ci.right + bm.left + bm.right + (bHasIcon ? nIconLength : 0) +
                      GetWidestCaption(pManager, pDC, bVertical) + nButtons;
        else
            nLength = ci.left + ci.right + bm.left + bm.right + (bHasIcon ? nIconLength : 0) +
                      MeasureCaption(pDC, pItem->GetCaption()) + nButtons;
        // The maximum is applied last, so it wins when the minimum exceeds it. A minimum of 40
        // with a maximum of 30 gives 30.
        if (m_nMinItemLength > 0)
            nLength = std::max(nLength, m_nMinItemLength);
        if (m_nMaxItemLength > 0)
            nLength = std::min(nLength, m_nMaxItemLength);
        return nLength;
    }

    m_pColorSet->SetItemTextColor(pDC, pItem);
    CRect rc = rcItem;
    if (nButtons > 0)
    {
        (bVertical ? rc.bottom : rc.right) -= 3;
        const auto& buttons = pItem->GetButtons();
        // Buttons are placed from the far end in reverse order, like the strip's buttons, each
        // taking room from rc. This lays them out after a 3-pixel gap.
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        {
            CXTPTabNavigateButton* pButton = *it;
            if (!(pButton->GetMode() == ButtonAlways || (pButton->GetMode() == ButtonAutomatic && pItem->IsSelected())))
                continue;
            const CSize sz = pButton->GetSize();
            if (bVertical)
            {
                const int xc = (rc.left + rc.right) / 2;
                pButton->SetRect(CRect(xc - sz.cx / 2, rc.bottom - sz.cy, xc - sz.cx / 2 + sz.cx, rc.bottom));
                rc.bottom -= sz.cy;
            }
            else
            {
                const int yc = (rc.top + rc.bottom) / 2;
                pButton->SetRect(CRect(rc.right - sz.cx, yc - sz.cy / 2, rc.right, yc - sz.cy / 2 + sz.cy));
                rc.right -= sz.cx;
            }
            pButton->Draw(pDC);
        }
        // The item text colour is set again so the caption is not drawn in whatever colour the
        // button drawing left in the DC.
        m_pColorSet->SetItemTextColor(pDC, pItem);
    }
    // The focus rectangle covers the space left after the buttons, before any centring.
    const CRect rcFocus = rc;
    if (pItem->GetLength() > pItem->GetContentLength())
    {
        // Extra room from compression or justification is split evenly. A length of 100 with
        // content of 80 insets each end by 10.
        const int nHalf = (pItem->GetLength() - pItem->GetContentLength()) / 2;
        if (bVertical)
            rc.DeflateRect(0, nHalf);
        else
            rc.DeflateRect(nHalf, 0);
    }
    if (bVertical)
        DrawCaptionVertical(pDC, pItem, rc, bHasIcon, szIcon);
    else
        DrawCaptionHorizontal(pDC, pItem, rc, bHasIcon, szIcon);
    if (pManager->GetSelectedItem() == pItem && pManager->HasFocus())
        DrawFocusRect(pDC, pItem, rcFocus);
    return 0;
}

void CXTPTabPaintManager::DrawCaptionHorizontal(CDC* pDC, CXTPTabManagerItem* pItem, CRect rc, BOOL bHasIcon,
                                                CSize szIcon)
{
    CXTPTabManager* pManager = pItem->GetTabManager();
    const CRect& bm = m_rcButtonMargin;
    const CRect& ci = m_rcCaptionIndent;
    rc.left += bm.left + ci.left;
    // A bottom strip swaps the top and bottom button margins, mirroring the tab.
    if (pManager->GetPosition() == xtpTabPositionBottom)
    {
        rc.top += bm.bottom;
        rc.bottom -= bm.top;
    }
    else
    {
        rc.top += bm.top;
        rc.bottom -= bm.bottom;
    }
    // The icon is drawn only when it is narrower than the space left.
    if (bHasIcon && szIcon.cx < rc.Width())
    {
        CPoint pt(rc.left - 1, rc.top + (rc.Height() - szIcon.cy) / 2);
        pManager->DrawIcon(pDC, pt, pItem, TRUE, szIcon);
        rc.left += szIcon.cx + 2;
    }
    if (rc.left >= rc.right)
        return;
    // The 2 pixels taken after the icon are given back at the end, and the end indent and margin
    // are removed.
    rc.right += (bHasIcon ? 2 : 0) - ci.right - bm.right;
    CString strCaption = pItem->GetCaption();
    // The middle-ellipsis path keeps the ampersands and honours only m_bNoPrefix.
    if (m_bMiddleEllipsis)
    {
        DrawTextMiddleEllipsis(pDC, strCaption, rc, m_nTextFormat | DT_SINGLELINE | (m_bNoPrefix ? DT_NOPREFIX : 0));
        return;
    }
    // With hidden prefixes the ampersands are stripped and DT_NOPREFIX is set, so none is drawn as
    // an underline.
    if (m_bHidePrefix)
        CXTPDrawKit::RemoveAmpersands(strCaption);
    const UINT nFormat = m_nTextFormat | DT_SINGLELINE | (m_bEndEllipsis ? DT_END_ELLIPSIS : 0) |
                         (m_bHidePrefix || m_bNoPrefix ? DT_NOPREFIX : 0);
    ::DrawTextA(pDC->GetSafeHdc(), strCaption, strCaption.GetLength(), &rc, nFormat);
}

void CXTPTabPaintManager::DrawCaptionVertical(CDC* pDC, CXTPTabManagerItem* pItem, CRect rc, BOOL bHasIcon,
                                              CSize szIcon)
{
    CXTPTabManager* pManager = pItem->GetTabManager();
    const BOOL bRight = pManager->GetPosition() == xtpTabPositionRight;
    const CRect& bm = m_rcButtonMargin;
    const CRect& ci = m_rcCaptionIndent;
    // Along a vertical caption, top plays the role of the horizontal left, and a right strip swaps
    // the across margins.
    rc.top += bm.left + ci.left;
    rc.left += bRight ? bm.bottom : bm.top;
    rc.right -= bRight ? bm.top : bm.bottom;
    if (bHasIcon && szIcon.cy < rc.Height())
    {
        CPoint pt(rc.left + (rc.Width() - szIcon.cx) / 2, rc.top - 1);
        pManager->DrawIcon(pDC, pt, pItem, TRUE, szIcon);
        rc.top += szIcon.cy + 2;
    }
    // Captions are skipped when 8 pixels or fewer remain along the item.
    if (rc.top + 8 >= rc.bottom)
        return;
    CString strCaption = pItem->GetCaption();
    // Ampersands are stripped unless prefixes are off. The text is then always drawn with
    // DT_NOPREFIX.
    if (!m_bNoPrefix)
        CXTPDrawKit::RemoveAmpersands(strCaption);
    CRect rcCalc(0, 0, 0, 0);
    ::DrawTextA(pDC->GetSafeHdc(), strCaption, strCaption.GetLength(), &rcCalc,
                DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    // Text of the turned font runs down from the box's left edge, its
    // glyphs extending to the left of it: the box's width is the length
    // the caption may take.
    const int nCaptionHeight = rcCalc.Height();
    // Four pixels of the end indent are dropped, never going below zero. An indent of 6 leaves 2.
    rc.bottom -= bm.right + std::max(0, static_cast<int>(ci.right) - 4);
    CRect rcText = rc;
    // The caption's thickness is centred across the item. With rc.left 0, rc.right 24, a thickness
    // of 14 and no right strip, left = 24 - 5 = 19.
    rcText.left = rc.right - (rc.right - (bRight ? 1 : 0) - nCaptionHeight - rc.left) / 2;
    rcText.right = rcText.left + (rc.bottom - rc.top);
    const UINT nFormat = DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
    if (m_bMiddleEllipsis)
        DrawTextMiddleEllipsis(pDC, strCaption, rcText, nFormat);
    else
        ::DrawTextA(pDC->GetSafeHdc(), strCaption, strCaption.GetLength(), &rcText,
                    nFormat | (m_bEndEllipsis ? DT_END_ELLIPSIS : 0));
}

int CXTPTabPaintManager::GetTextWidth(CDC* pDC, const CString& strCaption, UINT nFormat) const
{
    CString strText = strCaption;
    // Ampersands are stripped unless DT_NOPREFIX is set, so the measured width matches the drawn
    // text.
    if (!(nFormat & DT_NOPREFIX))
        CXTPDrawKit::RemoveAmpersands(strText);
    SIZE sz = {0, 0};
    ::GetTextExtentPoint32A(pDC->GetSafeHdc(), strText, strText.GetLength(), &sz);
    return sz.cx;
}

void CXTPTabPaintManager::DrawTextMiddleEllipsis(CDC* pDC, const CString& strCaption, CRect rc, UINT nFormat) const
{
    // Captions containing a backslash are shortened as paths by DrawText itself.
    if (strCaption.Find('\\') >= 0)
    {
        ::DrawTextA(pDC->GetSafeHdc(), strCaption, strCaption.GetLength(), &rc, nFormat | DT_PATH_ELLIPSIS);
        return;
    }
    // Otherwise XTPMiddleEllipsisText shortens the caption to the width, measuring candidates with
    // the same prefix rule the drawing uses.
    const CString strText = XTPMiddleEllipsisText(strCaption, rc.Width(), [&](const CString& str) {
        return GetTextWidth(pDC, str, nFormat);
    });
    ::DrawTextA(pDC->GetSafeHdc(), strText, strText.GetLength(), &rc, nFormat);
}
