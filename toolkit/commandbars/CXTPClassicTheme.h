#pragma once

#include "CXTPPaintManager.h"

// Theme 0, the default: system colours and 3D edges. Hot buttons are
// raised, pressed and checked ones sunken, an idle checked button gets a
// dithered background.
class CXTPClassicTheme : public CXTPPaintManager
{
public:
    explicit CXTPClassicTheme(CXTPUxThemeFunctions* pStyleFunctions = GetUxThemeFunctions());

    CSize DrawPopupBarControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw) override;
    void DrawSplitButtonFrame(CDC* pDC, CXTPControl* pControl, CRect rc) override;
    CSize DrawComboBoxControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw) override;
    CSize DrawEditControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw) override;
    CSize DrawListBoxControl(CDC* pDC, CXTPControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
                             CXTPCommandBars* pCommandBars) override;
    void FillCommandBar(CDC* pDC, CXTPCommandBar* pBar) override;
    COLORREF GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                                   XTPBarType barType, XTPBarPosition barPosition) override;
    void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                       BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition) override;
    CSize DrawFloatingBarCaption(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw) override;
    CSize DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw) override;
    void AdjustExcludeRect(CRect& rc, CXTPControl* pControl, BOOL bVertical) override;
    void RefreshMetrics() override;
    CSize DrawSpecialControl(CDC* pDC, XTPSpecialControl nKind, CXTPControl* pControl, CXTPCommandBar* pBar,
                             BOOL bDraw, LPVOID lpParam) override;
    CRect GetCommandBarBorders(CXTPCommandBar* pBar) override;
    CSize DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) override;
    void DrawImage(CDC* pDC, CPoint pt, CSize sz, CXTPImageManagerIcon* pImage, BOOL bSelected, BOOL bPressed,
                   BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL bToolBarImage) override;
    CSize DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw) override;
    int GetWorkspaceTabStyle() override { return 0; }
    CSize GetPopupIconCellSize(CXTPCommandBar* pBar) override;

    virtual void DrawEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, int nSelected);
    virtual void DrawComboButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bDropped);
    virtual void DrawSpinButtons(CDC* pDC, CXTPControl* pControl);

    // The colour index of unselected popup text and of check marks.
    int selectedTextColorIndex = COLOR_BTNTEXT;

    // The 8 x 8 pattern of alternating pixels in c15 and c20.
    void FillDithered(CDC* pDC, CRect rc);
};

// Theme 6 belongs to the ribbon, which replaces this placeholder with its
// own painter; until then it draws as the classic theme.
class CXTPRibbonPlaceholderTheme : public CXTPClassicTheme
{
public:
    int GetWorkspaceTabStyle() override { return 6; }
};
