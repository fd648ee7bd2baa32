#pragma once

#include "CXTPControlButton.h"

class CXTPCommandBar;

// The toolbars-list placeholder (id 0xE800): each time its bar is laid out
// it puts one checked item per listed toolbar of the container right after
// itself and hides itself; in customize mode it shows itself alone.
class CXTPControlToolbars : public CXTPControlButton
{
    DECLARE_SERIAL(CXTPControlToolbars)

public:
    CXTPControlToolbars() = default;

    void PrepareLayout(DWORD dwMode) override;
    BOOL CanDropInCustomize(CXTPCommandBar* pCommandBar, CPoint point, DWORD dwEffect) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;

    // One item per listed toolbar (closeable and listed) into the bar from
    // the position on: captioned with the title, checked when visible; with
    // bCustomize, "Customize..." after them when the site handles it.
    static void AddToolbarItems(CXTPCommandBar* pBar, int nPosition, int nID, BOOL bCustomize, BOOL bBeginGroup);
};

// The window-list placeholder (id 35000): each time its bar is laid out it
// puts one numbered item per visible MDI child (at most 9, by child id)
// right after itself, the active one checked, and hides itself; without an
// MDI client, or in customize mode, it shows itself alone.
class CXTPControlWindowList : public CXTPControlButton
{
    DECLARE_SERIAL(CXTPControlWindowList)

public:
    CXTPControlWindowList() = default;

    void PrepareLayout(DWORD dwMode) override;
    BOOL CanDropInCustomize(CXTPCommandBar* pCommandBar, CPoint point, DWORD dwEffect) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;

    // The id of the first MDI child window, shared by all window lists.
    static UINT GetFirstChildID() { return s_nFirstChildID; }

private:
    static UINT s_nFirstChildID;
};

// A caption that is never selected and does nothing when clicked, except
// that in customize mode a customizable label can be dragged.
class CXTPControlLabel : public CXTPControl
{
    DECLARE_SERIAL(CXTPControlLabel)

public:
    CXTPControlLabel();
    BOOL SetSelected(int bSelected) override;
    void OnClick(BOOL bKeyboard, CPoint pt) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
};

// Buttons the theme draws with a check box or a radio bullet.
class CXTPControlCheckBox : public CXTPControlButton
{
    DECLARE_SERIAL(CXTPControlCheckBox)

public:
    CXTPControlCheckBox() { m_controlType = xtpControlCheckBox; }
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
};

class CXTPControlRadioButton : public CXTPControlButton
{
    DECLARE_SERIAL(CXTPControlRadioButton)

public:
    CXTPControlRadioButton() { m_controlType = xtpControlRadioButton; }
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;
};
