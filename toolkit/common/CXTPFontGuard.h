#pragma once

#include "CDC.h"

// Scope guards for drawing: each selects something into a DC and puts back
// in its destructor what was there before.

// Selects a font, and optionally a text colour (-1: unchanged).
class CXTPFontGuard
{
public:
    CXTPFontGuard(CDC* pDC, CFont* pFont, COLORREF clrText = static_cast<COLORREF>(-1));
    virtual ~CXTPFontGuard();
    CXTPFontGuard(const CXTPFontGuard&) = delete;
    CXTPFontGuard& operator=(const CXTPFontGuard&) = delete;

    // Selects a further font; the restore still puts back the first previous one.
    void SelectOtherFont(CFont* pFont);

private:
    CDC* m_pDC = nullptr;
    HGDIOBJ m_hOldFont = nullptr;
    COLORREF m_clrOldText = static_cast<COLORREF>(-1);
};

// Selects a given pen, or a solid pen of width 1 that it owns.
class CXTPPenGuard
{
public:
    CXTPPenGuard(CDC* pDC, CPen* pPen);
    CXTPPenGuard(HDC hDC, COLORREF clr);
    virtual ~CXTPPenGuard();
    CXTPPenGuard(const CXTPPenGuard&) = delete;
    CXTPPenGuard& operator=(const CXTPPenGuard&) = delete;

private:
    CPen m_pen;
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOldPen = nullptr;
};

// Selects a solid brush of the colour that it owns.
class CXTPBrushGuard
{
public:
    CXTPBrushGuard(HDC hDC, COLORREF clr);
    virtual ~CXTPBrushGuard();
    CXTPBrushGuard(const CXTPBrushGuard&) = delete;
    CXTPBrushGuard& operator=(const CXTPBrushGuard&) = delete;

private:
    CBrush m_brush;
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOldBrush = nullptr;
};

// Selects any GDI object into the DC's output handle.
class CXTPGdiObjectGuard
{
public:
    CXTPGdiObjectGuard(CDC* pDC, CGdiObject* pObject);
    virtual ~CXTPGdiObjectGuard();
    CXTPGdiObjectGuard(const CXTPGdiObjectGuard&) = delete;
    CXTPGdiObjectGuard& operator=(const CXTPGdiObjectGuard&) = delete;

private:
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOldObject = nullptr;
};
