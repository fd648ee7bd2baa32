/*
 * Declares the flat theme's overrides of the paint manager's hooks for bars, grippers, separators,
 * images, check and radio marks, and hosted controls. Hooks taking bDraw measure when it is FALSE
 * and paint when it is TRUE, and they return the room to reserve. Three added virtual hooks are
 * called only from DrawPopupBarControl, for the split divider, the popup arrow and a label's fill,
 * so a derived theme can replace one piece without redrawing whole items. Workspace tabs report
 * style 1.
 */
#pragma once

#include "CXTPPaintManager.h"

// Theme 1: a hot, pressed or checked control is a rectangle filled with one
// colour-table entry and framed with another; bars are plain fills with
// one-pixel frames; popup bars have a shaded icon column. The base of the
// gradient themes.
class CXTPFlatTheme : public CXTPPaintManager
{
public:
    CXTPFlatTheme();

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
    void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, BOOL bGripperPane) override;
    CSize DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) override;
    void DrawImage(CDC* pDC, CPoint pt, CSize sz, CXTPImageManagerIcon* pImage, BOOL bSelected, BOOL bPressed,
                   BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL bToolBarImage) override;
    CSize DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw) override;
    CSize DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                           BOOL bEnabled) override;
    CSize DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                              BOOL bEnabled) override;
    void FillBand(CDC* pDC, int x, int y, int cx, int cy, BOOL bFlag) override;
    int GetWorkspaceTabStyle() override { return 1; }

    // Called from DrawPopupBarControl: the divider for split-button popup items, the arrow for
    // popup-type items, and the fill for labels.
    virtual void DrawSplitPopupDivider(CDC* pDC, CXTPControl* pControl);
    virtual void DrawPopupItemArrow(CDC* pDC, CXTPControl* pControl);
    virtual void FillLabelBackground(CDC* pDC, CRect rc);

protected:
    // Called from FillCommandBar for popup-position bars, after their frame and fill.
    void FillPopupJoint(CDC* pDC, CXTPCommandBar* pBar);
};
