#pragma once

#include "CXTPImageSkinTheme.h"

#include <vector>

class CXTPTabManagerItem;
class CXTPTabPaintManager;
class CXTPRibbonCommandGroup;
struct XTPRibbonTabGroupHeader;

// Command-bar theme 6: the ribbon's metrics and fonts, its colours, the tab
// paint manager of the ribbon's tab strip and the drawing of the ribbon's
// parts. It stands on the image-skin theme (frame, status bar); until the
// ribbon's images are drawn each ribbon part is a framed flat fill in the
// ribbon's colours.
class CXTPRibbonSkinTheme : public CXTPImageSkinTheme
{
public:
    CXTPRibbonSkinTheme();
    ~CXTPRibbonSkinTheme() override;

    void RefreshMetrics() override;
    void RefreshFonts() override;
    int GetWorkspaceTabStyle() override { return 6; }
    // A popup bar's window loses one pixel at each corner.
    void PreparePopupBar(CXTPCommandBar* pBar) override;
    // A vertical gradient from the light to the dark tooltip colour in a
    // border, the text centred; bMeasureOnly gives the tip window only its
    // corner region.
    CSize DrawKeyboardTip(CDC* pDC, CWnd* pTip, BOOL bMeasureOnly) override;

    // The ribbon's operations, in slot order.
    virtual void FillRibbonGroups(CDC* pDC, CXTPTabManagerItem* pTab, CRect rc);
    virtual void FillRibbonBar(CDC* pDC, CXTPCommandBar* pBar);
    virtual void DrawRibbonGroup(CDC* pDC, CXTPRibbonCommandGroup* pGroup);
    virtual CSize DrawRibbonGroupButton(CDC* pDC, CXTPControl* pControl, BOOL bDraw);
    virtual CSize DrawRibbonOptionButton(CDC* pDC, CXTPControl* pControl, BOOL bDraw);
    virtual void DrawRibbonTab(CDC* pDC, CXTPTabManagerItem* pTab);
    virtual void FillGroupPopupBar(CDC* pDC, CXTPRibbonCommandGroup* pGroup, CXTPCommandBar* pBar);
    virtual void DrawRibbonFrameCaption(CDC* pDC, CXTPCommandBar* pBar, BOOL bActive);
    virtual void DrawRibbonCaptionBar(CDC* pDC, CXTPCommandBar* pBar);
    virtual void DrawRibbonSystemButton(CDC* pDC, CXTPControl* pControl, CRect rc);
    virtual void DrawContextHeaders(CDC* pDC, CXTPCommandBar* pBar,
                                    const std::vector<XTPRibbonTabGroupHeader*>& headers);
    virtual void DrawQuickAccessCustomizeButton(CDC* pDC, CXTPControl* pControl);
    virtual void DrawQuickAccessMoreButton(CDC* pDC, CXTPControl* pControl);
    virtual void DrawRibbonScrollButton(CDC* pDC, CXTPControl* pControl, BOOL bLeft);
    virtual void FillMorePopupBar(CDC* pDC, CXTPCommandBar* pBar);
    virtual CXTPTabPaintManager* CreateTabPaintManager();

    // TRUE when the bar is a ribbon with desktop composition on and the
    // rectangle meets its caption; the control variant asks the control's
    // bar with the control's rectangle.
    static BOOL IsInDwmCaption(CXTPCommandBar* pBar, const CRect& rc);
    static BOOL IsInDwmCaption(CXTPControl* pControl);
    // Fills the window's client rectangle with the ribbon face.
    void FillWindowBackground(CDC* pDC, CWnd* pWnd);
    // "BLUE" to "ORANGE" for 1 to 7, else empty.
    static CString GetContextColorName(int nColor);

    CXTPTabPaintManager* GetTabPaintManager() const { return m_pTabPaintManager; }
    CFont* GetRibbonFont() { return &m_fontRibbon; }
    // The caption row of a ribbon without frame helper.
    int GetFrameCaptionHeight() const { return captionBandHeight > 0 ? captionBandHeight : ::GetSystemMetrics(SM_CYCAPTION); }
    // The groups area of a ribbon without a fixed groups height.
    int GetRibbonHeight() const { return m_nGroupCaptionHeight + 3 * m_nControlRowHeight + 10; }

    // Replaces SystemParametersInfo for the menu font (null: the system's).
    static void SetMenuFontSeam(PFNSYSTEMPARAMETERSINFO pfn);

    // Metrics, recomputed by RefreshFonts.
    int m_nControlRowHeight = 22;
    int m_nTabRowHeight = 23;
    int m_nGroupCaptionHeight = 17;
    int m_nControlHeight = 22;
    int m_nSplitDropDownWidth = 12;
    // Font height in pixels; 11 or less: the system menu font's.
    int m_nFontHeight = 0;
    // The group under the mouse is highlighted.
    BOOL m_bHotGroups = TRUE;
    // Colours, reloaded by RefreshMetrics.
    COLORREF m_clrRibbonFace = RGB(191, 219, 255);
    COLORREF m_clrRibbonText = RGB(21, 66, 139);
    COLORREF m_clrGroupCaptionText = RGB(62, 106, 170);
    COLORREF m_clrEditNormal = RGB(234, 242, 251);
    COLORREF m_clrTabNormalText = RGB(21, 66, 139);
    COLORREF m_clrTabSelectedText = RGB(21, 66, 139);
    COLORREF m_clrMinimizedFrameEdgeHighLight = RGB(255, 255, 255);
    COLORREF m_clrMinimizedFrameEdgeShadow = RGB(101, 147, 207);
    COLORREF m_clrTooltipLight = RGB(255, 255, 255);
    COLORREF m_clrTooltipDark = RGB(201, 217, 239);
    COLORREF m_clrTooltipBorder = RGB(118, 118, 118);

protected:
    // The framed flat fill each ribbon part is drawn with.
    void FillFramed(CDC* pDC, CRect rc, COLORREF clrFill, COLORREF clrFrame);
    // The state a part shows: 2 pressed or open, 1 selected, 0 normal.
    static int PartState(CXTPControl* pControl);

    CFont m_fontRibbon;
    BOOL m_bRecreateRibbonFont = TRUE;
    CXTPTabPaintManager* m_pTabPaintManager = nullptr;  // owned, reference counted
};
