/*
 * Paints a static control itself: in the non-client area a one-pixel outer frame in the border
 * colour and a one-pixel inner frame in the background colour, and in the client area the window
 * text centred on the background. The three colours are CXTPColorValue objects whose standard
 * values come from the system colours, read again on WM_SYSCOLORCHANGE; SetTextColor and
 * SetBackColor set a custom value and repaint at once. A disabled control is drawn in table
 * colours instead.
 */
#include "CXTPSyntaxEditColorPreview.h"

#include "AfxWindowMessages.h"
#include "CDC.h"

IMPLEMENT_DYNAMIC(CXTPSyntaxEditColorPreview, CStatic)

BEGIN_MESSAGE_MAP(CXTPSyntaxEditColorPreview, CStatic)
    ON_WM_PAINT()
    ON_WM_NCPAINT()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CXTPSyntaxEditColorPreview::CXTPSyntaxEditColorPreview() { ReadStandardColors(); }

void CXTPSyntaxEditColorPreview::ReadStandardColors()
{
    m_clrBack.SetStandardValue(::GetSysColor(COLOR_WINDOW));
    m_clrText.SetStandardValue(::GetSysColor(COLOR_WINDOWTEXT));
    m_clrBorder.SetStandardValue(::GetSysColor(COLOR_3DDKSHADOW));
}

void CXTPSyntaxEditColorPreview::RedrawAll()
{
    // Before the window exists only the colour is stored.
    if (GetSafeHwnd())
        RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
}

void CXTPSyntaxEditColorPreview::SetTextColor(COLORREF clr)
{
    m_clrText.SetCustomValue(clr);
    RedrawAll();
}

void CXTPSyntaxEditColorPreview::SetBackColor(COLORREF clr)
{
    m_clrBack.SetCustomValue(clr);
    RedrawAll();
}

void CXTPSyntaxEditColorPreview::OnSysColorChange()
{
    Default();
    ReadStandardColors();
}

void CXTPSyntaxEditColorPreview::OnEnable(BOOL)
{
    Default();
    RedrawAll();
}

void CXTPSyntaxEditColorPreview::OnNcPaint()
{
    CXTPColorTable* pColors = GetColorTable();
    BOOL bEnabled = IsWindowEnabled();
    CWindowDC dc(this);
    CRect rc;
    GetWindowRect(&rc);
    // The window DC counts from the window's top-left corner, so the screen rectangle is moved to
    // the origin.
    rc.OffsetRect(-rc.left, -rc.top);
    HBRUSH hOuter = ::CreateSolidBrush(bEnabled ? static_cast<COLORREF>(m_clrBorder) : pColors->GetColor(COLOR_GRAYTEXT));
    ::FrameRect(dc.GetSafeHdc(), &rc, hOuter);
    ::DeleteObject(hOuter);
    rc.DeflateRect(1, 1);
    HBRUSH hInner = ::CreateSolidBrush(bEnabled ? static_cast<COLORREF>(m_clrBack) : pColors->GetColor(COLOR_BTNFACE));
    ::FrameRect(dc.GetSafeHdc(), &rc, hInner);
    ::DeleteObject(hInner);
}

void CXTPSyntaxEditColorPreview::OnPaint()
{
    CXTPColorTable* pColors = GetColorTable();
    BOOL bEnabled = IsWindowEnabled();
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, bEnabled ? static_cast<COLORREF>(m_clrBack) : pColors->GetColor(COLOR_BTNFACE));
    CString strText;
    GetWindowText(strText);
    // Draws with the control's own font; the old font is put back only when the selection returned
    // one.
    HGDIOBJ hOldFont = dc.SelectObject(reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(bEnabled ? static_cast<COLORREF>(m_clrText) : pColors->GetColor(COLOR_GRAYTEXT));
    dc.DrawText(strText, rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    if (hOldFont)
        dc.SelectObject(hOldFont);
}
