#pragma once

#include "CXTPControl.h"

// The push button of command bars: a toolbar button, a plain menu item.
// On a toolbar it executes at the end of a tracked press; in a popup bar on
// the button's release.
class CXTPControlButton : public CXTPControl
{
    DECLARE_SERIAL(CXTPControlButton)

public:
    CXTPControlButton();

    void DoPropExchange(CXTPPropExchange* pPX) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnLButtonUp(CPoint point) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
};
