#pragma once

#include "CToolTipCtrl.h"
#include "CWnd.h"

#include <memory>
#include <vector>

class CDC;
class CXTPImageManagerIcon;
class CXTPRichTextRenderer;
class CXTPToolTipController;

// One tool of a tip window. Two tools are the same when their window and
// id are.
struct XTP_TOOLTIP_TOOL
{
    CString strText;
    BOOL bTextCallback = FALSE;  // the owner gives the text (TTN_NEEDTEXT)
    UINT uFlags = 0;
    CRect rect;
    LPARAM lParam = 0;
    HWND hwnd = nullptr;
    UINT_PTR uId = 0;
    CRect rcPlacement;  // screen-independent: the tip goes below it when not empty

    BOOL IsEmpty() const { return hwnd == nullptr; }
    BOOL IsSameTool(const XTP_TOOLTIP_TOOL& other) const { return hwnd == other.hwnd && uId == other.uId; }
};

// The toolkit's own tip window: it answers the tooltip messages a
// controller sends, shows a tip after its own delays, places it under the
// cursor within the work area and draws it itself: with a plain frame
// (xtpToolTipPlain), the XP-scheme gradient (xtpToolTipXPScheme) or the
// Office 2007 look (xtpToolTipOffice2007).
class CXTPToolTipWindow : public CWnd
{
public:
    // nStyle is one of the toolkit's XTPToolTipStyle values.
    CXTPToolTipWindow(CXTPToolTipController* pController, int nStyle);
    ~CXTPToolTipWindow() override;

    // The rich-text window for xtpToolTipRichText, else the drawn one.
    static CXTPToolTipWindow* CreateForStyle(int nStyle, CXTPToolTipController* pController);
    // A popup tool window owned by pParent, in the toolkit's tip class.
    BOOL CreateTipWindow(CWnd* pParent);

    const XTP_TOOLTIP_TOOL& GetCurrentTool() const { return m_currentTool; }
    const XTP_TOOLTIP_TOOL& GetPendingTool() const { return m_pendingTool; }
    const CString& GetTitle() const { return m_strTitle; }
    INT_PTR GetToolCount() const { return static_cast<INT_PTR>(m_tools.size()); }
    BOOL IsActive() const { return m_bActive; }
    // The show timer (also sent as WM_TIMER 1).
    static const UINT_PTR kShowTimer = 1;

    int m_nInitialDelayMs = 500;
    int m_nReshowDelayMs = 200;

protected:
    virtual CSize CalcTipSize(XTP_TOOLTIP_TOOL& tool);
    virtual void DrawTipText(CDC* pDC, XTP_TOOLTIP_TOOL& tool, CRect rc);
    virtual void DrawTipBackground(CDC* pDC, CRect rc);
    // The clock of the delays, in milliseconds; tests give their own.
    virtual DWORD GetTickCount() const { return ::GetTickCount(); }

    // The text area: the client rectangle less each margin + 3.
    CRect GetTextRect() const;
    COLORREF GetTextColor() const;
    // The owner's text for a callback tool, asked once.
    void RequestText(XTP_TOOLTIP_TOOL& tool);

    CXTPToolTipController* m_pController;
    int m_nStyle;
    CString m_strTitle;
    CXTPImageManagerIcon* m_pImage = nullptr;

    // The tooltip messages: each handler decodes its parameters once and
    // forwards them to the typed operation below.
    LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetDelayTime(WPARAM wParam, LPARAM lParam);
    LRESULT OnAddTool(WPARAM wParam, LPARAM lParam);
    LRESULT OnDelTool(WPARAM wParam, LPARAM lParam);
    LRESULT OnRelayEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateTipText(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetTitle(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowFromPoint(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetImage(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnNcHitTest(CPoint point);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    void Activate(BOOL bActive);
    // dwDuration is TTDT_RESHOW or TTDT_INITIAL; others are ignored.
    void SetDelayTime(DWORD dwDuration, int nDelayMs);
    BOOL AddTool(const TTTOOLINFOA* pInfo);
    void DeleteTool(const TTTOOLINFOA* pInfo);
    void UpdateToolText(const TTTOOLINFOA* pInfo);
    // Mouse messages while active; anything else is ignored.
    void RelayEvent(const MSG* pMsg);
    void SetTitle(LPCSTR lpszTitle);
    void SetTipImage(CXTPImageManagerIcon* pImage);

    void Relay(const MSG* pMsg);
    void Show(const XTP_TOOLTIP_TOOL* pTool);
    CRect PlaceTip(const XTP_TOOLTIP_TOOL& tool, CSize size) const;
    // The tool under the cursor; with bIgnoreButtons also while a button is down.
    const XTP_TOOLTIP_TOOL* ToolUnderCursor(BOOL bIgnoreButtons) const;
    XTP_TOOLTIP_TOOL* FindTool(HWND hWnd, UINT_PTR uId);
    void KillShowTimer();
    void InstallMouseLeaveHook();
    void RemoveMouseLeaveHook();
    static LRESULT CALLBACK MouseLeaveProc(int nCode, WPARAM wParam, LPARAM lParam);

    std::vector<XTP_TOOLTIP_TOOL> m_tools;
    BOOL m_bActive = FALSE;
    XTP_TOOLTIP_TOOL m_currentTool;
    XTP_TOOLTIP_TOOL m_clickedTool;
    XTP_TOOLTIP_TOOL m_pendingTool;
    UINT_PTR m_nTimer = 0;
    DWORD m_dwLastChangeMs = 0;  // the clock at the last show or hide
};

// The toolkit's rich-text tip (xtpToolTipRichText): RTF or plain text
// through the windowless rich-text renderer.
class CXTPToolTipRichWindow : public CXTPToolTipWindow
{
public:
    explicit CXTPToolTipRichWindow(CXTPToolTipController* pController);
    ~CXTPToolTipRichWindow() override;

protected:
    CSize CalcTipSize(XTP_TOOLTIP_TOOL& tool) override;
    void DrawTipText(CDC* pDC, XTP_TOOLTIP_TOOL& tool, CRect rc) override;

private:
    std::unique_ptr<CXTPRichTextRenderer> m_pRenderer;
};

// The system tooltip control for the standard and balloon styles, answering
// TTM_WINDOWFROMPOINT by the toolkit's rule.
class CXTPToolTipContextToolTip : public CToolTipCtrl
{
protected:
    LRESULT OnWindowFromPoint(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// The window under a screen point; a child that answers
// XTP_WM_TOOLTIP_PARENT with 1 gives its parent instead.
HWND XTPToolTipWindowFromPoint(POINT pt);
// How far the current cursor's visible part reaches below its hot spot.
int XTPGetCursorHeightBelowHotSpot();
