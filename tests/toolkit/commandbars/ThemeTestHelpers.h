#pragma once

#include "CDC.h"
#include "CXTPCommandBar.h"
#include "CXTPControlPopup.h"

#include <string>

// A 32-bit top-down DIB section selected into a memory device context, for
// drawing by a theme and reading back.
class CDibSurface
{
public:
    CDibSurface(int nWidth, int nHeight, COLORREF clrFill);
    ~CDibSurface();
    CDibSurface(const CDibSurface&) = delete;
    CDibSurface& operator=(const CDibSurface&) = delete;

    CDC* DC() { return &m_dc; }
    COLORREF Pixel(int x, int y);
    void Fill(COLORREF clr);
    // Writes the surface as a PNG file beside the test program.
    bool WritePng(const char* lpszFileName);

    int m_nWidth;
    int m_nHeight;

private:
    CDC m_dc;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    DWORD* m_pBits = nullptr;
};

// A popup control whose selected, pressed and popup-open states a test
// sets directly.
class CStateControl : public CXTPControlPopup
{
public:
    explicit CStateControl(XTPControlType type = xtpControlButton) { m_controlType = type; }
    void SetStates(int nSelected, int nPressed, BOOL bPopuped = FALSE)
    {
        m_bSelected = nSelected;
        m_bPressed = nPressed;
        m_bPopupOpenForTest = bPopuped;
    }
    BOOL GetPopupOpen() const override { return m_bPopupOpenForTest; }
    BOOL m_bPopupOpenForTest = FALSE;
};

// A bar object with a hidden window of the given client size, so that the
// theme can fill it: a popup, or a child at (x, y) of the given parent.
class CWindowBar : public CXTPCommandBar
{
public:
    CWindowBar(XTPBarType type, XTPBarPosition position, int cx, int cy, HWND hWndParent = nullptr, int x = 0,
               int y = 0);
    ~CWindowBar() override;
};

std::string ColorText(COLORREF clr);

// A 16 x 16 screen-compatible bitmap of the ground colour with a square of
// the other colour inset by nInset pixels on every side (the caller owns it).
HBITMAP CreateSquareBitmap(COLORREF clrGround, COLORREF clrSquare, int nInset);
