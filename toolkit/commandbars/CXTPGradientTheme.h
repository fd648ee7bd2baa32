#pragma once

#include "CXTPFlatTheme.h"

#include <commctrl.h>

// Theme 2: the flat theme with gradient-filled dock areas, toolbars,
// grippers and, under a Windows XP colour scheme, control highlights in
// three orange gradients; rounded toolbar ends and grip dots.
class CXTPGradientTheme : public CXTPFlatTheme
{
public:
    CXTPGradientTheme();
    ~CXTPGradientTheme() override;

    void FillCommandBar(CDC* pDC, CXTPCommandBar* pBar) override;
    void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                       BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition) override;
    CSize DrawFloatingBarCaption(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw) override;
    CSize DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw) override;
    void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, BOOL bGripperPane) override;
    void DrawStatusBarGripper(CDC* pDC, CRect rc) override;
    void FillDockBar(CDC* pDC, CWnd* pDockBar) override;
    void RefreshMetrics() override;
    CSize DrawSpecialControl(CDC* pDC, XTPSpecialControl nKind, CXTPControl* pControl, CXTPCommandBar* pBar,
                             BOOL bDraw, LPVOID lpParam) override;
    CRect GetCommandBarBorders(CXTPCommandBar* pBar) override;
    CSize DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) override;
    CSize DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw) override;
    void FillBand(CDC* pDC, int x, int y, int cx, int cy, BOOL bFlag) override;
    int GetWorkspaceTabStyle() override { return 2; }
    virtual BOOL HasDockBorder(CXTPCommandBar* pBar);

    // The knob glyph in the glyph gradient's colours (image 0 of
    // glyphImages); also kept as pixels.
    void CreateGlyphImages();
    // Shade s (0-255) of the knob at (x, y); 255 is transparent.
    static int GlyphShade(int x, int y);

    CXTPGradientValue dockBarGradient;
    CXTPGradientValue toolBarGradient;
    CXTPGradientValue expandButtonGradient;
    CXTPGradientValue glyphGradient;
    CXTPGradientValue bandGradient;
    CXTPGradientValue buttonGradient;
    CXTPColorValue barBorderColor;
    CXTPColorValue paneBorderColor;
    CXTPColorValue tearOffColor;
    BOOL highlightGradients = FALSE;
    BOOL singleSeparator = FALSE;
    HIMAGELIST glyphImages = nullptr;
    COLORREF glyphPixels[16][16] = {};
    CXTPGradientValue checkedGradient;
    CXTPGradientValue pressedGradient;
    CXTPGradientValue hotGradient;

protected:
    void FillGradient(CDC* pDC, CRect rc, const CXTPGradientValue& gradient, BOOL bHorz);
    // The dock gradient behind a bar, over its dock bar's window when docked.
    void FillDockGradientBehind(CDC* pDC, CXTPCommandBar* pBar, const CRect& rc);
    void FillRowBands(CDC* pDC, CXTPCommandBar* pBar, const CRect& rcArea);
    // The row of the bar's first visible control; empty when none.
    static CRect FirstRowRect(CXTPCommandBar* pBar);
    void DrawGripDots(CDC* pDC, int x, int y, BOOL bVertical);
};
