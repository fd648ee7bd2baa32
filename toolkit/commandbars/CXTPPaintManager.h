#pragma once

#include "CCmdTarget.h"
#include "CDC.h"
#include "CGdiObject.h"
#include "CString.h"
#include "CXTPColorTable.h"
#include "CXTPUxTheme.h"
#include "CXTPCommandBar.h"

class CXTPControl;
class CXTPCommandBars;
class CXTPImageManagerIcon;
class CXTPControlGalleryPaintManager;

// The numbers of the command-bar themes.
enum XTPPaintTheme
{
    xtpThemeClassic = 0,
    xtpThemeFlat = 1,
    xtpThemeGradient = 2,
    xtpThemeVisualStyles = 3,
    xtpThemeXPScheme = 4,
    xtpThemeImageSkin = 5,
    xtpThemeRibbon = 6,
    xtpThemeRefreshing = 7
};

// Kinds of special controls a theme draws.
enum XTPSpecialControl
{
    xtpButtonExpandToolbar = 0,
    xtpButtonExpandMenu = 1,
    xtpButtonHideFloating = 2,
    xtpButtonExpandFloating = 3
};

// Kinds of popup-bar animation.
enum XTPAnimationKind
{
    xtpAnimateUnfold = 2,
    xtpAnimateSlide = 3,
    xtpAnimateFade = 4
};

// A font the theme rebuilds from the system settings unless an application
// cleared followsSystem to keep one of its own.
class CXTPThemeFont : public CFont
{
public:
    BOOL followsSystem = TRUE;
};

// The theme object of the command bars: every bar and control measures and
// draws itself through the current theme's operations. Reference counted:
// the process-wide pointer, containers and bars that share it each hold one
// reference; the last release deletes it.
class CXTPPaintManager : public CCmdTarget
{
public:
    // The visual-style functions the theme's styles are drawn with.
    explicit CXTPPaintManager(CXTPUxThemeFunctions* pStyleFunctions = GetUxThemeFunctions());
    ~CXTPPaintManager() override;
    CXTPPaintManager(const CXTPPaintManager&) = delete;
    CXTPPaintManager& operator=(const CXTPPaintManager&) = delete;

    // Measuring and drawing of controls and bars, in slot order.
    virtual CSize DrawPopupBarControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw);
    virtual CSize DrawToolBarControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw);
    virtual void DrawSplitButtonFrame(CDC* pDC, CXTPControl* pControl, CRect rc) = 0;
    virtual CSize DrawComboBoxControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw);
    virtual COLORREF GetEditBackColor(CXTPControl* pControl);
    virtual CSize DrawEditControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw);
    virtual CSize DrawListBoxControl(CDC* pDC, CXTPControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
                                     CXTPCommandBars* pCommandBars) = 0;
    virtual void FillCommandBar(CDC* pDC, CXTPCommandBar* pBar) = 0;
    virtual void DrawControlEntry(CDC* pDC, CXTPControl* pControl);
    virtual COLORREF GetControlTextColor(CXTPControl* pControl);
    virtual COLORREF GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                           BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition) = 0;
    virtual void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                               BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition) = 0;
    virtual CSize DrawFloatingBarCaption(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw);
    virtual CSize DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw) = 0;
    virtual void AdjustExcludeRect(CRect& rc, CXTPControl* pControl, BOOL bVertical) = 0;
    virtual void DrawStatusBarPane(CDC* pDC, CRect rc, void* pPane);
    virtual void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, BOOL bGripperPane);
    virtual void DrawStatusBarGripper(CDC* pDC, CRect rc);
    virtual void FillDockBar(CDC* pDC, CWnd* pDockBar);
    virtual void FillStatusBar(CDC* pDC, CWnd* pStatusBar);
    virtual void RefreshMetrics();
    virtual CSize DrawSpecialControl(CDC* pDC, XTPSpecialControl nKind, CXTPControl* pControl, CXTPCommandBar* pBar,
                                     BOOL bDraw, LPVOID lpParam);
    virtual CRect GetCommandBarBorders(CXTPCommandBar* pBar);
    virtual CSize DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) = 0;
    virtual void DrawImage(CDC* pDC, CPoint pt, CSize sz, CXTPImageManagerIcon* pImage, BOOL bSelected,
                           BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL bToolBarImage) = 0;
    virtual CSize DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw) = 0;
    virtual CRect GetSplitDropDownRect(CXTPControl* pControl);
    virtual void PreparePopupBar(CXTPCommandBar* pBar) { (void)pBar; }
    virtual CSize DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                                   BOOL bEnabled);
    virtual CSize DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                                      BOOL bEnabled);
    virtual void FillBand(CDC* pDC, int x, int y, int cx, int cy, BOOL bFlag) { (void)pDC, (void)x, (void)y, (void)cx, (void)cy, (void)bFlag; }
    virtual int GetWorkspaceTabStyle() = 0;
    virtual CFont* GetCommandBarFont(CXTPCommandBar* pBar, BOOL bBold = FALSE);
    virtual void RefreshFonts();
    virtual void DrawCheckMark(CDC* pDC, CRect rc, COLORREF clr);
    virtual void DrawRadioBullet(CDC* pDC, CRect rc, COLORREF clr);
    virtual void DrawDropDownArrow(CDC* pDC, CRect rc, COLORREF clr);
    virtual void DrawPopupArrow(CDC* pDC, CXTPControl* pControl, int x, int y, BOOL bSelected, BOOL bPopuped,
                                BOOL bEnabled, BOOL bVertical);
    virtual void AnimatePopupBar(CDC* pDestDC, CDC* pSrcDC, CRect rc, int nKind);
    virtual int AnimateExpansion(CXTPCommandBar* pBar, CDC* pDestDC, CDC* pSrcDC, BOOL bDownward);
    virtual void Reserved() {}
    virtual int GetPopupBarGripperWidth(CXTPCommandBar* pBar);
    virtual void FillWorkspace(CDC* pDC, CRect rc);
    virtual CSize DrawKeyboardTip(CDC* pDC, CWnd* pTip, BOOL bMeasureOnly);
    virtual CSize GetPopupIconCellSize(CXTPCommandBar* pBar);
    virtual CSize DrawControlText(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bDraw,
                                  BOOL bSelected, BOOL bEnabled);

    // The factory and the process-wide selector.
    static CXTPPaintManager* CreateTheme(int nTheme);
    // The ribbon's library gives theme 6 its class (null: the placeholder).
    typedef CXTPPaintManager* (*PFNCREATETHEME)();
    static void SetRibbonThemeFactory(PFNCREATETHEME pfn);
    static void SetTheme(int nTheme);
    // The current theme; the classic theme is made when there is none.
    static CXTPPaintManager* GetCurrentTheme();
    // The current theme or null, without making one.
    static CXTPPaintManager* PeekCurrentTheme();
    // Releases the current theme (also run at exit).
    static void ReleaseCurrentTheme();

    // Replaces SystemParametersInfo for the font refresh (null: the system's).
    typedef BOOL(WINAPI* PFNSYSTEMPARAMETERSINFO)(UINT, UINT, PVOID, UINT);
    static void SetSystemParametersSeam(PFNSYSTEMPARAMETERSINFO pfn);

    COLORREF GetColor(int nIndex) const;
    void SetStandardColors(int nCount, const int* pIndices, const COLORREF* pColors);
    int GetThemeXPScheme() const;
    int GetControlHeight() const { return controlHeight < 22 ? 22 : controlHeight; }
    BOOL IsFlatBar(CXTPCommandBar* pBar) const;
    CSize GetDefaultIconSize(BOOL bLarge = FALSE) const;
    void SetFontIndirect(const LOGFONTA* pLogFont, BOOL bUseStandardFace = FALSE);
    static BOOL FontExists(LPCSTR lpszFaceName);
    // The drop-down part of a caption-below split control: 2h - 17.
    int GetDoubledExtent() const;

    // Shared drawing helpers.
    CSize DrawControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw);
    void HorizontalLine(CDC* pDC, int x0, int x1, int y, COLORREF clr);
    void VerticalLine(CDC* pDC, int x, int y0, int y1, COLORREF clr);
    void Draw3dRectIndexed(CDC* pDC, CRect rc, int nFrame, int nFill);
    void Draw3dRect(CDC* pDC, CRect rc, int nTopLeft, int nBottomRight);
    void DrawLine(CDC* pDC, int x0, int y0, int x1, int y1, int nColor);
    // A disc inscribed in the rectangle, its edge smoothed against what is
    // already there; the outline is one pixel wide (-1: none).
    void DrawAntialiasedDisc(CDC* pDC, CRect rc, COLORREF clrOutline, COLORREF clrFill);
    static void SplitCaption(const CString& strText, CString& strLine1, CString& strLine2);
    CSize DrawTwoLineCaption(CDC* pDC, CXTPControl* pControl, CRect rc, BOOL bDraw, BOOL bVertical, BOOL bArrow);
    CSize DrawControlCaption(CDC* pDC, CXTPControl* pControl, CRect rc, BOOL bDraw, BOOL bVertical, BOOL bCentered,
                             BOOL bArrow);
    void DrawControlTextParts(CDC* pDC, CXTPControl* pControl, const CString& strText, const CString& strClean,
                              CRect rc, BOOL bVertical, BOOL bCentered);
    static void MakeOpaque(CDC* pDC, CRect rc);
    // Text on glass: with bGlow and the "GLOBALS" style open, drawn through
    // a buffered paint as composited text in the DC's text colour and font;
    // otherwise plain DrawText.
    void DrawGlowText(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL bGlow);

    // Data (see the class comment); public as the themes' settings are.
    COLORREF schemeTextColor = 0;
    COLORREF statusTextColor = 0;
    CXTPGradientValue barGradient;
    CXTPColorValue floatCaptionBack;
    CXTPColorValue floatCaptionText;
    BOOL boldCheckMark = FALSE;
    BOOL popupShadows = TRUE;
    BOOL useStatusStyle = FALSE;
    BOOL useButtonStyle = FALSE;
    BOOL clearTypeFonts = FALSE;
    BOOL flatToolBars = FALSE;
    BOOL flatMenuBar = FALSE;
    int popupTextGap = 4;
    BOOL fullRowMenuSelection = FALSE;
    BOOL animateHighlights = FALSE;
    BOOL narrowDropArrows = FALSE;
    BOOL labelIconIndent = TRUE;
    BOOL splitTwoLineCaptions = TRUE;
    CXTPThemeFont smCaptionFont;
    CXTPThemeFont iconFont;
    CXTPThemeFont iconBoldFont;
    CXTPThemeFont statusFont;
    int splitDropWidth = 11;
    int popupSplitDropWidth = 20;
    BOOL fontScaledIcons = FALSE;
    CXTPControlGalleryPaintManager* gallery = nullptr;
    FARPROC setLayeredWindowAttributes = nullptr;
    CFont regularFont;
    CFont boldFont;
    CFont verticalFont;
    CFont verticalBoldFont;
    int controlHeight = 0;
    int fixedRowHeight = 0;
    BOOL preferTahoma = FALSE;
    CString preferredFace = "Tahoma";
    BOOL fontsFromMenuFont = TRUE;
    BOOL embossDisabledText = TRUE;
    int shadowOptions = 0;
    COLORREF shadowColor = 0;  // tint of popup shadows; black after a refresh
    CXTPUxTheme statusStyle;
    CXTPUxTheme buttonStyle;
    CXTPUxTheme globalsStyle;  // "GLOBALS", opened for text on glass
    int themeId = 0;
    BOOL UseFadedIcons = FALSE;
    BOOL UseDisabledIcons = FALSE;
    BOOL IconsWithShadow = FALSE;
    BOOL buildDisabledImages = FALSE;
    int animationSteps = 10;
    int animationDuration = 100;
    int keyboardCues = -1;
    CXTPColorValue colors[CXTPColorTable::kColorCount];
    int xpSchemeSetting = 5;

protected:
    // The height of an edit or combo control and its width; writes the
    // label width (and a combo's button width) into the control.
    CSize MeasureEditControl(CDC* pDC, CXTPControl* pControl, BOOL bIcon, BOOL bCaption);
    // The icon of the control, if any, for style, type and width.
    CXTPImageManagerIcon* GetControlIcon(CXTPControl* pControl, int nWidth) const;
    BOOL IsKeyboardCuesShown(CXTPControl* pControl) const;
    static XTPBarType BarTypeOf(CXTPControl* pControl);
    static XTPBarPosition BarPositionOf(CXTPControl* pControl);
    // The popup bar's icon column is two cells wide.
    static BOOL IsDoubleGripper(CXTPCommandBar* pBar);
    static BOOL IsVerticalPosition(XTPBarPosition barPosition) { return barPosition == xtpBarLeft || barPosition == xtpBarRight; }
    static CRect BarClientRect(CXTPCommandBar* pBar);
};
