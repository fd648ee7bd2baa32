#pragma once

#include "CButton.h"
#include "CComboBox.h"
#include "CEdit.h"

#include <functional>

// Edit, combo box and button without the standard sunken edge: each removes
// WS_BORDER and WS_EX_CLIENTEDGE when it is created, keeps a one-pixel
// non-client frame and paints it in the colours of the current command-bar
// theme. A control bound to an existing window (subclassed after creation)
// keeps its 3-D edge; the frame is painted over it.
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

private:
    void DrawFrame(CWnd& wnd, HDC hdc) const;
};

class CFlatEdit : public CEdit, public CFlatBorder
{
    DECLARE_DYNAMIC(CFlatEdit)

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CFlatComboBox : public CComboBox, public CFlatBorder
{
    DECLARE_DYNAMIC(CFlatComboBox)

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CFlatButton : public CButton, public CFlatBorder
{
    DECLARE_DYNAMIC(CFlatButton)

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
