#pragma once

#include "CButton.h"
#include "CComboBox.h"
#include "CEdit.h"

#include <functional>

// Edit, combo box and button without the standard sunken edge: each removes
// WS_BORDER and WS_EX_CLIENTEDGE when it is created or bound to an existing
// window (a dialog's control), keeps a one-pixel non-client frame and paints
// it in the colours of the current command-bar theme.
class CFlatBorder
{
public:
    virtual ~CFlatBorder() = default;
    // The colour of the top and left edges (TRUE) or of the bottom and right ones.
    virtual COLORREF BorderColor(BOOL bTopLeft) const;

protected:
    // The shared window procedure: `base` runs the base class's handling.
    LRESULT FlatWindowProc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam,
                           const std::function<LRESULT()>& base) const;
    // From PreCreateWindow: the window about to be made is flattened when
    // it is created, not when the framework attaches it.
    void OnPreCreate() { m_bCreating = TRUE; }
    // From PreSubclassWindow: a bound window loses its edge at once.
    void OnPreSubclass(CWnd& wnd);

private:
    void DrawFrame(CWnd& wnd, HDC hdc) const;

    BOOL m_bCreating = FALSE;
};

class CFlatEdit : public CEdit, public CFlatBorder
{
    DECLARE_DYNAMIC(CFlatEdit)

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CFlatComboBox : public CComboBox, public CFlatBorder
{
    DECLARE_DYNAMIC(CFlatComboBox)

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CFlatButton : public CButton, public CFlatBorder
{
    DECLARE_DYNAMIC(CFlatButton)

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
