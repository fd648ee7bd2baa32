#pragma once

#include "CRect.h"
#include "CWnd.h"
#include "CXTPWindowHookRegistry.h"

#include <vector>

class CXTPCommandBar;
class CXTPControlPopup;

// One edge of a popup's drop shadow: a top-most, non-activating popup
// window below or to the right of the popup. It follows its owner's
// showing, hiding and destruction through a window hook.
class CXTPPopupShadowWnd : public CWnd, public CXTPWindowHookSink
{
public:
    CXTPPopupShadowWnd(CXTPCommandBar* pOwner, BOOL bHorizontal, int nOptions);
    ~CXTPPopupShadowWnd() override;

    CXTPCommandBar* GetOwnerBar() const { return m_pOwner; }
    BOOL IsHorizontal() const { return m_bHorizontal; }
    void ClearOwner() { m_pOwner = nullptr; }
    int OnHookMessage(HWND hWnd, UINT message, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    HWND m_hWndHooked = nullptr;

private:
    void UpdateAlpha(int cx, int cy);
    void Paint();

    CXTPCommandBar* m_pOwner;
    BOOL m_bHorizontal;
    int m_nOptions;
};

// The process's shadow windows: the bottom and right edges of every open
// popup. Layered 4-pixel edges with an alpha ramp where the display allows
// it, else 2-pixel edges in the button-shadow colour.
class CXTPPopupShadowManager
{
public:
    CXTPPopupShadowManager();
    ~CXTPPopupShadowManager();
    CXTPPopupShadowManager(const CXTPPopupShadowManager&) = delete;
    CXTPPopupShadowManager& operator=(const CXTPPopupShadowManager&) = delete;

    // The edges of the popup's window; the excluded rectangle (the control
    // it dropped from) is cut out when the theme asks for it.
    void CreateShadows(CXTPCommandBar* pPopup, const CRect& rcExclude);
    // The edges of the control's own rectangle, owned by the popup bar it
    // opened: only for a theme with both option bits, outside customize mode.
    void CreateControlShadows(CXTPControlPopup* pControl);
    void RemoveShadows(CXTPCommandBar* pOwner);
    void DestroyShadow(CXTPPopupShadowWnd* pShadow);
    BOOL IsAlphaShadows() const { return m_bAlphaShadows; }
    const std::vector<CXTPPopupShadowWnd*>& GetShadows() const { return m_arrShadows; }

    typedef BOOL(WINAPI* PFNUPDATELAYEREDWINDOW)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
    PFNUPDATELAYEREDWINDOW m_pfnUpdateLayeredWindow = nullptr;

private:
    void CreateShadow(CXTPCommandBar* pPopup, BOOL bHorizontal, const CRect& rcPopup, const CRect& rcExclude);

    std::vector<CXTPPopupShadowWnd*> m_arrShadows;  // owned
    BOOL m_bAlphaShadows = FALSE;
};

// The process's manager, made on first use.
CXTPPopupShadowManager* GetPopupShadowManager();
