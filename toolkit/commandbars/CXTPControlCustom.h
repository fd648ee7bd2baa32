#pragma once

#include "CXTPControlButton.h"
#include "CXTPWindowHookRegistry.h"

// Options for a custom control on a vertically docked bar.
enum XTPCustomControlVerticalOptions
{
    xtpVerticalHide = 0,        // the control hides
    xtpVerticalShow = 1,        // nothing changes
    xtpVerticalButton = 2       // the control stays, its window hides
};

// A command-bar control that hosts any window (a progress bar, a dialog
// control): it reserves the window's size plus borders in the bar's layout,
// makes the window a child of the bar, keeps it placed and shown with the
// control and passes its mouse moves to the bar. Without a window, or once
// the window is destroyed, it is a plain button.
class CXTPControlCustom : public CXTPControlButton
{
    DECLARE_SERIAL(CXTPControlCustom)

public:
    CXTPControlCustom();
    ~CXTPControlCustom() override;

    // The hosted window (null: none); its size becomes the control size.
    void SetControl(HWND hWnd);
    HWND GetControl() const { return m_hWndControl; }
    void SetBorders(const CRect& rcBorders) { m_rcBorders = rcBorders; }
    CRect GetBorders() const { return m_rcBorders; }
    void SetSize(CSize szControl) { m_szControl = szControl; }
    CSize GetControlSize() const { return m_szControl; }
    void SetVerticalOptions(int nOptions) { m_nVerticalOptions = nOptions; }
    int GetVerticalOptions() const { return m_nVerticalOptions; }
    void SetControlId(int nId) { m_nControlId = nId; }
    int GetControlId() const { return m_nControlId; }

    void SetEnabled(int bEnabled) override;
    void SetRect(CRect rcControl) override;
    void SetHideFlags(DWORD dwFlags) override;
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void PrepareLayout(DWORD dwMode) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    BOOL CanDropInCustomize(CXTPCommandBar* pCommandBar, CPoint point, DWORD dwEffect) override;
    void OnRemoved() override;
    void OnActionChanged(int nProperty) override;

    // Whether a window may be attached by a loaded "ControlId": not the MDI
    // client, a status bar, a dock bar, a command bar or the window of
    // another custom control.
    static BOOL IsAttachable(HWND hWnd);

protected:
    // Watches the hosted window: mouse moves go on to the bar; its
    // destruction drops the handle.
    class CHostSink : public CXTPWindowHookSink
    {
    public:
        explicit CHostSink(CXTPControlCustom* pOwner) : m_pOwner(pOwner) {}
        int OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
        CXTPControlCustom* m_pOwner;
    };

    void UpdateVisibility();
    void OnControlDestroyed();
    void AttachByControlId(CXTPCommandBars* pCommandBars);

    CHostSink m_sink{this};
    HWND m_hWndControl = nullptr;
    CRect m_rcBorders;
    BOOL m_bVisibleInLayout = TRUE;
    CSize m_szControl;
    int m_nVerticalOptions = xtpVerticalHide;
    int m_nControlId = 0;
};
