#pragma once

#include "CXTPGradientTheme.h"

class CWnd;
class CXTPOffice2007Resources;
class CXTPRibbonFrameHelper;

// Theme 5: the gradient theme with its colours taken from the named colours
// of the look resources, and a skinned frame (caption, borders, caption
// buttons, window region), status bar and MDI workspace drawn from their
// images. A colour key the resources lack keeps the gradient theme's value,
// so a partial or missing look never leaves a colour unset.
class CXTPImageSkinTheme : public CXTPGradientTheme
{
public:
    CXTPImageSkinTheme();
    ~CXTPImageSkinTheme() override = default;

    COLORREF GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                                   XTPBarType barType, XTPBarPosition barPosition) override;
    void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, BOOL bGripperPane) override;
    void DrawStatusBarGripper(CDC* pDC, CRect rc) override;
    void FillStatusBar(CDC* pDC, CWnd* pStatusBar) override;
    void RefreshMetrics() override;
    int GetWorkspaceTabStyle() override { return 5; }
    void FillWorkspace(CDC* pDC, CRect rc) override { FillWorkspace(pDC, rc, CRect(0, 0, 0, 0)); }
    virtual void FillWorkspace(CDC* pDC, CRect rc, CRect rcExclude);

    // The skinned frame's non-client area, in window coordinates.
    virtual void DrawFrame(CDC* pDC, CXTPRibbonFrameHelper* pFrame);
    // A new region the caller owns; null for a maximised window.
    virtual HRGN GetFrameRegion(CXTPRibbonFrameHelper* pFrame, int cx, int cy);
    virtual void DrawFrameCaptionButton(CDC* pDC, CRect rc, UINT nCommand, BOOL bHot, BOOL bPressed, BOOL bActive);
    virtual void DrawFrameCaptionText(CDC* pDC, CRect rc, CWnd* pFrame, BOOL bActive);

    static HICON GetFrameIcon(HWND hFrame);
    static HICON GetWindowClassIcon(HWND hWnd);
    // The glyph image of a caption button ("FRAMECAPTIONCLOSE17"...).
    static CString CaptionGlyphName(UINT nCommand, int nWidth);
    // The colour the look's images leave transparent.
    static constexpr COLORREF kLookMagenta = RGB(255, 0, 255);

    BOOL statusBarInFrame = FALSE;
    CXTPThemeFont captionFont;
    int captionHeight = 0;
    int captionBandHeight = 0;
    CXTPOffice2007Resources* resources = nullptr;
    COLORREF borderActive[4] = {};
    COLORREF borderInactive[4] = {};
    COLORREF captionTextActive = 0;
    COLORREF captionTextInactive = 0;
    COLORREF captionTextActiveTitle = 0;
    COLORREF menuBarText = 0;
    COLORREF statusBarShadow = 0;
    CXTPGradientValue statusBarTop;
    CXTPGradientValue statusBarBottom;
    COLORREF workspaceTop = 0;
    COLORREF workspaceMiddle = 0;
    COLORREF workspaceBottom = 0;

private:
    void RefreshCaptionFont();
    void ReadColors();
    // clrTransparent: a colour left unpainted, -1 for none.
    void DrawImagePart(CDC* pDC, LPCTSTR lpszImage, CRect rcDest, int nPart, int nParts, CRect rcMargins,
                       COLORREF clrTransparent = static_cast<COLORREF>(-1));
    void DrawFrameBorders(CDC* pDC, CXTPRibbonFrameHelper* pFrame, CSize szWindow, int nStatusHeight);
    void DrawFrameCaption(CDC* pDC, CXTPRibbonFrameHelper* pFrame, int nWidth, int nCaptionHeight);
};
