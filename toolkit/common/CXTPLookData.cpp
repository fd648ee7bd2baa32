/*
 * Builds the look snapshot in the constructor: version flags, then colours from the shared colour
 * table, system metrics, cursors from the resource loader or the system, and fonts derived from
 * the non-client metrics. UpdateFonts reads the live settings and passes copies to
 * UpdateFontsFrom, which deletes the old fonts before creating ten new ones from the menu, status,
 * small-caption and icon-title fonts, with optional caller faces. GetLookData holds one instance
 * for the process.
 */
#include "CXTPLookData.h"

#include "CXTPColorTable.h"
#include "CXTPDrawKit.h"
#include "CXTPOSVersionInfo.h"
#include "CXTPResourceLoader.h"
#include "XTPResourceIds.h"

namespace {

// Colour-table indexes of the first twenty colour fields, in field order.
const int kColorIndexes[20] = {15, 16, 21, 20, 22, 18, 17, 13, 14, 4, 7, 5, 6, 8, 2, 3, 27, 28, 9, 19};

BOOL MakeFont(CFont& font, const LOGFONTA& lf)
{
    return font.CreateFontIndirect(&lf);
}

// A null, empty or uninstalled face counts as absent, so the caller falls back to the system face.
BOOL IsInstalledFace(LPCTSTR lpszFace)
{
    return lpszFace && *lpszFace && CXTPDrawKit::IsFontInstalled(lpszFace);
}

void SetFace(LOGFONTA& lf, LPCTSTR lpszFace)
{
    CopyStringToBuffer(lf.lfFaceName, LF_FACESIZE, lpszFace);
}

} // namespace

CXTPLookData::CXTPLookData()
{
    CXTPOSVersionInfo* pVersion = GetOSVersionInfo();
    bWin95 = pVersion->IsWin95();
    bWin98 = pVersion->IsWin98();
    bWinNT4 = pVersion->IsWinNT4();
    bWin2K = pVersion->IsWin2K();
    bWinXP = pVersion->IsWinXP();
    nComCtlVersion = static_cast<int>(CXTPOSVersionInfo::GetComCtlVersion());
    // The results of LoadCursors and UpdateFonts are ignored here, so a failed cursor or font
    // leaves its field null or without a handle.
    RefreshColors();
    RefreshMetrics();
    LoadCursors();
    UpdateFonts();
}

CXTPLookData::~CXTPLookData()
{
    DeleteFonts();
}

void CXTPLookData::RefreshColors()
{
    RefreshColorTable();
    CXTPColorTable* pTable = GetColorTable();
    COLORREF* pColors[20] = {&clrFace, &clrShadow, &clrDarkShadow, &clrHighlight, &clrLight,
                             &clrBtnText, &clrGrayText, &clrSelection, &clrSelectionText, &clrMenu,
                             &clrMenuText, &clrWindow, &clrWindowFrame, &clrWindowText, &clrActiveCaption,
                             &clrInactiveCaption, &clrGradientActiveCaption, &clrGradientInactiveCaption,
                             &clrCaptionText, &clrInactiveCaptionText};
    // Field i takes the table colour at kColorIndexes[i]; for example field 0, clrFace, reads
    // table index 15.
    for (int i = 0; i < 20; ++i)
        *pColors[i] = pTable->GetColor(static_cast<UINT>(kColorIndexes[i]));
    // clrDerived[i] reads table colour 30 + i, so clrDerived[0] is colour 30 and clrDerived[19]
    // colour 49.
    for (int i = 0; i < 20; ++i)
        clrDerived[i] = pTable->GetColor(static_cast<UINT>(30 + i));
}

void CXTPLookData::RefreshMetrics()
{
    cxSmIcon = ::GetSystemMetrics(SM_CXSMICON);
    cySmIcon = ::GetSystemMetrics(SM_CYSMICON);
    cxHThumb = ::GetSystemMetrics(SM_CXHTHUMB);
    cyVThumb = ::GetSystemMetrics(SM_CYVTHUMB);
    cyMenu = ::GetSystemMetrics(SM_CYMENU);
    // The default image size is fixed at 18 by 18, not read from the system.
    cxDefaultImage = cyDefaultImage = 18;
}

BOOL CXTPLookData::LoadCursors()
{
    CXTPResourceLoader* pLoader = GetResourceLoader();
    // The chain short-circuits: once one load fails, the cursors after it are not assigned.
    if (!(hcurDragNone = pLoader->LoadCursor(XTP_IDC_DRAGNONE)) ||
        !(hcurDragCopy = pLoader->LoadCursor(XTP_IDC_DRAGCOPY)) ||
        !(hcurDragMove = pLoader->LoadCursor(XTP_IDC_DRAGMOVE)))
        return FALSE;
    // The system hand cursor is preferred; the toolkit's own is loaded only when the system has
    // none.
    hcurHand = ::LoadCursor(nullptr, IDC_HAND);
    if (!hcurHand && !(hcurHand = pLoader->LoadCursor(XTP_IDC_HAND)))
        return FALSE;
    if (!(hcurSplitH = pLoader->LoadCursor(XTP_IDC_SPLITH)) || !(hcurSplitV = pLoader->LoadCursor(XTP_IDC_SPLITV)))
        return FALSE;
    hcurSizeAll = ::LoadCursor(nullptr, IDC_SIZEALL);
    return hcurSizeAll != nullptr;
}

BOOL CXTPLookData::UpdateFonts(LPCTSTR lpszRegularFace, LPCTSTR lpszVerticalFace)
{
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    LOGFONTA lfIcon = {};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lfIcon), &lfIcon, 0);
    return UpdateFontsFrom(ncm, lfIcon, lpszRegularFace, lpszVerticalFace);
}

BOOL CXTPLookData::UpdateFontsFrom(NONCLIENTMETRICSA ncm, LOGFONTA lfIcon, LPCTSTR lpszRegularFace,
                                   LPCTSTR lpszVerticalFace)
{
    // Old fonts go first, so a failure part way leaves the fonts made so far and the rest without
    // handles.
    DeleteFonts();

    // The regular, bold and underline fonts all start from the menu font and differ only in weight
    // or underline.
    LOGFONTA lf = ncm.lfMenuFont;
    BYTE nMenuCharSet = ncm.lfMenuFont.lfCharSet;
    // Tahoma replaces the menu face only when the caller named no usable face, bUseOfficeFont is
    // set and the menu character set is ANSI, default or symbol (0 to 2).
    if (IsInstalledFace(lpszRegularFace))
    {
        // A caller's face also replaces the status and small-caption faces, but not the icon-title
        // face.
        SetFace(lf, lpszRegularFace);
        SetFace(ncm.lfStatusFont, lpszRegularFace);
        SetFace(ncm.lfSmCaptionFont, lpszRegularFace);
    }
    else if (bUseOfficeFont && nMenuCharSet <= 2 && CXTPDrawKit::IsFontInstalled("Tahoma"))
        SetFace(lf, "Tahoma");

    LOGFONTA lfBold = lf, lfUnderline = lf;
    lfBold.lfWeight = FW_BOLD;
    lfUnderline.lfUnderline = TRUE;
    if (!MakeFont(fontRegular, lf) || !MakeFont(fontBold, lfBold) || !MakeFont(fontUnderline, lfUnderline))
        return FALSE;

    // Rotated text needs a TrueType face; the menu face may be a raster font.
    if (IsInstalledFace(lpszVerticalFace))
        SetFace(lf, lpszVerticalFace);
    else if (lstrcmpiA(ncm.lfMenuFont.lfFaceName, "Tahoma") != 0 && CXTPDrawKit::IsFontInstalled("Arial"))
        SetFace(lf, "Arial");
    // Escapement is in tenths of a degree: 2700 turns the baseline to 270 degrees, so the text
    // runs downward.
    lf.lfEscapement = 2700;
    lf.lfOrientation = 900;
    if (!MakeFont(fontVert, lf))
        return FALSE;
    // The vertical bold font reuses lf with the same face and rotation.
    lf.lfWeight = FW_BOLD;
    if (!MakeFont(fontVertBold, lf))
        return FALSE;

    LOGFONTA lfIconBold = lfIcon;
    lfIconBold.lfWeight = FW_BOLD;
    if (!MakeFont(fontIcon, lfIcon) || !MakeFont(fontIconBold, lfIconBold) ||
        !MakeFont(fontStatus, ncm.lfStatusFont) || !MakeFont(fontSmCaption, ncm.lfSmCaptionFont))
        return FALSE;

    // Zeroed so that only height, character set and face are set; the height follows the
    // icon-title font so the glyphs match icon text in size.
    LOGFONTA lfMarlett = {};
    lfMarlett.lfHeight = lfIcon.lfHeight;
    // Character set 1 (DEFAULT_CHARSET) lets the face name decide: the
    // symbol font Marlett is realised, not a text face in its place.
    lfMarlett.lfCharSet = DEFAULT_CHARSET;
    SetFace(lfMarlett, "Marlett");
    return MakeFont(fontMarlett, lfMarlett);
}

void CXTPLookData::DeleteFonts()
{
    // Called before each rebuild and from the destructor; it covers all ten fonts.
    for (CFont* pFont : {&fontRegular, &fontBold, &fontUnderline, &fontVert, &fontVertBold, &fontIcon, &fontIconBold,
                         &fontMarlett, &fontStatus, &fontSmCaption})
        pFont->DeleteObject();
}

CXTPLookData* GetLookData()
{
    // A function-local static: built on the first call and destroyed at exit.
    static CXTPLookData s_lookData;
    return &s_lookData;
}
