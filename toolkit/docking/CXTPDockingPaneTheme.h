#pragma once

#include "CXTPDockingPanePaintManager.h"
#include "CXTPTabColorSet.h"

class CXTPTabManager;
class CXTPDockingPaneMiniWnd;

// Auto-hide tabs of the flat-caption family: rectangle tabs in the grey of
// 3-D dark shadows.
class CXTPDockingPaneAutoHideColorSet : public CXTPTabColorSetDefault
{
public:
    void RefreshMetrics() override;
};

// The tab colours of the gradient-caption family: header gradient across
// the docking site, window-coloured selected tab for container tabs.
class CXTPDockingPaneTabColorSet : public CXTPTabColorSetXPScheme
{
public:
    void RefreshMetrics() override;
    void FillHeaderFace(CDC* pDC, CRect rc, CXTPTabManager* pManager) override;
    COLORREF FillItemFace(CDC* pDC, CRect rc, CXTPTabManagerItem* pItem) override;

    BOOL m_bGradientFaces = FALSE;
    BOOL m_bSelectedFaceOnly = FALSE;
    BOOL m_bContainerTabs = FALSE;
};

// The same without gradients; muted text under an XP scheme.
class CXTPDockingPaneTabColorSetPlain : public CXTPDockingPaneTabColorSet
{
public:
    void RefreshMetrics() override;
};

// Theme 0: solid system caption colours, push-button caption buttons.
class CXTPDockingPaneDefaultTheme : public CXTPDockingPanePaintManager
{
public:
    CXTPDockingPaneDefaultTheme();
    void DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc) override;
    virtual void DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rcCaption, const CString& strTitle,
                                 BOOL bActive, BOOL bVertical);
    // The frame shared by themes 0, 1, 4, 6, 8 and 9: three 3-D rectangles
    // and a caption band drawn by DrawCaptionPart.
    void DrawFloatingFrame(CDC* pDC, CXTPDockingPaneMiniWnd* pFrame, CRect rc) override;

protected:
    // Band fill and title of the themes that draw the caption below the
    // caption margin (themes 4, 8 and the flat-caption family).
    void DrawMarginCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc);
};

// Theme 4: title and two 3-D grip bars.
class CXTPDockingPaneGripperTheme : public CXTPDockingPaneDefaultTheme
{
public:
    CXTPDockingPaneGripperTheme();
    void DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc) override;
    void DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rcCaption, const CString& strTitle,
                         BOOL bActive, BOOL bVertical) override;
};

// Theme 8: the rebar's visual-style background.
class CXTPDockingPaneRebarTheme : public CXTPDockingPaneDefaultTheme
{
public:
    CXTPDockingPaneRebarTheme();
    ~CXTPDockingPaneRebarTheme() override;
    void RefreshMetrics() override;
    void DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc) override;
    void DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rcCaption, const CString& strTitle,
                         BOOL bActive, BOOL bVertical) override;
    // The rebar style is open and visual styles are on.
    BOOL IsRebarStyled();

    CXTPUxTheme m_themeRebar;
};

// Theme 1: active caption filled, inactive caption outlined.
class CXTPDockingPaneFlatCaptionTheme : public CXTPDockingPaneDefaultTheme
{
public:
    CXTPDockingPaneFlatCaptionTheme();
    void RefreshMetrics() override;
    void DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc) override;
    void DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rcCaption, const CString& strTitle,
                         BOOL bActive, BOOL bVertical) override;
    // Returns the caption's text colour.
    virtual COLORREF DrawCaptionBackground(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rc, BOOL bActive,
                                           BOOL bVertical);

    BOOL m_bGradientCaption = FALSE;
    CXTPGradientValue m_clrInactiveCaption;
    CXTPGradientValue m_clrActiveCaption;
    CXTPColorValue m_clrInactiveCaptionText;
    CXTPColorValue m_clrActiveCaptionText;
};

// Theme 5: title and four grip lines; framed panes.
class CXTPDockingPaneGripLinesTheme : public CXTPDockingPaneFlatCaptionTheme
{
public:
    CXTPDockingPaneGripLinesTheme();
    void DrawPane(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc) override;
    void AdjustCaptionRect(const CXTPDockingPaneTabbedContainer* pPane, CRect& rc) override;
    void DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc) override;
    void DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rcCaption, const CString& strTitle,
                         BOOL bActive, BOOL bVertical) override;
    void DrawFloatingFrame(CDC* pDC, CXTPDockingPaneMiniWnd* pFrame, CRect rc) override;
};

// Theme 2: rounded gradient captions with grip dots in Office colours.
class CXTPDockingPaneOfficeTheme : public CXTPDockingPaneFlatCaptionTheme
{
public:
    CXTPDockingPaneOfficeTheme();
    void RefreshMetrics() override;
    CRect GetCaptionGripperRect(const CXTPDockingPaneTabbedContainer* pPane) override;
    void DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc) override;
    void DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rcCaption, const CString& strTitle,
                         BOOL bActive, BOOL bVertical) override;
    void DrawFloatingFrame(CDC* pDC, CXTPDockingPaneMiniWnd* pFrame, CRect rc) override;
    // The XP scheme whose colours apply (ColorScheme 5: the one in force).
    int GetOfficeScheme() const;

    BOOL m_bCaptionGripper = TRUE;
    BOOL m_bRoundedCaption = TRUE;

protected:
    // The caption band of a docked caption or a floating frame: its
    // background and gradient, then DrawCaptionPart.
    virtual void DrawCaptionBand(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rcCaption, const CString& strTitle,
                                 BOOL bActive, BOOL bVertical);
};

// Theme 10.
class CXTPDockingPaneOffice2007Theme : public CXTPDockingPaneOfficeTheme
{
public:
    CXTPDockingPaneOffice2007Theme();
    void RefreshMetrics() override;

protected:
    void DrawCaptionBand(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rcCaption, const CString& strTitle,
                         BOOL bActive, BOOL bVertical) override;
};

// Theme 7.
class CXTPDockingPaneOfficePlainTheme : public CXTPDockingPaneOfficeTheme
{
public:
    CXTPDockingPaneOfficePlainTheme();
    void RefreshMetrics() override;
};

// Theme 3: visual-style small captions.
class CXTPDockingPaneExplorerTheme : public CXTPDockingPaneFlatCaptionTheme
{
public:
    CXTPDockingPaneExplorerTheme();
    void DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc) override;
    void DrawCaptionPart(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rcCaption, const CString& strTitle,
                         BOOL bActive, BOOL bVertical) override;
    void DrawFloatingFrame(CDC* pDC, CXTPDockingPaneMiniWnd* pFrame, CRect rc) override;
    // The "WINDOW" style is open and visual styles are on.
    BOOL IsWindowStyled();
};

// Theme 6: horizontal caption gradients, rounded tabs over the site gradient.
class CXTPDockingPaneGradientCaptionTheme : public CXTPDockingPaneFlatCaptionTheme
{
public:
    CXTPDockingPaneGradientCaptionTheme();
    void RefreshMetrics() override;
};

// The step between themes 6 and 9: both strips in appearance 9 with
// container-tab colours.
class CXTPDockingPaneContainerTabsTheme : public CXTPDockingPaneGradientCaptionTheme
{
public:
    CXTPDockingPaneContainerTabsTheme();
};

// Theme 9, the application's: a gradient across the caption with a border
// on three sides, tabs with a face only when selected.
class CXTPDockingPaneBorderedCaptionTheme : public CXTPDockingPaneContainerTabsTheme
{
public:
    CXTPDockingPaneBorderedCaptionTheme();
    void RefreshMetrics() override;
    COLORREF DrawCaptionBackground(CDC* pDC, CXTPDockingPaneElement* pElement, CRect rc, BOOL bActive,
                                   BOOL bVertical) override;

    COLORREF m_clrCaptionBorder = 0;
};

// The theme object of a number (0 and unknown numbers: the default theme).
CXTPDockingPanePaintManager* CreateDockingPaneTheme(int nTheme);
