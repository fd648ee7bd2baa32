#pragma once

// The control layout names its modes before the framework defines the same
// values as macros.
#include "XTPControlLayout.h"
#include "CControlBar.h"
#include "CGdiObject.h"

#include <vector>

class CXTPStatusBar;
class CXTPToolTipController;
class CXTPPaintManager;

// Pane styles of the status bar.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

// One pane of the status bar: its id, width, style and text.
class CXTPStatusBarPane : public CCmdTarget
{
public:
    CXTPStatusBarPane() = default;

    UINT GetID() const { return m_nID; }
    int GetWidth() const { return m_cxText; }
    void SetWidth(int nWidth) { m_cxText = nWidth; }
    UINT GetStyle() const { return m_nStyle; }
    const CString& GetText() const { return m_strText; }
    BOOL IsVisible() const { return m_bVisible; }
    int GetIndex() const { return m_nIndex; }
    int GetVisibleIndex() const { return m_nVisibleIndex; }
    const CString& GetTooltip() const { return m_strToolTip; }
    void SetTooltip(LPCTSTR lpszTip) { m_strToolTip = lpszTip; }
    const CRect& GetMargins() const { return m_rcMargins; }
    // The pane's own font when set, else the bar's.
    virtual CFont* GetFont();
    // The icon of the icon id from the image manager of the bar's command
    // bars (the process-wide one without them); null for -1 or no picture.
    virtual class CXTPImageManagerIcon* GetImage();

    UINT m_nID = 0;
    int m_cxText = 0;
    UINT m_nStyle = 0;
    UINT m_nFlags = 0;  // bit 1: the text changed
    CString m_strText;
    BOOL m_bVisible = TRUE;
    COLORREF m_clrText = static_cast<COLORREF>(-1);
    COLORREF m_clrBackground = static_cast<COLORREF>(-1);
    CString m_strToolTip;
    HWND m_hWndChild = nullptr;
    int m_nAlignment = 0;
    CXTPStatusBar* m_pStatusBar = nullptr;
    int m_nIndex = -1;
    int m_nVisibleIndex = -1;
    CFont m_font;
    int m_nIconIndex = -1;
    CRect m_rcMargins{2, 1, 2, 1};
};

// The frame's status bar over the system status window: panes of its own,
// laid out into the window's parts, painted through the command-bar theme.
// The first pane (id 0) shows the frame's prompt ("Ready", descriptions)
// through WM_SETTEXT.
class CXTPStatusBar : public CControlBar
{
    DECLARE_DYNAMIC(CXTPStatusBar)

public:
    CXTPStatusBar();
    ~CXTPStatusBar() override;

    BOOL Create(CWnd* pParent, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = 59393);
    BOOL CreateEx(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID);
    // A pane per id: text and width from the string of the id; id 0 a
    // quarter of the screen (the first one stretches). FALSE at the first
    // id without a string; the panes made so far stay.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    // The pane's width from its text (and icon).
    void BestFit(CXTPStatusBarPane* pPane);
    int CommandToIndex(UINT nID) const;
    int GetPaneCount() const { return static_cast<int>(m_arrPanes.size()); }
    CXTPStatusBarPane* GetPane(int nIndex) const;
    void RemoveAll();
    BOOL SetPaneText(int nIndex, LPCTSTR lpszText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    UINT GetPaneStyle(int nIndex) const;
    // The pane's rectangle; the last visible one reaches the grip.
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    CXTPStatusBarPane* HitTest(CPoint point, CRect* pRect = nullptr) const;
    // The parts of the status window from the panes; the changed texts.
    void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);
    BOOL IsDrawThroughTheme() const { return m_bDrawThroughTheme; }
    void SetCommandBars(class CXTPCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
    class CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
    CFont* GetBarFont() { return &m_font; }
    // Whether the text of a disabled pane is drawn (TRUE at construction).
    BOOL IsDrawDisabledText() const { return m_bDrawDisabledText; }
    void SetDrawDisabledText(BOOL bDraw) { m_bDrawDisabledText = bDraw; }

    // The bar's own tooltips (the pane tooltips).
    CXTPToolTipController* GetToolTipContext() const { return m_pToolTipContext; }
    // The window's own tool first; else the visible pane under the point
    // with a tooltip, by its id; -1 when none.
    INT_PTR OnToolHitTest(CPoint point, TTTOOLINFOA* pTI) const override;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // A change of the border bits makes the window take its new frame.
    void SetBarStyle(DWORD dwStyle) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    CXTPStatusBarPane* GetPromptPane() const;
    BOOL HasGrip() const;
    void Paint(HDC hDC);
    // The theme the bar draws through.
    CXTPPaintManager* GetTheme() const;
    // The non-client area: the bar's border edges around the client.
    void NcCalcSize(NCCALCSIZE_PARAMS* pParams) const;
    void NcPaint();

    std::vector<CXTPStatusBarPane*> m_arrPanes;  // a reference held on each
    int m_nMinHeight = 0;
    CFont m_font;
    BOOL m_bDrawDisabledText = TRUE;
    class CXTPCommandBars* m_pCommandBars = nullptr;
    BOOL m_bDrawThroughTheme = TRUE;
    CXTPToolTipController* m_pToolTipContext = nullptr;  // owned reference
};
