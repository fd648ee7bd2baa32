/*
 * Measures and paints command bar controls, popup menu items, status bar panes, floating bar
 * captions and special buttons, and runs the popup and expansion animations. One process-wide
 * current theme is built by CreateTheme from a theme number, installed by SetTheme and released by
 * a static object at exit. RefreshMetrics has to run before drawing: it builds the fonts
 * (RefreshFonts, which calls SetFontIndirect, which also sets controlHeight), copies the color
 * table into colors and opens the status and button visual-style handles. DrawControl sends each
 * control to the edit, popup-item or toolbar routine. Each Draw routine measures and returns a
 * size when bDraw is FALSE, and paints into the control's rect and returns a zero size when it is
 * TRUE.
 */
#include "CXTPPaintManager.h"
#include "CXTPStatusBar.h"

#include "CXTPClassicTheme.h"
#include "CXTPCommandBars.h"
#include "CXTPCommandBarsOptions.h"
#include "CXTPControl.h"
#include "CXTPControls.h"
#include "CXTPHostedControlMetrics.h"
#include "CWinThread.h"
#include "CXTPControlGalleryPaintManager.h"
#include "CXTPDrawKit.h"
#include "CXTPFlatTheme.h"
#include "CXTPFontGuard.h"
#include "CXTPGradientTheme.h"
#include "CXTPGradientXPSchemeTheme.h"
#include "CXTPImageManager.h"
#include "CXTPImageManagerIcon.h"
#include "CXTPImageSkinTheme.h"
#include "CXTPPopupBar.h"
#include "CXTPOSVersionInfo.h"
#include "CXTPVisualStylesTheme.h"
#include "XTPBitmapFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The theme handed out by GetCurrentTheme; one reference is held, given up through InternalRelease
// when SetTheme replaces it or ReleaseCurrentTheme clears it.
CXTPPaintManager* s_pCurrentTheme = nullptr;
// When set, RefreshFonts asks this function instead of SystemParametersInfoA, so fonts can be
// built from supplied metrics.
CXTPPaintManager::PFNSYSTEMPARAMETERSINFO s_pfnSystemParametersInfo = nullptr;
// Used only for xtpThemeRibbon; while it is null that theme gets the placeholder class.
CXTPPaintManager::PFNCREATETHEME s_pfnCreateRibbonTheme = nullptr;

// Releases the process-wide theme when the program ends.
struct CurrentThemeRelease
{
    // Runs during static destruction; from then on PeekCurrentTheme returns null and
    // GetCurrentTheme would build a new classic theme.
    ~CurrentThemeRelease() { CXTPPaintManager::ReleaseCurrentTheme(); }
} s_currentThemeRelease;

// The seam, when installed, gets the same four arguments, and its return value stands for the
// system call's success flag.
BOOL CallSystemParametersInfo(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni)
{
    if (s_pfnSystemParametersInfo)
        return s_pfnSystemParametersInfo(uiAction, uiParam, pvParam, fWinIni);
    return ::SystemParametersInfoA(uiAction, uiParam, pvParam, fWinIni);
}

// The old handle is deleted first so that the CFont holds only the newly created font.
void RecreateFont(CFont& font, const LOGFONTA& lf)
{
    font.DeleteObject();
    font.CreateFontIndirect(&lf);
}

// Builds a theme font as its followsSystem flag allows.
void RefreshThemeFont(CXTPThemeFont& font, const LOGFONTA& lf)
{
    // A font that follows the system is rebuilt on every refresh; any other is built only when it
    // has no handle yet, so a font set by the program survives later refreshes.
    if (font.followsSystem || !font.GetSafeHandle())
        RecreateFont(font, lf);
}

// The height of one space in the given font is used as its line height.
int TextHeight(CDC* pDC, CFont* pFont)
{
    CXTPFontGuard guard(pDC, pFont);
    return pDC->GetTextExtent(" ", 1).cy;
}

}  // namespace

// Images derived for the previous theme are dropped from the global image manager. The gallery
// paint manager is owned here and deleted in the destructor. SetLayeredWindowAttributes is looked
// up at run time and is left untouched when USER32 is not loaded or lacks the export.
CXTPPaintManager::CXTPPaintManager(CXTPUxThemeFunctions* pStyleFunctions)
    : statusStyle(pStyleFunctions), buttonStyle(pStyleFunctions), globalsStyle(pStyleFunctions)
{
    if (CXTPImageManager* pImageManager = ::GetImageManager())
        pImageManager->DropDerivedImages();
    gallery = new CXTPControlGalleryPaintManager(this);
    if (HMODULE hUser32 = ::GetModuleHandleA("USER32.DLL"))
        setLayeredWindowAttributes = ::GetProcAddress(hUser32, "SetLayeredWindowAttributes");
}

// Deletes the gallery paint manager and closes the three visual-style handles that RefreshMetrics
// and DrawGlowText open.
CXTPPaintManager::~CXTPPaintManager()
{
    delete gallery;
    globalsStyle.CloseThemeData();
    buttonStyle.CloseThemeData();
    statusStyle.CloseThemeData();
}

// Passing null puts back the plain SystemParametersInfoA call.
void CXTPPaintManager::SetSystemParametersSeam(PFNSYSTEMPARAMETERSINFO pfn)
{
    s_pfnSystemParametersInfo = pfn;
}

// Builds a theme object for the number; any number not listed, xtpThemeClassic included, gets the
// classic theme. The caller owns the returned object, which has no metrics yet.
CXTPPaintManager* CXTPPaintManager::CreateTheme(int nTheme)
{
    CXTPPaintManager* pTheme = nullptr;
    switch (nTheme)
    {
    case xtpThemeFlat: pTheme = new CXTPFlatTheme(); break;
    case xtpThemeGradient: pTheme = new CXTPGradientTheme(); break;
    case xtpThemeXPScheme: pTheme = new CXTPGradientXPSchemeTheme(); break;
    case xtpThemeRibbon:
        // A registered ribbon factory wins; without one, the placeholder theme stands in.
        pTheme = s_pfnCreateRibbonTheme ? s_pfnCreateRibbonTheme() : new CXTPRibbonPlaceholderTheme();
        break;
    case xtpThemeVisualStyles: pTheme = new CXTPVisualStylesTheme(); break;
    case xtpThemeImageSkin: pTheme = new CXTPImageSkinTheme(); break;
    default: pTheme = new CXTPClassicTheme(); break;
    }
    pTheme->themeId = nTheme;
    return pTheme;
}

void CXTPPaintManager::SetRibbonThemeFactory(PFNCREATETHEME pfn)
{
    s_pfnCreateRibbonTheme = pfn;
}

// The new theme is built before the old one is released, and becomes current before RefreshMetrics
// runs, so code called during the refresh already finds it through GetCurrentTheme.
void CXTPPaintManager::SetTheme(int nTheme)
{
    CXTPPaintManager* pTheme = CreateTheme(nTheme);
    if (s_pCurrentTheme)
        s_pCurrentTheme->InternalRelease();
    s_pCurrentTheme = pTheme;
    // While RefreshMetrics runs, themeId reads xtpThemeRefreshing; the real id is written back
    // only when the refresh is done.
    pTheme->themeId = xtpThemeRefreshing;
    pTheme->RefreshMetrics();
    pTheme->themeId = nTheme;
}

// The first call with no theme installed creates and refreshes a classic theme.
CXTPPaintManager* CXTPPaintManager::GetCurrentTheme()
{
    if (!s_pCurrentTheme)
        SetTheme(xtpThemeClassic);
    return s_pCurrentTheme;
}

// Unlike GetCurrentTheme, this never creates a theme and may return null.
CXTPPaintManager* CXTPPaintManager::PeekCurrentTheme()
{
    return s_pCurrentTheme;
}

// The pointer is cleared before the reference is released, so code running during the release sees
// no current theme.
void CXTPPaintManager::ReleaseCurrentTheme()
{
    CXTPPaintManager* pTheme = s_pCurrentTheme;
    s_pCurrentTheme = nullptr;
    if (pTheme)
        pTheme->InternalRelease();
}

// Negative indices give XTP_COLOR_UNSET. Values at or above kColorCount are returned unchanged as
// colors, so a caller may pass either a table index or a literal COLORREF, as long as the literal
// is not below the table size.
COLORREF CXTPPaintManager::GetColor(int nIndex) const
{
    if (nIndex < 0)
        return XTP_COLOR_UNSET;
    if (nIndex >= CXTPColorTable::kColorCount)
        return static_cast<COLORREF>(nIndex);
    return colors[nIndex].GetColor();
}

// Entries whose index is outside the table are skipped without error; both arrays must hold nCount
// entries.
void CXTPPaintManager::SetStandardColors(int nCount, const int* pIndices, const COLORREF* pColors)
{
    for (int i = 0; i < nCount; i++)
        if (pIndices[i] >= 0 && pIndices[i] < CXTPColorTable::kColorCount)
            colors[pIndices[i]].SetStandardValue(pColors[i]);
}

// A setting of 5 follows the color table's current scheme, or 0 when the table has schemes
// disabled; 4 takes the detected scheme; any other value is returned as is.
int CXTPPaintManager::GetThemeXPScheme() const
{
    CXTPColorTable* pTable = GetColorTable();
    if (xpSchemeSetting == 5)
        return pTable->IsXPSchemeDisabled() ? 0 : pTable->GetCurrentXPScheme();
    if (xpSchemeSetting == 4)
        return pTable->GetDetectedXPScheme();
    return xpSchemeSetting;
}

// Menu bars use flatMenuBar and all other bars flatToolBars; a null bar also gets flatMenuBar.
BOOL CXTPPaintManager::IsFlatBar(CXTPCommandBar* pBar) const
{
    return pBar && pBar->GetType() != xtpBarTypeMenuBar ? flatToolBars : flatMenuBar;
}

// With font-scaled icons the side is a multiple of 8 and at least 16: h is controlHeight but not
// less than 22. controlHeight 22 gives (22 - 4) / 8 = 2, so 16 small and 36 / 8 = 4, so 32 large.
// controlHeight 30 gives 26 / 8 = 3, so 24 small, and 52 / 8 = 6, so 48 large.
CSize CXTPPaintManager::GetDefaultIconSize(BOOL bLarge) const
{
    if (!fontScaledIcons)
        return bLarge ? CSize(32, 32) : CSize(16, 16);
    const int h = std::max(controlHeight, 22);
    const int n = 8 * std::max(2, (bLarge ? 2 * (h - 4) : h - 4) / 8);
    return CSize(n, n);
}

int CXTPPaintManager::GetDoubledExtent() const
{
    return ::GetDoubledExtent(controlHeight, fixedRowHeight);
}

BOOL CXTPPaintManager::FontExists(LPCSTR lpszFaceName)
{
    return CXTPDrawKit::IsFontInstalled(lpszFaceName);
}

// Fonts come first because SetFontIndirect sets controlHeight, which the gallery refresh at the
// end may read. The color table is refreshed before its colors are copied into colors as standard
// values, and the derived caption and gradient colors are read from colors after that copy.
void CXTPPaintManager::RefreshMetrics()
{
    RefreshFonts();
    RefreshColorTable();
    CXTPColorTable* pTable = GetColorTable();
    for (int i = 0; i < CXTPColorTable::kColorCount; i++)
        colors[i].SetStandardValue(pTable->GetColor(static_cast<UINT>(i)));
    schemeTextColor = 0;
    // The system button text color is the default; a visual-style status color replaces it below
    // when one can be read.
    statusTextColor = GetColor(COLOR_BTNTEXT);
    shadowColor = 0;
    floatCaptionBack.SetStandardValue(GetColor(COLOR_BTNSHADOW));
    floatCaptionText.SetStandardValue(GetColor(COLOR_BTNHIGHLIGHT));
    barGradient.SetStandardColors(GetColor(COLOR_BTNFACE), GetColor(COLOR_BTNSHADOW), 0.5f);

    // The handle is closed before any reopen, so turning useStatusStyle off drops the old handle
    // instead of leaving it in use.
    statusStyle.CloseThemeData();
    if (useStatusStyle)
    {
        statusStyle.OpenThemeData(nullptr, L"STATUS");
        COLORREF clr = 0;
        // If the theme has no such color, or the call fails, statusTextColor keeps the button text
        // color set above.
        if (statusStyle.GetThemeHandle() && SUCCEEDED(statusStyle.GetThemeColor(1, 0, 3803, &clr)))
            statusTextColor = clr;
    }
    // Reopened on each refresh for DrawCheckBoxMark and DrawRadioButtonMark, which fall back to
    // DrawFrameControl when no handle is open.
    buttonStyle.CloseThemeData();
    if (useButtonStyle)
        buttonStyle.OpenThemeData(nullptr, L"BUTTON");
    if (gallery)
        gallery->RefreshMetrics();
}

// Reads the menu, small caption and status fonts from the non-client metrics and the icon font
// from the icon title settings. When fontsFromMenuFont is set, the command bar fonts are rebuilt
// from the menu font through SetFontIndirect, which passes TRUE and so leaves fontsFromMenuFont
// set for the next refresh.
void CXTPPaintManager::RefreshFonts()
{
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    if (!CallSystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
    {
        // Without the system's answer the GUI font stands in for every one.
        LOGFONTA lfGui = {};
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lfGui), &lfGui);
        ncm.lfMenuFont = ncm.lfSmCaptionFont = ncm.lfStatusFont = lfGui;
    }
    if (fontsFromMenuFont)
    {
        LOGFONTA lf = {};
        lf.lfHeight = ncm.lfMenuFont.lfHeight;
        // Small pixel heights are raised: a menu font of -9 becomes -11. Positive cell heights and
        // zero are left as they are.
        if (lf.lfHeight < 0 && lf.lfHeight > -11)
            lf.lfHeight = -11;
        lf.lfWeight = ncm.lfMenuFont.lfWeight;
        lf.lfItalic = ncm.lfMenuFont.lfItalic;
        lf.lfCharSet = ncm.lfMenuFont.lfCharSet;
        CopyStringToBuffer(lf.lfFaceName, LF_FACESIZE, ncm.lfMenuFont.lfFaceName);
        // The quality value 6 is set for Segoe UI only on XP or later and only when that face is
        // installed.
        if (_stricmp(lf.lfFaceName, "Segoe UI") == 0 && GetOSVersionInfo()->IsWinXPOrLater() &&
            FontExists("Segoe UI"))
            lf.lfQuality = 6;
        SetFontIndirect(&lf, TRUE);
    }
    LOGFONTA lfIcon = {};
    // If the icon font cannot be read, the menu font (or the GUI font substituted above) is used
    // instead.
    if (!CallSystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof(lfIcon), &lfIcon, 0))
        lfIcon = ncm.lfMenuFont;
    // With clearTypeFonts on XP or later, the icon, small caption and status fonts all get quality
    // 6; the command bar fonts get 5 in SetFontIndirect.
    if (clearTypeFonts && GetOSVersionInfo()->IsWinXPOrLater())
        lfIcon.lfQuality = ncm.lfSmCaptionFont.lfQuality = ncm.lfStatusFont.lfQuality = 6;
    RefreshThemeFont(smCaptionFont, ncm.lfSmCaptionFont);
    RefreshThemeFont(iconFont, lfIcon);
    // The bold icon font is the icon font with only its weight changed, so it follows the icon
    // font's face, size and quality.
    LOGFONTA lfIconBold = lfIcon;
    lfIconBold.lfWeight = FW_BOLD;
    RefreshThemeFont(iconBoldFont, lfIconBold);
    RefreshThemeFont(statusFont, ncm.lfStatusFont);
}

// fontsFromMenuFont records bUseStandardFace even when pLogFont is null, in which case the
// existing fonts are kept. Otherwise the regular, bold and two vertical fonts are rebuilt from the
// given font, and controlHeight is measured again.
void CXTPPaintManager::SetFontIndirect(const LOGFONTA* pLogFont, BOOL bUseStandardFace)
{
    fontsFromMenuFont = bUseStandardFace;
    if (!pLogFont)
        return;
    LOGFONTA lf = *pLogFont;
    if (clearTypeFonts && GetOSVersionInfo()->IsWinXPOrLater())
        lf.lfQuality = 5;
    regularFont.DeleteObject();
    boldFont.DeleteObject();
    verticalFont.DeleteObject();
    verticalBoldFont.DeleteObject();
    // iconBoldFont is deleted here but not rebuilt; RefreshThemeFont builds it again on the next
    // RefreshFonts because it then has no handle.
    iconBoldFont.DeleteObject();
    // Once a face equal to preferredFace (case-insensitive) is seen, preferTahoma is set and
    // nothing here clears it again.
    if (preferredFace.CompareNoCase(lf.lfFaceName) == 0)
        preferTahoma = TRUE;
    // The preferred face replaces the given one only for standard-face requests, and only when it
    // is installed.
    if (bUseStandardFace && preferTahoma && FontExists(preferredFace))
        CopyStringToBuffer(lf.lfFaceName, LF_FACESIZE, preferredFace);
    regularFont.CreateFontIndirect(&lf);
    LOGFONTA lfBold = lf;
    lfBold.lfWeight = FW_BOLD;
    boldFont.CreateFontIndirect(&lfBold);

    // The vertical fonts keep the size and weight of the regular font, but the face comes from
    // ChooseDefaultFontFace. An escapement of 2700 tenths of a degree turns the baseline to run
    // downwards.
    LOGFONTA lfVert = lf;
    lfVert.lfOrientation = 900;
    lfVert.lfEscapement = 2700;
    CopyStringToBuffer(lfVert.lfFaceName, LF_FACESIZE, ChooseDefaultFontFace(preferTahoma));
    verticalFont.CreateFontIndirect(&lfVert);
    lfVert.lfWeight = FW_BOLD;
    verticalBoldFont.CreateFontIndirect(&lfVert);

    // controlHeight is the regular font's line height on the screen plus 6, so a 16-pixel line
    // gives 22. The DC is detached before ReleaseDC so that the CDC destructor does not delete the
    // screen DC.
    CDC dc;
    HDC hScreen = ::GetDC(nullptr);
    dc.Attach(hScreen);
    controlHeight = TextHeight(&dc, &regularFont) + 6;
    dc.Detach();
    ::ReleaseDC(nullptr, hScreen);
}

// A bar counts as vertical by its position, and then gets the rotated fonts; a null bar gets the
// horizontal ones.
CFont* CXTPPaintManager::GetCommandBarFont(CXTPCommandBar* pBar, BOOL bBold)
{
    if (pBar && IsVerticalPosition(pBar->GetPosition()))
        return bBold ? &verticalBoldFont : &verticalFont;
    return bBold ? &boldFont : &regularFont;
}

// Shared drawing helpers.

void CXTPPaintManager::HorizontalLine(CDC* pDC, int x0, int x1, int y, COLORREF clr)
{
    // The color is cast to an index for GetColor, so values below kColorCount are read as table
    // indices and larger ones pass through as colors.
    pDC->FillSolidRect(x0, y, x1 - x0, 1, GetColor(static_cast<int>(clr)));
}

void CXTPPaintManager::VerticalLine(CDC* pDC, int x, int y0, int y1, COLORREF clr)
{
    pDC->FillSolidRect(x, y0, 1, y1 - y0, GetColor(static_cast<int>(clr)));
}

// Either index may be -1 to skip that part. A frame with the same index as the fill is not drawn,
// since it would not show against it.
void CXTPPaintManager::Draw3dRectIndexed(CDC* pDC, CRect rc, int nFrame, int nFill)
{
    if (nFill != -1)
        pDC->FillSolidRect(rc, GetColor(nFill));
    if (nFrame != -1 && nFrame != nFill)
        pDC->Draw3dRect(rc, GetColor(nFrame), GetColor(nFrame));
}

void CXTPPaintManager::Draw3dRect(CDC* pDC, CRect rc, int nTopLeft, int nBottomRight)
{
    pDC->Draw3dRect(rc, GetColor(nTopLeft), GetColor(nBottomRight));
}

// The pen guard selects a pen of the resolved color for both the move and the line.
void CXTPPaintManager::DrawLine(CDC* pDC, int x0, int y0, int x1, int y1, int nColor)
{
    CXTPPenGuard pen(pDC->GetSafeHdc(), GetColor(nColor));
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
}

void CXTPPaintManager::DrawAntialiasedDisc(CDC* pDC, CRect rc, COLORREF clrOutline, COLORREF clrFill)
{
    ::DrawAntialiasedDisc(pDC, rc, clrOutline, clrFill);
}

void CXTPPaintManager::SplitCaption(const CString& strText, CString& strLine1, CString& strLine2)
{
    strLine1 = strText;
    strLine2.Empty();
    const int nLength = strText.GetLength();
    if (strText.Find(' ', 1) < 1)
        return;
    const int nMiddle = nLength / 2;
    // The j == 0 term makes the first pair of positions run even for text shorter than 4, where
    // nMiddle - 2 is negative; "A B" finds its space at position 1.
    for (int j = 0; j <= nMiddle - 2 || j == 0; j++)
    {
        const int nCandidates[2] = {nMiddle - j, nMiddle + j + 1};
        for (int nPos : nCandidates)
        {
            if (nPos > 0 && nPos < nLength && strText[nPos] == ' ')
            {
                strLine1 = strText.Left(nPos);
                strLine2 = strText.Mid(nPos + 1);
                return;
            }
        }
        if (nMiddle - 2 < 0)
            break;
    }
}

// Copies the area into a top-down 32-bit DIB (negative height), sets the alpha byte of every pixel
// to 0xFF and copies it back, so drawing that left alpha at zero becomes fully opaque. An empty
// rect, or a failed DIB allocation, leaves the DC untouched.
void CXTPPaintManager::MakeOpaque(CDC* pDC, CRect rc)
{
    if (rc.IsRectEmpty())
        return;
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    void* pvBits = nullptr;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = rc.Width();
    bmi.bmiHeader.biHeight = -rc.Height();
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    HBITMAP hBitmap = ::CreateDIBSection(pDC->GetSafeHdc(), &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    if (!hBitmap)
        return;
    HGDIOBJ hOld = ::SelectObject(dcMem.GetSafeHdc(), hBitmap);
    ::BitBlt(dcMem.GetSafeHdc(), 0, 0, rc.Width(), rc.Height(), pDC->GetSafeHdc(), rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    DWORD* pPixels = static_cast<DWORD*>(pvBits);
    const size_t nCount = static_cast<size_t>(rc.Width()) * static_cast<size_t>(rc.Height());
    for (size_t i = 0; i < nCount; i++)
        pPixels[i] |= 0xFF000000u;
    ::BitBlt(pDC->GetSafeHdc(), rc.left, rc.top, rc.Width(), rc.Height(), dcMem.GetSafeHdc(), 0, 0, SRCCOPY);
    ::SelectObject(dcMem.GetSafeHdc(), hOld);
    ::DeleteObject(hBitmap);
}

void CXTPPaintManager::DrawGlowText(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bGlow)
{
    // The GLOBALS theme handle is opened on the first glow request and then kept until the
    // destructor. Without it, or when buffered painting cannot begin, the text goes through plain
    // DrawText.
    if (bGlow && (globalsStyle.GetThemeHandle() || globalsStyle.OpenThemeData(nullptr, L"GLOBALS")))
    {
        // GDI leaves the alpha of its text at zero, which glass shows through:
        // the text is drawn composited into a 32-bit buffer and blended back.
        BP_PAINTPARAMS params = {sizeof(params), BPPF_ERASE, nullptr, nullptr};
        HDC hBuffer = nullptr;
        if (HPAINTBUFFER hPaint =
                globalsStyle.BeginBufferedPaint(pDC->GetSafeHdc(), &rc, BPBF_TOPDOWNDIB, &params, &hBuffer))
        {
            // The first call only counts the wide characters; the second converts into a buffer
            // one element longer, so it ends with a zero.
            const int nLength = ::MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), nullptr, 0);
            std::vector<wchar_t> text(static_cast<size_t>(nLength) + 1, L'\0');
            ::MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), text.data(), nLength);
            // The buffer DC gets the target's current font, so the composited text matches the
            // size that was measured.
            HGDIOBJ hOldFont = ::SelectObject(hBuffer, ::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT));
            DTTOPTS options = {};
            options.dwSize = sizeof(options);
            options.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR;
            options.crText = pDC->GetTextColor();
            globalsStyle.DrawThemeTextEx(hBuffer, 0, 0, text.data(), nLength, nFormat, &rc, &options);
            ::SelectObject(hBuffer, hOldFont);
            // Passing TRUE copies the buffer back onto the target DC.
            globalsStyle.EndBufferedPaint(hPaint, TRUE);
            return;
        }
    }
    pDC->DrawText(strText, &rc, nFormat);
}

// Control state helpers.

XTPBarType CXTPPaintManager::BarTypeOf(CXTPControl* pControl)
{
    // A null control, or one without a parent bar, is treated as being on a normal bar at the top.
    return pControl && pControl->GetParent() ? pControl->GetParent()->GetType() : xtpBarTypeNormal;
}

XTPBarPosition CXTPPaintManager::BarPositionOf(CXTPControl* pControl)
{
    return pControl && pControl->GetParent() ? pControl->GetParent()->GetPosition() : xtpBarTop;
}

// A null bar, or one without a window, gives an empty rect.
CRect CXTPPaintManager::BarClientRect(CXTPCommandBar* pBar)
{
    CRect rc;
    if (pBar && pBar->GetSafeHwnd())
        ::GetClientRect(pBar->GetSafeHwnd(), &rc);
    return rc;
}

// keyboardCues of -1 defers to the parent bar; 1 forces cues on and any other value forces them
// off. A control without a bar shows them.
BOOL CXTPPaintManager::IsKeyboardCuesShown(CXTPControl* pControl) const
{
    if (keyboardCues != -1)
        return keyboardCues == 1;
    return pControl && pControl->GetParent() ? pControl->GetParent()->IsKeyboardCuesVisible() : TRUE;
}

CXTPImageManagerIcon* CXTPPaintManager::GetControlIcon(CXTPControl* pControl, int nWidth) const
{
    return pControl ? pControl->GetImage(nWidth) : nullptr;
}

// Edit and combo boxes are handled by type before the bar kind is checked, so they never reach the
// popup or toolbar routines from here.
CSize CXTPPaintManager::DrawControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    if (pControl->GetType() == xtpControlEdit)
        return DrawEditControl(pDC, pControl, bDraw);
    if (pControl->GetType() == xtpControlComboBox)
        return DrawComboBoxControl(pDC, pControl, bDraw);
    if (BarTypeOf(pControl) == xtpBarTypePopup)
        return DrawPopupBarControl(pDC, pControl, bDraw);
    return DrawToolBarControl(pDC, pControl, bDraw);
}

void CXTPPaintManager::DrawControlEntry(CDC* pDC, CXTPControl* pControl)
{
    DrawRectangle(pDC, pControl->GetRect(), pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                  pControl->GetChecked(), pControl->GetPopupOpen(), BarTypeOf(pControl), BarPositionOf(pControl));
}

COLORREF CXTPPaintManager::GetControlTextColor(CXTPControl* pControl)
{
    BOOL bEnabled = pControl->GetEnabled();
    // The split button's text is drawn as disabled when its enabled state is 3 for style 4, or 4
    // for any other style, even while the control reports itself enabled.
    if (pControl->GetType() == xtpControlSplitButtonPopup &&
        pControl->GetEnabledState() == (pControl->GetStyle() == 4 ? 3 : 4))
        bEnabled = FALSE;
    return GetRectangleTextColor(pControl->GetSelected(), pControl->GetPressed(), bEnabled, pControl->GetChecked(),
                                 pControl->GetPopupOpen(), BarTypeOf(pControl), BarPositionOf(pControl));
}

// Text is always single-line and vertically centered. In measure mode nothing is painted and the
// computed size is returned; in draw mode the result is always zero.
CSize CXTPPaintManager::DrawControlText(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bDraw,
                                        BOOL bSelected, BOOL bEnabled)
{
    nFormat |= DT_SINGLELINE | DT_VCENTER;
    if (!bDraw)
    {
        CRect rcCalc(0, 0, 0, 0);
        pDC->DrawText(strText, &rcCalc, nFormat | DT_CALCRECT);
        return rcCalc.Size();
    }
    // A disabled, unselected item is first drawn in the highlight color offset by one pixel to the
    // right and down; the text in the DC's color then goes on top, leaving an embossed edge.
    if (!bEnabled && !bSelected && embossDisabledText)
    {
        const COLORREF clrOld = pDC->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
        CRect rcEmboss = rc;
        rcEmboss.OffsetRect(1, 1);
        pDC->DrawText(strText, &rcEmboss, nFormat);
        pDC->SetTextColor(clrOld);
    }
    pDC->DrawText(strText, &rc, nFormat);
    return CSize(0, 0);
}

void CXTPPaintManager::DrawControlTextParts(CDC* pDC, CXTPControl* pControl, const CString& strText,
                                            const CString& strClean, CRect rc, BOOL bVertical, BOOL bCentered)
{
    // With cues on, the raw caption is drawn so that ampersands become underlines; with cues off,
    // the clean text is drawn with DT_NOPREFIX.
    const BOOL bCues = IsKeyboardCuesShown(pControl);
    const BOOL bDisabled = pControl && !pControl->GetEnabled() && !pControl->GetSelected();
    // Vertical text is always drawn from the clean text without cues, unclipped and without
    // vertical centering, from the rect's top-left corner.
    if (bVertical)
    {
        const UINT nFormat = DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE;
        if (bDisabled && embossDisabledText)
        {
            const COLORREF clrOld = pDC->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
            CRect rcEmboss = rc;
            rcEmboss.OffsetRect(1, 1);
            pDC->DrawText(strClean, &rcEmboss, nFormat);
            pDC->SetTextColor(clrOld);
        }
        pDC->DrawText(strClean, &rc, nFormat);
        return;
    }
    UINT nFormat = DT_SINGLELINE | DT_VCENTER | (bCentered ? DT_CENTER : 0);
    if (bDisabled && embossDisabledText)
    {
        const COLORREF clrOld = pDC->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
        CRect rcEmboss = rc;
        rcEmboss.OffsetRect(1, 1);
        pDC->DrawText(strClean, &rcEmboss, nFormat | DT_NOPREFIX);
        pDC->SetTextColor(clrOld);
    }
    // Controls in the ribbon caption take the composited path of DrawGlowText.
    const BOOL bGlow = pControl && pControl->IsInRibbonCaption();
    if (bCues)
        DrawGlowText(pDC, strText, rc, nFormat, bGlow);
    else
        DrawGlowText(pDC, strClean, rc, nFormat | DT_NOPREFIX, bGlow);
}

// Measures whichever string the cue setting will draw; an empty caption is measured as one space,
// so the height never drops to zero. Measure mode adds 8 or 10 for the arrow and swaps the axes
// for vertical bars. Draw mode paints and returns a zero size.
CSize CXTPPaintManager::DrawControlCaption(CDC* pDC, CXTPControl* pControl, CRect rc, BOOL bDraw, BOOL bVertical,
                                           BOOL bCentered, BOOL bArrow)
{
    const CString strCaption = pControl->GetCaption();
    CString strClean = strCaption;
    CXTPDrawKit::RemoveAmpersands(strClean);
    const BOOL bCues = IsKeyboardCuesShown(pControl);
    const CString& strMeasured = bCues ? strCaption : strClean;
    CRect rcCalc(0, 0, 0, 0);
    if (strMeasured.IsEmpty())
        pDC->DrawText(" ", 1, &rcCalc, DT_SINGLELINE | DT_CALCRECT);
    else
        pDC->DrawText(strMeasured, &rcCalc, DT_SINGLELINE | DT_CALCRECT | (bCues ? 0 : DT_NOPREFIX));
    CSize sz = rcCalc.Size();
    if (!bDraw)
    {
        if (bArrow)
            sz.cx += narrowDropArrows ? 8 : 10;
        return bVertical ? CSize(sz.cy, sz.cx) : sz;
    }
    // In draw mode the arrow takes 5 pixels. Horizontal example: a rect 60 wide, a 30-pixel
    // caption and an arrow give nWidth 35; the text starts at rc.left + 12 and ends 30 pixels
    // later, and the arrow sits at left + 35.
    const int nWidth = sz.cx + (bArrow ? 5 : 0);
    if (bVertical)
    {
        CRect rcText = rc;
        if (bCentered)
            rcText.top += std::max(0, (rc.Height() - nWidth) / 2);
        // The text's left edge is put half a text height right of the rect's middle: a rect 22
        // wide with a 14-pixel line gives rc.left + 18.
        rcText.left = rc.left + (rc.Width() + sz.cy) / 2;
        DrawControlTextParts(pDC, pControl, strCaption, strClean, rcText, TRUE, bCentered);
        if (bArrow)
            DrawPopupArrow(pDC, pControl, (rc.left + rc.right) / 2 - 1, rcText.top + sz.cx + 4, pControl->GetSelected(),
                           pControl->GetPopupOpen(), pControl->GetEnabled(), TRUE);
        return CSize(0, 0);
    }
    CRect rcText = rc;
    if (bCentered)
    {
        rcText.left = rc.left + (rc.Width() - nWidth) / 2;
        rcText.right = rcText.left + sz.cx;
    }
    DrawControlTextParts(pDC, pControl, strCaption, strClean, rcText, FALSE, FALSE);
    if (bArrow)
        DrawPopupArrow(pDC, pControl, rcText.left + sz.cx + 5, (rc.top + rc.bottom) / 2, pControl->GetSelected(),
                       pControl->GetPopupOpen(), pControl->GetEnabled(), FALSE);
    return CSize(0, 0);
}

CSize CXTPPaintManager::DrawTwoLineCaption(CDC* pDC, CXTPControl* pControl, CRect rc, BOOL bDraw, BOOL bVertical,
                                           BOOL bArrow)
{
    const CString strCaption = pControl->GetCaption();
    CString strLine1 = strCaption;
    CString strLine2;
    if (splitTwoLineCaptions)
        SplitCaption(strCaption, strLine1, strLine2);
    CString strClean1 = strLine1, strClean2 = strLine2, strClean = strCaption;
    CXTPDrawKit::RemoveAmpersands(strClean1);
    CXTPDrawKit::RemoveAmpersands(strClean2);
    CXTPDrawKit::RemoveAmpersands(strClean);

    if (!bDraw)
    {
        // These widths come from the raw lines, ampersands included. A caption that is empty after
        // cleaning is measured as one space on both lines.
        int w1 = pDC->GetTextExtent(strLine1).cx;
        int w2 = pDC->GetTextExtent(strLine2).cx;
        if (strClean.IsEmpty())
            w1 = w2 = pDC->GetTextExtent(" ", 1).cx;
        const CSize sz(std::max(w1, w2 + (bArrow ? 8 : 0)), 24);
        return bVertical ? CSize(sz.cy, sz.cx) : sz;
    }
    const BOOL bSelected = pControl->GetSelected();
    if (!bVertical)
    {
        const int nMid = (rc.top + rc.bottom) / 2;
        DrawControlTextParts(pDC, pControl, strLine1, strClean1, CRect(rc.left, rc.top, rc.right, nMid + 1), FALSE,
                             TRUE);
        const int b = pDC->GetTextExtent(strClean2).cx + (bArrow ? 9 : 0);
        const int x = rc.left + (rc.Width() - b) / 2;
        DrawControlTextParts(pDC, pControl, strLine2, strClean2, CRect(x, nMid, rc.right, rc.bottom), FALSE, FALSE);
        if (bArrow)
        {
            const int y = (nMid + rc.bottom) / 2;
            const int xArrow = strLine2.IsEmpty() ? (rc.left + rc.right) / 2 - 1 : x + b - 4;
            DrawPopupArrow(pDC, pControl, xArrow, y, bSelected, pControl->GetPopupOpen(), pControl->GetEnabled(),
                           FALSE);
        }
        return CSize(0, 0);
    }
    const int mx = (rc.left + rc.right) / 2;
    const CSize sz1 = pDC->GetTextExtent(strClean1);
    const CSize sz2 = pDC->GetTextExtent(strClean2);
    const int w1 = sz1.cx, h1 = sz1.cy, h2 = sz2.cy;
    const int w2 = sz2.cx + (bArrow ? 8 : 0);
    DrawControlTextParts(pDC, pControl, strLine1, strClean1,
                         CRect(rc.right - 1 - (rc.right - 1 - mx - h1 + 1) / 2, rc.top + (rc.Height() - w1 + 1) / 2,
                               rc.right - 1, rc.bottom),
                         TRUE, FALSE);
    const int y2 = rc.top + (rc.Height() - w2 + 1) / 2;
    DrawControlTextParts(pDC, pControl, strLine2, strClean2,
                         CRect(mx + 1 - (mx + 1 - h2 - (rc.left + 1) + 1) / 2, y2, mx + 1, rc.bottom), TRUE, FALSE);
    if (bArrow)
        DrawPopupArrow(pDC, pControl, (rc.left + 1 + mx + 1) / 2 - 2, y2 + w2 - 4, bSelected, pControl->GetPopupOpen(),
                       pControl->GetEnabled(), TRUE);
    return CSize(0, 0);
}

// Measures or paints a control on a non-popup bar. Check boxes and radio buttons get a mark and a
// caption. Style 4 gets a large icon above a two-line caption. Bars showing text below icons stack
// the caption under the icon. All other cases use the per-type layout. The control's own width and
// height, when positive, replace the measured values at the end.
CSize CXTPPaintManager::DrawToolBarControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    CXTPCommandBar* pBar = pControl->GetParent();
    const XTPBarPosition barPosition = BarPositionOf(pControl);
    const BOOL bVert = IsVerticalPosition(barPosition);
    // Default items are measured and drawn in the bold font, or the vertical bold font on vertical
    // bars.
    CXTPFontGuard font(pDC, GetCommandBarFont(pBar, pControl->IsItemDefault()));

    // Measure mode lays out against an empty rect; only the returned size matters then.
    const CRect rc = bDraw ? pControl->GetRect() : CRect(0, 0, 0, 0);
    const int nStyle = pControl->GetStyle();
    const XTPControlType type = pControl->GetType();
    const CSize szIcon = pControl->GetIconSize();
    const CSize szButton = pControl->GetButtonSize();
    // Styles 2, 3 and 4 always look for an icon; style 0 does so for every type except popups.
    // Other styles draw no icon.
    const BOOL bShowIconStyle = (nStyle == 0 && type != xtpControlPopup) || nStyle == 2 || nStyle == 3 || nStyle == 4;
    CXTPImageManagerIcon* pIcon = bShowIconStyle ? GetControlIcon(pControl, szIcon.cx) : nullptr;
    const BOOL bCaption = pControl->IsCaptionVisible();
    const BOOL bEnabled = pControl->GetEnabled();
    const BOOL bSelected = pControl->GetSelected();
    CSize szResult(0, 0);

    // Keeps the icon's aspect at the drawn width: a 32x24 icon drawn 16 wide is 12 high. An icon
    // of zero width falls back to the requested height.
    auto iconHeight = [&]() {
        return pIcon && pIcon->GetWidth() > 0 ? pIcon->GetHeight() * szIcon.cx / pIcon->GetWidth() : szIcon.cy;
    };
    auto drawIcon = [&](CPoint pt) {
        if (bDraw && pIcon)
            DrawImage(pDC, pt, CSize(szIcon.cx, iconHeight()), pIcon, bSelected, pControl->GetPressed(), bEnabled,
                      pControl->GetChecked(), pControl->GetPopupOpen(), TRUE);
    };
    // Centered placement centers on both axes. Otherwise the icon sits 3 pixels from the top on
    // vertical bars, or 3 pixels from the left on horizontal ones, centered on the other axis.
    auto iconPlace = [&](const CRect& r, BOOL bCentred) {
        if (bCentred)
            return CPoint(r.left + (r.Width() - szIcon.cx) / 2, r.top + (r.Height() - iconHeight()) / 2);
        if (bVert)
            return CPoint(r.left + (r.Width() - szIcon.cx) / 2, r.top + 3);
        return CPoint(r.left + 3, r.top + (r.Height() - iconHeight()) / 2);
    };

    // The 13x13 mark sits 3 pixels in from the leading edge and the caption starts 5 pixels after
    // it. A 40x14 caption with a 22-high button measures 61x22 on a horizontal bar.
    if (type == xtpControlCheckBox || type == xtpControlRadioButton)
    {
        const CSize szMark(13, 13);
        const CSize szCaption = DrawControlCaption(pDC, pControl, rc, FALSE, bVert, FALSE, FALSE);
        if (bDraw)
        {
            CRect rcMark = bVert ? CRect(CPoint(rc.left + (rc.Width() - 13) / 2, rc.top + 3), szMark)
                                 : CRect(CPoint(rc.left + 3, rc.top + (rc.Height() - 13) / 2), szMark);
            if (type == xtpControlCheckBox)
                DrawCheckBoxMark(pDC, rcMark, TRUE, bSelected, pControl->GetPressed(), pControl->GetCheckedState() == -1 ? pControl->GetChecked() : pControl->GetCheckedState(), bEnabled);
            else
                DrawRadioButtonMark(pDC, rcMark, TRUE, bSelected, pControl->GetPressed(), pControl->GetChecked(), bEnabled);
            pDC->SetTextColor(GetControlTextColor(pControl));
            CRect rcText = rc;
            if (bVert)
                rcText.top = rcMark.bottom + 5;
            else
                rcText.left = rcMark.right + 5;
            DrawControlCaption(pDC, pControl, rcText, TRUE, bVert, FALSE, FALSE);
            if (pControl->IsFocused())
            {
                pDC->SetTextColor(GetColor(COLOR_BTNTEXT));
                pDC->SetBkColor(GetColor(COLOR_BTNFACE));
                pDC->DrawFocusRect(&rcText);
            }
        }
        const int nHeight = std::max(szButton.cy, (bVert ? szCaption.cx : szCaption.cy) + 6);
        szResult = bVert ? CSize(nHeight, szCaption.cy + 13 + 5 + 3) : CSize(szCaption.cx + 13 + 5 + 3, nHeight);
    }
    else
    {
        if (bDraw)
        {
            // The frame is painted before the text color is chosen, so the text sits on top of it.
            if (type == xtpControlSplitButtonPopup)
                DrawSplitButtonFrame(pDC, pControl, rc);
            else if (!pControl->SkipsButtonFrame())
                DrawControlEntry(pDC, pControl);
            pDC->SetTextColor(GetControlTextColor(pControl));
            pDC->SetBkMode(TRANSPARENT);
        }
        const BOOL bPopupArrow = type == xtpControlPopup;
        // The icon comes from the bar's large icon size, except on popup bars, where the normal
        // icon is kept. The width is the largest of twice controlHeight (at least 22) less 3, 42,
        // and the caption plus 5: controlHeight 22 with a 30-pixel caption gives 42. The height is
        // three fixed rows when fixedRowHeight is set, else the icon plus d plus 7.
        if (nStyle == 4)
        {
            // Caption below the icon.
            CXTPImageManagerIcon* pLarge = pIcon;
            CSize szLarge = szIcon;
            if (pBar && pBar->GetType() != xtpBarTypePopup)
            {
                szLarge = pBar->GetLargeIconSize(TRUE);
                pLarge = GetControlIcon(pControl, szLarge.cx);
            }
            const int d = GetDoubledExtent();
            const BOOL bArrow = type == xtpControlPopup || type == xtpControlSplitButtonPopup ||
                                type == xtpControlButtonPopup;
            const CSize szCaption = DrawTwoLineCaption(pDC, pControl, rc, FALSE, bVert, bArrow);
            int cx = std::max({2 * std::max(controlHeight, 22) - 3, 42, static_cast<int>(bVert ? szCaption.cy : szCaption.cx) + 5});
            int cy = fixedRowHeight > 0 ? 3 * fixedRowHeight : static_cast<int>(szLarge.cy) + d + 7;
            // On vertical bars the axes are swapped, and the cross size is widened to fit the
            // caption plus 6.
            if (bVert)
            {
                std::swap(cx, cy);
                cx = std::max(cx, static_cast<int>(szCaption.cx) + 6);
            }
            if (bDraw)
            {
                if (pLarge)
                {
                    const CPoint pt = bVert ? CPoint(rc.left + d + 4, rc.top + (rc.Height() - szLarge.cy) / 2)
                                            : CPoint(rc.left + (rc.Width() - szLarge.cx) / 2, rc.top + 3);
                    DrawImage(pDC, pt, szLarge, pLarge, bSelected, pControl->GetPressed(), bEnabled,
                              pControl->GetChecked(), pControl->GetPopupOpen(), TRUE);
                }
                // The caption takes a strip d pixels deep: along the bottom, one pixel up, on
                // horizontal bars, or down the left side on vertical bars.
                const CRect rcCaption = bVert ? CRect(rc.left, rc.top, rc.left + d, rc.bottom)
                                              : CRect(rc.left, rc.bottom - d - 1, rc.right, rc.bottom - 1);
                DrawTwoLineCaption(pDC, pControl, rcCaption, TRUE, bVert, bArrow);
            }
            szResult = CSize(cx, cy);
        }
        else if (pIcon && pBar && pBar->GetShowTextBelowIcons())
        {
            // The drop part of a split button is left out, so the icon and caption center over the
            // button part only; the measured width then adds 11 for that part.
            CRect rcWork = rc;
            if (type == xtpControlSplitButtonPopup)
                rcWork.right -= splitDropWidth;
            drawIcon(CPoint(rcWork.left + (rcWork.Width() - szIcon.cx) / 2, rcWork.top + 4));
            const CSize szCaption = DrawControlCaption(pDC, pControl, CRect(), FALSE, FALSE, TRUE, bPopupArrow);
            if (bDraw)
                DrawControlCaption(pDC, pControl, CRect(rcWork.left, rcWork.top + szButton.cy - 4, rcWork.right, rcWork.bottom),
                                   TRUE, FALSE, TRUE, bPopupArrow);
            // The width is the button width or the caption plus 10, whichever is larger; the
            // height is the button height plus the caption height.
            szResult = CSize(std::max(szButton.cx, szCaption.cx + 10) + (type == xtpControlSplitButtonPopup ? 11 : 0),
                             szButton.cy + szCaption.cy);
        }
        else
        {
            // Places the icon at the leading edge and the caption after it. With a 50x20 caption
            // and a 23x22 button on a horizontal bar, without narrowDropArrows, it measures 50 +
            // 23 + 4 - 1 = 76 by 26. Without an icon, the caption alone is centered and padded by
            // 8 along the bar.
            auto captionLayout = [&](CRect rcArea, CSize szBtn, BOOL bArrow) {
                const CSize szCaption = DrawControlCaption(pDC, pControl, rcArea, FALSE, bVert, FALSE, bArrow);
                if (pIcon)
                {
                    if (bDraw)
                    {
                        drawIcon(iconPlace(rcArea, FALSE));
                        CRect rcText = rcArea;
                        if (bVert)
                            rcText.top += szBtn.cy;
                        else
                            rcText.left += narrowDropArrows ? szBtn.cx : szBtn.cx - 1;
                        DrawControlCaption(pDC, pControl, rcText, TRUE, bVert, FALSE, bArrow);
                    }
                    if (bVert)
                        return CSize(std::max(szBtn.cx, szCaption.cx + 6), szCaption.cy + szBtn.cx + 3);
                    return CSize(szCaption.cx + szBtn.cx + 4 - (narrowDropArrows ? 0 : 1),
                                 std::max(szBtn.cy, szCaption.cy + 6));
                }
                if (bDraw)
                    DrawControlCaption(pDC, pControl, rcArea, TRUE, bVert, TRUE, bArrow);
                if (bVert)
                    return CSize(std::max(szBtn.cx, szCaption.cx + 6), szCaption.cy + 8);
                return CSize(szCaption.cx + 8, std::max(szBtn.cy, szCaption.cy + 6));
            };
            switch (type)
            {
            case xtpControlPopup:
                if (!pIcon)
                {
                    // The caption is always measured with arrow room, but the arrow is drawn only
                    // off the menu bar, so menu bar items keep the same size whether or not an
                    // arrow is shown.
                    const BOOL bArrowShown = !(pBar && pBar->GetType() == xtpBarTypeMenuBar);
                    const CSize szCaption = DrawControlCaption(pDC, pControl, rc, FALSE, bVert, FALSE, TRUE);
                    if (bDraw)
                        DrawControlCaption(pDC, pControl, rc, TRUE, bVert, TRUE, bArrowShown);
                    szResult = CSize(szCaption.cx + 6, szCaption.cy + 6);
                }
                else if (bCaption)
                    szResult = captionLayout(rc, szButton, TRUE);
                else
                {
                    // An icon-only popup draws a small triangle 5 to 9 pixels in from the right
                    // edge; its width is the button height plus 7.
                    drawIcon(iconPlace(rc, FALSE));
                    if (bDraw)
                    {
                        const int cy = (rc.top + rc.bottom) / 2;
                        const POINT pts[3] = {{rc.right - 9, cy - 1}, {rc.right - 5, cy - 1}, {rc.right - 7, cy + 1}};
                        FillTriangle(pDC, pts[0], pts[1], pts[2], pDC->GetTextColor());
                    }
                    szResult = CSize(szButton.cy + 7, szButton.cy);
                }
                break;
            case xtpControlSplitButtonPopup:
            {
                // A split button without an icon lays out as if its button part were 22x22. The
                // drop part, splitDropWidth wide, is cut off before layout and added back to the
                // width.
                const CSize szBtn = pIcon ? szButton : CSize(22, 22);
                if (bCaption)
                {
                    CRect rcArea = rc;
                    rcArea.right -= splitDropWidth;
                    szResult = captionLayout(rcArea, szBtn, FALSE);
                    szResult.cx += splitDropWidth;
                }
                else
                {
                    drawIcon(iconPlace(rc, FALSE));
                    szResult = CSize(szBtn.cx + splitDropWidth, szBtn.cy);
                }
                break;
            }
            // These types get no size here and keep 0x0 unless the control has its own width or
            // height.
            case xtpControlComboBox:
            case xtpControlEdit:
            case xtpControlCustom:
                break;
            default:
                if (bCaption)
                    szResult = captionLayout(rc, pIcon ? szButton : CSize(22, 22), FALSE);
                else
                {
                    // Plain buttons and button popups center the icon; the other types keep the
                    // edge placement from iconPlace.
                    drawIcon(iconPlace(rc, type == xtpControlButton || type == xtpControlButtonPopup));
                    szResult = szButton;
                }
                break;
            }
        }
    }
    // The control's width runs along the bar, so on vertical bars it sets the height; the height
    // likewise sets the cross size.
    if (pControl->GetWidth() > 0)
        (bVert ? szResult.cy : szResult.cx) = pControl->GetWidth();
    if (pControl->GetHeight() > 0)
        (bVert ? szResult.cx : szResult.cy) = pControl->GetHeight();
    return szResult;
}

// The icon column of a popup item: with controlHeight 22 and 16x16 icons it is 26 wide and 22
// high.
CSize CXTPPaintManager::GetPopupIconCellSize(CXTPCommandBar* pBar)
{
    const CSize szIcon = pBar ? pBar->GetIconSize() : GetDefaultIconSize();
    return CSize(std::max(controlHeight, static_cast<int>(szIcon.cx)) + 4,
                 std::max(controlHeight, static_cast<int>(szIcon.cy) + 6));
}

BOOL CXTPPaintManager::IsDoubleGripper(CXTPCommandBar* pBar)
{
    // Only popup bars can have a double gripper; any other bar, or null, gives FALSE.
    const CXTPPopupBar* pPopupBar = dynamic_cast<const CXTPPopupBar*>(pBar);
    return pPopupBar && pPopupBar->GetDoubleGripper();
}

// One icon cell wide (two for a double gripper) plus a one-pixel line: 27, or 53 when doubled,
// with 26-pixel cells. Non-popup bars get 0.
int CXTPPaintManager::GetPopupBarGripperWidth(CXTPCommandBar* pBar)
{
    if (!pBar || pBar->GetType() != xtpBarTypePopup)
        return 0;
    return GetPopupIconCellSize(pBar).cx * (IsDoubleGripper(pBar) ? 2 : 1) + 1;
}

// Lays a menu item out as an icon cell, then the caption after popupTextGap, then a shortcut
// right-aligned 19 pixels in from the edge. Items of the caption-and-description style put the
// caption in bold on a top line and the description wrapped below it. The width is the gap,
// caption, shortcut and cell plus 32; the height is the cell height, raised for a description.
CSize CXTPPaintManager::DrawPopupBarControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    CXTPCommandBar* pBar = pControl->GetParent();
    CXTPFontGuard font(pDC, GetCommandBarFont(pBar, pControl->IsItemDefault()));
    CSize szCell = GetPopupIconCellSize(pBar);
    if (IsDoubleGripper(pBar))
        szCell.cx *= 2;
    // Labels lose the icon cell unless labelIconIndent is set; style 1 labels shrink to
    // controlHeight.
    if (pControl->GetType() == xtpControlLabel)
    {
        if (!labelIconIndent)
            szCell.cx = 0;
        if (pControl->GetStyle() == 1)
            szCell.cy = controlHeight;
    }
    BOOL bEnabled = pControl->GetEnabled();
    if (pControl->GetType() == xtpControlSplitButtonPopup && pControl->GetEnabledState() == 4)
        bEnabled = FALSE;
    // An item with a description under its caption: the caption line in the
    // bold font, the description wrapped below it.
    const CString strDescription =
        pControl->GetStyle() == xtpButtonCaptionAndDescription ? pControl->GetDescription() : CString();
    const BOOL bDescribed = !strDescription.IsEmpty();
    if (bDescribed)
        font.SelectOtherFont(&boldFont);
    const CRect rc = pControl->GetRect();
    CRect rcLine = rc;
    const int nLineHeight = pDC->GetTextExtent(" ", 1).cy;
    // A described item's caption line is one text line plus 10 pixels, with the description below
    // it.
    if (bDescribed)
        rcLine.bottom = rc.top + nLineHeight + 10;
    CRect rcText(rc.left + popupTextGap + szCell.cx, rcLine.top, rc.right, rcLine.bottom);
    const CRect rcShortcut(rc.left + szCell.cx + 8, rcLine.top, rc.right - 19, rcLine.bottom);

    CString strCaption = pControl->GetCaption();
    UINT nFormat = DT_END_ELLIPSIS;
    if (pBar && !pBar->IsKeyboardCuesVisible())
    {
        CXTPDrawKit::RemoveAmpersands(strCaption);
        nFormat |= DT_NOPREFIX;
    }
    const CString strShortcut = pControl->GetType() == xtpControlButton ? pControl->GetShortcutText() : CString();
    // Only plain buttons show a shortcut; the caption area gives up the shortcut's width plus 19
    // pixels.
    const CSize szShortcut = strShortcut.IsEmpty() ? CSize(0, 0)
                                                   : DrawControlText(pDC, strShortcut, CRect(), 0, FALSE, FALSE, TRUE);
    if (!strShortcut.IsEmpty())
        rcText.right -= szShortcut.cx + 19;
    // Measured at full length: the rectangle of the last layout must not
    // cut the caption that decides the new one.
    const CRect rcMeasure(rcText.left, rcText.top, rcText.left + 32767, rcText.bottom);
    // The draw path passes bDraw FALSE here too, so this call only measures; measuring without
    // DT_END_ELLIPSIS keeps the full caption width.
    const CSize szText = DrawControlText(pDC, strCaption, bDraw ? rcText : rcMeasure,
                                         bDraw ? nFormat : (nFormat & ~static_cast<UINT>(DT_END_ELLIPSIS)), FALSE,
                                         FALSE, TRUE);
    if (bDraw)
    {
        pDC->SetBkMode(TRANSPARENT);
        DrawControlText(pDC, strCaption, rcText, nFormat, TRUE, pControl->GetSelected(), bEnabled);
        if (!strShortcut.IsEmpty())
            DrawControlText(pDC, strShortcut, rcShortcut, DT_RIGHT, TRUE, pControl->GetSelected(), bEnabled);
    }
    CSize sz(popupTextGap + szText.cx + szShortcut.cx + szCell.cx + 32, szCell.cy);
    if (bDescribed)
    {
        // The description uses the bar's regular font again after the bold caption.
        font.SelectOtherFont(GetCommandBarFont(pBar));
        const UINT nWrap = DT_WORDBREAK | DT_NOPREFIX;
        if (bDraw)
        {
            CRect rcDescription(rcText.left, rcLine.bottom - 2, rc.right - 10, rc.bottom);
            pDC->DrawText(strDescription, &rcDescription, nWrap);
        }
        // The description is measured wrapped to about half its length, on
        // two lines.
        const int nDescription = pDC->GetTextExtent(strDescription).cx;
        CRect rcTwoLines(0, 0, 0, 0);
        pDC->DrawText("X\nX", &rcTwoLines, DT_CALCRECT | DT_NOPREFIX);
        sz.cx = std::max(static_cast<int>(sz.cx), popupTextGap + nDescription / 2 + static_cast<int>(szCell.cx) + 32);
        sz.cy = std::max(static_cast<int>(szCell.cy), nLineHeight + static_cast<int>(rcTwoLines.Height()) + 19);
    }
    // A positive fixed width or height replaces the measured one.
    if (pControl->GetWidth() > 0)
        sz.cx = pControl->GetWidth();
    if (pControl->GetHeight() > 0)
        sz.cy = pControl->GetHeight();
    return sz;
}

COLORREF CXTPPaintManager::GetEditBackColor(CXTPControl* pControl)
{
    // Enabled fields get the window color and disabled ones the button face.
    return GetColor(pControl->GetEnabled() ? COLOR_WINDOW : COLOR_BTNFACE);
}

// The label part of edit and combo controls on toolbars and their
// measuring; the themes draw the fields, the controls' windows the text.
CSize CXTPPaintManager::DrawEditControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    // Only drawing on popup bars goes to the popup item routine; measuring always goes to
    // MeasureEditControl, which handles popup bars itself.
    if (bDraw && BarTypeOf(pControl) == xtpBarTypePopup)
        return DrawPopupBarControl(pDC, pControl, TRUE);
    const CSize szIcon = pControl->GetIconSize();
    CXTPImageManagerIcon* pIcon = GetControlIcon(pControl, szIcon.cx);
    const BOOL bCaption = pControl->IsCaptionVisible();
    if (!bDraw)
        return MeasureEditControl(pDC, pControl, pIcon != nullptr, bCaption);
    const CRect rc = pControl->GetRect();
    // The icon sits 3 pixels in from the left and the caption starts 6 pixels past it, or 2 pixels
    // in without an icon; the field itself is not painted here.
    if (pIcon)
        DrawImage(pDC, CPoint(rc.left + 3, rc.top + (rc.Height() - szIcon.cy) / 2), szIcon, pIcon, FALSE, FALSE,
                  pControl->GetEnabled(), FALSE, FALSE, TRUE);
    if (bCaption)
    {
        CXTPFontGuard captionFont(pDC, &regularFont,
                                  GetRectangleTextColor(FALSE, FALSE, pControl->GetEnabled(), FALSE, FALSE,
                                                        BarTypeOf(pControl), BarPositionOf(pControl)));
        pDC->SetBkMode(TRANSPARENT);
        DrawControlCaption(pDC, pControl, CRect(rc.left + (pIcon ? szIcon.cx + 6 : 2), rc.top, rc.right, rc.bottom),
                           TRUE, FALSE, FALSE, FALSE);
    }
    return CSize(0, 0);
}

// Works out the control's height, its combo button width and the label width left of its field. A
// changed label width is stored in the control and triggers a delayed parent layout; an unchanged
// one does not, so repeated measuring does not keep asking for layouts.
CSize CXTPPaintManager::MeasureEditControl(CDC* pDC, CXTPControl* pControl, BOOL bIcon, BOOL bCaption)
{
    CXTPFontGuard font(pDC, &iconFont);
    const int nTextIcon = TextHeight(pDC, &iconFont);
    const BOOL bCombo = pControl->GetType() == xtpControlComboBox;
    // Without a fixed row height, the height is the icon font's line height plus 7. Combos whose
    // line is under 13 pixels get 20, and a caption raises it to the regular font's line plus 7.
    int h = fixedRowHeight > 0 ? fixedRowHeight : nTextIcon + 7;
    if (bCombo && fixedRowHeight <= 0 && nTextIcon < 13)
        h = 20;
    if (bCaption && fixedRowHeight <= 0)
        h = std::max(h, TextHeight(pDC, &regularFont) + 7);
    int nCaption = 0;
    if (bCaption)
    {
        CXTPFontGuard captionFont(pDC, &regularFont);
        nCaption = DrawControlCaption(pDC, pControl, CRect(), FALSE, FALSE, FALSE, FALSE).cx;
    }
    const int nWidth = pControl->GetWidth() > 0 ? pControl->GetWidth() : 100;
    CXTPHostedControlMetrics* pMetrics = dynamic_cast<CXTPHostedControlMetrics*>(pControl);
    if (bCombo && pMetrics)
        pMetrics->SetButtonWidth(std::max(15, ::MulDiv(h, 9, 14) + 1));
    int nLabel = 0;
    CSize sz;
    if (BarTypeOf(pControl) == xtpBarTypePopup)
    {
        // On popup bars the label spans the gripper, gap and caption plus 5, and the control is
        // the gripper plus its field width (100 unless set).
        const int nGripper = GetPopupBarGripperWidth(pControl->GetParent());
        nLabel = nGripper + popupTextGap + nCaption + 5;
        sz = CSize(nGripper + nWidth, h);
    }
    else
    {
        // On toolbars the label is the icon plus 4 and the caption plus 5, and an icon raises the
        // height to at least the button height.
        nLabel = (bIcon ? pControl->GetIconSize().cx + 4 : 0) + (bCaption ? nCaption + 5 : 0);
        if (bIcon)
            h = std::max(h, static_cast<int>(pControl->GetButtonSize().cy));
        sz = CSize(nWidth, h);
    }
    if (pMetrics && pMetrics->GetLabelWidth() != nLabel)
    {
        pMetrics->SetLabelWidth(nLabel);
        pControl->DelayLayoutParent();
    }
    return sz;
}

CSize CXTPPaintManager::DrawComboBoxControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw)
{
    // The qualified call runs the base edit routine even where a theme overrides DrawEditControl.
    return CXTPPaintManager::DrawEditControl(pDC, pControl, bDraw);
}

// Returns the control's rect with the drop part cut off: popupSplitDropWidth on popup bars,
// splitDropWidth plus one on toolbars. Style 4 controls instead lose the doubled extent from the
// bottom, or from the left on vertical bars.
CRect CXTPPaintManager::GetSplitDropDownRect(CXTPControl* pControl)
{
    CRect rc = pControl->GetRect();
    if (BarTypeOf(pControl) == xtpBarTypePopup)
        rc.right -= popupSplitDropWidth;
    else if (pControl->GetStyle() == 4)
    {
        if (IsVerticalPosition(BarPositionOf(pControl)))
            rc.left += GetDoubledExtent();
        else
            rc.bottom -= GetDoubledExtent();
    }
    else
        rc.right -= splitDropWidth + 1;
    return rc;
}

// Only floating bars have a caption; others measure 0x0. The strip is inset 3 pixels, and its
// bottom is at least 18 or the text height plus 3: a 13-pixel text gives bottom 18 and a returned
// height of 15. The title leaves two strip heights free at the right.
CSize CXTPPaintManager::DrawFloatingBarCaption(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw)
{
    if (!pBar || pBar->GetPosition() != xtpBarFloating)
        return CSize(0, 0);
    CXTPFontGuard font(pDC, &smCaptionFont);
    const CRect rcClient = BarClientRect(pBar);
    const CRect rc(3, 3, rcClient.Width() - 3, std::max(18, TextHeight(pDC, &smCaptionFont) + 3));
    if (bDraw)
    {
        pDC->FillSolidRect(rc, floatCaptionBack);
        pDC->SetTextColor(floatCaptionText);
        pDC->SetBkMode(TRANSPARENT);
        CRect rcText(5, rc.top, rc.right - 2 * rc.Height(), rc.bottom);
        pDC->DrawText(pBar->GetTitle(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    return CSize(rc.Width(), rc.Height());
}

// The pane data must point to a status bar pane. A disabled pane shows its text only while its bar
// asks for that, or when it has no bar.
void CXTPPaintManager::DrawStatusBarPane(CDC* pDC, CRect rc, void* pPaneData)
{
    CXTPStatusBarPane* pPane = static_cast<CXTPStatusBarPane*>(pPaneData);
    if (!pDC || !pPane)
        return;
    const BOOL bEnabled = (pPane->m_nStyle & SBPS_DISABLED) == 0;
    // A disabled pane shows its text only while the bar asks for it.
    const BOOL bDrawText =
        bEnabled || (pPane->m_pStatusBar ? pPane->m_pStatusBar->IsDrawDisabledText() : TRUE);
    const CString strText = bDrawText ? pPane->m_strText : CString();

    // A background of -1 means none. Bordered panes keep one pixel clear on each side for the
    // border.
    if (pPane->m_clrBackground != static_cast<COLORREF>(-1))
    {
        CRect rcBack(rc);
        if (!(pPane->m_nStyle & SBPS_NOBORDERS))
            rcBack.DeflateRect(1, 1);
        pDC->FillSolidRect(rcBack, pPane->m_clrBackground);
    }

    CXTPFontGuard font(pDC, pPane->GetFont());
    rc.DeflateRect(pPane->m_rcMargins.left, pPane->m_rcMargins.top, pPane->m_rcMargins.right,
                   pPane->m_rcMargins.bottom);

    CXTPImageManagerIcon* pIcon = pPane->GetImage();
    // The icon is drawn only where it fits the room left by the margins.
    if (pIcon && (pIcon->GetWidth() > rc.Width() || pIcon->GetHeight() > rc.Height()))
        pIcon = nullptr;

    // Alignment 1 centers and 2 right-aligns the icon and text together; other values leave them
    // at the left. A content width of 40 in a 100-pixel pane moves left by 30 when centered and by
    // 60 when right-aligned. Content wider than the pane stays at the left.
    if (pPane->m_nAlignment == 1 || pPane->m_nAlignment == 2)
    {
        int cxContent = strText.IsEmpty() ? 0 : pDC->GetTextExtent(strText, strText.GetLength()).cx;
        if (pIcon)
            cxContent += pIcon->GetWidth() + (strText.IsEmpty() ? 0 : 2);
        if (cxContent < rc.Width())
            rc.left += pPane->m_nAlignment == 1 ? (rc.Width() - cxContent) / 2 : rc.Width() - cxContent;
    }

    if (pIcon)
    {
        const CPoint pt(rc.left, rc.top + (rc.Height() - pIcon->GetHeight()) / 2);
        pIcon->Draw(pDC, pt.x, pt.y, bEnabled ? pIcon->GetNormalImage() : pIcon->GetDisabledImage());
        rc.left += pIcon->GetWidth() + 2;
    }

    if (strText.IsEmpty())
        return;
    // A pane color of -1 means none, so statusTextColor is used; disabled panes are always gray.
    COLORREF clrText = pPane->m_clrText != static_cast<COLORREF>(-1) ? pPane->m_clrText : statusTextColor;
    if (!bEnabled)
        clrText = GetColor(COLOR_GRAYTEXT);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    pDC->DrawText(strText, &rc, DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER);
}

// With status styles open, gripper panes get part 2 and others part 1; otherwise a sunken 3D frame
// is drawn.
void CXTPPaintManager::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, BOOL bGripperPane)
{
    if (useStatusStyle && statusStyle.GetThemeHandle())
    {
        statusStyle.DrawThemeBackground(pDC->GetSafeHdc(), bGripperPane ? 2 : 1, 0, &rc, nullptr);
        return;
    }
    Draw3dRect(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
}

// The themed gripper is 18 pixels wide at the right edge. The classic one is three diagonal ridges
// 4 pixels apart, each two shadow lines with a highlight line beside them.
void CXTPPaintManager::DrawStatusBarGripper(CDC* pDC, CRect rc)
{
    if (useStatusStyle && statusStyle.GetThemeHandle())
    {
        CRect rcGripper(rc.right - 18, rc.top, rc.right, rc.bottom);
        statusStyle.DrawThemeBackground(pDC->GetSafeHdc(), 3, 0, &rcGripper, nullptr);
        return;
    }
    const int w = rc.right, h = rc.bottom;
    for (int k = 0; k < 3; k++)
    {
        DrawLine(pDC, w - 3 - 4 * k, h - 2, w - 1, h - 4 - 4 * k, COLOR_BTNSHADOW);
        DrawLine(pDC, w - 4 - 4 * k, h - 2, w - 1, h - 5 - 4 * k, COLOR_BTNSHADOW);
    }
    for (int k = 0; k < 3; k++)
        DrawLine(pDC, w - 5 - 4 * k, h - 2, w - 1, h - 6 - 4 * k, COLOR_BTNHIGHLIGHT);
}

void CXTPPaintManager::FillDockBar(CDC* pDC, CWnd* pDockBar)
{
    // A null or windowless dock bar leaves the rect empty, so nothing is filled.
    CRect rc;
    if (pDockBar && pDockBar->GetSafeHwnd())
        ::GetClientRect(pDockBar->GetSafeHwnd(), &rc);
    pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
}

void CXTPPaintManager::FillStatusBar(CDC* pDC, CWnd* pStatusBar)
{
    CRect rc;
    if (pStatusBar && pStatusBar->GetSafeHwnd())
        ::GetClientRect(pStatusBar->GetSafeHwnd(), &rc);
    if (useStatusStyle && statusStyle.GetThemeHandle())
        statusStyle.DrawThemeBackground(pDC->GetSafeHdc(), 0, 0, &rc, nullptr);
    else
        pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
}

// The expand-toolbar button: measure mode only places the control, using the bar size passed in
// lpParam, as an 11-pixel strip at the far end (at the bottom for side and popup bars), and
// returns 0x0. The expand-menu button always reports a height of 12. Every other kind is only
// drawn, and only when a control is given.
CSize CXTPPaintManager::DrawSpecialControl(CDC* pDC, XTPSpecialControl nKind, CXTPControl* pControl,
                                           CXTPCommandBar* pBar, BOOL bDraw, LPVOID lpParam)
{
    auto polyline = [&](POINT a, POINT b, POINT c) {
        const POINT pts[3] = {a, b, c};
        pDC->Polyline(pts, 3);
    };
    if (nKind == xtpButtonExpandToolbar)
    {
        const XTPBarPosition pos = pBar ? pBar->GetPosition() : xtpBarTop;
        const BOOL bVertLike = pos == xtpBarLeft || pos == xtpBarRight || pos == xtpBarPopup;
        if (!bDraw)
        {
            const CSize szBar = lpParam ? *static_cast<CSize*>(lpParam) : CSize(0, 0);
            if (pControl)
                pControl->SetRect(bVertLike ? CRect(2, szBar.cy - 13, szBar.cx - 2, szBar.cy - 2)
                                            : CRect(szBar.cx - 13, 2, szBar.cx - 2, szBar.cy - 2));
            return CSize(0, 0);
        }
        DrawControlEntry(pDC, pControl);
        const COLORREF clr = GetControlTextColor(pControl);
        const CRect rc = pControl->GetRect();
        CXTPPenGuard pen(pDC->GetSafeHdc(), clr);
        // When bit 0x10000000 of the bar's flags is set, two double chevrons are drawn beside the
        // triangle.
        const BOOL bHidden = pBar && pBar->GetFlags() & 0x10000000;
        if (!bVertLike)
        {
            const int cx = (rc.left + rc.right) / 2;
            FillTriangle(pDC, CPoint(cx - 2, rc.bottom - 7), CPoint(cx + 2, rc.bottom - 7), CPoint(cx, rc.bottom - 5), clr);
            if (bHidden)
                for (int dx : {0, 1, 4, 5})
                    polyline(CPoint(rc.left + 2 + dx, rc.top + 4), CPoint(rc.left + 4 + dx, rc.top + 6),
                             CPoint(rc.left + 1 + dx, rc.top + 9));
        }
        else
        {
            FillTriangle(pDC, CPoint(rc.left + 6, rc.top + 3), CPoint(rc.left + 6, rc.top + 7), CPoint(rc.left + 4, rc.top + 5), clr);
            if (bHidden)
                for (int dy : {0, 1, 4, 5})
                    polyline(CPoint(rc.right - 8, rc.top + 2 + dy), CPoint(rc.right - 6, rc.top + 4 + dy),
                             CPoint(rc.right - 3, rc.top + 1 + dy));
        }
        return CSize(0, 0);
    }
    if (nKind == xtpButtonExpandMenu)
    {
        if (bDraw && pControl)
        {
            DrawControlEntry(pDC, pControl);
            const CRect rc = pControl->GetRect();
            const int cx = (rc.left + rc.right) / 2;
            CXTPPenGuard pen(pDC->GetSafeHdc(), RGB(0, 0, 0));
            for (int dy : {0, 1, 4, 5})
                polyline(CPoint(cx - 2, rc.top + 2 + dy), CPoint(cx, rc.top + 4 + dy), CPoint(cx + 3, rc.top + 1 + dy));
        }
        return CSize(0, 12);
    }
    if (!bDraw || !pControl)
        return CSize(0, 0);
    DrawControlEntry(pDC, pControl);
    const CRect rc = pControl->GetRect();
    // Selected or pressed buttons use the control's text color; the others use the floating
    // caption text color.
    const COLORREF clr = pControl->GetSelected() || pControl->GetPressed() ? GetControlTextColor(pControl)
                                                                           : floatCaptionText.GetColor();
    if (nKind == xtpButtonHideFloating)
    {
        LOGFONTA lf = {};
        // An 8-point size in pixels is rescaled to the DC: MulDiv gives 11, so -11 at 96 dpi and
        // -1056 / 120 = -8 at 120 dpi. The device DPI is floored at 1 so a zero reading cannot
        // divide by zero.
        lf.lfHeight = -MulDiv(8, 96, 72) * 96 / std::max(1, ::GetDeviceCaps(pDC->GetSafeHdc(), LOGPIXELSY));
        lf.lfCharSet = SYMBOL_CHARSET;
        CopyStringToBuffer(lf.lfFaceName, LF_FACESIZE, "Marlett");
        CFont font;
        font.CreateFontIndirect(&lf);
        CXTPFontGuard guard(pDC, &font, clr);
        pDC->SetBkMode(TRANSPARENT);
        CRect rcText = rc;
        pDC->DrawText("r", 1, &rcText, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    else
    {
        const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
        FillTriangle(pDC, CPoint(cx - 3, cy - 1), CPoint(cx + 3, cy - 1), CPoint(cx, cy + 2), clr);
    }
    return CSize(0, 0);
}

// Every bar gets 2-pixel borders; the bar argument is ignored.
CRect CXTPPaintManager::GetCommandBarBorders(CXTPCommandBar*)
{
    return CRect(2, 2, 2, 2);
}

// The themed state is 1 + base + offset: base 0 normal, 1 selected, 2 selected and pressed, 3
// disabled; offset 4 for checked 1 and 8 for checked 2. Selected, unpressed and checked gives 6.
// In the classic form, checked 2 draws as checked and inactive. The size is 13x13 whether or not
// anything is drawn.
CSize CXTPPaintManager::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                                         BOOL bEnabled)
{
    if (bDraw)
    {
        if (useButtonStyle && buttonStyle.GetThemeHandle())
        {
            const int nBase = !bEnabled ? 3 : bSelected && bPressed ? 2 : bSelected ? 1 : 0;
            const int nOffset = nChecked == 1 ? 4 : nChecked == 2 ? 8 : 0;
            buttonStyle.DrawThemeBackground(pDC->GetSafeHdc(), 3, 1 + nBase + nOffset, &rc, nullptr);
        }
        else
        {
            UINT nState = DFCS_BUTTONCHECK | (nChecked ? DFCS_CHECKED : 0) | (bPressed ? DFCS_PUSHED : 0) |
                          (!bEnabled || nChecked == 2 ? DFCS_INACTIVE : 0);
            ::DrawFrameControl(pDC->GetSafeHdc(), &rc, DFC_BUTTON, nState);
        }
    }
    return CSize(13, 13);
}

// Same state numbering as the check box, with theme part 2; the classic form draws a radio frame.
CSize CXTPPaintManager::DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                            int nChecked, BOOL bEnabled)
{
    if (bDraw)
    {
        if (useButtonStyle && buttonStyle.GetThemeHandle())
        {
            const int nBase = !bEnabled ? 3 : bSelected && bPressed ? 2 : bSelected ? 1 : 0;
            const int nOffset = nChecked == 1 ? 4 : nChecked == 2 ? 8 : 0;
            buttonStyle.DrawThemeBackground(pDC->GetSafeHdc(), 2, 1 + nBase + nOffset, &rc, nullptr);
        }
        else
        {
            UINT nState = DFCS_BUTTONRADIO | (nChecked ? DFCS_CHECKED : 0) | (bPressed ? DFCS_PUSHED : 0) |
                          (!bEnabled || nChecked == 2 ? DFCS_INACTIVE : 0);
            ::DrawFrameControl(pDC->GetSafeHdc(), &rc, DFC_BUTTON, nState);
        }
    }
    return CSize(13, 13);
}

// Each pass draws two polylines one pixel apart, giving a two-pixel stroke; boldCheckMark adds a
// second pass one pixel lower. Right-to-left DCs use their own set of points.
void CXTPPaintManager::DrawCheckMark(CDC* pDC, CRect rc, COLORREF clr)
{
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    CXTPPenGuard pen(pDC->GetSafeHdc(), clr);
    const BOOL bRtl = CXTPDrawKit::IsDCRightToLeft(pDC);
    for (int nPass = 0; nPass < (boldCheckMark ? 2 : 1); nPass++)
    {
        const int dy = nPass;
        if (!bRtl)
        {
            const POINT a[3] = {{cx - 4, cy - 1 + dy}, {cx - 2, cy + 1 + dy}, {cx + 3, cy - 4 + dy}};
            const POINT b[3] = {{cx - 4, cy + dy}, {cx - 2, cy + 2 + dy}, {cx + 3, cy - 3 + dy}};
            pDC->Polyline(a, 3);
            pDC->Polyline(b, 3);
        }
        else
        {
            const POINT a[3] = {{cx - 4, cy - 3 + dy}, {cx, cy + 1 + dy}, {cx + 3, cy - 2 + dy}};
            const POINT b[3] = {{cx - 4, cy - 2 + dy}, {cx, cy + 2 + dy}, {cx + 3, cy - 1 + dy}};
            pDC->Polyline(a, 3);
            pDC->Polyline(b, 3);
        }
    }
}

// Paints a disc of radius 2.25 centered in a 6x6 box, scanning one pixel beyond it. Pixels whose
// centers lie inside the radius take the color; those up to one pixel outside mix with the
// existing pixel by distance, so 2.75 gives an even half mix. Pixels further out are left alone.
void CXTPPaintManager::DrawRadioBullet(CDC* pDC, CRect rc, COLORREF clr)
{
    const double r = 2.25;
    const int left = rc.left + (rc.Width() - 6) / 2;
    const int top = rc.top + (rc.Height() - 6) / 2;
    const double cx = left + 3.0, cy = top + 3.0;
    for (int y = top - 1; y < top + 7; y++)
    {
        for (int x = left - 1; x < left + 7; x++)
        {
            const double m = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy));
            if (m < r)
                pDC->SetPixel(x, y, clr);
            else if (m <= r + 1)
            {
                const COLORREF clrBack = pDC->GetPixel(x, y);
                const double f = m - r;
                auto mix = [f](int c, int b) { return static_cast<int>(c + f * (b - c)); };
                pDC->SetPixel(x, y, RGB(mix(GetRValue(clr), GetRValue(clrBack)), mix(GetGValue(clr), GetGValue(clrBack)),
                                        mix(GetBValue(clr), GetBValue(clrBack))));
            }
        }
    }
}

void CXTPPaintManager::DrawDropDownArrow(CDC* pDC, CRect rc, COLORREF clr)
{
    // The triangle's half-width is half the rect width less 4, or 2 for rects up to 11 wide: a
    // 14-wide rect gives 3, a triangle 6 wide and 3 deep.
    const int nHalf = rc.Width() / 2;
    const int f = nHalf > 5 ? nHalf - 4 : 2;
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    FillTriangle(pDC, CPoint(cx - f, cy - f / 2), CPoint(cx + f, cy - f / 2), CPoint(cx, cy - f / 2 + f), clr);
}

void CXTPPaintManager::DrawPopupArrow(CDC* pDC, CXTPControl*, int x, int y, BOOL bSelected, BOOL bPopuped,
                                      BOOL bEnabled, BOOL bVertical)
{
    // The color is always worked out as for a top normal bar, whatever bar the control is on.
    // Vertical arrows point left to x; horizontal ones point down to y + 1.
    const COLORREF clr = GetRectangleTextColor(bSelected, FALSE, bEnabled, FALSE, bPopuped, xtpBarTypeNormal, xtpBarTop);
    if (bVertical)
        FillTriangle(pDC, CPoint(x + 2, y - 2), CPoint(x + 2, y + 2), CPoint(x, y), clr);
    else
        FillTriangle(pDC, CPoint(x - 2, y - 1), CPoint(x + 2, y - 1), CPoint(x, y + 1), clr);
}

// Splits animationDuration evenly over animationSteps frames; no steps means no animation. Unfold
// copies the source's bottom-right corner into a growing top-left area: 200x100 over 4 steps shows
// 50x25 first. Slide copies the source's bottom rows, full width, into a growing top band. Fade
// blends the source over the destination; other kinds do nothing.
void CXTPPaintManager::AnimatePopupBar(CDC* pDestDC, CDC* pSrcDC, CRect rc, int nKind)
{
    const int n = animationSteps;
    if (n <= 0)
        return;
    const int nFrame = animationDuration / n;
    const int W = rc.Width(), H = rc.Height();
    if (nKind == xtpAnimateUnfold || nKind == xtpAnimateSlide)
    {
        for (int k = 1; k <= n; k++)
        {
            if (nKind == xtpAnimateUnfold)
            {
                const int w = k * W / n, h = k * H / n;
                pDestDC->BitBlt(rc.left, rc.top, w, h, pSrcDC, rc.right - w, rc.bottom - h, SRCCOPY);
            }
            else
            {
                const int h = k * H / n;
                pDestDC->BitBlt(rc.left, rc.top, W, h, pSrcDC, rc.left, rc.bottom - h, SRCCOPY);
            }
            ::Sleep(static_cast<DWORD>(nFrame));
        }
        return;
    }
    if (nKind != xtpAnimateFade || W <= 0 || H <= 0)
        return;
    DWORD* pSrc = nullptr;
    DWORD* pDst = nullptr;
    DWORD* pBlend = nullptr;
    HBITMAP hSrc = Create32BitDIBSection(pDestDC->GetSafeHdc(), W, H, reinterpret_cast<void**>(&pSrc));
    HBITMAP hDst = Create32BitDIBSection(pDestDC->GetSafeHdc(), W, H, reinterpret_cast<void**>(&pDst));
    HBITMAP hBlend = Create32BitDIBSection(pDestDC->GetSafeHdc(), W, H, reinterpret_cast<void**>(&pBlend));
    CDC dcMem;
    // The fade runs only when all three DIBs and the memory DC exist; the DIBs that were made are
    // freed either way.
    if (hSrc && hDst && hBlend && dcMem.CreateCompatibleDC(pDestDC))
    {
        HGDIOBJ hOld = ::SelectObject(dcMem.GetSafeHdc(), hSrc);
        ::BitBlt(dcMem.GetSafeHdc(), 0, 0, W, H, pSrcDC->GetSafeHdc(), rc.left, rc.top, SRCCOPY);
        ::SelectObject(dcMem.GetSafeHdc(), hDst);
        ::BitBlt(dcMem.GetSafeHdc(), 0, 0, W, H, pDestDC->GetSafeHdc(), rc.left, rc.top, SRCCOPY);
        ::GdiFlush();
        ::SelectObject(dcMem.GetSafeHdc(), hBlend);
        const size_t nCount = static_cast<size_t>(W) * static_cast<size_t>(H);
        for (int k = 1; k < n; k++)
        {
            const DWORD dwStart = ::GetTickCount();
            // Frames 1 to n - 1 are blended; with 4 steps the source weights are 63, 127 and 191
            // of 255. The final full-source frame is not painted here.
            const unsigned a = static_cast<unsigned>(255 * k / n);
            for (size_t i = 0; i < nCount; i++)
            {
                DWORD dwPixel = 0;
                for (int nShift = 0; nShift < 24; nShift += 8)
                {
                    const unsigned s = (pSrc[i] >> nShift) & 0xFF, d = (pDst[i] >> nShift) & 0xFF;
                    // Each color channel is mixed separately; the alpha byte of each output pixel
                    // is left at zero.
                    dwPixel |= ((s * a + d * (255 - a)) / 256) << nShift;
                }
                pBlend[i] = dwPixel;
            }
            ::BitBlt(pDestDC->GetSafeHdc(), rc.left, rc.top, W, H, dcMem.GetSafeHdc(), 0, 0, SRCCOPY);
            // Only the part of the frame time not spent blending is slept, so slow blending does
            // not lengthen the frame further.
            const DWORD dwSpent = ::GetTickCount() - dwStart;
            if (dwSpent < static_cast<DWORD>(nFrame))
                ::Sleep(static_cast<DWORD>(nFrame) - dwSpent);
        }
        ::SelectObject(dcMem.GetSafeHdc(), hOld);
    }
    for (HBITMAP h : {hSrc, hDst, hBlend})
        if (h)
            ::DeleteObject(h);
}

// Returns animationSteps in every case, also when nothing was drawn for a null bar. Each step
// reads the client rect again and restacks the rows from the fixed edge.
int CXTPPaintManager::AnimateExpansion(CXTPCommandBar* pBar, CDC* pDestDC, CDC* pSrcDC, BOOL bDownward)
{
    const int n = animationSteps;
    if (!pBar || n <= 0)
        return n;
    CXTPControls* pControls = pBar->GetControls();
    for (int k = 1; k <= n; k++)
    {
        // Runs of rows between changes of the expand mark: hidden runs are
        // stretched to k/n of their height, the others keep theirs. A bar
        // that grew downwards is stacked from its top, one that grew upwards
        // from its bottom, so the edge that stayed put keeps its rows.
        const CRect rcClient = BarClientRect(pBar);
        const int cx = rcClient.Width();
        int ySrc = bDownward ? rcClient.top : rcClient.bottom;  // where the run began
        int yDst = ySrc;
        const int nCount = pControls ? pControls->GetCount() : 0;
        BOOL bInRun = FALSE;
        BOOL bRunHidden = FALSE;
        auto flush = [&](int yEdge) {
            if (!bInRun)
                return;
            const int h = bDownward ? yEdge - ySrc : ySrc - yEdge;
            // A hidden run 40 pixels high is drawn 10 high at step 1 of 4; the other runs keep
            // their height.
            const int hDst = bRunHidden ? h * k / n : h;
            if (h > 0)
            {
                if (bDownward)
                    pDestDC->StretchBlt(0, yDst, cx, hDst, pSrcDC, 0, ySrc, cx, h, SRCCOPY);
                else
                    pDestDC->StretchBlt(0, yDst - hDst, cx, hDst, pSrcDC, 0, yEdge, cx, h, SRCCOPY);
                ySrc = yEdge;
                yDst += bDownward ? hDst : -hDst;
            }
        };
        for (int i = 0; i < nCount; i++)
        {
            CXTPControl* pControl = pControls->GetAt(bDownward ? i : nCount - 1 - i);
            if (!pControl->IsVisible())
                continue;
            // A run starts at the first visible control and at each change of expand mark. The
            // previous run is flushed up to this control's leading edge, so the gap before a
            // control stays with the run before it.
            if (!bInRun || pControl->IsExpandCandidate() != bRunHidden)
            {
                flush(bDownward ? pControl->GetRect().top : pControl->GetRect().bottom);
                bInRun = TRUE;
                bRunHidden = pControl->IsExpandCandidate();
            }
        }
        // The last run reaches to the far client edge.
        flush(bDownward ? rcClient.bottom : rcClient.top);
        ::Sleep(static_cast<DWORD>(animationDuration / n));
    }
    return n;
}

void CXTPPaintManager::FillWorkspace(CDC* pDC, CRect rc)
{
    // Fills with the system application workspace color from the table.
    pDC->FillSolidRect(rc, GetColor(COLOR_APPWORKSPACE));
}

CSize CXTPPaintManager::DrawKeyboardTip(CDC* pDC, CWnd* pTip, BOOL bMeasureOnly)
{
    // Measure-only calls and missing windows give 0x0; the tip is sized elsewhere.
    if (bMeasureOnly || !pTip || !pTip->GetSafeHwnd())
        return CSize(0, 0);
    CRect rc;
    ::GetClientRect(pTip->GetSafeHwnd(), &rc);
    // Enabled tips use the info text color and disabled ones gray text. The border reads the
    // system shadow color directly instead of the color table.
    CXTPFontGuard font(pDC, &statusFont, ::IsWindowEnabled(pTip->GetSafeHwnd()) ? GetColor(COLOR_INFOTEXT)
                                                                                   : GetColor(COLOR_GRAYTEXT));
    pDC->FillSolidRect(rc, GetColor(COLOR_INFOBK));
    pDC->Draw3dRect(rc, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
    // Only the first 255 characters of the window text are shown, centered on one line.
    char szText[256] = {};
    ::GetWindowTextA(pTip->GetSafeHwnd(), szText, sizeof(szText));
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(szText, -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    return CSize(0, 0);
}
