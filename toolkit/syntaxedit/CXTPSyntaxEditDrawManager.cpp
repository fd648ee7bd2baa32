/*
 * Holds the editor's process-wide drawing resources and paints the parts of one screen row for an
 * edit control. The resources are the text, line-number and status fonts, eight colours with
 * system defaults and profile overrides, cursors, the mark-glyph image list and the margin pen.
 * GetSyntaxEditDrawManager builds the single instance on first use. Its constructor makes default
 * fonts and cursors, then LoadSettings applies the profile's colours and font and LoadGlyphs fills
 * the glyph list. A row is painted by DrawMargin, DrawLineNumber, DrawFoldGlyph and DrawRowText,
 * which share state through the control: DrawMargin can set its row colours, which DrawRowText
 * then reads, and DrawRowText stores collapsed-box rectangles that DrawCollapsedBoxes outlines
 * afterwards.
 */
#include "CXTPSyntaxEditDrawManager.h"

#include "CDC.h"
#include "CXTPResourceLoader.h"
#include "CXTPSyntaxEditBufferManager.h"
#include "CXTPSyntaxEditCtrl.h"
#include "CXTPSyntaxEditLineMarksManager.h"
#include "CXTPSyntaxEditParseEngine.h"
#include "CXTPSyntaxEditScreenSchema.h"
#include "CXTPSyntaxEditTextStream.h"
#include "XTPSyntaxEditCodePage.h"
#include "XTPSyntaxEditProfile.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
const char s_szSettings[] = "Settings";
const char s_szLogFont[] = "LogFont";
// Pixels of this colour in the glyph bitmap become transparent through the image list's mask.
const COLORREF s_clrGlyphKey = RGB(0, 255, 0);
// A row with a breakpoint is drawn in this text colour on this background; DrawMargin stores both
// in the control for that row.
const COLORREF s_clrBreakpointText = RGB(255, 255, 255);
const COLORREF s_clrBreakpointBack = RGB(128, 0, 0);
// Size of one glyph cell in the glyph bitmap; the image list cuts the bitmap into cells of this
// size.
const int kGlyphWidth = 20;
const int kGlyphHeight = 13;

// The colours with their profile keys and system defaults (-1: a fixed colour).
struct ColorSetting
{
    // Pointer to member selecting which colour of m_colors the entry fills, so LoadSettings can
    // walk the table instead of naming each colour.
    CXTPColorValue CXTPSyntaxEditColorSet::*pMember;
    LPCTSTR lpszKey;
    // A system colour index, or -1 to use clrFixed as the default instead.
    int nSysColor;
    COLORREF clrFixed;
};

// The keys of the first four entries are the same keys the SetColor setters pass to WriteColor, so
// a saved colour is read back into the same member.
const ColorSetting s_colorSettings[] = {
    {&CXTPSyntaxEditColorSet::clrText, "ColorText", COLOR_WINDOWTEXT, 0},
    {&CXTPSyntaxEditColorSet::clrBack, "ColorBack", COLOR_WINDOW, 0},
    {&CXTPSyntaxEditColorSet::clrHiliteText, "ColorHiliteText", COLOR_HIGHLIGHTTEXT, 0},
    {&CXTPSyntaxEditColorSet::clrHiliteBack, "ColorHiliteBack", COLOR_HIGHLIGHT, 0},
    {&CXTPSyntaxEditColorSet::clrInactiveHiliteText, "ColorInactiveHiliteColorText", COLOR_INACTIVECAPTIONTEXT, 0},
    {&CXTPSyntaxEditColorSet::clrInactiveHiliteBack, "ColorInactiveHiliteColorBack", COLOR_INACTIVECAPTION, 0},
    {&CXTPSyntaxEditColorSet::clrLineNumberText, "ColorLineNumberText", -1, RGB(0, 130, 132)},
    {&CXTPSyntaxEditColorSet::clrLineNumberBack, "ColorLineNumberBack", COLOR_WINDOW, 0},
};

// A font the font page can give: upright, of 8 to 72 points (or the default
// height), no wider than it is high, of a weight the system knows. A
// damaged profile font would make the text unreadable.
bool IsFontOfTheOptions(const LOGFONTA& lf)
{
    // A client DC for a null window gives the screen's vertical DPI; clamping it to at least 1
    // keeps the MulDiv divisions below from dividing by zero.
    CClientDC dc(nullptr);
    const int nDpi = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
    // The pixel height of 72 points at this DPI, e.g. 96 at 96 DPI; heights and widths beyond it
    // are rejected outright.
    const int nMaxPixels = ::MulDiv(72, nDpi, 72);
    if (lf.lfHeight < -nMaxPixels || lf.lfHeight > nMaxPixels)
        return false;
    const int nPixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    // Converts the pixel height back to points; at 96 DPI a height of -13 gives MulDiv(13, 72, 96)
    // = 10 points, inside the 8 to 72 range.
    const int nPoints = ::MulDiv(nPixels, 72, nDpi);
    const bool bHeight = lf.lfHeight == 0 || (nPoints >= 8 && nPoints <= 72);
    const bool bWidth = lf.lfWidth >= 0 && lf.lfWidth <= nMaxPixels;
    return bHeight && bWidth && lf.lfEscapement == 0 && lf.lfOrientation == 0 && lf.lfWeight >= 0 &&
           lf.lfWeight <= 1000;
}

LOGFONTA DefaultLogFont()
{
    LOGFONTA lf{};
    // A negative height asks GDI for a character height of 13 pixels; at 96 DPI that is the 10
    // points traced in IsFontOfTheOptions.
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(lf.lfFaceName, "Courier");
    return lf;
}

std::unique_ptr<CXTPSyntaxEditDrawManager>& DrawManagerSlot()
{
    // A function-local static, so the manager is not built during static initialization and is
    // destroyed with the program's other statics.
    static std::unique_ptr<CXTPSyntaxEditDrawManager> s_pManager;
    return s_pManager;
}
}  // namespace

CXTPSyntaxEditDrawManager* GetSyntaxEditDrawManager()
{
    std::unique_ptr<CXTPSyntaxEditDrawManager>& pManager = DrawManagerSlot();
    // The manager is created on the first call and the same pointer is returned on every later
    // one.
    if (!pManager)
        pManager = std::make_unique<CXTPSyntaxEditDrawManager>();
    return pManager.get();
}

CXTPSyntaxEditDrawManager::CXTPSyntaxEditDrawManager()
{
    LOGFONTA lf = DefaultLogFont();
    m_lf = lf;
    // Text and line-number fonts are separate GDI objects made from the same record, because each
    // CFont owns and deletes its own handle.
    m_fontText.CreateFontIndirect(&lf);
    m_fontLineNumber.CreateFontIndirect(&lf);
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof(ncm);
    // The status font follows the system's status-bar font; if the metrics cannot be read, the
    // default editor font is used instead.
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
        m_fontStatus.CreateFontIndirect(&ncm.lfStatusFont);
    else
        m_fontStatus.CreateFontIndirect(&lf);

    CXTPResourceLoader* pLoader = GetResourceLoader();
    m_hCurNumbers = pLoader->LoadCursor(XTP_IDC_EDIT_NUMBERS);
    m_hCurDragMove = pLoader->LoadCursor(XTP_IDC_EDIT_DRAGMOVE);
    m_hCurDragCopy = pLoader->LoadCursor(XTP_IDC_EDIT_DRAGCOPY);
    m_hCurNo = ::LoadCursorA(nullptr, IDC_NO);
    m_hCurIBeam = ::LoadCursorA(nullptr, IDC_IBEAM);
    m_hCurArrow = ::LoadCursorA(nullptr, IDC_ARROW);

    // Runs after the default fonts exist, so a profile font that is missing or rejected leaves
    // those defaults in place.
    LoadSettings();
    LoadGlyphs();
}

CXTPSyntaxEditDrawManager::~CXTPSyntaxEditDrawManager() = default;

void CXTPSyntaxEditDrawManager::LoadSettings()
{
    CXTPSyntaxEditProfile* pProfile = XTPGetSyntaxEditProfile();
    for (const ColorSetting& setting : s_colorSettings)
    {
        // Resolves the table entry's member pointer to the colour it configures.
        CXTPColorValue& value = m_colors.*(setting.pMember);
        COLORREF clrDefault = setting.nSysColor >= 0 ? ::GetSysColor(setting.nSysColor) : setting.clrFixed;
        value.SetStandardValue(clrDefault);
        // Clearing the custom value first means a reload drops earlier overrides that the profile
        // no longer holds.
        value.SetCustomValue(XTP_COLOR_UNSET);
        // Any colour the colour dialog gives: red, green and blue, no more.
        const COLORREF clr = static_cast<COLORREF>(
            XTPGetSyntaxEditProfileInt(s_szSettings, setting.lpszKey, static_cast<int>(clrDefault), 0, 0xFFFFFF));
        // A stored value equal to the system default is not made custom, so that colour keeps
        // following the system default after a reload.
        if (clr != clrDefault)
            value.SetCustomValue(clr);
    }
    std::vector<BYTE> data;
    // Only a record of exactly LOGFONTA size is used, the size SetFont writes; any other length
    // leaves the current font unchanged.
    if (pProfile && pProfile->GetProfileBinary(s_szSettings, s_szLogFont, data) && data.size() == sizeof(LOGFONTA))
    {
        LOGFONTA lf;
        std::memcpy(&lf, data.data(), sizeof(lf));
        // Forces the face name to end within its buffer, so a damaged record cannot make the name
        // run past the array.
        lf.lfFaceName[LF_FACESIZE - 1] = '\0';
        if (IsFontOfTheOptions(lf))
            SetFont(&lf, FALSE);
    }
    // The old pen is deleted first, so LoadSettings can be called again without CreatePen failing
    // on an already attached pen.
    m_penMargin.DeleteObject();
    m_penMargin.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
}

void CXTPSyntaxEditDrawManager::LoadGlyphs()
{
    m_ilGlyphs.DeleteImageList();
    // Room for the three glyphs of XTPSyntaxEditGlyph, each kGlyphWidth by kGlyphHeight with a
    // mask for transparency.
    m_ilGlyphs.Create(kGlyphWidth, kGlyphHeight, ILC_COLOR24 | ILC_MASK, 3, 1);
    CBitmap bitmap;
    // If the bitmap cannot be loaded the list stays empty, and DrawMargin's image-count check then
    // draws no glyph.
    if (GetResourceLoader()->LoadBitmap(&bitmap, XTP_IDB_EDIT_GLYPHS))
        m_ilGlyphs.Add(&bitmap, s_clrGlyphKey);
}

BOOL CXTPSyntaxEditDrawManager::SetFont(const LOGFONTA* pLogFont, BOOL bSave)
{
    if (!pLogFont)
        return FALSE;
    CFont fontText, fontNumbers;
    // Both new fonts are made before the old ones are deleted, so a failure returns FALSE with the
    // current fonts and m_lf untouched.
    if (!fontText.CreateFontIndirect(pLogFont) || !fontNumbers.CreateFontIndirect(pLogFont))
        return FALSE;
    m_fontText.DeleteObject();
    m_fontLineNumber.DeleteObject();
    m_fontText.Attach(fontText.Detach());
    m_fontLineNumber.Attach(fontNumbers.Detach());
    // m_lf changes only after both fonts exist, so GetLogFont always describes the fonts in use.
    m_lf = *pLogFont;
    if (!bSave)
        return TRUE;
    CXTPSyntaxEditProfile* pProfile = XTPGetSyntaxEditProfile();
    // Writes the raw record, the same sizeof(LOGFONTA) bytes LoadSettings checks for; FALSE when
    // there is no profile or the write fails.
    return pProfile && pProfile->WriteProfileBinary(s_szSettings, s_szLogFont, reinterpret_cast<const BYTE*>(pLogFont),
                                                    sizeof(LOGFONTA));
}

void CXTPSyntaxEditDrawManager::SetPrintFont(const LOGFONTA* pLogFont)
{
    CFont font;
    if (!pLogFont || !font.CreateFontIndirect(pLogFont))
        return;
    // Only the text font is swapped; m_lf and the line-number font keep the screen font's values.
    m_fontText.DeleteObject();
    m_fontText.Attach(font.Detach());
}

BOOL CXTPSyntaxEditDrawManager::WriteColor(LPCTSTR lpszKey, COLORREF clr, BOOL bSave)
{
    // Without bSave the in-memory change made by the caller is all that happens, and the result is
    // TRUE.
    if (!bSave)
        return TRUE;
    CXTPSyntaxEditProfile* pProfile = XTPGetSyntaxEditProfile();
    return pProfile && pProfile->WriteProfileInt(s_szSettings, lpszKey, static_cast<int>(clr));
}

BOOL CXTPSyntaxEditDrawManager::SetColorText(COLORREF clr, BOOL bSave)
{
    // The value is made custom even when it equals the system default, which LoadSettings would
    // instead treat as no override on the next load.
    m_colors.clrText.SetCustomValue(clr);
    return WriteColor("ColorText", clr, bSave);
}

BOOL CXTPSyntaxEditDrawManager::SetColorBack(COLORREF clr, BOOL bSave)
{
    m_colors.clrBack.SetCustomValue(clr);
    return WriteColor("ColorBack", clr, bSave);
}

BOOL CXTPSyntaxEditDrawManager::SetColorHiliteText(COLORREF clr, BOOL bSave)
{
    m_colors.clrHiliteText.SetCustomValue(clr);
    return WriteColor("ColorHiliteText", clr, bSave);
}

BOOL CXTPSyntaxEditDrawManager::SetColorHiliteBack(COLORREF clr, BOOL bSave)
{
    m_colors.clrHiliteBack.SetCustomValue(clr);
    return WriteColor("ColorHiliteBack", clr, bSave);
}

void CXTPSyntaxEditDrawManager::DrawMargin(CXTPSyntaxEditCtrl* pCtrl, CDC* pDC, int nLine, int nRow)
{
    int nHeight = pCtrl->GetRowHeight();
    // With the selection margin hidden the right edge is -1, so the fill and the glyph are
    // skipped, although the notification below still gets that rectangle.
    CRect rc(0, nLine * nHeight, pCtrl->GetSelMargin() ? pCtrl->GetSelMarginWidth() : -1, (nLine + 1) * nHeight);
    if (rc.right > 0)
    {
        // The halftone brush takes its two colours from the DC's text and background colours, so
        // they are set just for the fill and then restored.
        COLORREF clrOldText = pDC->SetTextColor(::GetSysColor(COLOR_WINDOW));
        COLORREF clrOldBack = pDC->SetBkColor(::GetSysColor(COLOR_BTNFACE));
        pDC->FillRect(rc, CDC::GetHalftoneBrush());
        pDC->SetTextColor(clrOldText);
        pDC->SetBkColor(clrOldBack);
        // A one-pixel shadow line on the margin's right edge.
        pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), ::GetSysColor(COLOR_BTNSHADOW));
    }

    XTP_EDIT_NMHDR_DRAWBOOKMARK nm{};
    nm.pDC = pDC;
    nm.rcRect = rc;
    nm.nRow = nRow;
    CWnd* pParent = pCtrl->GetParent();
    if (pParent && pParent->GetSafeHwnd())
    {
        nm.nmhdr.hwndFrom = pCtrl->GetSafeHwnd();
        nm.nmhdr.idFrom = 0;
        nm.nmhdr.code = static_cast<UINT>(XTP_EDIT_NM_DRAWBOOKMARK);
        // A nonzero reply means the parent drew the marks itself; the built-in glyphs and
        // breakpoint row colours are then skipped.
        if (pParent->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm)))
            return;
    }

    CXTPSyntaxEditLineMarksManager* pMarks = pCtrl->GetEditBuffer()->GetLineMarksManager();
    int nGlyph = -1;
    // A breakpoint wins over a bookmark on the same row and also recolours the row: the row
    // colours stored in the control are read by ChooseRunColors and DrawRowText, so this must run
    // before that row's text is drawn.
    if (pMarks->HasMark(nRow, xtpEditLMT_Breakpoint))
    {
        nGlyph = xtpEditGlyphBreakpoint;
        pCtrl->m_clrRowText = s_clrBreakpointText;
        pCtrl->m_clrRowBack = s_clrBreakpointBack;
    }
    else if (pMarks->HasMark(nRow, xtpEditLMT_Bookmark))
    {
        // A bookmark on the caret's row uses its own glyph.
        nGlyph = nRow == pCtrl->GetCurRow() ? xtpEditGlyphBookmarkOnCaretRow : xtpEditGlyphBookmark;
    }
    // The count check covers a glyph list left empty or short by LoadGlyphs.
    if (nGlyph < 0 || rc.right <= 0 || nGlyph >= m_ilGlyphs.GetImageCount())
        return;
    int nSaved = pDC->SaveDC();
    // The glyph is kGlyphWidth wide and may be wider than the margin, so drawing is clipped to the
    // margin and the DC's clip state is saved and restored around it.
    pDC->IntersectClipRect(rc);
    ImageList_Draw(m_ilGlyphs, nGlyph, *pDC, rc.left, rc.top, ILD_TRANSPARENT);
    pDC->RestoreDC(nSaved);
}

int CXTPSyntaxEditDrawManager::DrawLineNumber(CXTPSyntaxEditCtrl* pCtrl, CDC* pDC, int nLine, int nRow)
{
    // Returns 0 without drawing when line numbers are off, so the printed text is not shifted.
    if (!pCtrl->GetLineNumbers())
        return 0;
    BOOL bPrinting = pCtrl->IsPrinting();
    int nHeight = pCtrl->GetRowHeight();
    // When printing, the numbers start at the page's left edge, since no selection margin is
    // printed.
    int nLeft = bPrinting ? 0 : pCtrl->GetSelMarginWidth();
    CRect rc(nLeft, nLine * nHeight, nLeft + pCtrl->GetLineNumberWidth(), (nLine + 1) * nHeight);
    COLORREF clrText = GetColorLineNumberText();
    COLORREF clrBack = GetColorLineNumberBack();
    if (!bPrinting)
        pDC->FillSolidRect(rc, clrBack);
    int nRows = pCtrl->GetRowCount();
    // Screen lines past the last row get only the background, with no number.
    if (nRow <= nRows)
    {
        CString strNumber;
        strNumber.Format("%d", nRow);
        CFont* pOldFont = pDC->SelectObject(&m_fontLineNumber);
        pDC->SetTextColor(clrText);
        pDC->SetBkColor(clrBack);
        pDC->SetBkMode(bPrinting ? TRANSPARENT : OPAQUE);
        CRect rcText = rc;
        // Leaves a gap between the number and the dotted edge drawn at rc.right - 1.
        rcText.right -= 2;
        if (bPrinting)
            rcText.right = rc.left + (DigitCount(nRows) + 1) * pCtrl->GetCharWidth();
        pDC->DrawText(strNumber, rcText, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        pDC->SelectObject(pOldFont);
    }
    if (bPrinting)
        return DigitCount(nRows) + 2;
    for (int y = rc.top; y < rc.bottom; y += 2)
        pDC->SetPixel(rc.right - 1, y, clrText);
    return 0;
}

void CXTPSyntaxEditDrawManager::DrawFoldGlyph(CXTPSyntaxEditCtrl* pCtrl, CDC* pDC, int nLine, int nFlags)
{
    if (pCtrl->IsPrinting())
        return;
    int nHeight = pCtrl->GetRowHeight();
    // The fold column sits right after the selection margin and the line-number column.
    int nLeft = pCtrl->GetSelMarginWidth() + pCtrl->GetLineNumberWidth();
    int nSize = pCtrl->GetFoldButtonSize();
    CRect rc(nLeft, nLine * nHeight, nLeft + nSize, (nLine + 1) * nHeight);
    // The cell is cleared first, so a row without fold flags shows plain background.
    pDC->FillSolidRect(rc, GetColorBack());
    if (!nFlags)
        return;
    int cx = rc.left + nSize / 2;
    int cy = rc.top + nHeight / 2;
    // A square centred vertically on the row: with nSize 9, row height 16 and top 0, cy is 8 and
    // the button is (0, 4, 8, 11), so bx is 4 and by is 7.
    CRect rcButton(rc.left, cy - nSize / 2, rc.left + nSize - 1, cy + nSize / 2 - 1);
    CPen* pOldPen = pDC->SelectObject(&m_penMargin);
    // Upper half of the fold line, joining the row above to the centre.
    if (nFlags & xtpEditFoldInside)
    {
        pDC->MoveTo(cx, rc.top);
        pDC->LineTo(cx, cy);
    }
    // Lower half of the fold line, from the bottom up to two pixels above the centre so it meets a
    // start button's frame.
    if (nFlags & xtpEditFoldGoesOn)
    {
        pDC->MoveTo(cx, rc.bottom);
        pDC->LineTo(cx, cy - 2);
    }
    // A horizontal tick from the centre to the right edge marks the block's last row.
    if (nFlags & xtpEditFoldEnd)
    {
        pDC->MoveTo(cx, cy);
        pDC->LineTo(cx + nSize / 2, cy);
    }
    if (nFlags & (xtpEditFoldCollapsedStart | xtpEditFoldOpenStart))
    {
        // The background fill hides the fold lines inside the button; the null brush then makes
        // Rectangle draw only the frame.
        pDC->FillSolidRect(rcButton, GetColorBack());
        CBrush* pOldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
        pDC->Rectangle(rcButton);
        pDC->SelectObject(pOldBrush);
        int bx = rcButton.left + rcButton.Width() / 2;
        int by = rcButton.top + rcButton.Height() / 2;
        pDC->MoveTo(bx - 2, by);
        // LineTo excludes its end point, so the minus sign covers bx - 2 to bx + 2: five pixels
        // centred on bx.
        pDC->LineTo(bx + 3, by);
        // A collapsed block adds the vertical stroke that makes the minus a plus.
        if (nFlags & xtpEditFoldCollapsedStart)
        {
            pDC->MoveTo(bx, by - 2);
            pDC->LineTo(bx, by + 3);
        }
    }
    pDC->SelectObject(pOldPen);
}

CXTPSyntaxEditDrawManager::RunColors CXTPSyntaxEditDrawManager::ChooseRunColors(CXTPSyntaxEditCtrl* pCtrl,
                                                                                const CXTPSyntaxEditTextStyle& style,
                                                                                int) const
{
    RunColors colors{};
    // Without syntax colouring, runs take the system colours and ignore both the style and the
    // manager's settings.
    if (!pCtrl->GetSyntaxColor())
    {
        colors = {::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_HIGHLIGHTTEXT),
                  ::GetSysColor(COLOR_HIGHLIGHT)};
    }
    else
    {
        const CXTPSyntaxEditColorSet& set = style.colors;
        // A colour the style sets wins; an unset one falls back to the manager's colour.
        colors.clrText = set.clrText.IsSet() ? set.clrText.GetColor() : GetColorText();
        colors.clrBack = set.clrBack.IsSet() ? set.clrBack.GetColor() : GetColorBack();
        colors.clrSelText = set.clrHiliteText.IsSet() ? set.clrHiliteText.GetColor() : GetColorHiliteText();
        colors.clrSelBack = set.clrHiliteBack.IsSet() ? set.clrHiliteBack.GetColor() : GetColorHiliteBack();
        // A style colour equal to the system window colour is replaced by the manager's own, so a
        // user's back or text override also covers runs the schema gave the system default.
        if (colors.clrBack == ::GetSysColor(COLOR_WINDOW))
            colors.clrBack = GetColorBack();
        if (colors.clrText == ::GetSysColor(COLOR_WINDOWTEXT))
            colors.clrText = GetColorText();
        // In an inactive control, selection colours still at their system values switch to the
        // inactive highlight colours.
        if (!pCtrl->IsActive())
        {
            if (colors.clrSelBack == ::GetSysColor(COLOR_HIGHLIGHT))
                colors.clrSelBack = GetColorInactiveHiliteBack();
            if (colors.clrSelText == ::GetSysColor(COLOR_HIGHLIGHTTEXT))
                colors.clrSelText = GetColorInactiveHiliteText();
        }
    }
    // Row colours stored in the control (DrawMargin sets them for breakpoints; -1 means none)
    // override text and back in both branches, but not the selection colours.
    if (pCtrl->m_clrRowText != static_cast<COLORREF>(-1))
        colors.clrText = pCtrl->m_clrRowText;
    if (pCtrl->m_clrRowBack != static_cast<COLORREF>(-1))
        colors.clrBack = pCtrl->m_clrRowBack;
    return colors;
}

void CXTPSyntaxEditDrawManager::DrawRowText(CXTPSyntaxEditCtrl* pCtrl, CDC* pDC, const CString& strText, int y,
                                            int nRow, int nCellOffset)
{
    BOOL bPrinting = pCtrl->IsPrinting();
    int nCharWidth = pCtrl->GetCharWidth();
    int nHeight = pCtrl->GetRowHeight();
    int xOffset = nCellOffset * nCharWidth;
    CSize szDraw = pCtrl->GetDrawSize();
    // The breakpoint row back, when set, also fills the whole row background.
    COLORREF clrRowBack = pCtrl->m_clrRowBack != static_cast<COLORREF>(-1) ? pCtrl->m_clrRowBack : GetColorBack();
    if (!bPrinting)
        pDC->FillSolidRect(xOffset, y, szDraw.cx + nCharWidth - xOffset, nHeight, clrRowBack);
    // Rows past the end get only the background.
    if (nRow > pCtrl->GetRowCount())
        return;
    pDC->SetBkMode(OPAQUE);
    pDC->SetTextColor(GetColorText());

    CXTPSyntaxEditBufferManager* pBuffer = pCtrl->GetEditBuffer();
    int nFirstColumn = pCtrl->GetFirstVisibleColumn();
    int nLength = strText.GetLength();

    // The coloured runs of the visible byte range.
    m_runs.clear();
    CXTPSyntaxEditScreenSchema* pSchema = pCtrl->GetSyntaxColor() && pBuffer->GetParseEngine()
                                              ? pBuffer->GetParseEngine()->GetScreenSchema()
                                              : nullptr;
    if (pSchema)
    {
        CXTPSyntaxEditScreenBlock* pBlock = pCtrl->GetScreenBlock(nRow);
        // The visible byte window: a fixed 5000 cells when printing, otherwise as many whole cells
        // as fit the draw width, converted to byte offsets from the first visible column.
        int nCells = bPrinting ? 5000 : szDraw.cx / nCharWidth;
        int nFirst = pBuffer->ColumnToOffset(nRow, nFirstColumn);
        int nLast = pBuffer->ColumnToOffset(nRow, nFirstColumn + nCells) + 5;
        CXTPSyntaxEditTextStream stream(pBuffer);
        if (!pSchema->GetRowColors(&stream, nRow, nFirst, std::min(nLast, nLength), m_colors, m_runs, pBlock))
            m_runs.clear();
    }
    if (m_runs.empty())
    {
        CXTPSyntaxEditTextStyle style;
        style.nStart = 0;
        style.nEnd = nLength;
        m_runs.push_back(style);
    }
    else
    {
        // Text before the first run and after the last one in the default style.
        CXTPSyntaxEditTextStyle before, after;
        before.nStart = 0;
        // Run bounds are clamped to the text, so a schema offset past the row end cannot give a
        // gap with negative length.
        before.nEnd = std::clamp(m_runs.front().nStart, 0, nLength);
        after.nStart = std::clamp(m_runs.back().nEnd, 0, nLength);
        after.nEnd = nLength;
        if (before.nEnd > 0)
            m_runs.insert(m_runs.begin(), before);
        if (after.nEnd > after.nStart)
            m_runs.push_back(after);
    }

    // The selection's byte range on this row.
    int nSelFrom = -1, nSelTo = -1;
    BOOL bSelectLineEnd = FALSE;
    CXTPSyntaxEditRowCol selStart, selEnd;
    int nSelRight = 0;
    if (!bPrinting && pCtrl->GetSelection(selStart, selEnd) && nRow >= selStart.nLine && nRow <= selEnd.nLine)
    {
        if (pCtrl->IsColumnSelection())
        {
            // A column selection covers the same columns on every row it spans; each row converts
            // them to its own byte offsets, which can differ where tabs or multi-byte characters
            // occur.
            int nLeftCol = std::min(selStart.nCol, selEnd.nCol);
            nSelRight = std::max(selStart.nCol, selEnd.nCol);
            nSelFrom = pBuffer->ColumnToOffset(nRow, nLeftCol);
            nSelTo = pBuffer->ColumnToOffset(nRow, nSelRight);
        }
        else
        {
            // A stream selection starts at the start column only on its first row and ends at the
            // end column only on its last row; rows between are selected whole.
            nSelFrom = nRow == selStart.nLine ? pBuffer->ColumnToOffset(nRow, selStart.nCol) : 0;
            nSelTo = nRow == selEnd.nLine ? pBuffer->ColumnToOffset(nRow, selEnd.nCol) : nLength;
            // Every row before the selection's last row also shows its line end as selected.
            bSelectLineEnd = nRow < selEnd.nLine;
        }
        if (nSelTo <= nSelFrom)
            nSelFrom = nSelTo = -1;
    }

    // Display columns are 1-based, as DrawTextRun's tab formula assumes; nColumn advances by each
    // piece's width, so after the loop it is the column just past the text.
    int nColumn = 1;
    RunColors lastColors = ChooseRunColors(pCtrl, m_runs.front(), nRow);
    for (const CXTPSyntaxEditTextStyle& run : m_runs)
    {
        int nFrom = std::clamp(run.nStart, 0, nLength);
        int nTo = std::clamp(run.nEnd, nFrom, nLength);
        if (nTo <= nFrom)
            continue;
        RunColors colors = ChooseRunColors(pCtrl, run, nRow);
        lastColors = colors;
        // Up to three pieces: before, inside and after the selection.
        int aBounds[4] = {nFrom, nFrom, nTo, nTo};
        if (nSelFrom >= 0)
        {
            // The selection is clamped into the run: run [4,12) with selection [6,9) gives bounds
            // {4,6,9,12} and three pieces, while selection [0,3) gives {4,4,4,12} and only the
            // unselected tail is drawn.
            aBounds[1] = std::clamp(nSelFrom, nFrom, nTo);
            aBounds[2] = std::clamp(nSelTo, aBounds[1], nTo);
        }
        for (int nPiece = 0; nPiece < 3; ++nPiece)
        {
            if (aBounds[nPiece + 1] <= aBounds[nPiece])
                continue;
            BOOL bSelected = nPiece == 1 && nSelFrom >= 0;
            nColumn += DrawTextRun(pCtrl, pDC, strText, aBounds[nPiece], aBounds[nPiece + 1], nColumn, y,
                                   bSelected ? colors.clrSelText : colors.clrText,
                                   bSelected ? colors.clrSelBack : colors.clrBack, run);
        }
    }

    // The line end of a selection that goes on, and a column selection
    // reaching past the row's text.
    COLORREF clrSelBack = pCtrl->GetSyntaxColor() ? GetColorHiliteBack() : ::GetSysColor(COLOR_HIGHLIGHT);
    // An inactive control uses the inactive highlight unless the user has set a custom highlight
    // back colour.
    if (pCtrl->GetSyntaxColor() && !pCtrl->IsActive() && !m_colors.clrHiliteBack.IsCustomValue())
        clrSelBack = GetColorInactiveHiliteBack();
    int xLineEnd = (nColumn - nFirstColumn) * nCharWidth + xOffset;
    // One cell right after the text is filled to show the selected line end.
    if (bSelectLineEnd && nColumn >= nFirstColumn)
        pDC->FillSolidRect(xLineEnd, y, nCharWidth, nHeight, clrSelBack);
    // A column selection reaching past the text is filled from the later of the text end and the
    // selection's left column up to its right column.
    if (nSelRight > nColumn)
    {
        int xFrom = (std::max(nColumn, std::min(selStart.nCol, selEnd.nCol)) - nFirstColumn) * nCharWidth + xOffset;
        int xTo = (nSelRight - nFirstColumn) * nCharWidth + xOffset;
        if (xTo > xFrom)
            pDC->FillSolidRect(std::max(xFrom, xOffset), y, xTo - std::max(xFrom, xOffset), nHeight, clrSelBack);
    }
    // A collapsed row's box follows its shown text (text-area coordinates;
    // the mouse adds the text left); DrawCollapsedBoxes draws it.
    CXTPSyntaxEditCollapsedBlock* pRecord = bPrinting ? nullptr : pCtrl->GetCollapsedBlock(nRow);
    if (pRecord)
    {
        int x = (nColumn - nFirstColumn) * nCharWidth + xOffset;
        // The box is as wide as the collapsed text in cells plus 3 pixels and one pixel short of
        // the row; DrawCollapsedBoxes adds that pixel back for its outline.
        pRecord->rcCollapsed = CRect(x, y, x + CollapsedText(pRecord).GetLength() * nCharWidth + 3, y + nHeight - 1);
    }
    // Leaves the DC's text colour at the default, as it was set before the runs changed it.
    pDC->SetTextColor(GetColorText());
}

int CXTPSyntaxEditDrawManager::DrawTextRun(CXTPSyntaxEditCtrl* pCtrl, CDC* pDC, const CString& strText, int nFrom,
                                           int nTo, int nColumn, int y, COLORREF clrText, COLORREF clrBack,
                                           const CXTPSyntaxEditTextStyle& style)
{
    // A tab size below 1 is treated as 1, so the modulo below never divides by zero.
    int nTabSize = std::max(1, pCtrl->GetTabSize());
    // Expand tabs, counting display columns from the run's start column.
    const char* p = static_cast<LPCTSTR>(strText) + nFrom;
    const char* pEnd = static_cast<LPCTSTR>(strText) + nTo;
    int nCol = nColumn;
    std::string expanded;
    expanded.reserve(static_cast<size_t>(nTo - nFrom));
    std::vector<int> charColumns;  // display column of each character's first byte
    while (p < pEnd)
    {
        if (*p == '\t')
        {
            // Tab stops fall at columns 1, 1 + size, 1 + 2 * size and so on: with size 4, a tab at
            // column 6 adds 3 spaces and the next character lands on column 9.
            int nSpaces = nTabSize - ((nCol - 1) % nTabSize);
            charColumns.push_back(nCol);
            expanded.append(static_cast<size_t>(nSpaces), ' ');
            nCol += nSpaces;
            ++p;
            continue;
        }
        // A multi-byte character is copied whole and takes one display column.
        int nBytes = XTPCharByteLength(p, pEnd);
        charColumns.push_back(nCol);
        expanded.append(p, static_cast<size_t>(nBytes));
        ++nCol;
        p += nBytes;
    }
    // The run's width in columns is measured before any visibility check, so the caller's column
    // count stays right even for runs that are not drawn.
    int nWidth = nCol - nColumn;

    int nFirstColumn = pCtrl->GetFirstVisibleColumn();
    int nCharWidth = pCtrl->GetCharWidth();
    BOOL bPrinting = pCtrl->IsPrinting();
    // On screen the cap is the cells that fit the width plus one partly visible cell, at least 10;
    // printing uses a fixed 5000.
    int nMaxChars = bPrinting ? 5000 : std::max(10, static_cast<int>(pCtrl->GetDrawSize().cx) / nCharWidth + 1);
    int nVisibleEnd = nFirstColumn + nMaxChars;
    // Runs entirely left or right of the view are not drawn, but still report their width.
    if (nCol <= nFirstColumn || nColumn >= nVisibleEnd)
        return nWidth;

    // Drop the characters left of the view, whole (multi-byte characters
    // and tab expansions included), then cut at the screen width.
    size_t nSkipBytes = 0;
    int nStartCol = nColumn;
    if (nColumn < nFirstColumn)
    {
        // Walk the expanded text in display cells.
        const char* q = expanded.data();
        const char* qEnd = q + expanded.size();
        int c = nColumn;
        while (q < qEnd && c < nFirstColumn)
        {
            q += XTPCharByteLength(q, qEnd);
            ++c;
        }
        nSkipBytes = static_cast<size_t>(q - expanded.data());
        nStartCol = c;
    }
    const char* q = expanded.data() + nSkipBytes;
    const char* qEnd = expanded.data() + expanded.size();
    const char* qCut = q;
    int nCells = 0;
    // Keeps at most nMaxChars characters from the first visible one, counting each multi-byte
    // character as one cell.
    while (qCut < qEnd && nCells < nMaxChars)
    {
        qCut += XTPCharByteLength(qCut, qEnd);
        ++nCells;
    }

    int x = (nStartCol - nFirstColumn) * nCharWidth;
    CFont runFont;
    CFont* pFont = &m_fontText;
    // A style field of 255 leaves the text font's value; any other weight, italic or underline
    // makes a run font from the text font with those fields replaced.
    BOOL bStyled = pCtrl->GetSyntaxColor() &&
                   (style.lf.lfWeight != 255 || style.lf.lfItalic != 255 || style.lf.lfUnderline != 255);
    if (bStyled)
    {
        LOGFONTA lf{};
        m_fontText.GetLogFont(&lf);
        if (style.lf.lfWeight != 255)
            lf.lfWeight = style.lf.lfWeight;
        if (style.lf.lfItalic != 255)
            lf.lfItalic = style.lf.lfItalic;
        if (style.lf.lfUnderline != 255)
            lf.lfUnderline = style.lf.lfUnderline;
        if (runFont.CreateFontIndirect(&lf))
            pFont = &runFont;
    }
    // runFont is a local, so pOldFont is selected back before returning, when runFont is
    // destroyed.
    CFont* pOldFont = pDC->SelectObject(pFont);
    int nRowHeight = pCtrl->GetRowHeight();
    // The extra pixel of the row height, below the text.
    pDC->FillSolidRect(x, y + nRowHeight - 1, nCells * nCharWidth, 1, clrBack);
    pDC->SetTextColor(clrText);
    pDC->SetBkColor(clrBack);
    pDC->SetBkMode(OPAQUE);
    // The clip rectangle stops one pixel above the row bottom, the pixel filled separately just
    // above.
    CRect rcClip(x, y, x + nCells * nCharWidth, y + nRowHeight - 1);
    // Every character advances one cell: a bold or italic run font is wider
    // than the cells, and its last characters would be cut off.
    m_advances.assign(static_cast<size_t>(qCut - q), 0);
    for (const char* p = q; p < qCut;)
    {
        m_advances[static_cast<size_t>(p - q)] = nCharWidth;
        p += XTPCharByteLength(p, qCut);
    }
    pDC->ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, rcClip, q, static_cast<UINT>(qCut - q),
                    m_advances.empty() ? nullptr : m_advances.data());
    pDC->SelectObject(pOldFont);
    return nWidth;
}

int CXTPSyntaxEditDrawManager::DigitCount(int n)
{
    int nDigits = 1;
    // Counts by repeated division: 1000 gives 4; 0 and negative numbers give 1.
    while (n >= 10)
    {
        n /= 10;
        ++nDigits;
    }
    return nDigits;
}

CString CXTPSyntaxEditDrawManager::CollapsedText(const CXTPSyntaxEditCollapsedBlock* pRecord)
{
    // A block without its own collapsed text shows "[..]".
    return pRecord->block.strCollapsedText.IsEmpty() ? CString("[..]") : pRecord->block.strCollapsedText;
}

void CXTPSyntaxEditDrawManager::DrawCollapsedBoxes(CXTPSyntaxEditCtrl* pCtrl, CDC* pDC)
{
    COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    CPen pen(PS_SOLID, 1, clrShadow);
    CPen* pOldPen = pDC->SelectObject(&pen);
    // The null brush makes Rectangle below draw only an outline; the old brush is kept as a raw
    // handle and restored at the end.
    HGDIOBJ hOldBrush = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    CFont* pOldFont = pDC->SelectObject(&m_fontText);
    // Skips rows that fall inside a block already drawn: after a block from row 10 to 20 is boxed,
    // a collapsed row 15 is passed over.
    int nHandledEnd = 0;  // the last row of the block drawn last
    for (int nRow : pCtrl->GetOnScreenCollapsedRows())
    {
        CXTPSyntaxEditCollapsedBlock* pRecord = pCtrl->GetCollapsedBlock(nRow);
        if (!pRecord || nRow <= nHandledEnd)
            continue;
        nHandledEnd = std::max(nHandledEnd, pRecord->block.nEndRow);
        // The rectangle DrawRowText stored for this row, so the boxes depend on the row text
        // having been drawn first in the same paint.
        CRect rc = pRecord->rcCollapsed;
        // The inside keeps one pixel free at the left and right for the outline.
        CRect rcInside(rc.left + 1, rc.top, rc.right - 1, rc.bottom);
        pDC->FillSolidRect(rcInside, GetColorBack());
        CString strText = CollapsedText(pRecord);
        pDC->SetTextColor(clrShadow);
        pDC->SetBkColor(GetColorBack());
        pDC->SetBkMode(OPAQUE);
        pDC->ExtTextOut(rcInside.left, rc.top, ETO_CLIPPED, rcInside, strText, static_cast<UINT>(strText.GetLength()),
                        nullptr);
        // Rectangle excludes its bottom edge, so bottom + 1 puts the outline's bottom line on the
        // pixel row DrawRowText left out of the box.
        pDC->Rectangle(CRect(rc.left, rc.top, rc.right, rc.bottom + 1));
    }
    // Restores the font, brush and pen in the reverse order of selection.
    pDC->SelectObject(pOldFont);
    ::SelectObject(pDC->GetSafeHdc(), hOldBrush);
    pDC->SelectObject(pOldPen);
}
