#pragma once

#include "CGdiObject.h"
#include "CStatic.h"
#include "CToolTipCtrl.h"

#include <functional>

// A static text that behaves like a link in a web page: underlined in the
// link colour, the hand cursor and the hover colour over its text, a click
// opens its URL with the shell ("open"), after which it shows in the
// visited colour, and a tooltip shows the URL. Non-text statics (icons,
// bitmaps, frames) made links react over their whole window.
//
// Set-up runs once: when a dialog's static is subclassed, or at WM_CREATE
// for a link created as a window. The shell call is replaceable
// (SetShellExecute); errors go to the framework's message box.
class CXTHyperLink : public CStatic
{
    DECLARE_DYNAMIC(CXTHyperLink)

public:
    // The shell's open call: the result as ShellExecute gives it (above 32
    // is success).
    typedef std::function<INT_PTR(HWND hWnd, LPCTSTR lpszOperation, LPCTSTR lpszFile, LPCTSTR lpszParameters,
                                  LPCTSTR lpszDirectory, int nShowCmd)>
        ShellExecuteFunc;
    // Null returns to the system's ShellExecute.
    static void SetShellExecute(ShellExecuteFunc func);

    CXTHyperLink();
    ~CXTHyperLink() override;

    // The tooltip shows the URL when it had no text of its own.
    virtual void SetURL(LPCTSTR lpszURL);
    virtual CString GetURL() const { return m_strURL; }
    virtual void SetColors(COLORREF clrLink, COLORREF clrVisited, COLORREF clrHover);
    virtual COLORREF GetLinkColor() const { return m_clrLink; }
    virtual COLORREF GetVisitedColor() const { return m_clrVisited; }
    virtual COLORREF GetHoverColor() const { return m_clrHover; }
    virtual void SetVisited(BOOL bVisited);
    virtual BOOL GetVisited() const { return m_bVisited; }
    virtual void SetLinkCursor(HCURSOR hCursor) { m_hcurHand = hCursor; }
    virtual HCURSOR GetLinkCursor() const { return m_hcurHand; }
    virtual void SetUnderline(BOOL bUnderline);
    virtual BOOL GetUnderline() const { return m_bUnderline; }
    // -1: no background of its own (the parent's shows).
    virtual void SetBackColor(COLORREF clrBack);
    // The background colour, or the system face colour for none.
    virtual COLORREF GetBackColor() const;
    // A null URL opens the control's own; FALSE (after the error message)
    // when the shell fails.
    virtual BOOL GotoURL(LPCTSTR lpszURL = nullptr, int nShowCmd = SW_SHOW, LPCTSTR lpszParameters = nullptr,
                         LPCTSTR lpszDirectory = nullptr);
    // SS_LEFT, SS_CENTER or SS_RIGHT.
    virtual BOOL IsTextControl() const;
    // Over the drawn text (the whole window for a non-text control).
    virtual BOOL IsPointerOverText() const;
    // A beep and the message of the shell's result code.
    virtual void ReportError(int nError);
    virtual BOOL Initialize();
    virtual BOOL UpdateFont();
    virtual void MakeLinkFont(CFont* pFont, BOOL bUnderline);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL IsHovering() const { return m_bHover; }

    BOOL m_bNavigateOnClick = TRUE;  // FALSE: a click only marks the link visited
    BOOL m_bTipEnabled = TRUE;

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    int OnCreate(LPCREATESTRUCTA lpcs);
    LRESULT OnNcHitTest(CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    BOOL OnClicked();
    DECLARE_MESSAGE_MAP()

private:
    void RedrawLink();

    BOOL m_bInitOnSubclass = TRUE;
    BOOL m_bUnderline = TRUE;
    BOOL m_bHover = FALSE;
    BOOL m_bVisited = FALSE;
    CFont m_font;
    CString m_strURL;
    CString m_strTipText;
    HCURSOR m_hcurHand = nullptr;
    COLORREF m_clrLink = RGB(0, 0, 0xFF);
    COLORREF m_clrHover = RGB(0xFF, 0, 0);
    COLORREF m_clrVisited = RGB(0x80, 0, 0x80);
    COLORREF m_clrBack = static_cast<COLORREF>(-1);
    CToolTipCtrl m_toolTip;
};
