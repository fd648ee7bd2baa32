#pragma once

#include "CXTPControlButton.h"
#include "CXTPControlPopup.h"
#include "CXTPPopupBar.h"
#include "CXTPToolBar.h"

// The caption menu of a dialog bar: wherever the bar is docked or floats,
// it drops down below the caption control, anchored at the control's
// lower-left corner.
class CXTPDialogBarPopupBar : public CXTPPopupBar
{
    DECLARE_DYNCREATE(CXTPDialogBarPopupBar)

public:
    // Popup placement flags: below the control, towards the left.
    static constexpr int kPlacementFlags = 3;
    // The anchor point of the menu for the caption control's rectangle.
    static CPoint GetAnchor(const CRect& rcControl) { return CPoint(rcControl.left, rcControl.bottom); }

    void UpdateLocation() override;
};

// The close button of the caption band: hides the bar.
class CXTPDialogBarCloseButton : public CXTPControlButton
{
public:
    CXTPDialogBarCloseButton();
    void Draw(CDC* pDC) override;
    void OnExecute() override;
};

// The caption control: the bar's caption, and a drop-down arrow when the
// caption menu can open.
class CXTPDialogBarCaptionPopup : public CXTPControlPopup
{
public:
    CXTPDialogBarCaptionPopup();
    // Opens only with a menu; without one it reports success and does nothing.
    BOOL SetPopup(BOOL bPopup) override;
    void Draw(CDC* pDC) override;
    void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;

    BOOL hasMenu = FALSE;
};

// A toolbar that hosts one child window (its client) under a caption band
// with a caption control and a close button. Its sizes are client sizes;
// the bar adds the margins and the caption band. Docked it resizes from its
// free edges, floating from any edge or corner, never below the minimum.
class CXTPDialogBar : public CXTPToolBar
{
    DECLARE_SERIAL(CXTPDialogBar)

public:
    enum
    {
        ID_CAPTION_POPUP = 9147,
        ID_CAPTION_CLOSE = 9149
    };

    CXTPDialogBar();
    ~CXTPDialogBar() override;

    BOOL IsDialogBar() const override { return TRUE; }
    // The floating size (the given length is not used).
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    CSize CalcDockingLayout(int nLength, DWORD dwMode, int nRowHeight = 0) override;
    // 1 inside the caption band, -2 elsewhere (the client does not count).
    int PtInBar(POINT point) override;
    void OnIdleUpdate(BOOL bDisableIfNoHandler, BOOL bUpdateControls) override;
    CXTPCommandBar* Clone(BOOL bRecursive) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Called by the drag context with the new window rectangle.
    void SetSizeFromRect(CRect rc, int nHitCode);

    // The sizing hit code for a screen point, or -1 for the toolbar's own
    // answer; rcWindow is the bar's window rectangle on the screen.
    static int HitTestSizing(const CRect& rcWindow, CPoint pt, XTPBarPosition position, DWORD dwFlags);

    void SetClientWindow(HWND hWnd) { m_hClient = hWnd; }
    HWND GetClientWindow() const { return m_hClient; }
    void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption; }
    const CString& GetCaption() const { return m_strCaption; }
    void SetCaptionVisible(BOOL bShow) { m_bCaptionShown = bShow; }
    void EnableCaptionMenu(BOOL bEnable) { m_bCaptionMenuEnabled = bEnable; }
    void SetResizable(BOOL bResizable) { m_bResizable = bResizable; }
    void SetMargins(const CRect& rcMargins) { m_rcMargins = rcMargins; }
    void SetMinimumSize(CSize sz) { m_szMinimum = sz; }
    void SetDockedClientSize(CSize sz) { m_szDockedClient = sz; }
    void SetFloatingClientSize(CSize sz) { m_szFloatingClient = sz; }
    CSize GetDockedClientSize() const { return m_szDockedClient; }
    CSize GetFloatingClientSize() const { return m_szFloatingClient; }
    int GetCaptionBandHeight() const { return m_nCaptionBandHeight; }
    BOOL IsActive() const { return m_bActive; }
    CXTPDialogBarPopupBar* GetCaptionMenu() const { return m_pCaptionMenu; }

private:
    // The bar size for a client size, laying out the caption controls.
    CSize CalcSize(CSize szClient, int nLength, DWORD dwMode);
    void PlaceCaptionControls(int nRight, int nTop, int nLead);
    void PlaceClient(int cx, int cy);

    CRect m_rcMargins{3, 3, 3, 3};
    BOOL m_bResizable = TRUE;
    CSize m_szMinimum{50, 50};
    BOOL m_bCaptionShown = TRUE;
    BOOL m_bCaptionMenuEnabled = TRUE;
    int m_nCaptionBandHeight = 0;
    CSize m_szDockedClient{200, 200};
    CSize m_szFloatingClient{200, 200};
    HWND m_hClient = nullptr;
    CString m_strCaption;
    CXTPDialogBarPopupBar* m_pCaptionMenu = nullptr;  // reference held
    BOOL m_bActive = FALSE;
};
