#pragma once

#include "CCmdTarget.h"
#include "CDC.h"
#include "CGdiObject.h"
#include "CString.h"
#include "CXTPColorTable.h"
#include "CXTPUxTheme.h"

#include <commctrl.h>

#include <memory>
#include <vector>

class CXTPDockingPaneElement;
class CXTPDockingPane;
class CXTPDockingPaneTabbedContainer;
class CXTPDockingPaneSplitterWnd;
class CXTPDockingPaneMiniWnd;
class CXTPTabPaintManager;
class CWnd;

// A button of a caption band (Auto Hide, Close, Maximize, Restore, Menu):
// its place as last drawn, its owner node and its state.
class CXTPDockingPaneCaptionButton
{
public:
    CXTPDockingPaneCaptionButton(int nID, CXTPDockingPaneElement* pOwner) : m_nID(nID), m_pOwner(pOwner) {}

    // TRUE when the owner has no selected pane or that pane allows actions.
    BOOL IsEnabled() const;
    // Hover state; TRUE when the button just became hot.
    BOOL OnMouseMove(CPoint pt);
    // The modal press: TRUE when the button was released over it. Escape,
    // a right click, WM_CANCELMODE or a lost capture cancel; WM_QUIT is
    // posted again and cancels.
    BOOL Click(CWnd* pWnd, CPoint pt, BOOL bClientCoords = TRUE);
    int GetID() const { return m_nID; }
    CXTPDockingPaneElement* GetOwner() const { return m_pOwner; }
    void InvalidateOwner() const;
    // The button's tooltip for a tool hit test: the string resource of its
    // id filled into pTI, answering the id; -1 when there is no string.
    INT_PTR ToolHit(HWND hWnd, const CRect& rcTool, TTTOOLINFOA* pTI) const;

    enum StateFlags
    {
        stateAutoHideApplies = 1,
        stateHidden = 2
    };

    CRect m_rcButton;
    BOOL m_bPressed = FALSE;
    BOOL m_bHot = FALSE;
    DWORD m_dwState = 0;

private:
    int m_nID;
    CXTPDockingPaneElement* m_pOwner;
};

// Draws everything of the docking system that is not a pane's own window
// and answers the layout questions that depend on the look (caption
// height, caption band, tab strip height, splitter thickness). Owns two tab
// paint managers: one for tabbed containers, one for auto-hide panels.
// Reference counted; themes derive from it and leave DrawCaption to draw.
class CXTPDockingPanePaintManager : public CCmdTarget
{
public:
    CXTPDockingPanePaintManager();
    ~CXTPDockingPanePaintManager() override;

    virtual void DrawPane(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc);
    virtual void DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc) = 0;
    virtual void DrawCaptionButtons(CDC* pDC, std::vector<std::unique_ptr<CXTPDockingPaneCaptionButton>>& buttons,
                                    CRect* pRcCaption, COLORREF clr, int nSize, int nGap, BOOL bVertical);
    virtual void DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clr);
    virtual void RefreshMetrics();
    virtual void AdjustClientRect(CXTPDockingPaneTabbedContainer* pPane, CRect& rc, BOOL bApply);
    virtual void AdjustCaptionRect(const CXTPDockingPaneTabbedContainer* pPane, CRect& rc);
    virtual CRect GetCaptionGripperRect(const CXTPDockingPaneTabbedContainer* pPane);
    // The frame and caption of a floating frame drawn by the theme, over
    // the whole window (rc from 0, 0); nothing in the base.
    virtual void DrawFloatingFrame(CDC* pDC, CXTPDockingPaneMiniWnd* pFrame, CRect rc);
    virtual void DrawSplitter(CDC* pDC, CXTPDockingPaneSplitterWnd* pSplitter);
    virtual void DrawCaptionButtonEntry(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, CPoint pt, COLORREF clr);

    COLORREF GetColor(int nIndex) const;
    void DrawLine(CDC* pDC, int x0, int y0, int x1, int y1, COLORREF clr);
    void SetCaptionFont(const LOGFONTA* pLogFont, BOOL bUseSystemFont = FALSE);
    void DrawCaptionIcon(CDC* pDC, CXTPDockingPaneElement* pElement, CRect* pRc, BOOL bVertical);
    int DrawCaptionText(CDC* pDC, const CString& strTitle, CRect rc, BOOL bVertical, BOOL bMeasure = FALSE);
    static CXTPDockingPane* GetSelectedPane(CXTPDockingPaneElement* pElement);
    static void FillSiteGradient(CDC* pDC, CRect rc, CWnd* pWnd, CWnd* pSite, const CXTPGradientValue* pGradient,
                                 BOOL bHorizontal);
    static void DeflateRectOriented(CRect* pRect, int l, int t, int r, int b, BOOL bVertical);
    CXTPTabPaintManager* GetTabPaintManager() const { return m_pTabPaintManager; }
    CXTPTabPaintManager* GetAutoHidePaintManager() const { return m_pAutoHidePaintManager; }
    CFont* GetCaptionFont() { return &m_fntCaption; }

    BOOL m_bBoldCaption = TRUE;
    BOOL m_bHighlightActiveCaption = TRUE;
    int m_nSplitterSize = 4;
    BOOL m_bShowCaption = TRUE;
    BOOL m_bDrawSingleTab = FALSE;
    BOOL m_bShowCaptionIcon = FALSE;
    CXTPColorValue m_clrSplitter;
    CXTPColorValue m_clrBackground;
    CXTPGradientValue m_clrSplitterGradient;
    int m_nCaptionButtonStyle = 0;
    DWORD m_dwSplitterStyle = 0;
    int m_nCaptionHeight = 0;
    int m_nCaptionPadding = 5;
    int m_nTabStripHeight = 0;
    BOOL m_bUseTahoma = FALSE;
    BOOL m_bUseSystemFont = TRUE;
    COLORREF m_arrColor[CXTPColorTable::kColorCount] = {};
    int m_nThemeNumber = 0;
    CRect m_rcCaptionMargin{0, 2, 0, 1};
    int m_nColorScheme = 5;
    CXTPUxTheme m_themeToolbar;
    CXTPUxTheme m_themeExplorer;
    CXTPUxTheme m_themeButton;
    CXTPUxTheme m_themeWindow;
    BOOL m_bLunaColors = FALSE;

protected:
    // Caption-button style 1: a raised frame while hot, sunken while pressed.
    void DrawCaptionButtonClassic(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, CPoint& ptCenter);

    CFont m_fntCaption;
    CFont m_fntCaptionVertical;
    CXTPTabPaintManager* m_pTabPaintManager = nullptr;
    CXTPTabPaintManager* m_pAutoHidePaintManager = nullptr;
};
