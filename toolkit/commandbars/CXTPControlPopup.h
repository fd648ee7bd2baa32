#pragma once

#include "CXTPControlButton.h"

// The control that opens a popup bar: a menu title, a submenu item, a
// drop-down or split button. It holds one reference on its popup bar.
class CXTPControlPopup : public CXTPControlButton
{
    DECLARE_SERIAL(CXTPControlPopup)

public:
    CXTPControlPopup();
    ~CXTPControlPopup() override;

    // Releases the old bar and keeps the new one with a reference.
    void SetCommandBar(CXTPCommandBar* pBar);
    CXTPCommandBar* GetCommandBar() const override { return m_pCommandBar; }
    BOOL GetPopupOpen() const override { return m_bPopup; }
    BOOL IsShowShadow() const { return m_bShowShadow; }
    void SetShowShadow(BOOL bShow) { m_bShowShadow = bShow; }
    // The "CommandBarId" of a loaded layout until the bar is attached again.
    UINT GetPendingBarId() const { return m_dwCommandBarID; }

    BOOL Compare(CXTPControl* pOther) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;
    void RestoreCommandBars(void* pCommandBarList) override;
    void OnKeyboardActivate() override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    BOOL SetPopup(BOOL bPopup) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void OnLButtonUp(CPoint point) override;
    BOOL OnLButtonDblClk(CPoint point) override;
    void OnMouseMove(CPoint point) override;
    void OnMouseHover() override;
    BOOL SetSelected(int bSelected) override;
    void OnCustomizeDragOver(CXTPControl* pDataObject, CPoint point, DWORD& dwEffect) override;
    CXTPControl* Clone(BOOL bRecursive = FALSE) override;

    // New slots.
    virtual void AdjustExcludeRect(CRect& rc, BOOL bVertical);
    virtual void UpdateShadow();

    // TRUE when the other control's bar is this popup's bar or lies in the
    // tree of popup bars reachable from it.
    BOOL IsAncestorOf(CXTPControl* pControl) const;
    // The parent bar's full-menu timer: an open popup shows its hidden
    // controls.
    void ExpandPopupBar();

protected:
    BOOL m_bPopup = FALSE;
    CXTPCommandBar* m_pCommandBar = nullptr;  // reference held
    UINT m_dwCommandBarID = 0;
    BOOL m_bShowShadow = TRUE;
};
