#pragma once

#include "CGdiObject.h"

// The system look the older controls draw with, read once at first use: a
// snapshot of forty table colours, seven cursors, some metrics, ten fonts
// from the non-client metrics, version flags and the common-controls
// version. Users read the fields directly; a missing cursor is null and a
// missing font has no handle.
class CXTPLookData
{
public:
    CXTPLookData();
    virtual ~CXTPLookData();
    CXTPLookData(const CXTPLookData&) = delete;
    CXTPLookData& operator=(const CXTPLookData&) = delete;

    // Refreshes the colour table, then copies the forty colours.
    void RefreshColors();
    void RefreshMetrics();
    // FALSE at the first cursor that cannot be loaded (the later ones stay null).
    BOOL LoadCursors();
    // A face that is not installed is not used; FALSE when a font failed.
    BOOL UpdateFonts(LPCTSTR lpszRegularFace = nullptr, LPCTSTR lpszVerticalFace = nullptr);
    // The same from given metrics and icon-title font.
    BOOL UpdateFontsFrom(NONCLIENTMETRICSA ncm, LOGFONTA lfIcon, LPCTSTR lpszRegularFace, LPCTSTR lpszVerticalFace);
    void DeleteFonts();

    COLORREF clrFace = 0;
    COLORREF clrShadow = 0;
    COLORREF clrDarkShadow = 0;
    COLORREF clrHighlight = 0;
    COLORREF clrLight = 0;
    COLORREF clrBtnText = 0;
    COLORREF clrGrayText = 0;
    COLORREF clrSelection = 0;
    COLORREF clrSelectionText = 0;
    COLORREF clrMenu = 0;
    COLORREF clrMenuText = 0;
    COLORREF clrWindow = 0;
    COLORREF clrWindowFrame = 0;
    COLORREF clrWindowText = 0;
    COLORREF clrActiveCaption = 0;
    COLORREF clrInactiveCaption = 0;
    COLORREF clrGradientActiveCaption = 0;
    COLORREF clrGradientInactiveCaption = 0;
    COLORREF clrCaptionText = 0;
    COLORREF clrInactiveCaptionText = 0;
    COLORREF clrDerived[20] = {};  // table colours 30 to 49

    HCURSOR hcurDragCopy = nullptr;
    HCURSOR hcurDragMove = nullptr;
    HCURSOR hcurDragNone = nullptr;
    HCURSOR hcurHand = nullptr;
    HCURSOR hcurSplitH = nullptr;
    HCURSOR hcurSplitV = nullptr;
    HCURSOR hcurSizeAll = nullptr;

    int cxSmIcon = 0;
    int cySmIcon = 0;
    int cxDefaultImage = 18;
    int cyDefaultImage = 18;
    int cxHThumb = 0;
    int cyVThumb = 0;
    int cyMenu = 0;

    CFont fontRegular;
    CFont fontBold;
    CFont fontUnderline;
    CFont fontVert;
    CFont fontVertBold;
    CFont fontIcon;
    CFont fontIconBold;
    CFont fontMarlett;
    CFont fontStatus;
    CFont fontSmCaption;

    BOOL bWin95 = FALSE;
    BOOL bWin98 = FALSE;
    BOOL bWinNT4 = FALSE;
    BOOL bWin2K = FALSE;
    BOOL bWinXP = FALSE;
    BOOL bUseOfficeFont = FALSE;
    int nComCtlVersion = -1;
};

CXTPLookData* GetLookData();
