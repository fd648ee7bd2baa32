#pragma once

#include "CWnd.h"

#include <vector>

class CXTPCommandBar;
class CXTPCommandBars;
class CXTPControl;

// One keyboard tip: a small label over a control or a bar naming the keys
// that reach it. The container makes the tips of one bar at a time; a tip
// holds a reference on its owner while it lives. The mouse passes through.
class CXTPKeyboardTipWnd : public CWnd
{
public:
    // Anchor flags: where the tip stands against its point.
    enum
    {
        anchorCentreX = 1,
        anchorRight = 2,
        anchorCentreY = 4,
        anchorBottom = 8
    };

    // A tip of a control (point in its bar's client coordinates).
    CXTPKeyboardTipWnd(CXTPCommandBars* pCommandBars, CXTPControl* pOwner, CPoint pt, BOOL bEnabled);
    // A tip of a bar (point in screen coordinates).
    CXTPKeyboardTipWnd(CXTPCommandBars* pCommandBars, CXTPCommandBar* pOwner, CPoint pt, BOOL bEnabled);
    // A tip of another item a bar shows (a tab, say), with its caption and
    // anchor flags; the point is in screen coordinates. The bar that made
    // the tip acts for it (ActivateOwnerOf).
    CXTPKeyboardTipWnd(CXTPCommandBars* pCommandBars, CCmdTarget* pOwner, const CString& strCaption, CPoint pt,
                       int nFlags, BOOL bEnabled);
    ~CXTPKeyboardTipWnd() override;
    CXTPKeyboardTipWnd(const CXTPKeyboardTipWnd&) = delete;
    CXTPKeyboardTipWnd& operator=(const CXTPKeyboardTipWnd&) = delete;

    const CString& GetTipText() const { return m_strTip; }
    void SetTipText(const CString& strTip) { m_strTip = strTip; }
    const CString& GetCaption() const { return m_strCaption; }
    void SetCaption(const CString& strCaption) { m_strCaption = strCaption; }
    CXTPControl* GetOwnerControl() const { return m_pControl; }
    CXTPCommandBar* GetOwnerBar() const { return m_pBar; }
    CCmdTarget* GetOwnerItem() const { return m_pItem; }
    CPoint GetAnchorPoint() const { return m_pt; }
    BOOL IsTipEnabled() const { return m_bEnabled; }
    int GetAnchorFlags() const { return m_nFlags; }
    void SetAnchorFlags(int nFlags) { m_nFlags = nFlags; }

    // Measures the tip, places it by its anchor and makes its window
    // (hidden); FALSE when the window could not be made.
    BOOL CreateTipWindow(CDC* pDC, CWnd* pSite);

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    CString m_strTip;
    CString m_strCaption;
    CXTPControl* m_pControl = nullptr;  // reference held
    CXTPCommandBar* m_pBar = nullptr;   // reference held
    CCmdTarget* m_pItem = nullptr;      // reference held
    CPoint m_pt;
    BOOL m_bEnabled = TRUE;
    CXTPCommandBars* m_pCommandBars = nullptr;
    int m_nFlags = 0;
};

// The keyboard-tip texts of a set of captions, as the container gives them:
// the letter after the first '&' (else the first letter), upper-cased; tips
// that share a text get one more character each to tell them apart. Tips
// with an own text keep it (and still take part in the collisions).
void XTPAssignKeyboardTipTexts(std::vector<CString>& arrTexts, const std::vector<CString>& arrCaptions);
