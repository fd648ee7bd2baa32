#pragma once

#include "CXTPCommandBar.h"

class CXTPControlPopup;

// The bar of a drop-down menu. Showing, placement and closing work on its
// window; here it carries what its controls and collections ask of it.
class CXTPPopupBar : public CXTPCommandBar
{
    DECLARE_DYNCREATE(CXTPPopupBar)

public:
    CXTPPopupBar();

    // A new popup bar of the container, holding one reference that the
    // caller releases.
    static CXTPPopupBar* CreatePopupBar(CXTPCommandBars* pCommandBars);

    BOOL IsPopupBar() const override { return TRUE; }
    CXTPCommandBar* GetParentCommandBar() const override;
    CXTPCommandBar* Clone(BOOL bRecursive) override;

    // The popup control that opened the bar; null when closed.
    CXTPControlPopup* GetControlPopup() const { return m_pControlPopup; }
    void SetControlPopup(CXTPControlPopup* pControl) { m_pControlPopup = pControl; }
    BOOL IsShowShadow() const { return m_bShowShadow; }
    // Shows the controls hidden as rarely used.
    void ExpandBar();
    // Whether the bar shows only recently used items.
    BOOL IsCollapsed() const { return m_bCollapsed; }
    // Set by the popup layout when the items took several columns.
    void SetMultiColumn(BOOL bMultiColumn) { m_bMultiColumn = bMultiColumn; }
    BOOL IsMultiColumn() const { return m_bMultiColumn; }
    // The "Add or Remove Buttons" list of a toolbar.
    void SetButtonList(BOOL bButtonList) { m_bButtonList = bButtonList; }
    BOOL IsButtonList() const { return m_bButtonList; }
    void SetCustomizable(BOOL bCustomizable) { m_bCustomizable = bCustomizable; }

protected:
    CXTPControlPopup* m_pControlPopup = nullptr;
    BOOL m_bShowShadow = TRUE;
    BOOL m_bCollapsed = FALSE;
    BOOL m_bMultiColumn = FALSE;
    BOOL m_bButtonList = FALSE;
};
