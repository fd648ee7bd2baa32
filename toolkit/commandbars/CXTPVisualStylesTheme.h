#pragma once

#include "CXTPClassicTheme.h"

// Theme 3: the classic theme drawn through the system's visual styles.
// Every operation falls back to the classic drawing of the same thing while
// the styles it needs are closed (styles off, library missing), so the
// theme is always complete.
class CXTPVisualStylesTheme : public CXTPClassicTheme
{
public:
    // The visual-style functions come from pFunctions (tests pass their own).
    explicit CXTPVisualStylesTheme(CXTPUxThemeFunctions* pFunctions = GetUxThemeFunctions());
    ~CXTPVisualStylesTheme() override;

    void DrawSplitButtonFrame(CDC* pDC, CXTPControl* pControl, CRect rc) override;
    void FillCommandBar(CDC* pDC, CXTPCommandBar* pBar) override;
    void DrawControlEntry(CDC* pDC, CXTPControl* pControl) override;
    COLORREF GetControlTextColor(CXTPControl* pControl) override;
    void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                       BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition) override;
    CSize DrawFloatingBarCaption(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw) override;
    CSize DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw) override;
    void AdjustExcludeRect(CRect& rc, CXTPControl* pControl, BOOL bVertical) override;
    void FillDockBar(CDC* pDC, CWnd* pDockBar) override;
    void RefreshMetrics() override;
    CSize DrawSpecialControl(CDC* pDC, XTPSpecialControl nKind, CXTPControl* pControl, CXTPCommandBar* pBar,
                             BOOL bDraw, LPVOID lpParam) override;
    CSize DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw) override;
    int GetWorkspaceTabStyle() override { return 3; }
    void DrawEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, int nSelected) override;
    void DrawComboButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bDropped) override;
    void DrawSpinButtons(CDC* pDC, CXTPControl* pControl) override;

    // Both "REBAR" and "TOOLBAR" are open.
    BOOL IsStylesOpen() const { return rebarStyle.GetThemeHandle() && toolBarStyle.GetThemeHandle(); }
    // The "TOOLBAR" button state DrawRectangle uses for a bar button.
    static int ButtonState(BOOL bSelected, int nPressed, int nEnabled, int nChecked, BOOL bPopuped);
    // The split button's state g and its drop-down part's state.
    static int SplitState(BOOL bSelected, int nPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped);
    static int SplitDropState(int nSplitState, int nEnabledState, BOOL bPopuped);

    CXTPUxTheme rebarStyle;
    CXTPUxTheme toolBarStyle;
    CXTPUxTheme comboStyle;
    CXTPUxTheme windowStyle;
    CXTPUxTheme spinStyle;
    COLORREF bandShadowColor = 0;
    COLORREF bandHighlightColor = 0;
    BOOL flatMenus = TRUE;

private:
    // The "REBAR" background over the top dock bar's window rectangle, seen
    // from pWnd's client area, so every bar of that dock bar shares it.
    void DrawRebarBackground(CDC* pDC, HWND hWnd, HWND hDockBar);
    void DrawPart(CXTPUxTheme& style, CDC* pDC, int nPart, int nState, CRect rc);
};
