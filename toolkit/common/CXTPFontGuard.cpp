/*
 * Scope guards that select a font, pen, brush or any GDI object into a device context and put the
 * previous selection back in their destructors. The font guard can also set the text colour and
 * restore it later.
 */
#include "CXTPFontGuard.h"

CXTPFontGuard::CXTPFontGuard(CDC* pDC, CFont* pFont, COLORREF clrText) : m_pDC(pDC)
{
    // A null DC or font leaves the guard doing nothing: m_hOldFont stays null and the colour stays
    // -1, so the destructor restores nothing.
    if (!pDC || !pFont)
        return;
    m_hOldFont = pDC->SelectObject(pFont->m_hObject);
    // -1 keeps the current colour, and the old colour is saved only when it was changed, so the
    // destructor restores it only then.
    if (clrText != static_cast<COLORREF>(-1))
        m_clrOldText = pDC->SetTextColor(clrText);
}

CXTPFontGuard::~CXTPFontGuard()
{
    if (m_hOldFont)
        m_pDC->SelectObject(m_hOldFont);
    if (m_clrOldText != static_cast<COLORREF>(-1))
        m_pDC->SetTextColor(m_clrOldText);
}

void CXTPFontGuard::SelectOtherFont(CFont* pFont)
{
    if (m_pDC && pFont)
        m_pDC->SelectObject(pFont->m_hObject);
}

CXTPPenGuard::CXTPPenGuard(CDC* pDC, CPen* pPen) : m_hDC(pDC->m_hDC)
{
    m_hOldPen = ::SelectObject(m_hDC, pPen->m_hObject);
}

CXTPPenGuard::CXTPPenGuard(HDC hDC, COLORREF clr) : m_pen(PS_SOLID, 1, clr), m_hDC(hDC)
{
    m_hOldPen = ::SelectObject(m_hDC, m_pen.m_hObject);
}

CXTPPenGuard::~CXTPPenGuard()
{
    if (m_hOldPen)
        ::SelectObject(m_hDC, m_hOldPen);
}

CXTPBrushGuard::CXTPBrushGuard(HDC hDC, COLORREF clr) : m_brush(clr), m_hDC(hDC)
{
    m_hOldBrush = ::SelectObject(m_hDC, m_brush.m_hObject);
}

CXTPBrushGuard::~CXTPBrushGuard()
{
    if (m_hOldBrush)
        ::SelectObject(m_hDC, m_hOldBrush);
}

CXTPGdiObjectGuard::CXTPGdiObjectGuard(CDC* pDC, CGdiObject* pObject) : m_hDC(pDC->m_hDC)
{
    m_hOldObject = ::SelectObject(m_hDC, pObject->m_hObject);
}

CXTPGdiObjectGuard::~CXTPGdiObjectGuard()
{
    if (m_hOldObject)
        ::SelectObject(m_hDC, m_hOldObject);
}
