#pragma once

#include "CXTPImageSkinTheme.h"

#include <vector>

class CXTPOffice2007Image;
class CXTPRibbonBar;
class CXTPTabManagerItem;
class CXTPTabPaintManager;
class CXTPRibbonCommandGroup;
struct XTPRibbonTabGroupHeader;

// Command-bar theme 6: the ribbon's metrics and fonts, its colours, the tab
// paint manager of the ribbon's tab strip and the drawing of the ribbon's
// parts from the named images of the look resources. It stands on the
// image-skin theme (frame, status bar). A part whose image the look lacks is
// skipped and the rest still draws.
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

    // Controls and bars in the ribbon's look.
    void DrawSplitButtonFrame(CDC* pDC, CXTPControl* pControl, CRect rc) override;
    CSize DrawComboBoxControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw) override;
    COLORREF GetEditBackColor(CXTPControl* pControl) override;
    CSize DrawEditControl(CDC* pDC, CXTPControl* pControl, BOOL bDraw) override;
    void FillCommandBar(CDC* pDC, CXTPCommandBar* pBar) override;
    void DrawControlEntry(CDC* pDC, CXTPControl* pControl) override;
    COLORREF GetControlTextColor(CXTPControl* pControl) override;
    COLORREF GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                                   XTPBarType barType, XTPBarPosition barPosition) override;
    void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                       BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition) override;
    CSize DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw) override;
    void AdjustExcludeRect(CRect& rc, CXTPControl* pControl, BOOL bVertical) override;
    void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, BOOL bGripperPane) override;
    void DrawStatusBarGripper(CDC* pDC, CRect rc) override;
    void FillStatusBar(CDC* pDC, CWnd* pStatusBar) override;
    CSize DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                           BOOL bEnabled) override;
    CSize DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                              BOOL bEnabled) override;
    void FillBand(CDC* pDC, int x, int y, int cx, int cy, BOOL bFlag) override;
    void DrawPopupArrow(CDC* pDC, CXTPControl* pControl, int x, int y, BOOL bSelected, BOOL bPopuped, BOOL bEnabled,
                        BOOL bVertical) override;
    CSize DrawSpecialControl(CDC* pDC, XTPSpecialControl nKind, CXTPControl* pControl, CXTPCommandBar* pBar,
                             BOOL bDraw, LPVOID lpParam) override;
    // Menu items: the split drop-down strip, the sub-menu glyph and the
    // band behind a label.
    void DrawSplitPopupDivider(CDC* pDC, CXTPControl* pControl) override;
    void DrawPopupItemArrow(CDC* pDC, CXTPControl* pControl) override;
    void FillLabelBackground(CDC* pDC, CRect rc) override;

    // Where a control sits in its group's strip.
    enum XTPRibbonStripPlace
    {
        xtpStripNone,    // not in a group joined into strips
        xtpStripSingle,
        xtpStripLeft,
        xtpStripCenter,
        xtpStripRight
    };
    static XTPRibbonStripPlace GetStripPlace(CXTPControl* pControl);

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
    COLORREF m_clrRecentFileListBackground = RGB(233, 234, 238);
    COLORREF m_clrRecentFileListEdgeShadow = RGB(197, 197, 197);
    COLORREF m_clrRecentFileListEdgeHighLight = RGB(245, 245, 245);

    enum XTPRibbonImageMode
    {
        xtpRibbonImageOpaque,       // every pixel
        xtpRibbonImageTransparent,  // magenta left out
        xtpRibbonImageMasked        // alpha in a composited caption, else magenta left out
    };
    CXTPOffice2007Image* GetImage(LPCTSTR lpszName) const;
    // Part nPart of nParts of the named image over rcDest; FALSE when the
    // look has no such image.
    BOOL DrawImagePart(CDC* pDC, LPCTSTR lpszName, const CRect& rcDest, int nPart, int nParts,
                       const CRect& rcMargins, XTPRibbonImageMode mode, BOOL bAlphaPath = FALSE);

protected:
    // The quick-access area behind a quick-access bar in the caption row.
    void DrawQuickAccessArea(CDC* pDC, CXTPRibbonBar* pRibbon, int nTop, BOOL bComposited);
    // A combo or edit drawn into a composited caption is copied back
    // opaque, so the glass does not show through it.
    void CopyBackOverGlass(CDC* pDC, CXTPControl* pControl);
    // The state a part shows: 2 pressed or open, 1 selected, 0 normal.
    static int PartState(CXTPControl* pControl);

    CFont m_fontRibbon;
    BOOL m_bRecreateRibbonFont = TRUE;
    CXTPTabPaintManager* m_pTabPaintManager = nullptr;  // owned, reference counted
};
