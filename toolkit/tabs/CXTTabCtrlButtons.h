#pragma once

#include "CWnd.h"

class CXTTabCtrlBase;
class CXTTabCtrlButtons;

// Flags of a navigation button.
enum XTTabCtrlButtonFlag
{
    xtTabButtonLeft = 0x2,
    xtTabButtonRight = 0x4,
    xtTabButtonClose = 0x8,
    xtTabButtonDisabled = 0x100,
    xtTabButtonPressed = 0x1000,
    xtTabButtonHot = 0x4000
};

// One button: its rectangle in the buttons window and its state.
struct CXTTabCtrlButtonState
{
    CRect rc;
    DWORD dwFlags = 0;
    HWND hWndTab = nullptr;
    CXTTabCtrlButtons* pButtons = nullptr;

    BOOL IsEnabled() const { return !(dwFlags & xtTabButtonDisabled); }
    void SetFlag(DWORD dwFlag, BOOL bOn) { dwFlags = bOn ? (dwFlags | dwFlag) : (dwFlags & ~dwFlag); }
};

// The scroll (and optional close) buttons of a single-row XT tab control in
// the flat and gradient looks: they take over the system's up-down child
// (id 1) by subclassing it, or live in a window of their own, at the right
// end of the tab row. Held scroll buttons repeat on a 150 ms timer.
class CXTTabCtrlButtons : public CWnd
{
public:
    enum
    {
        kButtonsScroll = 1,
        kButtonsClose = 2,
        kCloseCommand = 106
    };

    CXTTabCtrlButtons();
    ~CXTTabCtrlButtons() override;

    void SetOwner(CXTTabCtrlBase* pOwner);
    // Subclasses the up-down window, or makes a window of its own.
    void Attach(CWnd* pUpDown);
    void Detach();
    // The new state's answer: whether the buttons show.
    BOOL Show(BOOL bShow);
    BOOL IsShown() const { return m_bShow; }
    void Reposition();
    CRect GetButtonsRect() const;
    // TRUE when released over the button.
    BOOL TrackButton(CXTTabCtrlButtonState* pButton, CPoint pt, BOOL bRepeat);

    CXTTabCtrlButtonState* GetCloseButton() { return &m_buttons[0]; }
    CXTTabCtrlButtonState* GetLeftButton() { return &m_buttons[1]; }
    CXTTabCtrlButtonState* GetRightButton() { return &m_buttons[2]; }
    CXTTabCtrlBase* GetOwner() const { return m_pOwner; }
    HWND GetTabHwnd() const { return m_hWndTab; }

    DWORD m_dwFlags = kButtonsScroll;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override {}

private:
    void OnPaintButtons();
    void OnButtonDown(CPoint pt);
    void UpdateHot(CXTTabCtrlButtonState* pButton, CPoint pt);
    void ScrollStep(CXTTabCtrlButtonState* pButton);
    void LayoutButtons(int nRowHeight);
    int GetRowHeight() const;

    CXTTabCtrlButtonState m_buttons[3];
    HWND m_hWndTab = nullptr;
    CXTTabCtrlBase* m_pOwner = nullptr;
    BOOL m_bShow = FALSE;
    HWND m_hWndSubclassed = nullptr;
    HWND m_hWndOwn = nullptr;
};
