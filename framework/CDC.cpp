/*
 * Wraps a Win32 device context and the window-bound DCs built on it. Most setters write to the
 * output handle m_hDC when it differs from the attribute handle m_hAttribDC, then to m_hAttribDC,
 * and return the attribute DC's old value; drawing and clipping go to m_hDC only, and measures
 * read m_hAttribDC. Handles come in through Attach or the window-DC constructors and leave through
 * Detach, which ~CDC relies on: DeleteDC frees only a handle still attached, so CPaintDC,
 * CClientDC and CWindowDC detach theirs before the base destructor runs.
 */
#include "CDC.h"

#include "CHandleMap.h"
#include "CWnd.h"

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

// Factory the handle map calls for an HDC that has no wrapper yet; both handles are set to the
// same DC, so the wrapper acts as a plain single DC.
CDC* NewTemporaryDC(HDC hDC)
{
    CDC* pDC = new CDC;
    pDC->m_hDC = pDC->m_hAttribDC = hDC;
    return pDC;
}

// A null window gives a null HWND, which makes GetDC and GetWindowDC return a DC for the whole
// screen.
HWND SafeHwnd(const CWnd* pWnd)
{
    return pWnd ? pWnd->m_hWnd : nullptr;
}

} // namespace

CDC::~CDC()
{
    // Frees the DC only while one is still attached; wrappers that must not delete their handle
    // detach it before this runs.
    DeleteDC();
}

CDC* CDC::FromHandle(HDC hDC)
{
    // Looks hDC up in the handle map's DC table, which builds a wrapper through NewTemporaryDC
    // when none exists yet.
    return AfxGetHandleMapState()->m_dcs.FromHandle(hDC, &NewTemporaryDC);
}

CBrush* CDC::GetHalftoneBrush()
{
    static CBrush s_brush;
    // The brush is built by the first call that finds it empty; if making the 8x8 monochrome
    // bitmap fails, the brush stays empty and a later call tries again, so a caller can get a
    // brush with no handle.
    if (!s_brush.m_hObject)
    {
        const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        CBitmap bitmap;
        if (bitmap.CreateBitmap(8, 8, 1, 1, pattern))
            s_brush.Attach(::CreatePatternBrush(bitmap));
    }
    return &s_brush;
}

BOOL CDC::Attach(HDC hDC)
{
    // Attaching over a live handle would lose it, hence the assert. A null hDC is refused with
    // FALSE and leaves the object empty, which is how CreateCompatibleDC reports a failed
    // creation.
    ASSERT(m_hDC == nullptr);
    if (!hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    // Both handles are cleared even when they were set apart; only the output handle is returned,
    // so a separate attribute DC remains the caller's to free.
    m_hDC = m_hAttribDC = nullptr;
    return hDC;
}

BOOL CDC::DeleteDC()
{
    // FALSE for an empty object; otherwise the handle is detached before it is deleted, so the
    // object is empty whatever ::DeleteDC returns.
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    // Null is refused before either DC changes. With separate handles the object goes into both
    // and the attribute DC's old object is returned; with one shared handle it is selected once,
    // through m_hAttribDC; with no attribute DC the output DC's old object is returned.
    if (!hObject)
        return nullptr;
    HGDIOBJ hOld = nullptr;
    if (m_hDC != m_hAttribDC)
        hOld = ::SelectObject(m_hDC, hObject);
    if (m_hAttribDC)
        hOld = ::SelectObject(m_hAttribDC, hObject);
    return hOld;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    // The old handle comes back as a temporary wrapper from CGdiObject::FromHandle; the typed
    // overloads below route through here and cast that wrapper to their own type.
    return pObject ? CGdiObject::FromHandle(SelectObject(pObject->m_hObject)) : nullptr;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pPen)));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(pBrush)));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(pFont)));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    // Bitmaps go into the output DC only: an attribute DC may be a
    // different kind of device.
    return pBitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, pBitmap->m_hObject)))
                   : nullptr;
}

int CDC::SelectObject(CRgn* pRgn)
{
    // A region is not selected as an object but made the clip region of the output DC.
    return SelectClipRgn(pRgn);
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(SelectObject(::GetStockObject(nIndex)));
}

CFont* CDC::GetCurrentFont() const
{
    // The font is read from the attribute DC, which text measuring also uses; the bitmap below is
    // read from the output DC, where SelectObject(CBitmap*) puts it.
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hAttribDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    // Every attribute setter here follows this order: the output DC first when it is a separate
    // handle, then the attribute DC, whose old value is returned.
    if (m_hDC != m_hAttribDC)
        ::SetTextColor(m_hDC, crColor);
    return ::SetTextColor(m_hAttribDC, crColor);
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    if (m_hDC != m_hAttribDC)
        ::SetBkColor(m_hDC, crColor);
    return ::SetBkColor(m_hAttribDC, crColor);
}

int CDC::SetBkMode(int nBkMode)
{
    if (m_hDC != m_hAttribDC)
        ::SetBkMode(m_hDC, nBkMode);
    return ::SetBkMode(m_hAttribDC, nBkMode);
}

int CDC::SetMapMode(int nMapMode)
{
    if (m_hDC != m_hAttribDC)
        ::SetMapMode(m_hDC, nMapMode);
    return ::SetMapMode(m_hAttribDC, nMapMode);
}

int CDC::SetStretchBltMode(int nStretchMode)
{
    if (m_hDC != m_hAttribDC)
        ::SetStretchBltMode(m_hDC, nStretchMode);
    return ::SetStretchBltMode(m_hAttribDC, nStretchMode);
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    // A null pRgn removes the clip region altogether.
    return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr);
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
    return ::IntersectClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// The output DC's background colour is left set to crColor afterwards, so later opaque text
// drawing on it uses that colour unless it is set again.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF crColor)
{
    // ExtTextOut with an opaque rectangle fills without making a brush.
    ::SetBkColor(m_hDC, crColor);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor)
{
    // Width and height become right and bottom: (5, 5, 10, 4) fills the rectangle from (5, 5) to
    // (15, 9).
    RECT rect = {x, y, x + cx, y + cy};
    FillSolidRect(&rect, crColor);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // A null source DC is passed on as null, which suits raster operations that read no source.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth,
                        nSrcHeight, dwRop);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush)
{
    // The bitmap handle travels in the LPARAM slot and DST_BITMAP is added to the caller's flags;
    // the icon and text overloads differ only in those two.
    return ::DrawStateA(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y, size.cx,
                        size.cy, nFlags | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush)
{
    return ::DrawStateA(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, pt.x, pt.y, size.cx, size.cy,
                        nFlags | DST_ICON);
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush)
{
    // nTextLen travels in the WPARAM slot as the length of the text.
    return ::DrawStateA(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(lpszText), static_cast<WPARAM>(nTextLen),
                        pt.x, pt.y, size.cx, size.cy, nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}

CPoint CDC::MoveTo(int x, int y)
{
    // Both DCs keep a current position, so both move; the position returned is the attribute DC's
    // when there is one, and (0, 0) if neither call ran.
    POINT previous = {0, 0};
    if (m_hDC != m_hAttribDC)
        ::MoveToEx(m_hDC, x, y, &previous);
    if (m_hAttribDC)
        ::MoveToEx(m_hAttribDC, x, y, &previous);
    return CPoint(previous);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // For (0, 0, 10, 5): the top edge covers columns 0 to 8 of row 0, the left edge rows 0 to 3 of
    // column 0, the right edge all of column 9 and the bottom edge all of row 4, so the corners
    // (9, 0) and (0, 4) take clrBottomRight.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

namespace {

// The frame of thickness size just inside rect, as a region.
void MakeFrameRegion(CRgn& rgn, LPCRECT lpRect, SIZE size)
{
    // For (0, 0, 100, 50) and size (4, 4) the inner rectangle is (4, 4, 96, 46) and the XOR leaves
    // a band 4 pixels wide; the intersection keeps the inner rectangle within lpRect whatever size
    // is.
    CRect inner(lpRect);
    inner.DeflateRect(size.cx, size.cy);
    inner.IntersectRect(inner, lpRect);
    rgn.CreateRectRgnIndirect(lpRect);
    CRgn rgnInner;
    rgnInner.CreateRectRgnIndirect(inner);
    rgn.CombineRgn(&rgn, &rgnInner, RGN_XOR);
}

} // namespace

void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast)
{
    // PATINVERT undoes itself when applied twice. rgnUpdate, the XOR of the old and new frames, is
    // inverted in one pass: overlapping pixels stay inverted, the rest of the old frame is
    // restored and the rest of the new frame is drawn.
    CBrush* pHalftone = GetHalftoneBrush();
    if (!pBrush)
        pBrush = pHalftone;
    if (!pBrushLast)
        pBrushLast = pBrush;

    CRgn rgnNew;
    CRgn rgnLast;
    CRgn rgnUpdate;
    if (lpRect)
        MakeFrameRegion(rgnNew, lpRect, size);
    else
        rgnNew.CreateRectRgn(0, 0, 0, 0);
    if (lpRectLast)
    {
        MakeFrameRegion(rgnLast, lpRectLast, sizeLast);
        rgnUpdate.CreateRectRgn(0, 0, 0, 0);
        rgnUpdate.CombineRgn(&rgnLast, &rgnNew, RGN_XOR);
    }

    CRect rectBox;
    if (pBrush->m_hObject != pBrushLast->m_hObject && lpRectLast)
    {
        // Different brushes: erase the old frame whole, then draw the new one.
        SelectClipRgn(&rgnLast);
        GetClipBox(&rectBox);
        CBrush* pOld = SelectObject(pBrushLast);
        PatBlt(rectBox.left, rectBox.top, rectBox.Width(), rectBox.Height(), PATINVERT);
        SelectObject(pOld);
        // With lpRectLast cleared, the pass below inverts the whole new frame instead of the
        // difference.
        lpRectLast = nullptr;
    }
    SelectClipRgn(lpRectLast ? &rgnUpdate : &rgnNew);
    GetClipBox(&rectBox);
    CBrush* pOld = SelectObject(pBrush);
    PatBlt(rectBox.left, rectBox.top, rectBox.Width(), rectBox.Height(), PATINVERT);
    SelectObject(pOld);
    // The DC is left with no clip region, whatever clip the caller had set before the call.
    SelectClipRgn(nullptr);
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    return ::ExtSelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr, nMode);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    return TextOut(x, y, str, str.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const INT* lpDxWidths)
{
    return ExtTextOut(x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()), lpDxWidths);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
    return CSize(size);
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(str, str.GetLength());
}

UINT CDC::SetTextAlign(UINT nFlags)
{
    if (m_hDC != m_hAttribDC)
        ::SetTextAlign(m_hDC, nFlags);
    return ::SetTextAlign(m_hAttribDC, nFlags);
}

int CDC::SetROP2(int nDrawMode)
{
    if (m_hDC != m_hAttribDC)
        ::SetROP2(m_hDC, nDrawMode);
    return ::SetROP2(m_hAttribDC, nDrawMode);
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT previous = {0, 0};
    if (m_hDC != m_hAttribDC)
        ::SetViewportOrgEx(m_hDC, x, y, &previous);
    if (m_hAttribDC)
        ::SetViewportOrgEx(m_hAttribDC, x, y, &previous);
    return CPoint(previous);
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT previous = {0, 0};
    if (m_hDC != m_hAttribDC)
        ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &previous);
    if (m_hAttribDC)
        ::OffsetViewportOrgEx(m_hAttribDC, nWidth, nHeight, &previous);
    return CPoint(previous);
}

CPoint CDC::GetViewportOrg() const
{
    POINT point = {0, 0};
    ::GetViewportOrgEx(m_hAttribDC, &point);
    return CPoint(point);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(SafeHwnd(pWnd))
{
    // BeginPaint fills m_ps, which the destructor hands back to EndPaint; when it yields no DC,
    // Attach leaves the object empty and EndPaint is skipped.
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    if (m_hDC)
        ::EndPaint(m_hWnd, &m_ps);
    // Detaching before ~CDC runs keeps DeleteDC away from the DC that EndPaint has ended.
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(SafeHwnd(pWnd))
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    // Detach clears the handle, so ~CDC finds nothing to delete, and hands it to ReleaseDC; DCs
    // from GetDC are released, never deleted.
    if (m_hDC)
        ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(SafeHwnd(pWnd))
{
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    if (m_hDC)
        ::ReleaseDC(m_hWnd, Detach());
}
